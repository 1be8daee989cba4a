// Display commands: their byte format as the builders write it, and the
// reader that walks them (an unknown or reserved kind, or a size that would
// not advance, ends the row).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "zvPaintCommands.h"

namespace {

int32_t IntAt(const PaintCommandBuffer& buffer, size_t offset)
{
    int32_t v = 0;
    std::memcpy(&v, buffer.bytes.data() + offset, 4);
    return v;
}

struct Builder {
    PaintCommandBuffer buffer;
    LinePaintContext context;
    Builder() { context.commands = &buffer; }
};

std::vector<PaintCommand> ReadAll(const PaintCommandBuffer& buffer, size_t length)
{
    std::vector<PaintCommand> out;
    PaintCommandReader reader(buffer.bytes.data(), length);
    PaintCommand command;
    while (reader.Next(command))
        out.push_back(command);
    return out;
}

}  // namespace

TEST(PaintCommands, TextCommandLayoutAndEndMarker)
{
    Builder b;
    const std::wstring text = L"ab\x1F600";
    ASSERT_TRUE(LineCommands::AddText(nullptr, b.context, text.data(), 3, 7, 42));
    EXPECT_EQ(b.buffer.used, 24u + 12u);
    EXPECT_EQ(IntAt(b.buffer, 0), 36);            // size
    EXPECT_EQ(b.buffer.bytes[4], 4);              // kind text
    EXPECT_EQ(IntAt(b.buffer, 8), 42);            // x
    EXPECT_EQ(IntAt(b.buffer, 12), 3);            // length
    EXPECT_EQ(IntAt(b.buffer, 16), 7);            // start column
    EXPECT_EQ(IntAt(b.buffer, 20), L'a');
    EXPECT_EQ(IntAt(b.buffer, 28), 0x1F600);      // UTF-32
    EXPECT_EQ(IntAt(b.buffer, 32), 0);            // closing 0
    EXPECT_EQ(IntAt(b.buffer, 36), 0);            // end marker: size 0 ...
    EXPECT_EQ(b.buffer.bytes[40], 8);             // ... kind 8

    const std::vector<PaintCommand> read = ReadAll(b.buffer, b.buffer.used + 8);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].kind, PaintCommandKind::Text);
    EXPECT_EQ(read[0].text.count, 3);
    EXPECT_EQ(read[0].text.column, 7);
    EXPECT_EQ(read[0].CharacterAt(2), static_cast<wchar_t>(0x1F600));
}

TEST(PaintCommands, EmptyRunAndInvalidStyleWriteNothing)
{
    Builder b;
    EXPECT_FALSE(LineCommands::AddText(nullptr, b.context, L"x", 0, 0, 0));
    EXPECT_FALSE(LineCommands::AddFontStyle(nullptr, b.context, 4));
    EXPECT_TRUE(LineCommands::AddFontStyle(nullptr, b.context, 0));  // already current
    EXPECT_FALSE(LineCommands::Begin(nullptr, b.context, 8, 0));
    EXPECT_EQ(b.buffer.used, 0u);
}

TEST(PaintCommands, ColoursOnlyWhenTheyChange)
{
    Builder b;
    const wxColour red(200, 10, 20);
    ASSERT_TRUE(LineCommands::AddColours(nullptr, b.context, red, *wxWHITE));
    ASSERT_EQ(b.buffer.used, 20u);
    EXPECT_EQ(b.buffer.bytes[8], 1);   // has foreground
    EXPECT_EQ(b.buffer.bytes[9], 0);   // white is the control's background: none of its own
    EXPECT_EQ(IntAt(b.buffer, 12), 200 | 10 << 8 | 20 << 16);
    // The same pair again: nothing.
    ASSERT_TRUE(LineCommands::AddColours(nullptr, b.context, red, *wxWHITE));
    EXPECT_EQ(b.buffer.used, 20u);
    // A background of its own is written.
    ASSERT_TRUE(LineCommands::AddColours(nullptr, b.context, red, wxColour(1, 2, 3)));
    EXPECT_EQ(b.buffer.used, 40u);
    EXPECT_EQ(b.buffer.bytes[29], 1);
    EXPECT_EQ(IntAt(b.buffer, 36), 1 | 2 << 8 | 3 << 16);
}

TEST(PaintCommands, EveryKindReadsBack)
{
    Builder b;
    ASSERT_TRUE(LineCommands::Begin(nullptr, b.context, 0, 0));
    ASSERT_TRUE(LineCommands::AddFontStyle(nullptr, b.context, 2));
    ASSERT_TRUE(LineCommands::AddIndent(nullptr, b.context, 16));
    ASSERT_TRUE(LineCommands::AddRule(nullptr, b.context, 300, 5, wxColour(0, 0, 0)));
    ASSERT_TRUE(LineCommands::AddLineBackground(nullptr, b.context, wxColour(9, 8, 7)));
    const std::vector<PaintCommand> read = ReadAll(b.buffer, b.buffer.used + 8);
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read[0].kind, PaintCommandKind::Empty);
    EXPECT_EQ(read[1].fontStyle.style, 2);
    EXPECT_EQ(read[2].indent.width, 16);
    EXPECT_EQ(read[3].rule.xLimit, 300);
    EXPECT_EQ(read[3].rule.y, 5);
    EXPECT_EQ(UnpackPaintColour(read[4].fill.colour), wxColour(9, 8, 7));
}

TEST(PaintCommands, CorruptCommandsEndTheRow)
{
    struct Case {
        const char* name;
        int32_t size;
        uint8_t kind;
    };
    const Case cases[] = {
        {"size 0 never loops", 0, 4},
        {"size below the header", 4, 1},
        {"reserved kind", 40, 3},
        {"unknown kind", 12, 9},
        {"size past the buffer", 4000, 5},
        {"text shorter than its length", 24, 4},
    };
    for (const Case& c : cases) {
        Builder b;
        ASSERT_TRUE(LineCommands::AddIndent(nullptr, b.context, 3));
        ASSERT_TRUE(b.buffer.Reserve(64));
        PaintCommandHeader header{};
        header.size = c.size;
        header.kind = c.kind;
        std::memcpy(b.buffer.bytes.data() + b.buffer.used, &header, sizeof header);
        if (c.kind == 4) {
            const int32_t length = 100;
            std::memcpy(b.buffer.bytes.data() + b.buffer.used + 12, &length, 4);
        }
        const std::vector<PaintCommand> read = ReadAll(b.buffer, b.buffer.used + 48);
        ASSERT_GE(read.size(), 1u) << c.name;
        EXPECT_EQ(read[0].indent.width, 3) << c.name;
        EXPECT_EQ(read.size(), 1u) << c.name;
    }
}
