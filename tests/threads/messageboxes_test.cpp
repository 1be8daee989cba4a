// Message boxes asked for from workers and shown by a real frame on the GUI
// thread, the busy guards, the busy cursor notices and run requests. The box
// itself is answered through the message-box hook: nobody can click here.
#include "threads/MessageBoxes.h"
#include "threads/SendMessage.h"

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/tooltip.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Runs the GUI event loop until done() holds; false when the watchdog ended it.
bool RunLoopUntil(const std::function<bool()>& done)
{
    if (done())
        return true;
    wxEventLoop loop;
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (done())
            loop.ScheduleExit();
    });
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.ScheduleExit(); });
    poll.Start(2);
    watchdog.StartOnce(30000);
    loop.Run();
    return done();
}

// A main frame as far as this library sees it: the dialog request, the busy
// notices and run requests, with its busy level installed as the services.
class MainFrame : public wxFrame {
public:
    MainFrame() : wxFrame(nullptr, wxID_ANY, "main"), jobOwner(this, this)
    {
        Bind(EVT_MSG_60037, &MainFrame::OnDialogRequest, this);
        Bind(qrl_util::BUSY_END_EVENT, &MainFrame::OnBusyEnd, this);
        Bind(qrl_util::BUSY_CURSOR_EVENT, &MainFrame::OnBusyCursor, this);
        Bind(qrl_util::RUN_REQUEST_EVENT, &MainFrame::OnRunRequest, this);
    }

    void OnDialogRequest(wxCommandEvent& event)
    {
        requestsOnGuiThread = requestsOnGuiThread && wxThread::IsMain();
        busyWhileShowing.push_back(-1);
        qrl_util::ShowRequestedMessageBox(event, &jobOwner);
        qrl_util::FinishMessage(qrl_util::GetMessageData(event));
    }
    void OnBusyEnd(wxCommandEvent& event)
    {
        qrl_util::MessageData* message = qrl_util::GetMessageData(event);
        if (message && (message->value2 >= busyLevel || busyLevel == 0))
            busyLevel = static_cast<int>(message->value1);
        ++busyEnds;
        qrl_util::FinishMessage(message);
    }
    void OnBusyCursor(wxCommandEvent& event)
    {
        qrl_util::MessageData* message = qrl_util::GetMessageData(event);
        if (message)
            cursorNotices.push_back(static_cast<int>(message->value1));
        qrl_util::FinishMessage(message);
    }
    void OnRunRequest(wxCommandEvent& event)
    {
        auto* request = static_cast<qrl_util::RunRequest*>(event.GetClientData());
        requestsOnGuiThread = requestsOnGuiThread && wxThread::IsMain();
        ++requestsRun;
        if (request)
            request->MarkDone();
    }

    CMRxAbortableWindow jobOwner;
    int busyLevel = 0;
    int busyEnds = 0;
    bool requestsOnGuiThread = true;
    int requestsRun = 0;
    std::vector<int> busyWhileShowing;
    std::vector<int> cursorNotices;
};

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = CMRxAbortableWindow::GetAppServices();
        CMRxAppServices services = m_saved;
        services.getBusyLevel = [](wxEvtHandler* frame) {
            return static_cast<MainFrame*>(frame)->busyLevel;
        };
        services.setBusyLevel = [](wxEvtHandler* frame, int level) {
            static_cast<MainFrame*>(frame)->busyLevel = level;
        };
        services.isMainFrameClosing = [this](wxEvtHandler*) { return closing; };
        CMRxAbortableWindow::SetAppServices(services);
        frame = new MainFrame;
        frame->Show();
    }
    void TearDown() override
    {
        qrl_util::SetMessageBoxHook(nullptr);
        frame->Destroy();
        RunLoopUntil([] { return wxTopLevelWindows.IsEmpty(); });
        CMRxAbortableWindow::SetAppServices(m_saved);
    }

    // Answers every box with `answer`, recording what was asked and where.
    void AnswerWith(int answer)
    {
        qrl_util::SetMessageBoxHook([this, answer](const wxString& message, const wxString& caption,
                                                  long style) {
            asked.push_back(message + "|" + caption);
            styles.push_back(style);
            shownOnGuiThread = shownOnGuiThread && wxThread::IsMain();
            levelWhileShown = frame->busyLevel;
            return answer;
        });
    }

    MainFrame* frame = nullptr;
    bool closing = false;
    std::vector<wxString> asked;
    std::vector<long> styles;
    bool shownOnGuiThread = true;
    int levelWhileShown = -1;

private:
    CMRxAppServices m_saved;
};

TEST_F(MessageBoxTest, WorkerGetsTheAnswerTheBoxGaveOnTheGuiThread)
{
    struct Case {
        long style;
        int answer;
    };
    const Case cases[] = {
        {wxYES_NO, wxYES}, {wxYES_NO, wxNO}, {wxOK, wxOK}, {wxOK | wxCANCEL, wxCANCEL}};
    for (const Case& c : cases) {
        asked.clear();
        AnswerWith(c.answer);
        CMRxAbortableWindow workerOwner(nullptr, frame);
        std::atomic<int> result{-1};
        std::thread worker([&] {
            result = qrl_util::ThreadSafeMessageBox(&workerOwner, "Pull now?", "Zavrine",
                                                    c.style);
        });
        ASSERT_TRUE(RunLoopUntil([&] { return result.load() != -1; }));
        worker.join();
        EXPECT_EQ(result.load(), c.answer);
        EXPECT_EQ(asked, std::vector<wxString>{"Pull now?|Zavrine"});
        EXPECT_EQ(styles.back(), c.style);
    }
    EXPECT_TRUE(shownOnGuiThread);
    EXPECT_TRUE(frame->requestsOnGuiThread);
    // The box ran under the frame's busy mark, which ended with it.
    EXPECT_EQ(levelWhileShown, 1);
    EXPECT_EQ(frame->busyLevel, 0);
}

TEST_F(MessageBoxTest, WithoutOwnerOrMainFrameNothingIsShown)
{
    AnswerWith(wxYES);
    EXPECT_EQ(qrl_util::ThreadSafeMessageBox(nullptr, "x", "y", wxYES_NO), 5101);
    int fromWorker = -1;
    std::thread worker([&] {
        CMRxAbortableWindow noFrame;
        fromWorker = qrl_util::ThreadSafeMessageBox(&noFrame, "x", "y", wxYES_NO);
    });
    worker.join();
    EXPECT_EQ(fromWorker, 5101);
    EXPECT_TRUE(asked.empty());
}

TEST_F(MessageBoxTest, OnTheGuiThreadTheBoxIsShownDirectly)
{
    AnswerWith(wxOK);
    CMRxAbortableWindow owner(nullptr, frame);
    EXPECT_EQ(qrl_util::ThreadSafeMessageBox(&owner, "Saved.", "Zavrine", wxOK), wxOK);
    EXPECT_EQ(asked, std::vector<wxString>{"Saved.|Zavrine"});
    EXPECT_TRUE(frame->busyWhileShowing.empty());  // no hand-over
}

TEST_F(MessageBoxTest, GuardsMarkTheFrameWithoutCounting)
{
    CMRxAbortableWindow owner(nullptr, frame);
    {
        qrl_util::MainFrameBusyGuard outer(&owner, 0);
        EXPECT_EQ(frame->busyLevel, 1);
        {
            qrl_util::MainFrameBusyGuard inner(&owner, 0);
            EXPECT_EQ(frame->busyLevel, 1);
        }
        // A mark, not a counter: the inner end already clears it.
        EXPECT_EQ(frame->busyLevel, 0);
    }
    EXPECT_EQ(frame->busyLevel, 0);

    // The levelled launch's 2 is neither raised nor lowered by a box.
    frame->busyLevel = 2;
    AnswerWith(wxOK);
    EXPECT_EQ(qrl_util::MessageBox(&owner, "m", "c", wxOK, nullptr, -1, -1), wxOK);
    EXPECT_EQ(levelWhileShown, 2);
    EXPECT_EQ(frame->busyLevel, 2);

    // An owner without a main frame touches no level.
    frame->busyLevel = 0;
    CMRxAbortableWindow noFrame(frame, nullptr);
    {
        qrl_util::MainFrameBusyGuard guard(&noFrame, 0);
        EXPECT_EQ(frame->busyLevel, 0);
        frame->busyLevel = 1;
    }
    EXPECT_EQ(frame->busyLevel, 1);
}

TEST_F(MessageBoxTest, DelayedGuardEndsTheLevelThroughTheFrame)
{
    CMRxAbortableWindow owner(nullptr, frame);
    const std::pair<int, int> cases[] = {{0, 0}, {2, 2}};  // level before, after
    for (const auto& c : cases) {
        frame->busyLevel = c.first;
        const int handled = frame->busyEnds;
        { qrl_util::MainFrameBusyGuard guard(&owner, 5); }
        ASSERT_TRUE(RunLoopUntil([&] { return frame->busyEnds > handled; }));
        EXPECT_EQ(frame->busyLevel, c.second) << "from " << c.first;
    }
}

TEST_F(MessageBoxTest, BusyCursorSendsOneOnAndOneOffNotice)
{
    {
        qrl_util::BusyCursor cursor(frame);
        EXPECT_FALSE(cursor.IsOk());  // the guard's own cursor is the null one
        cursor.SetOnFrame();
    }
    { qrl_util::BusyCursor noHost(nullptr); }
    ASSERT_TRUE(RunLoopUntil([&] { return frame->cursorNotices.size() >= 2; }));
    EXPECT_EQ(frame->cursorNotices, (std::vector<int>{1, 0}));
}

TEST_F(MessageBoxTest, ToolTipIsSetOnAWindowAndNothingHappensWithout)
{
    qrl_util::SetToolTipText(nullptr, "ignored");
    qrl_util::SetToolTipText(frame, "Refresh the list");
    ASSERT_NE(frame->GetToolTip(), nullptr);
    EXPECT_EQ(frame->GetToolTipText(), "Refresh the list");
}

TEST_F(MessageBoxTest, RunRequestRunsOnTheGuiThreadOrIsDoneAtOnce)
{
    CMRxAbortableWindow owner(frame, frame);
    qrl_util::RunRequest request;
    request.owner = &owner;
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        qrl_util::RunRequestOnMainFrame(&request);
        returned = true;
    });
    ASSERT_TRUE(RunLoopUntil([&] { return returned.load(); }));
    worker.join();
    EXPECT_EQ(frame->requestsRun, 1);
    EXPECT_TRUE(frame->requestsOnGuiThread);
    EXPECT_TRUE(request.IsDone());
    EXPECT_GT(request.handedOverAt, 0);

    // A closing frame, an owner embedded in another window, or none at all:
    // done at once, nothing runs.
    closing = true;
    qrl_util::RunRequest whileClosing;
    whileClosing.owner = &owner;
    EXPECT_EQ(qrl_util::RunRequestOnMainFrame(&whileClosing), 1);
    EXPECT_TRUE(whileClosing.IsDone());
    closing = false;

    CMRxAbortableWindow other(nullptr, frame);
    qrl_util::RunRequest notMain;
    notMain.owner = &other;
    EXPECT_EQ(qrl_util::RunRequestOnMainFrame(&notMain), 1);
    EXPECT_TRUE(notMain.IsDone());

    qrl_util::RunRequest orphan;
    EXPECT_EQ(qrl_util::RunRequestOnMainFrame(&orphan), 1);
    EXPECT_TRUE(orphan.IsDone());
    EXPECT_EQ(frame->requestsRun, 1);
}

TEST_F(MessageBoxTest, RunRequestNobodyHandlesDoesNotKeepTheWorkerWaiting)
{
    // A frame without a handler of run requests drops the event.
    auto* silent = new wxFrame(nullptr, wxID_ANY, "silent");
    silent->Show();
    CMRxAbortableWindow owner(silent, silent);
    qrl_util::RunRequest request;
    request.owner = &owner;
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        qrl_util::RunRequestOnMainFrame(&request);
        returned = true;
    });
    const bool ended = RunLoopUntil([&] { return returned.load(); });
    if (!ended)
        delete silent;  // drops the queued event, which ends the wait
    worker.join();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(request.IsDone());
    if (ended)
        silent->Destroy();
}

} // namespace
