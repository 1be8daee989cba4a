// Fuzzes the display commands of the editing control (zvPaintCommands.h):
// the reader over any bytes (what a damaged paint cache would hold), and the
// builders -> reader round trip, the input then read as a script of builder
// calls. The replay into a painted row needs a window; it decodes every
// command with the reader fuzzed here.
#include "zvPaintCommands.h"
#include "fuzz_support.h"

#include <wx/log.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "display_commands_fuzz: %s\n", what);
    std::abort();
}

// Every command the reader hands out lies inside the bytes with its text.
void ReadAny(const uint8_t* data, size_t size)
{
    PaintCommandReader reader(data, size);
    PaintCommand command;
    size_t offset = 0;
    while (reader.Next(command)) {
        const int kind = static_cast<int>(command.kind);
        if (kind < 0 || kind > 7 || command.kind == PaintCommandKind::Reserved)
            Fail("a kind that is never written was read");
        if (command.size < kPaintCommandSizes[kind] || static_cast<size_t>(command.size) > size - offset)
            Fail("a command's size is outside the bytes");
        if (command.kind == PaintCommandKind::Text) {
            if (command.text.count < 0 || 24 + 4 * static_cast<int64_t>(command.text.count) > command.size)
                Fail("a text runs past its command");
            uint32_t sum = 0;
            for (int32_t i = 0; i < command.text.count; ++i)
                sum += static_cast<uint32_t>(command.CharacterAt(i));
            (void)sum;
        }
        offset += static_cast<size_t>(command.size);
    }
}

// The input as a script of builder calls.
class Script {
public:
    Script(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool More() const { return m_at < m_size; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    int32_t Int()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(Byte()) << (8 * i);
        return static_cast<int32_t>(v);
    }
    int64_t Long() { return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(Int())) << 32) |
                                                 static_cast<uint32_t>(Int())); }
    wxColour Colour()
    {
        const uint8_t r = Byte(), g = Byte(), b = Byte();
        return (r & 1) && g == 0xEE ? wxColour() : wxColour(r, g, b);
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

bool SameCommand(const PaintCommand& a, const PaintCommand& b)
{
    if (a.kind != b.kind || a.size != b.size)
        return false;
    switch (a.kind) {
    case PaintCommandKind::Colours:
        return a.colours.hasForeground == b.colours.hasForeground &&
               a.colours.hasBackground == b.colours.hasBackground && a.colours.foreground == b.colours.foreground &&
               a.colours.background == b.colours.background;
    case PaintCommandKind::FontStyle:
        return a.fontStyle.style == b.fontStyle.style;
    case PaintCommandKind::Indent:
        return a.indent.width == b.indent.width;
    case PaintCommandKind::HorizontalRule:
        return a.rule.xLimit == b.rule.xLimit && a.rule.y == b.rule.y && a.rule.colour == b.rule.colour;
    case PaintCommandKind::LineFill:
        return a.fill.colour == b.fill.colour;
    default:
        return true;
    }
}

void BuildAndRead(const uint8_t* data, size_t size)
{
    PaintCommandBuffer buffer;
    LinePaintContext context;
    context.commands = &buffer;
    Script script(data, size);
    std::vector<PaintCommand> expected;
    std::vector<std::vector<wchar_t>> texts;  // characters of each text command
    int steps = 0;
    while (script.More() && steps++ < 256) {
        const size_t before = buffer.used;
        PaintCommand want;
        std::vector<wchar_t> chars;
        bool ok = false;
        switch (script.Byte() % 7) {
        case 0:
            ok = LineCommands::Begin(nullptr, context, 0, 0);
            want.kind = PaintCommandKind::Empty;
            break;
        case 1: {
            const wxColour fg = script.Colour();
            const wxColour bg = script.Colour();
            ok = LineCommands::AddColours(nullptr, context, fg, bg);
            want.kind = PaintCommandKind::Colours;
            want.colours.hasForeground = fg.IsOk();
            want.colours.foreground = fg.IsOk() ? PackPaintColour(fg) : 0;
            // Without a control the background of the control is white.
            want.colours.hasBackground = bg.IsOk() && bg != *wxWHITE;
            want.colours.background = want.colours.hasBackground ? PackPaintColour(bg) : 0;
            break;
        }
        case 2: {
            const int32_t style = static_cast<int32_t>(script.Byte() % 6) - 1;
            ok = LineCommands::AddFontStyle(nullptr, context, style);
            want.kind = PaintCommandKind::FontStyle;
            want.fontStyle.style = style;
            break;
        }
        case 3: {
            const size_t count = script.Byte() % 40;
            for (size_t i = 0; i < count; ++i)
                chars.push_back(static_cast<wchar_t>(script.Int()));
            const int64_t column = script.Long();
            const int64_t x = script.Long();
            ok = LineCommands::AddText(nullptr, context, chars.data(), static_cast<int64_t>(count), column, x);
            want.kind = PaintCommandKind::Text;
            want.text.count = static_cast<int32_t>(count);
            want.text.column = static_cast<int32_t>(std::clamp<int64_t>(column, 0, INT32_MAX));
            want.text.x = static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
            break;
        }
        case 4:
            want.kind = PaintCommandKind::Indent;
            want.indent.width = script.Int();
            ok = LineCommands::AddIndent(nullptr, context, want.indent.width);
            break;
        case 5: {
            want.kind = PaintCommandKind::HorizontalRule;
            want.rule.xLimit = script.Int();
            want.rule.y = script.Int();
            const wxColour colour = script.Colour();
            want.rule.colour = PackPaintColour(colour);
            ok = LineCommands::AddRule(nullptr, context, want.rule.xLimit, want.rule.y, colour);
            break;
        }
        default: {
            const wxColour colour = script.Colour();
            want.kind = PaintCommandKind::LineFill;
            want.fill.colour = PackPaintColour(colour);
            ok = LineCommands::AddLineBackground(nullptr, context, colour);
            break;
        }
        }
        if (buffer.used == before)
            continue;  // nothing written (no change, or refused)
        if (!ok)
            Fail("a builder wrote a command and reported failure");
        want.size = static_cast<int32_t>(buffer.used - before);
        expected.push_back(want);
        texts.push_back(chars);
    }
    if (expected.empty())
        return;

    // The written commands and their end marker.
    const size_t length = buffer.used + sizeof(PaintCommandHeader);
    if (buffer.bytes.size() < length)
        Fail("the end marker lies outside the buffer");
    const std::vector<uint8_t> bytes(buffer.bytes.begin(), buffer.bytes.begin() + static_cast<std::ptrdiff_t>(length));
    PaintCommandReader reader(bytes.data(), bytes.size());
    PaintCommand got;
    for (size_t i = 0; i < expected.size(); ++i) {
        if (!reader.Next(got))
            Fail("a written command was not read");
        if (!SameCommand(expected[i], got))
            Fail("a command reads back with other fields");
        if (got.kind == PaintCommandKind::Text) {
            if (got.text.count != expected[i].text.count || got.text.column != expected[i].text.column ||
                got.text.x != expected[i].text.x)
                Fail("a text command reads back with another place");
            for (int32_t c = 0; c < got.text.count; ++c)
                if (got.CharacterAt(c) != texts[i][static_cast<size_t>(c)])
                    Fail("a text command reads back with other characters");
        }
    }
    if (reader.Next(got))
        Fail("a command was read past the end marker");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zvx_fuzz::InitWx();
    wxLog::EnableLogging(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 16384)
        return -1;
    ReadAny(data, size);
    BuildAndRead(data, size);
    return 0;
}
