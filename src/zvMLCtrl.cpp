// Painting of the editing control's rows: each visible row's display
// commands are replayed into a line paint record, split where a highlight
// begins or ends, and the records are then drawn (band, backgrounds, the
// fill after the text, caret marks, text runs).
#include "zvMLCtrl.h"

#include "zvLangSyntax.h"
#include "zvTextCtrl.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>
#include <wx/settings.h>

#include <algorithm>
#include <utility>

// ---- theme ---------------------------------------------------------------------------------

zvPaintThemeSource& PaintThemeSource()
{
    static zvPaintThemeSource source;
    return source;
}

const zvPaintTheme* CurrentPaintTheme(bool printing)
{
    const zvPaintThemeSource& source = PaintThemeSource();
    return source ? source(printing) : nullptr;
}

namespace {

// Colours of one paint: the highlight kinds, the active line and the
// input-method highlight.
struct PaintColours {
    wxColour foreground[7];
    wxColour background[7];
    bool runForeground[7] = {};  // the kind keeps the row's own foreground
    bool runBackground[7] = {};
    wxColour activeForeground;
    wxColour activeBackground;
    bool activeLineBand = false;
    wxColour composition{250, 220, 67};
};

PaintColours LoadPaintColours(const zvTextCtrl& control, bool printing)
{
    PaintColours c;
    c.runForeground[0] = c.runBackground[0] = true;
    c.runForeground[5] = true;
    const zvPaintTheme* theme = CurrentPaintTheme(printing);
    if (theme) {
        c.foreground[1] = theme->selectedText.foreground;
        c.background[1] = theme->selectedText.background;
        c.foreground[2] = theme->selectedText.foreground;
        c.background[2] = theme->autoTemplates.background;
        c.foreground[3] = theme->highlightAll.foreground;
        c.background[3] = theme->highlightAll.background;
        c.foreground[4] = theme->braceHighlight.foreground;
        c.background[4] = theme->braceHighlight.background;
        c.background[5] = theme->autoTemplates.foreground;
        c.foreground[6] = theme->tags.foreground;
        c.background[6] = theme->tags.background;
        c.activeForeground = theme->activeLine.foreground;
        c.activeBackground = theme->activeLine.background;
        c.activeLineBand = theme->activeLineBand;
    } else {
        // Fixed colours. The selection and the brace pair get a background
        // of their own and readable text, so that they show on white.
        c.foreground[1] = control.m_textColour;
        c.background[1] = wxColour(128, 128, 128);
        c.foreground[2] = control.m_textColour;
        c.background[2] = *wxWHITE;
        c.foreground[3] = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
        c.background[3] = wxColour(255, 255, 102);
        c.foreground[4] = *wxBLACK;
        c.background[4] = wxColour(192, 192, 192);
        c.background[5] = *wxWHITE;
        c.foreground[6] = *wxBLACK;
        c.background[6] = wxColour(247, 185, 141);
        c.activeForeground = *wxWHITE;
        c.activeBackground = *wxWHITE;
    }
    for (int k = 0; k < 7; ++k) {
        if (!c.foreground[k].IsOk())
            c.foreground[k] = control.m_textColour;
        if (!c.background[k].IsOk())
            c.background[k] = control.m_backgroundColour;
    }
    if (!c.activeForeground.IsOk())
        c.activeForeground = control.m_textColour;
    if (!c.activeBackground.IsOk())
        c.activeBackground = control.m_backgroundColour;
    return c;
}

int64_t TextHeightOf(const zvTextRenderer& renderer)
{
    const int64_t height = renderer.m_textHeight > 0 ? renderer.m_textHeight : renderer.m_lineHeight;
    return std::clamp<int64_t>(height, 0, std::max<int64_t>(0, renderer.m_lineHeight));
}

// Characters of a row the document map shows: those that fit its width.
int64_t MapCharLimit(const zvTextRenderer& renderer)
{
    if (!renderer.m_isMap)
        return -1;
    const int64_t width = std::max(1, renderer.TextRect().width);
    return width / std::max<int64_t>(1, renderer.m_charWidth) + 1;
}

// Display column of character index of a row (tabs to the next stop;
// indexes past the row count one column each).
int64_t ColumnOfIndex(const zvTextCtrl& control, const RowSegmentState& state, int64_t index)
{
    if (!state.hasTabs || index <= 0)
        return index;
    int64_t column = 0;
    const int64_t n = std::min(index, state.rowLength);
    for (int64_t i = 0; i < n; ++i)
        column += state.rowText[i] == L'\t' ? TabStopAdvance(control.m_tabStops, column) : 1;
    return column + (index - n);
}

// The first character index of a row whose column reaches column.
int64_t IndexOfColumn(const zvTextCtrl& control, const RowSegmentState& state, int64_t column)
{
    if (!state.hasTabs || column <= 0)
        return std::max<int64_t>(0, column);
    int64_t at = 0;
    int64_t i = 0;
    for (; i < state.rowLength && at < column; ++i)
        at += state.rowText[i] == L'\t' ? TabStopAdvance(control.m_tabStops, at) : 1;
    return i + std::max<int64_t>(0, column - at);
}

// [start, end) of loaded-text indexes as row columns from column on; false
// when nothing of it lies there. A range running past the row's end takes
// the terminator cell.
bool RangeOnRow(const zvTextCtrl& control, const RowSegmentState& state, int64_t lineStart, int64_t start, int64_t end,
                int64_t column, HighlightSegment& out, int32_t kind)
{
    if (end < start)
        std::swap(start, end);
    int64_t s = start - lineStart;
    int64_t e = end - lineStart;
    if (e <= 0 || s > state.rowLength)
        return false;
    const int64_t rowEnd = state.rowLength + (state.endsWithTerminator ? 1 : 0);
    s = std::max<int64_t>(0, s);
    e = std::min(e, rowEnd);
    int64_t cs = ColumnOfIndex(control, state, s);
    int64_t ce = ColumnOfIndex(control, state, e);
    cs = std::max(cs, column);
    if (ce <= cs || cs >= INT32_MAX - 1)
        return false;
    out.start = static_cast<int32_t>(cs);
    out.end = static_cast<int32_t>(std::min<int64_t>(ce, INT32_MAX - 1));
    out.kind = kind;
    return true;
}

// Merges a candidate into the current segment: an earlier start wins but
// ends no later than the current start; an equal start takes the
// candidate's kind and the smaller end; a later start cuts the current one.
void MergeSegment(HighlightSegment& current, const HighlightSegment& candidate)
{
    if (!candidate.IsSegment())
        return;
    if (!current.IsSegment()) {
        current = candidate;
        return;
    }
    if (candidate.start < current.start) {
        HighlightSegment merged = candidate;
        merged.end = std::min(candidate.end, current.start);
        current = merged;
    } else if (candidate.start == current.start) {
        current.kind = candidate.kind;
        current.end = std::min(current.end, candidate.end);
    } else {
        current.end = std::min(current.end, candidate.start);
    }
}

void ApplySegmentColours(LinePaintContext& context, const PaintColours& colours, int kind)
{
    LinePaintRecord& record = *context.record;
    const wxColour foreground = colours.runForeground[kind] ? context.rowForeground : colours.foreground[kind];
    const wxColour background = colours.runBackground[kind] ? context.rowBackground : colours.background[kind];
    record.currentForeground = foreground;
    record.currentBackground = background;
    context.overrideForeground = colours.runForeground[kind] ? wxColour() : foreground;
    context.overrideBackground = colours.runBackground[kind] ? wxColour() : background;
}

void RestoreRowColours(LinePaintContext& context)
{
    context.record->currentForeground = context.rowForeground;
    context.record->currentBackground = context.rowBackground;
    context.overrideForeground = wxColour();
    context.overrideBackground = wxColour();
}

// Replays up to column to, then fills with spaces in the current colours
// when the row's text ended before it.
void ReplayTo(zvTextCtrl& control, const uint8_t* data, int64_t& cursor, int64_t end, LinePaintContext& context,
              int64_t to)
{
    zvMLCtrl::ReplayLineCommands(control, data, cursor, end, context, context.charsDone, to);
    if (context.charsDone < to && to < 20001)
        context.record->AppendSpaces(context, to - context.charsDone);
}

constexpr int64_t kRowEndColumn = 20001;

}  // namespace

// ---- line paint record -----------------------------------------------------------------------

void LinePaintRecord::Reset(const wxFont& font, const wxColour& foreground, const wxColour& background)
{
    text.clear();
    foregroundRuns.clear();
    backgroundRuns.clear();
    fontRuns.clear();
    caretMarks.clear();
    indent = 0;
    currentFont = font;
    currentForeground = foreground;
    currentBackground = background;
    activeLineBand = false;
    bandColour = wxColour();
    textWidth.reset();
    fillAfterText.reset();
}

void LinePaintRecord::AppendText(LinePaintContext& context, const wchar_t* characters, int64_t count)
{
    if (count <= 0 || !characters)
        return;
    context.charsDone += count;
    const int64_t first = static_cast<int64_t>(text.size());
    const int64_t last = first + count - 1;
    if (!foregroundRuns.empty() && foregroundRuns.back().colour == currentForeground)
        foregroundRuns.back().last = last;
    else
        foregroundRuns.push_back({first, last, currentForeground});
    if (!backgroundRuns.empty() && backgroundRuns.back().colour == currentBackground)
        backgroundRuns.back().last = last;
    else
        backgroundRuns.push_back({first, last, currentBackground, 0, 0, false});
    if (!fontRuns.empty() && fontRuns.back().font == currentFont)
        fontRuns.back().last = last;
    else
        fontRuns.push_back({first, last, currentFont});
    text.append(characters, static_cast<size_t>(count));
}

void LinePaintRecord::AppendSpaces(LinePaintContext& context, int64_t count)
{
    if (count <= 0)
        return;
    const std::wstring spaces(static_cast<size_t>(count), L' ');
    AppendText(context, spaces.data(), count);
}

void LinePaintRecord::AddCaretMark(LinePaintContext& context)
{
    if (!context.dc)
        return;
    wxCoord w = 0, h = 0;
    context.dc->GetTextExtent(wxS(" "), &w, &h);
    const int64_t width = MeasureRange(*context.dc, 0, static_cast<int64_t>(text.size()));
    caretMarks.push_back({currentBackground, static_cast<int32_t>(context.textOrigin + width), 2, static_cast<int32_t>(h)});
}

void LinePaintRecord::RemoveLastChar(LinePaintContext& context)
{
    if (text.empty())
        return;
    --context.charsDone;
    text.pop_back();
    auto shorten = [](auto& runs) {
        if (runs.empty())
            return;
        if (runs.back().last <= runs.back().first)
            runs.pop_back();
        else
            --runs.back().last;
    };
    shorten(foregroundRuns);
    shorten(backgroundRuns);
    shorten(fontRuns);
}

int64_t LinePaintRecord::MeasureRange(wxDC& dc, int64_t from, int64_t to) const
{
    to = std::min<int64_t>(to, static_cast<int64_t>(text.size()));
    if (from >= to)
        return 0;
    int64_t width = 0;
    int64_t at = from;
    for (const FontRun& run : fontRuns) {
        if (run.last < at)
            continue;
        if (run.first >= to)
            break;
        const int64_t a = std::max(at, run.first);
        const int64_t b = std::min(to, run.last + 1);
        if (a >= b)
            continue;
        wxCoord w = 0, h = 0;
        const wxString piece(text.data() + a, static_cast<size_t>(b - a));
        if (run.font.IsOk())
            dc.GetTextExtent(piece, &w, &h, nullptr, nullptr, &run.font);
        else
            dc.GetTextExtent(piece, &w, &h);
        width += w;
        at = b;
    }
    if (at < to) {
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(wxString(text.data() + at, static_cast<size_t>(to - at)), &w, &h);
        width += w;
    }
    return width;
}

void LinePaintRecord::PaintBackground(zvTextCtrl& control, LinePaintContext& context, int64_t originX,
                                      int64_t textTop)
{
    if (!context.dc || !context.renderer)
        return;
    wxDC& dc = *context.dc;
    const zvTextRenderer& renderer = *context.renderer;
    const int64_t lineHeight = renderer.m_lineHeight;
    const int64_t extra = lineHeight - TextHeightOf(renderer);
    const int64_t mapLimit = MapCharLimit(renderer);
    const int64_t limit = mapLimit < 0 ? static_cast<int64_t>(text.size())
                                       : std::min<int64_t>(mapLimit, static_cast<int64_t>(text.size()));
    if (backgroundRuns.size() == 1 && backgroundRuns.front().colour == control.m_backgroundColour) {
        if (!textWidth)
            textWidth = static_cast<int32_t>(MeasureRange(dc, 0, limit));
    } else {
        int64_t previousEnd = 0;
        for (BackgroundRun& run : backgroundRuns) {
            if (run.first >= limit)
                break;
            if (!run.measured) {
                const int64_t end = MeasureRange(dc, 0, std::min(run.last + 1, limit));
                run.x = static_cast<int32_t>(previousEnd);
                run.width = static_cast<int32_t>(end - previousEnd);
                run.measured = true;
            }
            previousEnd = static_cast<int64_t>(run.x) + run.width;
            if (run.colour != control.m_backgroundColour)
                zvMLCtrl::FillRect(dc,
                                   wxRect(static_cast<int>(originX + run.x), static_cast<int>(textTop - extra),
                                          run.width, static_cast<int>(lineHeight)),
                                   run.colour);
        }
        if (!textWidth)
            textWidth = static_cast<int32_t>(previousEnd);
    }
    if (fillAfterText && !activeLineBand) {
        const wxWindow* window = renderer.m_isMap && renderer.m_mapWindow
                                     ? static_cast<const wxWindow*>(renderer.m_mapWindow)
                                     : static_cast<const wxWindow*>(&control);
        int cw = window->GetClientSize().GetWidth();
        if (!renderer.m_isMap && control.m_clientWidth > 0)
            cw = control.m_clientWidth;
        const int64_t left = originX + textWidth.value_or(0);
        if (left < cw)
            zvMLCtrl::FillRect(dc,
                               wxRect(static_cast<int>(left), static_cast<int>(textTop - extra),
                                      static_cast<int>(cw - left), static_cast<int>(lineHeight)),
                               *fillAfterText);
    }
    for (const CaretMark& mark : caretMarks)
        zvMLCtrl::FillRect(dc, wxRect(mark.x, static_cast<int>(textTop), mark.width, mark.height), mark.colour);
}

void LinePaintRecord::DrawTextRuns(wxDC& dc, int64_t originX, int64_t textTop, int64_t limit) const
{
    const int64_t length =
        limit < 0 ? static_cast<int64_t>(text.size()) : std::min<int64_t>(limit, static_cast<int64_t>(text.size()));
    const wxFont saved = dc.GetFont();
    int64_t x = originX;
    size_t fontIndex = 0;
    for (const ForegroundRun& run : foregroundRuns) {
        if (run.first >= length)
            break;
        dc.SetTextForeground(run.colour);
        int64_t at = run.first;
        const int64_t runEnd = std::min(run.last + 1, length);
        // Split the run where the font changes.
        while (at < runEnd) {
            while (fontIndex < fontRuns.size() && fontRuns[fontIndex].last < at)
                ++fontIndex;
            int64_t pieceEnd = runEnd;
            wxFont font = saved;
            if (fontIndex < fontRuns.size() && fontRuns[fontIndex].first <= at) {
                pieceEnd = std::min(pieceEnd, fontRuns[fontIndex].last + 1);
                if (fontRuns[fontIndex].font.IsOk())
                    font = fontRuns[fontIndex].font;
            }
            const wxString piece(text.data() + at, static_cast<size_t>(pieceEnd - at));
            if (font.IsOk())
                dc.SetFont(font);
            wxCoord w = 0, h = 0;
            dc.GetTextExtent(piece, &w, &h);
            dc.DrawText(piece, static_cast<int>(x), static_cast<int>(textTop));
            x += w;
            at = pieceEnd;
        }
    }
    if (saved.IsOk())
        dc.SetFont(saved);
}

void LinePaintRecord::StoreInto(LineStyleRuns& cache, int64_t limit)
{
    if (limit >= 0 && static_cast<int64_t>(text.size()) > limit)
        text.resize(static_cast<size_t>(limit));
    cache.text = std::move(text);
    cache.colourRuns.clear();
    for (ForegroundRun& run : foregroundRuns)
        cache.colourRuns.push_back({run.first, run.last, std::move(run.colour)});
    cache.backgroundRuns.clear();
    for (BackgroundRun& run : backgroundRuns)
        cache.backgroundRuns.push_back({run.first, run.last, std::move(run.colour), run.x, run.width});
    cache.fontRuns.clear();
    for (FontRun& run : fontRuns)
        cache.fontRuns.push_back({run.first, run.last, std::move(run.font)});
    cache.colourList.clear();
    for (CaretMark& mark : caretMarks) {
        LineStyleRuns::ListColour entry;
        entry.colour = mark.colour;
        entry.values[0] = mark.x;
        entry.values[1] = mark.width;
        entry.values[2] = mark.height;
        cache.colourList.push_back(entry);
    }
    cache.value = indent;
    cache.font = currentFont;
    cache.baseFont = currentFont;
    cache.foreground = currentForeground;
    cache.background = currentBackground;
    cache.bandFlag = activeLineBand ? 1 : 0;
    cache.bandColour = bandColour;
    cache.widthKnown = textWidth ? 1 : 0;
    cache.width = textWidth.value_or(0);
    cache.hasFillColour = fillAfterText.has_value();
    cache.fillColour = fillAfterText.value_or(wxColour());
    Reset(wxFont(), wxColour(), wxColour());
}

// ---- control-level operations --------------------------------------------------------------

void zvMLCtrl::FillRect(wxDC& dc, const wxRect& rect, const wxColour& colour)
{
    if (rect.width <= 0 || rect.height <= 0 || !colour.IsOk())
        return;
    const wxPen pen = dc.GetPen();
    const wxBrush brush = dc.GetBrush();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxTheBrushList->FindOrCreateBrush(colour, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(rect);
    dc.SetPen(pen);
    dc.SetBrush(brush);
}

void zvMLCtrl::PrepareTextDC(zvTextCtrl& control, wxDC& dc, zvTextRenderer& renderer)
{
    const bool printing = dc.IsOk() && dc.GetResolution() > 150;
    const zvPaintTheme* theme = CurrentPaintTheme(printing);
    const bool hasLanguage = zvLangSyntax::IsValidLanguage(control.m_language);
    wxColour background;
    wxColour foreground;
    if (hasLanguage) {
        background = zvLangSyntax::GetGroupBackground(nullptr, control.m_language, 0);
        foreground = zvLangSyntax::GetGroupForeground(nullptr, control.m_language, 0);
    }
    if (!background.IsOk())
        background = theme && theme->text.background.IsOk() ? theme->text.background : *wxWHITE;
    if (!foreground.IsOk())
        foreground = theme && theme->text.foreground.IsOk() ? theme->text.foreground : *wxBLACK;
    control.m_backgroundColour = background;
    control.m_textColour = foreground;
    if (control.GetBackgroundColour() != background)
        control.SetOwnBackgroundColour(background);
    if (!dc.IsOk())
        return;
    const wxBrush& brush = *wxTheBrushList->FindOrCreateBrush(background, wxBRUSHSTYLE_SOLID);
    if (renderer.m_fonts[0].IsOk())
        dc.SetFont(renderer.m_fonts[0]);
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    dc.SetBackground(brush);
    dc.SetTextBackground(background);
    dc.SetTextForeground(foreground);
    dc.SetBrush(brush);
    const wxColour penColour = theme && theme->text.foreground.IsOk() ? theme->text.foreground : *wxBLACK;
    dc.SetPen(*wxThePenList->FindOrCreatePen(penColour, 1, wxPENSTYLE_SOLID));
}

bool zvMLCtrl::ReplayLineCommands(zvTextCtrl& control, const uint8_t* data, int64_t& cursor, int64_t end,
                                  LinePaintContext& context, int64_t fromColumn, int64_t toColumn)
{
    if (!context.record)
        return false;
    LinePaintRecord& record = *context.record;
    while (cursor < end) {
        if (context.isMap && context.x > context.clipRect.GetRight())
            return true;
        PaintCommand command;
        if (cursor < 0 || !DecodePaintCommand(data, static_cast<size_t>(end), static_cast<size_t>(cursor), command)) {
            // The end marker, a reserved or unknown kind, or a corrupt
            // command ends the row.
            const bool known = cursor >= 0 && cursor + 8 <= end && data && data[cursor + 4] < 8;
            cursor = end;
            return known;
        }
        const bool applies = command.kind == PaintCommandKind::Text || context.charsDone >= context.lastTextColumn;
        if (applies) {
            switch (command.kind) {
            case PaintCommandKind::Colours: {
                const wxColour foreground =
                    command.colours.hasForeground ? UnpackPaintColour(command.colours.foreground) : control.m_textColour;
                const wxColour background = command.colours.hasBackground
                                                ? UnpackPaintColour(command.colours.background)
                                                : control.m_backgroundColour;
                context.rowForeground = foreground;
                context.rowBackground = background;
                record.currentForeground =
                    context.overrideForeground.IsOk() ? context.overrideForeground : foreground;
                record.currentBackground =
                    context.overrideBackground.IsOk() ? context.overrideBackground : background;
                break;
            }
            case PaintCommandKind::FontStyle: {
                if (context.renderer && command.fontStyle.style >= 0 && command.fontStyle.style <= 3) {
                    const wxFont font = context.renderer->FontForStyle(command.fontStyle.style);
                    if (font.IsOk())
                        record.SetFont(font);
                }
                break;
            }
            case PaintCommandKind::Text: {
                const int64_t f = command.text.column;
                const int64_t e = command.text.count;
                context.lastTextColumn = f;
                if (f + e >= fromColumn) {
                    const int64_t a = std::max(f, fromColumn);
                    const int64_t b = std::min(f + e, toColumn);
                    if (b > a) {
                        std::wstring chars(static_cast<size_t>(b - a), L' ');
                        for (int64_t i = a; i < b; ++i)
                            chars[static_cast<size_t>(i - a)] = command.CharacterAt(static_cast<int32_t>(i - f));
                        record.AppendText(context, chars.data(), b - a);
                    }
                    if (f + e >= toColumn)
                        return true;  // the rest of this run belongs to a later call
                }
                break;
            }
            case PaintCommandKind::Indent:
                context.x += command.indent.width;
                context.textOrigin = context.x;
                record.indent = command.indent.width;
                break;
            case PaintCommandKind::HorizontalRule:
                if (context.dc) {
                    const wxPen pen = context.dc->GetPen();
                    context.dc->SetPen(*wxThePenList->FindOrCreatePen(UnpackPaintColour(command.rule.colour), 1,
                                                                     wxPENSTYLE_SOLID));
                    const int y = static_cast<int>(context.textTop + command.rule.y);
                    context.dc->DrawLine(static_cast<int>(context.x), y,
                                         static_cast<int>(context.x + command.rule.xLimit), y);
                    context.dc->SetPen(pen);
                }
                context.x += command.rule.xLimit;
                break;
            case PaintCommandKind::LineFill:
                record.fillAfterText = UnpackPaintColour(command.fill.colour);
                break;
            default:
                break;
            }
        }
        cursor += command.size;
    }
    return true;
}

bool zvMLCtrl::NextHighlightSegment(zvTextCtrl& control, int64_t lineStart, int64_t column, int64_t& cursor,
                                    size_t& foundIndex, RowSegmentState& state)
{
    state.segment = HighlightSegment();
    const int64_t rowEnd = state.rowLength + (state.endsWithTerminator ? 1 : 0);
    HighlightSegment selection;
    HighlightSegment candidate;

    // The selection candidate.
    if (control.m_hexMode) {
        const int64_t textBlock = control.m_hexTextColumn;
        const int64_t hexFirst = control.m_hexFirstColumn;
        const int64_t hexEnd = std::max<int64_t>(hexFirst, textBlock - 1);
        const int64_t charFirst = textBlock + 2;
        const int64_t charEnd = charFirst + std::max<int64_t>(1, control.m_hexColumns);
        const Caret& caret = control.m_carets.front();
        auto clipped = [&](int64_t start, int64_t end, int64_t blockFirst, int64_t blockEnd, HighlightSegment& out) {
            if (end < start)
                std::swap(start, end);
            int64_t s = std::max(start - lineStart, blockFirst);
            int64_t e = std::min(end - lineStart, blockEnd);
            s = std::max(s, column);
            if (e <= s)
                return false;
            out = HighlightSegment{static_cast<int32_t>(s), static_cast<int32_t>(e), 1};
            return true;
        };
        const bool textSide = control.m_hexTextSide;
        HighlightSegment own;
        HighlightSegment mirrored;
        clipped(caret.selStart, caret.selEnd, textSide ? charFirst : hexFirst, textSide ? charEnd : hexEnd, own);
        clipped(caret.colSelStart, caret.colSelEnd, textSide ? hexFirst : charFirst, textSide ? hexEnd : charEnd,
                mirrored);
        selection = own;
        if (mirrored.IsSegment() && (!selection.IsSegment() || mirrored.start < selection.start))
            selection = mirrored;
        state.segment = selection;
        if (!selection.IsSegment())
            return false;
        cursor = selection.end;
        return true;
    }

    bool haveSelection = false;
    if (!control.m_foundRanges.empty()) {
        for (const TextRange& range : control.m_foundRanges)
            if (RangeOnRow(control, state, lineStart, range.start, range.end, column, selection, 3)) {
                haveSelection = true;
                break;
            }
    }
    const bool templateWholeRange = control.m_placeholders.mode == 2 && !control.m_columnMode;
    if (!haveSelection && !templateWholeRange && !control.m_carets.empty()) {
        // The caret whose selection comes first among those reaching the
        // rest of the row; else the first caret (which then shows nothing).
        const Caret* chosen = nullptr;
        int64_t chosenStart = 0;
        for (const Caret& caret : control.m_carets) {
            const int64_t s = std::min(caret.selStart, caret.selEnd);
            const int64_t e = std::max(caret.selStart, caret.selEnd);
            bool reaches = false;
            if (control.m_columnMode) {
                reaches = s <= lineStart + state.rowLength && e >= lineStart;
            } else {
                HighlightSegment probe;
                reaches = e > s && RangeOnRow(control, state, lineStart, s, e, column, probe, 1);
            }
            if (reaches && (!chosen || s < chosenStart)) {
                chosen = &caret;
                chosenStart = s;
            }
        }
        if (chosen) {
            if (control.m_columnMode) {
                const int64_t s = std::min(chosen->selStart, chosen->selEnd);
                const int64_t e = std::max(chosen->selStart, chosen->selEnd);
                const int64_t rowLast = lineStart + state.rowLength;
                if (s <= rowLast && e >= lineStart) {
                    int64_t a = std::min(chosen->colSelStart, chosen->colSelEnd);
                    int64_t b = std::max(chosen->colSelStart, chosen->colSelEnd);
                    if (a == b) {
                        // A caret without width: an empty segment, once.
                        if (a >= column && a != state.emptyDoneAt) {
                            selection = HighlightSegment{static_cast<int32_t>(a), static_cast<int32_t>(a), 1};
                            haveSelection = true;
                        }
                    } else {
                        a = std::max(a, column);
                        if (b > a) {
                            selection = HighlightSegment{static_cast<int32_t>(a), static_cast<int32_t>(b), 1};
                            haveSelection = true;
                        }
                    }
                }
            } else {
                haveSelection = RangeOnRow(control, state, lineStart, chosen->selStart, chosen->selEnd, column,
                                           selection, 1);
            }
        }
    }
    if (!haveSelection && templateWholeRange)
        haveSelection = RangeOnRow(control, state, lineStart, control.m_placeholders.base, control.m_placeholders.end,
                                   column, selection, 5);

    // The other candidates, merged in their order.
    HighlightSegment others;
    const SegmentRange& placeholders = control.m_placeholders;
    if (placeholders.mode == 1 && !control.m_columnMode) {
        HighlightSegment best;
        for (const auto& group : placeholders.groups)
            for (const auto& field : group) {
                HighlightSegment probe;
                const int64_t start = placeholders.base + field.first;
                if (RangeOnRow(control, state, lineStart, start, start + field.second, column, probe, 2) &&
                    (!best.IsSegment() || probe.start < best.start))
                    best = probe;
            }
        MergeSegment(others, best);
    }
    const int32_t* tags[2] = {control.m_tagOpen, control.m_tagClose};
    for (const int32_t* tag : tags)
        if (tag[0] >= 0 && tag[1] > tag[0] &&
            RangeOnRow(control, state, lineStart, tag[0], tag[1], column, candidate, 6))
            MergeSegment(others, candidate);
    for (int b = 0; b < 2; ++b) {
        const int64_t start = control.m_braceHighlight[b];
        const int64_t length = control.m_braceHighlight[2 + b];
        if (start >= 0 && length > 0 &&
            RangeOnRow(control, state, lineStart, start, start + length, column, candidate, 4))
            MergeSegment(others, candidate);
    }
    {
        // Highlight-all matches: keep the place from segment to segment.
        const auto& matches = control.m_highlightRanges;
        const int64_t columnIndex = IndexOfColumn(control, state, column);
        while (foundIndex < matches.size() && matches[foundIndex].end <= lineStart + columnIndex)
            ++foundIndex;
        for (size_t i = foundIndex; i < matches.size(); ++i) {
            if (matches[i].start - lineStart > rowEnd)
                break;
            if (RangeOnRow(control, state, lineStart, matches[i].start, matches[i].end, column, candidate, 3)) {
                MergeSegment(others, candidate);
                break;
            }
        }
    }

    // The selection merged last, with its rules at equal starts.
    HighlightSegment result = others;
    if (haveSelection) {
        if (!result.IsSegment()) {
            result = selection;
        } else if (selection.start < result.start) {
            HighlightSegment merged = selection;
            merged.end = std::min(selection.end, result.start);
            result = merged;
        } else if (selection.start == result.start) {
            int32_t kind = selection.kind;
            if (result.kind == 3 && !control.m_foundRanges.empty() && (kind == 1 || kind == 3))
                kind = kind == 1 ? 3 : 1;
            else if (kind == 5 && result.kind == 2)
                kind = 2;
            result.kind = kind;
            result.end = std::min(result.end, selection.end);
        } else {
            result.end = std::min(result.end, selection.start);
        }
    }
    state.segment = result;
    if (!result.IsSegment())
        return false;
    cursor = result.end;
    return true;
}

// ---- painting rows -------------------------------------------------------------------------

namespace {

// A built row waiting to be drawn.
struct BuiltRow {
    int64_t row = 0;   // index into the visible rows
    int64_t line = -1; // visual line, -1 when the row has none of its own
    LinePaintRecord record;
};

// The painting context of one screen row: building its record and drawing it.
LinePaintContext RowContext(wxDC& dc, zvTextRenderer& renderer, const wxRect& clip, LinePaintRecord& record)
{
    LinePaintContext context;
    context.dc = &dc;
    context.renderer = &renderer;
    context.isMap = renderer.m_isMap;
    context.clipRect = clip;
    context.record = &record;
    return context;
}

void BuildRow(zvTextCtrl& control, wxDC& dc, const zvTextCtrl::PaintRow& entry, const uint8_t* data,
              size_t available, const wchar_t* text, zvTextRenderer& renderer, const wxRect& area,
              const wxRect& clip, int64_t rowIndex, int64_t firstRow, const PaintColours& colours, BuiltRow& out)
{
    LinePaintRecord& record = out.record;
    const wxFont font = renderer.m_fonts[0].IsOk() ? renderer.m_fonts[0] : control.GetFont();
    record.Reset(font, control.m_textColour, control.m_backgroundColour);
    const int64_t lineHeight = renderer.m_lineHeight;
    const int64_t hOffset = renderer.m_isMap ? 0 : renderer.m_scrollX;
    const int64_t rowTop = area.y + rowIndex * lineHeight;

    LinePaintContext context = RowContext(dc, renderer, clip, record);
    context.x = area.x - hOffset;
    context.textOrigin = context.x;
    context.textTop = rowTop + lineHeight - TextHeightOf(renderer);

    // The row's characters in the loaded text.
    const int64_t lineCount = std::min<int64_t>(control.m_lineCount, static_cast<int64_t>(control.m_lines.size()));
    const bool hasLine = entry.line >= 0 && entry.line < lineCount;
    RowSegmentState state;
    int64_t lineStart = 0;
    if (hasLine) {
        const VisualLine& line = control.m_lines[static_cast<size_t>(entry.line)];
        lineStart = std::min<int64_t>(line.start, control.m_textLength);
        int64_t end = control.m_textLength;
        if (entry.line + 1 < lineCount) {
            const VisualLine& next = control.m_lines[static_cast<size_t>(entry.line + 1)];
            end = static_cast<int64_t>(next.start) - static_cast<int64_t>(next.precedingTerminator);
            state.endsWithTerminator = next.precedingTerminator != 0;
        }
        end = std::min(end, control.m_textLength);
        state.rowLength = std::max<int64_t>(0, end - lineStart);
        state.rowText = text ? text + lineStart : nullptr;
        state.visualLine = entry.line;
        if (!state.rowText)
            state.rowLength = 0;
        for (int64_t i = 0; i < state.rowLength && !state.hasTabs; ++i)
            state.hasTabs = state.rowText[i] == L'\t';

        // The active line: a caret on this row.
        const bool showActive = renderer.m_isMap ? renderer.m_showActiveLine : true;
        const Caret& first = control.m_carets.front();
        const bool firstLoaded = first.index >= 0 && first.index <= control.m_textLength;
        bool caretHere = false;
        for (const Caret& caret : control.m_carets)
            caretHere = caretHere || caret.line == entry.line;
        if (caretHere && showActive && colours.activeLineBand && !control.m_dragging && firstLoaded) {
            record.activeLineBand = true;
            record.bandColour = colours.activeBackground;
            record.currentForeground = colours.activeForeground;
            record.currentBackground = colours.activeBackground;
        }
    }
    context.rowForeground = record.currentForeground;
    context.rowBackground = record.currentBackground;

    int64_t cursor = entry.offset;
    int64_t end =
        entry.offset >= 0 && entry.length > 0 && static_cast<size_t>(entry.offset + entry.length) <= available
            ? entry.offset + entry.length
            : cursor;
    if (cursor < 0 || end <= cursor) {
        cursor = end = 0;
        data = nullptr;
    }

    bool anySegment = false;
    if (hasLine) {
        int64_t column = 0;
        int64_t segmentCursor = 0;
        size_t foundIndex = 0;
        while (zvMLCtrl::NextHighlightSegment(control, lineStart, column, segmentCursor, foundIndex, state)) {
            const HighlightSegment segment = state.segment;
            anySegment = true;
            ReplayTo(control, data, cursor, end, context, segment.start);
            ApplySegmentColours(context, colours, segment.kind);
            if (segment.start == segment.end) {
                record.AddCaretMark(context);
                const int64_t before = context.charsDone;
                zvMLCtrl::ReplayLineCommands(control, data, cursor, end, context, context.charsDone,
                                             context.charsDone + 1);
                if (context.charsDone > before)
                    record.RemoveLastChar(context);
                state.emptyDoneAt = segment.start;
            } else {
                ReplayTo(control, data, cursor, end, context, segment.end);
            }
            RestoreRowColours(context);
            if (segment.end <= column && segment.start != segment.end)
                break;  // no progress: never loop
            column = segment.end;
        }
    }
    if (!anySegment && hasLine && control.m_composition.length() > 0) {
        // The characters before the first caret are being composed.
        const Caret& caret = control.m_carets.front();
        const int64_t n = static_cast<int64_t>(control.m_composition.length());
        const int64_t caretColumn = caret.index - lineStart;
        if (caret.line == entry.line && caretColumn >= n) {
            const int64_t from = ColumnOfIndex(control, state, caretColumn - n);
            const int64_t to = ColumnOfIndex(control, state, caretColumn);
            zvMLCtrl::ReplayLineCommands(control, data, cursor, end, context, context.charsDone, from);
            if (control.m_compositionStyle == 0) {
                record.currentBackground = colours.composition;
                context.overrideBackground = colours.composition;
            }
            zvMLCtrl::ReplayLineCommands(control, data, cursor, end, context, context.charsDone, to);
            RestoreRowColours(context);
        }
    }
    zvMLCtrl::ReplayLineCommands(control, data, cursor, end, context, context.charsDone, kRowEndColumn);

    // The row's extent.
    const int64_t x = context.textOrigin;
    renderer.m_scrollWidth = std::max(renderer.m_scrollWidth,
                                      renderer.m_gutterWidth + std::max<int64_t>(x, clip.GetLeft()));
    out.row = rowIndex;
    out.line = hasLine ? entry.line : -1;
}

void DrawRow(zvTextCtrl& control, wxDC& dc, zvTextRenderer& renderer, const wxRect& area, const wxRect& clip,
             int64_t firstRow, BuiltRow& built)
{
    const int64_t lineHeight = renderer.m_lineHeight;
    const int64_t hOffset = renderer.m_isMap ? 0 : renderer.m_scrollX;
    const int64_t rowTop = area.y + built.row * lineHeight;
    const int64_t textTop = rowTop + lineHeight - TextHeightOf(renderer);
    const int64_t origin = area.x - hOffset + built.record.indent;
    LinePaintRecord& record = built.record;
    if (record.activeLineBand)
        zvMLCtrl::FillRect(dc, wxRect(clip.x, static_cast<int>(rowTop), clip.width, static_cast<int>(lineHeight)),
                           record.bandColour);
    LinePaintContext context = RowContext(dc, renderer, clip, record);
    record.PaintBackground(control, context, origin, textTop);
    record.DrawTextRuns(dc, origin, textTop, MapCharLimit(renderer));
}

}  // namespace

void zvMLCtrl::PaintLines(zvTextCtrl& control, wxDC& dc, int64_t first, int64_t count, const wchar_t* text,
                          zvTextRenderer& renderer, const wxRect& area)
{
    zvTextCtrl::PaintCache& cache = control.PaintCacheOf(renderer);
    const bool printing = dc.IsOk() && dc.GetResolution() > 150;
    const PaintColours colours = LoadPaintColours(control, printing);
    const int64_t savedOffset = renderer.m_scrollX;
    if (count < 1 || cache.replay.empty() || renderer.m_lineHeight <= 0 || control.m_carets.empty())
        return;
    dc.DestroyClippingRegion();
    first = std::max<int64_t>(0, first);
    const int64_t last = std::min<int64_t>(first + count - 1, static_cast<int64_t>(cache.replay.size()) - 1);
    if (last < first)
        return;

    // With frozen column markers, the columns left of the first marker
    // stay in place while the rest scrolls: two passes.
    struct Pass {
        wxRect clip;
        int64_t offset;
    };
    std::vector<Pass> passes;
    const bool frozen = control.m_fixedMarkerStrip && renderer.m_showColumnMarkers && renderer.m_markerOn[0] &&
                        renderer.m_scrollX != 0 && !renderer.m_isMap && renderer.m_markerX[0] > 0;
    if (frozen) {
        const int marker = static_cast<int>(std::min<int64_t>(renderer.m_markerX[0], area.width));
        passes.push_back({wxRect(area.x + marker, area.y, area.width - marker, area.height), savedOffset});
        passes.push_back({wxRect(area.x, area.y, marker, area.height), 0});
    } else {
        passes.push_back({area, savedOffset});
    }

    const size_t available = std::min(cache.used, cache.bytes.size());
    const int64_t lineCount = std::min<int64_t>(control.m_lineCount, static_cast<int64_t>(control.m_lines.size()));
    std::vector<BuiltRow> built;
    for (const Pass& pass : passes) {
        renderer.m_scrollX = pass.offset;
        built.clear();
        built.reserve(static_cast<size_t>(last - first + 1));
        for (int64_t row = first; row <= last; ++row) {
            const zvTextCtrl::PaintRow& entry = cache.replay[static_cast<size_t>(row)];
            if (entry.line < 0)
                continue;
            built.emplace_back();
            BuildRow(control, dc, entry, cache.bytes.data(), available, text, renderer, area, pass.clip, row, first,
                     colours, built.back());
        }
        dc.DestroyClippingRegion();
        dc.SetClippingRegion(pass.clip);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        for (BuiltRow& row : built)
            DrawRow(control, dc, renderer, area, pass.clip, first, row);
        // The drawn records go to their visual lines' caches.
        for (BuiltRow& row : built) {
            if (row.line < 0 || row.line >= lineCount)
                continue;
            VisualLine& line = control.m_lines[static_cast<size_t>(row.line)];
            auto& slot = renderer.m_isMap ? line.mapRuns : line.textRuns;
            if (!slot)
                slot.reset(new LineStyleRuns());
            row.record.StoreInto(*slot, MapCharLimit(renderer));
        }
    }
    renderer.m_scrollX = savedOffset;
}
