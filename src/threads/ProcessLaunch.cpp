// The launch forms over the program's one launcher.
#include "threads/ProcessLaunch.h"

#include "common/Log.h"
#include "common/Process.h"
#include "threads/MessageBoxes.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/mstream.h>
#include <wx/process.h>
#include <wx/strconv.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace qrl_util {

namespace {

ProcessOptions MakeOptions(int flags, const wxExecuteEnv* env)
{
    ProcessOptions options;
    options.newProcessGroup = (flags & wxEXEC_MAKE_GROUP_LEADER) != 0;
    if (env) {
        options.workingDir = TextToSystemBytes(env->cwd);
        // As with wxExecute, a non-empty map is the child's whole environment.
        if (!env->env.empty()) {
            options.inheritEnv = false;
            for (const auto& kv : env->env)
                options.setEnv[TextToSystemBytes(kv.first)] = TextToSystemBytes(kv.second);
        }
    }
    return options;
}

// Runs to the end. On the GUI thread the events queued meanwhile (timers,
// paints, messages from workers) keep being handled, user input waits.
ProcessResult RunWaiting(const std::vector<std::string>& argv, const ProcessOptions& options,
                         int flags)
{
    const bool pump = !(flags & wxEXEC_NOEVENTS) && wxThread::IsMain() &&
                      wxEventLoopBase::GetActive() != nullptr;
    if (!pump)
        return RunProcess(argv, options);
    auto result = std::make_shared<ProcessResult>();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread runner([argv, options, result, done] {
        *result = RunProcess(argv, options);
        done->store(true);
    });
    try {
        while (!done->load()) {
            // Yielding for part of the categories leaves the toolkit's own
            // queue alone, so queued calls and worker messages are handled
            // here as well.
            if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
                loop->YieldFor(wxEVT_CATEGORY_ALL & ~wxEVT_CATEGORY_USER_INPUT);
            if (wxAppConsole* app = wxAppConsole::GetInstance())
                app->ProcessPendingEvents();
            wxMilliSleep(1);
        }
    } catch (...) {
        // A handler threw while we waited: the child still runs to its end.
        runner.join();
        throw;
    }
    runner.join();
    return *result;
}

// Hands the end of an asynchronous child to its process object on the GUI
// thread, as wxExecute does.
void NotifyProcess(wxProcess* process, long pid, const ProcessResult& result)
{
    // The console form of the instance: wxTheApp would downcast the console
    // application object of tools and tests to wxApp.
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (!process || !app)
        return;
    const std::string out = result.out;
    const std::string err = result.err;
    const int code = result.exitCode;
    app->CallAfter([process, pid, out, err, code] {
        if (process->IsRedirected()) {
            wxMemoryOutputStream outBytes, errBytes;
            outBytes.Write(out.data(), out.size());
            errBytes.Write(err.data(), err.size());
            process->SetPipeStreams(new wxMemoryInputStream(outBytes), nullptr,
                                    new wxMemoryInputStream(errBytes));
        }
        process->OnTerminate(static_cast<int>(pid), code);
    });
}

void ToLines(const std::string& bytes, wxArrayString* lines)
{
    if (!lines)
        return;
    lines->Clear();
    for (const std::string& line : SplitOutputLines(bytes))
        lines->Add(OutputBytesToText(line));
}

// The launch itself; throws what the launcher throws.
std::int64_t Launch(const std::vector<std::string>& argv, int flags, wxProcess* process,
                    const wxExecuteEnv* env, wxArrayString* output, wxArrayString* errors,
                    const wxString& commandText)
{
    const ProcessOptions options = MakeOptions(flags, env);
    const bool sync = (flags & wxEXEC_SYNC) != 0 || output || errors;
    if (sync) {
        const ProcessResult result = RunWaiting(argv, options, flags);
        ToLines(result.out, output);
        ToLines(result.err, errors);
        if (!result.started) {
            ZV_LOG << "Cannot run " << RedactCommandLine(commandText) << ": " << result.error;
            return -1;
        }
        return result.exitCode;
    }
    std::function<void(const ProcessResult&)> onEnd;
    if (process)
        onEnd = [process](const ProcessResult& result) {
            NotifyProcess(process, result.pid, result);
        };
    std::string error;
    const long pid = StartProcess(argv, options, std::move(onEnd), &error);
    if (pid == 0)
        ZV_LOG << "Cannot start " << RedactCommandLine(commandText) << ": " << error;
    return pid;
}

wxString TextOf(const std::vector<std::string>& argv)
{
    wxString text;
    for (const std::string& arg : argv)
        text += (text.empty() ? "" : " ") + OutputBytesToText(arg);
    return text;
}

// Busy level held by a levelled launch; afterwards what it was before,
// unless something raised it above the given level meanwhile.
std::int64_t RunAtLevel(CMRxAbortableWindow* owner, int level, int form,
                        const std::vector<std::string>& argv, int flags, wxProcess* process,
                        const wxExecuteEnv* env, const wxString& commandText)
{
    wxEvtHandler* frame = owner ? owner->GetMainFrame() : nullptr;
    if (!frame)
        return 0;
    const int remembered = GetMainFrameBusyLevel(frame);
    if (level >= remembered || remembered == 0)
        SetMainFrameBusyLevel(frame, level);
    std::int64_t result = 0;
    try {
        result = Launch(argv, flags, process, env, nullptr, nullptr, commandText);
    } catch (...) {
        ZV_LOG << "wxExecute " << form << " failed. CMD - " << RedactCommandLine(commandText);
        result = 0;
    }
    if (level >= GetMainFrameBusyLevel(frame))
        SetMainFrameBusyLevel(frame, 0);
    if (GetMainFrameBusyLevel(frame) <= 0)
        SetMainFrameBusyLevel(frame, remembered);
    return result;
}

std::int64_t RunGuarded(CMRxAbortableWindow* owner, int form,
                        const std::vector<std::string>& argv, int flags, wxProcess* process,
                        const wxExecuteEnv* env, wxArrayString* output, wxArrayString* errors,
                        const wxString& commandText)
{
    if (!owner || !owner->IsAppRunning(false))
        return 0;
    MainFrameBusyGuard guard(owner, 0);
    try {
        return Launch(argv, flags, process, env, output, errors, commandText);
    } catch (...) {
        if (form >= 4)
            ZV_LOG << "wxExecute " << form << " failed. CMD - " << RedactCommandLine(commandText);
        else
            ZV_LOG << "wxExecute " << form << " failed";
        return 0;
    }
}

} // namespace

std::int64_t ExecuteAtLevel(CMRxAbortableWindow* owner, const wxString& command, int flags,
                            wxProcess* process, const wxExecuteEnv* env, bool /*unused*/,
                            int level)
{
    return RunAtLevel(owner, level, 1, SplitCommandLine(command), flags, process, env, command);
}

std::int64_t ExecuteCommand(CMRxAbortableWindow* owner, const char* const* argv, int flags,
                            wxProcess* process, const wxExecuteEnv* env)
{
    std::vector<std::string> args;
    for (const char* const* a = argv; a && *a; ++a)
        args.emplace_back(*a);
    return RunGuarded(owner, 2, args, flags, process, env, nullptr, nullptr, TextOf(args));
}

std::int64_t ExecuteCommand(CMRxAbortableWindow* owner, const wchar_t* const* argv, int flags,
                            wxProcess* process, const wxExecuteEnv* env)
{
    std::vector<std::string> args;
    for (const wchar_t* const* a = argv; a && *a; ++a)
        args.push_back(TextToSystemBytes(wxString(*a)));
    return RunGuarded(owner, 3, args, flags, process, env, nullptr, nullptr, TextOf(args));
}

std::int64_t ExecuteCommand(CMRxAbortableWindow* owner, const wxString& command,
                            wxArrayString& output, int flags, const wxExecuteEnv* env)
{
    return RunGuarded(owner, 4, SplitCommandLine(command), flags | wxEXEC_SYNC, nullptr, env,
                      &output, nullptr, command);
}

std::int64_t ExecuteCommand(CMRxAbortableWindow* owner, const wxString& command,
                            wxArrayString& output, wxArrayString& errors, int flags,
                            const wxExecuteEnv* env)
{
    return RunGuarded(owner, 5, SplitCommandLine(command), flags | wxEXEC_SYNC, nullptr, env,
                      &output, &errors, command);
}

bool OpenWithDesktop(CMRxAbortableWindow* owner, const wchar_t* verb, const wchar_t* document)
{
    if (!owner || !owner->IsAppRunning(false) || !document || !*document || !verb || !*verb)
        return false;
    wxString target(document);
    // xdg-open would read a leading '-' as an option; "./" names the same
    // file.
    if (target.StartsWith("-"))
        target = "./" + target;
    const std::vector<std::string> argv = {"xdg-open", TextToSystemBytes(target)};
    const std::int64_t result = RunAtLevel(owner, 2, 1, argv, 0, nullptr, nullptr, TextOf(argv));
    return result != -1 && result != 0;
}

} // namespace qrl_util
