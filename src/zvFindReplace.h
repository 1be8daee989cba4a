// Least form of the find and replace engine as the main frame uses it:
// Find Next and Find Previous in the current view's document (with the
// selection as search text when asked, wrapping once at the end), and the
// proposed search text of a new search. Replacing, counting, searches in
// files and the dialogs' reports come with the engine itself.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <vector>

#include "FindReplace/zvFindOptions.h"

class zvMain;
class zvView;

class zvFindReplace : public Abortable {
public:
    zvFindReplace() = default;
    ~zvFindReplace() override = default;

    // Runs an operation on the document manager's current view: 0 find and
    // 4 next or previous (scope 1 forward, 0 backward); flags 1 with scope 0
    // or 1 takes the active pane's selection as the search text first when
    // "Find Selected" is on. The select flag extends the selection to the
    // match. False when nothing was found or the operation is not here yet.
    virtual bool Execute(int32_t operation, int32_t scope, int32_t flags, bool select,
                         const std::vector<wxString>& files);

    // The proposed search text of a new search: the given text, or else the
    // view's selection (or the word at the caret with "Select Word"), kept as
    // "Find What"; a text with line breaks is dropped unless allowed.
    static wxString GetInitialFindText(zvView* view, bool allowLines, const wxString& text, int32_t operation);

    bool GetLastFound() const { return m_lastFound; }
    int32_t GetOperation() const { return m_operation; }

protected:
    bool FindInView(zvView* view, bool forward, bool select);

    int32_t m_operation = 0;
    bool m_lastFound = false;
};

// A search in files on a worker thread for one main frame. Least form: no
// search in files exists yet, so a job never starts.
class zvThreadedFindReplace : public zvFindReplace {
public:
    explicit zvThreadedFindReplace(zvMain* frame) : m_frame(frame) {}
    // Starts operation 1 (find in files) or 3 (replace in files); false
    // when the job did not start (then no end notification follows).
    bool Start(int32_t operation, int32_t scope, int32_t flags, bool select, const std::vector<wxString>& files);
    // Waits for the worker thread when one runs.
    void Wait() {}
    zvMain* GetFrame() const { return m_frame; }

private:
    zvMain* m_frame = nullptr;
};
