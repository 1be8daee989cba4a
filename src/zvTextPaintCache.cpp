// Paint commands: the byte buffer they live in, their building and reading.
#include "zvPaintCommands.h"

#include "common/Log.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <new>

namespace {

// Room beyond what was asked whenever the buffer grows, so that a line's
// runs do not grow it one by one.
constexpr size_t kGrowthSlack = 4097 + 500;

void ReportNoMemory(const char* file, int line, const char* what)
{
    LogStream(file, line, true) << what << std::endl;
    if (wxTheApp && wxTheApp->IsGUI())
        wxMessageBox(_("Cannot allocate memory for text expansion"), wxS("Zavrine"), wxOK | wxICON_WARNING);
}

template <typename Record>
bool AppendRecord(PaintCommandBuffer& buffer, PaintCommandKind kind, const Record& record,
                  const wchar_t* text = nullptr, int64_t count = 0)
{
    const size_t extra = text ? static_cast<size_t>(count) * 4 : 0;
    const size_t size = sizeof(PaintCommandHeader) + sizeof(Record) + extra;
    if (!buffer.Reserve(size))
        return false;
    PaintCommandHeader header{};
    header.kind = static_cast<uint8_t>(kind);
    header.size = static_cast<uint32_t>(size);
    uint8_t* out = buffer.bytes.data() + buffer.used;
    std::memcpy(out, &header, sizeof header);
    std::memcpy(out + sizeof header, &record, sizeof record);
    uint8_t* chars = out + sizeof header + sizeof record;
    for (int64_t i = 0; i < (text ? count : 0); ++i) {
        const uint32_t c = static_cast<uint32_t>(text[i]);
        std::memcpy(chars + static_cast<size_t>(i) * 4, &c, 4);
    }
    buffer.used += size;
    return true;
}

struct NoRecord {};

}  // namespace

bool PaintCommandBuffer::Reserve(size_t size)
{
    if (used + size <= bytes.size())
        return true;
    try {
        bytes.resize(std::max(used + size + kGrowthSlack, bytes.size() + bytes.size() / 2));
    } catch (const std::exception& e) {
        ReportNoMemory(__FILE__, __LINE__, e.what());
        return false;
    }
    return true;
}

bool PaintCommandReader::Next(PaintCommand& out)
{
    if (m_offset + sizeof(PaintCommandHeader) > m_length)
        return false;
    PaintCommandHeader header{};
    std::memcpy(&header, m_data + m_offset, sizeof header);
    if (header.size < sizeof header || m_offset + header.size > m_length)
        return false;
    const uint8_t* body = m_data + m_offset + sizeof header;
    const size_t bodySize = header.size - sizeof header;
    out = PaintCommand();
    out.kind = static_cast<PaintCommandKind>(header.kind);
    auto read = [&](auto& record) {
        if (bodySize < sizeof record)
            return false;
        std::memcpy(&record, body, sizeof record);
        return true;
    };
    bool ok = true;
    switch (out.kind) {
    case PaintCommandKind::Empty:
        break;
    case PaintCommandKind::Colours:
        ok = read(out.colours);
        break;
    case PaintCommandKind::Text:
        ok = read(out.text) && out.text.count >= 0 &&
             bodySize >= sizeof out.text + static_cast<size_t>(out.text.count) * 4;
        out.characters = reinterpret_cast<const uint32_t*>(body + sizeof out.text);
        break;
    case PaintCommandKind::FontStyle:
        ok = read(out.fontStyle);
        break;
    case PaintCommandKind::LineFill:
        ok = read(out.fill);
        break;
    case PaintCommandKind::Indent:
        ok = read(out.indent);
        break;
    case PaintCommandKind::HorizontalRule:
        ok = read(out.rule);
        break;
    default:
        break;  // unknown kinds are stepped over
    }
    if (!ok)
        return false;
    m_offset += header.size;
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
    syntax = SyntaxInfo();
    markdownState = HighlightState();
}

bool zvMLCtrl::ReserveCommands(zvTextCtrl* /*control*/, size_t offset, size_t size, LinePaintContext& context)
{
    if (!context.commands)
        return false;
    PaintCommandBuffer& buffer = *context.commands;
    if (offset + size <= buffer.bytes.size())
        return true;
    const size_t keep = buffer.used;
    buffer.used = offset;
    const bool ok = buffer.Reserve(size);
    buffer.used = keep;
    return ok;
}

bool zvMLCtrl::AppendEmptyCommand(zvTextCtrl* /*control*/, LinePaintContext& context)
{
    return context.commands && AppendRecord(*context.commands, PaintCommandKind::Empty, NoRecord{});
}

bool zvMLCtrl::AppendColours(zvTextCtrl* /*control*/, const wxColour& foreground, const wxColour& background,
                             LinePaintContext& context)
{
    if (!context.commands)
        return false;
    PaintColoursCommand record{PackPaintColour(foreground), PackPaintColour(background)};
    return AppendRecord(*context.commands, PaintCommandKind::Colours, record);
}

bool zvMLCtrl::AppendTextCommand(zvTextCtrl* /*control*/, const wchar_t* text, int64_t count, int64_t column,
                                 int64_t x, int64_t width, LinePaintContext& context)
{
    if (!context.commands || count < 0 || count > INT32_MAX / 8)
        return false;
    PaintTextCommand record{static_cast<int32_t>(column), static_cast<int32_t>(x), static_cast<int32_t>(width),
                            static_cast<int32_t>(count)};
    return AppendRecord(*context.commands, PaintCommandKind::Text, record, text, count);
}

bool zvMLCtrl::AppendIndent(zvTextCtrl* /*control*/, int32_t width, LinePaintContext& context)
{
    return context.commands &&
           AppendRecord(*context.commands, PaintCommandKind::Indent, PaintIndentCommand{width});
}

bool zvMLCtrl::AppendHorizontalRule(zvTextCtrl* /*control*/, int32_t xLimit, int32_t y, const wxColour& colour,
                                    LinePaintContext& context)
{
    return context.commands && AppendRecord(*context.commands, PaintCommandKind::HorizontalRule,
                                            PaintRuleCommand{xLimit, y, PackPaintColour(colour)});
}

bool zvMLCtrl::AppendFontStyle(zvTextCtrl* /*control*/, int32_t style, LinePaintContext& context)
{
    if (style < 0 || style > 3)
        return false;
    if (style == context.fontStyle)
        return true;
    if (!context.commands ||
        !AppendRecord(*context.commands, PaintCommandKind::FontStyle, PaintFontStyleCommand{style}))
        return false;
    context.fontStyle = style;
    return true;
}

bool zvMLCtrl::AppendLineFill(zvTextCtrl* /*control*/, const wxColour& colour, LinePaintContext& context)
{
    return context.commands &&
           AppendRecord(*context.commands, PaintCommandKind::LineFill, PaintLineFillCommand{PackPaintColour(colour)});
}
