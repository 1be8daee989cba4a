// Toolbars, the tools menu, the file-dialog filters and the colour entries
// of a real main frame.
#include <gtest/gtest.h>

#include "AppTestKit.h"

#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <signal.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Generated/SettingValues.h"
#include "Generated/zvConfig.h"
#include "Generated/zvFileTypeSettings.h"
#include "commands/zvCommandIcons.h"
#include "commands/zvCommandIds.h"
#include "commands/zvMenuDefs.h"
#include "commands/zvToolbarDefs.h"
#include "main.h"
#include "mainFilters.h"
#include "zvx.h"

namespace {

class BarsTest : public zvtest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        ParseDefaultToolbarText(kDefaultToolbarText, GetToolbarDefinitionSet());
        app_->LoadMenuBar();
        frame_ = app_->CreateMainWindow(false);
        ASSERT_NE(frame_, nullptr);
        // Until the frame docks its own panes, the test gives it a manager.
        if (!frame_->GetToolbarDockManager())
            ownManager_ = new wxAuiManager(frame_);
        manager_ = frame_->GetToolbarDockManager();
        ASSERT_NE(manager_, nullptr);
    }

    void TearDown() override
    {
        for (UserToolConfig* tool : app_->GetUserTools())
            delete tool;
        app_->GetUserTools().clear();
        if (ownManager_) {
            ownManager_->UnInit();
            delete ownManager_;
        }
        ClearToolbarDefinitions(GetToolbarDefinitionSet());
        AppFixture::TearDown();
    }

    void AddUserTool(const wxString& name, const wxString& bitmap = wxString())
    {
        auto* tool = new UserToolConfig();
        tool->name = name;
        tool->bitmapPath = bitmap;
        app_->GetUserTools().push_back(tool);
    }

    // The "User Tools" toolbar of the application's set, from its tools.
    void MakeUserToolsToolbar()
    {
        wxArrayString names;
        for (UserToolConfig* tool : app_->GetUserTools())
            names.Add(tool->name);
        ToolbarDef*& definition = GetToolbarDefinitionSet()[wxGetTranslation("User Tools")];
        if (!definition)
            definition = new ToolbarDef();
        FillToolToolbarItems(*definition, "ID_TOOLUSER", names);
    }

    static UserToolConfig* Tool(const wxString& name, const wxString& bitmap = wxString())
    {
        auto* tool = new UserToolConfig();
        tool->name = name;
        tool->bitmapPath = bitmap;
        return tool;
    }

    void Command(int id, int checked = 0)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetInt(checked);
        event.SetEventObject(frame_);
        frame_->ProcessWindowEvent(event);
    }

    wxUpdateUIEvent UpdateUI(int id)
    {
        wxUpdateUIEvent event(id);
        event.SetEventObject(frame_);
        frame_->ProcessWindowEvent(event);
        return event;
    }

    wxAuiToolBar* Bar(const wxString& name)
    {
        return dynamic_cast<wxAuiToolBar*>(manager_->GetPane(name).window);
    }

    // A toolbar built from a definition of its own, items as (kind, command).
    wxAuiToolBar* BuildBar(const std::vector<std::pair<int32_t, wxString>>& items, bool bitmaps = true)
    {
        ToolbarDef definition;
        for (const auto& item : items)
            definition.AddItem(item.second, item.first)->label = "item " + item.second;
        auto* bar = new wxAuiToolBar(frame_, wxID_ANY);
        frame_->FillToolbar(bar, &definition, bitmaps);
        bar->Realize();
        return bar;
    }

    // Writes a square PNG picture of that size.
    std::string WritePng(const std::string& name, int size)
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        wxImage image(size, size);
        image.SetRGB(wxRect(0, 0, size, size), 200, 10, 10);
        const std::string path = dir_.file(name);
        EXPECT_TRUE(image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG));
        return path;
    }

    // Ids of the items of the menu that holds "Tool Configuration...".
    std::vector<int> ToolsMenuIds()
    {
        std::vector<int> ids;
        wxMenuBar* bar = frame_->GetMenuBar();
        wxMenu* menu = nullptr;
        if (bar)
            bar->FindItem(ID_CFGTOOLS, &menu);
        if (menu)
            for (wxMenuItem* item : menu->GetMenuItems())
                ids.push_back(item->IsSeparator() ? -1 : item->GetId());
        return ids;
    }

    zvMain* frame_ = nullptr;
    wxAuiManager* ownManager_ = nullptr;
    wxAuiManager* manager_ = nullptr;
};

// ---- definitions ------------------------------------------------------------------

TEST_F(BarsTest, DefaultToolbarsHaveTheirItems)
{
    const ToolbarDefMap& set = GetToolbarDefinitionSet();
    std::vector<wxString> names;
    for (const auto& entry : set)
        names.push_back(entry.first);
    EXPECT_EQ(names, (std::vector<wxString>{"Git", "HTML", "Macros", "Main", "Scripting", "Tools", "Web"}));
    const std::pair<const char*, size_t> counts[] = {{"Main", 37}, {"Scripting", 3}, {"Macros", 14}, {"Web", 12},
                                                      {"Tools", 7},  {"HTML", 27},     {"Git", 11}};
    for (const auto& count : counts)
        EXPECT_EQ(set.at(count.first)->items.size(), count.second) << count.first;
    const ToolbarDef* main = set.at("Main");
    EXPECT_EQ(main->items[0]->command, "ID_FILE_NEW");
    EXPECT_EQ(main->items[4]->kind, ToolbarItemSep);
    EXPECT_EQ(main->items[4]->command, "ID_SEPARATOR");
    EXPECT_EQ(main->items[8]->kind, ToolbarItemCheck);
    EXPECT_FALSE(main->items[0]->label.empty());
    EXPECT_EQ(set.at("HTML")->items[23]->command, "ID_HTML_CMD23");
}

TEST_F(BarsTest, ToolbarTextReadsNamesAndKinds)
{
    ToolbarDefMap set;
    const size_t read = ParseDefaultToolbarText(L"\r\n  My_Bar ToolBar {\r\n B ID_FILE_NEW\r\n"
                                                L"  S\r\n  T ID_WORD_WRAP\n R ID_FILE_OPEN\r}\n"
                                                L"Open Toolbar {\n B ID_FILE_SAVE\n",
                                                set);
    EXPECT_EQ(read, 1u);
    ASSERT_EQ(set.size(), 1u);
    ASSERT_TRUE(set.count("My Bar"));
    const ToolbarDef* bar = set["My Bar"];
    ASSERT_EQ(bar->items.size(), 4u);
    const int32_t kinds[] = {ToolbarItemButton, ToolbarItemSep, ToolbarItemCheck, ToolbarItemRadio};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(bar->items[i]->kind, kinds[i]);
    ClearToolbarDefinitions(set);
}

TEST(CommandIcons, PositionsAndLists)
{
    EXPECT_EQ(GetCommandBitmapIndex(ID_FILE_NEW), 0);
    EXPECT_GE(GetCommandBitmapIndex(ID_TOOLUSER25), 0);
    EXPECT_GE(GetCommandBitmapIndex(ID_PROJTOOLUSER1), 0);
    EXPECT_EQ(GetCommandBitmapIndex(ID_TOOLBAR_ICONANDTEXT), -1);
    EXPECT_EQ(GetIconSizeByIndex(5), 0);
    EXPECT_EQ(GetCommandImageListFor(0, 5), nullptr);
    wxImageList* list = GetCommandImageListFor(1, 1);
    ASSERT_NE(list, nullptr);
    EXPECT_GT(list->GetImageCount(), GetCommandBitmapIndex(ID_TOOLUSER1));
    EXPECT_EQ(list->GetSize(), wxSize(24, 24));
}

// ---- toolbars ---------------------------------------------------------------------

TEST_F(BarsTest, ToolbarsAreHiddenPanesInRowsByName)
{
    AddUserTool("Make");
    AddUserTool("Lint");
    MakeUserToolsToolbar();
    frame_->CreateToolbars();

    struct Place {
        const char* name;
        int row;
        int position;
    };
    const Place places[] = {{"Git", 0, 1},       {"HTML", 2, 3},  {"Macros", 4, 5},     {"Scripting", 6, 7},
                            {"Tools", 8, 9},     {"Web", 12, 13}, {"User Tools", 9, 11}};
    for (const Place& place : places) {
        const wxAuiPaneInfo& pane = manager_->GetPane(place.name);
        ASSERT_TRUE(pane.IsOk()) << place.name;
        EXPECT_FALSE(pane.IsShown()) << place.name;
        EXPECT_TRUE(pane.IsToolbar()) << place.name;
        EXPECT_EQ(pane.dock_direction, wxAUI_DOCK_BOTTOM) << place.name;
        EXPECT_EQ(pane.dock_row, place.row) << place.name;
        EXPECT_EQ(pane.dock_pos, place.position) << place.name;
        EXPECT_TRUE(pane.IsFloatable()) << place.name;
        EXPECT_EQ(pane.caption, place.name);
    }
    const wxAuiPaneInfo& main = manager_->GetPane("Main");
    ASSERT_TRUE(main.IsOk());
    EXPECT_EQ(main.dock_direction, wxAUI_DOCK_TOP);
    EXPECT_FALSE(main.IsFloatable());
    EXPECT_FALSE(main.HasGripper());
    EXPECT_TRUE(main.caption.empty());

    wxAuiToolBar* bar = frame_->GetMainToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetName(), "Main");
    EXPECT_NE(bar->FindTool(ID_FILE_NEW), nullptr);
    EXPECT_TRUE(bar->HasFlag(wxAUI_TB_TEXT));
    // Every tool of the user tools toolbar is named after its tool.
    wxAuiToolBar* tools = Bar("User Tools");
    ASSERT_NE(tools, nullptr);
    ASSERT_EQ(tools->GetToolCount(), 2);
    EXPECT_EQ(tools->FindTool(ID_TOOLUSER2)->GetLabel(), "Lint");
    EXPECT_EQ(GetToolbarDefinitionSet()["Git"]->FindToolbar(frame_), Bar("Git"));
}

TEST_F(BarsTest, ToolbarsMenuItemShowsAndHidesItsToolbar)
{
    frame_->CreateToolbars();
    wxMenu* menu = frame_->GetToolbarsMenu();
    ASSERT_NE(menu, nullptr);
    wxMenuItem* git = menu->AppendCheckItem(ID_VIEW_TOOLBAR1 + 20, "&Git");
    Command(ID_VIEW_TOOLBAR1 + 20);
    EXPECT_TRUE(manager_->GetPane("Git").IsShown());
    UpdateUI(ID_VIEW_TOOLBAR1 + 20);
    EXPECT_TRUE(git->IsChecked());
    Command(ID_VIEW_TOOLBAR1 + 20);
    EXPECT_FALSE(manager_->GetPane("Git").IsShown());
    UpdateUI(ID_VIEW_TOOLBAR1 + 20);
    EXPECT_FALSE(git->IsChecked());
}

TEST_F(BarsTest, ShowAllToolbarsShowsAndHidesEvery)
{
    frame_->CreateToolbars();
    EXPECT_FALSE(UpdateUI(ID_SHOWALL_TOOLBARS).GetChecked());
    Command(ID_SHOWALL_TOOLBARS, 1);
    for (const wxString& name : frame_->GetToolbarNames())
        EXPECT_TRUE(manager_->GetPane(name).IsShown()) << name;
    EXPECT_TRUE(UpdateUI(ID_SHOWALL_TOOLBARS).GetChecked());
    Command(ID_SHOWALL_TOOLBARS, 0);
    for (const wxString& name : frame_->GetToolbarNames())
        EXPECT_FALSE(manager_->GetPane(name).IsShown()) << name;
}

TEST_F(BarsTest, IconSizeSwitchRebuildsAndKeepsPanes)
{
    frame_->CreateToolbars();
    manager_->GetPane("Main").Show();
    manager_->GetPane("Web").Show();
    manager_->Update();
    EXPECT_TRUE(UpdateUI(ID_LARGE_ICONS).GetChecked());
    EXPECT_FALSE(UpdateUI(ID_SMALL_ICONS).GetChecked());
    EXPECT_EQ(frame_->GetMainToolBar()->FindTool(ID_FILE_NEW)->GetBitmapBundle().GetBitmap(wxDefaultSize).GetSize(), wxSize(32, 32));

    Command(ID_SMALL_ICONS);
    EXPECT_FALSE(zvMain::GetLargeToolbarIconsSetting());
    EXPECT_TRUE(UpdateUI(ID_SMALL_ICONS).GetChecked());
    EXPECT_EQ(frame_->GetMainToolBar()->FindTool(ID_FILE_NEW)->GetBitmapBundle().GetBitmap(wxDefaultSize).GetSize(), wxSize(24, 24));
    EXPECT_TRUE(manager_->GetPane("Main").IsShown());
    EXPECT_TRUE(manager_->GetPane("Web").IsShown());
    EXPECT_FALSE(manager_->GetPane("Git").IsShown());

    Command(ID_LARGE_ICONS);
    EXPECT_TRUE(zvMain::GetLargeToolbarIconsSetting());
    EXPECT_EQ(frame_->GetMainToolBar()->FindTool(ID_FILE_NEW)->GetBitmapBundle().GetBitmap(wxDefaultSize).GetSize(),
              wxSize(32, 32));
}

TEST_F(BarsTest, MainToolbarStyles)
{
    frame_->CreateToolbars();
    frame_->ApplyToolbarIconTextState(2);
    EXPECT_EQ(zvMain::GetToolbarIconTextState(), 2);
    wxAuiToolBar* bar = frame_->GetMainToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->HasFlag(wxAUI_TB_TEXT));
    for (int i = 0; i < bar->GetToolCount(); ++i) {
        wxAuiToolBarItem* tool = bar->FindToolByIndex(i);
        if (tool->GetKind() == wxITEM_NORMAL || tool->GetKind() == wxITEM_CHECK)
            EXPECT_EQ(tool->GetBitmapBundle().GetBitmap(wxDefaultSize).GetSize(), wxSize(1, 1)) << tool->GetId();
    }
    // The toolbar was hidden and stays hidden.
    EXPECT_FALSE(manager_->GetPane("Main").IsShown());

    manager_->GetPane("Main").Show();
    frame_->ApplyToolbarIconTextState(1);
    bar = frame_->GetMainToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->HasFlag(wxAUI_TB_TEXT));
    EXPECT_GT(bar->FindTool(ID_FILE_NEW)->GetBitmapBundle().GetBitmap(wxDefaultSize).GetWidth(), 1);
    EXPECT_TRUE(manager_->GetPane("Main").IsShown());
    EXPECT_EQ(GetToolbarDefinitionSet()["Main"]->FindToolbar(frame_), bar);
}

TEST_F(BarsTest, FillRulesForItemKindsAndTools)
{
    AddUserTool("Alpha", wxString::FromUTF8(WritePng("alpha.png", 48)));
    AddUserTool("Beta", "   ");
    const std::string text = dir_.file("not-a-picture.txt");
    std::ofstream(text) << "plain text";
    frame_->SetProjectTools({Tool("P1", "   "), Tool("P2", wxString::FromUTF8(text))});

    EXPECT_EQ(BuildBar({{ToolbarItemCombo, "ID_FILE_NEW"}, {ToolbarItemCombo, "ID_FIND"}})->GetToolCount(), 0);

    wxAuiToolBar* bar = BuildBar({{ToolbarItemRadio, "ID_FILE_OPEN"}}, false);
    ASSERT_EQ(bar->GetToolCount(), 1);
    EXPECT_EQ(bar->FindToolByIndex(0)->GetBitmapBundle().GetBitmap(wxDefaultSize).GetSize(), wxSize(16, 16));

    bar = BuildBar({{ToolbarItemButton, "ID_TOOLUSER1"}, {ToolbarItemButton, "ID_TOOLUSER2"},
                    {ToolbarItemButton, "ID_TOOLUSER3"}, {ToolbarItemButton, "ID_PROJTOOLUSER1"},
                    {ToolbarItemButton, "ID_PROJTOOLUSER2"}, {ToolbarItemButton, "ID_NO_SUCH_COMMAND"},
                    {ToolbarItemCheck, "ID_TOOLBAR_ICONANDTEXT"}, {ToolbarItemSep, ""}});
    // The unknown command and the command without an icon are left out.
    ASSERT_EQ(bar->GetToolCount(), 6);
    EXPECT_EQ(bar->FindTool(ID_TOOLUSER1)->GetLabel(), "Alpha");
    EXPECT_EQ(bar->FindTool(ID_TOOLUSER2)->GetLabel(), "Beta");
    // No third user tool: the item keeps the text of its definition.
    EXPECT_EQ(bar->FindTool(ID_TOOLUSER3)->GetLabel(), "item ID_TOOLUSER3");
    EXPECT_EQ(bar->FindTool(ID_PROJTOOLUSER1)->GetLabel(), "item ID_PROJTOOLUSER1");

    // The picture file of a tool replaces the command's icon, scaled.
    const wxImage alpha = bar->FindTool(ID_TOOLUSER1)->GetBitmapBundle().GetBitmap(wxDefaultSize).ConvertToImage();
    EXPECT_EQ(alpha.GetSize(), wxSize(32, 32));
    EXPECT_EQ(alpha.GetRed(16, 16), 200);
    // Blank paths and files that are not pictures keep the command's icon.
    wxImageList* icons = GetCommandImageListFor(0, 2);
    const auto sameAsIcon = [&](int id) {
        const wxImage shown = bar->FindTool(id)->GetBitmapBundle().GetBitmap(wxDefaultSize).ConvertToImage();
        const wxImage icon = icons->GetBitmap(GetCommandBitmapIndex(id)).ConvertToImage();
        return shown.GetSize() == icon.GetSize() && shown.GetRed(16, 16) == icon.GetRed(16, 16) &&
               shown.GetGreen(16, 16) == icon.GetGreen(16, 16);
    };
    EXPECT_TRUE(sameAsIcon(ID_TOOLUSER2));
    EXPECT_TRUE(sameAsIcon(ID_PROJTOOLUSER1));
    EXPECT_TRUE(sameAsIcon(ID_PROJTOOLUSER2));
}

TEST_F(BarsTest, RebuildKeepingLayoutRestoresFloatingAndHiddenPlaces)
{
    frame_->CreateToolbars();
    wxAuiPaneInfo& git = manager_->GetPane("Git");
    git.Show().Float().FloatingPosition(wxPoint(150, 160));
    wxAuiPaneInfo& html = manager_->GetPane("HTML");
    html.Row(7).Position(3).Hide();
    manager_->GetPane("Web").Show().Direction(wxAUI_DOCK_TOP).Row(5);
    manager_->Update();
    wxWindow* oldGit = Bar("Git");

    frame_->RebuildToolbarsKeepLayout();
    const wxAuiPaneInfo& newGit = manager_->GetPane("Git");
    ASSERT_TRUE(newGit.IsOk());
    EXPECT_NE(newGit.window, oldGit);
    EXPECT_TRUE(newGit.IsShown());
    EXPECT_TRUE(newGit.IsFloating());
    EXPECT_EQ(newGit.floating_pos, wxPoint(150, 160));
    const wxAuiPaneInfo& newHtml = manager_->GetPane("HTML");
    EXPECT_FALSE(newHtml.IsShown());
    EXPECT_EQ(newHtml.dock_row, 7);
    EXPECT_EQ(newHtml.dock_pos, 3);
    const wxAuiPaneInfo& web = manager_->GetPane("Web");
    EXPECT_TRUE(web.IsShown());
    EXPECT_EQ(web.dock_direction, wxAUI_DOCK_TOP);
    EXPECT_EQ(web.dock_row, 5);
}

TEST_F(BarsTest, RemovingTheMainToolbarByWindowName)
{
    frame_->CreateToolbars();
    ASSERT_NE(frame_->GetMainToolBar(), nullptr);
    frame_->RemoveToolbarWindow("Main");
    EXPECT_EQ(frame_->GetMainToolBar(), nullptr);
    EXPECT_EQ(GetToolbarDefinitionSet()["Main"]->FindToolbar(frame_), nullptr);
    frame_->RemoveToolbarWindow("Main");
    EXPECT_FALSE(manager_->GetPane("Main").IsOk());
    // A rebuild after the removal must not touch the removed window.
    frame_->RebuildToolbars();
    EXPECT_NE(frame_->GetMainToolBar(), nullptr);
}

// ---- tool menus -------------------------------------------------------------------

TEST_F(BarsTest, ToolsMenuListsToolsAndRebuildsWithoutLeftovers)
{
    AddUserTool("Make");
    AddUserTool("Lint");
    frame_->SetProjectTools({Tool("Deploy")});
    frame_->UpdateToolsMenu();
    frame_->UpdateToolsMenu();
    std::vector<int> ids = ToolsMenuIds();
    ASSERT_GE(ids.size(), 4u);
    const std::vector<int> tail(ids.end() - 4, ids.end());
    EXPECT_EQ(tail, (std::vector<int>{-1, ID_TOOLUSER1, ID_TOOLUSER2, ID_PROJTOOLUSER1}));
    EXPECT_EQ(std::count(ids.begin(), ids.end(), int(ID_TOOLUSER1)), 1);

    wxMenuItem* item = frame_->GetMenuBar()->FindItem(ID_TOOLUSER2);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemLabelText(), "Lint");

    // The definition holds the same nodes as the menu.
    size_t toolNodes = 0;
    for (MenuStruct* top : app_->GetMenuBarDefinition())
        if (top && top->children)
            for (MenuStruct* node : *top->children)
                if (node && (node->id.StartsWith("ID_TOOLUSER") || node->id.StartsWith("ID_PROJTOOLUSER")))
                    ++toolNodes;
    EXPECT_EQ(toolNodes, 3u);

    // Fewer tools: the items of the ones gone go too.
    delete app_->GetUserTools().back();
    app_->GetUserTools().pop_back();
    frame_->ClearProjectTools();
    ids = ToolsMenuIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), int(ID_TOOLUSER2)), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), int(ID_PROJTOOLUSER1)), 0);
    EXPECT_EQ(ids.back(), ID_TOOLUSER1);
    EXPECT_EQ(frame_->GetProjectToolsDefinition(), nullptr);
}

TEST_F(BarsTest, ProjectToolsAloneGetNoSeparator)
{
    const std::vector<int> before = ToolsMenuIds();
    frame_->SetProjectTools({Tool("One"), Tool("Two")});
    const std::vector<int> after = ToolsMenuIds();
    std::vector<int> expected = before;
    expected.push_back(ID_PROJTOOLUSER1);
    expected.push_back(ID_PROJTOOLUSER2);
    EXPECT_EQ(after, expected);
    ASSERT_NE(frame_->GetProjectToolsDefinition(), nullptr);
    EXPECT_EQ(frame_->GetProjectToolsDefinition()->items.size(), 2u);
    // The frame's toolbar shows its project tools.
    wxAuiToolBar* bar = Bar(wxGetTranslation("Project Tools"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(manager_->GetPane(bar).IsShown());
    EXPECT_EQ(bar->GetToolCount(), 2);

    // The frame lets go of the old tools without freeing them: they are ours.
    const std::vector<UserToolConfig*> old = frame_->GetProjectTools();
    frame_->SetProjectTools({});
    for (UserToolConfig* tool : old)
        delete tool;
    EXPECT_EQ(ToolsMenuIds(), before);
    EXPECT_EQ(frame_->GetProjectToolsDefinition(), nullptr);
    EXPECT_EQ(Bar(wxGetTranslation("Project Tools")), nullptr);
}

TEST_F(BarsTest, MoreThan25ToolsGetNoIdBeyondTheRange)
{
    for (int i = 0; i < 30; ++i)
        AddUserTool(wxString::Format("T%d", i));
    frame_->UpdateToolsMenu();
    const std::vector<int> ids = ToolsMenuIds();
    EXPECT_EQ(std::count_if(ids.begin(), ids.end(), [](int id) { return id >= ID_TOOLUSER1 && id <= ID_TOOLUSER25; }),
              25);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 0), 0);
}

TEST_F(BarsTest, ToolItemShowsItsChord)
{
    AddUserTool("Chorded");
    _wxKeyCommand binding;
    binding.first.ctrl = 1;
    binding.first.keyCode = 'K';
    binding.second.ctrl = 1;
    binding.second.keyCode = 'T';
    binding.command = ID_TOOLUSER1;
    app_->GetKeyMapTable().Assign(binding, true);
    frame_->UpdateToolsMenu();
    wxMenuItem* item = frame_->GetMenuBar()->FindItem(ID_TOOLUSER1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemLabel(), "Chorded\tCtrl+K, Ctrl+T");
}

TEST_F(BarsTest, KillEndsTheSelectedToolProcesses)
{
    wxAuiPaneInfo& pane = manager_->GetPane("Tool Process List");
    auto* list = pane.IsOk() ? dynamic_cast<wxListCtrl*>(pane.window) : nullptr;
    if (!list) {
        list = new wxListCtrl(frame_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_LIST);
        manager_->AddPane(list, wxAuiPaneInfo().Name("Tool Process List"));
    }
    const pid_t pid = fork();
    if (pid == 0) {
        execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    const long first = list->InsertItem(list->GetItemCount(), wxString::Format("%ld", long(pid)));
    const long bad = list->InsertItem(list->GetItemCount(), "1; touch " + wxString::FromUTF8(dir_.file("x")));
    list->SetItemState(first, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list->SetItemState(bad, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Command(10000);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(dir_.file("x"))));
}

TEST_F(BarsTest, ConfigureToolsIsAlwaysEnabled)
{
    wxUpdateUIEvent event = UpdateUI(ID_CFGTOOLS);
    EXPECT_TRUE(event.GetSetEnabled());
    EXPECT_TRUE(event.GetEnabled());
}

// ---- file-dialog filters -------------------------------------------------------

TEST_F(BarsTest, EmptyFilterSettingGetsTheBuiltInFilters)
{
    zvConfig* config = zvConfig::Get();
    config->m_fileFilters.clear();
    InitializeFileFilters();
    ASSERT_EQ(config->m_fileFilters.size(), 9u);
    EXPECT_EQ(config->m_fileFilters[0].description, "All Files");
    EXPECT_EQ(config->m_fileFilters[0].patterns, "*");
    EXPECT_EQ(config->m_fileFilters[8].patterns, "*.xml");
    EXPECT_TRUE(BuildFileTypeFilterString().StartsWith("All Files (*) |*|Text Files (*.txt) |*.txt|"));
}

TEST_F(BarsTest, UserFiltersStayAsTheyAre)
{
    zvConfig* config = zvConfig::Get();
    FileDialogFilter a{"Logs", "*.log"};
    FileDialogFilter b{"Data", "*.csv;*.tsv"};
    config->m_fileFilters = {a, b};
    InitializeFileFilters();
    EXPECT_EQ(config->m_fileFilters, (std::vector<FileDialogFilter>{a, b}));
    EXPECT_EQ(BuildFileTypeFilterString(), "Logs (*.log) |*.log|Data (*.csv;*.tsv) |*.csv;*.tsv");
    std::vector<FileDialogFilter> copy = GetFileFilters();
    ASSERT_EQ(copy.size(), 9u);
    copy[0].patterns = "changed";
    EXPECT_EQ(GetFileFilters()[0].patterns, "*");
}

// ---- colour entries ----------------------------------------------------------------

TEST_F(BarsTest, ColorsTextsOfEveryStoredForm)
{
    zvConfig* config = zvConfig::Get();
    const auto numbers = [](int count, uint32_t base) {
        wxString text;
        for (int i = 0; i < count; ++i)
            text << (i ? "," : "") << base + i;
        return text;
    };
    struct Case {
        const char* what;
        wxString text;
        int colorsRead;      // entries (in pair order) whose colour was read
        int firstZeroExtra;  // extras from here to 15 are 0
        bool extra16Default;
    };
    const Case cases[] = {
        {"34 numbers", numbers(34, 100), 17, 16, false},
        {"32 numbers", numbers(32, 100), 16, 16, true},
        {"30 numbers", numbers(30, 100), 15, 15, true},
        {"33 numbers", numbers(33, 100), 16, 0, true},
        {"empty", "", 0, 0, true},
        {"not numeric", "abc,1,2", 0, 0, true},
        {"negative stops", "100,101,-7,8", 1, 0, true},
        {"too large stops", "100,101,4294967296,8", 1, 0, true},
    };
    const int pairEntry[17] = {1, 2, 0, 3, 4, 6, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    frame_->LoadDefaultColors();
    uint32_t defaultColour[17];
    for (int entry = 0; entry < 17; ++entry)
        defaultColour[entry] = frame_->GetColorValue(entry);
    for (const Case& c : cases) {
        wxString hex;
        SettingStringToHexText(c.text, hex);
        config->WriteValue("Settings", "Colors", hex, false);
        frame_->LoadColors();
        for (int k = 0; k < 17; ++k) {
            const int entry = pairEntry[k];
            const uint32_t colour = k < c.colorsRead ? 100 + 2 * k + 1 : defaultColour[entry];
            EXPECT_EQ(frame_->GetColorValue(entry), colour) << c.what << " entry " << entry;
        }
        for (int entry = 0; entry <= 15; ++entry)
            if (entry >= c.firstZeroExtra) {
                EXPECT_EQ(frame_->GetColorExtra(entry), 0u) << c.what << " extra " << entry;
            }
        if (c.extra16Default) {
            EXPECT_EQ(frame_->GetColorExtra(16), 0xFFFF66u) << c.what;
        }
    }
    // 34 numbers keep every extra that was read.
    const wxString hex = [&] {
        wxString h;
        SettingStringToHexText(numbers(34, 100), h);
        return h;
    }();
    config->WriteValue("Settings", "Colors", hex, false);
    frame_->LoadColors();
    EXPECT_EQ(frame_->GetColorExtra(1), 100u);
    EXPECT_EQ(frame_->GetColorExtra(16), 132u);
}

TEST_F(BarsTest, ColorsSaveWritesOnlyChanges)
{
    zvConfig* config = zvConfig::Get();
    config->DeleteValue("Settings", "Colors", false);
    frame_->LoadColors();
    EXPECT_EQ(frame_->GetColorValue(13), 0xFFFFFFu);
    EXPECT_EQ(frame_->GetColorValue(12), 0u);
    frame_->SaveColors();
    EXPECT_EQ(config->ReadValue("Settings", "Colors", "absent", false), "absent");

    frame_->SetColorValue(4, 0x123456);
    frame_->SetColorExtra(4, 7);
    frame_->SaveColors();
    wxString text;
    SettingTextToHexString(text, config->ReadValue("Settings", "Colors", "", false));
    EXPECT_TRUE(text.StartsWith("0,16777215,0,16776960,0,0,0,16777215,7,1193046,")) << text;
    frame_->LoadDefaultColors();
    frame_->LoadColors();
    EXPECT_EQ(frame_->GetColorValue(4), 0x123456u);
    EXPECT_EQ(frame_->GetColorExtra(4), 7u);
}

} // namespace
