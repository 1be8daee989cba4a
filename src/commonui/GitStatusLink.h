// What the directory tree asks of the Git engine, least form: the status
// letters of a path come from a source that the Git engine installs (tests
// install one built from `git status --porcelain -z`); without one no path
// is under Git.
#pragma once

#include <wx/string.h>

#include <functional>

class CGitWrapper;

// Answers whether a path lies in a Git working tree and fills its two
// porcelain status letters ("  " for an unchanged tracked path).
using GitPathStatusSource =
    std::function<bool(const wxString& path, bool folder, wxString& code)>;
void SetGitPathStatusSource(GitPathStatusSource source);

// True when the path lies in a Git working tree; the code receives its
// status letters. folder: 1 for a folder, 0 for a file.
bool IsPathGitControlled(CGitWrapper* git, const wxString& path, wxString& code, int folder);

// Status flags of two porcelain letters: untracked or other 1, unchanged 4,
// modified or renamed 8, unmerged 16, added 32, deleted 64, ignored 128.
int GitStatusCodeToFlags(const wxString& code, int flag);

// Status icon index of status flags, in the family of 65 to 69, 74 and 2.
int GitStatusToIconIndex(int flags, int folderOrFile, int variant);
