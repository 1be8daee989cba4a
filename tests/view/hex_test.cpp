// Hex mode over real working files: the listing format, a pane entering hex
// mode on a file much larger than its window, typed digits and characters,
// inserted and deleted runs, undo of each, hex copy through the real
// clipboard, addresses past 4 GiB in a sparse file, and the refusals (copy
// too large, negative counts, a write the file refuses).
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "ScreenShot.h"
#include "TestEnv.h"
#include "ViewTestKit.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvView.h"
#include "zvViewHex.h"

namespace {

std::wstring Format(const std::vector<uint8_t>& bytes, int64_t first, bool copyForm, int digits = 8, int bom = 0,
                    int columns = 16, const wchar_t* term = L"\n")
{
    zvhex::FormatOptions o;
    o.columns = columns;
    o.addressDigits = digits;
    o.bomSize = bom;
    o.terminator = term;
    o.copyForm = copyForm;
    std::vector<wchar_t> out;
    const int64_t n = zvhex::FormatLines(bytes.data(), int64_t(bytes.size()), first, o, out);
    EXPECT_EQ(out.size(), size_t(n) + 1);
    EXPECT_EQ(out.back(), 0);
    return std::wstring(out.data(), size_t(n));
}

std::vector<uint8_t> Seq(size_t n, uint8_t from = 0x41)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = uint8_t(from + i);
    return v;
}

TEST(HexFormat, LinesOfTheDisplayAndCopyForms)
{
    // 32 bytes: two full lines, then the address where bytes are appended.
    const std::wstring two = Format(Seq(32), 0, false);
    const std::wstring first =
        L"00000000h: 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 ; ABCDEFGHIJKLMNOP\n";
    EXPECT_EQ(two.substr(0, first.size()), first);
    EXPECT_EQ(first.size(), size_t(77 + 1));
    EXPECT_EQ(two.substr(two.size() - 11), L"00000020h: ");
    // The copy form has no address-only line.
    const std::wstring copied = Format(Seq(32), 0, true);
    EXPECT_EQ(copied.back(), L'\n');
    EXPECT_EQ(copied.find(L"00000020h"), std::wstring::npos);

    // 20 bytes: a full line and a short one with no terminator.
    const std::wstring twenty = Format(Seq(20), 0, false);
    const std::wstring tail = L"00000010h: 51 52 53 54" + std::wstring(36, L' ') + L" ; QRST";
    EXPECT_EQ(twenty.substr(twenty.size() - tail.size()), tail);
    EXPECT_EQ(twenty.size(), 78 + tail.size());

    // An empty block is the address alone in both forms.
    EXPECT_EQ(Format({}, 0, false), L"00000000h: ");
    EXPECT_EQ(Format({}, 0, true), L"00000000h: ");

    // Control bytes and 127 show ".", a byte-order mark too, at offset 0 only.
    const std::vector<uint8_t> bom = {0xEF, 0xBB, 0xBF, 0x41, 0x00, 0x7F, 0x7E};
    const std::wstring b = Format(bom, 0, true, 8, 3);
    EXPECT_EQ(b.substr(0, 20), L"00000000h: EF BB BF ");
    EXPECT_EQ(b.substr(b.size() - 7), L"...A..~");
    const std::wstring later = Format(bom, 16, true, 8, 3);
    EXPECT_EQ(later.substr(later.size() - 7), std::wstring(L"\xEF\xBB\xBF") + L"A..~");

    // Hex copy of 20 bytes at 0x10: addresses 10 and 20, the second line short.
    const std::wstring at10 = Format(Seq(20), 0x10, true);
    EXPECT_EQ(at10.substr(0, 11), L"00000010h: ");
    const size_t second = at10.find(L'\n') + 1;
    EXPECT_EQ(at10.substr(second, 11), L"00000020h: ");
    EXPECT_EQ(at10.back(), L'T');

    // CR LF documents end lines with both; other widths keep the columns.
    const std::wstring crlf = Format(Seq(8), 0, false, 8, 0, 4, L"\r\n");
    EXPECT_EQ(crlf, L"00000000h: 41 42 43 44 ; ABCD\r\n00000004h: 45 46 47 48 ; EFGH\r\n00000008h: ");
}

TEST(HexFormat, AddressesPastFourGiBUseSixteenDigits)
{
    const int64_t at = (int64_t(1) << 32) + 16;
    EXPECT_EQ(zvhex::AddressDigitsFor((int64_t(1) << 32) - 1), 8);
    EXPECT_EQ(zvhex::AddressDigitsFor(int64_t(1) << 32), 16);
    EXPECT_EQ(zvhex::FirstHexColumn(16), 19);
    const std::wstring line = Format(Seq(16), at, true, 16);
    EXPECT_EQ(line.substr(0, 22), L"0000000100000010h: 41 ");
}

// ---- panes over real files ----------------------------------------------------------------

class HexPane : public zvtest::ViewTest<> {
protected:
    static std::string Pattern(size_t n)
    {
        std::string s(n, '\0');
        for (size_t i = 0; i < n; ++i)
            s[i] = char((i * 31 + i / 251) & 0xff);
        return s;
    }
    std::string ReadWork() const
    {
        std::ifstream in(path_, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static std::wstring CtrlText(zvtest::TestView& view)
    {
        zvTextCtrl* ctrl = view.GetTextCtrl(0);
        wxMutexLocker lock(textCtrlMutex());
        return std::wstring(ctrl->m_text.data(), size_t(ctrl->m_textLength));
    }
    // The listing line that starts with the address.
    static std::wstring LineAt(zvtest::TestView& view, const std::wstring& address)
    {
        const std::wstring text = CtrlText(view);
        size_t at = text.find(address);
        if (at == std::wstring::npos)
            return std::wstring();
        const size_t end = text.find(L'\n', at);
        return text.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
    }
    zvtest::TestView& OpenHex(const std::string& bytes)
    {
        WriteAndOpen(bytes);
        zvtest::TestView& view = AddShownView("hex");
        EXPECT_TRUE(view.SetPaneHexMode(0, true));
        return view;
    }
    static void Caret(zvtest::TestView& view, int64_t offset)
    {
        view.ScrollToPositionForPane(0, offset, 1);
        view.SetSelectionForPane(0, offset, offset, true, true);
    }
    int64_t Selection(zvtest::TestView& view)
    {
        int64_t a = 0, b = 0;
        view.GetTextCtrl(0)->GetCaretSelection(a, b, 0, true);
        return view.GetPaneData(0).segmentStart + a;
    }
};

TEST_F(HexPane, LargeFileShowsAWindowOfHexLines)
{
    const std::string bytes = Pattern(8 << 20);
    zvtest::TestView& view = OpenHex(bytes);
    const viewData& d = view.GetPaneData(0);
    EXPECT_TRUE(view.IsHexMode());
    EXPECT_EQ(d.segmentStart, 0);
    EXPECT_LT(d.segmentEnd, int64_t(bytes.size()));  // a window, not the file
    EXPECT_EQ(d.hexBytes.size(), size_t(d.segmentEnd - d.segmentStart) + 1);
    const std::wstring text = CtrlText(view);
    EXPECT_EQ(text.substr(0, 11), L"00000000h: ");
    EXPECT_EQ(text.substr(11, 3), L"00 ");
    EXPECT_EQ(view.GetTextCtrl(0)->m_hexFirstColumn, 11);

    // Far into the file: the window moves there, addresses follow.
    Caret(view, 5000000);
    EXPECT_LE(d.segmentStart, 5000000);
    EXPECT_GT(d.segmentEnd, 5000000);
    EXPECT_EQ(d.segmentStart % 16, 0);
    const std::wstring line = LineAt(view, L"004c4b40h: ");
    ASSERT_FALSE(line.empty());
    wchar_t cell[3] = {};
    swprintf(cell, 3, L"%02X", unsigned(uint8_t(bytes[5000000])));
    EXPECT_EQ(line.substr(11, 2), cell);

    zvtest::LetProgramShow();
    zvtest::SaveScreen("hex_large_file");

    // Leaving hex mode gives the text back.
    EXPECT_FALSE(view.SetPaneHexMode(0, false));
    EXPECT_TRUE(view.GetPaneData(0).hexBytes.empty());
    EXPECT_EQ(CtrlText(view).find(L"h: "), std::wstring::npos);
}

TEST_F(HexPane, PagingDownMovesTheWindowOfBytes)
{
    const std::string bytes = Pattern(4 << 20);
    zvtest::TestView& view = OpenHex(bytes);
    const viewData& d = view.GetPaneData(0);
    const int64_t firstEnd = d.segmentEnd;
    int64_t last = 0;
    for (int i = 0; i < 4000 && d.caretPos <= firstEnd + 4096; ++i) {
        view.DoKeyAction(WXK_PAGEDOWN, 0);
        ASSERT_GE(d.caretPos, last) << "page " << i;
        last = d.caretPos;
    }
    EXPECT_GT(d.caretPos, firstEnd);
    EXPECT_GT(d.segmentStart, 0);
    EXPECT_LE(d.segmentStart, d.caretPos);
    EXPECT_EQ(d.caretPos % 16, 0);
    // The caret's byte reads back from the listing.
    HexCell cell;
    ASSERT_TRUE(view.GetHexCell(cell));
    EXPECT_EQ(cell.value, uint8_t(bytes[size_t(d.caretPos)]));
    // And typing there lands in that byte.
    const int64_t at = d.caretPos;
    EXPECT_EQ(view.TypeHexChar('0', 0), 1);
    EXPECT_EQ(view.TypeHexChar('0', 0), 1);
    ASSERT_TRUE(doc_.WritePendingPaneEdits());
    std::string expected = bytes;
    expected[size_t(at)] = 0;
    EXPECT_TRUE(ReadWork() == expected);
    // Back up to the start: the window follows upwards.
    for (int i = 0; i < 4000 && d.caretPos >= 16; ++i)
        view.DoKeyAction(WXK_PAGEUP, 0);
    EXPECT_LT(d.caretPos, 16);
    EXPECT_EQ(d.segmentStart, 0);
    ASSERT_TRUE(view.GetHexCell(cell));
    EXPECT_EQ(cell.value, uint8_t(bytes[size_t(d.caretPos)]));
}

TEST_F(HexPane, EmptyFileStaysInTextMode)
{
    WriteAndOpen("");
    zvtest::TestView& view = AddShownView("empty");
    EXPECT_FALSE(view.SetPaneHexMode(0, true));
    EXPECT_FALSE(view.IsHexMode());
}

TEST_F(HexPane, LeavingHexModeRestoresWordWrap)
{
    WriteAndOpen(Pattern(5000));
    zvtest::TestView& view = AddShownView("wrap");
    view.SetWordWrapForPane(0, true);
    ASSERT_TRUE(view.GetPaneData(0).wordWrap);
    ASSERT_TRUE(view.SetPaneHexMode(0, true));
    EXPECT_FALSE(view.GetPaneData(0).wordWrap);
    EXPECT_FALSE(view.SetPaneHexMode(0, false));
    EXPECT_TRUE(view.GetPaneData(0).wordWrap);
}

TEST_F(HexPane, TypedDigitsAndCharactersOverwriteBytesAndUndoOneEach)
{
    std::string bytes = Pattern(2 << 20);
    zvtest::TestView& view = OpenHex(bytes);
    const int64_t at = 1500000;
    bytes[at] = 0x41;
    bytes[at + 1] = 0x00;
    {
        // Known bytes under the caret.
        std::ofstream(path_, std::ios::binary | std::ios::in | std::ios::out).seekp(at).write(bytes.data() + at, 2);
    }
    Caret(view, at);
    // 7 on the first digit of 41 gives 71 and waits on the second digit.
    EXPECT_EQ(view.TypeHexChar('7', 0), 1);
    EXPECT_EQ(Selection(view), at);
    EXPECT_EQ(view.GetPaneData(0).hexBytes[size_t(at - view.GetPaneData(0).segmentStart)], 0x71);
    // f there gives 7F and moves on to the next byte.
    EXPECT_EQ(view.TypeHexChar('f', 0), 1);
    EXPECT_EQ(Selection(view), at + 1);
    EXPECT_EQ(view.GetPaneData(0).caretPos, at + 1);
    EXPECT_EQ(view.GetPaneData(0).paneText, wxString::Format("Pos: %llxH, %lld", (long long)(at + 1), (long long)(at + 1)));
    // g and an arrow key change nothing.
    EXPECT_EQ(view.TypeHexChar('g', 0), 0);
    EXPECT_EQ(view.TypeHexChar(WXK_LEFT, 0), 0);
    // A in the character column over 00 gives 41.
    view.SetActivePaneHexTextSide(true);
    EXPECT_TRUE(view.IsActivePaneHexTextSide());
    EXPECT_EQ(view.TypeHexChar('A', 0), 1);
    view.SetActivePaneHexTextSide(false);

    ASSERT_TRUE(doc_.WritePendingPaneEdits());
    std::string expected = bytes;
    expected[at] = char(0x7F);
    expected[at + 1] = 0x41;
    EXPECT_TRUE(ReadWork() == expected);

    // One undo each, newest first.
    doc_.Undo(&view);
    ASSERT_TRUE(doc_.WritePendingPaneEdits());
    expected[at + 1] = 0x00;
    EXPECT_TRUE(ReadWork() == expected);
    doc_.Undo(&view);
    ASSERT_TRUE(doc_.WritePendingPaneEdits());
    expected[at] = 0x71;
    EXPECT_TRUE(ReadWork() == expected);
    doc_.Undo(&view);
    ASSERT_TRUE(doc_.WritePendingPaneEdits());
    EXPECT_TRUE(ReadWork() == bytes);
    EXPECT_TRUE(view.IsHexMode());
}

TEST_F(HexPane, InsertAndDeleteRunsChangeExactlyThoseBytes)
{
    const std::string bytes = Pattern(3 << 20);
    zvtest::TestView& view = OpenHex(bytes);
    const int64_t at = 2000000;
    Caret(view, at);
    // Each step's file, to undo back through.
    std::vector<std::string> states{bytes};
    // Insert 4: spaces at the caret, the bytes there move on.
    EXPECT_TRUE(view.HexInsertDelete(4, false));
    std::string expected = bytes.substr(0, at) + "    " + bytes.substr(at);
    EXPECT_TRUE(ReadWork() == expected);
    states.push_back(expected);
    // Delete 10 from the caret.
    Caret(view, at + 1);
    EXPECT_TRUE(view.HexInsertDelete(10, true));
    expected.erase(size_t(at + 1), 10);
    EXPECT_TRUE(ReadWork() == expected);
    states.push_back(expected);
    // Delete near the end removes what is left.
    const int64_t length = int64_t(expected.size());
    Caret(view, length - 3);
    EXPECT_TRUE(view.HexInsertDelete(10, true));
    expected.resize(size_t(length - 3));
    EXPECT_TRUE(ReadWork() == expected);
    // Delete key at the end and Backspace at 0 do nothing.
    Caret(view, int64_t(expected.size()));
    EXPECT_EQ(view.TypeHexChar(127, 0), 0);
    Caret(view, 0);
    EXPECT_EQ(view.TypeHexChar(8, 0), 0);
    EXPECT_TRUE(ReadWork() == expected);
    // Counts of 0 or below are refused.
    EXPECT_FALSE(view.HexInsertDelete(0, false));
    EXPECT_FALSE(view.HexInsertDelete(-5, false));
    EXPECT_FALSE(view.HexInsertDelete(-5, true));
    EXPECT_TRUE(ReadWork() == expected);

    // One undo each restores the file step by step.
    for (size_t i = states.size(); i-- > 0;) {
        doc_.Undo(&view);
        EXPECT_TRUE(ReadWork() == states[i]) << "undo to step " << i;
        EXPECT_TRUE(view.IsHexMode());
    }
    // And redo brings the insertion back.
    doc_.Redo(&view);
    EXPECT_TRUE(ReadWork() == states[1]);
}

TEST_F(HexPane, LargeDeletionIsKeptForUndoOutsideMemory)
{
    const std::string bytes = Pattern(6 << 20);
    zvtest::TestView& view = OpenHex(bytes);
    const int64_t at = 1000;
    const int64_t n = 3 << 20;  // past the history's spill threshold
    Caret(view, at);
    EXPECT_TRUE(view.HexInsertDelete(n, true));
    std::string expected = bytes;
    expected.erase(size_t(at), size_t(n));
    EXPECT_TRUE(ReadWork() == expected);
    doc_.Undo(&view);
    EXPECT_TRUE(ReadWork() == bytes);
    EXPECT_TRUE(view.IsHexMode());
    // The pane shows the restored bytes.
    const std::wstring line = LineAt(view, L"000003e0h: ");
    ASSERT_FALSE(line.empty());
    wchar_t cell[3] = {};
    swprintf(cell, 3, L"%02X", unsigned(uint8_t(bytes[at])));
    EXPECT_EQ(line.substr(11 + 3 * 8, 2), cell);
    doc_.Redo(&view);
    EXPECT_TRUE(ReadWork() == expected);
    doc_.Undo(&view);
    EXPECT_TRUE(ReadWork() == bytes);
    // An insertion run beyond what is held in memory is refused.
    EXPECT_FALSE(view.HexInsertDelete(zvhex::kMostInsertBytes + 1, false));
    EXPECT_EQ(asker_.messages.back(), "HEX insert/delete error");
    EXPECT_TRUE(ReadWork() == bytes);
}

TEST_F(HexPane, DigitAfterTheLastByteAppendsOneUndoGroup)
{
    const std::string bytes = "0123456789";
    zvtest::TestView& view = OpenHex(bytes);
    Caret(view, 10);
    EXPECT_EQ(view.TypeHexChar('B', 0), 1);
    ASSERT_TRUE(doc_.WritePendingPaneEdits());
    EXPECT_EQ(ReadWork(), bytes + "\xB0");
    EXPECT_EQ(Selection(view), 10);
    EXPECT_EQ(view.TypeHexChar('5', 0), 1);
    ASSERT_TRUE(doc_.WritePendingPaneEdits());
    EXPECT_EQ(ReadWork(), bytes + "\xB5");
    doc_.Undo(&view);  // the second digit
    ASSERT_TRUE(doc_.WritePendingPaneEdits());
    EXPECT_EQ(ReadWork(), bytes + "\xB0");
    doc_.Undo(&view);  // insertion and first digit together
    ASSERT_TRUE(doc_.WritePendingPaneEdits());
    EXPECT_EQ(ReadWork(), bytes);
}

TEST_F(HexPane, SelectionReplacedByATypedCharacter)
{
    zvtest::TestView& view = OpenHex("abcdefgh");
    view.SetActivePaneHexTextSide(true);
    view.SetSelectionForPane(0, 2, 5, true, true);
    EXPECT_EQ(view.TypeHexChar('Z', 0), 1);
    EXPECT_EQ(ReadWork(), "abZfgh");
    doc_.Undo(&view);
    EXPECT_EQ(ReadWork(), "abcdefgh");
}

TEST_F(HexPane, HexCopyPutsAListingOnTheClipboardAndChangesNothing)
{
    const std::string bytes = Pattern(4096);
    zvtest::TestView& view = OpenHex(bytes);
    view.SetSelectionForPane(0, 0x10, 0x24, true, true);
    EXPECT_TRUE(view.HexCopy());
    wxString text;
    {
        wxClipboardLocker locker;
        wxTextDataObject data;
        ASSERT_TRUE(wxTheClipboard->GetData(data));
        text = data.GetText();
    }
    const std::wstring listing = text.ToStdWstring();
    EXPECT_EQ(listing.substr(0, 11), L"00000010h: ");
    const size_t second = listing.find(L'\n');
    ASSERT_NE(second, std::wstring::npos);
    EXPECT_EQ(listing.substr(second + 1, 11), L"00000020h: ");
    EXPECT_EQ(listing.find(L'\n', second + 1), std::wstring::npos);
    EXPECT_TRUE(ReadWork() == bytes);
    EXPECT_FALSE(doc_.IsModified());
}

TEST_F(HexPane, CutAndPasteMoveRawBytes)
{
    zvtest::TestView& view = OpenHex(std::string("ab\x00\x01\xff" "cdef", 9));
    view.SetSelectionForPane(0, 2, 5, true, true);
    EXPECT_TRUE(view.Cut(false));
    EXPECT_EQ(ReadWork(), "abcdef");
    Caret(view, 6);
    EXPECT_TRUE(view.Paste());
    EXPECT_EQ(ReadWork(), std::string("abcdef\x00\x01\xff", 9));
    // Undo takes back the paste, then the cut.
    doc_.Undo(&view);
    EXPECT_EQ(ReadWork(), "abcdef");
    doc_.Undo(&view);
    EXPECT_EQ(ReadWork(), std::string("ab\x00\x01\xff" "cdef", 9));
}

TEST_F(HexPane, WordAtTheCaretIsARunOfBytes)
{
    zvtest::TestView& view = OpenHex("one two_3 four");
    std::vector<wchar_t> out;
    // Character side: the word's bytes, selected.
    view.SetActivePaneHexTextSide(true);
    Caret(view, 6);
    EXPECT_EQ(view.GetHexWordAtCaret(out, false, false, false, false), 5);
    EXPECT_EQ(std::wstring(out.data()), L"two_3");
    EXPECT_EQ(view.GetPaneData(0).selectionStart, 4);
    EXPECT_EQ(view.GetPaneData(0).selectionEnd, 9);
    // Hex side: the two bytes from the caret; with delimiters the whole line.
    view.SetActivePaneHexTextSide(false);
    Caret(view, 1);
    EXPECT_EQ(view.GetHexWordAtCaret(out, false, false, false, false), 2);
    EXPECT_EQ(std::wstring(out.data()), L"ne");
    Caret(view, 1);
    EXPECT_EQ(view.GetHexWordAtCaret(out, true, false, false, false), 14);
    EXPECT_EQ(std::wstring(out.data()), L"one two_3 four");
    // Character side with delimiters: up to the delimiters (space by default).
    view.SetActivePaneHexTextSide(true);
    Caret(view, 6);
    EXPECT_EQ(view.GetHexWordAtCaret(out, true, false, false, false), 5);
    EXPECT_EQ(std::wstring(out.data()), L"two_3");
}

TEST_F(HexPane, FailedWriteLeavesNoUndoEntry)
{
    WriteAndOpen(Pattern(1000), 4, wxFile::read);
    zvtest::TestView& view = AddShownView("hex");
    ASSERT_TRUE(view.SetPaneHexMode(0, true));
    Caret(view, 100);
    EXPECT_FALSE(view.HexInsertDelete(4, false));
    EXPECT_FALSE(asker_.messages.empty());
    // No entry describes the insertion that never happened.
    EXPECT_EQ(doc_.GetUndoMark().position, 0);
    doc_.Undo(&view);
    EXPECT_TRUE(ReadWork() == Pattern(1000));
}

// A sparse file of 5 GiB: only reads, so the disk holds nothing of it.
class SparseHex : public HexPane {
protected:
    zvtest::TestView& OpenSparse()
    {
        path_ = dir_.file("sparse.bin");
        { std::ofstream(path_, std::ios::binary); }
        std::filesystem::resize_file(path_, int64_t(5) << 30);
        {
            std::fstream f(path_, std::ios::binary | std::ios::in | std::ios::out);
            f.seekp((int64_t(1) << 32) + 16);
            f.write("\x12\x34hello", 7);
        }
        EXPECT_TRUE(doc_.OpenFile(path_, 4, wxFile::read));
        doc_.m_readOnly = true;
        zvtest::TestView& view = AddShownView("sparse");
        EXPECT_TRUE(view.SetPaneHexMode(0, true));
        return view;
    }
};

TEST_F(SparseHex, AddressesPastFourGiBAreRight)
{
    zvtest::TestView& view = OpenSparse();
    EXPECT_EQ(view.GetTextCtrl(0)->m_hexFirstColumn, 19);
    EXPECT_EQ(CtrlText(view).substr(0, 19), L"0000000000000000h: ");
    const int64_t at = (int64_t(1) << 32) + 16;
    Caret(view, at);
    const std::wstring line = LineAt(view, L"0000000100000010h: ");
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.substr(19, 6), L"12 34 ");
    EXPECT_NE(line.find(L"; .4hello"), std::wstring::npos);
    // The caret's byte reads back from its column.
    EXPECT_EQ(Selection(view), at);
    HexCell cell;
    ASSERT_TRUE(view.GetHexCell(cell));
    EXPECT_EQ(cell.value, 0x12);
    EXPECT_EQ(cell.high, L'1');
    EXPECT_EQ(cell.low, L'2');
    zvtest::LetProgramShow();
    zvtest::SaveScreen("hex_sparse_4gib");
    // Read-only: typing changes nothing.
    EXPECT_EQ(view.TypeHexChar('7', 0), 0);
}

TEST_F(SparseHex, DigitsTypedPastFourGiBLandInTheirByte)
{
    path_ = dir_.file("sparse.bin");
    { std::ofstream(path_, std::ios::binary); }
    std::filesystem::resize_file(path_, int64_t(5) << 30);
    ASSERT_TRUE(doc_.OpenFile(path_, 4, wxFile::read_write));
    zvtest::TestView& view = AddShownView("sparse");
    ASSERT_TRUE(view.SetPaneHexMode(0, true));
    const int64_t at = (int64_t(1) << 32) + 21;
    Caret(view, at);
    // The cells start at column 19: the digits go to byte `at`, the
    // character column shows it.
    EXPECT_EQ(view.TypeHexChar('4', 0), 1);
    EXPECT_EQ(view.TypeHexChar('1', 0), 1);
    EXPECT_EQ(Selection(view), at + 1);
    const std::wstring line = LineAt(view, L"0000000100000010h: ");
    EXPECT_EQ(line.substr(19, 18), L"00 00 00 00 00 41 ");
    EXPECT_EQ(line.substr(19 + 48, 8), L"; .....A");
    ASSERT_TRUE(doc_.WritePendingPaneEdits());
    std::ifstream in(path_, std::ios::binary);
    in.seekg(at - 1);
    char got[3] = {};
    in.read(got, 3);
    EXPECT_EQ(got[0], 0);
    EXPECT_EQ(got[1], 0x41);
    EXPECT_EQ(got[2], 0);
    EXPECT_EQ(std::filesystem::file_size(path_), uintmax_t(5) << 30);
}

TEST_F(SparseHex, CopyAbove128MiBIsRefused)
{
    zvtest::TestView& view = OpenSparse();
    view.SetSelectionForPane(0, 0, (int64_t(128) << 20) + 1, true, true);
    EXPECT_FALSE(view.HexCopy());
    ASSERT_FALSE(asker_.messages.empty());
    EXPECT_EQ(asker_.messages.back(), "HEX copy error");
}

TEST_F(HexPane, HexColumnsSettingBelowOneFallsBackToSixteen)
{
    WriteAndOpen(Pattern(100));
    zvtest::TestView& view = AddShownView("hex");
    for (const char* value : {"0", "-3", "x"}) {
        zvConfig::Get()->WriteValue("Settings", "Hex Columns", value, false);
        wxCommandEvent event;
        view.OnHexEdit(event);
        ASSERT_TRUE(view.IsHexMode()) << value;
        EXPECT_EQ(view.HexBytesPerLine(), 16) << value;
        EXPECT_EQ(CtrlText(view).find(L"00000010h: "), size_t(78)) << value;
        view.OnHexEdit(event);
        EXPECT_FALSE(view.IsHexMode());
    }
    zvConfig::Get()->WriteValue("Settings", "Hex Columns", "8", false);
    wxCommandEvent event;
    view.OnHexEdit(event);
    EXPECT_EQ(CtrlText(view).find(L"00000008h: "), size_t(11 + 3 * 8 + 2 + 8 + 1));
}

}  // namespace
