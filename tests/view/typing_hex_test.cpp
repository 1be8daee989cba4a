// The hex caret of a pane's control: selections kept on whole cells with
// the same bytes marked on the other side of the row, the caret placed on a
// side by its column, and byte edits written into both parts of the row.
#include "type_support.h"

using namespace typetest;

namespace {

// A dump row of 16 bytes: address (columns 0-10), cells from column 11,
// the text column 59 and the characters from column 61.
std::wstring Row(int address, const std::string& bytes)
{
    wchar_t head[16];
    std::swprintf(head, 16, L"%08Xh: ", address);
    std::wstring row = head;
    std::wstring chars;
    for (size_t k = 0; k < 16; ++k) {
        if (k < bytes.size()) {
            wchar_t cell[4];
            std::swprintf(cell, 4, L"%02X ", unsigned(uint8_t(bytes[k])));
            row += cell;
            chars.push_back(bytes[k] >= 32 && bytes[k] < 127 ? wchar_t(bytes[k]) : L'.');
        } else {
            row += L"   ";
        }
    }
    return row + L"; " + chars;
}

class HexCaret : public ViewFixture {
protected:
    zvTextCtrl* HexPane(const std::string& bytes)
    {
        TypeView& view = Open("x\n");
        zvTextCtrl* ctrl = view.GetTextCtrl(0);
        std::wstring dump;
        for (size_t at = 0; at < bytes.size(); at += 16)
            dump += (at ? L"\n" : L"") + Row(int(at), bytes.substr(at, 16));
        ctrl->SetHexMode(true);
        ctrl->SetText(dump.data(), int64_t(dump.size()));
        ctrl->UpdateColoursAndHexLayout();
        ctrl->SetChanged(false);
        return ctrl;
    }
    static std::wstring Text(zvTextCtrl* ctrl) { return std::wstring(ctrl->m_text.data(), size_t(ctrl->m_textLength)); }
    static void Collapse(zvTextCtrl* ctrl, int64_t at) { ctrl->SetCaretSelection(at, at, 0, true, true, false); }
    static HexEdit Edit(const wchar_t* digits, wchar_t character, bool textSide, int move)
    {
        HexEdit e;
        e.digits[0] = digits[0];
        e.digits[1] = digits[1];
        e.character = character;
        e.textSide = textSide;
        e.moveKind = move;
        return e;
    }
};

TEST_F(HexCaret, TheDumpHasTheLayoutTheCaretWorksOn)
{
    zvTextCtrl* ctrl = HexPane("ABCDEFGHIJKLMNOPqrs");
    EXPECT_EQ(59, ctrl->m_hexTextColumn);
    const std::wstring text = Text(ctrl);
    EXPECT_EQ(L"41 42", text.substr(11, 5));
    EXPECT_EQ(L'A', text[61]);
}

TEST_F(HexCaret, ADigitOnTheSecondDigitWritesTheCellAndItsCharacter)
{
    zvTextCtrl* ctrl = HexPane("ABCDEFGHIJKLMNOP");
    Collapse(ctrl, 15);  // second digit of byte 1
    ctrl->ApplyHexEdit(Edit(L"7A", L'z', false, 0));
    const std::wstring text = Text(ctrl);
    EXPECT_EQ(L"41 7A 43", text.substr(11, 8));
    EXPECT_EQ(L"AzC", text.substr(61, 3));
    EXPECT_TRUE(ctrl->IsModified());
}

TEST_F(HexCaret, AnEditThatChangesNothingLeavesTheControlUnmodified)
{
    zvTextCtrl* ctrl = HexPane("ABCDEFGHIJKLMNOP");
    Collapse(ctrl, 14);  // first digit of byte 1
    ctrl->ApplyHexEdit(Edit(L"42", L'B', false, 0));
    EXPECT_FALSE(ctrl->IsModified());
    EXPECT_EQ(14, ctrl->CaretAt(0).index);
}

TEST_F(HexCaret, ACharacterTypedOnTheTextSideWritesItsDigits)
{
    zvTextCtrl* ctrl = HexPane("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const int64_t at = 78 + 63;  // byte 18 ("S"): the second row's third character
    ctrl->m_hexTextSide = true;
    Collapse(ctrl, at);
    ctrl->ApplyHexEdit(Edit(L"73", L's', true, 0));
    const std::wstring second = Text(ctrl).substr(78);
    EXPECT_EQ(L"51 52 73 54", second.substr(11, 11));
    EXPECT_EQ(L"QRsT", second.substr(61, 4));
    EXPECT_TRUE(ctrl->IsModified());
}

TEST_F(HexCaret, ATypedFirstDigitMovesTheCaretToTheSecond)
{
    zvTextCtrl* ctrl = HexPane("ABCDEFGHIJKLMNOP");
    Collapse(ctrl, 17);  // first digit of byte 2
    ctrl->ApplyHexEdit(Edit(L"90", L'.', false, 1));
    EXPECT_EQ(18, ctrl->CaretAt(0).index);
    EXPECT_EQ(L"90", Text(ctrl).substr(17, 2));
    EXPECT_EQ(L'.', Text(ctrl)[63]);
}

struct Mirror {
    bool textSide;
    int64_t from, to;     // selection asked for
    int64_t start, end;   // selection kept
    int64_t mirrorStart, mirrorEnd;
};

TEST_F(HexCaret, SelectionsStayOnCellsAndAreMirroredOnTheOtherSide)
{
    const Mirror cases[] = {
        {true, 61, 62, 61, 62, 11, 13},   // the character of byte 0: its two digits
        {true, 61, 64, 61, 64, 11, 19},   // bytes 0-2
        {false, 11, 13, 11, 13, 61, 62},  // a drag ending on cell 0's separator
        {false, 11, 16, 11, 16, 61, 63},  // bytes 0-1
        {false, 12, 16, 11, 16, 61, 63},  // anchor on a second digit moves out
        {false, 11, 70, 11, 58, 61, 77},  // an end in the text part comes back
    };
    for (const Mirror& m : cases) {
        SCOPED_TRACE(testing::Message() << m.from << "-" << m.to << (m.textSide ? " text" : " hex"));
        views_.clear();
        zvTextCtrl* ctrl = HexPane("ABCDEFGHIJKLMNOP");
        ctrl->m_hexTextSide = m.textSide;
        ctrl->SetCaretSelection(m.from, m.to, 0, true, true, false);
        const Caret& c = ctrl->CaretAt(0);
        EXPECT_EQ(m.start, c.selStart);
        EXPECT_EQ(m.end, c.selEnd);
        EXPECT_EQ(m.mirrorStart, c.colSelStart);
        EXPECT_EQ(m.mirrorEnd, c.colSelEnd);
    }
}

TEST_F(HexCaret, PlacingTheCaretPicksTheSideByItsColumn)
{
    zvTextCtrl* ctrl = HexPane("ABCDEFGHIJKLMNOP");
    int64_t index = 65;
    ctrl->PlaceMainCaretAtIndex(index);
    EXPECT_TRUE(ctrl->IsHexTextSide());
    EXPECT_EQ(65, index);
    EXPECT_EQ(65, ctrl->CaretAt(0).index);

    index = 13;  // a separator: onto the next cell
    ctrl->PlaceMainCaretAtIndex(index);
    EXPECT_FALSE(ctrl->IsHexTextSide());
    EXPECT_EQ(14, index);
    index = 3;  // the address part: onto the first cell
    ctrl->PlaceMainCaretAtIndex(index);
    EXPECT_EQ(11, index);
}

} // namespace
