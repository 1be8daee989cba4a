// The Git engine. Only the least that the document asks exists yet: no
// file lies in a repository.
#pragma once

#include <wx/string.h>

class CGitWrapper {
public:
    static bool IsGitControlled(const wxString& /*path*/) { return false; }

    // Start-up: reads the Git settings into the engine and registers the
    // compare tool with git. Least form: nothing is read, and nothing is
    // ever written to the user's git configuration.
    void LoadGitSettings() {}
    void RegisterCompareTool() {}
};
