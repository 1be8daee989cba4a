#include "commonui/GitStatusLink.h"

#include <mutex>

namespace {

std::mutex g_sourceMutex;
GitPathStatusSource g_source;

} // namespace

void SetGitPathStatusSource(GitPathStatusSource source)
{
    std::lock_guard<std::mutex> lock(g_sourceMutex);
    g_source = std::move(source);
}

bool IsPathGitControlled(CGitWrapper* git, const wxString& path, wxString& code, int folder)
{
    code.clear();
    if (!git || path.empty())
        return false;
    GitPathStatusSource source;
    {
        std::lock_guard<std::mutex> lock(g_sourceMutex);
        source = g_source;
    }
    return source && source(path, folder != 0, code);
}

int GitStatusCodeToFlags(const wxString& code, int /*flag*/)
{
    wxString letters = code.Left(2);
    if (letters == wxS("??"))
        return 1;
    if (letters == wxS("!!"))
        return 128;
    if (wxString(letters).Trim().empty())
        return 4;
    static const wchar_t* const unmerged[] = {L"DD", L"AU", L"UD", L"UA", L"DU", L"AA", L"UU"};
    for (const wchar_t* pair : unmerged)
        if (letters == pair)
            return 16;
    if (letters.Contains(wxS("D")))
        return 64;
    if (letters.Contains(wxS("A")))
        return 32;
    if (letters.find_first_of(wxS("MRCT")) != wxString::npos)
        return 8;
    return 1;
}

int GitStatusToIconIndex(int flags, int /*folderOrFile*/, int /*variant*/)
{
    switch (flags) {
    case 1: return 67;
    case 4: return 65;
    case 8: return 68;
    case 16: return 66;
    case 32: return 69;
    case 128: return 74;
    default: return 2;
    }
}
