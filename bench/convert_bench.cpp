// Throughput of the code-page conversions on large inputs taken in 1 MiB
// blocks, the way documents are read and written. Prints one line per case:
// case, MiB/s, peak RSS KiB. Usage: zvx-bench-convert [total MiB, default 256]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <wx/init.h>

#include "util/zvConverter.h"

namespace {

constexpr size_t kBlock = size_t(1) << 20;

// Resets the peak-RSS mark so each case reports its own peak.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

long PeakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// About one block of text of the given flavour, as wide characters.
std::vector<wchar_t> MakeText(const char* flavour)
{
    std::vector<wchar_t> text;
    text.reserve(kBlock);
    const std::wstring ascii = L"The quick brown fox jumps over the lazy dog 0123456789.\n";
    const std::wstring latin = L"Caf\u00e9 cr\u00e8me br\u00fbl\u00e9e, na\u00efve fa\u00e7ade \u00bd.\n";
    const std::wstring emoji = L"ok \U0001F600\U0001F680\U0001F44D done \U0001F389\n";
    const std::wstring chinese = L"\u4e2d\u6587\u6587\u672c\u7f16\u7801\u6d4b\u8bd5 abc \u3002\n";
    const std::string f = flavour;
    const std::wstring& sample = f == "ascii" ? ascii : f == "latin" ? latin : f == "emoji" ? emoji : chinese;
    while (text.size() + sample.size() < kBlock / 2)
        text.insert(text.end(), sample.begin(), sample.end());
    return text;
}

double MiBps(size_t bytes, std::chrono::steady_clock::duration d)
{
    const double s = std::chrono::duration<double>(d).count();
    return s > 0 ? double(bytes) / (1024.0 * 1024.0) / s : 0.0;
}

void RunCase(const char* name, int32_t id, const char* flavour, size_t totalMiB)
{
    // the encoded form of the text, repeated to fill a 1 MiB block
    std::vector<char> unit;
    if (!ConvertWholeBufferEncoding(id, MakeText(flavour), unit, nullptr, nullptr, nullptr)) {
        std::printf("%s: cannot encode the sample\n", name);
        return;
    }
    std::vector<char> block;
    while (block.size() + unit.size() <= kBlock)
        block.insert(block.end(), unit.begin(), unit.end());
    block.resize(kBlock, ' ');  // may cut a character: the carry handles it
    const size_t total = totalMiB * kBlock;

    // decode: each block with the bytes a previous block left unconsumed
    ResetPeak();
    std::vector<char> in;
    std::vector<wchar_t> wide;
    size_t decodedChars = 0;
    UConverter* slot = nullptr;
    auto t0 = std::chrono::steady_clock::now();
    size_t carry = 0;
    for (size_t done = 0; done < total; done += kBlock) {
        in.assign(block.end() - long(carry), block.end());
        in.insert(in.end(), block.begin(), block.end());
        uint64_t consumed = 0, produced = 0;
        if (!ConvertBufferToWide(id, in, wide, &consumed, &produced, nullptr, &slot, false)) {
            std::printf("%s: decode failed\n", name);
            return;
        }
        carry = in.size() - consumed;
        decodedChars += produced;
    }
    auto t1 = std::chrono::steady_clock::now();
    if (slot)
        ucnv_close(slot);
    std::printf("decode %-16s %9.1f MiB/s %9ld KiB\n", name, MiBps(total, t1 - t0), PeakKiB());

    // encode: the decoded text of one block, again and again
    std::vector<wchar_t> text;
    ConvertBufferToWide(id, block, text, nullptr, nullptr, nullptr);
    ResetPeak();
    std::vector<char> out;
    size_t written = 0;
    t0 = std::chrono::steady_clock::now();
    while (written < total) {
        uint64_t n = 0;
        if (!ConvertWholeBufferEncoding(id, text, out, nullptr, &n, nullptr)) {
            std::printf("%s: encode failed\n", name);
            return;
        }
        written += n;
    }
    t1 = std::chrono::steady_clock::now();
    std::printf("encode %-16s %9.1f MiB/s %9ld KiB\n", name, MiBps(written, t1 - t0), PeakKiB());
    (void)decodedChars;
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer init;
    const size_t totalMiB = argc > 1 ? size_t(std::max(1, std::atoi(argv[1]))) : 256;
    std::printf("%zu MiB per case in 1 MiB blocks (MiB of encoded bytes)\n", totalMiB);
    RunCase("UTF-8-ascii", 4, "ascii", totalMiB);
    RunCase("UTF-8-emoji", 4, "emoji", totalMiB);
    RunCase("UTF-16LE", 5, "latin", totalMiB);
    RunCase("WIN-1252", 137, "latin", totalMiB);
    RunCase("GB18030", 24, "chinese", totalMiB);
    return 0;
}
