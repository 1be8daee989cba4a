// The output window, the open-documents panel, the template list and the
// frame title of a real main frame.
#include <gtest/gtest.h>

#include "AppTestKit.h"

#include <wx/app.h>
#include <wx/aui/framemanager.h>
#include <wx/docview.h>
#include <wx/filehistory.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/treectrl.h>

#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "main.h"
#include "mainEventTypes.h"
#include "mainPayloads.h"
#include "zvDoc.h"
#include "zvDocManager.h"
#include "zvMDIChildFrame.h"
#include "zvMDIClientWindow.h"
#include "zvOpenDocsPanel.h"
#include "zvOutputWindow.h"
#include "zvTemplatePanel.h"
#include "zvView.h"
#include "zvx.h"

namespace {

wxString W(const std::string& s) { return wxString::FromUTF8(s); }

class PanelsTest : public zvtest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        frame_ = app_->CreateMainWindow(true);
        ASSERT_NE(frame_, nullptr);
        Idle();
    }

    void TearDown() override
    {
        manager_->CloseDocuments(true);
        AppFixture::TearDown();
    }

    void Set(const wxString& key, const wxString& value)
    {
        zvConfig::Get()->WriteValue("Settings", key, value, false);
    }

    std::string MakeFile(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir_.file(name);
        zvtest::WriteFile(path, bytes);
        return path;
    }

    zvDocument* Open(const std::string& path)
    {
        return manager_->OpenDocumentEx(W(path), 0, 0, wxDOC_SILENT, false, true);
    }

    zvOutputNotebook* Output() const { return frame_->GetOutputNotebook(); }

    std::vector<wxString> OutputLines() const
    {
        std::vector<wxString> lines;
        for (size_t i = 0; i < Output()->GetLineCount(); ++i)
            lines.push_back(Output()->GetLineText(i));
        return lines;
    }

    // Queues a batch to the frame as a worker would and lets it arrive.
    void PostBatch(uint32_t flags, const std::vector<std::wstring>& texts)
    {
        auto* batch = new OUTWINBATCH;
        batch->flags = flags;
        for (const std::wstring& text : texts) {
            OUTWINSTRUCT line;
            line.text = text;
            line.flags = flags;
            batch->lines.push_back(line);
        }
        auto* event = new wxCommandEvent(zvEVT_OUTPUT_WINDOW, -1);
        event->SetClientData(batch);
        frame_->GetEventHandler()->QueueEvent(event);
        Idle();
    }

    OUTWINSTRUCT* LinkRecord(const std::string& path, int64_t line)
    {
        auto* record = new OUTWINSTRUCT;
        record->path = W(path).ToStdWstring();
        record->line = line;
        record->flags = OUTWIN_OUTPUT | OUTWIN_LINK | OUTWIN_BATCHED;
        return record;
    }

    std::vector<wxString> OpenDocLabels() const
    {
        std::vector<wxString> labels;
        wxTreeCtrl* tree = frame_->GetOpenDocsTree();
        const wxTreeItemId root = tree->GetRootItem();
        if (!root.IsOk())
            return labels;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(root, cookie); c.IsOk(); c = tree->GetNextChild(root, cookie))
            labels.push_back(tree->GetItemText(c));
        return labels;
    }

    zvMain* frame_ = nullptr;
};

// ---- output window -------------------------------------------------------------------

TEST_F(PanelsTest, OutputPaneHoldsTwoOutputListsWithPageOneSelected)
{
    ASSERT_NE(Output(), nullptr);
    ASSERT_GE(Output()->GetPageCount(), 2u);
    EXPECT_EQ(Output()->GetPage(0)->GetId(), 20005);
    EXPECT_EQ(Output()->GetPage(1)->GetId(), 20006);
    EXPECT_EQ(Output()->GetPageText(0), "1");
    EXPECT_EQ(Output()->GetPageText(1), "2");
    EXPECT_EQ(Output()->GetActiveList(), Output()->GetPage(0));
    EXPECT_TRUE(frame_->GetAuiManager().GetPane("Output Window").window == Output());
}

TEST_F(PanelsTest, AppendedTextIsSplitIntoNonEmptyShapedLines)
{
    const std::wstring longLine(300, L'x');
    struct Case {
        const char* activeOut;
        std::wstring text;
        std::vector<std::wstring> lines;
    } cases[] = {
        {"true", L"a\r\n\r\nb", {L"a", L"b"}},
        {"true", L"", {}},
        {"true", L"\r\n\n\r", {}},
        {"true", longLine, {std::wstring(256, L'x')}},
        {"true", L"one\u2492two\u2493three", {L"one\u2492two?three"}},
        {"false", longLine + L"\u2500", {longLine + L"\u2500"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activeOut + std::string(" ") + wxString(c.text).ToStdString().substr(0, 20));
        Set("ActiveOut", c.activeOut);
        frame_->ClearOutputWindow();
        frame_->WriteOutput(c.text);
        std::vector<std::wstring> shown;
        for (const wxString& line : OutputLines())
            shown.push_back(line.ToStdWstring());
        EXPECT_EQ(shown, c.lines);
    }
}

TEST_F(PanelsTest, BatchesAddClearAndReplaceLinesOfTheActivePage)
{
    PostBatch(OUTWIN_OUTPUT, {L"first", L"second"});
    PostBatch(OUTWIN_OUTPUT, {L"third"});
    EXPECT_EQ(OutputLines(), (std::vector<wxString>{"first", "second", "third"}));

    PostBatch(OUTWIN_OUTPUT | OUTWIN_CLEAR, {L"ignored"});
    EXPECT_TRUE(OutputLines().empty());

    PostBatch(OUTWIN_OUTPUT, {L"old"});
    // Both bits: the old lines go and the new ones stay.
    PostBatch(OUTWIN_OUTPUT | OUTWIN_REPLACE_OUTPUT, {L"new1", L"new2"});
    EXPECT_EQ(OutputLines(), (std::vector<wxString>{"new1", "new2"}));
    PostBatch(OUTWIN_REPLACE_OUTPUT, {L"only"});
    EXPECT_EQ(OutputLines(), (std::vector<wxString>{"only"}));

    // An empty batch is delivered; its flags alone act.
    PostBatch(OUTWIN_OUTPUT | OUTWIN_CLEAR, {});
    EXPECT_TRUE(OutputLines().empty());
}

TEST_F(PanelsTest, StatusBatchGoesToTheFirstStatusField)
{
    PostBatch(OUTWIN_STATUS, {L"Parsing functions"});
    EXPECT_EQ(frame_->GetStatusBar()->GetStatusText(0), "Parsing functions");
    EXPECT_TRUE(OutputLines().empty());
    PostBatch(OUTWIN_STATUS | OUTWIN_CLEAR, {L""});
    EXPECT_EQ(frame_->GetStatusBar()->GetStatusText(0), "");
}

TEST_F(PanelsTest, ActivatingALinkedLineOpensItsFileAtItsLine)
{
    std::string text;
    for (int i = 1; i <= 20; ++i)
        text += "line " + std::to_string(i) + "\n";
    const std::string path = MakeFile("result.txt", text);

    frame_->WriteOutput("plain text");
    frame_->WriteOutput(W(path) + "(7): line 7", LinkRecord(path, 7));
    zvListBox* list = Output()->GetActiveList();
    ASSERT_EQ(list->GetLineCount(), 2u);

    // A plain line opens nothing.
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxListEvent plain(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
    plain.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(plain);
    EXPECT_TRUE(manager_->GetDocumentsVector().empty());

    // A double click (item activation) on the result line.
    list->SetItemState(0, 0, wxLIST_STATE_SELECTED);
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
    activate.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(activate);
    Idle();

    auto* doc = dynamic_cast<zvDocument*>(manager_->FindDocumentByPath(W(path), 2));
    ASSERT_NE(doc, nullptr);
    ASSERT_FALSE(doc->GetViews().empty());
    // The caret's line number is kept by the view once its pane is laid
    // out; the caret itself sits at the start of line 7.
    Idle();
    const int64_t caret = doc->GetViews().front()->GetCaretPosition(0);
    EXPECT_EQ(caret, int64_t(std::string("line 1\nline 2\nline 3\nline 4\nline 5\nline 6\n").size()));
}

TEST_F(PanelsTest, ManyLinesStayInTheVirtualList)
{
    Set("ActiveOut", "true");
    wxString text;
    const int count = 100000;
    for (int i = 0; i < count; ++i)
        text << "result " << i << "\n";
    frame_->WriteOutput(text);
    zvListBox* list = Output()->GetActiveList();
    EXPECT_TRUE(list->HasFlag(wxLC_VIRTUAL));
    EXPECT_EQ(list->GetItemCount(), count);
    EXPECT_EQ(list->GetLineText(count - 1), wxString::Format("result %d", count - 1));
    EXPECT_EQ(list->GetItemText(12345), "result 12345");
    EXPECT_FALSE(frame_->ClearOutputWindow());
    EXPECT_EQ(list->GetItemCount(), 0);
}

TEST_F(PanelsTest, CopyTextsAndContextMenu)
{
    // An empty page shows no menu.
    EXPECT_EQ(frame_->CreateOutputContextMenu(), nullptr);

    frame_->WriteOutput("a\nb\nc");
    EXPECT_EQ(frame_->GetOutputText(), "a\r\nb\r\nc\r\n");
    {
        std::unique_ptr<wxMenu> menu(frame_->CreateOutputContextMenu());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->GetMenuItemCount(), 2u);
        EXPECT_EQ(menu->FindItemByPosition(0)->GetId(), 10001);
        EXPECT_EQ(menu->FindItemByPosition(1)->GetId(), 10003);
    }
    zvListBox* list = Output()->GetActiveList();
    for (long i = 0; i < 3; ++i)
        list->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_EQ(frame_->GetSelectedOutputText(), "a\nb\nc");
    {
        std::unique_ptr<wxMenu> menu(frame_->CreateOutputContextMenu());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->GetMenuItemCount(), 3u);
        EXPECT_EQ(menu->FindItemByPosition(1)->GetId(), 10002);
    }
    EXPECT_FALSE(frame_->CopyOutputToClipboard());
    EXPECT_TRUE(frame_->RunOutputMenuCommand(10003));
    EXPECT_TRUE(OutputLines().empty());
    EXPECT_TRUE(frame_->CopySelectedOutputToClipboard());
    EXPECT_FALSE(frame_->RunOutputMenuCommand(10004));
}

TEST_F(PanelsTest, LinesGoToTheOutputPageSelectedLast)
{
    zvOutputNotebook* book = Output();
    book->AddPage(new wxPanel(book), "Remote Transfers", false);
    book->SetSelection(1);
    frame_->WriteOutput("to two");
    book->SetSelection(book->GetPageCount() - 1);
    frame_->WriteOutput("still two");
    auto* second = static_cast<zvListBox*>(book->GetPage(1));
    auto* first = static_cast<zvListBox*>(book->GetPage(0));
    EXPECT_EQ(second->GetLineCount(), 2u);
    EXPECT_EQ(first->GetLineCount(), 0u);
    book->SetSelection(0);
    EXPECT_EQ(book->GetActiveList(), first);
}

TEST_F(PanelsTest, WritingShowsAHiddenOutputPane)
{
    wxAuiPaneInfo& pane = frame_->GetAuiManager().GetPane("Output Window");
    ASSERT_TRUE(pane.IsOk());
    pane.Hide();
    frame_->GetAuiManager().Update();
    frame_->WriteOutput("shown");
    EXPECT_TRUE(frame_->GetAuiManager().GetPane("Output Window").IsShown());
    EXPECT_EQ(OutputLines(), (std::vector<wxString>{"shown"}));
}

// ---- open documents -------------------------------------------------------------------

TEST_F(PanelsTest, OpenDocumentsPanelFollowsOpenRenameActivationAndClose)
{
    const std::string pathB = MakeFile("b.txt", "b\n");
    const std::string pathA = MakeFile("a.txt", "a\n");
    zvDocument* b = Open(pathB);
    zvDocument* a = Open(pathA);
    ASSERT_TRUE(a && b);
    zvView* viewA = a->GetViews().front();
    zvView* viewB = b->GetViews().front();
    // What creating each view does.
    const wxTreeItemId itemB = frame_->AddOpenDocumentItem(viewB);
    const wxTreeItemId itemA = frame_->AddOpenDocumentItem(viewA);
    ASSERT_TRUE(itemA.IsOk() && itemB.IsOk());
    EXPECT_EQ(frame_->AddOpenDocumentItem(viewA), itemA);
    EXPECT_EQ(OpenDocLabels(), (std::vector<wxString>{"a.txt", "b.txt"}));

    // Modified mark and the full-path option.
    a->Modify(true);
    frame_->RefreshOpenDocumentsPanel();
    EXPECT_EQ(OpenDocLabels(), (std::vector<wxString>{"a.txt*", "b.txt"}));
    zvConfig::Get()->m_OpenDocPath = true;
    frame_->RefreshOpenDocumentsPanel();
    EXPECT_EQ(OpenDocLabels(), (std::vector<wxString>{W(pathA) + "*", W(pathB)}));
    zvConfig::Get()->m_OpenDocPath = false;
    a->Modify(false);

    // A new name relabels and re-sorts.
    b->SetFilename(W(dir_.file("0first.txt")));
    frame_->RefreshOpenDocumentsPanel();
    EXPECT_EQ(OpenDocLabels(), (std::vector<wxString>{"0first.txt", "a.txt"}));

    // Switching the tab selects the window's item.
    zvMDIClientWindow* notebook = frame_->GetDocumentNotebook();
    wxTreeCtrl* tree = frame_->GetOpenDocsTree();
    notebook->SetSelection(size_t(notebook->FindPage(viewB->GetFrame())));
    Idle();
    EXPECT_EQ(tree->GetSelection(), itemB);
    notebook->SetSelection(size_t(notebook->FindPage(viewA->GetFrame())));
    Idle();
    EXPECT_EQ(tree->GetSelection(), itemA);

    // Page changes while the open files are restored change nothing.
    frame_->SetRestoringOpenFiles(true);
    notebook->SetSelection(size_t(notebook->FindPage(viewB->GetFrame())));
    Idle();
    EXPECT_EQ(tree->GetSelection(), itemA);
    frame_->SetRestoringOpenFiles(false);

    // Closing the view removes its item; the other view's item is no
    // longer selected when a view without an item is selected.
    frame_->RemoveOpenDocumentItem(viewB);
    EXPECT_EQ(OpenDocLabels(), (std::vector<wxString>{"a.txt"}));
    EXPECT_FALSE(frame_->SelectOpenDocumentItem(viewB).IsOk());
    EXPECT_FALSE(tree->IsSelected(itemA));
}

// ---- title -----------------------------------------------------------------------------

TEST(MainTitle, ComposedFromDocumentAndProject)
{
    struct Case {
        const char* doc;
        const char* project;
        const char* title;
    } cases[] = {
        {"", "", "Zavrine"},
        {"/home/u/a.txt*", "", "[/home/u/a.txt*] - Zavrine"},
        {"", "demo", "demo - Zavrine"},
        {"a.txt", "demo", "demo - [a.txt] - Zavrine"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zvMain::ComposeTitle(c.doc, c.project), c.title);
}

TEST_F(PanelsTest, TitleFollowsTheActiveDocument)
{
    const wxString marker = zvMain::IsRunningAsRoot() ? "*** Admin Instance ***   " : "";
    frame_->UpdateTitle(nullptr);
    EXPECT_EQ(frame_->GetTitle(), marker + "Zavrine");

    const std::string path = MakeFile("title.txt", "t\n");
    zvDocument* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    frame_->UpdateTitle(nullptr);
    EXPECT_EQ(frame_->GetTitle(), marker + "[" + W(path) + "] - Zavrine");

    doc->Modify(true);
    frame_->UpdateTitle(doc->GetViews().front());
    EXPECT_EQ(frame_->GetTitle(), marker + "[" + W(path) + "*] - Zavrine");

    Set("TitleNameOnly", "true");
    frame_->UpdateTitle(nullptr);
    EXPECT_EQ(frame_->GetTitle(), marker + "[title.txt*] - Zavrine");

    // A read-only document is named the same way.
    doc->Modify(false);
    Set("TitleNameOnly", "false");
    zvDocument* ro = manager_->OpenDocumentEx(W(MakeFile("ro.txt", "r\n")), 0, 0, wxDOC_SILENT, true, true);
    ASSERT_NE(ro, nullptr);
    frame_->UpdateTitle(ro->GetViews().front());
    EXPECT_EQ(frame_->GetTitle(), marker + "[" + W(dir_.file("ro.txt")) + "] - Zavrine");

    // Titles set elsewhere carry the marker too.
    frame_->SetTitle("other");
    EXPECT_EQ(frame_->GetTitle(), marker + "other");
}

TEST_F(PanelsTest, UpdateAllSettingsShortensTheRecentFiles)
{
    wxFileHistory* history = manager_->GetFileHistory();
    ASSERT_NE(history, nullptr);
    while (history->GetCount())
        history->RemoveFileFromHistory(0);
    for (int i = 0; i < 6; ++i)
        history->AddFileToHistory(W(dir_.file("r" + std::to_string(i) + ".txt")));
    Set("Max Recent Files Count", "3");
    frame_->UpdateAllSettings();
    EXPECT_EQ(history->GetCount(), 3u);
    EXPECT_EQ(history->GetHistoryFile(0), W(dir_.file("r5.txt")));
}

// ---- template list ------------------------------------------------------------------

class TemplateListTest : public PanelsTest {
protected:
    void SetUp() override
    {
        PanelsTest::SetUp();
        app_->InitTemplates();
        cpp_.name = "C++";
        python_.name = "Python";
        app_->GetTemplateManager()->GetGroupMap()["cpp-tpl.xml"] = &cpp_;
        app_->GetTemplateManager()->GetGroupMap()["python-tpl.xml"] = &python_;
    }

    void TearDown() override
    {
        app_->GetTemplateManager()->GetGroupMap().clear();
        zvTemplateStore::SetExpanded(&cpp_, false);
        zvTemplateStore::SetExpanded(&python_, false);
        PanelsTest::TearDown();
    }

    std::vector<wxString> Groups() const
    {
        std::vector<wxString> names;
        wxTreeCtrl* tree = frame_->GetTemplateTree();
        wxTreeItemIdValue cookie;
        const wxTreeItemId root = tree->GetRootItem();
        for (wxTreeItemId c = tree->GetFirstChild(root, cookie); c.IsOk(); c = tree->GetNextChild(root, cookie))
            names.push_back(tree->GetItemText(c));
        return names;
    }

    TemplateGroup cpp_;
    TemplateGroup python_;
};

TEST_F(TemplateListTest, ListsTheActiveLanguageOrEveryLanguage)
{
    ASSERT_NE(frame_->GetTemplateTree(), nullptr);
    frame_->FillTemplateTree(nullptr);
    EXPECT_EQ(frame_->GetTemplateTree()->GetItemText(frame_->GetTemplateTree()->GetRootItem()), "Root");
    EXPECT_TRUE(Groups().empty());

    zvConfig::Get()->m_TemplatesShowAllLanguageTemplatesInList = true;
    frame_->FillTemplateTree(nullptr);
    EXPECT_EQ(Groups(), (std::vector<wxString>{"C++", "Python"}));
    zvConfig::Get()->m_TemplatesShowAllLanguageTemplatesInList = false;
}

TEST_F(TemplateListTest, OpenedGroupsStayOpenAfterARefill)
{
    zvConfig::Get()->m_TemplatesShowAllLanguageTemplatesInList = true;
    frame_->FillTemplateTree(nullptr);
    wxTreeCtrl* tree = frame_->GetTemplateTree();
    wxTreeItemIdValue cookie;
    const wxTreeItemId first = tree->GetFirstChild(tree->GetRootItem(), cookie);
    ASSERT_TRUE(first.IsOk());
    // What the expand handler records.
    wxTreeEvent expanded(wxEVT_TREE_ITEM_EXPANDED, tree, first);
    tree->GetEventHandler()->ProcessEvent(expanded);
    EXPECT_TRUE(zvTemplateStore::IsExpanded(&cpp_));
    EXPECT_FALSE(zvTemplateStore::IsExpanded(&python_));
    wxTreeEvent collapsed(wxEVT_TREE_ITEM_COLLAPSED, tree, first);
    tree->GetEventHandler()->ProcessEvent(collapsed);
    EXPECT_FALSE(zvTemplateStore::IsExpanded(&cpp_));
    zvConfig::Get()->m_TemplatesShowAllLanguageTemplatesInList = false;
}

TEST_F(TemplateListTest, ActivatingAGroupInsertsNothing)
{
    static int inserted = 0;
    inserted = 0;
    zvTemplateStore::g_insertRecorder = [](zvView*, TemplateData*, int64_t, int64_t) { ++inserted; };
    zvConfig::Get()->m_TemplatesShowAllLanguageTemplatesInList = true;
    frame_->FillTemplateTree(nullptr);
    wxTreeCtrl* tree = frame_->GetTemplateTree();
    wxTreeItemIdValue cookie;
    frame_->InsertTemplateFromTree(tree->GetFirstChild(tree->GetRootItem(), cookie));
    EXPECT_EQ(inserted, 0);

    // A template under a group goes to the current view with its selection.
    Open(MakeFile("t.cpp", "int x;\n"));
    TemplateData data;
    data.name = "loop";
    data.group = &cpp_;
    const wxTreeItemId item = frame_->AddTemplateNode(tree->GetFirstChild(tree->GetRootItem(), cookie), &data);
    frame_->InsertTemplateFromTree(item);
    EXPECT_EQ(inserted, 1);
    zvTemplateStore::g_insertRecorder = nullptr;
    zvConfig::Get()->m_TemplatesShowAllLanguageTemplatesInList = false;
}

} // namespace
