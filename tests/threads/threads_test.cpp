// Worker threads, their notifications, job threads and the hand-over of
// messages, without a display: the test thread plays the GUI thread and
// handles queued events by processing the application's pending events.
#include "threads/AbortableWindow.h"
#include "threads/SendMessage.h"
#include "threads/Threads.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/event.h>
#include <wx/thread.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

using zvtest::PumpUntil;

// A receiver that records the thread notifications it gets.
class NotifySink : public wxEvtHandler {
public:
    struct Seen {
        int code;
        wxString id;
        int kindNumber;
        qrl::qrlRegisteredThread* thread;
    };
    NotifySink()
    {
        Bind(qrl::EVT_THREAD_NOTIFY, &NotifySink::OnNotify, this, qrl::THREAD_NOTIFY_ENDED);
        Bind(qrl::EVT_THREAD_NOTIFY, &NotifySink::OnNotify, this, qrl::THREAD_NOTIFY_STARTED);
    }
    std::vector<Seen> seen;

private:
    void OnNotify(wxCommandEvent& event)
    {
        std::unique_ptr<qrl::THREAD_EVENT> record(
            static_cast<qrl::THREAD_EVENT*>(event.GetClientObject()));
        event.SetClientObject(nullptr);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->code, event.GetId());
        seen.push_back({record->code, record->id, record->kindNumber, record->thread});
    }
};

class PlainThread : public qrl::qrlRegisteredThread {
public:
    PlainThread(wxEvtHandler* target, int kind)
        : qrl::qrlRegisteredThread(target, kind, wxTHREAD_JOINABLE)
    {
    }
    ExitCode Entry() override
    {
        qrl::qrlRegisteredThread::Entry();
        ranOnWorker = !wxThread::IsMain();
        return reinterpret_cast<ExitCode>(7);
    }
    std::atomic<bool> ranOnWorker{false};
};

TEST(RegisteredThread, StartThenEndNotificationCarryTheThread)
{
    NotifySink sink;
    PlainThread thread(&sink, 3);
    ASSERT_EQ(thread.Create(), wxTHREAD_NO_ERROR);
    ASSERT_EQ(thread.Run(), wxTHREAD_NO_ERROR);
    EXPECT_EQ(thread.Wait(), reinterpret_cast<wxThread::ExitCode>(7));
    EXPECT_TRUE(thread.ranOnWorker);
    ASSERT_TRUE(PumpUntil([&] { return sink.seen.size() >= 2; }));
    ASSERT_EQ(sink.seen.size(), 2u);
    EXPECT_EQ(sink.seen[0].code, 10001);
    EXPECT_EQ(sink.seen[1].code, 10000);
    for (const auto& s : sink.seen) {
        EXPECT_EQ(s.id, thread.GetId());
        EXPECT_EQ(s.kindNumber, 3);
        EXPECT_EQ(s.thread, &thread);
    }
}

TEST(RegisteredThread, NullTargetRunsAndPostsNothing)
{
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    PlainThread thread(nullptr, 4);
    EXPECT_EQ(thread.GetTarget(), nullptr);
    ASSERT_EQ(thread.Create(), wxTHREAD_NO_ERROR);
    ASSERT_EQ(thread.Run(), wxTHREAD_NO_ERROR);
    EXPECT_EQ(thread.Wait(), reinterpret_cast<wxThread::ExitCode>(7));
    EXPECT_TRUE(thread.ranOnWorker);
    EXPECT_FALSE(wxAppConsole::GetInstance()->HasPendingEvents());
}

TEST(RegisteredThread, IdsAreDistinctUuids)
{
    std::set<wxString> ids;
    for (int i = 0; i < 8; ++i) {
        PlainThread thread(nullptr, 0);
        const wxString id = thread.GetId();
        ASSERT_EQ(id.length(), 36u) << id;
        EXPECT_EQ(id, id.Upper());
        EXPECT_EQ(id[8], '-');
        EXPECT_EQ(id[23], '-');
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 8u);
}

// Loops on TestDestroy until told to stop, so that it can be paused.
class SpinningThread : public qrl::qrlRegisteredThread {
public:
    SpinningThread() : qrl::qrlRegisteredThread(nullptr, -1, wxTHREAD_JOINABLE) {}
    ExitCode Entry() override
    {
        qrl::qrlRegisteredThread::Entry();
        while (!stop && !TestDestroy())
            wxMilliSleep(1);
        return nullptr;
    }
    std::atomic<bool> stop{false};
};

TEST(RegisteredThread, ResumeIfPausedOnlyResumesAPausedThread)
{
    SpinningThread thread;
    ASSERT_EQ(thread.Create(), wxTHREAD_NO_ERROR);
    ASSERT_EQ(thread.Run(), wxTHREAD_NO_ERROR);
    EXPECT_EQ(thread.ResumeIfPaused(), wxTHREAD_NO_ERROR);
    EXPECT_TRUE(thread.IsRunning());
    ASSERT_EQ(thread.Pause(), wxTHREAD_NO_ERROR);
    EXPECT_TRUE(thread.IsPaused());
    EXPECT_EQ(thread.ResumeIfPaused(), wxTHREAD_NO_ERROR);
    EXPECT_FALSE(thread.IsPaused());
    thread.stop = true;
    thread.Wait();
}

TEST(ThreadEventRecord, AssignmentCopiesEveryField)
{
    qrl::THREAD_EVENT a(reinterpret_cast<qrl::qrlRegisteredThread*>(0x10), "A", 3, 10001);
    qrl::THREAD_EVENT b;
    b = a;
    EXPECT_EQ(b.thread, a.thread);
    EXPECT_EQ(b.id, "A");
    EXPECT_EQ(b.kindNumber, 3);
    EXPECT_EQ(b.code, 10001);
    b = b;  // self-assignment keeps the record
    EXPECT_EQ(b.id, "A");
}

// --- Message hand-over ------------------------------------------------------

// Answers message 60037 with value1 + value2 and notes where it ran.
class Answerer : public wxEvtHandler {
public:
    Answerer()
    {
        Bind(EVT_MSG_60037, &Answerer::OnMessage, this);
        Bind(EVT_MSG_60045, &Answerer::OnUnfinished, this);
        Bind(EVT_MSG_60049, &Answerer::OnPosted, this);
    }
    std::atomic<int> calls{0};
    std::atomic<bool> ranOnMain{false};
    std::vector<std::pair<std::uint64_t, std::int64_t>> posted;

private:
    void OnMessage(wxCommandEvent& event)
    {
        qrl_util::MessageData* message = qrl_util::GetMessageData(event);
        if (!message)
            return;
        ++calls;
        ranOnMain = wxThread::IsMain();
        EXPECT_EQ(message->destination, this);
        EXPECT_EQ(message->synchronous, 1);
        message->result = static_cast<std::int64_t>(message->value1) + message->value2;
        qrl_util::FinishMessage(message);
    }
    // A faulty handler that never finishes its record.
    void OnUnfinished(wxCommandEvent&) { ++calls; }
    void OnPosted(wxCommandEvent& event)
    {
        qrl_util::MessageData* message = qrl_util::GetMessageData(event);
        ASSERT_TRUE(message);
        EXPECT_EQ(message->synchronous, 0);
        EXPECT_EQ(message->destination, nullptr);
        posted.emplace_back(message->value1, message->value2);
        qrl_util::FinishMessage(message);  // frees the posted record
    }
};

TEST(MessageTable, MapsExactlyTheProgramMessages)
{
    const int messages[] = {60009, 60010, 60020, 60031, 60032, 60033, 60034, 60035, 60036,
                            60037, 60038, 60039, 60040, 60041, 60042, 60043, 60044, 60045,
                            60046, 60047, 60048, 60049, 60050, 60051, 60052, 60053, 60054,
                            60055, 60056, 60057, 60058, 60059, 60060, 60061};
    std::set<wxEventType> types;
    for (int m : messages) {
        wxEventType type = wxEVT_NULL;
        ASSERT_TRUE(qrl_util::MapMessageToEventType(m, type)) << m;
        types.insert(type);
    }
    EXPECT_EQ(types.size(), sizeof(messages) / sizeof(messages[0]));
    const wxEventType t37 = EVT_MSG_60037;
    EXPECT_TRUE(types.count(t37));

    for (int m : {60008, 60011, 60019, 60021, 60030, 60062, 70000, 0, -1}) {
        wxEventType type = 12345;
        EXPECT_FALSE(qrl_util::MapMessageToEventType(m, type)) << m;
        EXPECT_EQ(type, 12345) << m;
    }
}

TEST(SendMessage, OnTheGuiThreadRunsTheHandlerAtOnce)
{
    Answerer answerer;
    EXPECT_EQ(qrl_util::SendMessage(&answerer, 60037, 40, 2, true), 42);
    EXPECT_EQ(answerer.calls, 1);
    EXPECT_TRUE(answerer.ranOnMain);
    EXPECT_EQ(qrl_util::SendMessage(&answerer, 60037, 5000, 100, false), 5100);
}

TEST(SendMessage, RefusesNullDestinationAndUnknownNumbers)
{
    Answerer answerer;
    EXPECT_EQ(qrl_util::SendMessage(nullptr, 60037, 1, 1, true), 0);
    EXPECT_EQ(qrl_util::SendMessage(&answerer, 60011, 1, 1, true), 0);
    EXPECT_EQ(qrl_util::SendMessage(&answerer, 70000, 1, 1, true), 0);
    EXPECT_EQ(answerer.calls, 0);
}

TEST(SendMessage, UnfinishedOrUnhandledOnTheGuiThreadGivesZero)
{
    Answerer answerer;
    EXPECT_EQ(qrl_util::SendMessage(&answerer, 60045, 1, 1, true), 0);
    EXPECT_EQ(answerer.calls, 1);
    EXPECT_EQ(qrl_util::SendMessage(&answerer, 60033, 1, 1, true), 0);  // no handler bound
}

TEST(SendMessage, FromAWorkerWaitsForTheGuiThreadsAnswer)
{
    Answerer answerer;
    std::atomic<bool> finished{false};
    std::int64_t result = -1;
    std::thread worker([&] {
        result = qrl_util::SendMessage(&answerer, 60037, 4000, 1100, true);
        finished = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return finished.load(); }));
    worker.join();
    EXPECT_EQ(result, 5100);
    EXPECT_EQ(answerer.calls, 1);
    EXPECT_TRUE(answerer.ranOnMain);
}

TEST(SendMessage, FromAWorkerWithoutCrossThreadRunsOnTheWorker)
{
    Answerer answerer;
    std::int64_t result = -1;
    std::thread worker([&] { result = qrl_util::SendMessage(&answerer, 60037, 1, 2, false); });
    worker.join();
    EXPECT_EQ(result, 3);
    EXPECT_FALSE(answerer.ranOnMain);
}

// Sends from a worker a message that its destination will not finish; the
// sender must come back with 0 instead of waiting for ever.
TEST(SendMessage, WorkerIsReleasedWhenNoHandlerFinishesTheMessage)
{
    Answerer answerer;
    for (int message : {60045 /* handler forgets */, 60033 /* no handler */}) {
        std::atomic<bool> finished{false};
        std::int64_t result = -1;
        std::thread worker([&] {
            result = qrl_util::SendMessage(&answerer, message, 9, 9, true);
            finished = true;
        });
        ASSERT_TRUE(PumpUntil([&] { return finished.load(); })) << message;
        worker.join();
        EXPECT_EQ(result, 0) << message;
    }
}

// A destination that says when an event has been queued on it.
class QueueWatcher : public wxEvtHandler {
public:
    void QueueEvent(wxEvent* event) override
    {
        wxEvtHandler::QueueEvent(event);
        queued.set_value();
    }
    std::promise<void> queued;
};

TEST(SendMessage, WorkerIsReleasedWhenTheDestinationIsDestroyed)
{
    auto* target = new QueueWatcher;
    target->Bind(EVT_MSG_60037, [](wxCommandEvent& e) {
        ADD_FAILURE() << "a destroyed destination handled a message";
        qrl_util::FinishMessage(qrl_util::GetMessageData(e));
    });
    std::future<void> queued = target->queued.get_future();
    std::int64_t result = -1;
    std::thread worker([&] { result = qrl_util::SendMessage(target, 60037, 1, 1, true); });
    queued.wait();
    delete target;  // with the message still pending
    worker.join();
    EXPECT_EQ(result, 0);
}

TEST(PostMessage, QueuesARecordThatTheHandlerOwns)
{
    Answerer answerer;
    const wxEventType type = EVT_MSG_60049;
    EXPECT_FALSE(qrl_util::PostMessage(nullptr, &type, 1, 2));
    std::thread worker([&] {
        EXPECT_TRUE(qrl_util::PostMessage(&answerer, &type, 1, -2));
        EXPECT_TRUE(qrl_util::PostMessage(&answerer, &type, 3, -4));
    });
    worker.join();
    EXPECT_TRUE(answerer.posted.empty());  // nothing runs before the GUI thread turns
    ASSERT_TRUE(PumpUntil([&] { return answerer.posted.size() == 2; }));
    EXPECT_EQ(answerer.posted[0], std::make_pair(std::uint64_t(1), std::int64_t(-2)));
    EXPECT_EQ(answerer.posted[1], std::make_pair(std::uint64_t(3), std::int64_t(-4)));
}

TEST(WaitLoop, TrueOnEvery1001stStep)
{
    qrl_util::WaitLoop loop(nullptr);
    EXPECT_EQ(loop.GetLabel(), "");
    for (int round = 0; round < 2; ++round) {
        for (int i = 1; i <= 1000; ++i)
            ASSERT_FALSE(loop.Step(false, false)) << round << ":" << i;
        EXPECT_TRUE(loop.Step(false, false));
        EXPECT_EQ(loop.GetCounter(), 0);
    }
    EXPECT_EQ(qrl_util::WaitLoop(L"x").GetLabel(), "x");
}

TEST(ThreadIdName, NamesAndDefault)
{
    struct Case {
        unsigned id;
        bool prefix;
        const char* name;
    };
    const Case cases[] = {
        {16, false, "default"},
        {35, false, "default"},
        {12, false, "default"},
        {75, false, "default"},
        {0, true, "THREAD_ID:   default"},
        {13, false, "SEARCH_REPOSITORIES_THREAD"},
        {37, true, "THREAD_ID:   GIT_UPDATE_THREAD"},
        {30, false, "GIT_OPEN_IN_ZVs_EXPLORER_THREAD"},
        {65, false, "GIT_GIT_REBASE_ABORT"},
        {74, false, "GIT_SHELL_SELECT_REPO_THREAD"},
        {4294967295u, false, "default"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qrl_util::GetThreadIdName(c.id, c.prefix), c.name) << c.id;
}

// --- Job threads and the job owner ----------------------------------------

// Services that record what a job asked of the application.
class AppServicesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMRxAppServices services;
        services.queueExit = [this] {
            std::lock_guard<std::mutex> lock(mutex);
            ++exits;
            changed.notify_all();
        };
        services.queueClose = [this](wxEvtHandler* frame) {
            std::lock_guard<std::mutex> lock(mutex);
            closed.push_back(frame);
            changed.notify_all();
        };
        services.isMainFrameClosing = [this](wxEvtHandler*) { return closing.load(); };
        CMRxAbortableWindow::SetAppServices(services);
        mrxThread::SetExitPending(false);
    }
    void TearDown() override
    {
        CMRxAbortableWindow::SetAppServices(CMRxAppServices());
        mrxThread::SetExitPending(false);
    }

    std::mutex mutex;
    std::condition_variable changed;
    int exits = 0;
    std::vector<wxEvtHandler*> closed;
    std::atomic<bool> closing{false};
};

TEST_F(AppServicesFixture, IsAppRunningFollowsTheMainFrame)
{
    wxEvtHandler frame;
    CMRxAbortableWindow none;
    EXPECT_FALSE(none.IsAppRunning(false));
    EXPECT_FALSE(none.IsAppRunning(true));
    EXPECT_FALSE(none.IsMainFrameClosing());

    CMRxAbortableWindow owner(&frame, &frame);
    EXPECT_EQ(owner.GetMainFrame(), &frame);
    EXPECT_EQ(owner.GetOwnerFrame(), &frame);
    EXPECT_TRUE(owner.IsAppRunning(false));
    EXPECT_TRUE(owner.IsAppRunning(true));
    closing = true;
    EXPECT_TRUE(owner.IsAppRunning(false));
    EXPECT_FALSE(owner.IsAppRunning(true));
}

TEST_F(AppServicesFixture, LastJobToEndAfterAnExitRequestEndsTheApplication)
{
    wxEvtHandler frame;
    CMRxAbortableWindow withFrame(nullptr, &frame);
    CMRxAbortableWindow withoutFrame;
    // Jobs that are only bookkept, never run.
    std::unique_ptr<mrxThread> a(new mrxThread(nullptr, nullptr, 37));
    std::unique_ptr<mrxThread> b(new mrxThread(&withFrame, nullptr, 39));
    std::unique_ptr<mrxThread> c(new mrxThread(&withoutFrame, nullptr, 40));

    // No exit pending: ending jobs asks nothing.
    mrxThread::RegisterJob(a.get());
    mrxThread::UnregisterJob(a.get());
    EXPECT_EQ(exits, 0);

    mrxThread::RegisterJob(a.get());
    mrxThread::RegisterJob(b.get());
    EXPECT_EQ(mrxThread::GetRunningJobCount(), 2u);
    mrxThread::SetExitPending(true);
    mrxThread::UnregisterJob(a.get());  // b still runs
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(closed.empty());
    mrxThread::UnregisterJob(b.get());  // last one, owner knows a main frame
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0], &frame);
    EXPECT_EQ(exits, 0);
    mrxThread::UnregisterJob(b.get());  // not listed any more: nothing
    EXPECT_EQ(closed.size(), 1u);

    mrxThread::RegisterJob(a.get());
    mrxThread::UnregisterJob(a.get());  // no owner: the application exits
    EXPECT_EQ(exits, 1);

    mrxThread::RegisterJob(c.get());
    mrxThread::UnregisterJob(c.get());  // owner without main frame: nothing
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(closed.size(), 1u);
    EXPECT_EQ(mrxThread::GetRunningJobCount(), 0u);
}

// A job whose body waits until the test lets it go.
class GatedJob : public mrxThread {
public:
    GatedJob(std::shared_future<void> gate, std::atomic<int>* running, std::atomic<int>* alive)
        : mrxThread(nullptr, nullptr, 47), m_gate(std::move(gate)), m_running(running), m_alive(alive)
    {
        ++*m_alive;
    }
    ~GatedJob() override { --*m_alive; }

protected:
    void RunJob() override
    {
        ++*m_running;
        m_gate.wait();
    }

private:
    std::shared_future<void> m_gate;
    std::atomic<int>* m_running;
    std::atomic<int>* m_alive;
};

TEST_F(AppServicesFixture, RunningJobsRegisterAndTheLastOneQueuesTheExit)
{
    std::promise<void> open;
    std::shared_future<void> gate = open.get_future().share();
    std::atomic<int> running{0};
    static std::atomic<int> alive{0};
    for (int i = 0; i < 3; ++i) {
        auto* job = new GatedJob(gate, &running, &alive);  // detached: deletes itself
        ASSERT_EQ(job->Create(), wxTHREAD_NO_ERROR);
        ASSERT_EQ(job->Run(), wxTHREAD_NO_ERROR);
    }
    while (running < 3)
        std::this_thread::yield();
    EXPECT_EQ(mrxThread::GetRunningJobCount(), 3u);
    mrxThread::SetExitPending(true);
    open.set_value();
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return exits > 0; }));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(mrxThread::GetRunningJobCount(), 0u);
    lock.unlock();
    // The jobs delete themselves after they unregistered; the program must
    // not end while one is still winding down.
    while (alive > 0)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

} // namespace
