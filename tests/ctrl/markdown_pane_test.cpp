// A markdown fixture in a real pane: the painted rows carry each
// construct's colour group per character (headings, emphasis, code spans and
// blocks, quotes, links), and the colours reach the screen.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ScreenShot.h"
#include "TestEnv.h"
#include "zvLangSyntax.h"
#include "zvPaintCommands.h"
#include "zvTextCtrl.h"

namespace {

const char kWordfile[] =
    "/L1\"Notes\" MARKDOWN_LANG File Extensions = MD\n"
    "/Delimiters = ~!@%^&*()-+=|\\/{}[]:;\"'<> ,\t.?\n"
    "/ColorNormal Colors = 0 Colors Back = 16777215 Colors Auto Back = 0\n"
    "/C1\"Headings\" Colors = 255 Font Style = 1\n"
    "/C2\"Bold\" Colors = 16711680 Font Style = 1\n"
    "/C3\"Emphasized/italic\" Colors = 32768 Font Style = 2\n"
    "/C4\"Code spans\" Colors = 8421376\n"
    "/C5\"Code blocks\" Colors = 8388608 Colors Back = 13693183 Colors Auto Back = 0\n"
    "/C6\"Block quotes\" Colors = 33023\n"
    "/C7\"Link/image text\" Colors = 16711935\n"
    "/C8\"Link/image URL\" Colors = 8388736\n"
    "/C9\"Strikethrough\" Colors = 4210816\n";

// Group letters of the fixture's rows, per character: '.' normal text.
const wchar_t* const kFixture[] = {
    L"# Heading *x*",
    L"",
    L"Some **bold** and *italic* text",
    L"Use `code` here",
    L"A [link](http://x.org) end",
    L"",
    L"    code block",
    L"> quoted",
    L"",
    L"~~gone~~ ok",
};
const char* const kLetters[] = {
    "HHHHHHHHHHHHH",
    "",
    ".....BBBBBBBB.....IIIIIIII.....",
    "....CCCCCC.....",
    "...TTTT..UUUUUUUUUUUU.....",
    "",
    "KKKKKKKKKKKKKK",
    "QQQQQQQQ",
    "",
    "SSSSSSSS...",
};

struct Drawn {
    wchar_t c;
    wxColour foreground;
};

std::vector<Drawn> Decode(const uint8_t* data, size_t length)
{
    std::vector<Drawn> out;
    PaintCommandReader reader(data, length);
    PaintCommand command;
    wxColour foreground;
    while (reader.Next(command)) {
        if (command.kind == PaintCommandKind::Colours)
            foreground = UnpackPaintColour(command.colours.foreground);
        else if (command.kind == PaintCommandKind::Text)
            for (int32_t i = 0; i < command.text.count; ++i)
                out.push_back({command.CharacterAt(i), foreground});
    }
    return out;
}

class MarkdownPaneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        zvLangSyntax::ClearLanguages();
        static zvtest::TempDir dir;
        zvtest::WriteFile(dir.file("md.zvw"), kWordfile);
        ASSERT_TRUE(zvLangSyntax::ParseWordfile(wxString::FromUTF8(dir.file("md.zvw"))));
    }
    static void TearDownTestSuite() { zvLangSyntax::ClearLanguages(); }

    void SetUp() override
    {
        frame_ = new wxFrame(nullptr, wxID_ANY, "markdown", wxPoint(0, 0), wxSize(700, 400));
        ctrl_ = new zvTextCtrl();
        ASSERT_TRUE(ctrl_->Create(nullptr, nullptr, frame_, wxID_ANY, wxDefaultPosition, wxSize(680, 380),
                                  wxVSCROLL | wxHSCROLL | wxBORDER_NONE | wxWANTS_CHARS));
    }

    void TearDown() override
    {
        frame_->Destroy();
        wxTheApp->ProcessPendingEvents();
    }

    static wxColour Colour(const char letter)
    {
        const wchar_t* name = L"";
        switch (letter) {
        case 'H': name = L"Headings"; break;
        case 'B': name = L"Bold"; break;
        case 'I': name = L"Emphasized/italic"; break;
        case 'C': name = L"Code spans"; break;
        case 'K': name = L"Code blocks"; break;
        case 'Q': name = L"Block quotes"; break;
        case 'T': name = L"Link/image text"; break;
        case 'U': name = L"Link/image URL"; break;
        case 'S': name = L"Strikethrough"; break;
        default: return zvLangSyntax::GetGroupForeground(nullptr, 0, 0);
        }
        const int32_t group = zvLangSyntax::FindGroupByName(nullptr, 0, name);
        EXPECT_GT(group, 0) << letter;
        return zvLangSyntax::GetGroupForeground(nullptr, 0, group);
    }

    wxFrame* frame_ = nullptr;
    zvTextCtrl* ctrl_ = nullptr;
};

TEST_F(MarkdownPaneTest, FixtureShowsItsColoursPerCharacter)
{
    ASSERT_TRUE(zvLangSyntax::IsMarkdownLanguage(0));
    std::wstring text;
    for (const wchar_t* line : kFixture)
        text += std::wstring(line) + L"\n";
    ctrl_->m_language = 0;
    ctrl_->m_startLanguage = 0;
    ASSERT_TRUE(ctrl_->SetText(text.data(), static_cast<int64_t>(text.size())));
    frame_->Show();
    ctrl_->SetFocus();
    for (int i = 0; i < 10; ++i)
        wxTheApp->Yield(true);
    ctrl_->m_renderer.m_topLine = 0;
    {
        wxClientDC dc(ctrl_);
        ctrl_->EnsurePaintCache(dc, ctrl_->m_renderer);
    }

    // Per character, from the painted rows' commands.
    const zvTextCtrl::PaintCache& cache = ctrl_->m_textPaintCache;
    const size_t rows = sizeof(kFixture) / sizeof(kFixture[0]);
    ASSERT_GE(cache.replay.size(), rows);
    for (size_t row = 0; row < rows; ++row) {
        const zvTextCtrl::PaintRow& entry = cache.replay[row];
        std::vector<Drawn> drawn;
        if (entry.offset >= 0)
            drawn = Decode(cache.bytes.data() + entry.offset, static_cast<size_t>(entry.length));
        const std::string letters = kLetters[row];
        ASSERT_EQ(drawn.size(), letters.size()) << "row " << row;
        for (size_t i = 0; i < letters.size(); ++i) {
            EXPECT_EQ(drawn[i].c, kFixture[row][i]) << "row " << row << ", character " << i;
            EXPECT_EQ(drawn[i].foreground, Colour(letters[i])) << "row " << row << ", character " << i;
        }
    }

    // On the screen: the code block's background fills its row, and the
    // text colours of the constructs are there.
    ctrl_->Refresh();
    ctrl_->Update();
    zvtest::LetProgramShow();
    const wxImage screen = zvtest::SaveScreen("markdown-pane");
    ASSERT_TRUE(screen.IsOk());
    const wxRect area = ctrl_->GetScreenRect().Intersect(wxRect(0, 0, screen.GetWidth(), screen.GetHeight()));
    ASSERT_FALSE(area.IsEmpty());
    std::set<std::tuple<int, int, int>> seen;
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
        for (int x = area.GetLeft(); x <= area.GetRight(); ++x)
            seen.insert({screen.GetRed(x, y), screen.GetGreen(x, y), screen.GetBlue(x, y)});
    const int32_t codeGroup = zvLangSyntax::FindGroupByName(nullptr, 0, L"Code blocks");
    const wxColour fill = zvLangSyntax::GetGroupBackground(nullptr, 0, codeGroup);
    EXPECT_TRUE(seen.count({fill.Red(), fill.Green(), fill.Blue()})) << "no code block background on the screen";
    for (char letter : std::string("HBCQTU")) {
        const wxColour c = Colour(letter);
        EXPECT_TRUE(seen.count({c.Red(), c.Green(), c.Blue()})) << "no pixel of group " << letter << " on the screen";
    }
}

}  // namespace
