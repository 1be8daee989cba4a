// The remote-files hub. Only the least that the document asks exists yet:
// no transfer starts.
#pragma once

#include <wx/string.h>

class zvDocument;

namespace qrl {
class NetManager {
public:
    // Process-wide set-up of the remote-files layer with the instance's
    // temporary folder, and its release at exit. Least form: nothing to
    // prepare; clean-up answers true.
    static bool GlobalInit(const wxString& /*tempDir*/) { return true; }
    static bool GlobalCleanup() { return true; }

    bool SaveRemoteFile(zvDocument* /*doc*/, const wxString& /*localPath*/, const wxString& /*remotePath*/,
                        const wxString& /*account*/)
    {
        return false;
    }
    bool OpenRemoteFile(zvDocument* /*doc*/, const wxString& /*remotePath*/, const wxString& /*localPath*/,
                        const wxString& /*account*/)
    {
        return false;
    }
    // Builds the display title of a remote file into title; nothing when the
    // account is unknown.
    void GetRemoteTitle(const wxString& /*account*/, const wxString& /*remotePath*/, wxString& /*name*/,
                        wxString& /*title*/)
    {
    }
};
} // namespace qrl
