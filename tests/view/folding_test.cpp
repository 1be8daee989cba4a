// Folding through a view on a real working file with languages loaded from
// wordfiles: which lines a fold hides, unhiding, folds whose end lies beyond
// the pane's loaded text, collapse all and expand all, hiding a selection,
// the click in the fold column, and the hidden ranges stored with the file's
// state and restored on reopening.
#include "ViewTestKit.h"

#include "zvLangSyntax.h"
#include "zvMDIChildFrame.h"

#include <wx/app.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/arrstr.h>

#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Ranges = std::vector<std::pair<int64_t, int64_t>>;

const char kWordfiles[][2][400] = {
    {"braces.zvw",
     "/L1\"Braces\" C_LANG Line Comment = // Block Comment On = /* Block Comment Off = */ Escape Char = \\ "
     "String Chars = \"' File Extensions = BRC\n"
     "/Delimiters = ~!@%^&*()-+=|\\/{}[]:;\"'<> ,\t.?\n"
     "/Open Fold Strings = \"{\"\n"
     "/Close Fold Strings = \"}\"\n"
     "/C1\"Keywords\"\n"
     "int\n"},
    {"markup.zvw",
     "/L2\"Markup\" HTML_LANG Nocase Block Comment On = <!-- Block Comment Off = --> File Extensions = HTM\n"
     "/Delimiters = ~!@%^&*()-+=|\\/{}[]:;\"'<> ,\t.?\n"
     "/C1\"Tags\"\n"
     "<div\n"},
};

class Folding : public zvtest::ViewTest<> {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        for (const auto& w : kWordfiles)
            zvtest::WriteFile(words_.file(w[0]), w[1]);
        zvLangSyntax::LoadWordfiles(wxString::FromUTF8(words_.path()));
        braces_ = zvLangSyntax::FindLanguage("Braces");
        markup_ = zvLangSyntax::FindLanguage("Markup");
        zvConfig::Get()->m_ShowHideLastLine = true;
        zvConfig::Get()->m_SaveFolding = true;
    }
    void TearDown() override
    {
        views_.clear();
        zvLangSyntax::LoadWordfiles(wxString());
        ViewTest::TearDown();
    }
    // A shown view over the bytes with a language; loadBytes < 0 loads all.
    zvtest::TestView& Open(const std::string& bytes, int32_t language, int64_t loadBytes = -1)
    {
        WriteAndOpen(bytes);
        doc_.SetFilename(wxString::FromUTF8(path_), false);
        if (language >= 0)
            doc_.SetLanguage(language);
        zvtest::TestView& view = AddShownView("folding test");
        const int64_t n = loadBytes < 0 ? int64_t(bytes.size()) : loadBytes;
        EXPECT_TRUE(view.ReadPaneSegment(0, 0, n));
        if (language >= 0)
            view.SetLanguageForPane(0, language, language);
        view.SetFoldingShownForPane(0, view.IsFoldingEnabled(0));
        view.GetTextCtrl(0)->RecalcLayout();
        return view;
    }
    static void CaretToLine(zvView& view, int64_t line) { view.GotoLine(line, 0, false, false, false); }
    // Document lines of the loaded rows the pane hides.
    static std::vector<int64_t> HiddenRows(zvView& view)
    {
        std::vector<int64_t> out;
        zvTextCtrl* ctrl = view.GetTextCtrl(0);
        wxMutexLocker lock(textCtrlMutex());
        for (int64_t r = 0; r < ctrl->UsedLineCount(); ++r)
            if (ctrl->m_lines[size_t(r)].hidden)
                out.push_back(ctrl->m_lines[size_t(r)].lineNumber);
        return out;
    }

    zvtest::TempDir words_;
    int32_t braces_ = -1;
    int32_t markup_ = -1;
};

const char kNested[] =
    "int main() {\n"   // 0
    "  a();\n"         // 1
    "  if (x) {\n"     // 2
    "    b();\n"       // 3
    "  }\n"            // 4
    "  c();\n"         // 5
    "}\n"              // 6
    "int f() { g(); }\n"  // 7
    "end\n";           // 8

TEST_F(Folding, LanguagesAreLoaded)
{
    ASSERT_GE(braces_, 0);
    ASSERT_GE(markup_, 0);
}

TEST_F(Folding, ToggleCollapsesByTheFoldRuleAndExpandsAgain)
{
    zvtest::TestView& view = Open(kNested, braces_);
    ASSERT_TRUE(view.IsFoldingEnabled(0));
    CaretToLine(view, 0);
    EXPECT_TRUE(view.ToggleFold());
    EXPECT_EQ((Ranges{{1, 5}}), doc_.GetHiddenRanges());
    EXPECT_EQ((std::vector<int64_t>{1, 2, 3, 4, 5}), HiddenRows(view));
    // The collapsed fold's first line expands it again.
    EXPECT_TRUE(view.ToggleFold());
    EXPECT_TRUE(doc_.GetHiddenRanges().empty());
    EXPECT_TRUE(HiddenRows(view).empty());
    // A fold on one line hides nothing.
    CaretToLine(view, 7);
    EXPECT_FALSE(view.ToggleFold());
    EXPECT_TRUE(doc_.GetHiddenRanges().empty());
}

TEST_F(Folding, LastLineHiddenTooWhenTheSettingIsOff)
{
    zvConfig::Get()->m_ShowHideLastLine = false;
    zvtest::TestView& view = Open(kNested, braces_);
    CaretToLine(view, 2);
    EXPECT_TRUE(view.ToggleFold());
    EXPECT_EQ((Ranges{{3, 4}}), doc_.GetHiddenRanges());
    zvConfig::Get()->m_ShowHideLastLine = true;
}

TEST_F(Folding, CaretInsideAFoldMovesToItsFirstLine)
{
    zvtest::TestView& view = Open(kNested, braces_);
    CaretToLine(view, 3);
    EXPECT_TRUE(view.HideLines(0, 6, false));
    EXPECT_EQ(0, doc_.GetLineOfOffset(view.GetCaretPosition(0)));
    EXPECT_FALSE(view.HideLines(4, 5, false));  // nothing between
}

TEST_F(Folding, FoldEndingBeyondTheLoadedTextIsFoundInTheFile)
{
    std::string text = "int big() {\n";
    for (int i = 0; i < 200000; ++i)
        text += "  call(" + std::to_string(i) + ");\n";
    text += "}\nafter\n";
    // Only the first 4 kB are in the pane.
    zvtest::TestView& view = Open(text, braces_, 4096);
    ASSERT_LT(view.GetSegmentEndForPane(0), int64_t(text.size()));
    CaretToLine(view, 0);
    EXPECT_TRUE(view.ToggleFold());
    EXPECT_EQ((Ranges{{1, 200000}}), doc_.GetHiddenRanges());
}

TEST_F(Folding, HtmlFoldsByElements)
{
    zvtest::TestView& view = Open("<div class=\"a\">\n  <p>\n    text<br>\n  </p>\n</div>\n<hr>\n", markup_);
    CaretToLine(view, 0);
    EXPECT_TRUE(view.ToggleFold());
    EXPECT_EQ((Ranges{{1, 3}}), doc_.GetHiddenRanges());
    // A void element opens no fold.
    view.ExpandAll();
    CaretToLine(view, 5);
    EXPECT_FALSE(view.ToggleFold());
}

TEST_F(Folding, CollapseAllAndExpandAll)
{
    std::string text = kNested;
    text += "/* a comment\n   on lines\n   9 to 11 */\nvoid h() {\n  x();\n}\n";
    zvtest::TestView& view = Open(text, braces_);
    CaretToLine(view, 8);
    EXPECT_TRUE(view.CollapseAll());
    // The outer fold takes its nested one in; the comment and h() fold too.
    EXPECT_EQ((Ranges{{1, 5}, {10, 10}, {13, 13}}), doc_.GetHiddenRanges());
    EXPECT_EQ((std::vector<int64_t>{1, 2, 3, 4, 5, 10, 13}), HiddenRows(view));
    EXPECT_TRUE(view.ExpandAll());
    EXPECT_TRUE(doc_.GetHiddenRanges().empty());
    EXPECT_TRUE(HiddenRows(view).empty());
}

TEST_F(Folding, CollapseAllWithoutALanguageDoesNothing)
{
    zvtest::TestView& view = Open(kNested, -1);
    EXPECT_FALSE(view.CollapseAll());
    EXPECT_TRUE(doc_.GetHiddenRanges().empty());
}

TEST_F(Folding, HideLinesOfASelectionKeepsBothEnds)
{
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "line " + std::to_string(i) + "\n";
    zvtest::TestView& view = Open(text, braces_);
    view.SetSelection(doc_.GetOffsetOfLine(5), doc_.GetOffsetOfLine(9) + 2, true, true, false, false, false);
    EXPECT_TRUE(view.OnHideLines());
    EXPECT_EQ((Ranges{{6, 8}}), doc_.GetHiddenRanges());
    EXPECT_EQ(5, doc_.GetLineOfOffset(view.GetCaretPosition(0)));
    // Unhiding from the header line gives the block back.
    EXPECT_TRUE(view.ShowHiddenLines(0, 6, 6, true, true));
    EXPECT_TRUE(doc_.GetHiddenRanges().empty());
    EXPECT_TRUE(HiddenRows(view).empty());
}

TEST_F(Folding, ClickInTheFoldColumnToggles)
{
    zvtest::TestView& view = Open(kNested, braces_);
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    zvTextCtrlOverlay* gutter = ctrl->GetRenderer().m_gutterWindow;
    ASSERT_NE(nullptr, gutter);
    ASSERT_TRUE(ctrl->IsFoldingShown());
    view.GetFrame()->Raise();
    const int64_t width = ctrl->GetRenderer().m_gutterWidth;
    const int lineHeight = int(ctrl->GetRenderer().m_lineHeight);
    const wxPoint onLine2(int(width - ctrl->GetRenderer().FoldColumnWidth() / 2), 2 * lineHeight + lineHeight / 2);
    ASSERT_TRUE(gutter->IsInFoldColumn(onLine2));
    // Real clicks through the display server.
    wxUIActionSimulator sim;
    auto settle = [] {
        for (int i = 0; i < 5; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(20);
        }
    };
    auto click = [&] {
        sim.MouseMove(gutter->ClientToScreen(onLine2));
        settle();
        sim.MouseClick();
        settle();
    };
    click();
    EXPECT_EQ((Ranges{{3, 3}}), doc_.GetHiddenRanges());
    click();
    EXPECT_TRUE(doc_.GetHiddenRanges().empty());
    // Outside the fold column nothing folds.
    int64_t line = 0, position = 0;
    const wxPoint outside(0, 2 * lineHeight + lineHeight / 2);
    EXPECT_EQ(0, ctrl->GetFoldStateAt(line, position, &outside));
    EXPECT_EQ(-1, line);
}

TEST_F(Folding, FoldingNeedsASmallEnoughDocument)
{
    WriteAndOpen("");
    doc_.SetLanguage(braces_);
    zvtest::TestView& view = AddView("size test");
    wxFile file(wxString::FromUTF8(path_), wxFile::read_write);
    ASSERT_TRUE(file.IsOpened());
    ASSERT_EQ(0, ftruncate(file.fd(), 60000000));
    file.Close();
    ASSERT_TRUE(doc_.OpenFile(path_));
    doc_.SetLanguage(braces_);
    zvConfig::Get()->m_NoTempThreshold = 0;
    EXPECT_FALSE(view.IsFoldingEnabled(0));
    zvConfig::Get()->m_NoTempThreshold = 100000000;
    EXPECT_TRUE(view.IsFoldingEnabled(0));
    zvConfig::Get()->m_NoTempThreshold = 0;
}

TEST_F(Folding, HiddenRangesAreStoredAndRestoredWithTheFileState)
{
    zvtest::TestView& view = Open(kNested, braces_);
    CaretToLine(view, 0);
    ASSERT_TRUE(view.ToggleFold());
    zvConfig* config = zvConfig::Get();
    const wxString path = doc_.GetFilename();
    ASSERT_EQ(1u, config->m_codeFoldingNew.count(path));
    EXPECT_EQ((HiddenRangeList{{1, 5}}), config->m_codeFoldingNew[path]);

    // Reopening: the file's state holds its length; a stored range that
    // runs backwards is refused.
    FileState state;
    state.fileLength = doc_.GetFileLength();
    state.language = zvLangSyntax::GetLanguageName(braces_);
    config->m_fileStates[path] = state;
    config->m_codeFoldingNew[path].push_back({7, 6});
    zvtest::TestDocument reopened;
    ASSERT_TRUE(reopened.OpenFile(path_));
    reopened.SetFilename(path, false);
    reopened.RestoreFileState(path);
    EXPECT_EQ((Ranges{{1, 5}}), reopened.GetHiddenRanges());

    // Expanding empties the stored list.
    EXPECT_TRUE(view.ExpandAll());
    EXPECT_EQ(0u, config->m_codeFoldingNew.count(path));
}

TEST_F(Folding, ReindentationUsesTheLanguagesIndentStrings)
{
    zvtest::TestView& view = Open(kNested, braces_);
    const wxString out = view.ReindentText("if (a) {\nx;\n} else {\n  y; // }\n}\n");
    const wxArrayString lines = wxSplit(out, '\n');
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ("if (a) {", lines[0]);
    EXPECT_NE("x;", lines[1]);
    EXPECT_TRUE(lines[1].EndsWith("x;"));
    EXPECT_EQ("} else {", lines[2]);
    EXPECT_EQ(lines[1].length() - 2, lines[3].length() - 7);  // "y; // }" keeps the indent
    EXPECT_EQ("}", lines[4]);
}

TEST_F(Folding, FoldMarkersOfLoadedLines)
{
    std::string text = "a {\n}\nb {\n  c;\n}\nd { } {\n  e;\n}\n";
    text += std::string(5000, 'x') + " {\n  f;\n}\nlast {";
    zvtest::TestView& view = Open(text, braces_);
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    const auto row = [&](int64_t line) {
        wxMutexLocker lock(textCtrlMutex());
        return ctrl->RowOfLineNumber(line);
    };
    // A close on the very next line leaves nothing to hide.
    EXPECT_EQ(0, ctrl->LineStartsFold(row(0)) & 0xff);
    EXPECT_EQ(1, ctrl->LineStartsFold(row(2)) & 0xff);
    // After an open and a close, the second open is judged on its own.
    EXPECT_EQ(1, ctrl->LineStartsFold(row(5)) & 0xff);
    int64_t position = -1;
    ASSERT_TRUE(ctrl->FindFoldOpenInLine(ctrl->GetLineStart(row(5)), position));
    EXPECT_EQ(ctrl->GetLineStart(row(5)) + 6, position);
    int64_t end = -1;
    ASSERT_TRUE(ctrl->FindFoldEnd(position, end, false));
    EXPECT_EQ(ctrl->GetLineStart(row(7)), end);
    // A line longer than 4096 characters shows no marker; neither does an
    // open brace on the last line.
    EXPECT_EQ(0, ctrl->LineStartsFold(row(8)));
    EXPECT_EQ(0, ctrl->LineStartsFold(row(11)));
    // With "Show Hide Last Line" off a close on the next line can fold.
    zvConfig::Get()->m_ShowHideLastLine = false;
    EXPECT_EQ(1, ctrl->LineStartsFold(row(0)) & 0xff);
    zvConfig::Get()->m_ShowHideLastLine = true;
}

} // namespace
