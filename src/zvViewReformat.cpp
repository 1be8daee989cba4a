// Paragraph reformatting: the paragraph at the caret, or the paragraphs of
// the selection's lines, refilled between the margins of the reformatting
// options and aligned. It streams through the conversion frame like the
// other conversions, so that a selection of any size is never held whole.
#include "zvView.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "zvDoc.h"
#include "zvTextRewrite.h"
#include "zvViewConvertRules.h"

bool zvView::ReformatParagraphs()
{
    if (!CanConvertText())
        return false;
    zvDocument* doc = GetZvDocument();
    RemoveExtraCarets();
    int64_t start = 0;
    int64_t end = 0;
    bool selection = GetSelectedRange(start, end);
    ScrollToPosition(selection ? start : GetCaretPosition(0), 4);
    if (selection) {
        // Whole lines: from the first line's start to the start of the line
        // after the last (a selection ending at a line start ends there).
        start = std::max(GetFirstTextOffset(), GetLineStartForOffset(start));
        if (GetLineStartForOffset(end) != end) {
            const int64_t next = GetLineOffset(GetLineFromOffset(end) + 1);
            end = next > end ? next : GetDocumentLength();
        }
    } else {
        int64_t first = 0;
        int64_t after = 0;
        if (!GetParagraphRange(first, after) || after <= first)
            return true;
        start = CharIndexToOffset(first);
        end = CharIndexToOffset(after);
    }
    if (start < 0 || end <= start)
        return true;

    ReformatOptions options;
    GetReformatOptions(options);
    zvconv::ReformatSettings settings;
    settings.hangingIndentOn = options.hangingIndentOn != 0;
    settings.specifiedMargins = options.useSpecifiedMargin != 0;
    settings.alignment = options.alignment;
    settings.hangingIndent = options.hangingIndent;
    settings.leftMargin = options.leftMargin;
    settings.rightMargin = options.rightMargin;
    zvConfig* config = zvConfig::Get();
    settings.breakHyphens = config && config->m_ReformatBreakHyphens;
    std::vector<wchar_t> terminator;
    doc->GetLineTerminatorChars(terminator);
    std::wstring term;
    for (wchar_t c : terminator)
        if (c)
            term.push_back(c);
    zvconv::ReformatConversion conversion(settings, zvconv::TabStops(GetTabStops()), term);
    ConversionFrame frame;
    frame.message = _("Error reformatting paragraph");
    frame.reselect = selection;
    RunConversion(conversion, start, end, frame);
    return true;
}
