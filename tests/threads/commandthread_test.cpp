// The command-queue thread with real worker threads and a real event
// handler as target, without a display: the test thread plays the GUI
// thread and handles the queued notifications itself.
#include "threads/qrlCommandThread.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/event.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace {

const int kTestCommand = qrl::CommandKindCounter::Take(1);
const int kOtherCommand = qrl::CommandKindCounter::Take(1);

using zvtest::PumpUntil;

// Input and output data that count how many of them are alive.
struct Counted {
    static std::atomic<int> live;
    explicit Counted(int v) : value(v) { ++live; }
    ~Counted() { --live; }
    int value;
};
std::atomic<int> Counted::live{0};

// Commands whose argument is "block" wait until they are asked to stop or
// released; "progress" posts one progress notification. The output is the
// input value times 10, or -1 when the command was stopped.
class TestExecutor : public qrl::ThreadCommandTarget {
public:
    explicit TestExecutor(qrl::qrlCommandThread* thread) : m_thread(thread) {}
    ~TestExecutor() override
    {
        if (destroyed)
            *destroyed = true;
    }

    void Abort() override
    {
        ++aborts;
        m_stop = true;
    }
    int Execute(qrl::ThreadCommandParams* command) override
    {
        m_stop = false;
        if (m_thread->IsAbortPending())
            m_stop = true;
        if (!CanExecute(command))
            return 0;
        std::unique_ptr<Counted> in(command->input.Take<Counted>());
        {
            std::lock_guard<std::mutex> lock(mutex);
            executed.push_back(command->key);
        }
        running = true;
        if (command->argument == "progress")
            m_thread->PostProgress(*command, 1, 2);
        bool stopped = false;
        if (command->argument == "block") {
            for (int i = 0; i < 30000 && !m_stop && !release; ++i)
                wxMilliSleep(1);
            stopped = m_stop;
        }
        running = false;
        command->output.Set(new Counted(stopped ? -1 : (in ? in->value * 10 : 0)));
        command->output.result = stopped ? 0 : 1;
        return 1;
    }
    bool CanExecute(const qrl::ThreadCommandParams* command) const override
    {
        return command && command->commandId && *command->commandId == kTestCommand;
    }

    std::atomic<int> aborts{0};
    std::atomic<bool> running{false};
    std::atomic<bool> release{false};
    std::atomic<bool>* destroyed = nullptr;
    std::mutex mutex;
    std::vector<wxString> executed;

private:
    qrl::qrlCommandThread* m_thread;
    std::atomic<bool> m_stop{false};
};

class TestThread : public qrl::qrlCommandThread {
public:
    explicit TestThread(wxEvtHandler* target, wxThreadKind kind = wxTHREAD_JOINABLE)
        : qrl::qrlCommandThread(target, 4, kind), executor(new TestExecutor(this))
    {
        SetCommandTarget(executor);
    }
    ~TestThread() override
    {
        SetCommandTarget(nullptr);
        delete executor;
    }

    // Optionally holds the worker between the start notification and the
    // executor, to open the window in which a stop used to be lost.
    void RunCommand(qrl::ThreadCommandParams* command) override
    {
        if (holdBeforeRun) {
            held = true;
            for (int i = 0; i < 30000 && !releaseRun; ++i)
                wxMilliSleep(1);
        }
        qrl::qrlCommandThread::RunCommand(command);
    }

    wxString Push(int value, const wxString& key, const wxString& argument = wxString(),
                  const int* id = &kTestCommand)
    {
        auto* command = new qrl::ThreadCommandParams(id);
        command->input.Set(new Counted(value));
        command->argument = argument;
        command->key = key;
        command->ownerId = GetId();
        EXPECT_EQ(PushCommand(command), wxTHREAD_NO_ERROR);
        return key;
    }

    TestExecutor* executor;
    std::atomic<bool> holdBeforeRun{false};
    std::atomic<bool> held{false};
    std::atomic<bool> releaseRun{false};
};

// What the target saw, in order.
struct Seen {
    int code;
    wxString key;
    wxString argument;
    wxString ownerId;
    int output = 0;            // 10003: value of the output, 0 when none
    bool dataPointers = false;  // 10002/10004: the copy carried data pointers
    std::int64_t done = 0, total = 0;
};

class Sink : public wxEvtHandler {
public:
    Sink() { Bind(qrl::EVT_THREAD_NOTIFY, &Sink::OnNotify, this); }
    std::vector<Seen> seen;

    std::vector<Seen> WithCode(int code) const
    {
        std::vector<Seen> out;
        for (const Seen& s : seen)
            if (s.code == code)
                out.push_back(s);
        return out;
    }
    bool Has(int code, const wxString& key = wxString()) const
    {
        for (const Seen& s : seen)
            if (s.code == code && (key.empty() || s.key == key))
                return true;
        return false;
    }

private:
    void OnNotify(wxCommandEvent& event)
    {
        Seen s;
        s.code = event.GetId();
        wxClientData* data = event.GetClientObject();
        event.SetClientObject(nullptr);
        if (s.code == qrl::THREAD_NOTIFY_STARTED || s.code == qrl::THREAD_NOTIFY_ENDED) {
            delete static_cast<qrl::THREAD_EVENT*>(data);
        } else if (s.code == qrl::THREAD_NOTIFY_COMMAND_PROGRESS) {
            std::unique_ptr<qrl::ThreadCommandProgress> p(
                static_cast<qrl::ThreadCommandProgress*>(data));
            s.key = p->key;
            s.done = p->done;
            s.total = p->total;
        } else {
            std::unique_ptr<qrl::ThreadCommandEventData> record(
                static_cast<qrl::ThreadCommandEventData*>(data));
            EXPECT_TRUE(record);
            if (!record)
                return;
            qrl::ThreadCommandParams params = record->GetParams();
            s.key = params.key;
            s.argument = params.argument;
            s.ownerId = params.ownerId;
            if (s.code == qrl::THREAD_NOTIFY_COMMAND_DONE) {
                EXPECT_FALSE(params.input.HasData()) << "input left for the receiver";
                std::unique_ptr<Counted> out(params.output.Take<Counted>());
                s.output = out ? out->value : 0;
            } else {
                s.dataPointers = params.input.HasData() || params.output.HasData();
            }
        }
        seen.push_back(s);
    }
};

class CommandThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        Counted::live = 0;
    }
    void TearDown() override
    {
        // Every input and output has been freed by someone.
        EXPECT_EQ(Counted::live.load(), 0);
    }

    // Ends a joinable thread and handles its last notifications.
    void Finish(TestThread& thread, Sink& sink)
    {
        thread.executor->release = true;
        thread.releaseRun = true;
        EXPECT_EQ(thread.RequestExit(), wxTHREAD_NO_ERROR);
        thread.Wait();
        EXPECT_TRUE(PumpUntil([&] { return sink.Has(qrl::THREAD_NOTIFY_ENDED); }));
        ASSERT_FALSE(sink.seen.empty());
        EXPECT_EQ(sink.seen.back().code, qrl::THREAD_NOTIFY_ENDED);
    }
};

TEST_F(CommandThreadTest, CommandsRunInOrderWithStartAndDoneCarryingTheRecord)
{
    Sink sink;
    TestThread thread(&sink);
    ASSERT_EQ(thread.Run(), wxTHREAD_NO_ERROR);
    const wxString keys[] = {"K1", "K2", "K3"};
    thread.Push(1, keys[0], "first");
    thread.Push(2, keys[1], "progress");
    thread.Push(3, keys[2]);
    ASSERT_TRUE(PumpUntil([&] { return sink.WithCode(10003).size() == 3; }));

    // 10001, then start/done pairs in queue order with 10005 inside the second.
    std::vector<int> codes;
    for (const Seen& s : sink.seen)
        codes.push_back(s.code);
    EXPECT_EQ(codes, (std::vector<int>{10001, 10002, 10003, 10002, 10005, 10003, 10002, 10003}));
    const auto done = sink.WithCode(10003);
    const auto started = sink.WithCode(10002);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(started[i].key, keys[i]);
        EXPECT_FALSE(started[i].dataPointers);
        EXPECT_EQ(started[i].ownerId, thread.GetId());
        EXPECT_EQ(done[i].key, keys[i]);
        EXPECT_EQ(done[i].output, (i + 1) * 10);
        // Finished commands are no longer active once their done arrived.
        EXPECT_FALSE(thread.IsCommandActive(keys[i]));
    }
    EXPECT_EQ(done[0].argument, "first");
    const auto progress = sink.WithCode(10005);
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0].key, "K2");
    EXPECT_EQ(progress[0].done, 1);
    EXPECT_EQ(progress[0].total, 2);
    EXPECT_EQ(thread.executor->aborts.load(), 0);
    Finish(thread, sink);
}

TEST_F(CommandThreadTest, CancelAllReportsQueuedCommandsAndStopsTheRunningOne)
{
    Sink sink;
    TestThread thread(&sink);
    ASSERT_EQ(thread.Run(), wxTHREAD_NO_ERROR);
    thread.Push(1, "RUN", "block");
    ASSERT_TRUE(PumpUntil([&] { return thread.executor->running.load(); }));
    thread.Push(2, "Q1");
    thread.Push(3, "Q2");
    thread.Push(4, "Q3");
    EXPECT_TRUE(thread.IsCommandActive("RUN"));
    EXPECT_TRUE(thread.IsCommandActive("Q2"));
    EXPECT_FALSE(thread.IsCommandActive("q2"));
    EXPECT_EQ(thread.GetCurrentCommandKey(), "RUN");
    EXPECT_EQ(thread.GetQueueSize(), 3u);

    thread.CancelAllCommands();
    EXPECT_EQ(thread.GetQueueSize(), 0u);
    EXPECT_TRUE(thread.IsCancelRequested());
    EXPECT_FALSE(thread.IsCommandActive("Q1"));
    ASSERT_TRUE(PumpUntil([&] { return sink.Has(10003, "RUN"); }));
    EXPECT_EQ(thread.executor->aborts.load(), 1);
    EXPECT_FALSE(thread.IsCommandActive("RUN"));

    const auto cancelled = sink.WithCode(10004);
    ASSERT_EQ(cancelled.size(), 3u);
    EXPECT_EQ(cancelled[0].key, "Q1");
    EXPECT_EQ(cancelled[1].key, "Q2");
    EXPECT_EQ(cancelled[2].key, "Q3");
    for (const Seen& s : cancelled)
        EXPECT_FALSE(s.dataPointers);
    EXPECT_EQ(sink.WithCode(10003).size(), 1u);
    EXPECT_EQ(sink.WithCode(10003)[0].output, -1);  // it saw the stop
    // The cancelled inputs were freed, never executed.
    EXPECT_EQ(Counted::live.load(), 0);
    {
        std::lock_guard<std::mutex> lock(thread.executor->mutex);
        EXPECT_EQ(thread.executor->executed, std::vector<wxString>{"RUN"});
    }
    Finish(thread, sink);
}

TEST_F(CommandThreadTest, CancelByKeyRemovesOnlyTheFirstQueuedMatchOrStopsTheRunningOne)
{
    Sink sink;
    TestThread thread(&sink);
    ASSERT_EQ(thread.Run(), wxTHREAD_NO_ERROR);
    thread.Push(1, "RUN", "block");
    ASSERT_TRUE(PumpUntil([&] { return thread.executor->running.load(); }));
    thread.Push(2, "DUP");
    thread.Push(3, "DUP");
    thread.Push(4, "RUN");  // same key as the running command

    thread.CancelCommand("DUP");
    EXPECT_EQ(thread.GetQueueSize(), 2u);
    EXPECT_EQ(thread.GetQueuedCommandKey(0), "DUP");
    EXPECT_EQ(thread.GetQueuedCommandKey(1), "RUN");
    EXPECT_EQ(thread.GetQueuedCommandKey(2), "");
    EXPECT_EQ(thread.GetQueuedCommandId(2), nullptr);
    EXPECT_EQ(*thread.GetQueuedCommandId(0), kTestCommand);
    EXPECT_EQ(thread.GetQueuedCommand(9).commandId, nullptr);
    EXPECT_EQ(thread.executor->aborts.load(), 0);

    // Matching the running command stops it and leaves the queue alone.
    thread.CancelCommand("RUN");
    EXPECT_EQ(thread.executor->aborts.load(), 1);
    EXPECT_EQ(thread.GetQueueSize(), 2u);

    // A key that matches nothing changes nothing but the cancel flag.
    thread.CancelCommand("NONE");
    ASSERT_TRUE(PumpUntil([&] { return sink.WithCode(10003).size() == 3; }));
    const auto done = sink.WithCode(10003);
    EXPECT_EQ(done[0].key, "RUN");
    EXPECT_EQ(done[0].output, -1);
    EXPECT_EQ(done[1].key, "DUP");
    EXPECT_EQ(done[1].output, 30);  // the second DUP ran
    EXPECT_EQ(done[2].key, "RUN");
    EXPECT_EQ(done[2].output, 40);
    ASSERT_EQ(sink.WithCode(10004).size(), 1u);
    EXPECT_EQ(thread.executor->aborts.load(), 1);
    Finish(thread, sink);
}

TEST_F(CommandThreadTest, RequestExitCancelsQueuedStopsRunningThenEnds)
{
    Sink sink;
    TestThread thread(&sink);
    ASSERT_EQ(thread.Run(), wxTHREAD_NO_ERROR);
    thread.Push(1, "RUN", "block");
    ASSERT_TRUE(PumpUntil([&] { return thread.executor->running.load(); }));
    thread.Push(2, "A");
    thread.Push(3, "B");
    thread.Push(4, "C");
    EXPECT_EQ(thread.RequestExit(), wxTHREAD_NO_ERROR);
    thread.Wait();
    ASSERT_TRUE(PumpUntil([&] { return sink.Has(qrl::THREAD_NOTIFY_ENDED); }));

    std::vector<int> codes;
    std::vector<wxString> keys;
    for (const Seen& s : sink.seen) {
        codes.push_back(s.code);
        keys.push_back(s.key);
    }
    EXPECT_EQ(codes, (std::vector<int>{10001, 10002, 10004, 10004, 10004, 10003, 10000}));
    EXPECT_EQ(keys, (std::vector<wxString>{"", "RUN", "A", "B", "C", "RUN", ""}));
    EXPECT_EQ(thread.executor->aborts.load(), 1);
}

TEST_F(CommandThreadTest, IdleThreadCancelsNothingAndMatchesNoKey)
{
    Sink sink;
    TestThread thread(&sink);
    ASSERT_EQ(thread.Run(), wxTHREAD_NO_ERROR);
    ASSERT_TRUE(PumpUntil([&] { return sink.Has(qrl::THREAD_NOTIFY_STARTED); }));
    EXPECT_FALSE(thread.IsCancelRequested());
    EXPECT_FALSE(thread.IsExecuting());
    EXPECT_EQ(thread.GetCurrentCommandId(), qrl::qrlCommandThread::IdleCommandId());
    EXPECT_EQ(thread.GetCurrentCommandKey(), "");
    EXPECT_EQ(thread.GetCurrentCommand().commandId, nullptr);
    // Nothing runs, so no key (not even an empty one) is active.
    EXPECT_FALSE(thread.IsCommandActive(""));
    EXPECT_FALSE(thread.IsCommandActive("X"));

    thread.CancelAllCommands();
    thread.CancelCommand("");
    EXPECT_TRUE(thread.IsCancelRequested());
    EXPECT_EQ(thread.executor->aborts.load(), 0);
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_EQ(sink.seen.size(), 1u);  // only the start notification

    // The cancel flag is cleared when the next command starts.
    thread.Push(5, "NEXT");
    ASSERT_TRUE(PumpUntil([&] { return sink.Has(10003, "NEXT"); }));
    EXPECT_FALSE(thread.IsCancelRequested());
    Finish(thread, sink);
}

TEST_F(CommandThreadTest, StopAskedBeforeTheExecutorStartsIsNotLost)
{
    Sink sink;
    TestThread thread(&sink);
    thread.holdBeforeRun = true;
    ASSERT_EQ(thread.Run(), wxTHREAD_NO_ERROR);
    thread.Push(1, "RUN", "block");
    // The start notification is out and the executor not yet entered.
    ASSERT_TRUE(PumpUntil([&] { return thread.held.load(); }));
    EXPECT_TRUE(thread.IsExecuting());
    thread.CancelAllCommands();
    EXPECT_EQ(thread.executor->aborts.load(), 1);
    thread.releaseRun = true;
    // The executor clears its own stop flag on entry; it still stops.
    ASSERT_TRUE(PumpUntil([&] { return sink.Has(10003, "RUN"); }));
    EXPECT_EQ(sink.WithCode(10003)[0].output, -1);
    EXPECT_FALSE(thread.executor->release.load());
    Finish(thread, sink);
}

TEST_F(CommandThreadTest, WithoutATargetCommandsRunAndTheirDataIsFreed)
{
    TestThread thread(nullptr);
    ASSERT_EQ(thread.Run(), wxTHREAD_NO_ERROR);
    thread.Push(1, "A", "progress");
    thread.Push(2, "B", "ignored", &kOtherCommand);  // the executor refuses it
    ASSERT_TRUE(PumpUntil([&] {
        std::lock_guard<std::mutex> lock(thread.executor->mutex);
        return thread.executor->executed.size() == 1;
    }));
    ASSERT_TRUE(PumpUntil([&] { return !thread.IsCommandActive("B"); }));
    thread.Push(3, "C", "block");
    ASSERT_TRUE(PumpUntil([&] { return thread.executor->running.load(); }));
    thread.Push(4, "D");
    EXPECT_EQ(thread.RequestExit(), wxTHREAD_NO_ERROR);
    thread.Wait();
    EXPECT_FALSE(wxAppConsole::GetInstance()->HasPendingEvents());
    EXPECT_EQ(Counted::live.load(), 0);
}

TEST_F(CommandThreadTest, DetachedThreadStopsSafelyAfterItsTargetIsGone)
{
    std::atomic<bool> destroyed{false};
    auto sink = std::make_unique<Sink>();
    auto* thread = new TestThread(sink.get(), wxTHREAD_DETACHED);
    thread->executor->destroyed = &destroyed;
    ASSERT_EQ(thread->Run(), wxTHREAD_NO_ERROR);
    thread->Push(1, "RUN", "block");
    ASSERT_TRUE(PumpUntil([&] { return thread->executor->running.load(); }));
    thread->Push(2, "QUEUED");

    // The owner's stop: detach, then ask to exit, then forget the thread.
    thread->DetachTarget();
    EXPECT_TRUE(thread->IsTargetDetached());
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    const std::size_t seenBefore = sink->seen.size();
    EXPECT_EQ(thread->RequestExit(), wxTHREAD_NO_ERROR);
    thread = nullptr;
    EXPECT_EQ(sink->seen.size(), seenBefore);
    sink.reset();  // the target window is destroyed

    // The thread deletes itself (and its executor) without touching it.
    ASSERT_TRUE(PumpUntil([&] { return destroyed.load(); }));
    EXPECT_FALSE(wxAppConsole::GetInstance()->HasPendingEvents());
    EXPECT_EQ(Counted::live.load(), 0);
}

TEST(CommandRecords, CopiesShareDataAndSlotsFreeByTheStoredType)
{
    Counted::live = 0;
    {
        qrl::ThreadCommandParams a(&kTestCommand);
        a.key = "K";
        a.argument = "arg";
        a.input.Set(new Counted(7));
        qrl::ThreadCommandParams b;
        b = a;
        EXPECT_EQ(b.key, "K");
        EXPECT_EQ(b.argument, "arg");
        EXPECT_TRUE(b.IsCommand(&kTestCommand));
        EXPECT_EQ(b.input.Get<Counted>(), a.input.Get<Counted>());
        EXPECT_EQ(Counted::live.load(), 1);  // shared, not copied

        // Taking as the wrong type leaves the data where it is.
        EXPECT_EQ(b.input.Take<int>(), nullptr);
        EXPECT_TRUE(b.input.HasData());

        qrl::ThreadCommandEventData data(a);
        EXPECT_EQ(data.GetParams().key, "K");
        a.input.Free();
        EXPECT_EQ(Counted::live.load(), 0);
        EXPECT_FALSE(a.input.HasData());
    }
    EXPECT_EQ(Counted::live.load(), 0);
}

TEST(CommandRecords, KindNumbersAreDistinct)
{
    const int exitId = *qrl::qrlCommandThread::ExitCommandId();
    EXPECT_EQ(*qrl::qrlCommandThread::IdleCommandId(), exitId + 1);
    EXPECT_NE(kTestCommand, kOtherCommand);
    for (int id : {kTestCommand, kOtherCommand}) {
        EXPECT_NE(id, exitId);
        EXPECT_NE(id, exitId + 1);
    }
    const int next = qrl::CommandKindCounter::Take(3);
    EXPECT_EQ(qrl::CommandKindCounter::Take(1), next + 3);
}

} // namespace
