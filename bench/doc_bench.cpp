// The document model on a large generated file, through the real zvDocument
// and zvFile code, beside the standard tool that does the same job on the
// same file in the same run. Prints one line per operation: operation,
// seconds, peak RSS in KiB, ratio to the reference, the reference, and
// whether the result matched the reference's.
//
// Usage: zvx-bench [--size MiB] [--line BYTES] [--no-eol] [--utf16] [--dir DIR]
// Default: 1024 MiB of log-like lines of about 100 bytes in $TMPDIR.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <wx/init.h>

#include "FindReplace/zvFindOptions.h"
#include "DocView/zvContentParser.h"
#include "Generated/zvConfig.h"
#include "common/Process.h"
#include "zvDoc.h"
#include "zvDocAsker.h"

// ---- measuring ------------------------------------------------------------
namespace {

using Clock = std::chrono::steady_clock;


long PeakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

double Seconds(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// CPU seconds of this process so far (user + system).
double CpuSeconds()
{
    struct rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
double g_cpuMark = 0;

// Every measured step starts with no dirty pages left by the one before, so
// that no step pays for an earlier step's writeback.
void Settle() { qrl_util::RunProcess({"sync"}); }

void ResetPeak()
{
    Settle();
    std::ofstream("/proc/self/clear_refs") << "5";
    g_cpuMark = CpuSeconds();
}


// Runs a reference command and gives its wall time; its output is returned
// in out (commands that write files are given output paths instead).
double TimeCommand(const std::vector<std::string>& argv, std::string* out = nullptr)
{
    Settle();
    const auto t0 = Clock::now();
    qrl_util::ProcessResult r = qrl_util::RunProcess(argv);
    const double s = Seconds(t0);
    if (!r.started || (r.exitCode != 0 && !(argv[0] == "grep" && r.exitCode == 1)))
        std::fprintf(stderr, "reference command failed: %s (%s)\n", argv[0].c_str(), r.error.c_str());
    if (out)
        *out = r.out;
    return s;
}

bool SameFiles(const std::string& a, const std::string& b)
{
    qrl_util::ProcessResult r = qrl_util::RunProcess({"cmp", "-s", a, b});
    return r.started && r.exitCode == 0;
}

// What one step cost, taken the moment it ends (before any checking).
struct Sample {
    double seconds;
    double cpu;
    long peakKiB;
};

Sample Stop(Clock::time_point t0)
{
    const double seconds = Seconds(t0);
    return {seconds, CpuSeconds() - g_cpuMark, PeakKiB()};
}

void Report(const char* op, const Sample& m, const char* ref, double refSeconds, bool ok)
{
    std::printf("%-28s %9.3f s %9.3f s %9ld KiB  %5.2fx %-10s %s\n", op, m.seconds, m.cpu, m.peakKiB,
                refSeconds > 0 ? m.seconds / refSeconds : 0.0, ref, ok ? "ok" : "MISMATCH");
    std::fflush(stdout);
}

} // namespace

namespace {

struct Settings {
    int64_t sizeMiB = 1024;
    int lineBytes = 100;
    bool noEol = false;
    bool utf16 = false;
    std::string dir;
};

// What the generator put where, for checking results without a reference.
struct Layout {
    int64_t bytes = 0;
    int64_t lines = 0;              // line ends
    int64_t lastLineStart = 0;
    int64_t needleOffset = -1;      // the one literal placed near the end
    int64_t warnLines = 0;          // lines holding the word replaced
};

const char* const kNeedle = "NEEDLE-7f3a9c";

// Log-like lines; every 100th holds "WARN" (the word the replace changes),
// and one line at 99 % holds the needle. Written in 4 MiB blocks.
Layout Generate(const Settings& s, const std::string& path)
{
    Layout lay;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::exit(2);
    }
    const int64_t target = s.sizeMiB << 20;
    const int64_t needleAt = target / 100 * 99;
    std::string block;
    block.reserve(size_t(4) << 20);
    uint64_t seed = 88172645463325252ull;
    auto next = [&seed] { seed ^= seed << 13; seed ^= seed >> 7; seed ^= seed << 17; return seed; };
    char line[512];
    int64_t written = 0;
    for (int64_t n = 0; written < target; ++n) {
        const uint64_t r = next();
        const char* level = (n % 100 == 37) ? "WARN " : (r & 1) ? "INFO " : "DEBUG";
        int len = std::snprintf(line, sizeof line,
                                "2026-12-16T%02d:%02d:%02d.%03d %s [worker-%02d] request id=%06d took %d ms path=/api/v1/items/%d",
                                int(r % 24), int(r / 24 % 60), int(r / 1440 % 60), int(r / 86400 % 1000), level,
                                int(r >> 20) % 32, int(r >> 25) % 1000000, int(r >> 40) % 1000, int(r >> 50) % 10000);
        if (n % 100 == 37)
            ++lay.warnLines;
        if (lay.needleOffset < 0 && written >= needleAt) {
            lay.needleOffset = written + len + 1;
            len += std::snprintf(line + len, sizeof line - size_t(len), " %s", kNeedle);
        }
        while (len < s.lineBytes - 1 && len < int(sizeof line) - 2) {
            line[len] = (n + len) % 7 ? '.' : ' ';
            ++len;
        }
        if (!s.noEol) {
            line[len++] = '\n';
            ++lay.lines;
        } else {
            line[len++] = ' ';
        }
        if (lay.lines && !s.noEol)
            lay.lastLineStart = written;
        block.append(line, size_t(len));
        written += len;
        if (block.size() >= (size_t(4) << 20)) {
            std::fwrite(block.data(), 1, block.size(), f);
            block.clear();
        }
    }
    std::fwrite(block.data(), 1, block.size(), f);
    std::fclose(f);
    lay.bytes = written;
    return lay;
}

bool ParseArgs(int argc, char** argv, Settings& s)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", name);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--size")
            s.sizeMiB = std::atoll(value("--size"));
        else if (a == "--line")
            s.lineBytes = std::atoi(value("--line"));
        else if (a == "--no-eol")
            s.noEol = true;
        else if (a == "--utf16")
            s.utf16 = true;
        else if (a == "--dir")
            s.dir = value("--dir");
        else {
            std::fprintf(stderr, "usage: zvx-bench [--size MiB] [--line BYTES] [--no-eol] [--utf16] [--dir DIR]\n");
            return false;
        }
    }
    if (s.sizeMiB < 1 || s.lineBytes < 20 || s.lineBytes > 500) {
        std::fprintf(stderr, "size must be at least 1 MiB and the line length 20 to 500 bytes\n");
        return false;
    }
    if (s.dir.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        s.dir = tmp && *tmp ? tmp : "/tmp";
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Settings s;
    if (!ParseArgs(argc, argv, s))
        return 2;
    wxInitializer init;
    if (!init.IsOk()) {
        std::fprintf(stderr, "cannot initialise wxWidgets\n");
        return 2;
    }

    const std::string work = s.dir + "/zvx-bench-" + std::to_string(::getpid());
    ::mkdir(work.c_str(), 0700);
    zvConfig::SetPathsForTesting(wxString::FromUTF8(work + "/zvx.conf"));
    zvConfig::Get()->SetupSession();

    const std::string gen = work + "/generated.txt";     // the reference input, never edited
    const std::string docPath = work + "/document.txt";  // the file the document opens and saves
    std::printf("generating %lld MiB%s%s in %s\n", (long long)s.sizeMiB, s.noEol ? ", no line ends" : "",
                s.utf16 ? ", UTF-16" : "", work.c_str());
    const Layout lay = Generate(s, gen);
    // The wide flavour is the same text in UTF-16 LE with its byte-order mark.
    const std::string genDoc = s.utf16 ? work + "/generated16.txt" : gen;
    if (s.utf16)
        TimeCommand({"iconv", "-f", "UTF-8", "-t", "UTF-16", "-o", genDoc, gen});
    const int64_t unit = s.utf16 ? 2 : 1;
    const int64_t bom = s.utf16 ? 2 : 0;
    TimeCommand({"cp", "--reflink=never", genDoc, docPath});

    std::printf("%-28s %11s %11s %13s %6s %-10s %s\n", "operation", "time", "cpu", "peak RSS", "ratio", "reference",
                "check");

    // open: the working copy is made
    std::string out;
    const double cpTime = TimeCommand({"cp", "--reflink=never", genDoc, work + "/cp-ref.txt"});
    ::unlink((work + "/cp-ref.txt").c_str());
    auto* doc = new zvDocument();
    ResetPeak();
    auto t0 = Clock::now();
    bool ok = doc->OnOpenDocument(wxString::FromUTF8(docPath));
    const Sample openCost = Stop(t0);
    const bool openSame = SameFiles(doc->GetTempFilePath().ToStdString(), genDoc);
    // ASCII-only text may be detected as a single-byte page; same bytes either way
    const int32_t enc = doc->GetEncoding();
    const bool encOk = s.utf16 ? enc == 5 : (enc == 4 || enc == 9 || enc == 10);
    if (!openSame || !encOk)
        std::fprintf(stderr, "open: encoding %d, working file %s\n", doc->GetEncoding(),
                     (const char*)doc->GetTempFilePath().utf8_str());
    Report("open (working copy)", openCost, "cp", cpTime,
           ok && encOk && openSame);
    if (!ok)
        return 1;

    // first segment as a pane reads it
    ResetPeak();
    t0 = Clock::now();
    std::vector<wchar_t> text;
    int64_t segStart = doc->GetBOMSize(), segEnd = 0;
    ok = doc->ReadSegment(text, zvDocument::kSegmentChars * unit, &segStart, &segEnd);
    const Sample cost1 = Stop(t0);
    Report("read first segment", cost1, "-", 0, ok && !text.empty() && text[0] == L'2');

    // line count through the line index
    const double wcTime = TimeCommand({"wc", "-l", gen}, &out);
    const int64_t wcLines = std::atoll(out.c_str());
    ResetPeak();
    t0 = Clock::now();
    ok = doc->BuildLineIndex(doc->GetBOMSize());
    const LineIndex* index = doc->GetLineIndex();
    const int64_t lines = index ? index->lineCount : 0;
    const Sample cost2 = Stop(t0);
    Report("count lines (line index)", cost2, "wc -l", wcTime,
           s.noEol ? !index || lines <= 1 : (ok && (lines == wcLines || lines == wcLines + 1)));

    // go to the last line
    ResetPeak();
    t0 = Clock::now();
    const int64_t lastStart = s.noEol ? bom : doc->GetOffsetOfLine(lay.lines - 1);
    const Sample cost3 = Stop(t0);
    Report("go to last line", cost3, "-", 0, s.noEol || lastStart == bom + lay.lastLineStart * unit);

    // the content parser's index of the same file, which must equal the
    // document's own; then the last line again over the parsed index
    {
        const LineIndex own = index ? *index : LineIndex();
        ContentParseRequest request;
        request.bomSize = doc->GetBOMSize();
        request.path = doc->GetTempFilePath();
        request.terminator = doc->GetLineTerminator();
        request.encoding = doc->GetEncoding();
        zvContentParser parser;
        LineIndex parsed;
        ResetPeak();
        t0 = Clock::now();
        ok = parser.BuildLineIndex(request, parsed);
        const Sample costParse = Stop(t0);
        const bool same = ok && parsed.lineCount == own.lineCount && parsed.step == own.step &&
                          parsed.offsets == own.offsets && (own.lineCount == 0 || parsed.tail == own.tail);
        Report("content parser line index", costParse, "wc -l", wcTime,
               same && (s.noEol ? parsed.lineCount <= 1 : (parsed.lineCount == wcLines || parsed.lineCount == wcLines + 1)));
        std::printf("  %lld lines, step %lld, %zu samples\n", (long long)parsed.lineCount, (long long)parsed.step,
                    parsed.offsets.size());
        doc->ResetLineIndex();
        if (parsed.IsValid())
            doc->SetLineIndex(parsed);
        ResetPeak();
        t0 = Clock::now();
        const int64_t parsedLast = s.noEol ? bom : doc->GetOffsetOfLine(lay.lines - 1);
        const Sample costLast = Stop(t0);
        Report("go to last line (parsed)", costLast, "-", 0, s.noEol || parsedLast == bom + lay.lastLineStart * unit);
        std::printf("  go to line %lld over the parsed index: %.1f us\n", (long long)(lay.lines - 1),
                    costLast.seconds * 1e6);
    }

    // a literal near the end
    const double grepTime = TimeCommand({"grep", "-c", kNeedle, gen}, &out);
    FindOptions literal;
    literal.SetFindString(kNeedle);
    literal.SetFlag(FindFlags::MatchCase);
    literal.SetEncoding(doc->GetEncoding());
    ResetPeak();
    t0 = Clock::now();
    const int64_t found = doc->GetFile().FindForward(bom, -1, -1, nullptr, 0, -1, -1, {}, true, -1, false, literal,
                                                     nullptr, nullptr);
    const Sample cost4 = Stop(t0);
    Report("find literal near end", cost4, "grep -c", grepTime,
           found == bom + lay.needleOffset * unit && std::atoll(out.c_str()) == 1);

    // a regular expression, counted over the whole file
    const char* pattern = "took [0-9]*9 ms";
    // grep counts matching lines; on one endless line count the matches instead
    const double grepETime = s.noEol ? TimeCommand({"sh", "-c", "grep -oE \"$1\" \"$2\" | wc -l", "sh", pattern, gen}, &out)
                                     : TimeCommand({"grep", "-cE", pattern, gen}, &out);
    FindOptions regex;
    regex.SetFindString(pattern);
    regex.SetFlag(FindFlags::MatchCase);
    regex.SetFlag(FindFlags::RegExp);
    regex.regexType = REGEX_UNIX;
    regex.SetEncoding(doc->GetEncoding());
    ResetPeak();
    t0 = Clock::now();
    // with an end limit and no wanted count the search counts
    const int64_t count = doc->GetFile().FindForward(bom, doc->GetFileLength(), -1, nullptr, 0, -1, -1, {}, false,
                                                     -1, false, regex,
                                                     nullptr, nullptr);
    const Sample cost5 = Stop(t0);
    Report("count regex matches", cost5, "grep -cE", grepETime,
           count == std::atoll(out.c_str()));

    // replace all of a word on 1 % of the lines, recorded for undo
    const std::string sedCopy = work + "/sed.txt";
    TimeCommand({"cp", "--reflink=never", gen, sedCopy});
    const double sedTime = TimeCommand({"sed", "-i", "s/WARN /CAUTION /g", sedCopy});
    if (s.utf16) {
        TimeCommand({"iconv", "-f", "UTF-8", "-t", "UTF-16", "-o", sedCopy + "16", sedCopy});
        ::rename((sedCopy + "16").c_str(), sedCopy.c_str());
    }
    FindOptions rep;
    rep.SetFindString("WARN ");
    rep.SetReplaceString("CAUTION ");
    rep.SetFlag(FindFlags::MatchCase);
    rep.SetEncoding(doc->GetEncoding());
    ResetPeak();
    t0 = Clock::now();
    int64_t endPos = -1;
    const int64_t replaced = doc->ReplaceAllInFile(nullptr, bom, INT64_MAX, -1, 0, false, &endPos, 1, rep, false,
                                                   nullptr, nullptr, 1, -1);
    const Sample repCost = Stop(t0);
    Report("replace all (1% of lines)", repCost, "sed", sedTime,
           replaced == lay.warnLines && SameFiles(doc->GetTempFilePath().ToStdString(), sedCopy));
    ::unlink(sedCopy.c_str());

    // its undo
    auto cpNow = [&] {
        const double t = TimeCommand({"cp", "--reflink=never", genDoc, work + "/cp-ref.txt"});
        ::unlink((work + "/cp-ref.txt").c_str());
        // the reference at its best: the faster of this copy and the first
        return std::min(t, cpTime);
    };
    double cpRef = cpNow();
    ResetPeak();
    t0 = Clock::now();
    const int64_t undone = doc->Undo(nullptr);
    const Sample cost6 = Stop(t0);
    Report("undo the replace all", cost6, "cp", cpRef,
           undone >= 0 && SameFiles(doc->GetTempFilePath().ToStdString(), genDoc));

    // one character at offset 0, then save over the file
    const std::vector<wchar_t> x{L'X'};
    cpRef = cpNow();
    ResetPeak();
    t0 = Clock::now();
    ok = doc->Replace(nullptr, 4, bom, x.data(), 1, nullptr, 0, 0, -1, -1, 0, 0);
    int64_t insEnd = bom;
    ok = ok && doc->WriteText(x, 1, bom, &insEnd);
    doc->Modify(true);
    ok = ok && doc->SaveToPath(wxString::FromUTF8(docPath), nullptr);
    const Sample insCost = Stop(t0);
    bool same = false;
    if (ok) {
        // the expected bytes: the mark (if any), "X", then the generated text
        const std::string expect = work + "/expect.txt";
        std::ofstream(expect, std::ios::binary) << (s.utf16 ? std::string("\xFF\xFEX\0", 4) : std::string("X"));
        TimeCommand({"sh", "-c", s.utf16 ? "tail -c +3 \"$1\" >> \"$2\"" : "cat \"$1\" >> \"$2\"", "sh", genDoc, expect});
        same = SameFiles(docPath, expect);
        ::unlink(expect.c_str());
    }
    Report("insert at 0 and save", insCost, "cp", cpRef, ok && same);

    // save as UTF-16 (or, for the wide flavour, as UTF-8)
    const std::string asPath = work + "/saved-as.txt";
    const std::string refPath = work + "/iconv-ref.txt";
    const double iconvTime = s.utf16 ? TimeCommand({"iconv", "-f", "UTF-16", "-t", "UTF-8", "-o", refPath, docPath})
                                     : TimeCommand({"iconv", "-f", "UTF-8", "-t", "UTF-16", "-o", refPath, docPath});
    zvFileDialogOptions format;
    format.encoding = s.utf16 ? 4 : 5;
    format.writeBOM = !s.utf16;
    format.lineTerminator = doc->GetLineTerminator();
    ResetPeak();
    t0 = Clock::now();
    ok = doc->SaveToPath(wxString::FromUTF8(asPath), &format);
    const Sample cost7 = Stop(t0);
    Report(s.utf16 ? "save as UTF-8" : "save as UTF-16", cost7, "iconv", iconvTime,
           ok && SameFiles(asPath, refPath));

    doc->OnCloseDocument();
    delete doc;
    for (const char* f : {"/saved-as.txt", "/iconv-ref.txt", "/document.txt", "/generated.txt", "/generated16.txt"})
        ::unlink((work + f).c_str());
    zvConfig::DeleteInstance();
    qrl_util::RunProcess({"rm", "-rf", work});
    return 0;
}
