// Loads an INI file of N keys in one section (and the same keys spread over
// N/10 sections), changes one key and saves, and prints seconds and peak RSS
// per step next to `wc -l` on the same file.
//
//   zvx-bench-ini [keys, default 100000]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>
#include <wx/init.h>

#include "common/Process.h"
#include "common/wxIniFile.h"

namespace {

long PeakRssKiB()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Run(const std::string& path, long keys, long perSection, const char* label)
{
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (long i = 0; i < keys; ++i) {
            if (i % perSection == 0)
                out << (i ? "\r\n" : "") << "[Group" << i / perSection << "]\r\n";
            if (i % 100 == 0)
                out << "; comment " << i << "\r\n";
            out << "File" << i << " = /home/user/projects/zvx/src/file_" << i << ".cpp\r\n";
        }
    }
    auto t = std::chrono::steady_clock::now();
    const qrl_util::ProcessResult wc = qrl_util::RunProcess({"wc", "-l", path});
    const double wcTime = Seconds(t);

    const std::wstring wpath = wxString::FromUTF8(path.c_str()).ToStdWstring();
    wxIniFile ini;
    t = std::chrono::steady_clock::now();
    const bool loaded = ini.Load(wpath.c_str(), 1);
    const double loadTime = Seconds(t);

    const std::wstring section = L"Group" + std::to_wstring((keys / 2) / perSection);
    const std::wstring key = L"File" + std::to_wstring(keys / 2);
    t = std::chrono::steady_clock::now();
    ini.WriteString(section.c_str(), key.c_str(), L"/tmp/changed.cpp");
    const bool saved = ini.SaveChanges(false);
    const double saveTime = Seconds(t);

    t = std::chrono::steady_clock::now();
    ini.Close();
    const double closeTime = Seconds(t);

    std::printf("%-22s keys=%ld load=%.3fs (%s) change+save=%.3fs (%s) close=%.3fs wc-l=%.3fs [%s] peakRSS=%ldKiB\n",
                label, keys, loadTime, loaded ? "ok" : "FAILED", saveTime, saved ? "ok" : "FAILED", closeTime,
                wcTime, wc.out.substr(0, wc.out.find(' ')).c_str(), PeakRssKiB());
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer init;
    const long keys = argc > 1 ? std::atol(argv[1]) : 100000;
    char folder[] = "/tmp/zvx-ini-bench-XXXXXX";
    if (!::mkdtemp(folder))
        return 1;
    const std::string path = std::string(folder) + "/bench.ini";
    for (long n : {keys / 100, keys / 10, keys}) {
        if (n < 10)
            continue;
        Run(path, n, 10, "sections of 10 keys");
        Run(path, n, n, "one section");
    }
    ::unlink(path.c_str());
    ::rmdir(folder);
    return 0;
}
