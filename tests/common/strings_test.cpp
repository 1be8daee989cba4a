#include "common/CharCase.h"
#include "common/NumberText.h"
#include "common/StringUtil.h"
#include "common/TextHelpers.h"

#include <gtest/gtest.h>

#include <memory>

using namespace qrl_util;

namespace {

std::string S(const wxString& s)
{
    return s.ToStdString(wxConvUTF8);
}

// ---- trims and tests ----------------------------------------------------------

TEST(StringUtil, TrimsHonourSetAndOnlySetFlag)
{
    struct Case {
        const char* text;
        const wchar_t* set;
        bool onlySet;
        bool left;
        const char* want;
    } cases[] = {
        {"   ", nullptr, false, false, ""},
        {"ab;;", L";", true, false, "ab"},
        {"ab ; ", L";", true, false, "ab ; "},  // the trailing blank is not in the set
        {"ab ; ", L";", false, false, "ab"},
        {"\t x", nullptr, true, true, "x"},  // a null set means white space, flag or not
        {";;x", L"", true, true, ";;x"},     // an empty set with the flag removes nothing
        {"  x  ", L"", false, true, "x  "},
        {";x;", L";", true, true, "x;"},
        {"", L";", false, true, ""},
    };
    for (const auto& c : cases) {
        wxString t = c.text;
        if (c.left)
            TrimLeft(t, c.set, c.onlySet);
        else
            TrimRight(t, c.set, c.onlySet);
        EXPECT_EQ(S(t), c.want) << c.text;
    }
    wxString both = " ;a; ";
    Trim(both, L";");
    EXPECT_EQ(S(both), "a");
    std::string a = "--x--";
    TrimLeftA(a, "-", true);
    TrimRightA(a, "-", true);
    EXPECT_EQ(a, "x");
}

TEST(StringUtil, PrefixSuffixAndCharacterTestsTreatNullAsFalse)
{
    EXPECT_TRUE(StartsWith(L"abc", L"ab"));
    EXPECT_FALSE(StartsWith(L"ab", L"abc"));
    EXPECT_FALSE(StartsWith(nullptr, L"a"));
    EXPECT_FALSE(StartsWith(L"a", nullptr));
    EXPECT_TRUE(StartsWithA("abc", ""));
    EXPECT_TRUE(StartsWithNoCase(L"README.md", L"readme"));
    EXPECT_FALSE(StartsWithNoCase(L"\u00C9t\u00E9", L"\u00E9"));  // only A-Z fold
    EXPECT_TRUE(StartsWithChar(L"/x", L'/'));
    EXPECT_FALSE(EndsWithChar(L"", 0));
    EXPECT_TRUE(EndsWithCharA("ab/", '/'));
    EXPECT_FALSE(EndsWith("abc", L""));
    EXPECT_FALSE(EndsWith("abc", nullptr));
    EXPECT_TRUE(EndsWith("abc", L"bc"));
    EXPECT_FALSE(EndsWith("c", L"bc"));
    size_t pos = 0;
    EXPECT_TRUE(FindSuffix("a.txt.txt", ".txt", &pos));
    EXPECT_EQ(pos, 5u);
    EXPECT_FALSE(FindSuffix("a.txt", "", &pos));
    EXPECT_EQ(pos, wxString::npos);
    EXPECT_EQ(FirstChar(nullptr), 0);
    EXPECT_EQ(LastChar(L""), 0);
    EXPECT_EQ(LastCharA("a\xE9"), 0xE9);
    EXPECT_EQ(StrEqual(L"abc", L"ab", true), 0);
    EXPECT_GT(StrEqual(L"abc", L"ab", false), 0);
    EXPECT_EQ(StrEqual(nullptr, L"ab"), 0);
    EXPECT_LT(StrEqualA("ab", "b"), 0);
    EXPECT_TRUE(VectorContains({L"a", L"b"}, "b", false));
    EXPECT_FALSE(VectorContains({L"a", L"b"}, "B", true));
    EXPECT_TRUE(IsFtpUrl(L"x sftp://h"));
    EXPECT_FALSE(IsFtpUrl(L"FTP://h"));
    EXPECT_FALSE(IsFtpUrl(nullptr));
}

TEST(StringUtil, SplitKeepsEmptyPiecesAndTrimsOnlyWithASet)
{
    struct Case {
        const char* text;
        const wchar_t* left;
        const wchar_t* right;
        const wchar_t* sep;
        std::vector<std::wstring> want;
    } cases[] = {
        {"a, b,,c", L" ", nullptr, L",", {L"a", L"b", L"", L"c"}},
        {"", nullptr, nullptr, L",", {L""}},
        {"abc", nullptr, nullptr, L",", {L"abc"}},
        {",a,", nullptr, nullptr, L",", {L"", L"a", L""}},
        {" a , b ", nullptr, nullptr, L",", {L" a ", L" b "}},  // no sets: blanks stay
        {" a , b ", L"", L"", L",", {L"a", L"b"}},              // empty sets: white space goes
        {"a::b:::c", nullptr, nullptr, L"::", {L"a", L"b", L":c"}},
    };
    for (const auto& c : cases) {
        std::vector<std::wstring> out{L"old"};
        EXPECT_EQ(SplitString(c.text, out, c.left, c.right, c.sep), int(c.want.size())) << c.text;
        EXPECT_EQ(out, c.want) << c.text;
        std::vector<wxString> list;
        EXPECT_EQ(SplitStringList(c.text, list, c.left, c.right, c.sep), int(c.want.size()));
    }
    std::vector<std::wstring> untouched{L"keep"};
    EXPECT_EQ(SplitString("a,b", untouched, nullptr, nullptr, L""), 0);
    EXPECT_EQ(SplitString("a,b", untouched, nullptr, nullptr, static_cast<const wchar_t*>(nullptr)), 0);
    EXPECT_EQ(untouched, std::vector<std::wstring>{L"keep"});
    EXPECT_EQ(SplitString("a|b", untouched, nullptr, nullptr, L'|'), 2);
}

TEST(StringUtil, SplitIsLinearInTheTextLength)
{
    // a quadratic split would take minutes here; the test only checks the
    // result, the size keeps a slow form from passing unnoticed
    wxString text;
    const int pieces = 200000;
    for (int i = 0; i < pieces; ++i)
        text += "ab,";
    std::vector<std::wstring> out;
    EXPECT_EQ(SplitString(text, out, nullptr, nullptr, L','), pieces + 1);
}

TEST(StringUtil, MidPopFrontAndListCopies)
{
    EXPECT_EQ(S(Mid("abcdef", 2, 3)), "cde");
    EXPECT_EQ(S(Mid("abcdef", 2)), "cdef");
    EXPECT_EQ(S(Mid("abc", 3, 1)), "");
    EXPECT_EQ(S(Mid("abc", -1, 1)), "");
    std::vector<std::wstring> v{L"a", L"b"};
    EXPECT_EQ(PopFront(v), L"a");
    EXPECT_EQ(v, std::vector<std::wstring>{L"b"});
    std::vector<std::wstring> empty;
    EXPECT_EQ(PopFront(empty), L"");

    std::vector<std::wstring> src{L"x", std::wstring(L"y\0z", 3)};
    wxArrayString arr;
    arr.Add("old");
    CopyToArrayString(arr, src, false);
    ASSERT_EQ(arr.size(), 3u);
    EXPECT_EQ(S(arr[2]), "y");  // an element ends at its first NUL
    CopyToArrayString(arr, arr, false);
    EXPECT_EQ(arr.size(), 6u);
    AppendStrings(src, src, true);
    EXPECT_EQ(src, (std::vector<std::wstring>{L"x", L"y"}));
    AppendStrings(src, arr, false);
    EXPECT_EQ(src.size(), 8u);
    std::vector<wxString> w1{"a"}, w2{"b", "c"};
    AppendStrings(w1, w2, true);
    EXPECT_EQ(w1, w2);
}

TEST(StringUtil, SmallEditsAndPathCuts)
{
    EXPECT_EQ(S(RemoveQuotes("\"a b\"")), "a b");
    EXPECT_EQ(S(RemoveQuotes("\"\"")), "\"\"");
    std::string s = "aZ\xC9z";
    MakeLowerAscii(s);
    EXPECT_EQ(s, "az\xC9z");
    MakeUpperAscii(s);
    EXPECT_EQ(s, "AZ\xC9Z");

    struct Case {
        const char* in;
        const char* lastCut;
        const char* sepCut;
    } cases[] = {
        {"/a/b", "/a", "/a/b"},  {"/a", "/a", "/a"},  {"a", "a", "a"},     {"/a/", "/a/", "/a"},
        {"a///", "a///", "a/"},  {"/", "/", ""},      {"a\\\\", "a\\\\", "a"},
    };
    for (const auto& c : cases) {
        wxString p = c.in;
        RemoveLastComponent(p);
        EXPECT_EQ(S(p), c.lastCut) << c.in;
        p = c.in;
        RemoveTrailingSeparators(p);
        EXPECT_EQ(S(p), c.sepCut) << c.in;
    }
    EXPECT_EQ(FindParentSeparator(L"/a/b/c", 4), 2);
    EXPECT_EQ(FindParentSeparator(L"/a/b/c", 5), 4);
    EXPECT_EQ(FindParentSeparator(L"/a/b/c", 1), 1);
    EXPECT_EQ(FindParentSeparator(L"/a/b/c", 6), 6);
    EXPECT_EQ(FindParentSeparator(nullptr, 3), 3);
    EXPECT_EQ(FindParentSeparator(L"abc", 2), 2);

    wxString w = "C:\\dir\\*.txt";
    CutWildcardPattern(w);
    EXPECT_EQ(S(w), "C:\\dir\\");
    w = "*.txt";
    CutWildcardPattern(w);
    EXPECT_EQ(S(w), "*.txt");
    w = "a?b";
    CutWildcardPattern(w);
    EXPECT_EQ(S(w), "a?b");
}

// ---- character functions --------------------------------------------------------

TEST(CharFunctions, Latin1CaseTakesTheRangesWhole)
{
    unsigned char bytes[] = {192, 201, 215, 90, 0};
    AsciiLatin1ToLower(bytes, 4);
    EXPECT_EQ(bytes[0], 224);
    EXPECT_EQ(bytes[1], 233);
    EXPECT_EQ(bytes[2], 247);
    EXPECT_EQ(bytes[3], 122);
    unsigned char up[] = {247, 255, 97};
    AsciiLatin1ToUpper(up, 3);
    EXPECT_EQ(up[0], 215);
    EXPECT_EQ(up[1], 223);
    EXPECT_EQ(up[2], 65);
    AsciiLatin1ToUpper(up, -1);  // changes nothing
    EXPECT_EQ(up[2], 65);
}

TEST(CharFunctions, TrimmingAndRemovingCountWhatGoes)
{
    wxString blanks = " \t\r\n ";
    EXPECT_EQ(EraseTrailingWhitespace(blanks), 5u);
    EXPECT_TRUE(blanks.empty());
    EXPECT_EQ(EraseTrailingWhitespace(blanks), 0u);
    std::string lead = "\n  x";
    EXPECT_EQ(EraseLeadingBlanks(lead), 0u);  // the line feed stays
    lead = " \t x";
    EXPECT_EQ(EraseLeadingBlanks(lead), 3u);
    EXPECT_EQ(lead, "x");
    wxString t = "a,b,,c";
    EXPECT_EQ(EraseChar(t, L','), 3u);
    EXPECT_EQ(S(t), "abc");
    std::string r = "a.b.c";
    EXPECT_EQ(ReplaceChar(r, '.', '/'), 2u);
    EXPECT_EQ(r, "a/b/c");
}

TEST(CharFunctions, CStringFunctions)
{
    wchar_t w[] = L"a-b--c";
    EXPECT_STREQ(StripChar(w, L'-'), L"abc");
    EXPECT_EQ(StripChar(static_cast<char*>(nullptr), 'x'), nullptr);
    char key[11];
    EXPECT_STREQ(CopyUntilChar(key, "key=value", '=', 10), "key");
    EXPECT_STREQ(CopyUntilChar(key, "abcdef", '=', 3), "abc");
    EXPECT_STREQ(CopyUntilChar(key, nullptr, '=', 3), "");
    EXPECT_EQ(CountChar(L"a,b,c", L',', 3), 1);
    EXPECT_EQ(CountChar("a,b,c", ',', 100), 2);
    EXPECT_EQ(CountChar("a,b", ',', 0), 0);
    EXPECT_EQ(FindNthChar(L"a,b,c", L',', 2), 3);
    EXPECT_EQ(FindNthChar(L"a,b,c", L',', 3), -1);
    EXPECT_EQ(FindNthChar("a,b,c", ',', 0), -1);
    EXPECT_EQ(FindNthChar(static_cast<const char*>(nullptr), ',', 1), -1);
}

TEST(CharFunctions, BufferCopiesAndUtf16Copy)
{
    wchar_t buf[4];
    EXPECT_EQ(CopyToWideBuffer("abcdef", buf, 4), buf);
    EXPECT_STREQ(buf, L"abc");
    EXPECT_EQ(CopyToWideBuffer("abc", nullptr, 4), nullptr);
    std::unique_ptr<uint16_t[]> u(WideToUtf16Copy(L"a\U0001F600"));
    EXPECT_EQ(u[0], 'a');
    EXPECT_EQ(u[1], 0xF600);  // cut to 16 bits, not paired
    EXPECT_EQ(u[2], 0);
}

TEST(CharFunctions, IntRecordLookup)
{
    const IntRecordTable table{{-5, {1, 2, 3, 4, 5}}, {7, {6, 7, 8, 9, 10}}};
    int32_t rec[5] = {0, 0, 0, 0, 0};
    EXPECT_TRUE(FindIntRecord(-5, rec, table));
    EXPECT_EQ(rec[4], 5);
    EXPECT_FALSE(FindIntRecord(6, rec, table));
    EXPECT_EQ(rec[0], 1);  // untouched
}

TEST(CharFunctions, RelativePath)
{
    struct Case {
        const char* base;
        const char* path;
        const char* want;
    } cases[] = {
        {"C:\\Work", "c:\\work\\src\\a.c", "src\\a.c"},
        {"C:\\Work", "C:\\Work\\", "."},
        {"C:\\Work", "C:\\Work", "."},
        {"C:\\Work", "D:\\x", ""},
        {"/a/b", "/a/bc/d", ""},  // not below: the name only starts alike
        {"/a/b", "/a/b/c/d//", "c/d"},
        {"/a/", "/a/x", "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(RelativePath(c.base, c.path)), c.want) << c.base << " " << c.path;
}

TEST(CharFunctions, ScopedFlagsClearOnEachEnd)
{
    bool flag = false;
    {
        zvScopedFlag outer(&flag);
        EXPECT_TRUE(flag);
        {
            zvScopedFlag inner(&flag);
        }
        EXPECT_FALSE(flag);  // the inner end already cleared it
    }
    EXPECT_FALSE(flag);
    zvScopedFlag none(nullptr);
}

// ---- numbers and hex text -------------------------------------------------------

TEST(NumberText, IntegerFormsAndRoundTrips)
{
    wxString s;
    IntToString(255, s, 16);
    EXPECT_EQ(S(s), "ff");
    IntToString(255, s, 10);
    EXPECT_EQ(S(s), "255");
    IntToString(4294967295u, s, 10);
    EXPECT_EQ(S(s), "-1");
    IntToString(4294967295u, s, 8);
    EXPECT_EQ(S(s), "-1");
    EXPECT_TRUE(Int64ToString(255, s, 16));
    EXPECT_EQ(S(s), "ff");
    Int64ToString(UINT64_MAX, s, 10);
    EXPECT_EQ(S(s), "-1");
    Int64ToString(UINT64_MAX, s, 16);
    EXPECT_EQ(S(s), "ffffffffffffffff");

    wchar_t buf[9];
    IntToText(-1, buf, 9, 16);
    EXPECT_STREQ(buf, L"ffffffff");
    IntToText(-1, buf, 5, 16);  // exact capacity: four digits and the zero
    EXPECT_STREQ(buf, L"ffff");
    Int64ToText(INT64_MIN, buf, 9, 10);
    EXPECT_STREQ(buf, L"-9223372");
    EXPECT_EQ(S(IntToDecimal(INT32_MIN)), "-2147483648");
    EXPECT_EQ(S(FormatInt64(4096, 16)), "1000");
    EXPECT_EQ(S(Format(L"%s=%d", L"x", 5)), "x=5");
    EXPECT_EQ(S(Format(nullptr)), "");
}

TEST(NumberText, HexTextToNumbersAndCharacters)
{
    struct Case {
        const wchar_t* text;
        int64_t want;
    } cases[] = {
        {L"ff", 255},           {L"1A", 26},          {L"0x1A", 0},   {L"", 0},
        {nullptr, 0},           {L"1g", 0},           {L"7fffffffffff", 0x7fffffffffffLL},
        {L"FFFFFFFFFFFFFFFFFFFF", INT64_MAX},  // beyond the range: the largest value
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexToNumber(c.text), c.want);

    EXPECT_EQ(HexToLatin1("e9"), wxString(wxUniChar(0xE9)));
    EXPECT_EQ(S(HexToLatin1("4")), "");
    EXPECT_EQ(S(HexToLatin1("41zz42")), std::string("A\0B", 3));

    wxArrayString items;
    DecodeHexList(items, "41||42|");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(S(items[0]), "A");
    EXPECT_EQ(S(items[1]), "");
    EXPECT_EQ(S(items[2]), "B");
    DecodeHexList(items, "");
    EXPECT_TRUE(items.empty());

    wxArrayString list;
    list.Add("a");
    list.Add("b");
    EXPECT_EQ(S(JoinHexList(list)), "61|62");
    EXPECT_EQ(S(JoinHexList(wxArrayString())), "");
    list.Add(wxString::FromUTF8("\xC3\xA9|"));
    wxArrayString back;
    DecodeHexList(back, JoinHexList(list));
    EXPECT_EQ(back, list);
    EXPECT_EQ(S(LowBytesToHex(L"A\u0141")), "4141");
}

TEST(NumberText, PredicatesAndClamps)
{
    const uint64_t v = 0x0F, mask = 0x05, zero = 0, high = 0x10;
    EXPECT_TRUE(HasFlags(&v, &mask));
    EXPECT_TRUE(HasFlags(&zero, &zero));
    EXPECT_FALSE(HasFlags(&v, &high));
    EXPECT_FALSE(HasFlags(nullptr, &mask));
    const int32_t one = 1;
    EXPECT_TRUE(IsSet(&one));
    EXPECT_FALSE(IsSet(nullptr));
    EXPECT_FALSE(IsNotEmptyA(""));
    EXPECT_TRUE(ByteToBool(0x101));
    EXPECT_FALSE(ByteToBool(0x100));
    const int64_t big = 5000000000LL, low = -5000000000LL;
    EXPECT_EQ(ClampToInt(&big), 2147483647);
    EXPECT_EQ(ClampToUInt(&big), 4294967295LL);
    EXPECT_EQ(ClampToInt(&low), low);
    EXPECT_EQ(ClampToInt(nullptr), 0);
}

// ---- lookups and classifiers ----------------------------------------------------

TEST(TextHelpers, LookupsAndClassifiers)
{
    wxArrayString items;
    items.Add(wxString("name\x08one"));
    items.Add("other");
    items.Add(wxString("name2\x08x\x08two"));
    EXPECT_EQ(S(FindValueByPrefix(items, "name")), "two");
    EXPECT_EQ(S(FindValueByPrefix(items, "oth")), "other");
    EXPECT_EQ(S(FindValueByPrefix(items, "none")), "");

    std::vector<std::wstring> list;
    AddUnique(list, "a");
    AddUnique(list, "A");
    AddUnique(list, "a", false);
    EXPECT_EQ(list, (std::vector<std::wstring>{L"a", L"A"}));

    EXPECT_EQ(GetDocumentKind(L"REPORT.DOCX"), 1);
    EXPECT_EQ(GetDocumentKind(L"/x/s.ods"), 2);
    EXPECT_EQ(GetDocumentKind(L"a.pdf"), 4);
    EXPECT_EQ(GetDocumentKind(L".pdf"), 0);  // a hidden name, no extension
    EXPECT_EQ(GetDocumentKind(nullptr), 0);

    wxString text = "old";
    EXPECT_EQ(GetEntryKind(L"/a/Makefile", 3, text, false), 4);
    EXPECT_EQ(S(text), "");
    EXPECT_EQ(GetEntryKind(L"/a/b.c", 3, text, false), 3);
    EXPECT_EQ(S(text), "c");
    EXPECT_EQ(GetEntryKind(L".txt", 3, text, true), 3);
    EXPECT_EQ(S(text), ".txt");
    EXPECT_EQ(GetEntryKind(L"/a", 2, text, false), 2);
    EXPECT_EQ(GetEntryKind(L"", 3, text, false), -1);
}

}  // namespace
