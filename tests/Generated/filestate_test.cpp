// Per-file records and their stored forms: what the parsers make of short,
// malformed and odd values, and that the text forms read back unchanged.
#include <gtest/gtest.h>

#include <climits>

#include "Generated/zvFileState.h"

namespace {

wxString W(const char* utf8) { return wxString::FromUTF8(utf8); }

TEST(FileStateRecord, TextFormHasThirteenClosedFieldsAndReadsBack)
{
    FileState s;
    s.wordWrap = true;
    s.hexMode = true;
    s.encoding = 120;
    s.lineTerminator = 0;
    s.caretOffset = 5000000000LL;
    s.caretColumn = 7;
    s.language = W("C++ «x»");
    s.fileLength = -1;
    s.caretLine = 12;
    s.previewMode = 1;
    s.splitMode = 3;

    const wxString text = FileStateToText(s);
    EXPECT_EQ(W("true|false|true|120|0|5000000000|7|432B2B20C2AB78C2BB|-1|12|true|3|false|"), text);

    FileState back;
    back.Parse(text);
    EXPECT_EQ(s, back);

    s.previewMode = 2;
    back = FileState();
    back.Parse(FileStateToText(s));
    EXPECT_EQ(2, back.previewMode);
    EXPECT_FALSE(FileStateToText(FileState()).empty());
}

TEST(FileStateRecord, ParseLeavesMissingFieldsAtDefaults)
{
    FileState empty;
    empty.Parse(wxString());
    EXPECT_EQ(FileState(), empty);
    EXPECT_EQ(4, empty.encoding);
    EXPECT_EQ(1, empty.lineTerminator);

    FileState three;
    three.Parse("true|true|true");
    FileState expected;
    expected.wordWrap = expected.columnMode = expected.hexMode = true;
    EXPECT_EQ(expected, three);
}

TEST(FileStateRecord, FieldConversions)
{
    const struct { const char* text; int32_t encoding; int32_t preview; bool wrap; } cases[] = {
        {"false|false|false|0|", 4, 0, false},
        {"FALSE|false|false|utf|", 4, 0, false},
        {"|false|false|6|", 6, 0, true},                       // empty flag reads true
        {"false|false|false|4|1|0|0||0|0|2|0|false|", 4, 2, false},
        {"false|false|false|4|1|0|0||0|0|false|0|true|", 4, 2, false},
        {"false|false|false|4|1|0|0||0|0|TRUE|0|false|", 4, 0, false},
        {"false|false|false|4|1|0|0||0|0|1|0|TRUE|", 4, 1, false},
    };
    for (const auto& c : cases) {
        FileState s;
        s.Parse(W(c.text));
        EXPECT_EQ(c.encoding, s.encoding) << c.text;
        EXPECT_EQ(c.preview, s.previewMode) << c.text;
        EXPECT_EQ(c.wrap, s.wordWrap) << c.text;
    }

    FileState big;
    big.Parse("false|false|false|4|4294967297|99999999999999999999|x||-5|");
    EXPECT_EQ(1, big.lineTerminator);  // low 32 bits
    EXPECT_EQ(LLONG_MAX, big.caretOffset);
    EXPECT_EQ(0, big.caretColumn);
    EXPECT_EQ(-5, big.fileLength);
}

TEST(BookmarkRecord, ListTextReadsBack)
{
    BookmarkList list;
    Bookmark a;
    a.name = W("mark:1|x");
    a.text = W("int main() { return 0; }");
    a.line = 41;
    a.column = 3;
    Bookmark b;  // unnamed bookmark on a long line number
    b.text = W("ü");
    b.line = 6000000000LL;
    list.push_back(a);
    list.push_back(b);

    const wxString text = BookmarkListToText(list);
    EXPECT_TRUE(text.StartsWith("6D61726B3A317C78:"));
    EXPECT_TRUE(text.EndsWith("|:C3BC:6000000000:0"));
    BookmarkList back{Bookmark()};
    ParseBookmarkList(back, text);
    EXPECT_EQ(list, back);
    EXPECT_EQ("", BookmarkListToText(BookmarkList()));
}

TEST(BookmarkRecord, OddListsParse)
{
    BookmarkList list;
    ParseBookmarkList(list, "|");
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(Bookmark(), list[0]);

    ParseBookmarkList(list, ":41:7:2||");
    ASSERT_EQ(1u, list.size());  // trailing separators add nothing
    EXPECT_EQ("", list[0].name);
    EXPECT_EQ("A", list[0].text);
    EXPECT_EQ(7, list[0].line);
    EXPECT_EQ(2, list[0].column);

    ParseBookmarkList(list, "41:42:x9:5:extra");
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(0, list[0].line);
    EXPECT_EQ(5, list[0].column);

    ParseBookmarkList(list, "");
    EXPECT_TRUE(list.empty());
}

TEST(HiddenRangeRecord, TextFormAndOddItems)
{
    HiddenRangeList ranges{{3, 9}, {20, 5000000000LL}};
    const wxString text = FoldRangesToText(ranges);
    EXPECT_EQ("3:9|20:5000000000", text);
    HiddenRangeList back;
    ParseHiddenRangeList(back, text);
    EXPECT_EQ(ranges, back);

    ParseHiddenRangeList(back, "12|:4|7:");
    ASSERT_EQ(3u, back.size());
    EXPECT_EQ((HiddenRange{12, 0}), back[0]);
    EXPECT_EQ((HiddenRange{0, 4}), back[1]);
    EXPECT_EQ((HiddenRange{7, 0}), back[2]);
    EXPECT_EQ("", FoldRangesToText(HiddenRangeList()));
}

TEST(FileDialogFilterRecord, TextFormReadsBack)
{
    FileDialogFilter f;
    f.description = W("C/C++ files");
    f.patterns = W("*.c;*.cpp;*.h");
    const wxString text = FileFilterToText(f);
    FileDialogFilter back;
    back.Parse(text);
    EXPECT_EQ(f, back);
    EXPECT_EQ(":", FileFilterToText(FileDialogFilter()));
}

} // namespace
