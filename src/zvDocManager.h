// The application's document manager. Least form: the framework's manager
// with the operations the application calls; opening goes through the
// framework's CreateDocument and the "All Files" template.
#pragma once

#include <wx/arrstr.h>
#include <wx/docview.h>
#include <wx/string.h>

#include <deque>
#include <utility>

class zvDocument;

class zvDocManager : public wxDocManager {
public:
    zvDocManager() : wxDocManager(0, true) {}

    // Opens (or finds) the document at path, applies the read-only choice
    // without touching the file's permissions, moves its first view to the
    // line and column, and activates that view's window when asked.
    zvDocument* OpenDocumentEx(const wxString& path, int64_t line, int64_t column, long flags, bool readOnly,
                               bool activate);
    // The Open command: shows the file dialog and opens every chosen file;
    // true when at least one document was opened.
    bool OpenFilesFromDialog();
    bool OpenChosenFiles() { return OpenFilesFromDialog(); }

    // The open document matching path: mode bit 1 compares the working-file
    // path, bit 2 the document's file name; first match wins, exact case.
    wxDocument* FindDocumentByPath(const wxString& path, int mode) const;

    // Recent remote files: (display path, account), most recent first.
    void AddRecentRemoteFile(const wxString& displayPath, const wxString& account);
    // Leaves both outputs untouched for an index beyond the list.
    void GetRecentRemoteFile(size_t index, wxString& displayPath, wxString& account) const;
    // Stored form of each entry: account "|" display path.
    void LoadRecentRemoteFiles(const wxArrayString& stored);
    void GetRecentRemoteFilesForSaving(wxArrayString& stored) const;
    size_t GetRecentRemoteFileCount() const { return m_recentRemote.size(); }
    void SetMaxRecentRemoteFiles(size_t count);
    size_t GetMaxRecentRemoteFiles() const { return m_maxRecentRemote; }

private:
    std::deque<std::pair<wxString, wxString>> m_recentRemote;  // (display path, account)
    size_t m_maxRecentRemote = 9;
};
