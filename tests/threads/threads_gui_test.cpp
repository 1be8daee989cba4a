// Workers reaching a real frame on the GUI thread: their start and end
// notifications, a numbered message whose answer comes back to the worker,
// and posted messages. The test runs the GUI event loop until the frame has
// seen what it waits for.
#include "threads/SendMessage.h"
#include "threads/Threads.h"

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

// What a main frame does with worker notifications and messages, recorded.
class ReceiverFrame : public wxFrame {
public:
    ReceiverFrame() : wxFrame(nullptr, wxID_ANY, "threads")
    {
        Bind(qrl::EVT_THREAD_NOTIFY, &ReceiverFrame::OnThreadStarted, this,
             qrl::THREAD_NOTIFY_STARTED);
        Bind(qrl::EVT_THREAD_NOTIFY, &ReceiverFrame::OnThreadEnded, this,
             qrl::THREAD_NOTIFY_ENDED);
        Bind(EVT_MSG_60037, &ReceiverFrame::OnRequest, this);
        Bind(EVT_MSG_60045, &ReceiverFrame::OnPosted, this);
    }

    // Runs the GUI event loop until done() holds (checked after every event
    // handled here); false if a watchdog had to end it.
    bool RunUntil(std::function<bool()> done)
    {
        if (done())
            return true;
        wxEventLoop loop;
        m_loop = &loop;
        m_done = std::move(done);
        wxTimer watchdog;
        watchdog.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.ScheduleExit(); });
        watchdog.StartOnce(30000);
        loop.Run();
        m_loop = nullptr;
        return m_done();
    }

    struct Running {
        bool running = false;
        int kindNumber = 0;
    };
    std::map<wxString, Running> threads;  // touched on the GUI thread only
    std::vector<wxString> trail;          // "start:<id>", "msg:<value1>", "end:<id>"
    std::vector<std::pair<std::uint64_t, std::int64_t>> posted;
    bool handlersOnGuiThread = true;

private:
    void Check()
    {
        handlersOnGuiThread = handlersOnGuiThread && wxThread::IsMain();
        if (m_loop && m_done && m_done())
            m_loop->ScheduleExit();
    }
    void OnThreadStarted(wxCommandEvent& event)
    {
        std::unique_ptr<qrl::THREAD_EVENT> record(
            static_cast<qrl::THREAD_EVENT*>(event.GetClientObject()));
        threads[record->id].running = true;
        threads[record->id].kindNumber = record->kindNumber;
        trail.push_back("start:" + record->id);
        Check();
    }
    void OnThreadEnded(wxCommandEvent& event)
    {
        std::unique_ptr<qrl::THREAD_EVENT> record(
            static_cast<qrl::THREAD_EVENT*>(event.GetClientObject()));
        if (record->kindNumber == 0) {
            // The joinable kind is waited for and deleted here.
            record->thread->Wait();
            delete record->thread;
        }
        threads[record->id].running = false;
        trail.push_back("end:" + record->id);
        Check();
    }
    void OnRequest(wxCommandEvent& event)
    {
        qrl_util::MessageData* message = qrl_util::GetMessageData(event);
        if (!message)
            return;
        trail.push_back(wxString::Format("msg:%llu", (unsigned long long)message->value1));
        message->result = static_cast<std::int64_t>(message->value1) * 100 + message->value2;
        qrl_util::FinishMessage(message);
        Check();
    }
    void OnPosted(wxCommandEvent& event)
    {
        qrl_util::MessageData* message = qrl_util::GetMessageData(event);
        if (!message)
            return;
        posted.emplace_back(message->value1, message->value2);
        qrl_util::FinishMessage(message);
        Check();
    }

    wxEventLoop* m_loop = nullptr;
    std::function<bool()> m_done;
};

// A worker that asks the frame one question and keeps the answer.
class AskingThread : public qrl::qrlRegisteredThread {
public:
    AskingThread(wxEvtHandler* target, int kind, wxThreadKind threadKind, std::uint64_t question,
                 std::atomic<std::int64_t>* answer, std::atomic<bool>* deleted = nullptr)
        : qrl::qrlRegisteredThread(target, kind, threadKind), m_question(question),
          m_answer(answer), m_deleted(deleted)
    {
    }
    ~AskingThread() override
    {
        if (m_deleted)
            *m_deleted = true;
    }

protected:
    ExitCode Entry() override
    {
        qrl::qrlRegisteredThread::Entry();
        *m_answer = qrl_util::SendMessage(GetTarget(), 60037, m_question, 7, true);
        return nullptr;
    }

private:
    std::uint64_t m_question;
    std::atomic<std::int64_t>* m_answer;
    std::atomic<bool>* m_deleted;
};

class ThreadsOnFrame : public ::testing::Test {
protected:
    void SetUp() override { frame = new ReceiverFrame; }
    void TearDown() override { frame->Destroy(); }
    ReceiverFrame* frame = nullptr;
};

TEST_F(ThreadsOnFrame, WorkersMessageReachesTheFrameAndItsResultComesBack)
{
    std::atomic<std::int64_t> answer{-1};
    auto* thread = new AskingThread(frame, 3, wxTHREAD_DETACHED, 5, &answer);
    const wxString id = thread->GetId();
    ASSERT_EQ(thread->Run(), wxTHREAD_NO_ERROR);  // Run creates it when needed
    // thread deletes itself after its end notification is posted

    ASSERT_TRUE(frame->RunUntil([&] {
        return frame->threads.count(id) && !frame->threads[id].running && answer != -1;
    }));
    EXPECT_EQ(answer, 507);
    EXPECT_TRUE(frame->handlersOnGuiThread);
    ASSERT_EQ(frame->trail.size(), 3u);
    EXPECT_EQ(frame->trail[0], "start:" + id);
    EXPECT_EQ(frame->trail[1], "msg:5");
    EXPECT_EQ(frame->trail[2], "end:" + id);
    EXPECT_EQ(frame->threads[id].kindNumber, 3);
}

TEST_F(ThreadsOnFrame, SeveralWorkersEachGetTheirOwnAnswer)
{
    const int count = 6;
    std::vector<std::unique_ptr<std::atomic<std::int64_t>>> answers;
    std::vector<wxString> ids;
    for (int i = 0; i < count; ++i) {
        answers.emplace_back(new std::atomic<std::int64_t>(-1));
        auto* thread = new AskingThread(frame, 4, wxTHREAD_DETACHED, 10 + i, answers.back().get());
        ids.push_back(thread->GetId());
        ASSERT_EQ(thread->Run(), wxTHREAD_NO_ERROR);
    }
    ASSERT_TRUE(frame->RunUntil([&] {
        for (const wxString& id : ids)
            if (!frame->threads.count(id) || frame->threads[id].running)
                return false;
        return true;
    }));
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(*answers[i], (10 + i) * 100 + 7) << i;
    // Every thread's start came before its end.
    for (const wxString& id : ids) {
        auto start = std::find(frame->trail.begin(), frame->trail.end(), "start:" + id);
        auto end = std::find(frame->trail.begin(), frame->trail.end(), "end:" + id);
        ASSERT_NE(start, frame->trail.end());
        ASSERT_NE(end, frame->trail.end());
        EXPECT_LT(start - frame->trail.begin(), end - frame->trail.begin());
    }
}

TEST_F(ThreadsOnFrame, JoinableWorkerIsWaitedForAndDeletedOnItsEnd)
{
    std::atomic<std::int64_t> answer{-1};
    std::atomic<bool> deleted{false};
    auto* thread = new AskingThread(frame, 0, wxTHREAD_JOINABLE, 2, &answer, &deleted);
    const wxString id = thread->GetId();
    ASSERT_EQ(thread->Create(), wxTHREAD_NO_ERROR);
    ASSERT_EQ(thread->Run(), wxTHREAD_NO_ERROR);
    ASSERT_TRUE(frame->RunUntil([&] { return deleted.load(); }));
    EXPECT_EQ(answer, 207);
    EXPECT_FALSE(frame->threads[id].running);
}

TEST_F(ThreadsOnFrame, PostedMessagesArriveInOrderOnTheGuiThread)
{
    const wxEventType type = EVT_MSG_60045;
    std::thread worker([&] {
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(qrl_util::PostMessage(frame, &type, i, -i));
    });
    worker.join();
    ASSERT_TRUE(frame->RunUntil([&] { return frame->posted.size() == 5; }));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(frame->posted[i], std::make_pair(std::uint64_t(i), std::int64_t(-i)));
    EXPECT_TRUE(frame->handlersOnGuiThread);
}

} // namespace
