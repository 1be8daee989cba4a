// Editing in the control: typing, overwrite, Enter/Backspace/Delete over
// CR LF terminators, composition text, whole-range replacement, loading and
// reading text back, and an edit whose buffer cannot grow.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>

#include <gtk/gtk.h>

#include <random>
#include <string>
#include <vector>

#include "TestEnv.h"
#include "zvTextCtrl.h"
#include "zvTextEditSupport.h"
#include "zvTextIme.h"

namespace {

std::vector<wxString> g_messages;

void CollectMessage(const wxString& message, long /*style*/)
{
    g_messages.push_back(message);
}

class EditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_messages.clear();
        zvtextedit::SetMessageShower(&CollectMessage);
        frame_ = new wxFrame(nullptr, wxID_ANY, "edit", wxDefaultPosition, wxSize(640, 420));
        ctrl_ = new zvTextCtrl();
        ASSERT_TRUE(ctrl_->Create(nullptr, nullptr, frame_, wxID_ANY, wxDefaultPosition, wxSize(620, 400), wxHSCROLL | wxVSCROLL | wxWANTS_CHARS));
        frame_->Show();
        zvtest::PumpUntil([this] { return ctrl_->IsShownOnScreen(); });
    }

    void TearDown() override
    {
        zvtextedit::SetTextBufferLimit(-1);
        zvtextedit::SetMessageShower(nullptr);
        frame_->Destroy();
        wxTheApp->ProcessPendingEvents();
    }

    // Loads text with the given terminator (10, or 13 10 when crlf).
    void Load(const std::wstring& text, bool crlf = false)
    {
        ctrl_->m_terminatorChar = 10;
        ctrl_->m_terminatorLength = crlf ? 2 : 1;
        ASSERT_TRUE(ctrl_->SetText(text.data(), static_cast<int64_t>(text.size())));
    }

    std::wstring Text()
    {
        std::vector<wchar_t> out;
        ctrl_->CopyText(out);
        return std::wstring(out.begin(), out.end());
    }

    void PutCaret(int64_t index)
    {
        Caret& c = ctrl_->m_carets.at(0);
        c.index = c.anchor = c.selStart = c.selEnd = static_cast<int32_t>(index);
        c.virtualColumns = 0;
        c.preferredColumn = -1;
        ctrl_->PlaceCaret(index, true, false, c, -1, -1);
    }

    void Select(int64_t from, int64_t to)
    {
        PutCaret(to);
        Caret& c = ctrl_->m_carets.at(0);
        c.anchor = c.selStart = static_cast<int32_t>(from);
        c.selEnd = static_cast<int32_t>(to);
    }

    void Type(const std::wstring& text)
    {
        for (wchar_t ch : text)
            ctrl_->TypeChar(static_cast<uint32_t>(ch), 0, 0);
    }

    // Start index of every visual line in use.
    std::vector<int64_t> LineStarts()
    {
        std::vector<int64_t> starts;
        for (int64_t i = 0; i < ctrl_->m_lineCount; ++i)
            starts.push_back(ctrl_->m_lines.at(static_cast<size_t>(i)).start);
        return starts;
    }

    const Caret& Main() { return ctrl_->m_carets.at(0); }

    wxFrame* frame_ = nullptr;
    zvTextCtrl* ctrl_ = nullptr;
};

TEST_F(EditTest, TypingInsertsAtTheCaretAndMovesTheLinesAfterIt)
{
    Load(L"abc\ndef\nghi");
    PutCaret(1);
    EXPECT_FALSE(ctrl_->IsModified());
    Type(L"XY");
    EXPECT_EQ(Text(), L"aXYbc\ndef\nghi");
    EXPECT_EQ(Main().index, 3);
    EXPECT_EQ(Main().selStart, 3);
    EXPECT_EQ(Main().selEnd, 3);
    EXPECT_EQ(Main().line, 0);
    EXPECT_EQ(Main().lineLength, 5);
    EXPECT_EQ(LineStarts(), (std::vector<int64_t>{0, 6, 10}));
    EXPECT_TRUE(ctrl_->IsModified());
    // a line number per logical line, unchanged by typing inside a line
    EXPECT_EQ(ctrl_->m_lines.at(2).lineNumber, 2u);
}

TEST_F(EditTest, TypingOverwritesInOverwriteModeButNeverATerminatorOrTheEnd)
{
    Load(L"abc\ndef");
    ctrl_->m_insertMode = false;
    PutCaret(1);
    Type(L"XY");
    EXPECT_EQ(Text(), L"aXY\ndef");
    Type(L"Z");  // at the line end: inserted before the terminator
    EXPECT_EQ(Text(), L"aXYZ\ndef");
    PutCaret(8);
    Type(L"!");  // at the text end
    EXPECT_EQ(Text(), L"aXYZ\ndef!");
    EXPECT_FALSE(ctrl_->m_insertMode);
}

TEST_F(EditTest, TypingOverASelectionReplacesItEvenInOverwriteMode)
{
    Load(L"one word two");
    ctrl_->m_insertMode = false;
    Select(4, 8);
    Type(L"X");
    EXPECT_EQ(Text(), L"one X two");
    EXPECT_EQ(Main().index, 5);
    EXPECT_EQ(Main().selStart, Main().selEnd);
}

TEST_F(EditTest, ControlCharactersAreNotTypedEscapeNever)
{
    Load(L"ab");
    PutCaret(1);
    ctrl_->TypeChar(1, 0, 0);
    ctrl_->TypeChar(27, 0, 0);
    EXPECT_EQ(Text(), L"ab");
    EXPECT_FALSE(ctrl_->IsModified());
    ctrl_->TypeChar(9, 0, 0);
    EXPECT_EQ(Text(), L"a\tb");
}

TEST_F(EditTest, EnterBackspaceAndDeleteTreatCrLfAsOneTerminator)
{
    Load(L"ab\r\ncd", true);
    ASSERT_EQ(ctrl_->m_lineCount, 2);

    PutCaret(2);
    ctrl_->TypeChar(13, 0, 0);
    EXPECT_EQ(Text(), L"ab\r\n\r\ncd");
    EXPECT_EQ(Main().index, 4);
    EXPECT_EQ(ctrl_->m_lineCount, 3);
    EXPECT_EQ(LineStarts(), (std::vector<int64_t>{0, 4, 6}));
    EXPECT_EQ(ctrl_->m_lines.at(2).lineNumber, 2u);

    // Backspace just after the pair removes both and joins the lines
    EXPECT_TRUE(ctrl_->HandleKeyDown(WXK_BACK, false, false, 0));
    EXPECT_EQ(Text(), L"ab\r\ncd");
    EXPECT_EQ(Main().index, 2);
    EXPECT_EQ(ctrl_->m_lineCount, 2);

    // Delete on the CR removes the pair
    EXPECT_TRUE(ctrl_->HandleKeyDown(WXK_DELETE, false, false, 0));
    EXPECT_EQ(Text(), L"abcd");
    EXPECT_EQ(Main().index, 2);
    EXPECT_EQ(ctrl_->m_lineCount, 1);
    EXPECT_EQ(Main().lineLength, 4);
}

TEST_F(EditTest, BackspaceAndDeleteAtTheEndsOfTheTextChangeNothing)
{
    Load(L"ab");
    PutCaret(0);
    EXPECT_TRUE(ctrl_->HandleKeyDown(WXK_BACK, false, false, 0));
    EXPECT_EQ(Text(), L"ab");
    EXPECT_FALSE(ctrl_->IsModified());
    PutCaret(2);
    EXPECT_TRUE(ctrl_->HandleKeyDown(WXK_DELETE, false, false, 0));
    EXPECT_EQ(Text(), L"ab");
    EXPECT_FALSE(ctrl_->IsModified());
    EXPECT_FALSE(ctrl_->HandleKeyDown(WXK_ESCAPE, false, false, 0));
}

TEST_F(EditTest, TypingInVirtualSpaceFillsTheGapWithSpaces)
{
    Load(L"ab\ncd");
    PutCaret(2);
    ctrl_->m_carets[0].column = 5;  // three columns beyond the line end
    Type(L"x");
    EXPECT_EQ(Text(), L"ab   x\ncd");

    Load(L"ab\ncd");
    PutCaret(2);
    ctrl_->m_carets[0].column = 5;
    ctrl_->DeleteCharAtCaret(true, 0);
    EXPECT_EQ(Text(), L"ab   cd");
}

TEST_F(EditTest, CompositionEventsReplaceTheirTextAndEndWithEmptyText)
{
    Load(L"[]");
    PutCaret(1);
    const auto post = [this](const wxString& text, bool composing) {
        wxCommandEvent event(TEXT_COMPOSITION_EVENT, ctrl_->wxWindow::GetId());
        event.SetEventObject(ctrl_);
        event.SetString(text);
        event.SetInt(composing ? 1 : 0);
        ctrl_->OnComposition(event);
    };
    post("ka", true);
    EXPECT_EQ(Text(), L"[ka]");
    EXPECT_EQ(ctrl_->m_compositionStyle, 3);
    post(L"\u304b", true);
    EXPECT_EQ(Text(), L"[\u304b]");
    post(wxString(), false);
    EXPECT_EQ(Text(), L"[]");
    EXPECT_TRUE(ctrl_->m_composition.empty());
    EXPECT_EQ(ctrl_->m_updateHold, 0);
}

TEST_F(EditTest, InputMethodCommitsArriveAsTypedText)
{
    Load(L"[]");
    PutCaret(1);
    ASSERT_NE(ctrl_->m_imContext, nullptr);
    ctrl_->InstallInputMethod();  // done by the first size event already
    ASSERT_TRUE(ctrl_->m_imeBridgeInstalled);
    g_signal_emit_by_name(ctrl_->m_imContext, "commit", "\xe3\x81\x8b\xf0\x9f\x98\x80");
    EXPECT_EQ(Text(), L"[\u304b\U0001F600]");
}

TEST_F(EditTest, LoadedTextReadsBackWithCjkAndCharactersBeyondTheBasicPlane)
{
    const std::wstring text = L"\u65e5\u672c\u8a9e\n\U0001F600x\n";
    Load(text);
    EXPECT_EQ(Text(), text);
    EXPECT_EQ(ctrl_->GetTextLength(), 7);
    EXPECT_EQ(ctrl_->m_lineCount, 3);
    EXPECT_FALSE(ctrl_->IsModified());

    std::vector<wchar_t> line;
    EXPECT_EQ(ctrl_->GetLineText(1, line), 2);
    EXPECT_EQ(std::wstring(line.data()), L"\U0001F600x");
    std::vector<wchar_t> range;
    EXPECT_EQ(ctrl_->CopyTextRange(range, 3, 100), 4);
    EXPECT_EQ(std::wstring(range.begin(), range.end()), L"\n\U0001F600x\n");

    // the bytes in UTF-8 with one offset per character plus the total
    std::vector<char> bytes;
    std::vector<int32_t> offsets;
    ASSERT_TRUE(ctrl_->EncodeLoadedText(100, 4, bytes, offsets));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\n\xf0\x9f\x98\x80x\n");
    EXPECT_EQ(offsets, (std::vector<int32_t>{0, 3, 6, 9, 10, 14, 15, 16}));

    // and back from byte offsets: exact at every character start and at the
    // end, not inside a character
    struct Case {
        int32_t encoding;
        int64_t offset;
        bool exact;
        int64_t index;
    };
    const Case cases[] = {
        {4, 100, true, 0},  {4, 106, true, 2},  {4, 110, true, 4}, {4, 111, false, 0},
        {4, 114, true, 5},  {4, 116, true, 7},  {4, 104, false, 0},
        // UTF-16: two bytes per unit, four for the emoji
        {5, 108, true, 4},  {5, 112, true, 5},  {5, 114, true, 6}, {5, 116, true, 7},
        // UTF-32 is fixed width
        {7, 120, true, 5},  {7, 122, false, 0},
    };
    for (const Case& c : cases) {
        int64_t index = -1;
        EXPECT_EQ(ctrl_->ByteOffsetToIndex(c.encoding, 100, c.offset, index), c.exact)
            << "encoding " << c.encoding << " offset " << c.offset;
        EXPECT_EQ(index, c.index) << "encoding " << c.encoding << " offset " << c.offset;
    }
}

TEST_F(EditTest, SetTextOfNothingGivesOneEmptyLineAndKeepsTheChangedFlag)
{
    Load(L"abc");
    PutCaret(3);
    Type(L"d");
    ASSERT_TRUE(ctrl_->IsModified());
    Load(L"");
    EXPECT_EQ(ctrl_->m_lineCount, 1);
    EXPECT_EQ(ctrl_->GetTextLength(), 0);
    EXPECT_TRUE(ctrl_->IsModified());
    EXPECT_EQ(Main().index, 0);
}

TEST_F(EditTest, ReplaceTextRanges)
{
    struct Case {
        const wchar_t* name;
        int64_t caret;
        int64_t start;
        int64_t end;
        const wchar_t* text;
        bool result;
        const wchar_t* after;
        int64_t caretAfter;
        bool modified;
        int64_t lines;
    };
    const Case cases[] = {
        {L"insert at the caret", 2, -1, -1, L"XY", true, L"abXYc\ndef", 4, true, 2},
        {L"range past the end is cut", 0, 5, 99, L"!", true, L"abc\nd!", 6, true, 2},
        {L"reversed range", 0, 2, 0, L"Z", true, L"Zc\ndef", 1, true, 2},
        {L"nothing by nothing", 1, 1, 1, L"", true, L"abc\ndef", 1, false, 2},
        {L"start outside", 0, -5, 2, L"x", false, L"abc\ndef", 0, false, 2},
        {L"terminator in new text", 0, 1, 2, L"1\n2", true, L"a1\n2c\ndef", 4, true, 3},
        {L"joining removal", 0, 2, 5, L"", true, L"abef", 2, true, 1},
    };
    for (const Case& c : cases) {
        Load(L"abc\ndef");
        ctrl_->SetChanged(false);
        PutCaret(c.caret);
        const std::wstring text = c.text;
        EXPECT_EQ(ctrl_->ReplaceText(text.data(), static_cast<int64_t>(text.size()), 0, c.start, c.end, true),
                  c.result)
            << c.name;
        EXPECT_EQ(Text(), c.after) << c.name;
        EXPECT_EQ(Main().index, c.caretAfter) << c.name;
        EXPECT_EQ(ctrl_->IsModified(), c.modified) << c.name;
        EXPECT_EQ(ctrl_->m_lineCount, c.lines) << c.name;
    }
}

// Replacements of several lines, terminators and page breaks go through the
// relayout of the touched lines only; the records must equal those of a full
// layout of the same text.
TEST_F(EditTest, ReplacingOverSeveralLinesEqualsAFullLayout)
{
    struct Mode {
        const char* name;
        bool crlf;
        bool wrap;
        bool pageBreaks;
    } const modes[] = {
        {"LF", false, false, false},
        {"CR LF", true, false, false},
        {"wrap at column 9", false, true, false},
        {"page breaks", false, false, true},
    };
    auto* fresh = new zvTextCtrl();
    ASSERT_TRUE(fresh->Create(nullptr, nullptr, frame_, wxID_ANY, wxDefaultPosition, wxSize(620, 400),
                              wxHSCROLL | wxVSCROLL | wxWANTS_CHARS));
    int layouts = 0;
    ctrl_->Bind(LAYOUT_DONE_EVENT, [&](wxCommandEvent& event) {
        ++layouts;
        event.Skip();
    });
    const wchar_t* pieces[] = {L"ab", L"c d ", L"\n", L"\r\n", L"\r", L"\f", L"\t", L"word word word "};
    std::mt19937 random(5081);
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.name);
        for (zvTextCtrl* c : {ctrl_, fresh}) {
            c->m_wordWrap = mode.wrap;
            c->m_wrapAtColumn = mode.wrap ? 1 : 0;
            c->m_wrapColumn = mode.wrap ? 9 : -1;
            c->m_showPageBreaks = mode.pageBreaks;
        }
        std::wstring text;
        for (int i = 0; i < 80; ++i)
            text += pieces[random() % 8];
        Load(text, mode.crlf);
        layouts = 0;
        for (int step = 0; step < 150; ++step) {
            const int64_t size = static_cast<int64_t>(text.size());
            int64_t start = static_cast<int64_t>(random() % (text.size() + 1));
            int64_t end = std::min<int64_t>(size, start + static_cast<int64_t>(random() % 24));
            std::wstring inserted;
            for (unsigned k = random() % 5; k > 0; --k)
                inserted += pieces[random() % 8];
            if (random() % 2)
                ASSERT_TRUE(ctrl_->ReplaceText(inserted.data(), static_cast<int64_t>(inserted.size()), 0, start, end,
                                               true));
            else
                ASSERT_TRUE(ctrl_->InsertText(inserted.data(), static_cast<int64_t>(inserted.size()), start, end,
                                              true, 0));
            text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), inserted);
            ASSERT_EQ(Text(), text);
            fresh->m_terminatorChar = 10;
            fresh->m_terminatorLength = mode.crlf ? 2 : 1;
            ASSERT_TRUE(fresh->SetText(text.data(), static_cast<int64_t>(text.size())));
            const std::string at = "step " + std::to_string(step);
            ASSERT_EQ(ctrl_->m_lineCount, fresh->m_lineCount) << at;
            for (int64_t i = 0; i <= fresh->m_lineCount; ++i) {
                const VisualLine& a = ctrl_->m_lines.at(static_cast<size_t>(i));
                const VisualLine& b = fresh->m_lines.at(static_cast<size_t>(i));
                ASSERT_EQ(a.start, b.start) << at << " line " << i;
                if (i == fresh->m_lineCount)
                    break;
                ASSERT_EQ(a.continuation, b.continuation) << at << " line " << i;
                ASSERT_EQ(a.precedingTerminator, b.precedingTerminator) << at << " line " << i;
                ASSERT_EQ(a.lineNumber, b.lineNumber) << at << " line " << i;
                ASSERT_EQ(a.wrapIndent, b.wrapIndent) << at << " line " << i;
            }
        }
        EXPECT_EQ(layouts, 0);  // never the full layout
    }
}

TEST_F(EditTest, InsertTextFromElsewhereMovesTheCaretOnlyWhenAsked)
{
    Load(L"abc\ndef");
    Select(4, 6);
    const std::wstring text = L"12\n";
    ASSERT_TRUE(ctrl_->InsertText(text.data(), 3, 1, 1, false, 0));
    EXPECT_EQ(Text(), L"a12\nbc\ndef");
    EXPECT_EQ(Main().selStart, 4);
    EXPECT_EQ(Main().selEnd, 6);
    EXPECT_EQ(ctrl_->m_lineCount, 3);

    ASSERT_TRUE(ctrl_->InsertText(nullptr, 0, 0, 3, true, 0));  // removes "a12"
    EXPECT_EQ(Text(), L"\nbc\ndef");
    EXPECT_EQ(Main().selStart, 1);
    EXPECT_EQ(Main().selEnd, 3);
    EXPECT_EQ(Main().index, 3);
    EXPECT_FALSE(ctrl_->InsertText(text.data(), 3, 99, 99, true, 0));
}

TEST_F(EditTest, DeleteSelectionRemovesItAndCollapsesTheCaret)
{
    Load(L"one\ntwo\nthree");
    Select(2, 9);
    ctrl_->DeleteSelection(0);
    EXPECT_EQ(Text(), L"onhree");
    EXPECT_EQ(Main().index, 2);
    EXPECT_EQ(Main().selStart, 2);
    EXPECT_EQ(Main().selEnd, 2);
    EXPECT_EQ(ctrl_->m_lineCount, 1);
    EXPECT_TRUE(ctrl_->IsModified());
}

TEST_F(EditTest, AnEditThatCannotGrowTheBufferLeavesTheTextAlone)
{
    Load(L"abc\ndef");
    PutCaret(1);
    // a buffer just big enough for the text, which may grow no further
    const int64_t size = ctrl_->ResizeTextBuffer(ctrl_->GetTextLength() + 1);
    ASSERT_EQ(size, 8);
    zvtextedit::SetTextBufferLimit(size);

    Type(L"X");
    EXPECT_EQ(Text(), L"abc\ndef");
    EXPECT_FALSE(ctrl_->IsModified());
    ctrl_->TypeChar(13, 0, 0);
    EXPECT_EQ(Text(), L"abc\ndef");
    const std::wstring paste(500, L'p');
    EXPECT_FALSE(ctrl_->ReplaceText(paste.data(), 500, 0, 0, 2, true));
    EXPECT_EQ(Text(), L"abc\ndef");
    EXPECT_FALSE(ctrl_->InsertText(paste.data(), 500, 0, 0, false, 0));
    EXPECT_EQ(Text(), L"abc\ndef");
    EXPECT_EQ(ctrl_->m_lineCount, 2);
    EXPECT_FALSE(ctrl_->IsModified());
    ASSERT_FALSE(g_messages.empty());
    EXPECT_EQ(g_messages.front(), "Cannot allocate memory for text expansion");

    // a load that cannot get its buffer keeps the text it had
    const std::wstring big(5000, L'b');
    zvtextedit::SetTextBufferLimit(1000);
    EXPECT_FALSE(ctrl_->SetText(big.data(), 5000));
    EXPECT_EQ(Text(), L"abc\ndef");

    zvtextedit::SetTextBufferLimit(-1);
    Type(L"X");
    EXPECT_EQ(Text(), L"aXbc\ndef");
}

TEST_F(EditTest, PaintedRangesStaySortedAndDropOverlaps)
{
    Load(L"0123456789abcdef");
    ctrl_->AddPaintedRange(1, 3);
    ctrl_->AddPaintedRange(8, 12);
    ctrl_->AddPaintedRange(5, 9);
    ASSERT_EQ(ctrl_->m_paintedRanges.size(), 2u);
    EXPECT_EQ(ctrl_->m_paintedRanges[0].start, 1);
    EXPECT_EQ(ctrl_->m_paintedRanges[1].start, 5);
    EXPECT_EQ(ctrl_->m_paintedRanges[1].end, 9);
    ctrl_->AddPaintedRange(4, 4);  // empty: ignored
    EXPECT_EQ(ctrl_->m_paintedRanges.size(), 2u);
    EXPECT_TRUE(ctrl_->RemovePaintedRangesIn(0, 2));
    EXPECT_EQ(ctrl_->m_paintedRanges.size(), 1u);
    EXPECT_FALSE(ctrl_->RemovePaintedRangesIn(10, 12));
}

TEST_F(EditTest, LinesParagraphsAndIndentationReadOut)
{
    Load(L"  one\n\ttwo\n\n three\nfour");
    PutCaret(7);  // in "\ttwo"
    int64_t start = -1;
    int64_t end = -1;
    EXPECT_TRUE(ctrl_->GetParagraphRange(start, end));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 11);  // the blank line ends it

    std::vector<wchar_t> indent;
    EXPECT_EQ(ctrl_->GetCaretIndentation(indent, 0), 1);
    EXPECT_EQ(std::wstring(indent.data()), L"\t");

    // the folding worker's line reader
    std::vector<wchar_t> out;
    int64_t line = 0;
    EXPECT_TRUE(ctrl_->AppendLogicalLineText(out, line, -1, 100));
    EXPECT_EQ(std::wstring(out.begin(), out.end()), L"  one");
    EXPECT_EQ(line, 1);
    EXPECT_TRUE(ctrl_->AppendLogicalLineText(out, line, -1, 7));
    EXPECT_EQ(std::wstring(out.begin(), out.end()), L"  one\tt");

    EXPECT_TRUE(ctrl_->ShiftLineNumbers(10));
    EXPECT_EQ(ctrl_->m_lines.at(0).lineNumber, 10u);
    EXPECT_EQ(ctrl_->GetLineText(13, out), 6);
    EXPECT_EQ(std::wstring(out.data()), L" three");
}

TEST_F(EditTest, OutdentRemovesOneLevel)
{
    struct Case {
        const wchar_t* reference;
        const wchar_t* line;
        int64_t width;
        const wchar_t* result;  // null: nothing removed
    };
    const Case cases[] = {
        {L"", L"      x", 4, L"    x"},
        {L"", L"        x", 4, L"    x"},
        {L"        ", L"    x", 4, nullptr},  // less indented than the reference
        {L"", L"x", 4, nullptr},
        {L"", L"\t\tx", -1, L"\tx"},
    };
    for (const Case& c : cases) {
        const std::wstring reference = c.reference;
        const std::wstring text = c.line;
        std::vector<wchar_t> out;
        const int64_t n = ctrl_->OutdentLine(reference.data(), static_cast<int64_t>(reference.size()), text.data(),
                                             static_cast<int64_t>(text.size()), c.width, out);
        if (!c.result) {
            EXPECT_EQ(n, 0) << c.line;
            continue;
        }
        EXPECT_EQ(n, static_cast<int64_t>(std::wcslen(c.result))) << c.line;
        EXPECT_EQ(std::wstring(out.data()), c.result) << c.line;
    }
}

} // namespace
