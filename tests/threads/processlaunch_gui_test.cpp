// A synchronous launch on the GUI thread keeps queued events flowing while
// it waits: a child that waits for something the GUI thread does still ends.
#include "threads/MessageBoxes.h"
#include "threads/ProcessLaunch.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/evtloop.h>

using namespace qrl_util;

namespace {

TEST(LaunchOnGuiThread, QueuedEventsRunWhileTheChildRuns)
{
    wxEvtHandler frame;
    CMRxAbortableWindow owner(&frame, &frame);
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);

    zvtest::TempDir dir;
    const std::string signal = dir.file("signal");
    bool handled = false;
    wxTheApp->CallAfter([&] {
        handled = true;
        zvtest::WriteFile(signal, "go");
    });
    // The child ends as soon as the queued call has run (or gives up after a
    // generous while, which fails the test instead of hanging it).
    const wxString command = "sh -c 'i=0; while [ ! -e \"" + wxString::FromUTF8(signal) +
                             "\" ]; do i=$((i+1)); [ $i -gt 300 ] && exit 9; sleep 0.1; done; "
                             "echo seen'";
    wxArrayString out, err;
    EXPECT_EQ(ExecuteCommand(&owner, command, out, err, 40, nullptr), 0);
    EXPECT_TRUE(handled);
    EXPECT_EQ(out, wxArrayString(1, "seen"));

    // With wxEXEC_NOEVENTS nothing is handled meanwhile.
    bool later = false;
    wxTheApp->CallAfter([&] { later = true; });
    EXPECT_EQ(ExecuteCommand(&owner, "true", out, err, wxEXEC_NOEVENTS, nullptr), 0);
    EXPECT_FALSE(later);
    wxTheApp->ProcessPendingEvents();
    EXPECT_TRUE(later);
}

} // namespace
