// Hand-over of numbered messages from any thread to a window on the GUI
// thread.
//
// qrl_util::SendMessage carries a message record to the destination's
// handler and waits until the handler has marked it done; PostMessage queues
// a record and returns at once. The record travels as the client data of a
// wxCommandEvent of the message's registered event type.
//
// A handler of these event types takes the record with GetMessageData
// (ignoring a null one), does its work, stores the answer in `result` for a
// sent record, frees what the values of a posted record point to, and ends
// with FinishMessage. It must finish the record before it returns: a sent
// message whose event is gone without being finished returns 0 to its
// sender.
#pragma once

#include <wx/event.h>
#include <wx/string.h>
#include <wx/thread.h>

#include <atomic>
#include <cstdint>

// One event type per program message; registered at start-up.
wxDECLARE_EVENT(EVT_MSG_60009, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60010, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60020, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60031, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60032, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60033, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60034, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60035, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60036, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60037, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60038, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60039, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60040, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60041, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60042, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60043, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60044, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60045, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60046, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60047, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60048, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60049, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60050, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60051, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60052, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60053, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60054, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60055, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60056, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60057, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60058, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60059, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60060, wxCommandEvent);
wxDECLARE_EVENT(EVT_MSG_60061, wxCommandEvent);

namespace qrl_util {

// The message record.
struct MessageData {
    MessageData() = default;
    MessageData(std::uint64_t first, std::int64_t second) : value1(first), value2(second) {}
    MessageData(const MessageData&) = delete;
    MessageData& operator=(const MessageData&) = delete;

    std::uint64_t value1 = 0;        // a number or a pointer, by message
    std::int64_t value2 = 0;         // a number or a pointer, by message
    std::int64_t result = 0;         // answer of the handler of a sent message
    wxEvtHandler* destination = nullptr;  // null in a posted record
    // Set by the handler after the result (release); the sender polls it
    // (acquire). Use FinishMessage rather than writing it.
    std::atomic<unsigned char> done{0};
    wxMutex* mutex = nullptr;        // both set: signalled when done
    wxCondition* condition = nullptr;
    // 1: sent, the sender owns the record; 0: posted, the handler frees it.
    unsigned char synchronous = 0;
};

// The record carried by a message event; may be null.
MessageData* GetMessageData(const wxCommandEvent& event);

// Last step of every handler: a sent record is marked done and its sender
// woken; a posted record is deleted. A null record is ignored.
void FinishMessage(MessageData* message);

// True and the event type for the 34 program messages; false (type left
// alone) for every other number.
bool MapMessageToEventType(int message, wxEventType& type);

// Hands the message to the destination and waits until its handler has
// finished it; returns the handler's result, or 0 when nothing was sent
// (null destination, unknown number) or the message was dropped unhandled.
// From a worker with crossThread set the event is queued for the GUI thread;
// otherwise the handler runs inside this call on the calling thread.
std::int64_t SendMessage(wxEvtHandler* destination, int message, std::uint64_t value1,
                         std::int64_t value2, bool crossThread);

// Queues a message of the given event type with a new record that the
// handler frees; false only for a null destination (or a null type).
bool PostMessage(wxEvtHandler* destination, const wxEventType* type, std::uint64_t value1,
                 std::int64_t value2);

// The step of every polling wait of the program.
class WaitLoop {
public:
    explicit WaitLoop(const wchar_t* label);

    // Sleeps 1 ms when asked, wakes the GUI thread's idle processing when
    // asked, and counts; true on every 1001st step (about once a second
    // when stepping every millisecond).
    bool Step(bool wakeGuiThread, bool sleep);

    int GetCounter() const { return m_counter; }
    const wxString& GetLabel() const { return m_label; }

private:
    int m_counter = 0;
    wxString m_label;
};

// Display name of a job-thread id, "default" for an unknown id; withPrefix
// puts "THREAD_ID:   " in front.
wxString GetThreadIdName(unsigned int id, bool withPrefix);

} // namespace qrl_util
