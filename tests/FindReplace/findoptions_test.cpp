#include <gtest/gtest.h>

#include <thread>

#include <wx/defs.h>

#include "FindReplace/zvFindOptions.h"

namespace {

std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(char(v));
    return s;
}

TEST(FindOptions, DefaultRecord)
{
    FindOptions o;
    EXPECT_EQ(o.columnTo, 0xFFFFFFFFu);
    EXPECT_EQ(o.regexType, 0);
    EXPECT_EQ(o.encoding, 4);
    EXPECT_EQ(o.compileOnScan, 1);
    EXPECT_EQ(o.searchId, -1);
    EXPECT_EQ(o.lineTerminator, 1u);
    EXPECT_EQ(o.flags, 0u);
    EXPECT_FALSE(o.HasCompiledPattern());
    EXPECT_EQ(o.elementCount, 0u);
    EXPECT_EQ(o.replacementItemCount, 0u);
}

TEST(FindOptions, CopyGivesIndependentCompiledPattern)
{
    FindOptions a;
    a.SetFindText(L"ab+");
    a.regexType = REGEX_UNIX;
    a.flags = FindFlags::RegExp | FindFlags::Unicode;
    ASSERT_TRUE(zvRegex::CompileOptions(a));
    a.positionCount = 2;
    a.positions.reset(new int64_t[2]{4, 8});

    FindOptions b(a);
    ASSERT_TRUE(b.HasCompiledPattern());
    ASSERT_EQ(b.elementCount, kRegexElementCount);
    EXPECT_NE(b.elements.get(), a.elements.get());
    EXPECT_EQ(b.elements[0].kind, RE_LITERAL);
    b.elements[0].ch = 'z';
    EXPECT_EQ(a.elements[0].ch, 'a');
    b.positions[0] = 99;
    EXPECT_EQ(a.positions[0], 4);
    EXPECT_EQ(b.findText, L"ab+");
    EXPECT_EQ(b.flags, a.flags);

    FindOptions c;
    c = a;
    c.elements[1].ch = 'q';
    EXPECT_EQ(a.elements[1].ch, 'b');
    c = c;  // self-assignment keeps the record
    EXPECT_EQ(c.elements[1].ch, 'q');

    FindOptions none;
    FindOptions copyOfNone(none);
    EXPECT_FALSE(copyOfNone.HasCompiledPattern());
    c = none;
    EXPECT_FALSE(c.HasCompiledPattern());
}

TEST(FindOptions, CopyLeavesOutCachesAndPerSearchCounters)
{
    FindOptions a;
    a.SetFindText(L"x");
    a.GetFindBytes();
    a.lineCount = 7;
    a.replacedBeforeCount = 3;
    FindOptions b(a);
    EXPECT_TRUE(b.findBytesSource.empty());
    EXPECT_EQ(b.lineCount, 0u);
    EXPECT_EQ(b.replacedBeforeCount, 0);
    EXPECT_EQ(b.GetFindBytes(), "x");
}

TEST(FindOptions, FindBytesAreCachedUntilTextOrEncodingChanges)
{
    FindOptions o;
    o.SetFindText(L"ab");
    EXPECT_EQ(o.GetFindBytes(), "ab");
    // A second call with no change takes the cache as it is.
    o.findBytes = "cached";
    EXPECT_EQ(o.GetFindBytes(), "cached");
    o.SetEncoding(6);
    EXPECT_EQ(o.GetFindBytes(), Bytes({0, 'a', 0, 'b'}));
    o.findBytes = "cached";
    o.SetFindText(L"c");
    EXPECT_EQ(o.GetFindBytes(), Bytes({0, 'c'}));
    // Another encoding on request leaves the cache alone.
    EXPECT_EQ(o.GetFindBytesIn(4), "c");
    EXPECT_EQ(o.findBytesEncoding, 6);
    EXPECT_EQ(o.findBytes, Bytes({0, 'c'}));
}

TEST(FindOptions, FindAndReplaceBytesByEncoding)
{
    struct Case {
        int32_t encoding;
        std::string bytes;
    } cases[] = {
        {4, Bytes({'a', 0xC3, 0xA9})},
        {5, Bytes({'a', 0, 0xE9, 0})},
        {6, Bytes({0, 'a', 0, 0xE9})},
        {7, Bytes({'a', 0, 0, 0, 0xE9, 0, 0, 0})},
        {8, Bytes({0, 0, 0, 'a', 0, 0, 0, 0xE9})},
        {10, Bytes({'a', 0xE9})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        FindOptions o;
        o.SetEncoding(c.encoding);
        o.SetFindString(wxString(L"a\u00E9"));
        o.SetReplaceText(L"a\u00E9");
        EXPECT_EQ(o.GetFindBytes(), c.bytes);
        EXPECT_EQ(o.GetReplaceBytes(), c.bytes);
    }
}

TEST(FindOptions, EmptyAndUnencodableTexts)
{
    FindOptions o;
    EXPECT_EQ(o.GetFindBytes(), "");
    o.SetEncoding(9);  // ASCII: the character cannot be written
    o.SetFindText(L"\u4E2D");
    EXPECT_NO_THROW(o.GetFindBytes());
}

TEST(FindOptions, HexBytes)
{
    struct Case {
        const wchar_t* text;
        int32_t encoding;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {L"0a0B", 4, {0x0A, 0x0B}},
        {L"abc", 4, {0xAB, 0xC0}},
        {L"4G", 4, {0x40}},
        {L"zz", 4, {0x00}},
        {L"4142", 5, {0x41, 0x42}},   // wide documents read the digits as UTF-8
        {L"4142", 8, {0x41, 0x42}},
        {L"", 4, {}},
        {L"7\u00E9", 4, {0x70, 0x00}},  // é is two bytes in UTF-8, neither a digit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.encoding);
        FindOptions o;
        o.SetEncoding(c.encoding);
        o.SetFindText(c.text);
        o.SetReplaceText(c.text);
        EXPECT_EQ(o.GetFindHexBytes(), c.bytes);
        EXPECT_EQ(o.GetHexBytes(), c.bytes);
        EXPECT_EQ(o.GetReplaceHexBytes(), c.bytes);
    }
}

TEST(FindOptions, ResetGivesDefaults)
{
    FindOptions o;
    o.flags = FindFlags::All;
    o.AllocateCompiled();
    o.SetFindText(L"x");
    o.Reset();
    EXPECT_EQ(o.flags, 0u);
    EXPECT_FALSE(o.HasCompiledPattern());
    EXPECT_TRUE(o.findText.empty());
    EXPECT_EQ(o.searchId, -1);
}

class Worker : public Abortable {};

TEST(Abortable, StopRequestIsSeenAcrossThreads)
{
    Worker w;
    EXPECT_FALSE(w.IsStopRequested());
    EXPECT_TRUE(w.MayAsk());
    std::thread t([&w] { w.RequestStop(); });
    t.join();
    EXPECT_TRUE(w.IsStopRequested());
    EXPECT_TRUE(w.IsAborted());
    EXPECT_EQ(w.ShowMessageBox(wxT("Abort?"), wxYES_NO), wxYES);
    w.ClearStop();
    EXPECT_FALSE(w.IsStopRequested());
}

} // namespace
