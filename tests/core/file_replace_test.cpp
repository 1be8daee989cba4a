// Replace over the working file on real files: literal, case-insensitive,
// whole words, regular expressions, matches across block edges, growing and
// shrinking runs, UTF-16, one change batch per run, and a full disk.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "FindReplace/zvFindOptions.h"
#include "FindReplace/zvLegacyREFind.h"
#include "TestEnv.h"
#include "util/zvConverter.h"
#include "zvFile.h"
#include "zvUndo.h"

namespace {

// Remembers the batch calls a replace makes (the history itself is tested
// with the document).
class BatchLog : public Undoable {
public:
    struct Change {
        int64_t position, removed, inserted;
        std::string removedBytes, insertedBytes;
        bool convert;
        int64_t line;
        uint8_t atLineStart;
    };
    int begins = 0, commits = 0, discards = 0;
    bool discardReset = false;
    int32_t commitFlags = -1;
    std::vector<Change> changes;

    bool AddStep(wxView*, int32_t, int64_t, uint8_t, uint8_t, int64_t, int64_t, int32_t, int32_t) override
    {
        return true;
    }
    bool Replace(wxView*, int32_t, int64_t, const void*, int64_t, LCIEditRecord*, uint8_t, uint8_t, int64_t,
                 int64_t, int32_t, int32_t) override
    {
        return true;
    }
    bool ReplaceEncoded(wxView*, int32_t, int64_t, const void*, int64_t, LCIEditRecord*, uint8_t, uint8_t,
                        int64_t, int64_t, int32_t, int32_t) override
    {
        return true;
    }
    void CloseGroups(wxView*) override {}
    int64_t Undo(wxView*) override { return -1; }
    int64_t Redo(wxView*) override { return -1; }
    void ResetUndo(bool) override {}
    void SetSavePoint() override {}
    bool BatchChanges(wxView*, int64_t, bool begin, int64_t, uint8_t, int32_t flags) override
    {
        if (begin) {
            ++begins;
        } else {
            ++commits;
            commitFlags = flags;
        }
        return true;
    }
    void DiscardBatch(bool reset) override
    {
        ++discards;
        discardReset = reset;
    }
    bool RecordChange(wxView*, int64_t position, int64_t removed, int64_t inserted, const char* removedBytes,
                      const char* insertedBytes, bool convert, LCIEditRecord* rec) override
    {
        changes.push_back({position, removed, inserted, std::string(removedBytes, size_t(removed)),
                           std::string(insertedBytes, size_t(inserted)), convert, rec ? rec->line : -1,
                           rec ? rec->atLineStart : uint8_t(0)});
        return true;
    }
};

struct Work {
    zvtest::TempDir dir;
    std::string path;
    zvFile file;

    explicit Work(const std::string& bytes, int32_t kind = 4, const std::string& folder = "")
    {
        path = (folder.empty() ? dir.path() : folder) + "/work.txt";
        zvtest::WriteFile(path, bytes);
        EXPECT_TRUE(file.Open(wxString(path).wc_str(), wxFile::read_write));
        file.SetEncodingKind(kind);
    }
    std::string Bytes() { return zvtest::ReadFile(path); }
};

FindOptions Options(const std::wstring& find, const std::wstring& replace, uint64_t flags = FindFlags::MatchCase)
{
    FindOptions o;
    o.SetFindString(wxString(find));
    o.SetReplaceString(wxString(replace));
    o.flags = flags;
    return o;
}

int64_t ReplaceAll(zvFile& f, FindOptions& o, Undoable* rec = nullptr, int32_t rescan = 1,
                   int64_t start = 0, int64_t end = INT64_MAX)
{
    return f.ReplaceAll(nullptr, start, end, -1, 0, false, nullptr, rescan, o, rec, false, nullptr, nullptr, 1, -1);
}

std::string Utf16(const std::wstring& s) { return WideToEncodedBytes(wxString(s), 5); }

} // namespace

struct LiteralCase {
    const char* name;
    std::string before;
    std::wstring find, replace;
    uint64_t flags;
    int64_t count;
    std::string after;
};

class LiteralTest : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(LiteralTest, Result)
{
    const LiteralCase& c = GetParam();
    Work w(c.before);
    FindOptions o = Options(c.find, c.replace, c.flags);
    EXPECT_EQ(ReplaceAll(w.file, o), c.count);
    EXPECT_EQ(w.Bytes(), c.after);
    EXPECT_EQ(w.file.GetLength(), int64_t(c.after.size()));
}

const uint64_t kCase = FindFlags::MatchCase;
const uint64_t kWord = FindFlags::MatchWord | FindFlags::MatchCase;

INSTANTIATE_TEST_SUITE_P(
    Cases, LiteralTest,
    ::testing::Values(
        LiteralCase{"grow", "a-a-a", L"a", L"bbb", kCase, 3, "bbb-bbb-bbb"},
        LiteralCase{"shrink", "xabyabzab", L"ab", L"", kCase, 3, "xyz"},
        LiteralCase{"same_length", "one two one", L"one", L"ONE", kCase, 2, "ONE two ONE"},
        LiteralCase{"no_match", "nothing here", L"zz", L"y", kCase, 0, "nothing here"},
        LiteralCase{"ascii_fold", "Hello HELLO hello", L"hello", L"bye", 0, 3, "bye bye bye"},
        LiteralCase{"match_case", "Hello HELLO hello", L"hello", L"bye", kCase, 1, "Hello HELLO bye"},
        LiteralCase{"utf8_fold_decoded", "a\xC3\x89" "b\xC3\xA9" "c", L"\u00E9", L"X", 0, 2, "aXbXc"},
        LiteralCase{"utf8_fold_keeps_others", "\xE3\xA9\x80 \xC3\x89", L"\u00C9", L"E", 0, 1, "\xE3\xA9\x80 E"},
        LiteralCase{"whole_word", "cat concatenate cat_1 cat9 cat\xC3\xA9 cat. cat", L"cat", L"dog", kWord, 3,
                    "dog concatenate cat_1 cat9 cat\xC3\xA9 dog. dog"},
        LiteralCase{"whole_word_start", "cat x", L"cat", L"dog", kWord, 1, "dog x"},
        LiteralCase{"preserve_case", "WORD word Word", L"word", L"term",
                    FindFlags::PreserveCase, 3, "TERM term term"}),
    [](const ::testing::TestParamInfo<LiteralCase>& i) { return std::string(i.param.name); });

TEST(Replace, RescanFindsOverlappingCandidates)
{
    Work a("aaab");
    FindOptions o = Options(L"aab", L"X");
    EXPECT_EQ(ReplaceAll(a.file, o, nullptr, 1), 1);
    EXPECT_EQ(a.Bytes(), "aX");
    Work b("aaab");
    EXPECT_EQ(ReplaceAll(b.file, o, nullptr, 0), 0);
    EXPECT_EQ(b.Bytes(), "aaab");
}

TEST(Replace, GrowingAcrossManyBlocks)
{
    Work w(std::string(3000000, 'a'));
    FindOptions o = Options(L"a", L"bb");
    EXPECT_EQ(ReplaceAll(w.file, o), 3000000);
    EXPECT_TRUE(w.Bytes() == std::string(6000000, 'b'));
}

TEST(Replace, ShrinkingKeepsTheTail)
{
    std::string text;
    for (int i = 0; i < 700000; ++i)
        text += "ab-";
    Work w(text + "tail");
    FindOptions o = Options(L"ab", L"");
    EXPECT_EQ(ReplaceAll(w.file, o), 700000);
    EXPECT_TRUE(w.Bytes() == std::string(700000, '-') + "tail");
}

TEST(Replace, MatchesAcrossBlockEdges)
{
    const size_t block = size_t(4) << 20;
    for (size_t shift : {1, 2, 3, 5}) {
        std::string text(block - shift, 'x');
        text += " needle ";
        text += std::string(100, 'y');
        Work w(text);
        FindOptions o = Options(L"needle", L"pin", kWord);
        EXPECT_EQ(ReplaceAll(w.file, o), 1) << shift;
        EXPECT_EQ(w.Bytes().substr(block - shift, 5), " pin ") << shift;
    }
    // the unit before a block's first unit still decides whole words
    std::string text(block - 1, 'x');
    text += "x cat";
    Work w(text);
    FindOptions o = Options(L"xcat", L"dog", kWord);
    o.SetFindString(L"x cat");
    EXPECT_EQ(ReplaceAll(w.file, o), 0);
    FindOptions word = Options(L"cat", L"dog", kWord);
    std::string glued(block, 'x');
    glued += "cat";
    Work g(glued);
    EXPECT_EQ(ReplaceAll(g.file, word), 0);
}

TEST(Replace, RangeAndEmptyRange)
{
    Work w("aaaaaaaa");
    FindOptions o = Options(L"a", L"b");
    EXPECT_EQ(ReplaceAll(w.file, o, nullptr, 1, 2, 5), 3);
    EXPECT_EQ(w.Bytes(), "aabbbaaa");
    EXPECT_EQ(ReplaceAll(w.file, o, nullptr, 1, 4, 4), 0);
    EXPECT_EQ(w.Bytes(), "aabbbaaa");
}

TEST(Replace, DoubleByteMatchesOnlyWholeCharacters)
{
    // Shift_JIS: the second byte of 表 is a backslash
    const std::string bytes = WideToEncodedBytes(wxString(L"\u8868\\"), 25);
    ASSERT_EQ(bytes, std::string("\x95\x5C\x5C"));
    Work w(bytes, 25);
    FindOptions o = Options(L"\\", L"/");
    EXPECT_EQ(ReplaceAll(w.file, o), 1);
    EXPECT_EQ(w.Bytes(), std::string("\x95\x5C/"));
}

TEST(Replace, Utf16KeepsUntouchedBytes)
{
    // a lone surrogate away from the matches survives unchanged
    std::string bytes = Utf16(L"\uFEFFone ");
    bytes += std::string("\x00\xD8", 2);
    bytes += Utf16(L" two one");
    Work w(bytes, 5);
    FindOptions o = Options(L"one", L"three");
    EXPECT_EQ(ReplaceAll(w.file, o), 2);
    std::string expected = Utf16(L"\uFEFFthree ");
    expected += std::string("\x00\xD8", 2);
    expected += Utf16(L" two three");
    EXPECT_EQ(w.Bytes(), expected);
}

TEST(Replace, Utf16AcrossBlocksAndCaseFolding)
{
    std::wstring text(524285, L'x');
    text += L" N\u00C9EDLE ";
    text += std::wstring(1000, L'y');
    Work w(Utf16(text), 5);
    FindOptions o = Options(L"n\u00E9edle", L"pin", FindFlags::MatchWord);
    EXPECT_EQ(ReplaceAll(w.file, o), 1);
    std::wstring expected(524285, L'x');
    expected += L" pin ";
    expected += std::wstring(1000, L'y');
    EXPECT_TRUE(w.Bytes() == Utf16(expected));
}

TEST(Replace, OneBatchWithEveryChange)
{
    Work w("ab\nxab\nab");
    FindOptions o = Options(L"ab", L"Q\n");
    BatchLog log;
    EXPECT_EQ(ReplaceAll(w.file, o, &log), 3);
    EXPECT_EQ(w.Bytes(), "Q\n\nxQ\n\nQ\n");
    EXPECT_EQ(log.begins, 1);
    EXPECT_EQ(log.commits, 1);
    EXPECT_EQ(log.commitFlags, 1);
    ASSERT_EQ(log.changes.size(), 3u);
    // positions in the file as it was before the run
    EXPECT_EQ(log.changes[0].position, 0);
    EXPECT_EQ(log.changes[1].position, 4);
    EXPECT_EQ(log.changes[2].position, 7);
    EXPECT_EQ(log.changes[1].removedBytes, "ab");
    EXPECT_EQ(log.changes[1].insertedBytes, "Q\n");
    EXPECT_FALSE(log.changes[1].convert);
    // lines of the text as rewritten so far: each replacement adds one
    EXPECT_EQ(log.changes[0].line, 0);
    EXPECT_EQ(log.changes[1].line, 2);
    EXPECT_EQ(log.changes[2].line, 4);
    EXPECT_EQ(log.changes[0].atLineStart, 1);
    EXPECT_EQ(log.changes[1].atLineStart, 0);
}

// The line each change is recorded on counts LF, CR LF and a lone CR as one
// line end each, also where a CR LF pair or the CR before a match falls on
// a block edge.
TEST(Replace, RecordedLinesCountEveryKindOfLineEnd)
{
    std::string text;
    const char* const ends[] = {"\n", "\r\n", "\r", "\r\r\n", "\n\r"};
    for (int i = 0; text.size() < (size_t(3) << 20); ++i) {
        text += std::string(size_t(i * 37 % 90), '.');
        text += ends[i % 5];
        if (i % 997 == 0)
            text += "ab";
        if (i % 1999 == 0)
            text += "\rab";
    }
    std::vector<int64_t> expected;  // line ends before each match
    int64_t lines = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "ab") == 0)
            expected.push_back(lines);
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++lines;
    }
    Work w(text);
    FindOptions o = Options(L"ab", L"Q");
    BatchLog log;
    EXPECT_EQ(ReplaceAll(w.file, o, &log), int64_t(expected.size()));
    ASSERT_EQ(log.changes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(log.changes[i].line, expected[i]) << "change " << i;
}

TEST(Replace, WideRecordsCharacters)
{
    Work w(Utf16(L"\uFEFFab"), 5);
    FindOptions o = Options(L"b", L"cd");
    BatchLog log;
    EXPECT_EQ(ReplaceAll(w.file, o, &log), 1);
    ASSERT_EQ(log.changes.size(), 1u);
    EXPECT_EQ(log.changes[0].position, 4);
    EXPECT_EQ(log.changes[0].removed, 4);
    EXPECT_EQ(log.changes[0].inserted, 8);
    EXPECT_TRUE(log.changes[0].convert);
    EXPECT_TRUE(o.HasFlag(FindFlags::Unicode));
}

TEST(Replace, HexBytes)
{
    Work w(std::string("\x01\x02\x03\x01\x02", 5));
    FindOptions o = Options(L"0102", L"ff");
    o.hex = 1;
    EXPECT_EQ(ReplaceAll(w.file, o), 2);
    EXPECT_EQ(w.Bytes(), std::string("\xFF\x03\xFF", 3));
}

TEST(Replace, ColumnBlock)
{
    Work w("xxab\nabxx\nxxxab\n\txab\n");
    FindOptions o = Options(L"ab", L"Z");
    int64_t endPosition = -1;
    const int64_t n = w.file.Replace(nullptr, 0, 22, -1, 0, false, -1, 2, 4, {}, &endPosition, 1, o, nullptr,
                                     false, nullptr, nullptr, -1, 0, -1);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(w.Bytes(), "xxZ\nabxx\nxxxab\n\txab\n");
    EXPECT_EQ(endPosition, 3);
}

TEST(Replace, RegularExpressions)
{
    Work w("foo12 bar345\nbaz6");
    FindOptions o = Options(L"[0-9]+", L"#", FindFlags::MatchCase | FindFlags::RegExp);
    o.regexType = REGEX_UNIX;
    ASSERT_TRUE(zvRegex::CompileOptions(o, 0x5E, true));
    EXPECT_EQ(ReplaceAll(w.file, o), 3);
    EXPECT_EQ(w.Bytes(), "foo# bar#\nbaz#");
}

TEST(Replace, EmptyRegexMatchMovesOn)
{
    Work w("ab\ncd\n");
    FindOptions o = Options(L"^", L"> ", FindFlags::MatchCase | FindFlags::RegExp);
    o.regexType = REGEX_UNIX;
    ASSERT_TRUE(zvRegex::CompileOptions(o, 0x5E, true));
    EXPECT_EQ(ReplaceAll(w.file, o), 2);
    EXPECT_EQ(w.Bytes(), "> ab\n> cd\n");
}

class ReplaceFullDisk : public ::testing::Test {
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

TEST_F(ReplaceFullDisk, AFailedWriteIsReportedAndTheFileKept)
{
    const std::string text(600 * 1024, 'a');
    Work w(text, 4, mountPoint);
    FindOptions o = Options(L"a", L"bb");
    BatchLog log;
    bool touched = false;
    const int64_t n = w.file.ReplaceAll(nullptr, 0, INT64_MAX, -1, 0, false, nullptr, 1, o, &log, false, &touched,
                                        nullptr, 0, -1);
    EXPECT_EQ(n, -1);
    EXPECT_EQ(log.commits, 0);
    EXPECT_EQ(log.discards, 1);
    EXPECT_TRUE(w.Bytes() == text);
}
