// Records of the remote-files layer that reach the main frame. Only the
// fields the frame reads exist yet; the transfer queue and the account
// manager fill them once they are written.
#pragma once

#include <wx/clntdata.h>
#include <wx/string.h>

#include <vector>

namespace qrl {

// A finished download or upload, carried by qrlEVT_NET_RESULT (13014 a
// download, 13015 an upload). Deleted by its receiver.
struct NetEventData : public wxClientData {
    bool success = false;
    wxString account;
    wxString remotePath;  // the path on the server
    wxString localFile;   // the download's target, or the working file uploaded
    wxString remoteName;  // the name documents, placeholders and the recent list know it by
    wxString error;
    wxString text;        // handed on to the document when an upload ends
    bool flag = false;    // likewise
};

// The remote accounts, as the account manager hands them round. Least
// form: their names.
struct AccountCollection {
    std::vector<wxString> names;
    bool empty() const { return names.empty(); }
};

} // namespace qrl
