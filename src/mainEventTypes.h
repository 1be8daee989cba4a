// The program's own event types that reach a main frame: worker threads,
// dialogs and panels queue wxCommandEvents of these types to the frame
// (client data, where there is any, belongs to the receiving handler).
#pragma once

#include "zvOpenFileEvent.h"  // zvEVT_OPEN_FILE, the open-file request

#include <wx/event.h>

wxDECLARE_EVENT(EVT_STARTUP_COMPLETE, wxCommandEvent);
wxDECLARE_EVENT(EVT_FOLDING_RESULT, wxCommandEvent);
wxDECLARE_EVENT(EVT_QUICK_FIND_MESSAGE, wxCommandEvent);
wxDECLARE_EVENT(EVT_QUICK_FIND_RESULT, wxCommandEvent);
wxDECLARE_EVENT(EVT_REQUEST_FOLDING, wxCommandEvent);
wxDECLARE_EVENT(EVT_PREFERENCES, wxCommandEvent);
wxDECLARE_EVENT(EVT_START_FIND, wxCommandEvent);
wxDECLARE_EVENT(EVT_OUTPUT_LINE, wxCommandEvent);
wxDECLARE_EVENT(EVT_CHECK_FILE_CHANGED, wxCommandEvent);
wxDECLARE_EVENT(EVT_UPDATE_SETTINGS, wxCommandEvent);
wxDECLARE_EVENT(EVT_FAVORITES, wxCommandEvent);
wxDECLARE_EVENT(EVT_SET_CLIPBOARD, wxCommandEvent);
wxDECLARE_EVENT(EVT_CTAG, wxCommandEvent);
wxDECLARE_EVENT(EVT_CTAG_OPEN_FILE, wxCommandEvent);
wxDECLARE_EVENT(EVT_OPEN_PREFERENCES, wxCommandEvent);
wxDECLARE_EVENT(EVT_COMPARE_FILES, wxCommandEvent);
wxDECLARE_EVENT(EVT_COMPARE_ACTION, wxCommandEvent);
wxDECLARE_EVENT(EVT_PLACES_LAYOUT, wxCommandEvent);
wxDECLARE_EVENT(EVT_VIEWER_REQUEST, wxCommandEvent);
wxDECLARE_EVENT(EVT_XML_EDIT_LABEL, wxCommandEvent);
wxDECLARE_EVENT(EVT_EXECUTE_REQUEST, wxCommandEvent);
wxDECLARE_EVENT(EVT_GIT_RUN_COMMAND, wxCommandEvent);
wxDECLARE_EVENT(EVT_GIT_OUTPUT, wxCommandEvent);
wxDECLARE_EVENT(EVT_GIT_STATUS_TEXT, wxCommandEvent);
wxDECLARE_EVENT(EVT_GIT_STARTUP, wxCommandEvent);
wxDECLARE_EVENT(EVT_GIT_LOG_START, wxCommandEvent);
wxDECLARE_EVENT(EVT_GIT_START_JOB, wxCommandEvent);
wxDECLARE_EVENT(EVT_ENABLE_BRANCH_MANAGER, wxCommandEvent);
wxDECLARE_EVENT(EVT_GIT_REPOSITORY_FOUND, wxCommandEvent);
wxDECLARE_EVENT(EVT_GIT_SHELL_UPDATE, wxCommandEvent);
wxDECLARE_EVENT(EVT_GIT_REPOSITORY_RECORD, wxCommandEvent);
wxDECLARE_EVENT(EVT_GIT_TOGGLE_FILE_ORDER, wxCommandEvent);
wxDECLARE_EVENT(EVT_GIT_SHELL_ADD_REPOSITORY, wxCommandEvent);
wxDECLARE_EVENT(EVT_UPDATE_BRANCH_MANAGER, wxCommandEvent);
wxDECLARE_EVENT(EVT_GIT_OPEN_FILE, wxCommandEvent);

// Event types of the remote-files layer and of the dialogs that hand the
// focus back to the document window.
namespace qrl {
wxDECLARE_EVENT(EVT_NET_ACCOUNT, wxCommandEvent);
wxDECLARE_EVENT(EVT_NET_RESULT, wxCommandEvent);
wxDECLARE_EVENT(EVT_NET_LOG, wxCommandEvent);
wxDECLARE_EVENT(EVT_ACTIVATE_VIEW, wxCommandEvent);
} // namespace qrl

// The same event types under the names the workers and panels use.
#include "threads/Threads.h"  // qrl::EVT_THREAD_NOTIFY
// The busy cursor and busy level notices of the job owners.
#include "threads/MessageBoxes.h"

// Output lines (client data: an OUTWINBATCH).
inline const wxEventTypeTag<wxCommandEvent>& zvEVT_OUTPUT_WINDOW = EVT_OUTPUT_LINE;
// Compare requests (client object: a COMPAREFILEFOLDER_EVENT).
inline const wxEventTypeTag<wxCommandEvent>& zvEVT_COMPARE_REQUEST = EVT_COMPARE_FILES;
// Worker-thread notifications (client object: qrl::THREAD_EVENT or the
// command record).
inline const wxEventTypeTag<wxCommandEvent>& qrlEVT_THREAD = qrl::EVT_THREAD_NOTIFY;
// Remote-files results, account changes and protocol log lines.
inline const wxEventTypeTag<wxCommandEvent>& qrlEVT_NET_RESULT = qrl::EVT_NET_RESULT;
inline const wxEventTypeTag<wxCommandEvent>& qrlEVT_ACCOUNT = qrl::EVT_NET_ACCOUNT;
inline const wxEventTypeTag<wxCommandEvent>& qrlEVT_LOGGING = qrl::EVT_NET_LOG;
