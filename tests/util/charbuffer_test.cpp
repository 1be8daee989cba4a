#include "util/zvCharBuffer.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace qrl_util;

namespace {

TEST(BoundedCopy, RefusesWhatDoesNotFitAndTerminates)
{
    char dst[4];
    std::memset(dst, '#', sizeof dst);
    // a source as long as the destination has no room for the zero
    EXPECT_EQ(CopyTextA(dst, 4, "abcd", 4, false), -1);
    EXPECT_EQ(dst[0], '#');
    int64_t copied = -1;
    EXPECT_EQ(CopyTextA(dst, 4, "abc", 3, false, &copied), 0);  // exact fit
    EXPECT_STREQ(dst, "abc");
    EXPECT_EQ(copied, 3);
    EXPECT_EQ(CopyTextA(nullptr, 4, "a", 1, false), -1);
    EXPECT_EQ(CopyTextA(dst, 0, "a", 1, false), -1);
    EXPECT_EQ(CopyTextA(dst, 4, nullptr, 1, false), -1);
    EXPECT_EQ(CopyTextA(dst, 4, "abc", 0, false), 0);  // zero length clears
    EXPECT_EQ(std::memcmp(dst, "\0\0\0\0", 4), 0);
    EXPECT_EQ(CopyTextA(dst, 4, "a\0c", 3, false, &copied), 0);  // stops at the NUL
    EXPECT_EQ(copied, 2);

    wchar_t w[4];
    EXPECT_EQ(CopyText(w, 4, L"abcd", 4, false), -1);
    EXPECT_EQ(CopyText(w, 4, L"abc", 3, true), 0);
    EXPECT_STREQ(w, L"abc");

    char at[8];
    std::memset(at, 'x', sizeof at);
    EXPECT_EQ(CopyTextAtA(at, 8, 5, "ab", 2, false), 0);  // two and the zero fill 5..7
    EXPECT_STREQ(at + 5, "ab");
    EXPECT_EQ(CopyTextAtA(at, 8, 5, "abc", 3, false), -1);  // no room for the zero
    EXPECT_EQ(CopyTextAtA(at, 8, 8, "a", 1, false), -1);
    EXPECT_EQ(CopyTextAtA(at, 8, -1, "a", 1, false), -1);
    wchar_t wat[6] = L"xxxxx";
    EXPECT_EQ(CopyTextAt(wat, 6, 2, L"z", 0, false), 0);  // clears from the start position
    EXPECT_EQ(wat[1], L'x');
    EXPECT_EQ(wat[2], 0);
    EXPECT_EQ(wat[5], 0);
}

TEST(BoundedCopy, MultiLineModePassesNulSeparatedLines)
{
    const char src[] = {'a', '\n', 0, 'b', 0, 0, 'c'};
    char dst[10];
    std::memset(dst, '#', sizeof dst);
    int64_t copied = 0;
    ASSERT_EQ(CopyTextA(dst, 10, src, 7, true, &copied), 0);
    EXPECT_EQ(copied, 6);  // up to and including the second NUL in a row
    EXPECT_EQ(std::memcmp(dst, src, 6), 0);
    ASSERT_EQ(CopyTextA(dst, 10, src, 7, true, &copied, true), 0);
    EXPECT_EQ(copied, 7);
    EXPECT_EQ(std::memcmp(dst, src, 7), 0);

    const char before[] = {'a', 0, 0, 'b'};  // NULs before a line end are copied
    ASSERT_EQ(CopyTextA(dst, 10, before, 4, true, &copied), 0);
    EXPECT_EQ(copied, 4);

    const wchar_t wsrc[] = {L'a', L'\n', 0, L'b'};
    wchar_t wdst[10];
    ASSERT_EQ(CopyText(wdst, 10, wsrc, 4, true, &copied), 0);
    EXPECT_EQ(copied, 3);
}

TEST(CharBuffer, ReserveGrowsByATenthAndResetsTheLength)
{
    CharBuffer b;
    ASSERT_TRUE(b.Reserve(100));
    EXPECT_EQ(b.Capacity(), 100u);
    ASSERT_TRUE(b.Assign("hello", 5));
    EXPECT_EQ(b.Length(), 5u);
    ASSERT_TRUE(b.Reserve(200));
    EXPECT_EQ(b.Capacity(), 220u);
    ASSERT_TRUE(b.Reserve(50, true));
    EXPECT_EQ(b.Capacity(), 220u);
    EXPECT_EQ(b.Length(), 0u);
    EXPECT_EQ(b.At(219), 0);
    EXPECT_EQ(b.At(5000), 0);  // the terminator slot

    WideBuffer w;
    ASSERT_TRUE(w.Reserve(100));
    ASSERT_TRUE(w.Reserve(200));
    EXPECT_EQ(w.Capacity(), 200u);  // exact growth
}

TEST(CharBuffer, AssignAppendAndTrim)
{
    CharBuffer b;
    EXPECT_FALSE(b.Assign("x", 1));  // no block yet
    ASSERT_TRUE(b.Reserve(10));
    ASSERT_TRUE(b.Assign("abcde", 5));
    EXPECT_FALSE(b.Append("fghij", 5));  // 5 + 5 is not below 10
    ASSERT_TRUE(b.Append("fghi", 4));
    EXPECT_STREQ(b.Data(), "abcdefghi");
    EXPECT_EQ(b.Length(), 9u);
    ASSERT_TRUE(b.Assign("0123456789ABC", 13));  // clipped to the capacity
    EXPECT_EQ(b.Length(), 10u);
    EXPECT_STREQ(b.Data(), "0123456789");

    ASSERT_TRUE(b.Assign("ab\r\n", 4));
    b.TrimLineEnds();
    EXPECT_EQ(b.Length(), 2u);
    EXPECT_EQ(std::memcmp(b.Data(), "ab\0\0", 4), 0);

    b.SetLength(5);
    EXPECT_EQ(b.Length(), 5u);
    b.SetLength(50);  // beyond the capacity and the length: ignored
    EXPECT_EQ(b.Length(), 5u);

    uint32_t pos = 8;
    b.WriteAt("XYZ", 3, pos);
    EXPECT_EQ(pos, 10u);
    EXPECT_EQ(b.At(9), 'Y');
    b.SetAt('Q', 10);  // the terminator slot is not for SetAt
    EXPECT_EQ(b.Data()[10], 0);

    char* kept = b.Detach();
    EXPECT_EQ(b.Data(), nullptr);
    EXPECT_EQ(b.Capacity(), 0u);
    std::free(kept);
    b.Free();  // on an empty buffer: nothing
}

TEST(CharBuffer, WideAppendBytesDecodesUtf8)
{
    WideBuffer w;
    ASSERT_TRUE(w.Reserve(8, true));
    ASSERT_TRUE(w.AppendBytes("caf\xC3\xA9", 5));
    EXPECT_STREQ(w.Data(), L"caf\u00E9");
    EXPECT_EQ(w.Length(), 4u);
    EXPECT_FALSE(w.AppendBytes("", 0));
    EXPECT_FALSE(w.AppendBytes("abcdef", 6));  // 4 + 6 does not fit below 8
}

TEST(CharBuffer, ReadFromReportsShortReads)
{
    zvtest::TempDir dir;
    const std::string path = dir.file("data.bin");
    zvtest::WriteFile(path, "0123456789");
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    CharBuffer b;
    ASSERT_TRUE(b.Reserve(64, true));
    EXPECT_TRUE(b.ReadFrom(f, 4, false));
    EXPECT_EQ(std::string(b.Data(), b.Length()), "0123");
    EXPECT_FALSE(b.ReadFrom(f, 20, false));  // only six bytes are left
    EXPECT_EQ(b.Length(), 6u);
    EXPECT_EQ(std::string(b.Data(), b.Length()), "456789");
    EXPECT_TRUE(b.ReadFrom(f, 3, true));
    EXPECT_EQ(std::string(b.Data(), b.Length()), "012");
    EXPECT_EQ(std::ftell(f), 0);
    std::fclose(f);
    EXPECT_FALSE(b.ReadFrom(nullptr, 3, false));
}

TEST(WideTextStore, StoresLinesAndStopsAtANulAfterALineEnd)
{
    WideTextStore s;
    const wchar_t lines[] = {L'a', 0, L'b', L'\n', L'c', 0, L'd'};
    ASSERT_EQ(s.Assign(lines, 7), 0);  // gets a block of 9 first
    EXPECT_EQ(s.Count(), 5);           // a, NUL, b, LF, c
    EXPECT_EQ(s.Data()[4], L'c');
    ASSERT_EQ(s.Append(L"xyz", 3), 0);  // the line end is already armed: no NUL rule change
    EXPECT_EQ(s.Count(), 8);            // capacity 9 holds 8
    EXPECT_EQ(s.Append(L"x", 1), 0);
    EXPECT_EQ(s.Count(), 8);
    EXPECT_EQ(s.Assign(nullptr, 1), -1);
    EXPECT_EQ(s.Assign(L"abc", 9), -1);  // not below the capacity
    ASSERT_EQ(s.Assign(L"q", 1), 0);     // a replacement leaves no old text
    EXPECT_EQ(s.Count(), 1);
    EXPECT_STREQ(s.Data(), L"q");
    WideTextStore empty;
    EXPECT_EQ(empty.Append(L"a", 1), -1);
}

TEST(WideCopies, AllocationForms)
{
    wchar_t* c = nullptr;
    ConcatAlloc(&c, L"a", nullptr, L"c", false);
    EXPECT_STREQ(c, L"ac");
    ConcatAlloc(&c, nullptr, nullptr, nullptr, false);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c, L"");
    ConcatAlloc(&c, L"", L"", nullptr, false);
    EXPECT_EQ(c, nullptr);
    ConcatAlloc(&c, L"", L"", nullptr, true);
    ASSERT_NE(c, nullptr);
    std::free(c);

    wchar_t* d = nullptr;
    DupWide(&d, nullptr, false);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d, L"");
    DupWide(&d, L"", false);
    EXPECT_EQ(d, nullptr);
    DupString(&d, "xy", false);
    EXPECT_STREQ(d, L"xy");
    wchar_t* before = d;
    DupWideDoubleNul(&d, L"");
    EXPECT_EQ(d, before);  // left as it was
    DupWideDoubleNul(&d, L"ab");
    EXPECT_STREQ(d, L"ab");
    EXPECT_EQ(d[3], 0);
    AppendAlloc(&d, nullptr);
    AppendAlloc(&d, L"cd");
    EXPECT_STREQ(d, L"abcd");
    delete[] d;
    wchar_t* e = nullptr;
    AppendAlloc(&e, L"x");
    EXPECT_STREQ(e, L"x");
    delete[] e;

    WideBuffer w;
    wchar_t* b = nullptr;
    DupBufferText(&b, w, false);
    EXPECT_EQ(b, nullptr);
    ASSERT_TRUE(w.Reserve(4));
    ASSERT_TRUE(w.Assign(L"hi", 2));
    DupBufferText(&b, w, false);
    EXPECT_STREQ(b, L"hi");
    std::free(b);

    ByteArray arr;
    arr.data = new uint8_t[4];
    arr.size = arr.capacity = 4;
    FreeByteArray(&arr);
    EXPECT_EQ(arr.data, nullptr);
    EXPECT_EQ(arr.capacity, 0u);
    FreeByteArray(nullptr);
}

}  // namespace
