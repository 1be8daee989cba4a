// The working file: tail moves and byte replacement on real files, segments
// aligned to characters in Unicode and double-byte pages, offsets of
// characters, byte-order marks, and a full file system.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "TestEnv.h"
#include "util/zvConverter.h"
#include "zvFile.h"

namespace {

std::string Pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = char('A' + (i * 7 + i / 251) % 26);
    return s;
}

// A file with the given bytes, opened for editing in place.
struct WorkFile {
    zvtest::TempDir dir;
    std::string path = dir.file("work.txt");
    zvFile file;

    explicit WorkFile(const std::string& bytes, int32_t kind = 4)
    {
        zvtest::WriteFile(path, bytes);
        EXPECT_TRUE(file.Open(wxString(path).wc_str(), wxFile::read_write));
        file.SetEncodingKind(kind);
    }
    std::string Bytes() { return zvtest::ReadFile(path); }
};

std::string Encode(const std::wstring& text, int32_t kind)
{
    return WideToEncodedBytes(wxString(text), kind);
}

std::wstring Text(const std::vector<wchar_t>& v) { return std::wstring(v.begin(), v.end()); }

} // namespace

// ---- tail moves -----------------------------------------------------------------

struct TailCase {
    const char* name;
    size_t size;
    int64_t start, end, newLength;
    bool bigBlocks;
};

class MoveTailTest : public ::testing::TestWithParam<TailCase> {};

TEST_P(MoveTailTest, KeepsHeadAndTail)
{
    const TailCase& c = GetParam();
    const std::string orig = Pattern(c.size);
    WorkFile w(orig);
    bool touched = false;
    ASSERT_TRUE(w.file.MoveTail(c.start, c.end, c.newLength, c.bigBlocks, &touched));
    const int64_t delta = c.newLength - (c.end - c.start);
    const int64_t newSize = int64_t(c.size) + delta;
    EXPECT_EQ(touched, delta != 0);
    EXPECT_EQ(w.file.GetLength(), newSize);
    const std::string now = w.Bytes();
    ASSERT_EQ(int64_t(now.size()), newSize);
    EXPECT_EQ(now.substr(0, size_t(c.start)), orig.substr(0, size_t(c.start)));
    const int64_t tailFrom = std::min<int64_t>(c.end, int64_t(c.size));
    if (tailFrom < int64_t(c.size)) {
        EXPECT_TRUE(now.substr(size_t(c.start + c.newLength)) == orig.substr(size_t(c.end)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveTailTest,
    ::testing::Values(TailCase{"grow_mid", 100, 50, 50, 10, false}, TailCase{"grow_replace", 100, 20, 30, 25, true},
                      TailCase{"shrink_mid", 100, 10, 40, 5, false}, TailCase{"delete_last", 100, 90, 100, 0, false},
                      TailCase{"same_length", 100, 10, 20, 10, false},
                      TailCase{"grow_at_end", 100, 100, 100, 7, false},
                      TailCase{"grow_many_blocks", (size_t(3) << 20) + 17, 100, 100, 5, false},
                      TailCase{"shrink_many_blocks", (size_t(3) << 20) + 17, 100, 1000, 0, false},
                      TailCase{"grow_big_blocks", (size_t(9) << 20) + 3, 5, 6, 4000, true},
                      TailCase{"tail_one_block", (size_t(1) << 20) + 10, 10, 10, 3, false},
                      TailCase{"shrink_to_empty", 50, 0, 50, 0, true}),
    [](const ::testing::TestParamInfo<TailCase>& i) { return std::string(i.param.name); });

TEST(MoveTail, GrowingLeavesTheOpenedRangeAsItWas)
{
    const std::string orig = Pattern(100);
    WorkFile w(orig);
    ASSERT_TRUE(w.file.MoveTail(50, 50, 10, false));
    const std::string now = w.Bytes();
    ASSERT_EQ(now.size(), 110u);
    EXPECT_EQ(now.substr(60), orig.substr(50));
    EXPECT_EQ(now.substr(50, 10), orig.substr(50, 10));
}

TEST(MoveTail, EndBeyondTheFileOnlyExtendsIt)
{
    WorkFile w("abc");
    ASSERT_TRUE(w.file.MoveTail(10, 10, 4, false));
    EXPECT_EQ(w.Bytes(), std::string("abc") + std::string(4, '\0'));
}

TEST(MoveTail, EqualLengthsDoNothingEvenWithoutAFile)
{
    zvFile f;
    bool touched = false;
    EXPECT_TRUE(f.MoveTail(3, 8, 5, true, &touched));
    EXPECT_FALSE(touched);
    EXPECT_FALSE(f.MoveTail(3, 8, 6, true, &touched));  // no handle: a failure, not a success
}

struct BytesCase {
    const char* name;
    std::string before;
    int64_t start, end;
    std::string with;
    std::string after;
};

class ReplaceBytesTest : public ::testing::TestWithParam<BytesCase> {};

TEST_P(ReplaceBytesTest, Result)
{
    const BytesCase& c = GetParam();
    WorkFile w(c.before);
    std::vector<char> bytes(c.with.begin(), c.with.end());
    bool touched = false;
    ASSERT_TRUE(w.file.ReplaceBytes(&bytes, int64_t(bytes.size()), c.start, c.end, &touched));
    EXPECT_TRUE(touched);
    EXPECT_EQ(w.Bytes(), c.after);
    EXPECT_EQ(w.file.GetLength(), int64_t(c.after.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceBytesTest,
    ::testing::Values(BytesCase{"insert_front", "world", 0, 0, "hello ", "hello world"},
                      BytesCase{"insert_end", "hello", 5, 5, "!", "hello!"},
                      BytesCase{"longer", "a-b", 1, 2, "<=>", "a<=>b"},
                      BytesCase{"shorter", "a<=>b", 1, 4, "-", "a-b"},
                      BytesCase{"same", "abcd", 1, 3, "XY", "aXYd"},
                      BytesCase{"delete", "abcdef", 2, 4, "", "abef"},
                      BytesCase{"delete_all", "abcdef", 0, 6, "", ""}),
    [](const ::testing::TestParamInfo<BytesCase>& i) { return std::string(i.param.name); });

TEST(WriteText, EncodesInTheFilesEncodingAndMovesTheEnd)
{
    WorkFile w(Encode(L"\uFEFFab", 6), 6);
    std::vector<wchar_t> text = {L'x', 0x1F600, L'y'};
    int64_t end = 4;
    ASSERT_TRUE(w.file.WriteText(text, 2, 2, &end));
    EXPECT_EQ(end, 8);
    EXPECT_EQ(w.Bytes(), Encode(L"\uFEFFx\U0001F600b", 6));

    WorkFile d(Pattern(30));
    std::vector<wchar_t> none;
    int64_t dEnd = 20;
    ASSERT_TRUE(d.file.WriteText(none, 0, 10, &dEnd));
    EXPECT_EQ(dEnd, 10);
    EXPECT_EQ(d.Bytes(), Pattern(30).substr(0, 10) + Pattern(30).substr(20));
}

// ---- alignment -------------------------------------------------------------------

struct AlignCase {
    const char* name;
    int32_t kind;
    std::wstring text;   // the file's text, encoded in the kind
    int64_t position;
    int64_t forward, backward;
};

class AlignTest : public ::testing::TestWithParam<AlignCase> {};

TEST_P(AlignTest, BothDirections)
{
    const AlignCase& c = GetParam();
    WorkFile w(Encode(c.text, c.kind), c.kind);
    ASSERT_EQ(w.file.Handle().Seek(1), 1);
    int64_t p = c.position;
    EXPECT_EQ(w.file.AlignToCharBoundary(&p, false), c.forward);
    EXPECT_EQ(p, c.forward);
    p = c.position;
    EXPECT_EQ(w.file.AlignToCharBoundary(&p, true), c.backward);
    EXPECT_EQ(w.file.Handle().Tell(), 1);  // the file position is kept
}

const std::wstring kManyHan = L"a" + std::wstring(3000, L'\u4E2D');

INSTANTIATE_TEST_SUITE_P(
    Cases, AlignTest,
    ::testing::Values(
        // UTF-8: a (0) é (1-2) € (3-5) b (6)
        AlignCase{"utf8_inside_three_byte", 4, L"a\u00E9\u20ACb", 4, 6, 3},
        AlignCase{"utf8_after_ascii", 4, L"a\u00E9\u20ACb", 1, 1, 1},
        AlignCase{"utf8_end", 4, L"a\u00E9\u20ACb", 7, 7, 7},
        AlignCase{"utf16_odd", 5, L"abcdef", 5, 6, 6},
        AlignCase{"utf32_odd", 7, L"abcdef", 5, 8, 8},
        // UTF-16 LE: a (0-1) pair (2-5) b (6-7)
        AlignCase{"utf16le_inside_pair", 5, L"a\U0001F600b", 4, 6, 2},
        AlignCase{"utf16be_inside_pair", 6, L"a\U0001F600b", 3, 6, 2},
        AlignCase{"utf16_before_pair", 5, L"a\U0001F600b", 2, 2, 2},
        // Shift_JIS: a (0) 表 (1-2, trail byte 0x5C) b (3)
        AlignCase{"sjis_trail_byte", 25, L"a\u8868b", 2, 3, 1},
        AlignCase{"sjis_lead_byte", 25, L"a\u8868b", 1, 1, 1},
        // GBK: a then 3000 double-byte characters without a single-byte one
        AlignCase{"gbk_far_from_ascii", 28, kManyHan, 4002, 4003, 4001},
        AlignCase{"gbk_on_boundary", 28, kManyHan, 5001, 5001, 5001},
        AlignCase{"latin1_unchanged", 10, L"\u00E9\u00E9\u00E9", 2, 2, 2}),
    [](const ::testing::TestParamInfo<AlignCase>& i) { return std::string(i.param.name); });

TEST(Align, ShiftedEbcdicStartsAtTheShiftOut)
{
    // EBCDIC Japanese with shift bytes: "ab" then two double-byte characters
    const std::string bytes = Encode(L"ab\u65E5\u672Cc", 70);
    ASSERT_EQ(bytes.size(), 2u + 1 + 4 + 1 + 1);
    ASSERT_EQ(bytes[2], '\x0E');
    WorkFile w(bytes, 70);
    int64_t p = 5;
    EXPECT_EQ(w.file.AlignToCharBoundary(&p, true), 2);
    p = 1;
    EXPECT_EQ(w.file.AlignToCharBoundary(&p, true), 1);
    p = 8;  // after the shift-in
    EXPECT_EQ(w.file.AlignToCharBoundary(&p, true), 8);
}

// ---- segments ----------------------------------------------------------------------

TEST(ReadSegment, NeverCutsACharacter)
{
    WorkFile u8(Encode(L"a\u00E9\u20ACb", 4));
    std::vector<wchar_t> text;
    std::vector<int32_t> offsets;
    int64_t start = 0, end = -1;
    ASSERT_TRUE(u8.file.ReadSegment(text, 4, &start, &end, &offsets));
    EXPECT_EQ(Text(text), L"a\u00E9");
    EXPECT_EQ(end, 3);
    EXPECT_EQ(offsets, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(u8.file.Handle().Tell(), 3);
    start = end;
    ASSERT_TRUE(u8.file.ReadSegment(text, 100, &start, &end));
    EXPECT_EQ(Text(text), L"\u20ACb");
    EXPECT_EQ(end, 7);

    WorkFile u16(Encode(L"a\U0001F600b", 5), 5);
    start = 0;
    ASSERT_TRUE(u16.file.ReadSegment(text, 4, &start, &end));
    EXPECT_EQ(Text(text), L"a");
    EXPECT_EQ(end, 2);

    WorkFile gbk(Encode(L"\u4E2D\u4E2D\u4E2D", 28), 28);
    start = 1;
    ASSERT_TRUE(gbk.file.ReadSegment(text, 3, &start, &end));
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 4);
    EXPECT_EQ(Text(text), L"\u4E2D");
}

TEST(ReadSegment, EmptyCountAndEndOfFile)
{
    WorkFile w("abc");
    std::vector<wchar_t> text = {L'z'};
    int64_t start = 1, end = 99;
    ASSERT_TRUE(w.file.ReadSegment(text, 0, &start, &end));
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 99);
    text = {L'z'};
    start = 3;
    ASSERT_TRUE(w.file.ReadSegment(text, 10, &start, &end));
    EXPECT_EQ(end, 3);
    EXPECT_EQ(Text(text), L"z");
    // a file cut inside its last character still reads to its end
    WorkFile cut(std::string("ab\xE2\x82", 4));
    start = 0;
    ASSERT_TRUE(cut.file.ReadSegment(text, 100, &start, &end));
    EXPECT_EQ(end, 4);
}

TEST(ReadByteSegment, OddCountInUtf16AndAlignedEnd)
{
    WorkFile w16(Encode(L"abcd", 5), 5);
    std::vector<char> bytes;
    std::vector<int32_t> offsets;
    int64_t start = 0, end = 0;
    ASSERT_TRUE(w16.file.ReadByteSegment(bytes, 3, &start, &end, &offsets));
    EXPECT_EQ(end, 4);
    ASSERT_EQ(bytes.size(), 4u);
    EXPECT_EQ(bytes[3], '\0');
    EXPECT_EQ(offsets, (std::vector<int32_t>{0, 1, 2, 3, 4}));

    WorkFile w8(Encode(L"a\u20ACb", 4));
    start = 0;
    ASSERT_TRUE(w8.file.ReadByteSegment(bytes, 3, &start, &end));
    EXPECT_EQ(end, 1);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "a");
}

// ---- positions ---------------------------------------------------------------------

TEST(CharIndexToByteOffset, FixedWidthAndConverted)
{
    WorkFile w16(Encode(L"\uFEFFabc", 5), 5);
    std::vector<wchar_t> plain(20, L'x');
    EXPECT_EQ(w16.file.CharIndexToByteOffset(10, 2, plain), 22);
    std::vector<wchar_t> pair = {L'a', 0x1F600, L'b'};
    EXPECT_EQ(w16.file.CharIndexToByteOffset(2, 2, pair), 8);

    WorkFile w8("x");
    std::vector<wchar_t> text = {L'a', 0xE9, 0x20AC, L'b'};
    const int64_t expected[] = {100, 101, 103, 106, 107};
    for (int64_t i = 0; i <= 4; ++i)
        EXPECT_EQ(w8.file.CharIndexToByteOffset(i, 100, text), expected[i]) << i;
    EXPECT_EQ(w8.file.CharIndexToByteOffset(5, 100, text), -1);
    // a changed text of the same length is converted again
    text[1] = L'e';
    EXPECT_EQ(w8.file.CharIndexToByteOffset(3, 100, text), 105);
    EXPECT_EQ(w8.file.CharIndexToByteOffset(0, 7, std::vector<wchar_t>()), 7);

    zvFile closed;
    EXPECT_EQ(closed.CharIndexToByteOffset(0, 0, text), -1);
}

TEST(DetectBOM, Marks)
{
    const struct {
        std::string bytes;
        int32_t kind;
    } cases[] = {
        {"\xEF\xBB\xBF" "x", 4}, {std::string("\xFF\xFE\0\0", 4), 5}, {"\xFF\xFE" "a", 5}, {"\xFE\xFF", 6},
        {std::string("\0\0\xFE\xFF", 4), 8}, {"", 0}, {"\xEF\xBB", 0}, {"abcd", 0},
    };
    for (const auto& c : cases) {
        WorkFile w(c.bytes);
        w.file.Handle().Seek(int64_t(c.bytes.size()) / 2);
        const wxFileOffset before = w.file.Handle().Tell();
        EXPECT_EQ(w.file.DetectBOM(), c.kind);
        EXPECT_EQ(w.file.Handle().Tell(), before);
    }
}

TEST(Length, CachedUntilTheSizeChanges)
{
    WorkFile w("12345");
    EXPECT_EQ(w.file.GetLength(), 5);
    zvtest::WriteFile(w.path + ".x", "");  // unrelated
    ASSERT_TRUE(w.file.Truncate(2));
    EXPECT_EQ(w.file.GetLength(), 2);
    EXPECT_EQ(w.Bytes(), "12");
    zvFile closed;
    EXPECT_EQ(closed.GetLength(), -1);
    EXPECT_FALSE(closed.Truncate(0));
}

TEST(GrowReplaceBuffer, GrowsOnlyWhenNeeded)
{
    std::vector<char> b(10, 'x');
    char* data = nullptr;
    EXPECT_FALSE(GrowReplaceBuffer(b, &data, 5, 5, 10));
    EXPECT_EQ(data, nullptr);
    EXPECT_TRUE(GrowReplaceBuffer(b, &data, 5, 6, 10));
    EXPECT_EQ(b.size(), 10u + 999999u);
    EXPECT_EQ(data, b.data());
    EXPECT_EQ(b[10], '\0');
}

// ---- a full file system ------------------------------------------------------------

class FullDisk : public ::testing::Test {
protected:
    zvtest::TempDir dir;
    std::string mountPoint = dir.file("small");
    bool mounted = false;

    void SetUp() override
    {
        mkdir(mountPoint.c_str(), 0700);
        if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=1m") != 0)
            GTEST_SKIP() << "cannot mount a small file system here";
        mounted = true;
    }
    void TearDown() override
    {
        if (mounted)
            umount2(mountPoint.c_str(), MNT_DETACH);
    }
};

TEST_F(FullDisk, GrowingFailsBeforeAnythingMoves)
{
    const std::string path = mountPoint + "/f.txt";
    const std::string orig = Pattern(700 * 1024);
    zvtest::WriteFile(path, orig);
    zvFile f;
    ASSERT_TRUE(f.Open(wxString(path).wc_str(), wxFile::read_write));
    bool touched = false;
    EXPECT_FALSE(f.MoveTail(10, 10, 600 * 1024, true, &touched));
    std::vector<char> bytes(600 * 1024, 'z');
    EXPECT_FALSE(f.ReplaceBytes(&bytes, int64_t(bytes.size()), 0, 5));
    f.Close();
    EXPECT_TRUE(zvtest::ReadFile(path) == orig);
}

TEST_F(FullDisk, AShortWriteIsAFailure)
{
    const std::string path = mountPoint + "/g.txt";
    zvtest::WriteFile(path, "abc");
    zvFile f;
    ASSERT_TRUE(f.Open(wxString(path).wc_str(), wxFile::read_write));
    std::vector<char> big(2 * 1024 * 1024, 'q');
    ASSERT_EQ(f.Handle().Seek(3), 3);
    EXPECT_LT(f.Write(big.data(), big.size()), big.size());
    std::vector<wchar_t> text(2 * 1024 * 1024, L'w');
    int64_t end = 3;
    EXPECT_FALSE(f.WriteText(text, int64_t(text.size()), 0, &end));
    EXPECT_EQ(end, 3);
}
