// Message boxes that mark the main frame busy while they are open and that
// any thread may ask for, the busy-cursor guard, tool tips, and the hand-over
// of a prepared command request from a worker to the GUI thread.
//
// The main frame's busy level (0 idle, 1 guarded box or launch, 2 levelled
// launch) belongs to the frame; this library reaches it through the
// getBusyLevel / setBusyLevel services of CMRxAbortableWindow. Without them
// the guards leave every level alone.
#pragma once

#include "threads/AbortableWindow.h"

#include <wx/cursor.h>
#include <wx/event.h>
#include <wx/string.h>

#include <atomic>
#include <cstdint>
#include <functional>

class wxWindow;

namespace qrl_util {

// Busy-level notice posted to the main frame as a PostMessage record with
// (new level, highest level it may replace); the frame sets the level to the
// first value when the second is at least the level or the level is 0.
wxDECLARE_EVENT(BUSY_END_EVENT, wxCommandEvent);
// Busy cursor on (value1 1) or off (any other value), posted as a
// PostMessage record to the host window.
wxDECLARE_EVENT(BUSY_CURSOR_EVENT, wxCommandEvent);
// Runs a RunRequest on the main frame; id -1, client data the request.
wxDECLARE_EVENT(RUN_REQUEST_EVENT, wxCommandEvent);

// Answer of a message box that could not be shown (the wx Cancel id).
constexpr int kMessageBoxNotShown = 5101;

// Message 60037, value 5: a message box for a worker.
constexpr int kDialogRequestMessageBox = 5;

// A dialog request handed to the main frame with message 60037. A message
// box fills only the texts, the style and the owner.
struct DialogRequest {
    int kind = 0;
    wxString message;
    wxString caption;
    long style = 0;
    CMRxAbortableWindow* owner = nullptr;
};

// The command request a worker has run on the GUI thread (the Git command
// requests derive from it). The main frame's handler of RUN_REQUEST_EVENT
// runs it, stores its results and then calls MarkDone.
struct RunRequest {
    virtual ~RunRequest();
    void MarkDone() { done.store(1, std::memory_order_release); }
    bool IsDone() const { return done.load(std::memory_order_acquire) != 0; }

    std::atomic<unsigned char> done{0};
    CMRxAbortableWindow* owner = nullptr;
    std::int64_t handedOverAt = 0;  // local time in milliseconds
};

// Reads and sets the busy level of a main frame through the installed
// services (GUI thread only); 0 and nothing without them.
int GetMainFrameBusyLevel(wxEvtHandler* mainFrame);
void SetMainFrameBusyLevel(wxEvtHandler* mainFrame, int level);

// Marks the owner's main frame busy (level 1) for the scope unless a higher
// level is set; a mark, not a counter.
class MainFrameBusyGuard {
public:
    MainFrameBusyGuard(CMRxAbortableWindow* owner, int delayMs);
    ~MainFrameBusyGuard();
    MainFrameBusyGuard(const MainFrameBusyGuard&) = delete;
    MainFrameBusyGuard& operator=(const MainFrameBusyGuard&) = delete;

private:
    int m_delayMs;
    CMRxAbortableWindow* m_owner;
};

// wxMessageBox under a busy guard; its answer unchanged (wxYES, wxNO, wxOK,
// wxCANCEL, wxHELP). GUI thread only.
int MessageBox(CMRxAbortableWindow* owner, const wxString& message, const wxString& caption,
               long style, wxWindow* parent, int x, int y);

// MessageBox from any thread: a worker's box is shown by the owner's main
// frame on the GUI thread and the worker waits for the answer. 5101 without
// an owner (or without a main frame to show it).
int ThreadSafeMessageBox(CMRxAbortableWindow* owner, const wxString& message,
                         const wxString& caption, long style);

// The main frame's part of message 60037 for a message box: shows the box
// of a kind-5 request with the frame's own job owner and stores the answer
// as the message result (5101 when the message carries no request). Does
// not finish the message; returns false for other kinds (left untouched).
bool ShowRequestedMessageBox(wxCommandEvent& event, CMRxAbortableWindow* frameOwner);

// Replaces the box itself for tests that cannot click: called on the thread
// that would show the box, its result is the answer. An empty function
// restores the real box.
using MessageBoxHook = std::function<int(const wxString& message, const wxString& caption,
                                         long style)>;
void SetMessageBoxHook(MessageBoxHook hook);

// Busy-cursor guard: one on notice at construction and one off notice at
// destruction to the host window (queued, so the cursor changes happen on
// the GUI thread).
class BusyCursor : public wxCursor {
public:
    explicit BusyCursor(wxWindow* host);
    ~BusyCursor() override;
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    // Returns the host to its default cursor once the long work is over.
    void SetOnFrame();

private:
    wxWindow* m_host;
};

// Sets the window's tool tip and the tool tips' automatic hide delay.
void SetToolTipText(wxWindow* window, const wxString& text);

// From a worker only: queues the request to the owner's main frame and
// waits until its handler has marked it done. When there is no frame to run
// it (no owner, no main frame, not yet shown, closing or being destroyed)
// the request is marked done at once and nothing runs. Always 1.
int RunRequestOnMainFrame(RunRequest* request);

} // namespace qrl_util
