// The view's whole-text conversions over a real working file many times
// larger than the loaded text: each matches its reference tool (expand, sed,
// tr) byte for byte and one undo restores the file; the caret stays on its
// character, a selection is converted and selected again, nothing changed
// leaves no undo step, read-only documents and failed writes are handled.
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

using zvtest::RunTool;

// Lines of words, tabs and trailing blanks, upper and lower case, long
// enough together to be many times the loaded text.
std::string MakeText(size_t bytes, unsigned seed)
{
    std::mt19937 rng(seed);
    const char* words[] = {"alpha", "Beta", "GAMMA", "delta", "x", "", "Quick", "fox's"};
    const char* gaps[] = {" ", "\t", "  ", " \t", "\t\t", "    "};
    std::string text;
    while (text.size() < bytes) {
        const int n = int(rng() % 12);
        if (rng() % 3 == 0)
            text += gaps[rng() % 6];
        for (int i = 0; i < n; ++i) {
            text += words[rng() % 8];
            text += gaps[rng() % 6];
        }
        if (rng() % 2 == 0)
            text += "word";
        text += "\n";
    }
    return text;
}

class ConvertView : public zvtest::TestView {
public:
    void SetTabs(const std::vector<int64_t>& stops) { m_tabStops = stops; }
};

class Convert : public zvtest::ViewTest<ConvertView> {
protected:
    void SetUp() override
    {
        zvtest::ViewTest<ConvertView>::SetUp();
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    ConvertView& Open(const std::string& bytes, wxFile::OpenMode mode = wxFile::read_write, int32_t terminator = 1)
    {
        WriteAndOpen(bytes, 4, mode, terminator);
        view_ = &AddView("convert test");
        view_->SetTabs({4});
        EXPECT_TRUE(view_->ReadPaneSegment(0, 0, std::min<int64_t>(int64_t(bytes.size()), 200000)));
        return *view_;
    }
    std::string File()
    {
        EXPECT_TRUE(doc_.WritePendingPaneEdits());
        return zvtest::ReadFile(path_);
    }
    std::string Loaded()
    {
        std::vector<wchar_t> text;
        view_->GetLoadedTextForPane(0, text);
        return std::string(text.begin(), text.end());
    }
    void Select(int64_t from, int64_t to) { view_->SetSelectionForPane(0, from, to, true); }
    ConvertView* view_ = nullptr;
};

// Each whole-file conversion against its reference tool, then one undo.
TEST_F(Convert, WholeFileMatchesTheReferenceToolAndOneUndoRestoresIt)
{
    const std::string original = MakeText(3 << 20, 7);
    const std::string source = dir_.file("source.txt");
    zvtest::WriteFile(source, original);
    struct Case {
        const char* name;
        std::vector<std::string> tool;
        bool selectAll;
        bool (*run)(zvView&);
    };
    const Case cases[] = {
        {"tabs to spaces", {"expand", "-t4"}, false, [](zvView& v) { return v.TabsToSpaces(); }},
        {"trim", {"sed", "s/[ \t]*$//"}, false,
         [](zvView& v) {
             v.TrimTrailingSpaces();
             return true;
         }},
        {"upper case of all", {"tr", "a-z", "A-Z"}, true, [](zvView& v) { return v.ToUpper(); }},
        {"lower case of all", {"tr", "A-Z", "a-z"}, true, [](zvView& v) { return v.ToLower(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string expected = RunTool(c.tool, source, dir_.file("expected.txt"));
        ASSERT_NE("<failed>", expected);
        ASSERT_NE(original, expected);
        views_.clear();
        ConvertView& view = Open(original);
        if (c.selectAll)
            Select(0, int64_t(original.size()));
        EXPECT_TRUE(c.run(view));
        EXPECT_EQ(expected, File());
        EXPECT_EQ(Loaded(), File().substr(0, Loaded().size()));
        EXPECT_TRUE(asker_.messages.empty());
        doc_.UndoOrRedo(&view, true);
        EXPECT_EQ(original, File());
        doc_.UndoOrRedo(&view, false);
        EXPECT_EQ(expected, File());
        doc_.GetFile().Close();
    }
}

TEST_F(Convert, TheCaretStaysOnItsCharacter)
{
    const std::string text = "a\tb\n\tcd\t\n\t\tef\n";
    ConvertView& view = Open(text);
    // On the "e" of the last line.
    const int64_t e = int64_t(text.find('e'));
    view.SetSelectionForPane(0, e, e);
    ASSERT_TRUE(view.TabsToSpaces());
    const std::string converted = "a   b\n    cd  \n        ef\n";
    EXPECT_EQ(converted, File());
    EXPECT_EQ(int64_t(converted.find('e')), view.GetCaretPosition(0));
    EXPECT_FALSE(view.HasSelection(0));
}

TEST_F(Convert, ASelectionIsConvertedAndSelectedAgainAndUndoRestoresBoth)
{
    const std::string text = "keep\tthis\nx\ty\tz\nkeep\tthat\n";
    ConvertView& view = Open(text);
    const int64_t from = int64_t(text.find('x'));
    const int64_t to = int64_t(text.find('z')) + 1;
    Select(from, to);
    ASSERT_TRUE(view.TabsToSpaces());
    const std::string converted = "keep\tthis\nx   y   z\nkeep\tthat\n";
    EXPECT_EQ(converted, File());
    EXPECT_EQ(from, view.GetSelectionStart(0));
    EXPECT_EQ(int64_t(converted.find('z')) + 1, view.GetSelectionEnd(0));
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(text, File());
    EXPECT_EQ(from, std::min(view.GetSelectionStart(0), view.GetSelectionEnd(0)));
    EXPECT_EQ(to, std::max(view.GetSelectionStart(0), view.GetSelectionEnd(0)));
}

TEST_F(Convert, NothingToChangeLeavesNoUndoStep)
{
    const std::string text = "no tabs here\nnor trailing blanks\n";
    ConvertView& view = Open(text);
    view.SetSelectionForPane(0, 5, 5);
    EXPECT_FALSE(view.TabsToSpaces());
    view.TrimTrailingSpaces();
    EXPECT_TRUE(view.ReturnToWrap());
    const std::string joined = File();
    EXPECT_EQ("no tabs here nor trailing blanks\n", joined);
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(text, File());
    // The tab and trim runs left nothing behind: a second undo changes nothing.
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(text, File());
}

TEST_F(Convert, ReadOnlyDocumentsAreNotTouched)
{
    const std::string text = "a\tb  \n";
    ConvertView& view = Open(text);
    doc_.m_readOnly = true;
    EXPECT_FALSE(view.TabsToSpaces());
    view.TrimTrailingSpaces();
    EXPECT_FALSE(view.ToUpper());
    EXPECT_EQ(text, File());
    EXPECT_TRUE(asker_.messages.empty());
}

TEST_F(Convert, AFailedWriteIsReported)
{
    const std::string text = "a\tb  \n";
    ConvertView& view = Open(text);
    // A first conversion: the step the history must keep.
    view.TrimTrailingSpaces();
    const std::string trimmed = "a\tb\n";
    ASSERT_EQ(trimmed, File());
    const int64_t history = doc_.GetUndoMark().position;
    ASSERT_GT(history, 0);
    // From now on the working file refuses writes.
    doc_.GetFile().Close();
    ASSERT_TRUE(doc_.GetFile().Open(wxString::FromUTF8(path_).wc_str(), wxFile::read));
    EXPECT_FALSE(view.TabsToSpaces());
    ASSERT_FALSE(asker_.messages.empty());
    EXPECT_TRUE(asker_.messages.back().StartsWith("Error converting spaces/tabs")) << asker_.messages.back();
    EXPECT_EQ(trimmed, zvtest::ReadFile(path_));
}

TEST_F(Convert, CaseAtTheCaretAndCapitalizedWords)
{
    const std::string text = "hello wORLD don't 3rd\n";
    ConvertView& view = Open(text);
    view.SetSelectionForPane(0, 1, 1);
    ASSERT_TRUE(view.ToUpper());
    EXPECT_EQ("hEllo wORLD don't 3rd\n", File());
    EXPECT_EQ(1, view.GetCaretPosition(0));
    EXPECT_FALSE(view.HasSelection(0));
    Select(0, int64_t(text.size()));
    ASSERT_TRUE(view.Capitalize());
    EXPECT_EQ("Hello World Don't 3Rd\n", File());
    Select(0, 5);
    ASSERT_TRUE(view.InvertCase());
    EXPECT_EQ("hELLO World Don't 3Rd\n", File());
    // One undo each.
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ("Hello World Don't 3Rd\n", File());
}

TEST_F(Convert, TrimKeepsTheSelectionOnItsText)
{
    const std::string text = "one  \ntwo\t\nthree  \n";
    ConvertView& view = Open(text);
    Select(int64_t(text.find("two")), int64_t(text.find("three")) + 3);
    view.TrimTrailingSpaces();
    const std::string trimmed = "one\ntwo\nthree\n";
    EXPECT_EQ(trimmed, File());
    EXPECT_EQ(int64_t(trimmed.find("two")), std::min(view.GetSelectionStart(0), view.GetSelectionEnd(0)));
    EXPECT_EQ(int64_t(trimmed.find("three")) + 3, std::max(view.GetSelectionStart(0), view.GetSelectionEnd(0)));
}

TEST_F(Convert, ReturnToWrapAndBackOnCrFiles)
{
    const std::string text = "one\rtwo\r\rthree\r";
    ConvertView& view = Open(text, wxFile::read_write, 2);
    ASSERT_TRUE(view.ReturnToWrap());
    EXPECT_EQ("one two\r\rthree\r", File());
    // Wrapping at a column that holds "one" and "three" breaks at the blank
    // with the document's own terminator.
    view.SetSelectionForPane(0, 0, 0);
    ASSERT_TRUE(view.WrapToReturn(5));
    EXPECT_EQ("one\rtwo\r\rthree\r", File());
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ("one two\r\rthree\r", File());
}

TEST_F(Convert, WrappingBreaksLongLinesAtTheColumn)
{
    std::string line;
    for (int i = 0; i < 400; ++i)
        line += "word" + std::to_string(i % 10) + " ";
    ConvertView& view = Open(line + "\nshort\n");
    ASSERT_TRUE(view.WrapToReturn(40));
    const std::string wrapped = File();
    size_t from = 0;
    int lines = 0;
    for (size_t at = wrapped.find('\n'); at != std::string::npos; at = wrapped.find('\n', from)) {
        EXPECT_LE(at - from, 40u) << wrapped.substr(from, at - from);
        from = at + 1;
        ++lines;
    }
    EXPECT_GT(lines, 40);
    // Every blank at a break became the terminator; nothing else changed.
    std::string back = wrapped;
    for (char& c : back)
        if (c == '\n')
            c = ' ';
    std::string expected = line + "\nshort\n";
    for (char& c : expected)
        if (c == '\n')
            c = ' ';
    EXPECT_EQ(expected, back);
    // A file whose lines all fit gains no undo step.
    EXPECT_FALSE(view.WrapToReturn(400));
}

// A line far longer than any window still converts, and in one pass.
TEST_F(Convert, AOneLineFileOfManyMegabytesConverts)
{
    std::string line;
    line.reserve(51 << 20);
    while (line.size() < (50u << 20))
        line += "abc\tdef ghi  ";
    ConvertView& view = Open(line + "  \n");
    view.TrimTrailingSpaces();
    std::string expected = line;
    while (!expected.empty() && (expected.back() == ' ' || expected.back() == '\t'))
        expected.pop_back();
    EXPECT_EQ(expected + "\n", File());
    Select(0, 30);
    ASSERT_TRUE(view.ToUpper());
    EXPECT_EQ("ABC\tDEF GHI  ABC\tDEF GHI  ABC\tdef", File().substr(0, 33));
    // Broken into lines of at most 80 columns: blanks at the breaks become
    // terminators, nothing else changes.
    const std::string before = File();
    view.SetSelectionForPane(0, 0, 0);
    ASSERT_TRUE(view.WrapToReturn(80));
    const std::string wrapped = File();
    EXPECT_GT(std::count(wrapped.begin(), wrapped.end(), '\n'), 500000);
    auto squeeze = [](std::string text) {
        text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n'; }),
                   text.end());
        return text;
    };
    EXPECT_TRUE(squeeze(before) == squeeze(wrapped));
}

TEST_F(Convert, ReformattingTheSelectionsParagraphs)
{
    zvConfig* config = zvConfig::Get();
    config->WriteValue("ReformattingOptions", "RdbLeftMargin", "false", false);
    config->WriteValue("ReformattingOptions", "SpecifyMargin", "0", false);
    config->WriteValue("ReformattingOptions", "RightMarginValue", "20", false);
    config->WriteValue("ReformattingOptions", "AlignmentValue", "0", false);
    const std::string text = "head\n\nThe quick brown fox\njumps over the lazy\ndog and runs far away.\n\nsecond one\nhere\n";
    ConvertView& view = Open(text);
    const int64_t from = int64_t(text.find("The"));
    Select(from, int64_t(text.size()));
    ASSERT_TRUE(view.ReformatParagraphs());
    const std::string expected =
        "head\n\nThe quick brown fox\njumps over the lazy\ndog and runs far\naway.\n\nsecond one here\n";
    EXPECT_EQ(expected, File());
    EXPECT_EQ(from, std::min(view.GetSelectionStart(0), view.GetSelectionEnd(0)));
    EXPECT_EQ(int64_t(expected.size()), std::max(view.GetSelectionStart(0), view.GetSelectionEnd(0)));
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(text, File());
    // Without a selection: the paragraph at the caret alone.
    view.SetSelectionForPane(0, int64_t(text.find("here")), int64_t(text.find("here")));
    ASSERT_TRUE(view.ReformatParagraphs());
    EXPECT_EQ(text.substr(0, text.find("second")) + "second one here\n", File());
}

TEST_F(Convert, XmlLinesSplitBetweenTagsInOneUndoStep)
{
    const std::string text = "<?xml version=\"1.0\"?><r><e>text</e><f/></r>\n";
    ConvertView& view = Open(text);
    ASSERT_TRUE(view.ConvertXmlToLines());
    EXPECT_EQ("<?xml version=\"1.0\"?>\n<r>\n<e>text</e>\n<f/>\n</r>\n", File());
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(text, File());
}

// The menu commands reach the conversions through the view's command table,
// and Undo takes each back in one step.
TEST_F(Convert, MenuCommandsRunTheConversions)
{
    const std::string text = "a\tb  \nc d\n";
    ConvertView& view = Open(text);
    struct Case {
        int id;
        std::string after;
    };
    const Case cases[] = {
        {ID_TABS_TO_SPACES, "a   b  \nc d\n"},
        {ID_TRIM_SPACES, "a   b\nc d\n"},
        {ID_RETURN_TO_WRAP, "a   b c d\n"},
    };
    for (const Case& c : cases) {
        wxCommandEvent event(wxEVT_MENU, c.id);
        view.ProcessEvent(event);
        EXPECT_EQ(c.after, File()) << c.id;
    }
    for (int i = 0; i < 3; ++i) {
        wxCommandEvent undo(wxEVT_MENU, ID_EDIT_UNDO);
        view.ProcessEvent(undo);
    }
    EXPECT_EQ(text, File());
}

TEST_F(Convert, SmallOperations)
{
    ConvertView& view = Open("some text\n");
    // The found-range list ends up holding the new range alone.
    auto& ranges = const_cast<std::vector<FoundRange>&>(view.GetPaneData(0).foundRanges);
    ranges = {{0, 1}, {2, 3}, {4, 5}};
    EXPECT_TRUE(view.SetFoundRange(6, 8));
    ASSERT_EQ(1u, ranges.size());
    EXPECT_EQ(6, ranges[0].start);
    EXPECT_TRUE(view.SetFoundRange(1, 2));
    ASSERT_EQ(1u, ranges.size());
    EXPECT_EQ(2, ranges[0].end);
    // Column marker groups: a name and pairs of column and flag.
    wxArrayString groups;
    groups.Add("first:10:1:20:0");
    EXPECT_TRUE(view.ApplyColumnMarkerGroup(0, groups));
    EXPECT_TRUE(view.ApplyColumnMarkerGroup(5, groups));
    int64_t columns[12];
    bool flags[12];
    zvView::ParseColumnMarkerGroup("first:10:1:20:0", columns, flags);
    EXPECT_EQ(10, columns[0]);
    EXPECT_TRUE(flags[0]);
    EXPECT_EQ(20, columns[1]);
    EXPECT_FALSE(flags[1]);
    for (int i = 2; i < 12; ++i)
        EXPECT_EQ(-1, columns[i]) << i;
    // Pairs past the twelfth are ignored; broken numbers give no marker.
    std::string many = "g";
    for (int i = 0; i < 14; ++i)
        many += ":" + std::to_string(i + 1) + ":1";
    zvView::ParseColumnMarkerGroup(wxString(many + ":x"), columns, flags);
    EXPECT_EQ(12, columns[11]);
    zvView::ParseColumnMarkerGroup("g:abc:1", columns, flags);
    EXPECT_EQ(-1, columns[0]);
    EXPECT_EQ(wxString(), view.GetPendingInputText());
    // Not recording: nothing happens.
    view.RecordMacroStep(ID_TABS_TO_SPACES, 0, 0, 0, false);
    zvView::ShowErrorMessage("shown");
    ASSERT_EQ(1u, asker_.messages.size());
    EXPECT_EQ("Zavrine", asker_.captions[0]);
}

}  // namespace
