// The application object. Only the least that the document model calls
// exists yet; start-up builds the real one.
#pragma once

#include <wx/string.h>

class zvMain;

class ZvxApp {
public:
    // The running application, null where none runs (tests, tools).
    static ZvxApp* Get() { return nullptr; }
    zvMain* GetMainFrame() const { return nullptr; }
    // Loads the macro file and plays the named macro.
    void RunMacro(const wxString& /*file*/, int /*value*/, const wxString& /*name*/, bool /*flag*/) {}
    void RecordOpenFile(const wxString& /*path*/) {}
    void RecordSaveAs(const wxString& /*path*/) {}
    wxString GetWordfilesDir() const { return wxString(); }
    // Paths the application remembers from the documents' opens and saves.
    void SetLastFilePath(const wxString& /*path*/) {}
    void SetLastSavedPath(const wxString& /*path*/) {}
    bool IsActive() const { return true; }
    // ---- macro recording and scripts: least bodies until the recorder and
    // the script runner exist (nothing records, runs or plays) ----
    bool IsMacroRecording() const { return false; }
    bool IsScriptRunning() const { return false; }
    bool IsMacroPlaying() const { return false; }
    // ---- end of macro recording and scripts ----
};
