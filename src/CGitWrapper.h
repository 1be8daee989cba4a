// The Git engine. Only the least that the document asks exists yet: no
// file lies in a repository.
#pragma once

#include <wx/string.h>

class CGitWrapper {
public:
    static bool IsGitControlled(const wxString& /*path*/) { return false; }
};
