// Toolbar definitions: the built-in toolbars, malformed toolbar texts, and
// the application's set, which owns its definitions to the end of the
// process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/zvToolbarDefs.h"

namespace {

struct OwnedSet {
    ToolbarDefMap set;
    ~OwnedSet() { ClearToolbarDefinitions(set); }
};

std::vector<wxString> Names(const ToolbarDefMap& set)
{
    std::vector<wxString> names;
    for (const auto& entry : set)
        names.push_back(entry.first);
    return names;
}

std::vector<wxString> Commands(const ToolbarDef* definition)
{
    std::vector<wxString> commands;
    if (definition)
        for (const ToolbarItemDef* item : definition->items)
            commands.push_back(item->command);
    return commands;
}

TEST(ToolbarDefsBuiltIn, SevenToolbarsWithLabelledCommands)
{
    OwnedSet owned;
    ASSERT_EQ(ParseDefaultToolbarText(kDefaultToolbarText, owned.set), 7u);
    EXPECT_EQ(Names(owned.set),
              (std::vector<wxString>{"Git", "HTML", "Macros", "Main", "Scripting", "Tools", "Web"}));
    const ToolbarDef* main = owned.set["Main"];
    ASSERT_NE(main, nullptr);
    ASSERT_GE(main->items.size(), 5u);
    EXPECT_EQ(main->items[0]->command, "ID_FILE_NEW");
    EXPECT_EQ(main->items[0]->kind, ToolbarItemButton);
    EXPECT_FALSE(main->items[0]->label.empty());
    EXPECT_EQ(main->items[4]->command, "ID_SEPARATOR");
    EXPECT_EQ(main->items[4]->kind, ToolbarItemSep);
    EXPECT_EQ(Commands(owned.set["Scripting"]),
              (std::vector<wxString>{"ID_SCRIPTS", "ID_PLAYACTIVESCRIPT", "CG_ID_VIEW_SCRIPTLIST"}));
    EXPECT_EQ(owned.set["Scripting"]->items[2]->kind, ToolbarItemCheck);
}

// Texts that a hand-edited or damaged toolbar text could hold: what is
// closed is kept, what is left open or stands outside a toolbar is dropped.
TEST(ToolbarDefsGrammar, MalformedTextsKeepOnlyClosedToolbars)
{
    struct Case {
        const wchar_t* text;
        size_t count;
        std::vector<wxString> names;
        std::vector<wxString> firstCommands;  // of the first toolbar by name
    };
    const Case cases[] = {
        {L"", 0, {}, {}},
        {L"A {\n B ID_FILE_NEW\n", 0, {}, {}},                             // never closed
        {L"}\n}\n B ID_FILE_NEW\n", 0, {}, {}},                            // closings and items alone
        {L"A {\n B ID_FILE_NEW\nB {\n B ID_FIND\n}\n", 1, {"B"}, {"ID_FIND"}},  // reopened: the first goes
        {L"A {\n B ID_FILE_NEW\n}\nA {\n B ID_FIND\n}\n", 2, {"A"}, {"ID_FIND"}},  // the later of a name wins
        {L"A {\r\n B ID_FILE_NEW\r\n}\r\nB {\r B ID_FIND\r}", 2, {"A", "B"}, {"ID_FILE_NEW"}},
        {L"My_Bar {\n\n   \n X ID_FIND\n}\n", 1, {"My Bar"}, {"ID_FIND"}},  // unknown kinds are buttons
        {L"A {\n B\n S\n}\n", 1, {"A"}, {"", "ID_SEPARATOR"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.text).ToStdString());
        OwnedSet owned;
        EXPECT_EQ(ParseDefaultToolbarText(c.text, owned.set), c.count);
        EXPECT_EQ(Names(owned.set), c.names);
        if (!owned.set.empty()) {
            EXPECT_EQ(Commands(owned.set.begin()->second), c.firstCommands);
        }
    }
}

TEST(ToolbarDefsGrammar, NoTextEmptiesTheSet)
{
    OwnedSet owned;
    ASSERT_EQ(ParseDefaultToolbarText(kDefaultToolbarText, owned.set), 7u);
    EXPECT_EQ(ParseDefaultToolbarText(nullptr, owned.set), 0u);
    EXPECT_TRUE(owned.set.empty());
}

// The program fills the application's set at start-up and never empties it:
// the set frees its definitions itself when the process ends. Left filled
// here, so that the sanitizer tree's leak check sees a set that stops
// owning them.
TEST(ToolbarDefsSet, ApplicationSetKeepsItsDefinitionsToTheEnd)
{
    ToolbarDefMap& set = GetToolbarDefinitionSet();
    ASSERT_EQ(&set, &GetToolbarDefinitionSet());
    ASSERT_EQ(ParseDefaultToolbarText(kDefaultToolbarText, set), 7u);
    // Filling it again replaces the definitions instead of adding to them.
    ASSERT_EQ(ParseDefaultToolbarText(kDefaultToolbarText, set), 7u);
    EXPECT_EQ(set.size(), 7u);
}

} // namespace
