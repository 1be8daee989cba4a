// Layout and colouring of a full pane segment of a generated C-like file
// with its language: 410,000 characters and the 14,400,000-character
// maximum. Prints time per million characters, bytes per line record and
// the peak resident size. Needs a display (xvfb-run -a).
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "zvLangSyntax.h"
#include "zvTextCtrl.h"

namespace {

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

const char kWordfile[] =
    "/L1\"C\" Line Comment = // Block Comment On = /* Block Comment Off = */ Escape Char = \\ "
    "String Chars = \"' File Extensions = C H\n"
    "/Delimiters = ~!@%^&*()-+=|\\/{}[]:;\"'<> ,\t.?\n"
    "/C1\"Keywords\"\n"
    "char else for if int return static void while\n";

std::vector<wchar_t> Generate(size_t chars)
{
    static const char* const lines[] = {
        "static int f(int a) {", "    /* a block comment */", "    char* s = \"a string\";",
        "    for (int i = 0; i < a; ++i) // loop", "        a += i * 3;", "    return a;", "}",
    };
    std::vector<wchar_t> text;
    text.reserve(chars);
    for (size_t n = 0; text.size() < chars; ++n) {
        for (const char* c = lines[n % 7]; *c && text.size() < chars; ++c)
            text.push_back(wchar_t(*c));
        if (text.size() < chars)
            text.push_back(L'\n');
    }
    return text;
}

long PeakRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void Run(wxFrame* frame, int32_t language, size_t chars)
{
    const std::vector<wchar_t> text = Generate(chars);
    auto* ctrl = new zvTextCtrl();
    ctrl->Create(nullptr, nullptr, frame, wxID_ANY, wxDefaultPosition, wxSize(1000, 700),
                 wxWANTS_CHARS | wxVSCROLL | wxHSCROLL);
    ctrl->SetLanguages(language, language);
    const auto t0 = std::chrono::steady_clock::now();
    ctrl->SetText(text.data(), int64_t(text.size()));
    const auto t1 = std::chrono::steady_clock::now();
    wxBitmap bitmap(1000, 700, 24);
    {
        wxMemoryDC dc(bitmap);
        ctrl->PaintTo(dc, wxRegion(0, 0, 1000, 700));
    }
    const auto t2 = std::chrono::steady_clock::now();
    const double millions = double(chars) / 1e6;
    const double layoutMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    const double paintMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
    std::printf("%zu chars, %lld visual lines: layout %.1f ms (%.1f ms per million chars), "
                "first paint with colouring %.1f ms, %zu bytes per line record, peak RSS %ld KiB\n",
                chars, (long long)ctrl->m_lineCount, layoutMs, layoutMs / millions, paintMs, sizeof(VisualLine),
                PeakRssKiB());
    ctrl->Destroy();
}

} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "no display (run under xvfb-run -a)\n");
        return 2;
    }
    char folder[] = "/tmp/zvx-ctrl-bench-XXXXXX";
    if (!mkdtemp(folder))
        return 2;
    const std::string words = std::string(folder) + "/c.zvw";
    if (FILE* f = std::fopen(words.c_str(), "wb")) {
        std::fputs(kWordfile, f);
        std::fclose(f);
    }
    zvConfig::SetPathsForTesting(wxString(folder) + "/zvx.conf");
    zvLangSyntax::LoadWordfiles(wxString(folder));
    const int32_t language = zvLangSyntax::FindLanguage("C");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1000, 700));
    frame->Show();
    Run(frame, language, 410000);
    Run(frame, language, 14400000);
    frame->Destroy();
    std::remove(words.c_str());
    std::remove((std::string(folder) + "/zvx.conf").c_str());
    rmdir(folder);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
