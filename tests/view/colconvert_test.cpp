// The table conversions through a view on a real working file many times
// larger than the loaded text: to fixed columns matches awk byte for byte,
// back again gives the original, one undo restores each; refusals come with
// their message and change nothing; the scan measures CR LF files like LF
// ones.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <random>
#include <string>
#include <vector>

#include "TestEnv.h"
#include "RefTool.h"
#include "ViewTestKit.h"
#include "commands/zvCommandIds.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvView.h"

extern char** environ;

namespace {

std::string RunTool(const std::vector<std::string>& args, const std::string& input, const std::string& output)
{
    return zvtest::RunTool(args, input, output, "C");
}

// Comma-separated lines of three fields, each field shorter than its width
// and without trailing blanks; the last never empty (a line that ends with a
// separator gets no padding after it).
std::string MakeCsv(size_t bytes, unsigned seed)
{
    std::mt19937 rng(seed);
    const char* words[] = {"alpha", "Beta", "x", "", "quick fox", "42", "3.5", "zeta"};
    std::string text;
    while (text.size() < bytes) {
        text += words[rng() % 8];
        text += ',';
        text += std::to_string(rng() % 100000);
        text += ',';
        const char* last = words[rng() % 8];
        text += *last ? last : "zeta";
        text += '\n';
    }
    return text;
}

// The dialogs answered by the test: Apply with the values it sets, or a
// cancel; what the view handed in is kept.
class DialogView : public zvtest::TestView {
public:
    bool ShowConvertToFixedDialog(ColumnConvertValues& values) override
    {
        shown = values;
        if (apply)
            values = answer;
        return apply;
    }
    bool ShowConvertToDelimitedDialog(ColumnConvertValues& values) override
    {
        return ShowConvertToFixedDialog(values);
    }
    bool Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        return ProcessEvent(event);
    }
    bool apply = true;
    ColumnConvertValues answer;
    ColumnConvertValues shown;
};

class ColConvert : public zvtest::ViewTest<> {
protected:
    void SetUp() override
    {
        zvtest::ViewTest<>::SetUp();
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    zvView& Open(const std::string& bytes, wxFile::OpenMode mode = wxFile::read_write, int32_t terminator = 1)
    {
        WriteAndOpen(bytes, 4, mode, terminator);
        view_ = &AddView("column conversion test");
        EXPECT_TRUE(view_->ReadPaneSegment(0, 0, std::min<int64_t>(int64_t(bytes.size()), 200000)));
        return *view_;
    }
    std::string File()
    {
        EXPECT_TRUE(doc_.WritePendingPaneEdits());
        return zvtest::ReadFile(path_);
    }
    zvView* view_ = nullptr;
};

TEST_F(ColConvert, ToFixedMatchesAwkAndBackGivesTheOriginal)
{
    const std::string original = MakeCsv(4 << 20, 3);
    const std::string source = dir_.file("source.csv");
    zvtest::WriteFile(source, original);
    const std::string expected = RunTool(
        {"awk", "-F,", "{printf \"%-10.10s%-6.6s%-9.9s\\n\", $1, $2, $3}"}, source, dir_.file("expected.txt"));
    ASSERT_NE("<failed>", expected);
    zvView& view = Open(original);
    ASSERT_TRUE(view.ConvertToFixedColumns(",", "10,6,9", false, true, true));
    EXPECT_EQ(expected, File());
    EXPECT_TRUE(asker_.messages.empty());

    ASSERT_TRUE(view.ConvertToCharDelimited(",", "10, 6, 9"));
    EXPECT_EQ(original, File());
    // One undo step each.
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(expected, File());
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(original, File());
    doc_.UndoOrRedo(&view, false);
    EXPECT_EQ(expected, File());
}

TEST_F(ColConvert, KeptDelimitersOnACrLfFile)
{
    zvView& view = Open("a,b\r\nabcdefg,hi\r\n", wxFile::read_write, 0);
    ASSERT_TRUE(view.ConvertToFixedColumns(",", "5,3", true, true, true));
    EXPECT_EQ("a    ,b  ,\r\nabcde,hi ,\r\n", File());
    ASSERT_TRUE(view.ConvertToCharDelimited(",", "5,3"));
    EXPECT_EQ("a,b\r\nabcde,hi\r\n", File());
}

TEST_F(ColConvert, RefusalsShowTheirMessageAndChangeNothing)
{
    const std::string text = "a,b\nc,d\n";
    zvView& view = Open(text);
    struct Case {
        const char* separator;
        const char* widths;
        const char* message;
    };
    const Case cases[] = {
        {"", "", "Invalid field lengths"},
        {"", "5,3", "No separator character"},
        {"^x", "5,3", "Invalid Separator Character"},
        {",", "-1", "Invalid field lengths"},
        {",", "5,-5", "Invalid field lengths"},
        {",", "0", "Invalid field lengths"},
        {",", "99999999999999999999", "Invalid field lengths"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.separator) + " | " + c.widths);
        asker_.messages.clear();
        asker_.captions.clear();
        EXPECT_FALSE(view.ConvertToFixedColumns(c.separator, c.widths, true, true, true));
        ASSERT_EQ(1u, asker_.messages.size());
        EXPECT_EQ(c.message, asker_.messages[0]);
        EXPECT_EQ("Zavrine", asker_.captions[0]);
        asker_.messages.clear();
        EXPECT_FALSE(view.ConvertToCharDelimited(c.separator, c.widths));
        ASSERT_EQ(1u, asker_.messages.size());
        EXPECT_EQ(c.message, asker_.messages[0]);
        EXPECT_EQ(text, File());
    }
    wxString widths;
    EXPECT_FALSE(view.MeasureDelimitedFields("", widths, false, true, true));
    EXPECT_EQ("No separator character", widths);
    EXPECT_FALSE(view.MeasureDelimitedFields("ab", widths, false, true, true));
    EXPECT_EQ("Invalid Separator Character", widths);
}

TEST_F(ColConvert, ReadOnlyDocumentsAreLeftAlone)
{
    const std::string text = "a,b\n";
    zvView& view = Open(text, wxFile::read);
    doc_.m_readOnly = true;
    EXPECT_FALSE(view.ConvertToFixedColumns(",", "5,3", true, true, true));
    EXPECT_FALSE(view.ConvertToCharDelimited(",", "5,3"));
    EXPECT_TRUE(asker_.messages.empty());
    EXPECT_EQ(text, zvtest::ReadFile(path_));
}

TEST_F(ColConvert, ScanMeasuresCrLfLikeLf)
{
    std::string lf = MakeCsv(3 << 20, 9);
    lf += "a-much-longer-field-at-the-end,1,\"quoted, with comma\"\n";
    std::string crlf;
    for (char c : lf) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    wxString lfWidths;
    {
        zvView& view = Open(lf);
        ASSERT_TRUE(view.MeasureDelimitedFields(",", lfWidths, false, true, true));
    }
    views_.clear();
    doc_.GetFile().Close();
    wxString crlfWidths;
    zvView& view = Open(crlf, wxFile::read_write, 0);
    ASSERT_TRUE(view.MeasureDelimitedFields(",", crlfWidths, false, true, true));
    EXPECT_EQ("30, 5, 20", lfWidths);
    EXPECT_EQ(lfWidths, crlfWidths);
    wxString first;
    ASSERT_TRUE(view.MeasureDelimitedFields(",", first, true, true, true));
    EXPECT_NE(lfWidths, first);
}

class ColConvertCommands : public zvtest::ViewTest<DialogView> {};

TEST_F(ColConvertCommands, TheCommandsKeepTheDialogsValuesAndRunWithThem)
{
    WriteAndOpen("a;b\n");
    DialogView& view = AddView("column conversion commands");
    ASSERT_TRUE(view.ReadPaneSegment(0, 0, 4));
    zvView::GetColumnConvertValues() = zvView::ColumnConvertValues();

    view.answer.separator = ";";
    view.answer.widths = "3,2";
    view.answer.keepDelimiter = false;
    EXPECT_TRUE(view.Command(ID_CONVERT_TO_FIXEDCOLUMN));
    ASSERT_TRUE(doc_.WritePendingPaneEdits());
    EXPECT_EQ("a  b \n", zvtest::ReadFile(path_));
    // The next dialog opens with the values applied last.
    view.answer.separator = "  ;  ";
    EXPECT_TRUE(view.Command(ID_CONVERT_FROM_FIXEDCOLUMN));
    EXPECT_EQ(";", view.shown.separator);
    EXPECT_EQ("3,2", view.shown.widths);
    EXPECT_FALSE(view.shown.keepDelimiter);
    // Blanks around the separator were trimmed for the conversion back.
    ASSERT_TRUE(doc_.WritePendingPaneEdits());
    EXPECT_EQ("a;b\n", zvtest::ReadFile(path_));

    // A dialog ended otherwise changes neither the file nor the kept values.
    view.apply = false;
    EXPECT_TRUE(view.Command(ID_CONVERT_TO_FIXEDCOLUMN));
    EXPECT_EQ("a;b\n", zvtest::ReadFile(path_));
    EXPECT_EQ("  ;  ", zvView::GetColumnConvertValues().separator);
    EXPECT_TRUE(asker_.messages.empty());
}

}  // namespace
