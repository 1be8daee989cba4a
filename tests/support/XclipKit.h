// The real xclip against a test's own display, run through the program's
// launcher while the test's event loop keeps turning, so that this process
// can serve the selections xclip asks it for.
#pragma once

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/utils.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/Process.h"

namespace zvtest {

// Turns the event loop (the display's events included) until pred() holds;
// false after ten seconds.
inline bool PumpUntil(const std::function<bool()>& pred)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        if (pred())
            return true;
        wxMilliSleep(2);
    }
    return pred();
}

struct XclipRun {
    ~XclipRun() { Stop(); }

    std::mutex lock;
    std::atomic<bool> ended{false};
    qrl_util::ProcessResult result;
    long pid = 0;

    bool Start(const std::vector<std::string>& args, const std::string& input = std::string())
    {
        std::vector<std::string> argv{"xclip"};
        argv.insert(argv.end(), args.begin(), args.end());
        qrl_util::ProcessOptions options;
        options.stdinData = input;
        pid = qrl_util::StartProcess(argv, options, [this](const qrl_util::ProcessResult& r) {
            std::lock_guard<std::mutex> guard(lock);
            result = r;
            ended = true;
        });
        return pid != 0;
    }
    std::string Output()
    {
        PumpUntil([this] { return ended.load(); });
        std::lock_guard<std::mutex> guard(lock);
        return result.out;
    }
    void Stop()
    {
        if (pid == 0)
            return;
        if (!ended)
            ::kill(pid_t(pid), SIGTERM);
        while (!PumpUntil([this] { return ended.load(); }))
            ::kill(pid_t(pid), SIGKILL);
        pid = 0;
    }
};

// What xclip reads from a selection ("clipboard" or "primary").
inline std::string XclipRead(const char* selection)
{
    XclipRun xclip;
    EXPECT_TRUE(xclip.Start({"-o", "-selection", selection}));
    return xclip.Output();
}

// Waits until a serving xclip owns the selection, as another xclip reads it.
// This process asks only afterwards: asking again and again while the owner
// changes lets a late answer reach the toolkit's clipboard after it stopped
// waiting, which it does not survive.
inline bool WaitForXclipOwner(const char* selection, const std::string& text)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        if (XclipRead(selection) == text)
            return true;
        wxMilliSleep(10);
    }
    return false;
}

} // namespace zvtest
