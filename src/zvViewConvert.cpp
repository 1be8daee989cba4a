// The view's whole-text conversions (tabs and spaces, trailing blanks, case,
// hard returns and back, reindentation, XML lines) and the small operations
// of the same unit: the error box, macro steps, the found range, column
// markers and the pending input text.
//
// Every conversion runs in one frame: the range (the selection of caret 0 or
// the whole text), one streaming pass through the working file with the
// conversion's rules (zvViewConvertRules.h), one undo step, and afterwards
// the caret on the character it stood on, or the converted range selected
// again. Nothing of the range is held in memory beyond one window.
#include "zvView.h"

#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "commands/zvCommandIds.h"
#include "zvDoc.h"
#include "zvDocAsker.h"
#include "zvTextCtrl.h"
#include "zvTextRewrite.h"
#include "zvUndo.h"
#include "zvViewConvertRules.h"
#include "zvx.h"

namespace {

// The document's line terminator as text.
std::wstring TerminatorOf(const zvDocument& doc)
{
    std::vector<wchar_t> chars;
    doc.GetLineTerminatorChars(chars);
    std::wstring text;
    for (wchar_t c : chars)
        if (c)
            text.push_back(c);
    return text.empty() ? std::wstring(L"\n") : text;
}

}  // namespace

// ---- the frame -------------------------------------------------------------------------------

bool zvView::CanConvertText() const
{
    zvDocument* doc = GetZvDocument();
    return doc && !doc->IsReadOnly() && !IsHexMode() && GetActiveTextCtrl();
}

bool zvView::GetSelectedRange(int64_t& start, int64_t& end)
{
    if (!HasSelection(0))
        return false;
    start = GetSelectionStart(0);
    end = GetSelectionEnd(0);
    if (start > end)
        std::swap(start, end);
    return start < end;
}

bool zvView::GetConversionRange(int64_t& start, int64_t& end, bool& selection)
{
    selection = GetSelectedRange(start, end);
    if (!selection) {
        start = GetFirstTextOffset();
        end = GetDocumentLength();
    }
    return start < end;
}

bool zvView::RunConversion(zvTextConversion& conversion, int64_t start, int64_t end, const ConversionFrame& frame)
{
    zvDocument* doc = GetZvDocument();
    if (!doc || start >= end)
        return false;
    wxBusyCursor busy;
    const int64_t caret = GetCaretPosition(0);
    const int64_t anchor = GetAnchor(0);
    const int64_t selectFrom = frame.selectFrom >= 0 ? frame.selectFrom : start;
    const bool caretAtStart = caret <= selectFrom;
    const UndoMark mark = doc->GetUndoMark();
    const bool bracket = frame.reselect || frame.bracket;
    if (bracket) {
        // The selection before and after the change, around it in one step.
        doc->Replace(this, UNDO_GROUP_OPEN, start, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
        const int64_t from = frame.reselect ? selectFrom : std::min(caret, anchor);
        const int64_t to = frame.reselect ? end : std::max(caret, anchor);
        doc->AddStep(this, UNDO_SELECTION, from, 0, 0, from, to, 0, 0);
    }
    zvRewriteOptions options;
    options.follow = frame.follow >= 0 ? frame.follow : caret;
    options.caret = caret;
    zvRewriteResult result;
    const bool ok = RewriteRange(start, end, conversion, options, result);
    if (!ok && !result.fileTouched) {
        // The working file was left as it was: no undo step either.
        if (bracket && !doc->DropUndoSince(mark))
            doc->CloseGroups(this);
        if (result.failed)
            doc->ShowError(result.error.empty() ? frame.message : frame.message + wxS("\n") + result.error, false);
        return false;
    }
    if (result.changes == 0 && !result.fileTouched) {
        // Nothing changed: no undo step, caret and selection as they were.
        if (bracket && !doc->DropUndoSince(mark))
            doc->CloseGroups(this);
        if (!ok && result.failed)
            doc->ShowError(frame.message, false);
        return false;
    }
    const int64_t newEnd = result.newEnd >= 0 ? result.newEnd : end;
    if (bracket) {
        const int64_t to = frame.reselect ? newEnd : -1;
        if (to >= 0)
            doc->AddStep(this, UNDO_SELECTION, selectFrom, 0, 0, selectFrom, to, 0, 0);
        doc->Replace(this, UNDO_GROUP_CLOSE, start, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
    }
    if (!ok) {
        // What was written stays, as one undo step; the history is kept.
        doc->ShowError(result.error.empty() ? frame.message : frame.message + wxS("\n") + result.error, false);
        if (result.fileTouched)
            doc->Modify(true);
    }
    if (frame.reselect) {
        SetSelectionForPane(m_activePane, selectFrom, newEnd, !caretAtStart);
    } else if (frame.restoreCaret >= 0) {
        const int64_t at = std::min(frame.restoreCaret, GetDocumentLength());
        SetSelectionForPane(m_activePane, at, at);
    } else {
        const int64_t at = result.mappedOffset >= 0 ? result.mappedOffset : std::min(caret, GetDocumentLength());
        SetSelectionForPane(m_activePane, at, at);
    }
    return ok;
}

// ---- tabs and spaces -------------------------------------------------------------------------

bool zvView::TabsToSpaces() { return ConvertTabsAndSpaces(ID_TABS_TO_SPACES); }
bool zvView::SpacesToTabs() { return ConvertTabsAndSpaces(ID_SPACES_TO_TABS); }
bool zvView::SpacesToTabsAll() { return ConvertTabsAndSpaces(ID_SPACES_TO_TABS_ALL); }

bool zvView::ConvertTabsAndSpaces(int id)
{
    if (!CanConvertText())
        return false;
    int64_t start = 0;
    int64_t end = 0;
    bool selection = false;
    if (!GetConversionRange(start, end, selection))
        return false;
    // A selection is converted from the start of its first line, whose
    // characters before the selection count for the columns only.
    size_t skip = 0;
    int64_t from = start;
    if (selection) {
        from = std::max(GetFirstTextOffset(), GetLineStartForOffset(start));
        if (from < start) {
            constexpr int64_t kMostBytesCounted = 4 * int64_t(zvconv::TabSpaceConversion::kLongestLine + 1);
            if (start - from > kMostBytesCounted) {
                skip = size_t(-1);  // a longer line is copied as it stands anyway
            } else {
                std::vector<wchar_t> head;
                const int64_t n = GetTextRange(head, from, start);
                skip = size_t(std::max<int64_t>(0, n));
            }
        }
    }
    const zvconv::TabSpaceConversion::Mode mode = id == ID_TABS_TO_SPACES ? zvconv::TabSpaceConversion::kTabsToSpaces
                                                  : id == ID_SPACES_TO_TABS
                                                      ? zvconv::TabSpaceConversion::kSpacesToTabs
                                                      : zvconv::TabSpaceConversion::kSpacesToTabsAll;
    zvconv::TabSpaceConversion conversion(mode, zvconv::TabStops(GetTabStops()), skip);
    conversion.SetFollowedLine(GetZvDocument()->GetLineOfOffset(GetCaretPosition(0)));
    ConversionFrame frame;
    frame.message = _("Error converting spaces/tabs");
    frame.reselect = selection;
    frame.selectFrom = start;
    return RunConversion(conversion, from, end, frame);
}

// ---- trailing blanks and return to wrap ------------------------------------------------------

void zvView::TrimTrailingSpaces() { ConvertLines(ID_TRIM_SPACES); }
bool zvView::ReturnToWrap() { return ConvertLines(ID_RETURN_TO_WRAP); }

bool zvView::ConvertLines(int id)
{
    if (!CanConvertText())
        return false;
    zvDocument* doc = GetZvDocument();
    int64_t start = 0;
    int64_t end = 0;
    bool selection = false;
    GetConversionRange(start, end, selection);
    ScrollToPosition(GetCaretPosition(0), 4);
    if (id == ID_TRIM_SPACES) {
        // Always the whole text; a selection stays on its lines and columns.
        const int64_t anchor = GetAnchor(0);
        const int64_t caret = GetCaretPosition(0);
        const int64_t anchorLine = GetLineFromOffset(anchor);
        const int64_t anchorColumn = anchor - GetLineStartForOffset(anchor);
        start = GetFirstTextOffset();
        end = GetDocumentLength();
        zvconv::TrimConversion conversion;
        ConversionFrame frame;
        frame.message = _("Error trimming trailing spaces");
        frame.bracket = selection;
        if (!RunConversion(conversion, start, end, frame))
            return false;
        if (selection) {
            // Only blanks before terminators went: the anchor's line keeps
            // its text up to the anchor unless the anchor stood in them.
            int64_t lineStart = GetLineOffset(anchorLine);
            int64_t mapped = caret;
            if (lineStart >= 0) {
                int64_t lineEnd = FindLineEndForward(lineStart, 1);
                if (lineEnd < 0)
                    lineEnd = GetDocumentLength();
                else if (doc->GetLineTerminator() == ZV_EOL_CRLF && lineEnd > lineStart &&
                         IsOffsetInLoadedText(lineEnd))
                    lineEnd = std::max(lineStart, CharIndexToOffset(OffsetToCharIndex(lineEnd) - 1));
                mapped = std::min(lineStart + anchorColumn, lineEnd);
            }
            const int64_t newCaret = GetCaretPosition(0);
            SetSelectionForPane(m_activePane, mapped, newCaret, newCaret >= mapped);
        }
        return true;
    }
    zvconv::ReturnToWrapConversion conversion;
    ConversionFrame frame;
    frame.message = _("Error converting return to wrap");
    frame.reselect = selection;
    return RunConversion(conversion, start, end, frame);
}

// ---- hard returns ----------------------------------------------------------------------------

bool zvView::WrapToReturn(int column)
{
    if (!CanConvertText())
        return false;
    zvDocument* doc = GetZvDocument();
    int64_t start = 0;
    int64_t end = 0;
    bool selection = false;
    if (!GetConversionRange(start, end, selection))
        return false;
    const int64_t wrapColumn = std::max(0, column);
    // One measuring context for the whole run: making one per line would
    // cost more than the conversion itself.
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    std::unique_ptr<wxDC> dc = ctrl->MakeMeasuringDC();
    if (dc && ctrl->GetRenderer().m_fonts[0].IsOk())
        dc->SetFont(ctrl->GetRenderer().m_fonts[0]);
    zvconv::WrapConversion conversion(
        [this, ctrl, &dc, wrapColumn](const wchar_t* text, int64_t count) {
            if (!dc)
                return GetWrapBreak(text, count, wrapColumn);
            return count <= 0 ? int64_t(0) : ctrl->FindWrapPoint(*dc, text, count, wrapColumn, nullptr);
        },
        TerminatorOf(*doc), wrapColumn > 0 ? size_t(wrapColumn) * 4 + 256 : size_t(4096));
    ConversionFrame frame;
    frame.message = _("Error converting wrap to return");
    frame.reselect = selection;
    return RunConversion(conversion, start, end, frame);
}

void zvView::OnWrapToReturn(wxCommandEvent& event)
{
    if (!GetActiveTextCtrl() || !PassCommandGuards(event, kGuardReadOnly | kGuardHex | kGuardRefocus))
        return;
    int column = 0;
    if (!AskHardReturnsColumn(column))
        return;
    RecordMacroStep(ID_WRAP_TO_RETURN, column, 0, 0, false);
    WrapToReturn(column);
    RefocusActivePane();
}

// ---- case ------------------------------------------------------------------------------------

bool zvView::ToUpper() { return ConvertCase(ID_TOUPPER); }
bool zvView::ToLower() { return ConvertCase(ID_TOLOWER); }
bool zvView::Capitalize() { return ConvertCase(ID_CAPITALIZE); }
bool zvView::InvertCase() { return ConvertCase(ID_INVERTCASE); }

bool zvView::ConvertCase(int id)
{
    if (!CanConvertText())
        return false;
    RemoveExtraCarets();
    const int64_t caret = GetCaretPosition(0);
    int64_t start = 0;
    int64_t end = 0;
    bool selection = GetSelectedRange(start, end);
    if (!selection) {
        // The character at the caret, or the word for Capitalize.
        if (!IsOffsetInLoadedText(caret))
            ScrollToPosition(caret, 6);
        if (id == ID_CAPITALIZE) {
            int64_t first = 0;
            const wxString word = GetWordAtCaret(first, false);
            if (word.empty())
                return false;
            start = CharIndexToOffset(first);
            end = CharIndexToOffset(first + int64_t(word.length()));
        } else {
            const int64_t index = OffsetToCharIndex(caret);
            start = caret;
            end = CharIndexToOffset(index + 1);
        }
        if (start < 0 || end <= start)
            return false;
    }
    const zvconv::CaseConversion::Mode mode = id == ID_TOUPPER   ? zvconv::CaseConversion::kUpper
                                              : id == ID_TOLOWER ? zvconv::CaseConversion::kLower
                                              : id == ID_INVERTCASE ? zvconv::CaseConversion::kInvert
                                                                    : zvconv::CaseConversion::kCapitalize;
    zvconv::CaseConversion conversion(mode);
    ConversionFrame frame;
    frame.message = _("Error converting case");
    frame.reselect = selection;
    if (!selection)
        frame.restoreCaret = caret;
    return RunConversion(conversion, start, end, frame);
}

// ---- reindentation and XML lines -------------------------------------------------------------

bool zvView::ReindentSelection(bool selectionOnly)
{
    zvDocument* doc = GetZvDocument();
    if (!CanConvertText() || !doc->HasValidLanguage())
        return false;
    int64_t start = 0;
    int64_t end = 0;
    bool selection = false;
    GetConversionRange(start, end, selection);
    if (selectionOnly && !selection)
        return false;
    if (start >= end)
        return false;
    if (selection)
        ScrollToPosition(GetCaretPosition(0), 3);
    const int64_t caret = GetCaretPosition(0);
    const int64_t width = GetUseSpaces() ? GetIndentSpaces() : (GetTabStops().empty() ? 8 : GetTabStops().front());
    zvconv::ReindentConversion conversion(
        [this](const wchar_t* text, int64_t length, bool& opens, bool& closes) {
            ScanIndentMarkersForLine(text, length, opens, closes);
        },
        width, GetUseSpaces());
    ConversionFrame frame;
    frame.message = _("Error reindenting file");
    frame.reselect = selection;
    if (!selection)
        frame.restoreCaret = caret;
    RunConversion(conversion, start, end, frame);
    return true;
}

bool zvView::ConvertXmlToLines()
{
    if (!CanConvertText())
        return false;
    zvDocument* doc = GetZvDocument();
    int64_t start = 0;
    int64_t end = 0;
    bool selection = false;
    if (!GetConversionRange(start, end, selection))
        return false;
    // The split and the reindentation after it are one undo step.
    doc->Replace(this, UNDO_GROUP_OPEN, start, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
    zvconv::XmlSplitConversion conversion(zvconv::FindXmlSplit, TerminatorOf(*doc));
    ConversionFrame frame;
    frame.message = _("Error converting to line terminators");
    frame.reselect = selection;
    const bool split = RunConversion(conversion, start, end, frame);
    ReindentSelection(false);
    doc->Replace(this, UNDO_GROUP_CLOSE, start, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
    return split;
}

// ---- small operations ------------------------------------------------------------------------

void zvView::ShowErrorMessage(const wxString& message)
{
    zvDocument::GetAsker().Message(message, _("Zavrine"), wxOK | wxICON_ERROR);
}

void zvView::RecordMacroStep(int id, int64_t p1, int64_t p2, int64_t p3, bool flag, const wxString& text)
{
    ZvxApp* app = ZvxApp::Get();
    if (!app || !app->IsMacroRecording() || app->IsScriptRunning() || app->IsMacroPlaying())
        return;
    RecordCommandStep(id, p1, p2, p3, flag, text);
}

void zvView::RecordCommandStep(int id, int64_t p1, int64_t p2, int64_t p3, bool flag, const wxString& text)
{
    ZvxApp* app = ZvxApp::Get();
    if (!app)
        return;
    switch (id) {
    case ID_WRAP_TO_RETURN: app->RecordWrapToReturnStep(long(p1)); break;
    case ID_HEX_INSERT: app->RecordHexInsertStep(long(p1), p2 != 0); break;
    case ID_GOTO_BOOKMARK: app->RecordGoToBookmarkStep(long(p2), p3 != 0, flag); break;
    case ID_GOTO: app->RecordGoToStep(long(p1), p2, long(p3), flag); break;
    case ID_PROCESS_KEY:
    case ID_PROCESS_CHAR: app->RecordKeyStep(id, long(p1), p2 != 0, p3 != 0); break;
    case ID_COLUMN_CUT:
    case ID_COLUMN_DELETE:
    case ID_COLUMN_INSERT:
    case ID_COLUMN_NUMBER: app->RecordColumnCommandStep(id, long(p1), p2, p3 != 0, flag, text); break;
    default: app->RecordMacroCommand(id); break;
    }
}

bool zvView::SetFoundRange(int64_t start, int64_t end)
{
    std::vector<FoundRange>& ranges = m_panes[m_activePane & 1].foundRanges;
    FoundRange range;
    range.start = start;
    range.end = end;
    if (ranges.size() == 1) {
        ranges[0] = range;
    } else {
        ranges.clear();
        ranges.push_back(range);
    }
    return true;
}

wxString zvView::GetPendingInputText() const
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl ? ctrl->m_composition : wxString();
}

void zvView::ParseColumnMarkerGroup(const wxString& group, int64_t columns[12], bool flags[12])
{
    std::fill(columns, columns + 12, int64_t(-1));
    std::fill(flags, flags + 12, false);
    // "name:column:flag:column:flag...", at most twelve pairs.
    const wxArrayString fields = wxStringTokenize(group, wxS(":"), wxTOKEN_RET_EMPTY_ALL);
    for (size_t pair = 0; pair < 12; ++pair) {
        const size_t at = 1 + 2 * pair;
        if (at >= fields.size())
            break;
        long long column = -1;
        long long flag = 0;
        if (!fields[at].ToLongLong(&column))
            column = -1;
        if (at + 1 < fields.size() && !fields[at + 1].ToLongLong(&flag))
            flag = 0;
        columns[pair] = column;
        flags[pair] = flag != 0;
    }
}

bool zvView::ApplyColumnMarkerGroupForPane(int pane, int index, const wxArrayString& groups)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return false;
    int64_t columns[12];
    bool flags[12];
    ParseColumnMarkerGroup(index >= 0 && size_t(index) < groups.size() ? groups[size_t(index)] : wxString(),
                           columns, flags);
    ctrl->SetColumnMarkers(columns, flags);
    return true;
}
