// Copies a generated file of N MiB with the file helpers (over an existing
// file in place, to a new file, and with CopyFile) and with `cp` and `dd`,
// and prints the seconds of each.
//
//   zvx-bench-files [MiB, default 512] [folder, default $TMPDIR or /tmp]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>
#include <wx/init.h>

#include "common/FileRead.h"
#include "common/FileWrite.h"
#include "common/Process.h"

namespace {

void Time(const char* label, const std::function<bool()>& step)
{
    const auto start = std::chrono::steady_clock::now();
    const bool ok = step();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-32s %8.3f s%s\n", label, s, ok ? "" : "  (failed)");
}

bool Run(const std::vector<std::string>& argv)
{
    const qrl_util::ProcessResult r = qrl_util::RunProcess(argv);
    return r.started && r.exitCode == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    wxInitializer init;
    const long mib = argc > 1 ? std::atol(argv[1]) : 512;
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = argc > 2 ? argv[2] : (tmp && *tmp ? tmp : "/tmp");
    const std::string src = folder + "/zvx-bench-src";
    const std::string dst = folder + "/zvx-bench-dst";
    {
        std::ofstream out(src, std::ios::binary | std::ios::trunc);
        std::string block(1 << 20, '\0');
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = char('a' + i % 26);
        for (long i = 0; i < mib; ++i)
            out.write(block.data(), std::streamsize(block.size()));
    }
    std::printf("copying %ld MiB\n", mib);
    const wxString s = wxString::FromUTF8(src), d = wxString::FromUTF8(dst);
    ::unlink(dst.c_str());
    Time("CopyFileContents (new target)", [&] { return qrl_util::CopyFileContents(s, d); });
    Time("CopyFileContents (in place)", [&] { return qrl_util::CopyFileContents(s, d); });
    ::unlink(dst.c_str());
    Time("CopyFile", [&] { return qrl_util::CopyFile(s.wc_str(), d.wc_str(), false); });
    ::unlink(dst.c_str());
    Time("cp --reflink=never", [&] { return Run({"cp", "--reflink=never", src, dst}); });
    Time("dd bs=1M conv=fsync", [&] {
        return Run({"dd", "if=" + src, "of=" + dst, "bs=1M", "conv=fsync", "status=none"});
    });
    ::unlink(dst.c_str());
    ::unlink(src.c_str());
    return 0;
}
