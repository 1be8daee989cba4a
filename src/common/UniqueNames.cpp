#include "common/UniqueNames.h"

#include "common/FileSystem.h"
#include "common/PathString.h"
#include "common/TempNames.h"
#include "common/TextHelpers.h"

#include <sys/stat.h>

namespace qrl_util {

bool MakeUniqueFileName(wxString& path)
{
    if (!DirExists(path.wc_str(), true))
        return true;
    wchar_t drive[3], folder[260], name[256], extension[256];
    if (SplitPath(path.wc_str(), drive, folder, name, extension) != 0)
        return false;
    wchar_t joined[4096];
    if (!MakePath(joined, nullptr, folder, name, nullptr))
        return false;
    for (int n = 0; n < 1000; ++n) {
        const wxString candidate = wxString(joined) + wxS("_") + IntToDecimal(n) + extension;
        if (MakeDirs(candidate.wc_str()) == -1)
            continue;
        // A folder of that name would block the file as much as a file.
        struct stat st{};
        if (::lstat(ToFileSystemPath(candidate).c_str(), &st) == 0)
            continue;
        path = candidate;
        return true;
    }
    return false;
}

}  // namespace qrl_util
