// The program's own INI layer on any bytes: a load, one changed key and a
// save must keep every other entry as it was read, and the saved file must
// load again to the same entries.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include <wx/log.h>

#include "common/wxIniFile.h"
#include "fuzz_support.h"

namespace {

std::string g_path;

using Entries = std::map<std::pair<std::wstring, std::wstring>, std::wstring>;

Entries Read(const wxIniFile& ini)
{
    Entries entries;
    zvArray<wxString, wxString const&> sections;
    ini.GetSectionNames(sections);
    for (int s = 0; s < sections.GetCount(); ++s) {
        wxArrayString keys;
        ini.ReadSectionKeys(sections[s].wc_str(), keys);
        for (const wxString& key : keys)
            if (key.empty() || key[0] != wxUniChar(1))  // blank and comment lines kept as entries
                entries[{sections[s].Lower().ToStdWstring(), key.Lower().ToStdWstring()}] =
                    ini.ReadString(sections[s].wc_str(), key.wc_str(), L"").ToStdWstring();
    }
    return entries;
}

void WriteBytes(const uint8_t* data, size_t size)
{
    const int fd = ::open(g_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        std::abort();
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            std::abort();
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zvx_fuzz::InitWx();
    wxLog::EnableLogging(false);
    char folder[] = "/tmp/zvx-fuzz-ini.XXXXXX";
    if (!::mkdtemp(folder))
        std::abort();
    g_path = std::string(folder) + "/fuzz.ini";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteBytes(data, size);
    const wxString path = wxString::FromUTF8(g_path.c_str());
    Entries before;
    {
        wxIniFile ini;
        if (!ini.Load(path.wc_str(), 1))
            return 0;
        before = Read(ini);
        ini.WriteString(L"Fuzz Section", L"written", L"1");
        if (!ini.Save(false, true)) {
            std::fprintf(stderr, "save failed\n");
            std::abort();
        }
    }
    before[{L"fuzz section", L"written"}] = L"1";
    wxIniFile again;
    if (!again.Load(path.wc_str(), 1)) {
        std::fprintf(stderr, "saved file does not load\n");
        std::abort();
    }
    const Entries after = Read(again);
    if (after != before) {
        std::fprintf(stderr, "entries changed: %zu before, %zu after\n", before.size(), after.size());
        for (const auto& e : before) {
            const auto it = after.find(e.first);
            if (it == after.end() || it->second != e.second)
                std::fprintf(stderr, "  [%ls] %ls\n", e.first.first.c_str(), e.first.second.c_str());
        }
        std::abort();
    }
    return 0;
}
