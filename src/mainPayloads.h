// Records that workers, dialogs and panels hand to windows with a
// wxCommandEvent. The sender fills a record on the heap, attaches it and
// never touches it again; from then on it belongs to the receiving handler,
// which deletes it when done, also when it ignores the event.
#pragma once

#include <wx/clntdata.h>
#include <wx/event.h>
#include <wx/string.h>

#include <cstdint>
#include <deque>
#include <string>

#include "mainEventTypes.h"
#include "qrlNetEvents.h"
#include "zvOpenFileEvent.h"  // OPENFILE_EVENT

// Flags of an output line and of the batch that carries it. Receivers act
// on these bits; other bits pass unchanged.
enum : uint32_t {
    OUTWIN_BATCHED = 0x0001,         // sender side: the find engine queues the line and sends batches
    OUTWIN_CLEAR = 0x0004,           // clear the output page, status text or found-lines list
    OUTWIN_LINK = 0x0008,            // the output window keeps the record so the line opens its file
    OUTWIN_LIST_DONE = 0x0010,       // the found-lines list is complete
    OUTWIN_FOUND_LINES = 0x0200,     // deliver to the found-lines list
    OUTWIN_REPLACE_OUTPUT = 0x0400,  // clear the active output page, then add the lines
    OUTWIN_OUTPUT = 0x1000,          // add the lines to the active output page
    OUTWIN_STATUS = 0x2000,          // the first line's text becomes the status text
    OUTWIN_TAGS = 0x4000,            // deliver to the tags-found window
};

// One line for the output window or a list window.
struct OUTWINSTRUCT : public wxClientData {
    std::wstring text;
    std::wstring path;     // empty when the line points nowhere
    int64_t line = 0;      // 1-based line in path; -1 or 0 when none
    int32_t number = 0;    // set by the find engine for the list windows
    int64_t position = 0;  // kept by the found-lines list as the offset of its open requests
    uint32_t flags = 0;
    std::wstring extra;

    OUTWINSTRUCT() = default;
    OUTWINSTRUCT(const OUTWINSTRUCT&) = default;
    OUTWINSTRUCT& operator=(const OUTWINSTRUCT&) = default;
};

// The lines of one zvEVT_OUTPUT_WINDOW event, in output order. It travels
// as the event's client data (not client object): receivers take it with
// GetClientData and delete it, unless they hand the whole event on.
struct OUTWINBATCH {
    std::deque<OUTWINSTRUCT> lines;
    uint32_t flags = 0;  // receivers read this word, not the lines' words
};

// A request to compare files or folders.
struct COMPAREFILEFOLDER_EVENT : public wxClientData {
    bool files = true;  // false: folders
    wxString first;
    wxString second;
    wxString third;     // empty when absent
};

namespace qrl {

// Codes of a change of the remote accounts (also the event's id).
enum : int32_t {
    ACCOUNTS_STORED = 11000,   // carries a copy of the whole account list
    ACCOUNT_SETTING = 11001,   // one setting of one account changed
};

// A change of the remote accounts, carried by qrlEVT_ACCOUNT.
struct AccountEventData : public wxClientData {
    int32_t code = 0;
    wxString account;  // code 11001
    wxString key;      // code 11001: the account setting that changed
    wxString value;    // code 11001: its new value in stored text form
    AccountCollection accounts;  // code 11000
};

// Kinds of a protocol log line.
enum : int32_t {
    LOG_INFO = 12000,
    LOG_HEADER_RECEIVED = 12001,
    LOG_HEADER_SENT = 12002,
    LOG_DATA_RECEIVED = 12003,
    LOG_DATA_SENT = 12004,
};

// One line of a remote connection's protocol log, carried by qrlEVT_LOGGING.
// The protocol layer masks passwords before the line is made.
struct LoggingEventData : public wxClientData {
    wxString text;
    int32_t kind = 0;
    wxString source;  // the connection that wrote the line (also the event's string)
};

} // namespace qrl

// Posts one output line to a window from any thread: a zvEVT_OUTPUT_WINDOW
// event (id -1) whose batch holds the line. With no target nothing is sent.
inline void PostOutputLine(wxEvtHandler* target, const std::wstring& text, int64_t line, int32_t number,
                           int64_t position, uint32_t flags)
{
    if (!target)
        return;
    auto* batch = new OUTWINBATCH;
    batch->flags = flags;
    OUTWINSTRUCT entry;
    entry.text = text;
    entry.line = line;
    entry.number = number;
    entry.position = position;
    entry.flags = flags;
    batch->lines.push_back(entry);
    // Queued (not processed here): the receiver runs on the GUI thread and
    // owns the batch from now on.
    auto* event = new wxCommandEvent(zvEVT_OUTPUT_WINDOW, -1);
    event->SetClientData(batch);
    target->QueueEvent(event);
}
