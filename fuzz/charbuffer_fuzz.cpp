// Fuzzes the raw text buffers and bounded copies of src/util/zvCharBuffer
// and the byte-text bridges of zvCodePageBridges: a sequence of operations
// read from the input runs on buffers allocated to their exact size (so
// AddressSanitizer sees any write past them), and the length never passes
// the capacity.
#include "util/zvCharBuffer.h"
#include "util/zvCodePageBridges.h"

#include "fuzz_support.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "charbuffer_fuzz: %s\n", what);
    std::abort();
}

// Reads the input front to back; past its end every read gives 0.
struct Reader {
    const uint8_t* p;
    size_t n;
    uint8_t Byte() { return n ? (--n, *p++) : 0; }
    // Up to max bytes as a string.
    std::string Bytes(size_t max)
    {
        const size_t k = std::min<size_t>(Byte() % (max + 1), n);
        std::string s(reinterpret_cast<const char*>(p), k);
        p += k;
        n -= k;
        return s;
    }
};

std::vector<wchar_t> Widen(const std::string& s)
{
    // bytes below 0x80 as themselves, the others as characters beyond 16 bits
    std::vector<wchar_t> w;
    for (unsigned char c : s)
        w.push_back(c < 0x80 ? wchar_t(c) : wchar_t(0x10000 + c));
    return w;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zvx_fuzz::InitWx();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in{data, size};
    qrl_util::CharBuffer bytes;
    qrl_util::WideBuffer wide;
    qrl_util::WideTextStore store;
    for (int op = 0; op < 64 && in.n; ++op) {
        const uint8_t code = in.Byte();
        const uint8_t arg = in.Byte();
        switch (code % 16) {
        case 0: bytes.Reserve(arg, code & 0x10); break;
        case 1: {
            const std::string s = in.Bytes(48);
            bytes.Assign(s.data(), uint32_t(s.size()), code & 0x10, code & 0x20);
            break;
        }
        case 2: {
            const std::string s = in.Bytes(48);
            bytes.Append(s.data(), uint32_t(s.size()), code & 0x10);
            break;
        }
        case 3: bytes.TrimLineEnds(); break;
        case 4: bytes.SetLength(arg); break;
        case 5: {
            const std::string s = in.Bytes(48);
            uint32_t pos = arg;
            bytes.WriteAt(s.data(), uint32_t(s.size()), pos);
            bytes.SetAt(char(code), arg);
            (void)bytes.At(arg);
            break;
        }
        case 6: wide.Reserve(arg, code & 0x10); break;
        case 7: {
            const std::vector<wchar_t> w = Widen(in.Bytes(48));
            wide.Assign(w.data(), uint32_t(w.size()), code & 0x10);
            break;
        }
        case 8: {
            const std::vector<wchar_t> w = Widen(in.Bytes(48));
            wide.Append(w.data(), uint32_t(w.size()), code & 0x10);
            break;
        }
        case 9: {
            const std::string s = in.Bytes(48);
            wide.AppendBytes(s.data(), uint32_t(s.size()), code & 0x10);
            break;
        }
        case 10: wide.TrimLineEnds(); wide.SetLength(arg); break;
        case 11: store.Reset(arg % 64); break;
        case 12: {
            std::vector<wchar_t> w = Widen(in.Bytes(48));
            if (w.empty())
                w.push_back(0);
            if (code & 0x10)
                store.Append(w.data(), int32_t(w.size()));
            else
                store.Assign(w.data(), int32_t(w.size()));
            if (store.Data() && store.Count() > store.Capacity())
                Fail("store count beyond its capacity");
            break;
        }
        case 13: {
            // Bounded copies into a destination of exactly dstSize units.
            const std::string s = in.Bytes(48);
            const int64_t dstSize = arg % 40;
            const int64_t start = in.Byte() % 8;
            int64_t copied = -1;
            std::vector<char> dst(size_t(dstSize ? dstSize : 1));
            const int rc = (code & 0x10)
                ? qrl_util::CopyTextAtA(dstSize ? dst.data() : nullptr, dstSize, start, s.data(),
                                        int64_t(s.size()), code & 0x20, &copied)
                : qrl_util::CopyTextA(dstSize ? dst.data() : nullptr, dstSize, s.data(), int64_t(s.size()),
                                      code & 0x20, &copied, code & 0x40);
            if (rc == 0 && (copied < 0 || copied > int64_t(s.size())))
                Fail("byte copy count outside the source");
            const std::vector<wchar_t> w = Widen(s);
            std::vector<wchar_t> wdst(size_t(dstSize ? dstSize : 1));
            const int wrc = (code & 0x10)
                ? qrl_util::CopyTextAt(dstSize ? wdst.data() : nullptr, dstSize, start, w.data(),
                                       int64_t(w.size()), code & 0x20, &copied)
                : qrl_util::CopyText(dstSize ? wdst.data() : nullptr, dstSize, w.data(), int64_t(w.size()),
                                     code & 0x20, &copied);
            if (wrc == 0 && (copied < 0 || copied > int64_t(w.size())))
                Fail("wide copy count outside the source");
            break;
        }
        case 14: {
            // UTF-8 bytes into a caller's wide or ASCII buffer of exact size.
            const std::string s = in.Bytes(48);
            const int cap = arg % 32;
            std::vector<wchar_t> wdst(size_t(cap ? cap : 1));
            int count = -1;
            qrl_util::Utf8ToWideBuf(s.data(), int(s.size()), cap ? wdst.data() : nullptr, cap, &count);
            if (count < 0 || (cap && count >= cap))
                Fail("wide buffer count outside its capacity");
            std::vector<char> adst(size_t(cap ? cap : 1));
            qrl_util::Utf8ToAscii(s.data(), int(s.size()), cap ? adst.data() : nullptr, cap, &count);
            if (count < 0 || (cap && count >= cap))
                Fail("ASCII buffer count outside its capacity");
            break;
        }
        case 15: {
            const std::string s = in.Bytes(48);
            qrl_util::BytesToWide(s, int64_t(arg % 50) - 2, code & 0x10);
            qrl_util::CStringToWide(std::string(s).c_str(), (code & 0x20) ? -1 : int64_t(std::strlen(s.c_str())),
                                    code & 0x10);
            qrl_util::CheckBytes(s.c_str(), code & 0x10);
            break;
        }
        }
        if (bytes.Data() && bytes.Length() > bytes.Capacity())
            Fail("byte length beyond the capacity");
        if (wide.Data() && wide.Length() > wide.Capacity())
            Fail("wide length beyond the capacity");
    }
    return 0;
}
