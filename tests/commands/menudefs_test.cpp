// Menu trees: the built-in menu texts, the line grammar, malformed texts,
// deep copies and the two menu-bar file forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEnv.h"
#include "commands/zvCommandTable.h"
#include "commands/zvMenuDefs.h"

namespace {

struct OwnedMenus {
    MenuList menus;
    ~OwnedMenus() { FreeMenuList(menus); }
};

const MenuStruct* Child(const MenuStruct* menu, const wxString& id)
{
    if (!menu || !menu->children)
        return nullptr;
    for (const MenuStruct* node : *menu->children)
        if (node->id == id)
            return node;
    return nullptr;
}

const MenuStruct* ChildNamed(const MenuStruct* menu, const wxString& name)
{
    if (!menu || !menu->children)
        return nullptr;
    for (const MenuStruct* node : *menu->children)
        if (node->name == name)
            return node;
    return nullptr;
}

// Every item below the node names a command of the command table, and
// every list is numbered from 0.
void CheckItems(const MenuStruct* menu, std::vector<wxString>& unknown)
{
    if (!menu->children)
        return;
    int32_t expected = 0;
    for (const MenuStruct* node : *menu->children) {
        EXPECT_EQ(node->index, expected++) << node->name;
        if (node->type == "Item" && LookupCommandId(node->id) == 0)
            unknown.push_back(node->id);
        if (node->type == "Sep") {
            EXPECT_EQ(node->id, "ID_SEPARATOR");
        }
        CheckItems(node, unknown);
    }
}

}  // namespace

TEST(MenuDefsBuiltIn, MenuBarTextGivesTheNineMenusWithKnownCommands)
{
    OwnedMenus parsed;
    ASSERT_EQ(ParseMenuText(kDefaultMenuBarText, parsed.menus), 9u);
    const std::vector<wxString> names = {"&File", "&Edit",   "&Search", "&Project", "&View",
                                         "F&ormat", "Co&lumn", "&Tools",  "&Help"};
    std::vector<wxString> unknown;
    for (size_t i = 0; i < names.size(); ++i) {
        const MenuStruct* menu = parsed.menus[i];
        EXPECT_EQ(menu->name, names[i]);
        EXPECT_EQ(menu->id, names[i]);
        EXPECT_EQ(menu->type, "Menu");
        EXPECT_EQ(menu->style, 'P');
        EXPECT_EQ(menu->index, static_cast<int32_t>(i));
        ASSERT_TRUE(menu->HasChildren()) << names[i];
        CheckItems(menu, unknown);
    }
    EXPECT_TRUE(unknown.empty()) << unknown.front();

    const MenuStruct* save = Child(parsed.menus[0], "ID_FILE_SAVE");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->type, "Item");
    EXPECT_EQ(save->style, 'M');
    EXPECT_EQ(LookupCommandId(save->id), 30128);
    EXPECT_EQ(parsed.menus[0]->children->back()->id, "ID_APP_EXIT");
    EXPECT_EQ(parsed.menus[8]->children->back()->id, "wxID_ABOUT");

    // The stray quote after the column font label does not lose the command.
    const MenuStruct* fonts = ChildNamed(parsed.menus[4], "Set &Font");
    ASSERT_NE(fonts, nullptr);
    const MenuStruct* column = Child(fonts, "ID_CHOOSE_COLUMN_FONT");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->name, "Set &Column Mode Font...");

    // "Recent Projects" closes "&Project" after its own block.
    EXPECT_EQ(parsed.menus[3]->children->back()->name, "Recent Projects");
    EXPECT_EQ(parsed.menus[4]->children->back()->id, "ID_VIEW_ALWAYSONTOP");

    const MenuStruct* clipboards = ChildNamed(parsed.menus[1], "Clip&boards");
    ASSERT_NE(clipboards, nullptr);
    ASSERT_EQ(clipboards->children->size(), 10u);
    for (const MenuStruct* node : *clipboards->children)
        EXPECT_EQ(node->style, 'C');
}

TEST(MenuDefsBuiltIn, PopupTextGivesOneEditRootEndingInFileTabs)
{
    OwnedMenus parsed;
    ASSERT_EQ(ParseMenuText(kDefaultPopupMenuText, parsed.menus), 1u);
    const MenuStruct* root = parsed.menus[0];
    EXPECT_EQ(root->name, "&Edit");
    ASSERT_TRUE(root->HasChildren());
    const MenuStruct* tabs = root->children->back();
    EXPECT_EQ(tabs->name, "File Tabs");
    EXPECT_EQ(tabs->type, "Menu");
    ASSERT_TRUE(tabs->HasChildren());
    EXPECT_EQ(tabs->children->front()->id, "ID_FILE_CLOSE");
    EXPECT_EQ(tabs->children->back()->id, "ID_FILE_PRINT");
    EXPECT_EQ(Child(root, "ID_FIND")->name, "&Find");
}

TEST(MenuDefsGrammar, LinesTokenise)
{
    struct Case {
        const wchar_t* line;
        bool entry;
        wxChar kind;
        bool last;
        const wchar_t* label;
        const wchar_t* identifier;
    };
    const Case cases[] = {
        {L"", false, 0, false, L"", L""},
        {L" \t ", false, 0, false, L"", L""},
        {L"  L", false, 0, true, L"", L""},
        {L"M \"&New\", ID_FILE_NEW", true, 'M', false, L"&New", L"ID_FILE_NEW"},
        {L"\tLC \"Wrap\",\tID_WORD_WRAP trailing", true, 'C', true, L"Wrap", L"ID_WORD_WRAP"},
        {L"S", true, 'S', false, L"", L"ID_SEPARATOR"},
        {L"LS \"x\", ID_OTHER", true, 'S', true, L"x", L"ID_OTHER"},
        {L"M 'a,b', ID_Y", true, 'M', false, L"a,b", L"ID_Y"},
        {L"M plain label , ID_Z", true, 'M', false, L"plain label", L"ID_Z"},
        {L"M \"open quote, ID_Q", true, 'M', false, L"open quote, ID_Q", L""},
        {L"M \"Font...\"\", ID_CHOOSE_COLUMN_FONT", true, 'M', false, L"Font...", L"ID_CHOOSE_COLUMN_FONT"},
        {L"M \"no id\"", true, 'M', false, L"no id", L""},
        {L"P", true, 'P', false, L"", L""},
    };
    for (const Case& c : cases) {
        MenuLineEntry entry;
        EXPECT_EQ(TokenizeMenuLine(c.line, entry), c.entry) << c.line;
        if (!c.entry)
            continue;
        EXPECT_EQ(entry.kind, c.kind) << c.line;
        EXPECT_EQ(entry.last, c.last) << c.line;
        EXPECT_EQ(entry.label, c.label) << c.line;
        EXPECT_EQ(entry.identifier, c.identifier) << c.line;
    }
}

TEST(MenuDefsGrammar, BlocksCloseAtTheLastFlagAndLabelsGetTabs)
{
    OwnedMenus parsed;
    ASSERT_EQ(ParseMenuText(L"P \"Top\"\r\n"
                            L"  P \"Sub\"\r"
                            L"    M \"In sub\", ID_FILE_NEW\n"
                            L"    LS\n"
                            L"  M \"Go\\tCtrl+G\", ID_GOTO\n"
                            L"  M \"\", ID_FILE_OPEN\n"
                            L"  LP \"\"\n"
                            L"  M \"Outside\", ID_FIND\n",
                            parsed.menus),
              1u);
    const MenuStruct* top = parsed.menus[0];
    ASSERT_EQ(top->children->size(), 4u);
    const MenuStruct* sub = (*top->children)[0];
    EXPECT_EQ(sub->name, "Sub");
    ASSERT_EQ(sub->children->size(), 2u);
    EXPECT_EQ((*sub->children)[1]->type, "Sep");
    EXPECT_EQ((*top->children)[1]->name, "Go\tCtrl+G");
    // Nodes without labels stay as empty nodes.
    EXPECT_EQ((*top->children)[2]->type, "");
    EXPECT_EQ((*top->children)[2]->style, ' ');
    EXPECT_EQ((*top->children)[3]->type, "");
    EXPECT_EQ((*top->children)[3]->index, 3);
}

// Broken texts never crash and never lose the menus before the fault.
TEST(MenuDefsGrammar, MalformedTextsParseSafely)
{
    std::wstring deep;
    for (int i = 0; i < 20000; ++i)
        deep += L"P \"Deep\"\n";
    struct Case {
        std::wstring text;
        size_t menus;
    };
    const std::vector<Case> cases = {
        {L"P \"&File\n M \"&New, ID_FILE_NEW\n", 1},           // open quotes
        {L"L\nL\nL\n", 0},                                     // lone "L"
        {L"P \"&File\"\n M \"&New\", ID_FILE_NEW\n P \"Sub\"\n", 1},  // unclosed "P"
        {L"}\n M \"&New\", ID_FILE_NEW\n}\n", 0},              // "}" without "{"
        {L"{\n}\n", 0},
        {L",,,\n\"\n'\n", 0},
        {deep, 1},
    };
    for (const Case& c : cases) {
        OwnedMenus parsed;
        EXPECT_EQ(ParseMenuText(c.text.c_str(), parsed.menus), c.menus) << c.text.substr(0, 40);
    }
    OwnedMenus none;
    EXPECT_EQ(ParseMenuText(nullptr, none.menus), 0u);
    EXPECT_EQ(ParseMenuText(L"", none.menus), 0u);
}

TEST(MenuDefsCopy, DeepCopyKeepsFieldsAndDropsEmptyVectors)
{
    MenuStruct source;
    source.name = "&File";
    source.id = "&File";
    source.type = "Menu";
    source.style = 'P';
    source.index = 4;
    source.user = true;
    auto* item = new MenuStruct;
    item->name = "&New";
    item->id = "ID_FILE_NEW";
    item->type = "Item";
    item->children = new MenuList;  // empty: the copy gets none
    source.Children().push_back(item);

    for (bool keepIndex : {false, true}) {
        MenuStruct* copy = CopyMenuNode(source, keepIndex);
        EXPECT_EQ(copy->name, "&File");
        EXPECT_EQ(copy->style, 'P');
        EXPECT_TRUE(copy->user);
        EXPECT_EQ(copy->index, keepIndex ? 4 : -1);
        ASSERT_TRUE(copy->HasChildren());
        EXPECT_NE((*copy->children)[0], item);
        EXPECT_EQ((*copy->children)[0]->id, "ID_FILE_NEW");
        EXPECT_EQ((*copy->children)[0]->children, nullptr);
        delete copy;
    }
}

// ---- menu-bar files -------------------------------------------------------------

class MenuFileTest : public ::testing::Test {
protected:
    MenubarCfgFile* Read(const std::string& text)
    {
        const std::string path = dir_.file("Zvx.mb0");
        zvtest::WriteFile(path, text);
        file_.reset(CreateMenubarCfgFile(wxString::FromUTF8(path), false));
        return file_.get();
    }
    zvtest::TempDir dir_;
    std::unique_ptr<MenubarCfgFile> file_;
};

TEST_F(MenuFileTest, TextFormReadsMenusItemsAndUserFlags)
{
    MenubarCfgFile* file = Read("P \"&File\" 0\n"
                                "M \"&New\\tCtrl+N\", ID_FILE_NEW\n"
                                "S\n"
                                "P \"Sub\"\n"
                                "LM \"Deep\", ID_GOTO\n"
                                "LM \"&Open\", ID_FILE_OPEN\n"
                                "P \"Mine\" user\n"
                                "M \"A\", ID_FIND\n"
                                "}\n"
                                "\n"
                                "P \"Unread\" 0\n");
    ASSERT_NE(dynamic_cast<MenubarCfgTXTFile*>(file), nullptr);
    ASSERT_TRUE(file->Load());  // a second load gives the same tree
    const MenuList& menus = *file->GetMenus();
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0]->name, "&File");
    EXPECT_FALSE(menus[0]->user);
    EXPECT_EQ(menus[1]->name, "Mine");
    EXPECT_TRUE(menus[1]->user);
    const MenuList& items = *menus[0]->children;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]->name, "&New");
    EXPECT_EQ(items[0]->id, "ID_FILE_NEW");
    EXPECT_EQ(items[0]->style, 'I');
    EXPECT_EQ(items[1]->id, "ID_SEPARATOR");
    EXPECT_EQ(items[2]->type, "Menu");
    ASSERT_EQ(items[2]->children->size(), 1u);
    EXPECT_EQ(items[3]->id, "ID_FILE_OPEN");
}

TEST_F(MenuFileTest, XmlFormReadsTheWrittenLayout)
{
    MenubarCfgFile* file = Read(
        "<?xml version=\"1.0\" encoding=\"ASCII\"?>\n"
        "<MENUBARS>\n"
        "  <Version>17</Version>\n"
        "  <Menu Name=\"&amp;File\" User=\"false\">\n"
        "    <Item Name=\"&amp;New\" Style=\"M\">ID_FILE_NEW</Item>\n"
        "    <Sep/>\n"
        "    <Item Name=\"Colour\" Style=\"M\">ID_SETTEXTCOLOR</Item>\n"
        "    <Menu Name=\"Sub\" User=\"true\">\n"
        "      <Item Name=\"Caf&#233;\" Style=\"C\">ID_GOTO</Item>\n"
        "    </Menu>\n"
        "    <Item Name=\"Colour\" Style=\"M\">ID_SETTEXTCOLOR</Item>\n"
        "    <Menu Name=\"Empty\" User=\"false\">\n"
        "    </Menu>\n"
        "  </Menu>\n"
        "  <Menu Name=\"Mine\" User=\"true\"/>\n"
        "</MENUBARS>\n");
    ASSERT_NE(dynamic_cast<MenubarCfgXMLFile*>(file), nullptr);
    ASSERT_TRUE(file->Load());
    EXPECT_EQ(file->version, 17u);
    const MenuList& menus = *file->GetMenus();
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0]->name, "&File");
    EXPECT_EQ(menus[0]->id, "&File");
    EXPECT_TRUE(menus[1]->user);
    EXPECT_EQ(menus[1]->children, nullptr);
    const MenuList& items = *menus[0]->children;
    // The colour item before the first submenu stays; the one after it goes.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0]->style, 'M');
    EXPECT_EQ(items[1]->name, "Separator");
    EXPECT_EQ(items[1]->id, "ID_SEPARATOR");
    EXPECT_EQ(items[2]->id, "ID_SETTEXTCOLOR");
    EXPECT_TRUE(items[3]->user);
    EXPECT_EQ((*items[3]->children)[0]->name, wxString::FromUTF8("Caf\xC3\xA9"));
    EXPECT_EQ((*items[3]->children)[0]->style, 'C');
    EXPECT_EQ(items[4]->name, "Empty");
    EXPECT_EQ(items[4]->children, nullptr);
}

TEST_F(MenuFileTest, FilesInNeitherFormGiveNothing)
{
    const std::vector<std::string> texts = {
        "}\n", "L\n", "hello\n", "", "<MENUBARS><Menu Name=\"x\">", "M \"&New\", ID_FILE_NEW\nP \"x\" 0\n",
    };
    for (const std::string& text : texts)
        EXPECT_EQ(Read(text), nullptr) << text;
    // Well-formed XML of another kind is not a menu bar.
    MenubarCfgFile* other = Read("<?xml version=\"1.0\"?><TOOLBARS/>");
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->Load());
    // A version that is no number leaves version 1.
    MenubarCfgFile* old = Read("<MENUBARS><Version>x</Version></MENUBARS>");
    ASSERT_NE(old, nullptr);
    EXPECT_TRUE(old->Load());
    EXPECT_EQ(old->version, 1u);
    EXPECT_TRUE(old->GetMenus()->empty());
}
