// The join between the XML manager's tree and the text: locating the range
// of a node (or of one of its attributes) and writing a label edit back.
// Everything searches the document's file, so nodes far beyond the loaded
// text are found; lengths of texts are turned into byte offsets through the
// document's encoding before they are added to offsets.
#include <algorithm>
#include <cwctype>
#include <vector>

#include "FindReplace/zvFindOptions.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvUndo.h"
#include "zvView.h"

namespace {

// The line-break marker of the tree's and the grid's labels.
constexpr wchar_t kLineBreakMarker = 0x2610;

// The document's own search set up for a plain text.
void SetPlainSearch(FindOptions& options, const zvDocument& doc, const wxString& text, bool matchCase)
{
    options.SetFindString(text);
    options.SetEncoding(doc.GetEncoding());
    options.regexType = REGEX_PERL;
    options.SetFlag(FindFlags::FindInDoc);
    options.SetFlag(FindFlags::MatchCase, matchCase);
    options.AllocateCompiled();
}

// A plain search from `offset` to `limit` (-1: the document end).
int64_t PlainFind(zvDocument& doc, int64_t offset, int64_t limit, const wxString& text, bool matchCase = false)
{
    if (text.empty() || offset < 0)
        return -1;
    FindOptions options;
    SetPlainSearch(options, doc, text, matchCase);
    const std::vector<int64_t> noTabs;
    const int64_t found =
        doc.FindForward(offset, limit, -1, nullptr, 0, -1, 0, noTabs, true, -1, false, options, nullptr, nullptr);
    if (found < 0 || (limit >= 0 && found >= limit))
        return -1;
    return found;
}

int64_t PlainFindBackward(zvDocument& doc, int64_t before, int64_t lowerLimit, const wxString& text,
                          bool matchCase = false)
{
    if (text.empty() || before <= 0)
        return -1;
    FindOptions options;
    SetPlainSearch(options, doc, text, matchCase);
    return doc.FindBackward(before, lowerLimit, nullptr, 0, -1, true, false, options);
}

// Start of the character before the one at `offset`; -1 at the text start.
int64_t CharBefore(zvDocument& doc, int64_t offset)
{
    zvDocument::CharRecord record;
    return doc.GetCharAt(offset, &record) ? record.previous : -1;
}

wxString WithLineBreaks(const wxString& text)
{
    wxString out(text);
    out.Replace(wxString(wxUniChar(kLineBreakMarker)), "\n");
    return out;
}

}  // namespace

// ---- searches ---------------------------------------------------------------------------------

bool zvView::FindTextForward(int64_t offset, const wxString& text, int64_t& found)
{
    zvDocument* doc = GetZvDocument();
    if (!doc || text.empty() || offset < 0 || !doc->WritePendingPaneEdits())
        return false;
    const int64_t at = PlainFind(*doc, offset, -1, text);
    if (at < 0)
        return false;
    found = at;
    return true;
}

bool zvView::FindTextRange(const wxString& text, int64_t offset, int64_t& start, int64_t& end)
{
    int64_t at = 0;
    if (!FindTextForward(offset, text, at))
        return false;
    // The text's length in characters, as bytes of the document.
    const std::wstring wide = text.ToStdWstring();
    const int64_t after = OffsetAfterText(at, int64_t(wide.size()), wide.c_str());
    if (after < at)
        return false;
    start = at;
    end = after;
    return true;
}

bool zvView::FindElementContent(const wxString& name, int64_t offset, int64_t& start, int64_t& end)
{
    int64_t close = 0;
    if (name.empty() || !FindTextForward(offset, ">", close))
        return false;
    const int64_t contentStart = OffsetAfterText(close, 1, L">");
    int64_t contentEnd = 0;
    if (!FindTextForward(contentStart, "</" + name, contentEnd))
        return false;
    start = contentStart;
    end = contentEnd;
    return true;
}

bool zvView::FindQuotedValueEnd(int64_t offset, int64_t& end)
{
    int64_t first = 0;
    int64_t second = 0;
    if (!FindTextForward(offset, "\"", first) || !FindTextForward(OffsetAfterText(first, 1, L"\""), "\"", second))
        return false;
    end = OffsetAfterText(second, 1, L"\"");
    return true;
}

bool zvView::FindTagEnd(int64_t offset, bool acceptAny, int64_t& end)
{
    int64_t close = 0;
    if (!FindTextForward(offset, ">", close))
        return false;
    const int64_t after = OffsetAfterText(close, 1, L">");
    if (!acceptAny) {
        // Only a self-closing tag: the character before the ">" is "/".
        const int64_t before = CharBefore(*GetZvDocument(), close);
        if (before < 0)
            return false;
        SetSelectionForPane(m_activePane, before, close, true, true);
        std::vector<wchar_t> ch;
        if (GetTextRange(ch, before, close) != 1 || ch[0] != L'/')
            return false;
    }
    end = after;
    return true;
}

bool zvView::FindLineUpwards(const wxString& text, int64_t& line, int64_t& start, int64_t& end)
{
    zvDocument* doc = GetZvDocument();
    if (!doc || text.empty() || line < 1 || !doc->WritePendingPaneEdits())
        return false;
    // The nearest line at or above: the last occurrence that lies wholly
    // before the end of the given line (one backward search, not a walk
    // over the lines).
    const int64_t last = std::min(line, GetLastLineNumber() + 1);
    int64_t limit = GetLineOffset(last);
    if (limit < 0)
        limit = GetDocumentLength();
    if (text.Find('\n') != wxNOT_FOUND || text.Find('\r') != wxNOT_FOUND)
        return false;
    const int64_t hit = PlainFindBackward(*doc, limit, GetFirstTextOffset(), text, true);
    if (hit < 0)
        return false;
    const int64_t found = GetLineFromOffset(hit);
    const int64_t lineStart = GetLineOffset(found);
    int64_t lineEnd = GetLineOffset(found + 1);
    if (lineStart < 0)
        return false;
    if (lineEnd < 0)
        lineEnd = GetDocumentLength();
    ScrollToPositionForPane(m_activePane, lineStart, 4);
    SetSelectionForPane(m_activePane, lineStart, lineEnd, true, true);
    line = found + 1;
    start = lineStart;
    end = lineEnd;
    return true;
}

bool zvView::FindNodeTextOnLine(const wxString& text, int64_t lineStart, int64_t line, int64_t& found)
{
    zvDocument* doc = GetZvDocument();
    int64_t siblings = 0;
    if (!doc || text.empty() || line < 1 || !CountXmlSiblingsOnLine(line, siblings))
        return false;
    const int64_t from = GetLineOffset(line - 1);
    if (from < 0)
        return false;
    int64_t to = GetLineOffset(line);
    if (to < 0)
        to = GetDocumentLength();
    // Occurrences on the line, without overlaps (bounded by the line).
    int64_t occurrences = 0;
    for (int64_t at = from; at < to && occurrences < 2;) {
        const int64_t hit = PlainFind(*doc, at, to, text, true);
        if (hit < 0)
            break;
        ++occurrences;
        at = OffsetAfterText(hit, int64_t(text.length()), text.wc_str());
    }
    if (to <= from)
        return false;
    if (occurrences <= 1)
        return FindTextForward(lineStart, text, found);
    // The (k+1)-th occurrence on the line for the k-th sibling of the line.
    int64_t at = lineStart;
    int64_t hit = -1;
    for (int64_t k = 0; k <= siblings; ++k) {
        hit = PlainFind(*doc, at, -1, text);
        if (hit < 0)
            return false;
        at = OffsetAfterText(hit, 1, text.wc_str());
    }
    found = hit;
    return true;
}

// ---- node location ----------------------------------------------------------------------------

bool zvView::LocateXmlNode(const wxString& name, int64_t line, int nodeType, const wxString& attribute,
                           bool attributeFlag, int64_t& start, int64_t& end, int64_t& attributeAt)
{
    zvDocument* doc = GetZvDocument();
    if (!doc || name.empty() || line < 1)
        return false;
    int64_t lineStart = GetLineOffset(line - 1);
    if (lineStart < 0)
        return false;
    ScrollToPositionForPane(m_activePane, lineStart, 4);
    int64_t lineEnd = 0;
    wxString search = "<" + name;
    FindLineUpwards(search, line, lineStart, lineEnd);
    if (nodeType == 8) {
        search = "<!--";
        FindLineUpwards(search, line, lineStart, lineEnd);
    } else if (nodeType == 7) {
        search = "<?" + name;
    }
    int64_t nodeStart = 0;
    if (!FindNodeTextOnLine(search, lineStart, line, nodeStart))
        return false;
    const auto after = [this](int64_t at, const wxString& text) {
        return OffsetAfterText(at, int64_t(text.length()), text.wc_str());
    };

    if (attributeFlag && !attribute.empty()) {
        int64_t nameAt = 0;
        int64_t valueEnd = 0;
        if (FindNodeTextOnLine(attribute, nodeStart, line, nameAt) &&
            FindQuotedValueEnd(after(nameAt, attribute), valueEnd)) {
            start = nameAt;
            end = valueEnd;
            attributeAt = nameAt;
            return true;
        }
    } else {
        int64_t tagEnd = 0;
        if (FindTagEnd(nodeStart, false, tagEnd)) {
            start = nodeStart;
            end = tagEnd;
            attributeAt = -1;
            if (!attribute.empty()) {
                int64_t at = 0;
                attributeAt = FindTextForward(nodeStart, attribute, at) ? at : -1;
            }
            return true;
        }
    }
    if (nodeType == 7 || nodeType == 8) {
        int64_t tagEnd = 0;
        if (FindTagEnd(nodeStart, true, tagEnd)) {
            start = nodeStart;
            end = tagEnd;
            attributeAt = -1;
            return true;
        }
        return false;
    }
    attributeAt = -1;
    if (!attribute.empty()) {
        int64_t at = 0;
        if (FindTextForward(nodeStart, attribute, at))
            attributeAt = at;
    }

    // The element's own closing tag: every opening tag of the same name met
    // on the way that is not self-closing holds one more closing tag. Each
    // round starts past the previous closing tag, and the search ends when
    // no further closing tag exists.
    const wxString closing = "</" + name;
    // True when the name found at `nameEnd` ends there ("<a" is no "<ab").
    const auto nameEnds = [doc](int64_t nameEnd) {
        zvDocument::CharRecord next;
        if (!doc->GetCharAt(nameEnd, &next))
            return true;
        const wchar_t c = wchar_t(next.codePoint);
        return !(std::iswalnum(wint_t(c)) || c == L'-' || c == L'_' || c == L'.' || c == L':');
    };
    int64_t depth = 0;
    int64_t scanFrom = OffsetAfterText(nodeStart, 1, L"<");
    int64_t h = nodeStart;
    for (;;) {
        const int64_t closeAt = PlainFind(*doc, h, -1, closing);
        if (closeAt < 0)
            return false;
        const int64_t closeNameEnd = after(closeAt, closing);
        if (!nameEnds(closeNameEnd)) {
            h = closeNameEnd;
            continue;
        }
        // Opening tags of the same name between the last position and this
        // closing tag.
        for (int64_t at = scanFrom; at < closeAt;) {
            const int64_t open = PlainFind(*doc, at, closeAt, search);
            if (open < 0)
                break;
            at = after(open, search);
            if (!nameEnds(at))
                continue;
            const int64_t gt = PlainFind(*doc, at, closeAt, ">");
            if (gt < 0)
                continue;
            std::vector<wchar_t> before;
            const int64_t previous = CharBefore(*doc, gt);
            const bool selfClosing = previous >= 0 && GetTextRange(before, previous, gt) == 1 && before[0] == L'/';
            if (!selfClosing)
                ++depth;
        }
        int64_t closeEnd = 0;
        if (!FindTagEnd(closeAt, true, closeEnd))
            return false;
        if (depth == 0) {
            start = nodeStart;
            end = closeEnd;
            return true;
        }
        --depth;
        h = closeEnd;
        scanFrom = closeEnd;
    }
}

// ---- label edits ------------------------------------------------------------------------------

bool zvView::RenameXmlElement(int64_t start, int64_t end, const wxString& oldName, const wxString& newName,
                              bool fromTree)
{
    zvDocument* doc = GetZvDocument();
    const int pane = m_activePane;
    if (!doc || doc->IsReadOnly() || IsHexMode() || oldName.empty() || newName.empty())
        return false;
    if (!doc->WritePendingPaneEdits())
        return false;
    const int64_t length = GetDocumentLength();
    if (start < GetFirstTextOffset() || start > end || end > length)
        return false;
    const wxString name = WithLineBreaks(newName);
    SetSelectionForPane(pane, start, start, true, true);
    if (!fromTree) {
        int64_t at = 0;
        if (!FindTextForward(start, oldName, at))
            return false;
        const std::wstring wide = oldName.ToStdWstring();
        const int64_t to = OffsetAfterText(at, int64_t(wide.size()), wide.c_str());
        const std::wstring text = name.ToStdWstring();
        return ReplaceTextForPane(pane, text.c_str(), int64_t(text.size()), 0, false, 0, at, to, false, 0, false) != 0;
    }

    // The opening tag: "<" and the old name, as bytes of the document.
    const std::wstring oldOpen = ("<" + oldName).ToStdWstring();
    const int64_t openEnd = OffsetAfterText(start, int64_t(oldOpen.size()), oldOpen.c_str());
    if (openEnd < start || openEnd > length)
        return false;
    std::vector<wchar_t> have;
    if (GetTextRange(have, start, openEnd) != int64_t(oldOpen.size()) ||
        !std::equal(have.begin(), have.begin() + oldOpen.size(), oldOpen.begin()))
        return false;
    // Its own closing tag, found before anything moves: the last "</" + old
    // name before the element's end, after the opening tag; none for a
    // self-closing element.
    int64_t closeAt = -1;
    std::vector<wchar_t> tail;
    const int64_t tailFrom = end >= 2 ? std::max(openEnd, end - 8) : end;
    const int64_t n = GetTextRange(tail, tailFrom, end);
    const bool selfClosing = n >= 2 && tail[size_t(n - 1)] == L'>' && tail[size_t(n - 2)] == L'/';
    if (!selfClosing) {
        const int64_t hit = PlainFindBackward(*doc, end, openEnd, "</" + oldName, true);
        if (hit >= openEnd)
            closeAt = hit;
    }

    const UndoMark mark = doc->GetUndoMark();
    doc->Replace(this, UNDO_GROUP_OPEN, start, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
    const std::wstring newOpen = ("<" + name).ToStdWstring();
    const int64_t before = GetDocumentLength();
    bool ok = ReplaceTextForPane(pane, newOpen.c_str(), int64_t(newOpen.size()), 0, false, 0, start, openEnd, false,
                                 0, false) != 0;
    if (ok && closeAt >= 0) {
        const int64_t delta = GetDocumentLength() - before;
        const std::wstring oldClose = ("</" + oldName).ToStdWstring();
        const std::wstring newClose = ("</" + name).ToStdWstring();
        const int64_t from = closeAt + delta;
        const int64_t to = OffsetAfterText(closeAt, int64_t(oldClose.size()), oldClose.c_str()) + delta;
        ok = ReplaceTextForPane(pane, newClose.c_str(), int64_t(newClose.size()), 0, false, 0, from, to, false, 0,
                                false) != 0;
    }
    doc->Replace(this, UNDO_GROUP_CLOSE, start, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
    if (!ok && GetDocumentLength() == before)
        doc->DropUndoSince(mark);
    return ok;
}

bool zvView::ReplaceXmlLabel(int64_t start, int64_t end, const wxString& oldText, const wxString& newText)
{
    zvDocument* doc = GetZvDocument();
    const int pane = m_activePane;
    if (!doc || doc->IsReadOnly() || IsHexMode() || oldText.empty() || newText.empty())
        return false;
    if (!doc->WritePendingPaneEdits())
        return false;
    if (start < GetFirstTextOffset() || start > end || end > GetDocumentLength())
        return false;
    const std::wstring text = WithLineBreaks(newText).ToStdWstring();
    SetSelectionForPane(pane, start, end, true, true);
    return ReplaceTextForPane(pane, text.c_str(), int64_t(text.size()), 0, false, 0, start, end, false, 0, false) != 0;
}

bool zvView::ReplaceXmlComment(int64_t start, int64_t end, const wxString& oldText, const wxString& newText)
{
    if (oldText.empty() || newText.empty())
        return false;
    return ReplaceXmlLabel(start, end, oldText, "<!--" + newText + "-->");
}
