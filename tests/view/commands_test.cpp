// The view's command table and its own events: commands sent to a view with
// a document and panes reach their handlers, the guards refuse or skip,
// key rows read Shift live, the notification bar's answers, the word at the
// caret, insert mode and the multi-caret test.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <memory>
#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "ViewTestKit.h"
#include "TestEnv.h"
#include "commands/zvCommandIds.h"
#include "zvDoc.h"
#include "zvDocAsker.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

wxString W(const std::string& s) { return wxString::FromUTF8(s); }

class QuietAsker : public zvDocAsker {
public:
    int Message(const wxString&, const wxString&, long) override { return wxOK; }
};

class CmdDoc : public zvDocument {
public:
    using zvDocument::m_lineTerminator;
    using zvDocument::m_readOnly;
    bool OpenFile(const std::string& path)
    {
        SetEncoding(4);
        m_lineTerminator = 1;
        SetFilename(W(path), false);
        return GetFile().Open(W(path).wc_str(), wxFile::read_write);
    }
};

class CmdView : public zvtest::TestView {
public:
    using zvView::m_incSearchActive;
    using zvView::m_incSearchHeld;
    using zvView::m_incSearchText;
    // Sends a menu command as the document window would.
    bool Send(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        return ProcessEvent(event);
    }
};

class Commands : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = zvtest::BeginViewTest(dir_.file("zvx.conf"), &asker_);
    }
    void TearDown() override
    {
        view_.reset();
        zvtest::EndViewTest(previous_);
    }
    CmdView& Open(const std::string& bytes)
    {
        path_ = dir_.file("work.txt");
        zvtest::WriteFile(path_, bytes);
        EXPECT_TRUE(doc_.OpenFile(path_));
        view_ = std::make_unique<CmdView>();
        view_->Attach(&doc_);
        view_->SetFrame(new zvMDIChildFrame(nullptr, "command test"));
        EXPECT_TRUE(view_->CreatePaneControl(0));
        EXPECT_TRUE(view_->ReadPaneSegment(0, 0, int64_t(bytes.size())));
        view_->GetFrame()->Show();
        return *view_;
    }
    // Gives the pane's control the keyboard focus; false when the display
    // gives none.
    bool FocusPane(int pane = 0)
    {
        zvTextCtrl* ctrl = view_->GetTextCtrl(pane);
        ctrl->SetFocus();
        zvtest::PumpUntil([ctrl] { return wxWindow::FindFocus() == ctrl; });
        return wxWindow::FindFocus() == ctrl;
    }
    std::wstring Loaded(int pane = 0)
    {
        std::vector<wchar_t> text;
        view_->GetLoadedTextForPane(pane, text);
        return std::wstring(text.begin(), text.end());
    }

    zvtest::ScopedHome home_;
    zvtest::TempDir dir_;
    QuietAsker asker_;
    zvDocAsker* previous_ = nullptr;
    std::string path_;
    CmdDoc doc_;
    std::unique_ptr<CmdView> view_;
};

TEST_F(Commands, TableRowsReachTheirOperations)
{
    CmdView& view = Open("alpha beta gamma\nsecond line\n");
    // Word wrap toggles through the table and back.
    const bool wrapped = view.IsWordWrap();
    EXPECT_TRUE(view.Send(ID_WORD_WRAP));
    EXPECT_NE(wrapped, view.IsWordWrap());
    EXPECT_TRUE(view.Send(ID_WORD_WRAP));
    EXPECT_EQ(wrapped, view.IsWordWrap());

    // The caret rows act on the pane's carets.
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    ctrl->SetCaretSelection(0, 0, 0, true, true, false);
    for (int k = 1; k <= 2; ++k) {
        ctrl->AddCaret();
        ctrl->SetCaretSelection(6 * k, 6 * k, k, true, true, false);
    }
    view.SyncCaretListForPane(0);
    ASSERT_EQ(3, ctrl->CaretCount());
    EXPECT_TRUE(view.Send(ID_REMOVE_LAST_CARET));
    EXPECT_EQ(2, ctrl->CaretCount());
    EXPECT_TRUE(view.Send(ID_REMOVE_ALL_CARETS));
    EXPECT_EQ(1, ctrl->CaretCount());
    EXPECT_TRUE(view.Send(ID_REMOVE_LAST_CARET));  // one caret stays
    EXPECT_EQ(1, ctrl->CaretCount());
}

TEST_F(Commands, ReformatRowsStoreTheirAlignmentFirst)
{
    CmdView& view = Open("text\n");
    const struct {
        int id;
        const char* stored;
    } cases[] = {
        {ID_EDIT_REFORMAT_LEFT, "0"},  {ID_EDIT_REFORMAT_RIGHT, "2"}, {ID_EDIT_REFORMAT_CENTER, "1"},
        {ID_EDIT_REFORMAT_FILL, "3"},  {ID_EDIT_REFORMAT, "3"},  // keeps the stored value
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(view.Send(c.id)) << c.id;
        EXPECT_EQ(c.stored, zvConfig::Get()->ReadValue("ReformattingOptions", "AlignmentValue", "-", false))
            << c.id;
    }
}

TEST_F(Commands, NextPaneSwitchesBetweenTheTwoPanes)
{
    CmdView& view = Open("one\ntwo\n");
    EXPECT_TRUE(view.Send(ID_NEXT_PANE));
    EXPECT_EQ(0, view.GetActivePane());  // not split: stays
    ASSERT_TRUE(view.CreatePaneControl(1));
    view.Split();
    EXPECT_TRUE(view.Send(ID_NEXT_PANE));
    EXPECT_EQ(1, view.GetActivePane());
    EXPECT_TRUE(view.Send(ID_NEXT_PANE));
    EXPECT_EQ(0, view.GetActivePane());
}

TEST_F(Commands, GuardsRefuseReadOnlyAndHexAndEndPendingTemplates)
{
    CmdView& view = Open("abc\n");
    const unsigned R = zvView::kGuardReadOnly, H = zvView::kGuardHex, K = zvView::kGuardRefocus,
                   C = zvView::kGuardPending;
    const struct {
        const char* name;
        unsigned guards;
        bool readOnly;
        bool hex;
        bool passes;
    } cases[] = {
        {"no guards", 0, true, true, true},
        {"read-only refused", R | H | K, true, false, false},
        {"hex refused", R | H | K, false, true, false},
        {"hex allowed without H", R | K, false, true, true},
        {"read-only allowed without R", H | K, true, false, true},
        {"writable text passes", C | R | H | K, false, false, true},
    };
    for (const auto& c : cases) {
        doc_.m_readOnly = c.readOnly;
        view.GetPaneData(0).hexMode = c.hex ? 1 : 0;
        wxCommandEvent event(wxEVT_MENU, ID_DELETE_LINE);
        EXPECT_EQ(c.passes, view.PassCommandGuards(event, c.guards)) << c.name;
        EXPECT_FALSE(event.GetSkipped()) << c.name;
    }
    doc_.m_readOnly = false;
    view.GetPaneData(0).hexMode = 0;
}

TEST_F(Commands, FocusGuardKnowsTheEditorsWindows)
{
    CmdView& view = Open("abc\n");
    wxTextCtrl* field = new wxTextCtrl(view.GetFrame(), wxID_ANY);
    EXPECT_TRUE(zvView::IsCommandFocusWindow(view.GetTextCtrl(0)));
    EXPECT_FALSE(zvView::IsCommandFocusWindow(field));
    EXPECT_FALSE(zvView::IsCommandFocusWindow(view.GetFrame()));
    EXPECT_FALSE(zvView::IsCommandFocusWindow(nullptr));
}

TEST_F(Commands, FocusElsewhereSkipsCopyUndoAndRedo)
{
    CmdView& view = Open("abc\n");
    wxTextCtrl* field = new wxTextCtrl(view.GetFrame(), wxID_ANY, "field text");
    field->SetFocus();
    zvtest::PumpUntil([field] { return wxWindow::FindFocus() == field; });
    if (zvView::IsCommandFocusWindow(wxWindow::FindFocus()))
        GTEST_SKIP() << "the display left the focus in the editor";
    view.SetSelection(1, 1, true, true, false, false, false);
    view.TypeAtCarets('X', false);
    ASSERT_EQ(L"aXbc\n", Loaded());
    // Skipped: the focused field (or the main frame) gets these instead.
    for (int id : {int(wxID_COPY), int(wxID_CUT), int(wxID_PASTE), int(ID_EDIT_UNDO), int(ID_EDIT_REDO),
                   int(wxID_SELECTALL)})
        EXPECT_FALSE(view.Send(id)) << id;
    EXPECT_EQ(L"aXbc\n", Loaded());
    // Commands without the focus guard still run.
    EXPECT_TRUE(view.Send(ID_WORD_WRAP));
}

TEST_F(Commands, UndoAndRedoWithTheFocusInThePane)
{
    CmdView& view = Open("abc\n");
    if (!FocusPane())
        GTEST_SKIP() << "the display gives no keyboard focus";
    view.SetSelection(1, 1, true, true, false, false, false);
    view.TypeAtCarets('X', false);
    ASSERT_EQ(L"aXbc\n", Loaded());
    EXPECT_TRUE(view.Send(ID_EDIT_UNDO));
    view.WriteBackPane(0);
    EXPECT_EQ("abc\n", zvtest::ReadFile(path_));
    EXPECT_TRUE(view.Send(ID_EDIT_REDO));
    view.WriteBackPane(0);
    EXPECT_EQ("aXbc\n", zvtest::ReadFile(path_));
    EXPECT_EQ(view.GetTextCtrl(0), wxWindow::FindFocus());
}

TEST_F(Commands, KeyRowsReadShiftAsTheKeyboardHoldsIt)
{
    Open("abc\n");
    EXPECT_FALSE(zvView::IsShiftKeyDown());
    wxUIActionSimulator sim;
    if (!sim.KeyDown(WXK_SHIFT))
        GTEST_SKIP() << "no key simulation on this display";
    zvtest::PumpUntil([] { return zvView::IsShiftKeyDown(); });
    const bool held = zvView::IsShiftKeyDown();
    sim.KeyUp(WXK_SHIFT);
    zvtest::PumpUntil([] { return !zvView::IsShiftKeyDown(); });
    if (!held)
        GTEST_SKIP() << "the display does not report simulated keys";
    EXPECT_FALSE(zvView::IsShiftKeyDown());
}

TEST_F(Commands, KeyRowsAreTakenByTheView)
{
    CmdView& view = Open("abc\n");
    for (int id : {int(ID_UP_ARROW), int(ID_DOWN_ARROW), int(ID_LEFT_ARROW), int(ID_RIGHT_ARROW), int(ID_PAGE_UP),
                   int(ID_PAGE_DOWN), int(ID_BACKSPACE), int(ID_DELETE)})
        EXPECT_TRUE(view.Send(id)) << id;
    // A command the view does not know goes on.
    EXPECT_FALSE(view.Send(ID_ABOUT));
}

TEST_F(Commands, WordAroundAPosition)
{
    const wchar_t* html = L" \t<>/=\"'";
    const struct {
        const wchar_t* text;
        int64_t pos;
        const wchar_t* delimiters;
        bool tags;
        const wchar_t* word;
        int64_t start;
    } cases[] = {
        {L"</div>", 5, html, true, L"</div", 0},
        {L"</div>", 5, html, false, L"div", 2},
        {L"a foo_bar+baz", 5, nullptr, false, L"foo_bar", 2},
        {L"x{name}y", 3, L" ", false, L"name", 2},
        {L"one\ntwo", 3, nullptr, false, L"one", 0},
        {L"one\ntwo", 4, nullptr, false, L"two", 4},
        {L"caf\u00e9s here", 2, nullptr, false, L"caf\u00e9s", 0},
        {L"  ", 1, nullptr, false, L"", 1},
        {L"", 0, nullptr, false, L"", 0},
    };
    for (const auto& c : cases) {
        int64_t start = -9;
        const wxString word = zvView::WordAroundIndex(c.text, c.pos, c.delimiters, c.tags, start);
        EXPECT_EQ(wxString(c.word), word) << wxString(c.text) << " at " << c.pos;
        EXPECT_EQ(c.start, start) << wxString(c.text) << " at " << c.pos;
    }
}

TEST_F(Commands, WordAtTheCaretOfThePane)
{
    CmdView& view = Open("first secondword third\n");
    view.GetTextCtrl(0)->SetCaretSelection(9, 9, 0, true, true, false);
    int64_t start = -1;
    EXPECT_EQ("secondword", view.GetWordAtCaret(start, true));
    EXPECT_EQ(6, start);
    // No templates are known: no word names one.
    EXPECT_EQ("", view.GetTemplateWordAtCaret(start));
}

TEST_F(Commands, InsertModeToggleAndItsLock)
{
    CmdView& view = Open("abc\n");
    zvConfig::Get()->WriteValue("Settings", "InsertMode", "true", false);
    zvConfig::Get()->m_LockInsertMode = false;
    EXPECT_TRUE(view.ToggleInsertMode());
    EXPECT_FALSE(view.IsInsertMode());
    EXPECT_EQ("false", zvConfig::Get()->ReadValue("Settings", "InsertMode", "", false));
    zvConfig::Get()->m_LockInsertMode = true;
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(view.ToggleInsertMode());
        EXPECT_TRUE(view.IsInsertMode());
    }
}

TEST_F(Commands, MultiCaretIsRefusedInHexAndColumnModeAndWhenSwitchedOff)
{
    CmdView& view = Open("abc\n");
    EXPECT_TRUE(view.IsMultiCaretAllowed());
    view.GetPaneData(0).hexMode = 1;
    EXPECT_FALSE(view.IsMultiCaretAllowed());
    view.GetPaneData(0).hexMode = 0;
    view.GetPaneData(0).columnMode = 1;
    EXPECT_FALSE(view.IsMultiCaretAllowed());
    view.GetPaneData(0).columnMode = 0;
    zvConfig::Get()->WriteValue("Settings", "Multi caret mode", "false", false);
    EXPECT_FALSE(view.IsMultiCaretAllowed());
}

TEST_F(Commands, IncrementalSearchEndsOnFocusLossUnlessHeld)
{
    CmdView& view = Open("abc\n");
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    auto loseFocus = [ctrl] {
        wxFocusEvent lost(wxEVT_KILL_FOCUS, ctrl->GetId());
        lost.SetEventObject(ctrl);
        ctrl->GetEventHandler()->ProcessEvent(lost);
    };
    view.m_incSearchActive = 1;
    view.m_incSearchHeld = 1;
    view.m_incSearchText = "ab";
    loseFocus();
    EXPECT_EQ(1, view.m_incSearchActive);
    view.m_incSearchHeld = 0;
    loseFocus();
    EXPECT_EQ(0, view.m_incSearchActive);
    EXPECT_TRUE(view.m_incSearchText.empty());
}

TEST_F(Commands, NotificationAnswersChangeOnlyTheWriteBits)
{
    CmdView& view = Open("abc\n");
    ASSERT_EQ(0, ::chmod(path_.c_str(), 0640));
    zvConfig::Get()->m_ChangeReadOnly = true;
    auto answer = [&view](int kind, int button) {
        wxCommandEvent event(zvView::NotificationButtonEventType(), kind);
        event.SetInt(button);
        return view.ProcessEvent(event);
    };
    auto mode = [this] {
        struct stat st{};
        ::stat(path_.c_str(), &st);
        return st.st_mode & 07777;
    };
    // (The document follows a file it cannot write only when it may
    // write anyway, as root does.)
    const bool root = ::geteuid() == 0;
    EXPECT_TRUE(answer(10004, wxID_YES));
    EXPECT_EQ(0440u, mode());
    if (root) {
        EXPECT_TRUE(doc_.IsReadOnly());
    }
    EXPECT_TRUE(answer(10003, wxID_YES));
    EXPECT_EQ(0200u, mode() & 0200);
    EXPECT_EQ(0u, mode() & 0007);  // never opened to others
    EXPECT_FALSE(doc_.IsReadOnly());
    // "No" leaves the file and the state alone; an unknown kind only moves
    // the focus.
    EXPECT_TRUE(answer(10004, wxID_NO));
    EXPECT_FALSE(doc_.IsReadOnly());
    EXPECT_TRUE(answer(12345, wxID_YES));
    EXPECT_FALSE(doc_.IsReadOnly());
    EXPECT_EQ(L"abc\n", Loaded());
}

}  // namespace
