// Paint commands: the byte buffer they live in, their building and reading;
// the run emitters, the line painter and the per-renderer paint cache that
// keeps the commands of every visible row and re-renders only dirty rows.
#include "zvPaintCommands.h"
#include "zvTextCtrl.h"

#include "common/Log.h"

#include <wx/app.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <new>
#include <string>

namespace {

void ReportNoMemory(const char* file, int line, const char* what, bool log)
{
    // The record names the painting unit, where the buffer grows.
    (void)file;
    (void)line;
    if (log)
        LogStream("zvMLCtrl", 535, true) << what << std::endl;
    if (const wxAppConsole* app = wxAppConsole::GetInstance(); app && app->IsGUI())
        wxMessageBox(_("Cannot allocate memory for text expansion"), wxS("Zavrine"), wxOK | wxICON_WARNING);
}

// Growth beyond the need: a row's worth of characters, so that a screen of
// rows reallocates rarely.
size_t GrowthStep()
{
    const int64_t maxColumns = zvTextCtrl::EditorSettings().maxColumns;
    return static_cast<size_t>(std::clamp<int64_t>(maxColumns, 1, 20000)) + 1;
}

void WriteHeader(uint8_t* at, int32_t size, uint8_t kind)
{
    PaintCommandHeader header{};
    header.size = size;
    header.kind = kind;
    std::memcpy(at, &header, sizeof header);
}

void WriteInt(uint8_t* at, int32_t value)
{
    std::memcpy(at, &value, 4);
}

int32_t ReadInt(const uint8_t* at)
{
    int32_t value = 0;
    std::memcpy(&value, at, 4);
    return value;
}

}  // namespace

bool PaintCommandBuffer::ReserveAt(size_t position, size_t size)
{
    if (position + size < bytes.size())
        return true;
    try {
        const size_t grown = std::max(bytes.size() + GrowthStep(), position + size + 500);
        bytes.resize(grown, 0);
    } catch (const std::bad_alloc& e) {
        ReportNoMemory(__FILE__, __LINE__, e.what(), true);
        return false;
    } catch (const std::exception&) {
        ReportNoMemory(__FILE__, __LINE__, "", false);
        return false;
    }
    return true;
}

bool PaintCommandBuffer::Reserve(size_t size)
{
    return ReserveAt(used, size);
}

bool PaintCommandBuffer::WriteEndMarker()
{
    if (!ReserveAt(used, sizeof(PaintCommandHeader)))
        return false;
    WriteHeader(bytes.data() + used, 0, static_cast<uint8_t>(PaintCommandKind::End));
    return true;
}

bool DecodePaintCommand(const uint8_t* data, size_t length, size_t offset, PaintCommand& out)
{
    if (!data || offset + sizeof(PaintCommandHeader) > length)
        return false;
    PaintCommandHeader header{};
    std::memcpy(&header, data + offset, sizeof header);
    // A size below the header would never advance: it ends the row.
    if (header.size < static_cast<int32_t>(sizeof header) || static_cast<size_t>(header.size) > length - offset)
        return false;
    if (header.kind >= static_cast<uint8_t>(PaintCommandKind::End) ||
        header.kind == static_cast<uint8_t>(PaintCommandKind::Reserved))
        return false;
    if (header.size < kPaintCommandSizes[header.kind])
        return false;
    const uint8_t* at = data + offset;
    out = PaintCommand();
    out.kind = static_cast<PaintCommandKind>(header.kind);
    out.size = header.size;
    switch (out.kind) {
    case PaintCommandKind::Colours:
        out.colours.hasForeground = at[8] != 0;
        out.colours.hasBackground = at[9] != 0;
        out.colours.foreground = static_cast<uint32_t>(ReadInt(at + 12));
        out.colours.background = static_cast<uint32_t>(ReadInt(at + 16));
        break;
    case PaintCommandKind::FontStyle:
        out.fontStyle.style = ReadInt(at + 8);
        break;
    case PaintCommandKind::Text:
        out.text.x = ReadInt(at + 8);
        out.text.count = ReadInt(at + 12);
        out.text.column = ReadInt(at + 16);
        if (out.text.count < 0 || out.text.count > (header.size - 24) / 4)
            return false;
        out.characters = at + 20;
        break;
    case PaintCommandKind::Indent:
        out.indent.width = ReadInt(at + 8);
        break;
    case PaintCommandKind::HorizontalRule:
        out.rule.xLimit = ReadInt(at + 8);
        out.rule.y = ReadInt(at + 12);
        out.rule.colour = static_cast<uint32_t>(ReadInt(at + 16));
        break;
    case PaintCommandKind::LineFill:
        out.fill.colour = static_cast<uint32_t>(ReadInt(at + 8));
        break;
    default:
        break;
    }
    return true;
}

bool PaintCommandReader::Next(PaintCommand& out)
{
    if (!DecodePaintCommand(m_data, m_length, m_offset, out))
        return false;
    m_offset += static_cast<size_t>(out.size);
    return true;
}

void LinePaintContext::ResetLine()
{
    x = 0;
    charsDone = 0;
    column = 0;
    charsToTextEnd = 0;
    commentState = 0;
    stringFlags = 0;
    tabDrawn = false;
    drawnWhole = false;
    rowFlag2 = false;
    rowFlag3 = false;
    rowFull = false;
    fontStyle = 0;
    commandForeground = -1;
    commandBackground = -1;
    syntax = SyntaxInfo();
    markdownState = HighlightState();
}

// ---- builders ------------------------------------------------------------------------------

bool LineCommands::Reserve(zvTextCtrl* /*control*/, LinePaintContext& state, size_t position, size_t bytes)
{
    return state.commands && state.commands->ReserveAt(position, bytes);
}

bool LineCommands::Begin(zvTextCtrl* control, LinePaintContext& state, int kind, size_t extra)
{
    if (kind < 0 || kind > 7 || !state.commands)
        return false;
    PaintCommandBuffer& buffer = *state.commands;
    if (!Reserve(control, state, buffer.used, static_cast<size_t>(kPaintCommandSizes[kind]) + extra + 8))
        return false;
    WriteHeader(buffer.bytes.data() + buffer.used, 0, static_cast<uint8_t>(kind));
    if (kind == 0)
        return End(control, state, 8);
    return true;
}

bool LineCommands::End(zvTextCtrl* control, LinePaintContext& state, size_t size)
{
    if (!state.commands || size < sizeof(PaintCommandHeader) || size > static_cast<size_t>(INT32_MAX))
        return false;
    PaintCommandBuffer& buffer = *state.commands;
    if (!Reserve(control, state, buffer.used, size + 8))
        return false;
    WriteInt(buffer.bytes.data() + buffer.used, static_cast<int32_t>(size));
    buffer.used += size;
    WriteHeader(buffer.bytes.data() + buffer.used, 0, static_cast<uint8_t>(PaintCommandKind::End));
    return true;
}

bool LineCommands::AddText(zvTextCtrl* control, LinePaintContext& state, const wchar_t* characters, int64_t length,
                           int64_t startColumn, int64_t x)
{
    if (length <= 0 || !characters || length > (INT32_MAX - 64) / 4)
        return false;
    const size_t chars = static_cast<size_t>(length) * 4;
    if (!Begin(control, state, 4, chars))
        return false;
    uint8_t* at = state.commands->bytes.data() + state.commands->used;
    WriteInt(at + 8, static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)));
    WriteInt(at + 12, static_cast<int32_t>(length));
    WriteInt(at + 16, static_cast<int32_t>(std::clamp<int64_t>(startColumn, 0, INT32_MAX)));
    for (int64_t i = 0; i < length; ++i)
        WriteInt(at + 20 + static_cast<size_t>(i) * 4, static_cast<int32_t>(characters[i]));
    WriteInt(at + 20 + chars, 0);
    return End(control, state, 24 + chars);
}

bool LineCommands::AddColours(zvTextCtrl* control, LinePaintContext& state, const wxColour& foreground,
                              const wxColour& background)
{
    const wxColour controlBackground = control ? control->m_backgroundColour : *wxWHITE;
    const int64_t packedForeground = foreground.IsOk() ? static_cast<int64_t>(PackPaintColour(foreground)) : -2;
    const bool ownBackground = background.IsOk() && background != controlBackground;
    if (packedForeground == state.commandForeground && !ownBackground && state.commandBackground == -2)
        return true;  // nothing changes
    if (!Begin(control, state, 1, 0))
        return false;
    uint8_t* at = state.commands->bytes.data() + state.commands->used;
    at[8] = foreground.IsOk() ? 1 : 0;
    at[9] = ownBackground ? 1 : 0;
    at[10] = at[11] = 0;
    WriteInt(at + 12, foreground.IsOk() ? static_cast<int32_t>(PackPaintColour(foreground)) : 0);
    WriteInt(at + 16, ownBackground ? static_cast<int32_t>(PackPaintColour(background)) : 0);
    if (!End(control, state, 20))
        return false;
    if (foreground.IsOk())
        state.commandForeground = packedForeground;
    state.commandBackground = ownBackground ? static_cast<int64_t>(PackPaintColour(background)) : -2;
    return true;
}

bool LineCommands::AddFontStyle(zvTextCtrl* control, LinePaintContext& state, int32_t style)
{
    if (style == state.fontStyle)
        return true;
    if (style < 0 || style > 3)
        return false;
    if (!Begin(control, state, 2, 0))
        return false;
    WriteInt(state.commands->bytes.data() + state.commands->used + 8, style);
    if (!End(control, state, 12))
        return false;
    state.fontStyle = style;
    return true;
}

bool LineCommands::AddLineBackground(zvTextCtrl* control, LinePaintContext& state, const wxColour& colour)
{
    if (!Begin(control, state, 7, 0))
        return false;
    WriteInt(state.commands->bytes.data() + state.commands->used + 8, static_cast<int32_t>(PackPaintColour(colour)));
    return End(control, state, 12);
}

bool LineCommands::AddIndent(zvTextCtrl* control, LinePaintContext& state, int32_t pixels)
{
    if (!Begin(control, state, 5, 0))
        return false;
    WriteInt(state.commands->bytes.data() + state.commands->used + 8, pixels);
    return End(control, state, 12);
}

bool LineCommands::AddRule(zvTextCtrl* control, LinePaintContext& state, int32_t length, int32_t offset,
                           const wxColour& colour)
{
    if (!Begin(control, state, 6, 0))
        return false;
    uint8_t* at = state.commands->bytes.data() + state.commands->used;
    WriteInt(at + 8, length);
    WriteInt(at + 12, offset);
    WriteInt(at + 16, static_cast<int32_t>(PackPaintColour(colour)));
    return End(control, state, 20);
}

// ---- the layout's entry points -------------------------------------------------------------

bool zvMLCtrl::ReserveCommands(zvTextCtrl* control, size_t offset, size_t size, LinePaintContext& context)
{
    return LineCommands::Reserve(control, context, offset, size);
}

bool zvMLCtrl::AppendEmptyCommand(zvTextCtrl* control, LinePaintContext& context)
{
    return LineCommands::Begin(control, context, 0, 0);
}

bool zvMLCtrl::AppendColours(zvTextCtrl* control, const wxColour& foreground, const wxColour& background,
                             LinePaintContext& context)
{
    return LineCommands::AddColours(control, context, foreground, background);
}

bool zvMLCtrl::AppendTextCommand(zvTextCtrl* control, const wchar_t* text, int64_t count, int64_t column,
                                 int64_t x, int64_t /*width*/, LinePaintContext& context)
{
    if (count == 0)
        return context.commands != nullptr;
    return LineCommands::AddText(control, context, text, count, column, x);
}

bool zvMLCtrl::AppendIndent(zvTextCtrl* control, int32_t width, LinePaintContext& context)
{
    return LineCommands::AddIndent(control, context, width);
}

bool zvMLCtrl::AppendHorizontalRule(zvTextCtrl* control, int32_t xLimit, int32_t y, const wxColour& colour,
                                    LinePaintContext& context)
{
    return LineCommands::AddRule(control, context, xLimit, y, colour);
}

bool zvMLCtrl::AppendFontStyle(zvTextCtrl* control, int32_t style, LinePaintContext& context)
{
    return LineCommands::AddFontStyle(control, context, style);
}

bool zvMLCtrl::AppendLineFill(zvTextCtrl* control, const wxColour& colour, LinePaintContext& context)
{
    return LineCommands::AddLineBackground(control, context, colour);
}

// ---- run emitters ------------------------------------------------------------------------

namespace {

constexpr wchar_t kVisibleSpace = 0x00B7;
constexpr wchar_t kVisibleTab = 0x00BB;
constexpr int64_t kWhitespaceCellLimit = 20000;

const wxColour& WhitespaceColour()
{
    // Without a theme: light grey.
    static const wxColour colour(191, 191, 191);
    return colour;
}

// Pixel width of display text in the renderer's font for the context's style.
int64_t MeasureDisplay(const zvTextCtrl& control, const std::wstring& display, const LinePaintContext& context,
                       const zvTextRenderer& renderer)
{
    if (display.empty())
        return 0;
    const int64_t cells = static_cast<int64_t>(display.size());
    if (control.m_fixedPitch && renderer.m_pitchChars > 0 && renderer.m_pitchWidth > 0)
        return cells * renderer.m_pitchWidth / renderer.m_pitchChars;
    const int style = context.fontStyle >= 0 && context.fontStyle <= 3 ? context.fontStyle : 0;
    if (context.dc && renderer.m_fonts[style].IsOk()) {
        wxCoord w = 0, h = 0;
        context.dc->GetTextExtent(wxString(display.data(), display.size()), &w, &h, nullptr, nullptr,
                                  &renderer.m_fonts[style]);
        return w;
    }
    return cells * std::max<int64_t>(1, renderer.m_charWidth);
}

}  // namespace

bool zvTextCtrl::AppendTextRun(const wchar_t* text, int64_t count, LinePaintContext& context,
                               zvTextRenderer& renderer)
{
    if (!text || count <= 0)
        return true;
    std::wstring display;
    int64_t column = context.column;
    try {
        display.reserve(static_cast<size_t>(count));
        for (int64_t i = 0; i < count; ++i) {
            const wchar_t c = text[i];
            if (c == L'\t') {
                const int64_t cells = TabStopAdvance(m_tabStops, column);
                display.append(static_cast<size_t>(cells), L' ');
                column += cells;
                context.tabDrawn = true;
                continue;
            }
            display.push_back(c == 0 || c == 10 || c == 13 ? L' ' : c);
            ++column;
        }
    } catch (const std::exception& e) {
        ZV_LOG_ALWAYS << e.what() << std::endl;
        return true;
    }
    const int64_t width = MeasureDisplay(*this, display, context, renderer);
    if (zvMLCtrl::AppendColours(this, context.foreground, context.background, context))
        zvMLCtrl::AppendTextCommand(this, display.data(), static_cast<int64_t>(display.size()), context.column,
                                    context.x, width, context);
    context.charsDone += count;
    context.column = column;
    if (!context.fixedPosition)
        context.x += width;
    return true;
}

bool zvTextCtrl::AppendTextRunShowingWhitespace(const wchar_t* text, int64_t count, LinePaintContext& context,
                                                zvTextRenderer& renderer, bool withLineEnd)
{
    const wxColour foreground = context.foreground;
    int64_t cells = 0;
    int64_t i = 0;
    while (text && i < count && cells <= kWhitespaceCellLimit) {
        if (renderer.m_isMap && context.x >= static_cast<int64_t>(context.clipRect.GetRight()) + 1)
            break;
        int64_t j = i;
        const bool blank = text[i] == L' ' || text[i] == L'\t';
        while (j < count && (text[j] == L' ' || text[j] == L'\t') == blank)
            ++j;
        if (!blank) {
            const int64_t before = context.column;
            AppendTextRun(text + i, j - i, context, renderer);
            cells += context.column - before;
            i = j;
            continue;
        }
        std::wstring display;
        int64_t column = context.column;
        for (int64_t k = i; k < j; ++k) {
            if (text[k] == L'\t') {
                const int64_t n = TabStopAdvance(m_tabStops, column);
                display.push_back(kVisibleTab);
                display.append(static_cast<size_t>(n - 1), L' ');
                column += n;
                context.tabDrawn = true;
            } else {
                display.push_back(kVisibleSpace);
                ++column;
            }
        }
        const int64_t width = MeasureDisplay(*this, display, context, renderer);
        if (zvMLCtrl::AppendColours(this, WhitespaceColour(), context.background, context))
            zvMLCtrl::AppendTextCommand(this, display.data(), static_cast<int64_t>(display.size()), context.column,
                                        context.x, width, context);
        cells += column - context.column;
        context.charsDone += j - i;
        context.column = column;
        if (!context.fixedPosition)
            context.x += width;
        i = j;
    }
    if (withLineEnd && text && !(renderer.m_isMap && context.x > context.clipRect.GetRight())) {
        // The terminator follows the run in the text.
        wchar_t mark = 0;
        if (text[count] == 13)
            mark = text[count + 1] == 10 ? 0x00B6 : 0x00B1;
        else if (text[count] == 10)
            mark = 0x00AC;
        if (mark) {
            const std::wstring display(1, mark);
            const int64_t width = MeasureDisplay(*this, display, context, renderer);
            if (zvMLCtrl::AppendColours(this, WhitespaceColour(), context.background, context))
                zvMLCtrl::AppendTextCommand(this, display.data(), 1, context.column, context.x, width, context);
            if (!context.fixedPosition)
                context.x += width;
        }
    }
    context.foreground = foreground;
    return true;
}

// ---- line painter --------------------------------------------------------------------------

bool zvTextCtrl::PaintVisualLine(int64_t lineIndex, const wchar_t* text, LinePaintContext& context,
                                 zvTextRenderer& renderer)
{
    wxMutexLocker lock(textCtrlMutex());
    context.ResetLine();
    context.foreground = m_textColour;
    context.background = m_backgroundColour;
    context.language = m_language;
    context.showWhitespace = m_showSpaces;
    context.showLineEnds = m_showLineEnds;
    context.showPageBreaks = m_showPageBreaks;
    context.renderer = &renderer;
    context.isMap = renderer.m_isMap;
    context.lineState = nullptr;
    if (!text || lineIndex < 0 || lineIndex >= m_lineCount || lineIndex >= static_cast<int64_t>(m_lines.size()))
        return true;
    const VisualLine& line = m_lines[static_cast<size_t>(lineIndex)];
    const LineState& state = line.state;
    const bool hasLanguage = zvLangSyntax::IsValidLanguage(m_language);
    if (hasLanguage) {
        if (zvLangSyntax::IsValidLanguage(state.language))
            context.language = state.language;
        if (zvLangSyntax::IsMarkdownLanguage(context.language))
            context.markdownState = LoadLineMarkdownState(line);
        zvLangSyntax::GetSyntaxInfo(context.language, context.syntax);
        context.syntax.scanState[0] = static_cast<int32_t>(state.commentNesting);
        context.syntax.scanState[1] = static_cast<int32_t>(state.altCommentNesting);
        context.lineState = &state;
    }

    const int64_t start = std::min<int64_t>(line.start, m_textLength);
    int64_t end = m_textLength;
    bool hasTerminator = false;
    if (lineIndex + 1 < m_lineCount && lineIndex + 1 < static_cast<int64_t>(m_lines.size())) {
        const VisualLine& next = m_lines[static_cast<size_t>(lineIndex + 1)];
        end = static_cast<int64_t>(next.start) - static_cast<int64_t>(next.precedingTerminator);
        hasTerminator = next.precedingTerminator != 0;
    }
    end = std::max(start, std::min(end, m_textLength));
    const int64_t length = end - start;
    context.charsToTextEnd = std::max<int64_t>(0, m_textLength - start);

    if (m_wordWrap && EditorSettings().autoIndentWrappedLines && line.wrapIndent > 0) {
        int64_t indent = line.wrapIndent;
        if (renderer.m_isMap && m_renderer.m_charWidth > 0)
            indent = indent * std::max<int64_t>(1, renderer.m_charWidth) / m_renderer.m_charWidth;
        zvMLCtrl::AppendIndent(this, static_cast<int32_t>(indent), context);
        context.x += indent - renderer.m_charSpacing;
    }

    if (hasLanguage) {
        context.commentState = state.commentState;
        context.stringFlags = state.stringFlags;
        ColourLinePieces(text + start, 0, length, context, renderer);
    } else if (context.showWhitespace) {
        AppendTextRunShowingWhitespace(text + start, length, context, renderer, false);
    } else {
        AppendTextRun(text + start, length, context, renderer);
    }

    context.drawnWhole = context.charsDone >= length;
    if (context.showLineEnds && hasTerminator && context.drawnWhole) {
        // The emitter reads the terminator after the run: hand it a copy, so
        // a lone CR at the end of the buffer is never read past.
        const int64_t available = m_textLength - end;
        const wchar_t terminator[3] = {available > 0 ? text[end] : L'\n',
                                       available > 1 && text[end] == 13 ? text[end + 1] : L'\0', L'\0'};
        AppendTextRunShowingWhitespace(terminator, 0, context, renderer, true);
    }
    if (context.showPageBreaks && hasTerminator && length >= 1 && text[start] == EditorSettings().pageBreakChar) {
        const int32_t limit = context.clipRect.width - (renderer.m_gutterWindow ? 1 : 2);
        zvMLCtrl::AppendHorizontalRule(this, limit, static_cast<int32_t>(renderer.m_lineHeight / 2),
                                       wxColour(128, 128, 128), context);
    }
    return true;
}

bool zvTextCtrl::ColourTextRun(const wchar_t* text, int64_t count, LinePaintContext& context,
                               zvTextRenderer& renderer)
{
    context.x = 0;
    context.charsDone = 0;
    context.column = 0;
    context.language = m_language;
    LineState state;
    context.lineState = nullptr;
    if (zvLangSyntax::IsValidLanguage(m_language)) {
        state.language = m_language;
        context.lineState = &state;
        zvLangSyntax::GetSyntaxInfo(context.language, context.syntax);
        ColourLinePieces(text, 0, count, context, renderer);
    } else if (context.showWhitespace) {
        AppendTextRunShowingWhitespace(text, count, context, renderer, false);
    } else {
        AppendTextRun(text, count, context, renderer);
    }
    context.lineState = nullptr;
    return true;
}

bool zvTextCtrl::ColourTextWithBreaks(LinePaintContext& context, const wchar_t* text, int64_t count,
                                      zvTextRenderer& renderer)
{
    if (!text || count < 1 || !context.commands)
        return true;
    context.commentState = 0;
    context.stringFlags = 0;
    context.rowFull = false;
    context.fontStyle = -1;
    bool ok = zvMLCtrl::AppendFontStyle(this, 0, context);
    context.foreground = m_textColour;
    context.background = m_backgroundColour;
    int64_t i = 0;
    while (ok && i < count && !context.rowFull) {
        int64_t j = i;
        const bool breaks = text[i] == 13 || text[i] == 10;
        while (j < count && (text[j] == 13 || text[j] == 10) == breaks)
            ++j;
        if (breaks)
            ok = zvMLCtrl::AppendTextCommand(this, text + i, j - i, context.column, context.x, 0, context);
        else
            ColourTextRun(text + i, j - i, context, renderer);
        i = j;
    }
    if (!ok || context.rowFull) {
        context.commands->used = 0;
        return false;
    }
    return true;
}

void zvTextCtrl::ColourLinePieces(const wchar_t* text, int64_t start, int64_t count, LinePaintContext& context,
                                  zvTextRenderer& renderer)
{
    const LineState* state = context.lineState;
    if (!state || !zvLangSyntax::IsValidLanguage(context.language) || !state->hasRegions) {
        ColourSyntaxPiece(text + start, count, context, renderer);
        return;
    }
    const int64_t stretchEnd = start + count;
    int32_t language = state->language;
    int64_t from = 0;
    auto colour = [&](int64_t pieceStart, int64_t pieceEnd, int32_t pieceLanguage) {
        const int64_t a = std::max(pieceStart, start);
        const int64_t b = std::min(pieceEnd, stretchEnd);
        if (a >= b)
            return;
        if (pieceLanguage != context.language) {
            // Another language starts with its own clean state.
            context.language = pieceLanguage;
            context.commentState = 0;
            context.stringFlags = 0;
            context.syntax = SyntaxInfo();
            zvLangSyntax::GetSyntaxInfo(pieceLanguage, context.syntax);
        }
        if (zvLangSyntax::IsValidLanguage(pieceLanguage))
            ColourSyntaxPiece(text + a, b - a, context, renderer);
        else if (context.showWhitespace)
            AppendTextRunShowingWhitespace(text + a, b - a, context, renderer, false);
        else
            AppendTextRun(text + a, b - a, context, renderer);
    };
    for (int r = 0; r < kMaxLineRegions; ++r) {
        const int64_t column = state->regions[r].column;
        if (column >= kRegionEnd)
            break;
        colour(from, column, language);
        language = state->regions[r].language;
        from = std::max(from, column);
    }
    colour(from, stretchEnd, language);
}

// ---- paint cache ---------------------------------------------------------------------------

wxRect zvTextCtrl::PaintArea(const zvTextRenderer& renderer) const
{
    // The renderer's text rectangle: the control's client coordinates for
    // the text area, the map window's own for the document map.
    return renderer.TextRect();
}

void zvTextCtrl::SyncPaintRows(zvTextRenderer& renderer)
{
    PaintCache& cache = PaintCacheOf(renderer);
    int64_t rows = renderer.m_visibleRows;
    if (rows <= 0 && renderer.m_lineHeight > 0)
        rows = PaintArea(renderer).height / renderer.m_lineHeight + 1;
    rows = std::max<int64_t>(0, std::min<int64_t>(rows, 100000));
    std::vector<PaintRow> fresh;
    try {
        fresh.resize(static_cast<size_t>(rows));
    } catch (const std::exception& e) {
        ZV_LOG_ALWAYS << e.what() << std::endl;
        return;
    }
    const int64_t lineCount = std::min<int64_t>(m_lineCount, static_cast<int64_t>(m_lines.size()));
    int64_t line = std::max<int64_t>(0, renderer.m_topLine);
    size_t old = 0;  // old rows hold ascending lines: one walk matches them
    for (int64_t r = 0; r < rows; ++r) {
        while (line < lineCount && m_lines[static_cast<size_t>(line)].hidden)
            ++line;
        PaintRow& row = fresh[static_cast<size_t>(r)];
        row.line = line < lineCount ? line : -1;
        if (line < lineCount)
            ++line;
        if (row.line < 0) {
            // Rows below the text are clean once rendered as background.
            for (const PaintRow& o : cache.rows)
                if (o.line < 0 && o.offset >= 0) {
                    row = o;
                    break;
                }
            continue;
        }
        while (old < cache.rows.size() && (cache.rows[old].line < 0 || cache.rows[old].line < row.line))
            ++old;
        if (old < cache.rows.size() && cache.rows[old].line == row.line)
            row = cache.rows[old];
    }
    cache.rows.swap(fresh);
}

void zvTextCtrl::BuildPaintCache(wxDC& dc, const wchar_t* text, zvTextRenderer& renderer)
{
    PaintCache& cache = PaintCacheOf(renderer);
    SyncPaintRows(renderer);
    if (cache.rows.empty())
        return;
    try {
        cache.replay.resize(cache.rows.size());
    } catch (const std::exception& e) {
        ReportNoMemory(__FILE__, __LINE__, e.what(), true);
        return;
    }
    PaintCommandBuffer buffer;
    if (!buffer.Reserve(4000))
        return;
    const wxRect area = PaintArea(renderer);
    LinePaintContext context;
    context.commands = &buffer;
    context.dc = &dc;
    context.renderer = &renderer;
    context.isMap = renderer.m_isMap;
    bool failed = false;
    for (size_t r = 0; r < cache.rows.size(); ++r) {
        PaintRow& row = cache.rows[r];
        PaintRow& replay = cache.replay[r];
        const size_t d = buffer.used;
        replay = PaintRow();
        replay.line = row.line;
        if (failed) {
            row.offset = -1;
            replay.offset = -1;
            continue;
        }
        if (row.offset < 0) {
            wxRect rect;
            rect.x = static_cast<int>(std::max<int64_t>(row.line < 0 ? 0 : INT32_MIN, area.x - renderer.m_scrollX));
            rect.y = area.y + static_cast<int>(r * static_cast<size_t>(std::max<int64_t>(1, renderer.m_lineHeight)));
            rect.width = area.width + static_cast<int>(renderer.m_scrollX);
            rect.height = static_cast<int>(renderer.m_lineHeight);
            context.clipRect = rect;
            if (row.line >= 0 && row.line < m_lineCount)
                PaintVisualLine(row.line, text, context, renderer);
            else
                context.ResetLine();
            if (buffer.used == d && !zvMLCtrl::AppendEmptyCommand(this, context)) {
                failed = true;
                row.offset = -1;
                continue;
            }
            row.carried = -1;
            row.flags[0] = context.drawnWhole ? 1 : 0;
            row.flags[1] = context.rowFlag2 ? 1 : 0;
            row.flags[2] = context.rowFlag3 ? 1 : 0;
            ++cache.renders;
        } else {
            const size_t from = static_cast<size_t>(row.offset);
            const size_t length = static_cast<size_t>(row.length);
            if (from + length > cache.used || !buffer.Reserve(length)) {
                failed = from + length <= cache.used;
                row.offset = -1;
                replay.offset = -1;
                continue;
            }
            std::memcpy(buffer.bytes.data() + buffer.used, cache.bytes.data() + from, length);
            buffer.used += length;
            if (!buffer.WriteEndMarker()) {
                buffer.used -= length;
                failed = true;
                row.offset = -1;
                replay.offset = -1;
                continue;
            }
            replay.carried = row.carried;
        }
        row.offset = static_cast<int64_t>(d);
        row.length = static_cast<int64_t>(buffer.used - d);
        replay.offset = row.offset;
        replay.length = row.length;
        std::memcpy(replay.flags, row.flags, sizeof row.flags);
    }
    cache.bytes.swap(buffer.bytes);
    cache.used = buffer.used;
}

void zvTextCtrl::EnsurePaintCache(wxDC& dc, zvTextRenderer& renderer)
{
    wxMutexLocker lock(textCtrlMutex());
    PaintCache& cache = PaintCacheOf(renderer);
    SyncPaintRows(renderer);
    // Rebuild when a row is dirty or shows another line than the replay
    // table (after a scroll): clean rows are then only copied.
    bool dirty = !cache.valid || cache.replay.size() != cache.rows.size();
    for (size_t r = 0; r < cache.rows.size() && !dirty; ++r)
        dirty = cache.rows[r].offset < 0 || cache.rows[r].line != cache.replay[r].line;
    if (dirty)
        BuildPaintCache(dc, m_text.data(), renderer);
    cache.valid = true;
}

void zvTextCtrl::MarkVisibleRowsDirty()
{
    for (PaintRow& row : m_textPaintCache.rows)
        row.offset = -1;
    if (m_mapShown)
        for (PaintRow& row : m_mapPaintCache.rows)
            row.offset = -1;
}

void zvTextCtrl::MarkRowsDirty(int64_t firstLine, int64_t count)
{
    auto mark = [&](PaintCache& cache) {
        for (PaintRow& row : cache.rows)
            if (row.line >= firstLine && row.line < firstLine + count)
                row.offset = -1;
    };
    mark(m_textPaintCache);
    if (m_mapShown)
        mark(m_mapPaintCache);
}

void zvTextCtrl::RepaintDirtyRows(zvTextRenderer& renderer, bool whole, bool /*singleLineHint*/)
{
    PaintCache& cache = PaintCacheOf(renderer);
    if (m_updateHold || !cache.valid)
        return;
    int64_t first = -1;
    int64_t count = 0;
    {
        wxMutexLocker lock(textCtrlMutex());
        SyncPaintRows(renderer);
        if (!whole) {
            for (size_t r = 0; r < cache.rows.size(); ++r) {
                if (cache.rows[r].offset >= 0)
                    continue;
                if (first < 0) {
                    first = static_cast<int64_t>(r);
                    count = 1;
                } else if (static_cast<int64_t>(r) == first + count) {
                    ++count;
                } else {
                    // A further dirty row later: cover up to the last row.
                    count = static_cast<int64_t>(cache.rows.size()) - first;
                    break;
                }
            }
        }
        wxClientDC dc(this);
        BuildPaintCache(dc, m_text.data(), renderer);
    }
    const wxRect area = PaintArea(renderer);
    wxWindow* window = renderer.m_isMap ? static_cast<wxWindow*>(renderer.m_mapWindow) : this;
    if (!window)
        return;
    if (whole || (m_pendingRepaint & 1)) {
        window->RefreshRect(area, false);
        return;
    }
    if (first < 0 || count <= 0) {
        // No row changed, but carets or selections may have: the replay of
        // the cached rows draws them again (nothing is rendered afresh).
        if (m_caretMoved)
            window->RefreshRect(area, false);
        return;
    }
    const int64_t height = std::max<int64_t>(1, renderer.m_lineHeight);
    wxRect rows(area.x, area.y + static_cast<int>(first * height), area.width, static_cast<int>(count * height));
    window->RefreshRect(rows, false);
}

void zvTextCtrl::RepaintRenderers(bool whole, bool singleLineHint)
{
    RepaintDirtyRows(m_renderer, whole, singleLineHint);
    if (m_mapShown)
        RepaintDirtyRows(m_mapRenderer, whole, singleLineHint);
    if (m_caretMoved && m_hasFocus && !m_caretHidden) {
        // The blinking caret restarts visible.
        m_caretOn = 1;
        m_caretToggleTime =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        m_blinkTimer.StartOnce(520);
    }
    m_caretMoved = 0;
    m_pendingRepaint = 0;
}

void zvTextCtrl::RepaintVisibleLines()
{
    MarkVisibleRowsDirty();
    RepaintRenderers(false, false);
}

void zvTextCtrl::InvalidateLayout()
{
    m_pendingRepaint |= 1;
    MarkVisibleRowsDirty();
    RepaintRenderers(false, false);
}

void zvTextCtrl::RerenderClippedRows()
{
    bool any = false;
    for (PaintRow& row : m_textPaintCache.rows) {
        if (row.line >= 0 && row.offset >= 0 && !row.flags[0]) {
            row.offset = -1;
            any = true;
        }
    }
    if (!any)
        return;
    wxMutexLocker lock(textCtrlMutex());
    wxClientDC dc(this);
    BuildPaintCache(dc, m_text.data(), m_renderer);
}

bool zvTextCtrl::EndUpdate()
{
    if (m_updateHold)
        m_updateHold = 0;
    else if (!m_caretMoved)
        return false;
    InvalidateLayout();
    Update();
    if (m_hasFocus && !m_caretHidden) {
        m_caretOn = 1;
        m_blinkTimer.StartOnce(520);
    }
    return true;
}

void zvTextCtrl::ResumeCaret()
{
    m_caretHidden = false;
    if (m_updateHold)
        EndUpdate();
    if (m_hasFocus && !m_caretHidden) {
        m_caretOn = 1;
        m_blinkTimer.StartOnce(520);
    }
}

void zvTextCtrl::ShowDocumentMap(bool show)
{
    if (show == m_mapShown)
        return;
    m_mapShown = show;
    if (show) {
        const int64_t height = m_mapRenderer.m_lineHeight;
        m_mapRenderer.m_visibleRows = height > 0 ? PaintArea(m_mapRenderer).height / height : 0;
        m_mapPaintCache.rows.clear();
        m_mapPaintCache.valid = false;
    }
    // The text area changed width: its strips move and every row of it is
    // drawn again.
    if (show && m_created && !m_mapRenderer.m_mapWindow)
        m_mapRenderer.CreateStrips();
    m_renderer.LayoutStrips();
    m_mapRenderer.LayoutStrips();
    SetTopLine(m_renderer.m_topLine, false);
    m_textPaintCache.valid = false;
    for (PaintRow& row : m_textPaintCache.rows)
        row.offset = -1;
    InvalidateLayout();
    RefreshAll();
}
