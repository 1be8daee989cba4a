// Fuzzes the single-instance request that a second instance hands over
// (zvxIPC, common/FileOpenRequest): the input is the data of one poke as it
// arrives on the channel (UTF-32 characters, any size), handed to the
// server side's connection under the request item the first byte picks; the
// text it passes on is read into a file request as the application does.
// Checks that the request's text form reads back to the same request.
#include "common/FileOpenRequest.h"
#include "zvx.h"
#include "zvxIPC.h"
#include "fuzz_support.h"

#include <wx/log.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Fail(const char* what, const wxString& text)
{
    std::fprintf(stderr, "ipc_request_fuzz: %s: \"%s\"\n", what, static_cast<const char*>(text.utf8_str()));
    std::abort();
}

bool SameFields(const FileOpenRequest& a, const FileOpenRequest& b)
{
    return a.flag1 == b.flag1 && a.flag2 == b.flag2 && a.flag3 == b.flag3 && a.number1 == b.number1 &&
           a.number2 == b.number2 && a.line == b.line && a.column == b.column && a.path == b.path;
}

void CheckRequestText(const wxString& text)
{
    const FileOpenRequest request = FileOpenRequest::FromText(text);
    if (request.number1 == 0)
        Fail("code page 0 was kept", text);
    const wxString sent = request.ToText();
    const FileOpenRequest back = FileOpenRequest::FromText(sent);
    if (!SameFields(request, back))
        Fail("a request's text form reads back as another request", sent);
    if (back.ToText() != sent)
        Fail("a request's text changes when sent twice", sent);
    // Reading into a request that already holds values: a full text leaves
    // nothing of them.
    FileOpenRequest filled;
    filled.flag1 = filled.flag2 = filled.flag3 = true;
    filled.number1 = filled.number2 = 77;
    filled.line = filled.column = 41;
    filled.path = "/kept";
    FileOpenRequest::FromText(filled, sent);
    if (!request.path.empty() && !SameFields(filled, request))
        Fail("a full request text left earlier values", sent);
}

class Receiver : public wxEvtHandler {
public:
    Receiver() { Bind(zvEVT_IPC, &Receiver::OnIPC, this); }
    std::vector<wxString> texts;

private:
    void OnIPC(wxCommandEvent& event) { texts.push_back(event.GetString()); }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zvx_fuzz::InitWx();
    wxLog::EnableLogging(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 16384)
        return -1;
    static const char* const kItems[] = {kIPCItemFileOpen, kIPCItemUpdateResolved, kIPCItemForceFocus, "NOSUCH"};
    const char* item = kItems[data[0] % 4];
    // The payload on its own, as a separate block of exactly its size.
    std::vector<uint8_t> payload(data + 1, data + size);

    Receiver receiver;
    {
        zvIPCConnection connection(&receiver);
        connection.OnPoke(kIPCTopic, item, payload.empty() ? nullptr : payload.data(), payload.size(),
                          wxIPC_PRIVATE);
    }
    for (const wxString& text : receiver.texts)
        CheckRequestText(text);

    // The same bytes as the text of a request typed by hand (UTF-8).
    const wxString typed = wxString::FromUTF8(reinterpret_cast<const char*>(data + 1), size - 1);
    CheckRequestText(typed);
    return 0;
}
