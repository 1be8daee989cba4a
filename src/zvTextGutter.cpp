// The gutter left of a pane's text (and of the document map): line numbers,
// bookmarks, fold boxes and the strip of line change marks. Painted from the
// control's visual-line table and the document's line change indicator; it
// reads nothing of the working file.
#include "zvTextCtrl.h"

#include <wx/dc.h>

#include <algorithm>
#include <vector>

#include "zvDoc.h"
#include "zvLangSyntax.h"
#include "zvMLCtrl.h"
#include "zvPaintCommands.h"
#include "zvView.h"

namespace {
namespace textgutter {

// Colours used while no theme supplies them.
wxColour FoldBackground() { return wxColour(248, 248, 248); }
wxColour FoldForeground() { return wxColour(128, 128, 128); }
wxColour ChangeUnsaved() { return wxColour(240, 150, 30); }
wxColour ChangeSaved() { return wxColour(60, 170, 80); }

// Fold lines are scanned up to this many characters.
constexpr int64_t kFoldLineLimit = 4096;

}  // namespace textgutter
}  // namespace

int64_t zvTextCtrl::FoldMarkerWidth(int64_t width)
{
    // Odd, so that the box has a middle pixel; kept between 9 and 21.
    return zvTextRenderer::FoldColumnWidthFor(width);
}

void zvTextCtrl::PaintGutter(wxDC& dc, zvTextCtrlOverlay* overlay)
{
    using namespace textgutter;
    if (!overlay || !overlay->m_ownerRenderer)
        return;
    zvTextRenderer& r = *overlay->m_ownerRenderer;
    const bool numbers = r.m_showLineNumbers && !r.m_isMap && !m_hexMode;
    const bool bookmarks = r.m_showBookmarks;
    const bool folding = r.m_showFolding;
    const bool changes = r.m_showChangeBar && !m_hexMode;

    const wxColour background = GutterBackground();
    const wxColour numberColour = GutterTextColour();
    const wxColour bookmarkColour = BookmarkColour();
    const wxSize client = overlay->GetClientSize();
    const wxPoint origin(0, 0);
    const int64_t W = r.m_gutterWidth;
    const int64_t S = r.m_isMap ? 1 : 2;
    const int64_t F = folding ? r.m_foldWidth : 0;

    zvMLCtrl::FillRect(dc, wxRect(static_cast<int>(origin.x + W), origin.y, static_cast<int>(S), client.y),
                              background);
    zvMLCtrl::FillRect(dc, wxRect(origin.x, origin.y, static_cast<int>(W), client.y), background);
    if (!numbers && !bookmarks && !folding && !changes)
        return;
    const int64_t lineHeight = r.m_lineHeight;
    if (lineHeight <= 0)
        return;

    wxFont previousFont;
    bool fontChanged = false;
    if (numbers || bookmarks) {
        dc.SetBackground(wxBrush(background));
        dc.SetTextBackground(background);
        dc.SetTextForeground(numberColour);
        if (r.m_fonts[5].IsOk()) {
            previousFont = dc.GetFont();
            dc.SetFont(r.m_fonts[5]);
            fontChanged = true;
        }
    }

    // Number cells: the digits the control made room for.
    int64_t cells = 0;
    wxCoord cellWidth = 0, cellHeight = 0;
    if (r.m_digitWidth != 0) {
        cells = std::max<int64_t>(0, (W - r.m_gutterBase - F - 4) / r.m_digitWidth);
        dc.GetTextExtent(wxString(static_cast<size_t>(cells), wxUniChar('5')), &cellWidth, &cellHeight);
    }

    int64_t foldX = 0;
    int64_t half = 0;
    int64_t lift = 0;
    if (folding) {
        wxCoord w0 = 0, h0 = 0;
        dc.GetTextExtent(wxS("O"), &w0, &h0);
        foldX = origin.x + client.x - 1 - F - S;
        zvMLCtrl::FillRect(dc, wxRect(static_cast<int>(foldX), origin.y, static_cast<int>(F), client.y),
                                  FoldBackground());
        half = (F - 1) / 2;
        lift = h0 - (F - 1) < 2 ? 0 : (h0 - (F - 1)) / 2;
    }

    zvView* view = GetView();
    zvDocument* doc = view ? view->GetZvDocument() : nullptr;
    const bool countWrapped = EditorSettings().countWrappedLineNumbers;
    const int32_t language = m_language;
    const bool validLanguage = zvLangSyntax::IsValidLanguage(language);
    const bool byIndent = (m_foldInfo && m_foldInfo->foldByIndent) || zvLangSyntax::IsPythonLanguage(language) ||
                          zvLangSyntax::IsFoldByIndent(language);

    wxMutexLocker lock(textCtrlMutex());
    const int64_t count = std::min<int64_t>(m_lineCount, static_cast<int64_t>(m_lines.size()));

    // The visible rows, hidden lines stepped over.
    const int64_t rowsOnScreen = (client.y + lineHeight - 1) / lineHeight;
    std::vector<int64_t> rows;
    if (count > 0) {
        rows.reserve(static_cast<size_t>(std::max<int64_t>(rowsOnScreen, 0)));
        int64_t i = std::clamp<int64_t>(r.m_topLine, 0, count - 1);
        while (static_cast<int64_t>(rows.size()) < rowsOnScreen && i < count) {
            if (!m_lines[static_cast<size_t>(i)].hidden || rows.empty())
                rows.push_back(i);
            i += std::max<int32_t>(1, m_lines[static_cast<size_t>(i)].stepsForward);
        }
    }
    auto numberOf = [&](int64_t i) -> int64_t {
        if (countWrapped)
            return m_firstLineNumber + i + 1;
        return static_cast<int64_t>(m_lines[static_cast<size_t>(i)].lineNumber) + 1;
    };

    // Change states of the lines on screen, fetched afresh.
    if (doc && count > 0 && changes && !rows.empty()) {
        const int64_t first = numberOf(rows.front());
        const int64_t last = std::max(first, numberOf(rows.back()));
        doc->GetLineStates(first, last - first + 1, r.m_changeStates);
    } else {
        r.m_changeStates.Clear();
    }

    std::vector<wchar_t> foldLine;
    for (size_t rowIndex = 0; rowIndex < rows.size(); ++rowIndex) {
        const int64_t i = rows[rowIndex];
        const VisualLine& line = m_lines[static_cast<size_t>(i)];
        const int64_t top = origin.y + static_cast<int64_t>(rowIndex) * lineHeight + lineHeight - r.m_textHeight;
        const int64_t bottom = origin.y + static_cast<int64_t>(rowIndex + 1) * lineHeight - 1;
        const int64_t right = origin.x + client.x - 2 - F - S;
        const wxRect rowRect(origin.x, static_cast<int>(top), static_cast<int>(std::max<int64_t>(0, right - origin.x + 1)),
                             static_cast<int>(std::max<int64_t>(0, bottom - top + 1)));
        zvMLCtrl::FillRect(dc, rowRect, background);
        const int64_t number = numberOf(i);

        if (numbers) {
            wxString text;
            if (line.continuation && !countWrapped)
                text = wxS(".");
            else
                text = wxString::Format("%lld", static_cast<long long>(number));
            wxCoord width = cellWidth, height = cellHeight;
            if (static_cast<int64_t>(text.length()) < cells)
                text.Pad(static_cast<size_t>(cells - static_cast<int64_t>(text.length())), wxUniChar(' '), false);
            else if (static_cast<int64_t>(text.length()) > cells)
                dc.GetTextExtent(text, &width, &height);
            const int64_t y = top + (rowRect.height - 5 >= cellHeight ? 2 : 1);
            const int64_t x = right - width - 1;
            if (line.bookmark && bookmarks) {
                dc.SetTextBackground(bookmarkColour);
                dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
            }
            dc.DrawText(text, static_cast<int>(x), static_cast<int>(y));
            if (line.bookmark && bookmarks) {
                dc.SetTextBackground(background);
                dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
            }
        } else if (bookmarks && line.bookmark) {
            r.DrawBookmarkMark(dc, rowRect, bookmarkColour);
        }

        if (folding && i < count - 1 && !line.continuation) {
            int64_t next = i + 1;
            while (next < count && m_lines[static_cast<size_t>(next)].continuation)
                ++next;
            const bool collapsed = next < count && m_lines[static_cast<size_t>(next)].hidden;
            bool marker = collapsed;
            if (!collapsed && line.foldStart && validLanguage) {
                if (byIndent) {
                    marker = true;
                } else {
                    // The fold string must still be on the line as it stands now.
                    int64_t end = next < count ? static_cast<int64_t>(m_lines[static_cast<size_t>(next)].start) -
                                                     static_cast<int64_t>(m_lines[static_cast<size_t>(next)].precedingTerminator)
                                               : m_textLength;
                    const int64_t start = line.start;
                    const int64_t length = std::clamp<int64_t>(end - start, 0, kFoldLineLimit);
                    if (length > 0 && start + length <= m_textLength) {
                        foldLine.assign(m_text.begin() + start, m_text.begin() + start + length);
                        foldLine.push_back(0);
                        LineState state = line.state;
                        int64_t foldColumn = -1;
                        marker = ScanLineFolds(foldLine.data(), length, foldColumn, state, language, nullptr, false,
                                               m_tabStops);
                    }
                }
            }
            if (marker) {
                const int points = dc.GetFont().IsOk() ? dc.GetFont().GetPointSize() : 0;
                const int64_t l = (points == 11 || points == 13 || points == 15) ? 0 : (points < 18 ? 1 : 2);
                int64_t j = F - 1 <= 10 ? 1 : (F - 1 <= 16 ? 2 : 3);
                if (!collapsed)
                    ++j;
                const int64_t arm = half - j;
                const int64_t boxX = foldX + 1;
                const int64_t boxY = top + lift + l;
                dc.SetBrush(wxBrush(FoldBackground(), wxBRUSHSTYLE_SOLID));
                dc.SetPen(wxPen(FoldForeground(), 1, wxPENSTYLE_SOLID));
                // Both corners included: F - 1 pixels wide and high.
                dc.DrawRectangle(static_cast<int>(boxX), static_cast<int>(boxY), static_cast<int>(F - 1),
                                 static_cast<int>(F - 1));
                if (arm > 0) {
                    dc.DrawLine(static_cast<int>(boxX + j), static_cast<int>(boxY + half),
                                static_cast<int>(boxX + j + 2 * arm + 1), static_cast<int>(boxY + half));
                    if (collapsed)
                        dc.DrawLine(static_cast<int>(boxX + half), static_cast<int>(boxY + j + 1),
                                    static_cast<int>(boxX + half), static_cast<int>(boxY + j + 2 * arm + 1));
                }
            }
        }

        if (changes) {
            const int32_t state = r.m_changeStates.GetState(number);
            if (state == 1 || state == 2)
                zvMLCtrl::FillRect(dc, wxRect(static_cast<int>(origin.x + W), rowRect.y, static_cast<int>(S),
                                                     rowRect.height),
                                          state == 1 ? ChangeUnsaved() : ChangeSaved());
        }
    }

    if (fontChanged && previousFont.IsOk())
        dc.SetFont(previousFont);
    dc.SetBackground(wxBrush(m_backgroundColour));
    dc.SetBrush(wxBrush(m_backgroundColour));
}
