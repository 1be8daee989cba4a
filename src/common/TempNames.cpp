#include "common/TempNames.h"

#include "common/FileSystem.h"
#include "common/SafeFile.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <atomic>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace qrl_util {

namespace {

std::atomic<TempFileRegistrar> g_registrar{nullptr};

// Longest folder prefix MakeDirs handles.
constexpr size_t kMaxPrefix = 4096;

}  // namespace

void SetTempFileRegistrar(TempFileRegistrar registrar)
{
    g_registrar = registrar;
}

wchar_t* MakeTempFileName(wchar_t** buffer, int key, const wchar_t* prefix)
{
    if (buffer)
        *buffer = nullptr;
    wxLogNull quiet;  // a failure is the null result, not a message box
    wxString base = prefix && *prefix ? wxString(prefix)
                                      : wxFileName::GetTempDir() + wxS("/ZVX-");
    const wxString name = wxFileName::CreateTempFileName(base);
    if (name.empty())
        return nullptr;
    if (name.length() >= size_t(kTempNameCapacity)) {
        ::unlink(ToFileSystemPath(name).c_str());
        return nullptr;
    }
    wchar_t* block = new wchar_t[kTempNameCapacity];
    std::wmemcpy(block, name.wc_str(), name.length());
    block[name.length()] = L'\0';
    if (buffer)
        *buffer = block;
    if (key >= 0) {
        if (TempFileRegistrar registrar = g_registrar.load())
            registrar(name, key);
    }
    return block;
}

bool MakeTempFileNameString(wxString& name, int key, const wchar_t* prefix)
{
    wchar_t* block = nullptr;
    if (!MakeTempFileName(&block, key, prefix))
        return false;
    name = block;
    delete[] block;
    return true;
}

int MakeDirs(const wchar_t* path)
{
    if (!path)
        return 0;
    const wxString text(path);
    for (size_t slash = text.find('/'); slash != wxString::npos;
         slash = text.find('/', slash + 1)) {
        if (slash + 1 > kMaxPrefix)
            return -1;
        const wxString prefix = text.Left(slash + 1);
        struct stat st{};
        const std::string fs = ToFileSystemPath(prefix);
        if (::stat(fs.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
            continue;
        if (::mkdir(fs.c_str(), 0777) != 0)
            return -1;
    }
    return 0;
}

void CreateFolderOfPath(const wxString& path)
{
    if (path.empty())
        return;
    const wxString folder = wxFileName(path).GetPath();
    if (!folder.empty())
        MakeFolders(ToFileSystemPath(folder), 0755);
}

int FileMatchExists(const wchar_t* pattern)
{
    if (!pattern)
        return -1;
    wxLogNull quiet;
    return wxFindFirstFile(wxString(pattern), wxFILE).empty() ? -4 : 0;
}

int CopyFileOver(const wchar_t* source, const wchar_t* destination)
{
    const std::string from = ToFileSystemPath(source ? wxString(source) : wxString());
    const std::string to = ToFileSystemPath(destination ? wxString(destination) : wxString());
    if (from.empty() || to.empty())
        return -1;
    return CopyFileSafely(from, to, 0666) ? 0 : -1;
}

}  // namespace qrl_util
