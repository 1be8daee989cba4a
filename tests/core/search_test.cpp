// Searches over real files: literal and regular-expression matches, counts,
// limits, whole words, case folding in UTF-8, UTF-16 and Latin-1, matches
// across block edges, backwards, columns, collection and cancellation.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FindReplace/zvFindOptions.h"
#include "FindReplace/zvLegacyREFind.h"
#include "TestEnv.h"
#include "zvFile.h"

namespace {

enum Flags : uint64_t {
    kCase = FindFlags::MatchCase,
    kWord = FindFlags::MatchWord,
    kRegex = FindFlags::RegExp,
};

std::string Utf16(const std::u16string& text, bool bigEndian, bool bom = true)
{
    std::string out;
    if (bom)
        out += bigEndian ? std::string("\xFE\xFF", 2) : std::string("\xFF\xFE", 2);
    for (char16_t c : text) {
        char hi = char(c >> 8), lo = char(c & 0xFF);
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
}

class SearchFile {
public:
    SearchFile(const std::string& content, int32_t encoding)
    {
        path_ = dir_.file("text");
        zvtest::WriteFile(path_, content);
        wxString p = wxString::FromUTF8(path_);
        EXPECT_TRUE(file_.Open(p.wc_str(), wxFile::read));
        file_.SetEncodingKind(encoding);
    }
    zvFile& File() { return file_; }

    // Options as the find engine prepares them: the record's encoding is the
    // file's, a regular expression is compiled for the width of the file.
    FindOptions Options(const std::wstring& text, uint64_t flags, bool hex = false)
    {
        FindOptions o;
        o.SetFindText(text.c_str());
        o.flags = flags;
        o.hex = hex ? 1 : 0;
        o.SetEncoding(file_.GetEncodingKind());
        if (flags & kRegex) {
            o.regexType = REGEX_UNIX;
            o.SetFlag(FindFlags::Unicode, zvFile::IsWideKind(file_.GetEncodingKind()));
            zvRegex::CompileOptions(o);
        }
        return o;
    }

    int64_t Forward(FindOptions& o, int64_t start, int64_t endLimit = -1, int64_t maxCount = -1,
                    bool firstOnly = false, Abortable* abortable = nullptr, Findable* receiver = nullptr,
                    wchar_t* out = nullptr, int32_t outSize = 0)
    {
        return file_.FindForward(start, endLimit, maxCount, out, outSize, -1, 0, {}, firstOnly, -1, false, o,
                                 abortable, receiver);
    }
    int64_t Backward(FindOptions& o, int64_t start, int64_t lowerLimit = -1, int64_t maxCount = -1,
                     bool firstOnly = false)
    {
        return file_.FindBackward(start, lowerLimit, nullptr, 0, maxCount, firstOnly, false, o);
    }

private:
    zvtest::TempDir dir_;
    std::string path_;
    zvFile file_;
};

struct Case {
    const char* name;
    std::string content;
    int32_t encoding;
    std::wstring find;
    uint64_t flags;
    bool backward;
    int64_t start;
    int64_t limit;     // endLimit forwards, lowerLimit backwards
    int64_t maxCount;
    bool firstOnly;
    int64_t expected;
    int64_t matchLength;  // -1: not checked
};

const std::string kEAcuteUtf8 = "\xC3\xA9";   // é
const std::string kCapEAcuteUtf8 = "\xC3\x89";  // É
const std::string kU3A40 = "\xE3\xA9\x80";    // a CJK character whose bytes begin like a folded é

std::vector<Case> Cases()
{
    return {
        // counts, limits and the n-th match
        {"line feeds before the end limit", "a\nb\nc\nd\ne\n", 4, L"\n", kCase, false, 0, 9, -1, false, 4, 1},
        {"first only stops at the end limit", "abc", 4, L"c", kCase, false, 0, 1, -1, true, -1, -1},
        {"second line feed", "a\nb\nc", 4, L"\n", kCase, false, 0, -1, 2, false, 3, 1},
        {"second line feed ends the file", "a\nb\n", 4, L"\n", kCase, false, 0, -1, 2, false, 4, 0},
        {"fewer matches than asked", "xaxa", 4, L"a", kCase, false, 0, -1, 3, false, -1, -1},
        {"count up to an end limit", "xaxa..", 4, L"a", kCase, false, 0, 5, -1, false, 2, -1},
        {"end limit before the first match", "xxxa", 4, L"a", kCase, false, 0, 2, -1, false, 0, -1},
        {"empty file, first match", "", 4, L"a", 0, false, 0, -1, -1, false, -1, -1},
        {"empty file, counting", "", 4, L"a", 0, false, 0, 10, -1, false, 0, -1},
        {"start behind a match", "abcabc", 4, L"abc", kCase, false, 1, -1, -1, false, 3, 3},
        // whole words
        {"word in a sentence", "the cat sat", 4, L"cat", kWord, false, 0, -1, -1, false, 4, 3},
        {"word at the end", "a cat", 4, L"cat", kWord, false, 0, -1, -1, false, 2, 3},
        {"word inside a word", "concatenate", 4, L"cat", kWord, false, 0, -1, -1, false, -1, -1},
        {"word before an underscore", "cat_1", 4, L"cat", kWord, false, 0, -1, -1, false, -1, -1},
        {"word at the search start", "xcat y", 4, L"cat", kWord, false, 1, -1, -1, false, 1, 3},
        {"word before a UTF-8 letter", "cat" + kEAcuteUtf8 + " cat", 4, L"cat", kWord, false, 0, -1, -1, false, 6, 3},
        // case folding
        {"ASCII folded", "xxHeLLo", 4, L"hello", 0, false, 0, -1, -1, false, 2, 5},
        {"ASCII with match case", "xxHeLLo", 4, L"hello", kCase, false, 0, -1, -1, false, -1, -1},
        {"UTF-8 small finds capital", "x" + kCapEAcuteUtf8 + "y", 4, L"\u00e9", 0, false, 0, -1, -1, false, 1, 2},
        {"UTF-8 capital finds small", "x" + kEAcuteUtf8 + "y", 4, L"\u00c9", 0, false, 0, -1, -1, false, 1, 2},
        {"UTF-8 with match case", "x" + kCapEAcuteUtf8 + "y", 4, L"\u00e9", kCase, false, 0, -1, -1, false, -1, -1},
        {"UTF-8 never inside another character", kU3A40 + "a" + kEAcuteUtf8, 4, L"\u00e9", 0, false, 0, -1, -1,
         false, 4, 2},
        {"UTF-8 other character alone", kU3A40 + kU3A40, 4, L"\u00e9", 0, false, 0, -1, -1, false, -1, -1},
        {"UTF-8 count of folded letters", kEAcuteUtf8 + kCapEAcuteUtf8 + kU3A40 + kEAcuteUtf8, 4, L"\u00c9", 0,
         false, 0, 100, -1, false, 3, -1},
        {"Latin-1 small finds capital", "x\xC9y", 10, L"\u00e9", 0, false, 0, -1, -1, false, 1, 1},
        {"Latin-1 with match case", "x\xC9y", 10, L"\u00e9", kCase, false, 0, -1, -1, false, -1, -1},
        {"UTF-16 LE folded", Utf16(u"x\u00c9y", false), 5, L"\u00e9", 0, false, 2, -1, -1, false, 4, 2},
        {"UTF-16 BE folded", Utf16(u"x\u00c9y", true), 6, L"\u00e9", 0, false, 2, -1, -1, false, 4, 2},
        {"UTF-16 LE with match case", Utf16(u"x\u00c9y", false), 5, L"\u00e9", kCase, false, 2, -1, -1, false, -1,
         -1},
        {"UTF-16 LE count", Utf16(u"ab\u4e0aab", false), 5, L"ab", kCase, false, 2, 100, -1, false, 2, -1},
        {"UTF-16 BE beyond the BMP", Utf16(u"a\U0001F600b", true), 6, L"b", kCase, false, 2, -1, -1, false, 8, 2},
        // UTF-16 and UTF-32 bytes compared whole units at a time
        {"UTF-16 LE bytes across units are no match", Utf16(u"\u6120\u6200\u4100", false), 5, L"ab", kCase, false,
         2, -1, -1, false, -1, -1},
        {"UTF-16 LE match after bytes across units", Utf16(u"\u6120\u6200\u4100ab", false), 5, L"ab", kCase, false,
         2, -1, -1, false, 8, 4},
        {"UTF-16 LE folded ASCII across units is no match", Utf16(u"\u4100\u0100", false), 5, L"a", 0, false, 2, -1,
         -1, false, -1, -1},
        {"UTF-16 BE folded ASCII", Utf16(u"x\u0141bC", true), 6, L"Bc", 0, false, 2, -1, -1, false, 6, 4},
        {"UTF-16 LE folded ASCII never a wider letter", Utf16(u"\u0141", false), 5, L"a", 0, false, 2, -1, -1, false,
         -1, -1},
        {"UTF-16 LE pair beyond the BMP", Utf16(u"a\U0001F600b", false), 5, L"\U0001F600", kCase, false, 2, -1, -1,
         false, 4, 4},
        {"UTF-32 LE", std::string("\xFF\xFE\0\0a\0\0\0B\0\0\0", 12), 7, L"b", 0, false, 4, -1, -1, false, 8, 4},
        {"UTF-32 BE", std::string("\0\0\xFE\xFF\0\0\0a\0\0\0b", 12), 8, L"b", kCase, false, 4, -1, -1, false, 8,
         4},
        {"backward UTF-16 LE bytes across units", Utf16(u"\u6120\u6200\u4100", false), 5, L"ab", kCase, true, 8,
         -1, -1, false, -1, -1},
        // regular expressions (Unix syntax)
        {"regex repeat", "xxaaab", 4, L"a+b", kRegex, false, 0, -1, -1, false, 2, 4},
        {"regex repeat gives back", "aaab", 4, L"a+ab", kRegex, false, 0, -1, -1, false, 0, 4},
        {"regex line start after a break", "a\nb", 4, L"^b", kRegex, false, 0, -1, -1, false, 2, 1},
        {"regex line start at the file start", "ab", 4, L"^a", kRegex, false, 0, -1, -1, false, 0, 1},
        {"regex line start at the search start", "xa\nab", 4, L"^a", kRegex, false, 3, -1, -1, false, 3, 1},
        {"regex not a line start", "xab", 4, L"^a", kRegex, false, 1, -1, -1, false, -1, -1},
        {"regex class and end", "id=42;", 4, L"[0-9]+", kRegex, false, 0, -1, -1, false, 3, 2},
        {"regex end of line", "ab\ncd", 4, L"b$", kRegex, false, 0, -1, -1, false, 1, 1},
        {"regex folded", "xABC", 4, L"a.c", kRegex, false, 0, -1, -1, false, 1, 3},
        {"regex whole word", "abc ab", 4, L"ab", kRegex | kWord, false, 0, -1, -1, false, 4, 2},
        {"regex UTF-8 folded non-ASCII", "x" + kCapEAcuteUtf8 + "t", 4, L"\u00e9t", kRegex, false, 0, -1, -1, false,
         1, 3},
        {"regex UTF-8 never inside another character", kU3A40 + "x", 4, L"\u00e9", kRegex, false, 0, -1, -1, false,
         -1, -1},
        {"regex UTF-16 LE", Utf16(u"zzab1", false), 5, L"b[0-9]", kRegex, false, 2, -1, -1, false, 8, 4},
        {"regex count", "a1 b22 c333", 4, L"[0-9]+", kRegex, false, 0, 100, -1, false, 3, -1},
        {"regex star gives back", "took 129 ms\ntook 9 ms\ntook 12 ms\n", 4, L"took [0-9]*9 ms", kRegex | kCase,
         false, 0, 100, -1, false, 2, -1},
        {"regex star gives back, Latin-1", "took 129 ms\ntook 9 ms\n", 10, L"took [0-9]*9 ms", kRegex | kCase,
         false, 0, 100, -1, false, 2, -1},
        // literals every match begins with or holds: looked for before the matcher runs
        {"regex required text only on a later line", "took 1 ms\nx9 ms\n", 4, L"took [0-9]*9 ms", kRegex | kCase,
         false, 0, 100, -1, false, 0, -1},
        {"regex required text after a miss on the line", "took 9 mx took 19 ms\n", 4, L"took [0-9]*9 ms",
         kRegex | kCase, false, 0, -1, -1, false, 10, 10},
        {"regex required text folded", "x\nTOOK 19 MS\n", 4, L"took [0-9]*9 ms", kRegex, false, 0, 100, -1, false, 1,
         -1},
        {"regex required text in UTF-16", Utf16(u"took 1 ms\ntook 19 ms\n", false), 5, L"took [0-9]*9 ms",
         kRegex | kCase, false, 2, 100, -1, false, 1, -1},
        {"regex leading literal a star makes optional", "xac", 4, L"ab*c", kRegex, false, 0, -1, -1, false, 1, 2},
        {"regex leading literal a plus repeats", "abbbc abc", 4, L"ab+c", kRegex, false, 0, 100, -1, false, 2, -1},
        {"regex literals in alternatives are not required", "xaby xcdy", 4, L"x(ab|cd)y", kRegex, false, 0, 100, -1,
         false, 2, -1},
        {"regex top-level bar", "abd acd", 4, L"ab|cd", kRegex, false, 0, 100, -1, false, 2, -1},
        {"regex class taking a line end", "a\nb", 4, L"a[^z]b", kRegex, false, 0, 100, -1, false, 1, -1},
        {"regex negated digit taking a line end", "ab1\n9 ms", 4, L"b1\\D9 ms", kRegex, false, 0, 100, -1, false, 1,
         -1},
        // empty matches end
        {"empty-matching star counts and ends", "abab", 4, L"x*", kRegex, false, 0, 100, -1, false, 4, -1},
        {"line starts counted", "a\nb\n", 4, L"^", kRegex, false, 0, 100, -1, false, 3, -1},
        // hex
        {"hex bytes", "xx\x41\x42", 4, L"4142", kCase, false, 0, -1, -1, false, 2, 2},
        // backwards
        {"backward last match", "abcabc", 4, L"abc", kCase, true, 6, -1, -1, false, 3, 3},
        {"backward never past the start", "abcabc", 4, L"abc", kCase, true, 5, -1, -1, false, 0, 3},
        {"backward whole word", "cat concat", 4, L"cat", kWord, true, 10, -1, -1, false, 0, 3},
        {"backward folded UTF-8", "\xC3\x89" "a" "\xC3\xA9" "b", 4, L"\u00c9", 0, true, 6, -1, -1, false, 3, 2},
        {"backward second match", "a\nb\nc\n", 4, L"\n", kCase, true, 6, -1, 2, false, 3, 1},
        {"backward count to a lower limit", "a\nb\nc\n", 4, L"\n", kCase, true, 6, 2, -1, false, 2, -1},
        {"backward regex", "ab1 ab2 x", 4, L"ab[0-9]", kRegex, true, 9, -1, -1, false, 4, 3},
        {"backward regex line start", "ab\nab\n", 4, L"^ab", kRegex, true, 6, -1, -1, false, 3, 2},
        {"backward regex at the file start", "abxx", 4, L"^ab", kRegex, true, 4, -1, -1, false, 0, 2},
        {"backward UTF-16 BE", Utf16(u"abab", true), 6, L"ab", kCase, true, 10, -1, -1, false, 6, 4},
        {"backward empty-matching pattern ends", "abc", 4, L"x*", kRegex, true, 3, 0, -1, false, 3, -1},
    };
}

class SearchCases : public ::testing::TestWithParam<Case> {};

TEST_P(SearchCases, GivesTheExpectedOffsetOrCount)
{
    const Case& c = GetParam();
    SearchFile f(c.content, c.encoding);
    bool hex = std::string(c.name).rfind("hex", 0) == 0;
    FindOptions o = f.Options(c.find, c.flags, hex);
    o.matchLength = 12345;
    int64_t r = c.backward ? f.Backward(o, c.start, c.limit, c.maxCount, c.firstOnly)
                           : f.Forward(o, c.start, c.limit, c.maxCount, c.firstOnly);
    EXPECT_EQ(r, c.expected) << c.name;
    if (c.matchLength >= 0) {
        EXPECT_EQ(int64_t(o.matchLength), c.matchLength) << c.name;
    }
    EXPECT_EQ(o.HasFlag(FindFlags::Unicode), zvFile::IsWideKind(c.encoding)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, SearchCases, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string n;
                             for (char ch : std::string(info.param.name))
                                 n += isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return n;
                         });

// Matches that straddle the edges of the blocks read, in every direction
// and unit width.
TEST(SearchBlocks, MatchAcrossBlockEdgesIsFound)
{
    for (int32_t enc : {4, 5, 6}) {
        for (int64_t edge : {int64_t(1) << 20, int64_t(2) << 20}) {
            for (int64_t shift = -5; shift <= 1; shift += 2) {
                // filler of two-byte characters in UTF-8, so characters meet the edge too
                std::u16string text;
                const int unit = enc == 4 ? 1 : 2;
                int64_t pos = unit == 2 ? 2 : 0;
                int64_t needleAt = edge + shift * unit - (unit == 2 ? 0 : 0);
                while (pos < needleAt) {
                    if (enc == 4 && needleAt - pos >= 2) {
                        text += u'\u00e9';
                        pos += 2;
                    } else {
                        text += u'x';
                        pos += unit;
                    }
                }
                int64_t at = pos;
                text += u"Needle";
                for (int k = 0; k < 100; ++k)
                    text += u"zz";
                std::string bytes;
                if (enc == 4) {
                    for (char16_t ch : text)
                        bytes += ch == u'\u00e9' ? std::string("\xC3\xA9") : std::string(1, char(ch));
                } else {
                    bytes = Utf16(text, enc == 6);
                }
                SearchFile f(bytes, enc);
                FindOptions o = f.Options(L"needle", 0);
                SCOPED_TRACE(testing::Message() << "enc " << enc << " edge " << edge << " shift " << shift);
                EXPECT_EQ(f.Forward(o, 0), at);
                EXPECT_EQ(f.Backward(o, int64_t(bytes.size())), at);
                EXPECT_EQ(f.Forward(o, 0, int64_t(bytes.size())), 1);
                FindOptions w = f.Options(L"needle", kWord);
                EXPECT_EQ(f.Forward(w, 0), -1);  // 'x' or 'é' in front: no word start
                FindOptions re = f.Options(L"ne+dle", kRegex);
                EXPECT_EQ(f.Forward(re, 0), at);
                EXPECT_EQ(f.Backward(re, int64_t(bytes.size())), at);
                FindOptions group = f.Options(L"n(ee)dle", kRegex);
                EXPECT_EQ(f.Forward(group, 0), at);
                FindOptions later = f.Options(L"n[a-z]*le z", kRegex);
                EXPECT_EQ(f.Forward(later, 0, int64_t(bytes.size())), 0);  // no space after it
                FindOptions tail = f.Options(L"[a-z]e+dle", kRegex);
                EXPECT_EQ(f.Forward(tail, 0, int64_t(bytes.size())), 1);
            }
        }
    }
}

TEST(SearchBlocks, ManyMatchesCountedOnceEach)
{
    std::string content;
    for (int i = 0; i < 300000; ++i)
        content += "line " + std::to_string(i) + "\r\n";
    SearchFile f(content, 4);
    FindOptions o = f.Options(L"\r\n", kCase);
    EXPECT_EQ(f.Forward(o, 0, int64_t(content.size())), 300000);
    EXPECT_EQ(f.Backward(o, int64_t(content.size()), 0), 300000);
    FindOptions n = f.Options(L"LINE 29999", 0);
    EXPECT_EQ(f.Forward(n, 0, int64_t(content.size())), 11);  // 29999 and 299990-299999
    FindOptions r = f.Options(L"^line 1234[0-9]", kRegex);
    EXPECT_EQ(f.Forward(r, 0, int64_t(content.size())), 110);  // 12340..12349 and 123400..123499
    EXPECT_EQ(f.Backward(r, int64_t(content.size()), 0), 110);
    // literals that only some lines hold after the leading ones
    FindOptions t = f.Options(L"ine [0-9]*99", kRegex);
    EXPECT_EQ(f.Forward(t, 0, int64_t(content.size())), 11073);  // the numbers holding 99
}

struct StopAfterFirst : Abortable {
    bool IsAborted() const override { return true; }
};

struct Ranges : Findable {
    std::vector<std::pair<int64_t, int64_t>> found;
    bool AddFoundRange(zvView*, int64_t start, int64_t end) override
    {
        found.emplace_back(start, end);
        return true;
    }
};

TEST(SearchCounting, AbortEndsWithTheCountSoFar)
{
    SearchFile f("ab ab ab ab", 4);
    FindOptions o = f.Options(L"ab", kCase);
    StopAfterFirst stop;
    EXPECT_EQ(f.Forward(o, 0, 11, -1, false, &stop), 1);
}

TEST(SearchCounting, AbortAtBlockEndsWithFlag)
{
    std::string content(3 << 20, 'x');
    SearchFile f(content, 4);
    FindOptions o = f.Options(L"y", kCase);
    o.SetFlag(FindFlags::PollAbort);
    StopAfterFirst stop;
    EXPECT_EQ(f.Forward(o, 0, int64_t(content.size()), 5, false, &stop), -1);
    EXPECT_EQ(f.Forward(o, 0, int64_t(content.size()), -1, false, &stop), 0);
}

TEST(SearchCounting, ReceiverGetsEveryRangeAndOutputHoldsWhatFits)
{
    SearchFile f("ab ab ab ab", 4);
    FindOptions o = f.Options(L"ab", kCase);
    Ranges ranges;
    wchar_t out[10];
    std::fill(std::begin(out), std::end(out), L'#');
    EXPECT_EQ(f.Forward(o, 0, 11, -1, false, nullptr, &ranges, out, 10), 4);
    ASSERT_EQ(ranges.found.size(), 4u);
    EXPECT_EQ(ranges.found[3], std::make_pair(int64_t(9), int64_t(11)));
    EXPECT_EQ(std::wstring(out, 7), std::wstring(L"ab\0ab\0\0", 7));
}

TEST(SearchCounting, RegexMatchesDoNotOverlap)
{
    SearchFile f("aaaa", 4);
    FindOptions o = f.Options(L"aa", kRegex);
    Ranges ranges;
    EXPECT_EQ(f.Forward(o, 0, 4, -1, false, nullptr, &ranges), 2);
    ASSERT_EQ(ranges.found.size(), 2u);
    EXPECT_EQ(ranges.found[1], std::make_pair(int64_t(2), int64_t(4)));
}

TEST(SearchColumns, OnlyUnitsInsideTheColumnsMatch)
{
    struct Col {
        const char* text;
        int64_t expected;
    } cases[] = {{"xxab", 2}, {"abxx", -1}, {"xxxab", -1}, {"q\nxxab", 4}, {"\tab", -1}};
    for (const Col& c : cases) {
        SearchFile f(c.text, 4);
        FindOptions o = f.Options(L"ab", kCase);
        int64_t r = f.File().FindForward(0, -1, -1, nullptr, 0, 2, 4, {}, false, -1, false, o, nullptr, nullptr);
        EXPECT_EQ(r, c.expected) << c.text;
    }
    // a tab runs to column 8, so "ab" after it is in columns 8 and 9
    SearchFile f("\tab", 4);
    FindOptions o = f.Options(L"ab", kCase);
    EXPECT_EQ(f.File().FindForward(0, -1, -1, nullptr, 0, 8, 10, {}, false, -1, false, o, nullptr, nullptr), 1);
    // with tab stops of width 4
    EXPECT_EQ(f.File().FindForward(0, -1, -1, nullptr, 0, 4, 6, {4}, false, -1, false, o, nullptr, nullptr), 1);
}

TEST(SearchFailures, ClosedFileFindsNothing)
{
    zvFile file;
    FindOptions o;
    o.SetFindText(L"a");
    EXPECT_EQ(file.FindForward(0, -1, -1, nullptr, 0, -1, 0, {}, false, -1, false, o, nullptr, nullptr), -1);
    EXPECT_EQ(file.FindForward(0, 10, -1, nullptr, 0, -1, 0, {}, false, -1, false, o, nullptr, nullptr), 0);
    EXPECT_EQ(file.FindBackward(10, -1, nullptr, 0, -1, false, false, o), -1);
}

} // namespace

namespace {

// A caller may leave the pattern uncompiled, or compiled for the other width:
// the search compiles its own.
TEST(SearchRegex, UncompiledPatternIsCompiledForTheFile)
{
    for (int32_t enc : {4, 10, 5}) {
        std::string text = "took 129 ms\ntook 9 ms\ntook 12 ms\n";
        std::string bytes = text;
        if (enc == 5) {
            std::u16string t16(text.begin(), text.end());
            bytes = Utf16(t16, false);
        }
        SearchFile f(bytes, enc);
        FindOptions o;
        o.SetFindString("took [0-9]*9 ms");
        o.SetFlag(FindFlags::MatchCase);
        o.SetFlag(FindFlags::RegExp);
        o.regexType = REGEX_UNIX;
        o.SetEncoding(enc);
        EXPECT_EQ(f.Forward(o, enc == 5 ? 2 : 0, int64_t(bytes.size())), 2) << enc;
    }
}

} // namespace
