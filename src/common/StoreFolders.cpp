// The operations of this library that ask the settings store for its
// folders; a program that calls them links the store's library too.
#include "common/FileSystem.h"
#include "common/FileWrite.h"
#include "common/TempNames.h"
#include "common/TextHelpers.h"
#include "common/UniqueNames.h"

#include "Generated/zvConfig.h"
#include "Generated/zvLibrarySettings.h"

#include <sys/stat.h>

namespace qrl_util {

wxString GetConfigDirWithSeparator(wxString& dir)
{
    dir = zvConfig::GetConfigDir(true);
    return dir;
}

wxString CreateUniqueFolder(const wchar_t* parent, const wchar_t* name, wxString* last)
{
    wxString safe = name ? wxString(name) : wxString();
    for (const wchar_t* c = L"?|<>:\\/"; *c; ++c)
        safe.Replace(wxString(*c), wxS("_"));
    wxString base;
    if (parent && *parent) {
        base = parent;
    } else {
        wchar_t folder[4096];
        GetTempFolderInto(folder, 4096);
        base = folder;
    }
    base += safe;
    while (!base.empty() && wxStrchr(L" \t\n\v\f\r", wchar_t(base.Last())))
        base.RemoveLast();
    for (int n = 0; n < 1000; ++n) {
        const wxString candidate = base + IntToDecimal(n);
        if (last)
            *last = candidate;
        if (MakeDirs(candidate.wc_str()) == -1)
            continue;
        struct stat st{};
        if (::lstat(ToFileSystemPath(candidate).c_str(), &st) == 0)
            continue;
        if (CreateFolder(candidate.wc_str()) || DirExists(candidate.wc_str(), false))
            return candidate;
        return wxString();
    }
    return wxString();
}

}  // namespace qrl_util
