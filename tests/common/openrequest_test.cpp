// The open-file request's text form: what a receiver fills from texts a
// sender could write, and what it keeps when fields are missing.
#include <gtest/gtest.h>

#include "common/FileOpenRequest.h"

namespace {

FileOpenRequest Prefilled()
{
    FileOpenRequest r;
    r.flag2 = true;
    r.number1 = 77;
    r.number2 = -3;
    r.line = 41;
    r.column = 6;
    r.unsentFlag = true;
    r.path = "/kept";
    return r;
}

TEST(FileOpenRequestFill, MissingFieldsKeepTheReceiversValues)
{
    struct Case {
        const char* text;
        bool f1, f2, f3;
        int32_t n1, n2;
        int64_t line, column;
        const char* path;
    } const cases[] = {
        {"", false, true, false, 77, -3, 41, 6, "/kept"},
        {"x|false|FALSE", true, false, false, 77, -3, 41, 6, "/kept"},
        {"false|false|false|0|5|1|2|", false, false, false, 4, 5, 1, 2, "/kept"},   // seven fields, final "|"
        {"false|false|false|abc|5", false, false, false, 4, 5, 41, 6, "/kept"},
        {"true|true|true|9|9|9|9|2F61|2F62", true, true, true, 9, 9, 9, 9, "/a"},   // ninth field ignored
        {"false|false|false|1|1|0|0|2F61|", false, false, false, 1, 1, 0, 0, "/a"},
    };
    for (const Case& c : cases) {
        FileOpenRequest r = Prefilled();
        FileOpenRequest::FromText(r, wxString::FromUTF8(c.text));
        EXPECT_EQ(c.f1, r.flag1) << c.text;
        EXPECT_EQ(c.f2, r.flag2) << c.text;
        EXPECT_EQ(c.f3, r.flag3) << c.text;
        EXPECT_EQ(c.n1, r.number1) << c.text;
        EXPECT_EQ(c.n2, r.number2) << c.text;
        EXPECT_EQ(c.line, r.line) << c.text;
        EXPECT_EQ(c.column, r.column) << c.text;
        EXPECT_EQ(wxString::FromUTF8(c.path), r.path) << c.text;
        EXPECT_TRUE(r.unsentFlag) << c.text;
    }
}

TEST(FileOpenRequestFill, SeparatorsAndLineEndsInThePathArriveUnchanged)
{
    FileOpenRequest sent;
    sent.line = 9;
    sent.column = 4;
    sent.unsentFlag = true;
    sent.path = wxString::FromUTF8("/tmp/a|b\nc\r\nd:é.txt");
    const wxString text = sent.ToText();
    EXPECT_EQ(7, text.Freq('|'));
    EXPECT_EQ(wxNOT_FOUND, text.Find('\n'));

    FileOpenRequest got;
    FileOpenRequest::FromText(got, text);
    EXPECT_EQ(sent.path, got.path);
    EXPECT_EQ(9, got.line);
    EXPECT_EQ(4, got.column);
    EXPECT_FALSE(got.unsentFlag);  // not part of the text

    FileOpenRequest fromCommandLine;
    fromCommandLine.line = 9;
    fromCommandLine.column = 4;
    fromCommandLine.path = "/tmp/a.txt";
    EXPECT_EQ("false|false|false|1|1|9|4|2F746D702F612E747874", fromCommandLine.ToText());
}

} // namespace
