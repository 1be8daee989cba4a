// Opens and saves the settings store with N remembered files in each of the
// six per-file groups, in a private HOME, and prints seconds and peak RSS per
// step next to `wc -l` on the volatile file; then opens a main file damaged
// with 5 MB of repeated headers and repeated keys, which the store merges.
//
//   zvx-bench-settings [files-per-group, default 9999]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>
#include <wx/init.h>

#include "Generated/zvConfig.h"
#include "Generated/zvConfigPaths.h"
#include "Generated/zvSettingsRepair.h"
#include "common/Log.h"
#include "common/Process.h"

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

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

template <class F>
double Seconds(F&& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Report(const char* step, double s, double ref)
{
    std::printf("%-28s %9.3f s  %9ld KiB  %8.1fx wc -l\n", step, s, PeakRssKiB(), ref > 0 ? s / ref : 0.0);
    ResetPeak();
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer init(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 9999;

    char tmpl[] = "/tmp/zvx-bench-settings-XXXXXX";
    if (!mkdtemp(tmpl))
        return 1;
    const std::string home = tmpl;
    setenv("HOME", home.c_str(), 1);
    setenv("TMPDIR", home.c_str(), 1);
    // the store's start-up records go to the bench's own log, not the figures
    qrl_util::LogSetUpIn(wxString::FromUTF8(home.c_str()) + "/logs");
    zvConfig::SetupPaths(wxEmptyString, wxEmptyString);

    // Filling the groups is the bench's own work, not the store's.
    double firstOpen = Seconds([] { zvConfig::Get(); });
    zvConfig* c = zvConfig::Get();
    for (int i = 0; i < n; ++i) {
        const wxString path = wxString::Format("/home/user/projects/module%04d/src/source_file_%05d.cpp", i % 97, i);
        FileState st;
        st.caretLine = i + 1;
        st.caretOffset = i * 80;
        st.language = "C/C++";
        c->m_fileStates[path] = st;
        c->m_fileStatesAlt[path] = st;
        c->m_bookmarks[path] = {Bookmark{}};
        c->m_bookmarksAlt[path] = {Bookmark{}};
        c->m_codeFolding[path] = {HiddenRange{10, 20}};
        c->m_codeFoldingNew[path] = {HiddenRange{10, 20}, HiddenRange{30, 40}};
    }
    double firstSave = Seconds([] { zvConfig::DeleteInstance(); });
    const std::string vol = std::string(zvConfig::GetVolatileFilePath().utf8_str());

    double wc = Seconds([&] { qrl_util::RunProcess({"wc", "-l", vol}); });
    std::printf("volatile file: %lld bytes, %d files per group\n",
                (long long)std::ifstream(vol, std::ios::ate | std::ios::binary).tellg(), n);
    std::printf("%-28s %9.3f s\n", "wc -l (reference)", wc);
    ResetPeak();
    Report("first open (no files)", firstOpen, wc);
    Report("first save", firstSave, wc);

    double open = Seconds([] { zvConfig::Get(); });
    Report("open and load", open, wc);
    double save = Seconds([] { zvConfig::DeleteInstance(); });
    Report("unchanged save", save, wc);

    // Damaged main files of 5 MB: one header given over and over, and one
    // group with its key given again and again. Both are merged at opening.
    const std::string mainFile = std::string(zvConfig::GetConfigFilePath().utf8_str());
    std::string sound;
    {
        std::ifstream in(mainFile, std::ios::binary);
        sound.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const struct {
        const char* step;
        const char* block;
    } damages[] = {
        {"open 5 MB of \"[a]\"", "[a]\n"},
        {"open 5 MB of a key given again", "[SETTINGS]\nFont Size=12\n"},
    };
    for (const auto& damage : damages) {
        std::string text = sound;
        while (text.size() < sound.size() + (5u << 20))
            text += damage.block;
        std::ofstream(mainFile, std::ios::binary | std::ios::trunc) << text;
        ResetPeak();
        Report("  its repair alone", Seconds([&] { RepairSettingsText(text); }), wc);
        Report(damage.step, Seconds([] { zvConfig::Get(); }), wc);
        Report("  its save", Seconds([] { zvConfig::DeleteInstance(); }), wc);
    }

    zvRemoveTempDir(wxString::FromUTF8(home.c_str()));
    return 0;
}
