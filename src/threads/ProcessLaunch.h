// Launching outside programs for windows of the running application: nothing
// starts without a main frame, the frame is marked busy while a program is
// started or run, and a failure of the launch is a plain result.
//
// Every form runs on the one launcher of the program (qrl_util::RunProcess /
// StartProcess): a command line is split into an argument array and never
// given to a shell. The wxExecute flag bits keep their meaning: wxEXEC_SYNC
// waits for the end (the GUI thread keeps handling events other than user
// input unless wxEXEC_NOEVENTS is set), wxEXEC_MAKE_GROUP_LEADER puts the
// child in a process group of its own; the console flags mean nothing here.
#pragma once

#include "threads/AbortableWindow.h"

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/utils.h>

#include <cstdint>

class wxProcess;

namespace qrl_util {

// Results as wxExecute gives them: a synchronous run the exit code (-1 when
// the program could not start), an asynchronous one the process id (0 when
// it could not start); 0 when nothing was started (no owner, no main frame)
// or the launch failed on an exception.
//
// A process object of an asynchronous start gets OnTerminate on the GUI
// thread when the child has ended; when it asked for redirection its input
// streams then hold the child's whole output. It must live until then.
//
// env: working folder and, when its map is not empty, the child's whole
// environment; null: this program's folder and environment.

// Levelled launch: the main frame's busy level is `level` during the run
// unless it is higher already; afterwards it is what it was before.
std::int64_t ExecuteAtLevel(CMRxAbortableWindow* owner, const wxString& command, int flags,
                            wxProcess* process, const wxExecuteEnv* env, bool unused,
                            int level);

// Guarded launches (busy level 1 through MainFrameBusyGuard).
// Null-terminated argument arrays, the program first.
std::int64_t ExecuteCommand(CMRxAbortableWindow* owner, const char* const* argv, int flags,
                            wxProcess* process, const wxExecuteEnv* env);
std::int64_t ExecuteCommand(CMRxAbortableWindow* owner, const wchar_t* const* argv, int flags,
                            wxProcess* process, const wxExecuteEnv* env);
// Synchronous runs of a command line; output (and errors) are replaced by
// the child's standard output (and standard error) lines.
std::int64_t ExecuteCommand(CMRxAbortableWindow* owner, const wxString& command,
                            wxArrayString& output, int flags, const wxExecuteEnv* env);
std::int64_t ExecuteCommand(CMRxAbortableWindow* owner, const wxString& command,
                            wxArrayString& output, wxArrayString& errors, int flags,
                            const wxExecuteEnv* env);

// Opens the document (a path or an address) with the desktop's default
// application through "xdg-open", the document passed as one argument.
// False without an owner or main frame, for a null or empty text, or when
// xdg-open cannot be started.
bool OpenWithDesktop(CMRxAbortableWindow* owner, const wchar_t* verb, const wchar_t* document);

} // namespace qrl_util
