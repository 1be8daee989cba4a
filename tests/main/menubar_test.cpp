// The application's menu definitions at start-up (which file, and the
// built-in texts when none loads) and the menu bar a main frame builds from
// them. The test makes a ZvxApp of its own (not run) and makes it the
// toolkit's application object while it lives.
#include <gtest/gtest.h>

#include "AppTestKit.h"

#include <wx/app.h>
#include <wx/menu.h>

#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "commands/zvCommandIds.h"
#include "commands/zvKeyMap.h"
#include "commands/zvMenuDefs.h"
#include "main.h"
#include "zvDocManager.h"
#include "zvx.h"
#include "zvxSettings.h"

namespace {

class MenuBarTest : public zvtest::AppFixture {
protected:
    void WriteConfigFile(const std::string& name, const std::string& text)
    {
        zvtest::WriteFile(dir_.file(name), text);
    }

    void SetSetting(const wxString& key, const wxString& value)
    {
        zvx_settings::WriteString(zvConfig::Get(), "Settings", key, value);
    }

    std::vector<wxString> TopNames()
    {
        std::vector<wxString> names;
        for (const MenuStruct* menu : app_->GetMenuBarDefinition())
            names.push_back(menu->name);
        return names;
    }

    const std::vector<wxString> builtIn_ = {"&File",   "&Edit",   "&Search", "&Project", "&View",
                                            "F&ormat", "Co&lumn", "&Tools",  "&Help"};
};

const char* kUserMenuBar = "P \"Mine\" 0\nLM \"&Open\", ID_FILE_OPEN\n";

}  // namespace

TEST_F(MenuBarTest, WithoutFilesTheBuiltInDefinitionsServe)
{
    app_->LoadMenuBar();
    EXPECT_EQ(TopNames(), builtIn_);
    EXPECT_EQ(app_->GetMenuBarFilePath(), wxString::FromUTF8(dir_.file("Zvx.mb0")));
    app_->LoadPopupMenus();
    ASSERT_NE(app_->GetPopupMenus(), nullptr);
    EXPECT_EQ(app_->GetPopupMenus()->name, "&Edit");
    EXPECT_EQ(app_->GetPopupMenus()->children->back()->name, "File Tabs");
    EXPECT_EQ(app_->GetPopupFilePath(), wxString::FromUTF8(dir_.file("Zvx.pb0")));
}

TEST_F(MenuBarTest, MalformedUserFilesFallBackToTheBuiltInMenuBar)
{
    const std::vector<std::string> texts = {
        "}\n",                                 // "}" without a menu
        "L\n",                                 // lone "L"
        "M \"&New, ID_FILE_NEW\n",             // open quote, no menu line
        "<MENUBARS><Menu Name=\"x\">",         // unclosed XML
        "<?xml version=\"1.0\"?><MENUBARS/>",  // no menu at all
        std::string("\0\1\2", 3),
    };
    for (const std::string& text : texts) {
        WriteConfigFile("Zvx.mb0", text);
        app_->LoadMenuBar();
        EXPECT_EQ(TopNames(), builtIn_) << text;
    }
}

TEST_F(MenuBarTest, UserFileAndNamedSetsAreChosenAtStartUp)
{
    WriteConfigFile("Zvx.mb0", kUserMenuBar);
    app_->LoadMenuBar();
    EXPECT_EQ(TopNames(), std::vector<wxString>{"Mine"});

    // A named set whose file is absent: the default file.
    SetSetting("LastMenuConfig", "absent");
    app_->LoadMenuBar();
    EXPECT_EQ(TopNames(), std::vector<wxString>{"Mine"});
    EXPECT_EQ(app_->GetMenuSetName(), "absent");

    // A named set whose file does not load: the built-in menus, not Zvx.mb0.
    WriteConfigFile("broken.mb1", "}\n");
    SetSetting("LastMenuConfig", "broken");
    app_->LoadMenuBar();
    EXPECT_EQ(TopNames(), builtIn_);

    WriteConfigFile("other.mb1", "P \"Other\" 0\nLM \"&Find\", ID_FIND\n");
    SetSetting("LastMenuConfig", "other");
    app_->LoadMenuBar();
    EXPECT_EQ(TopNames(), std::vector<wxString>{"Other"});
    EXPECT_EQ(app_->GetMenuBarFilePath(), wxString::FromUTF8(dir_.file("other.mb1")));

    // A set name that would leave the settings folder names no set.
    zvtest::TempDir outside;
    zvtest::WriteFile(outside.file("evil.mb1"), "P \"Evil\" 0\nLM \"&Find\", ID_FIND\n");
    SetSetting("LastMenuConfig", wxString::FromUTF8(outside.path() + "/evil"));
    app_->LoadMenuBar();
    EXPECT_EQ(TopNames(), std::vector<wxString>{"Mine"});
}

TEST_F(MenuBarTest, TextsWithoutMenusLeaveTheDefinition)
{
    app_->LoadMenuBar();
    EXPECT_FALSE(app_->ParseMenuBarText(nullptr));
    EXPECT_FALSE(app_->ParseMenuBarText(L""));
    EXPECT_FALSE(app_->ParseMenuBarText(L"}\nL\nM \"x\", ID_FIND\n"));
    EXPECT_EQ(TopNames(), builtIn_);
    // Handing the definition back to itself keeps it.
    app_->SetMenuBarDefinition(app_->GetMenuBarDefinition());
    EXPECT_EQ(TopNames(), builtIn_);
    app_->SetPopupMenus(nullptr);
    EXPECT_EQ(app_->GetPopupMenus(), nullptr);
}

TEST_F(MenuBarTest, FrameBuildsTheBarWithAcceleratorTexts)
{
    InitKeyMapping(app_->GetKeyMapTable());
    app_->LoadMenuBar();
    zvMain* frame = app_->CreateMainWindow(false);
    ASSERT_NE(frame, nullptr);
    frame->RebuildMenuBar();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar, frame->GetBuiltMenuBar());
    ASSERT_EQ(bar->GetMenuCount(), 9u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(8), "&Help");

    wxMenu* owner = nullptr;
    wxMenuItem* save = bar->FindItem(ID_FILE_SAVE, &owner);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(owner, bar->GetMenu(0));
    EXPECT_EQ(save->GetItemLabel(), "&Save\tCtrl+S");
    wxMenuItem* wrap = bar->FindItem(ID_WORD_WRAP);
    ASSERT_NE(wrap, nullptr);
    EXPECT_TRUE(wrap->IsCheckable());

    // Placeholders: the recent files menu is registered, View As ends in
    // "&No Highlighting" below the toolbar ids, the conversions start with
    // the line terminators.
    ASSERT_EQ(frame->GetRecentFileMenus().size(), 1u);
    ASSERT_NE(frame->GetViewAsMenu(), nullptr);
    const wxMenuItem* none = frame->GetViewAsMenu()->FindItemByPosition(frame->GetViewAsMenu()->GetMenuItemCount() - 1);
    EXPECT_EQ(none->GetItemLabel(), "&No Highlighting");
    EXPECT_TRUE(none->IsChecked());
    EXPECT_LT(none->GetId(), ID_VIEW_TOOLBAR1);
    wxMenu* convert = nullptr;
    ASSERT_NE(bar->FindItem(ID_FILE_CONVERT_TOCRLF, &convert), nullptr);
    EXPECT_NE(bar->FindItem(ID_FILE_CONVERT_TOLF), nullptr);

    // The themes anchor is followed by one separator, whatever rebuilds ran.
    frame->UpdateThemesMenu();
    frame->UpdateThemesMenu();
    wxMenu* themes = nullptr;
    ASSERT_NE(bar->FindItem(ID_VIEW_THEMES_MANAGE_THEMES, &themes), nullptr);
    ASSERT_EQ(themes->GetMenuItemCount(), 2u);
    EXPECT_TRUE(themes->FindItemByPosition(1)->IsSeparator());

    // Clipboard items are unchecked in the Edit menu and its submenus.
    bar->Check(ID_CLIPBOARD_3, true);
    frame->UncheckClipboardMenuItems(bar->GetMenu(1));
    EXPECT_FALSE(bar->IsChecked(ID_CLIPBOARD_3));

    // An empty definition leaves no bar; a later one brings it back.
    app_->ClearMenuBarDefinition();
    frame->RebuildMenuBar();
    EXPECT_EQ(frame->GetMenuBar(), nullptr);
    EXPECT_TRUE(frame->GetRecentFileMenus().empty());
    ASSERT_TRUE(app_->ParseMenuBarText(L"P \"&Only\"\n LM \"&Find\", ID_FIND\nP \"Empty\"\n"));
    frame->RebuildMenuBar();
    ASSERT_NE(frame->GetMenuBar(), nullptr);
    EXPECT_EQ(frame->GetMenuBar()->GetMenuCount(), 2u);
    Idle();
}

TEST_F(MenuBarTest, ChordsAndUnknownCommandsInTheBar)
{
    KeyMapTable& keys = app_->GetKeyMapTable();
    _wxKeyCommand chord;
    chord.first.ctrl = 1;
    chord.first.keyCode = 'K';
    chord.second.ctrl = 1;
    chord.second.keyCode = 'G';
    chord.command = ID_GOTO;
    ASSERT_TRUE(keys.Assign(chord, true));
    ASSERT_TRUE(app_->ParseMenuBarText(L"P \"&Top\"\n"
                                       L" M \"&Go\", ID_GOTO\n"
                                       L" M \"Plain\", ID_FIND_TAG\n"
                                       L" M \"Nobody\", ID_NO_SUCH_COMMAND\n"
                                       L" M \"\", ID_FIND\n"
                                       L" P \"Recent\"\n"
                                       L"  M \"Recent File\", ID_FILE_MRU_FILE1\n"
                                       L"  LM \"Never built\", ID_FIND\n"
                                       L" LM \"After\", ID_REPLACE\n"));
    app_->ApplyMenuBarDefinition(app_->GetMenuBarDefinition());
    zvMain* frame = app_->CreateMainWindow(false);
    frame->RebuildMenuBar();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->FindItem(ID_GOTO)->GetItemLabel(), "&Go\tCtrl+K, Ctrl+G");
    EXPECT_EQ(bar->FindItem(ID_FIND_TAG)->GetItemLabel(), "Plain");
    EXPECT_EQ(bar->FindItem(ID_FIND), nullptr);  // empty label; after the placeholder
    EXPECT_NE(bar->FindItem(ID_REPLACE), nullptr);
    wxMenu* top = bar->GetMenu(0);
    EXPECT_EQ(top->FindItemByPosition(2)->GetItemLabel(), "Nobody");
    ASSERT_EQ(frame->GetRecentFileMenus().size(), 1u);
    EXPECT_EQ(frame->GetRecentFileMenus()[0]->GetMenuItemCount(), 0u);
    Idle();
}
