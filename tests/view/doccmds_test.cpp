// The view's document commands on documents opened in a real main frame:
// rename (unsafe names refused, never over another file, the recent lists),
// revert, read-only, the changed-line moves, the document map's menu, the
// completion list's choice, the marks re-applied after a layout, and the
// incremental search with its status text.
#include <gtest/gtest.h>

#include "AppTestKit.h"

#include <sys/stat.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/filename.h>

#include <string>
#include <vector>

#include "Generated/SettingValues.h"
#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "commands/zvCommandIds.h"
#include "main.h"
#include "zvDoc.h"
#include "zvDocAsker.h"
#include "zvDocManager.h"
#include "zvTextCtrl.h"
#include "zvView.h"
#include "zvx.h"

namespace {

using AnsweringAsker = zvtest::RecordingAsker<wxYES>;

class DocCmds : public zvtest::FrameFixture<AnsweringAsker> {
protected:
    zvView* Open(const std::string& name, const std::string& bytes)
    {
        path_ = dir_.file(name);
        zvtest::WriteFile(path_, bytes);
        doc_ = static_cast<zvDocument*>(
            manager_->OpenDocumentEx(wxString::FromUTF8(path_), 0, 0, wxDOC_SILENT, false, true));
        if (!doc_ || doc_->GetViews().empty())
            return nullptr;
        view_ = doc_->GetViews().front();
        return view_;
    }
    std::string Text()
    {
        std::vector<wchar_t> text;
        view_->GetTextRange(text, 0, view_->GetDocumentLength());
        return wxString(text.data(), text.size()).utf8_str().data();
    }
    bool Send(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        return view_->ProcessEvent(event);
    }
    // Replaces [from, to) of the document through the view's one road.
    void Replace(int64_t from, int64_t to, const std::wstring& text)
    {
        ASSERT_TRUE(view_->ReplaceTextForPane(view_->GetActivePane(), text.data(), int64_t(text.size()), 1, false,
                                              0, from, to, false, 0, false));
    }
    wxString StatusMessage() { return frame_->GetStatusTexts().text[StatusTexts::Message]; }
    std::vector<wxString> RecentFileList()
    {
        wxArrayString list;
        SettingTextToStringList(list, zvConfig::Get()->ReadValue("Files", "Recent File List", "", false));
        return std::vector<wxString>(list.begin(), list.end());
    }
    std::vector<wxString> History()
    {
        std::vector<wxString> files;
        wxFileHistory* history = manager_->GetFileHistory();
        for (size_t i = 0; history && i < history->GetCount(); ++i)
            files.push_back(history->GetHistoryFile(i));
        return files;
    }

    std::string path_;
    zvDocument* doc_ = nullptr;
    zvView* view_ = nullptr;
};

wxString W(const std::string& s) { return wxString::FromUTF8(s); }

std::pair<int64_t, int64_t> Span(int64_t from, int64_t to) { return {from, to}; }

// ---- rename ------------------------------------------------------------------------------------

TEST_F(DocCmds, RenameRefusesUnsafeNamesAndNeverOverwrites)
{
    ASSERT_NE(nullptr, Open("notes.txt", "the text\n"));
    const std::string other = dir_.file("taken.txt");
    zvtest::WriteFile(other, "another file\n");
    ::mkdir(dir_.file("sub").c_str(), 0700);
    const struct {
        const char* why;
        wxString name;
    } refused[] = {
        {"empty", wxString()},
        {"its own name", "notes.txt"},
        {"a separator", "sub/moved.txt"},
        {"a separator at the front", "/tmp/moved.txt"},
        {"the parent folder", ".."},
        {"the folder itself", "."},
        {"a NUL inside", wxString("moved", 5) + wxUniChar(0) + "txt"},
        {"an existing file", "taken.txt"},
        {"an existing folder", "sub"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(0, zvView::RenameDocumentFile(doc_, c.name));
        EXPECT_EQ(W(path_), doc_->GetFilename());
        EXPECT_EQ("the text\n", zvtest::ReadFile(path_));
    }
    EXPECT_EQ("another file\n", zvtest::ReadFile(other));
    EXPECT_FALSE(wxFileName::FileExists(dir_.file("sub/moved.txt")));
    EXPECT_EQ(0, zvView::RenameDocumentFile(nullptr, "x.txt"));

    // A plain new name moves the file within its folder.
    EXPECT_EQ(1, zvView::RenameDocumentFile(doc_, "renamed.md"));
    const std::string moved = dir_.file("renamed.md");
    EXPECT_EQ(W(moved), doc_->GetFilename());
    EXPECT_EQ("renamed.md", doc_->GetTitle());
    EXPECT_FALSE(wxFileName::FileExists(W(path_)));
    EXPECT_EQ("the text\n", zvtest::ReadFile(moved));
    // The document still edits and saves its file under the new name.
    Replace(0, 3, L"THE");
    ASSERT_TRUE(doc_->Save());
    EXPECT_EQ("THE text\n", zvtest::ReadFile(moved));
}

TEST_F(DocCmds, RenameMovesOnlyTheRenamedEntryOfTheRecentLists)
{
    ASSERT_NE(nullptr, Open("old.txt", "x\n"));
    const std::string kept = dir_.file("kept.txt");
    zvtest::WriteFile(kept, "k\n");
    const wxString gone = W(dir_.file("gone-meanwhile.txt"));  // no such file
    wxArrayString stored;
    stored.Add(W(kept));
    stored.Add(W(path_));
    stored.Add(gone);
    wxString text;
    SettingStringListToText(stored, text);
    zvConfig::Get()->WriteValue("Files", "Recent File List", text, false);
    wxFileHistory* history = manager_->GetFileHistory();
    ASSERT_NE(nullptr, history);
    while (history->GetCount() > 0)
        history->RemoveFileFromHistory(0);
    history->AddFileToHistory(gone);
    history->AddFileToHistory(W(path_));
    history->AddFileToHistory(W(kept));

    // Renaming to its own name touches neither list.
    EXPECT_EQ(0, zvView::RenameDocumentFile(doc_, "old.txt"));
    EXPECT_EQ(3u, RecentFileList().size());
    EXPECT_EQ(3u, History().size());

    ASSERT_EQ(1, zvView::RenameDocumentFile(doc_, "new.txt"));
    const wxString renamed = W(dir_.file("new.txt"));
    EXPECT_EQ((std::vector<wxString>{renamed, W(kept), gone}), RecentFileList());
    EXPECT_EQ((std::vector<wxString>{renamed, W(kept), gone}), History());
}

// ---- revert, read-only ---------------------------------------------------------------------------

TEST_F(DocCmds, RevertGoesBackToTheFileUnlessRefused)
{
    ASSERT_NE(nullptr, Open("revert.txt", "one\ntwo\nthree\nfour\n"));
    Replace(0, 3, L"ONE");
    ASSERT_TRUE(doc_->IsModified());
    view_->GotoLine(2, 2);
    ASSERT_EQ(2, view_->GetCurrentLineNumber());
    ASSERT_EQ(2, view_->GetCurrentColumnNumber());

    // Refused: the edit, the caret and the undo history stay.
    asker_.answer = wxNO;
    Send(wxID_REVERT);
    EXPECT_EQ("ONE\ntwo\nthree\nfour\n", Text());
    EXPECT_EQ(1u, asker_.messages.size());
    EXPECT_EQ(2, view_->GetCurrentLineNumber());

    asker_.answer = wxYES;
    Send(wxID_REVERT);
    EXPECT_EQ("one\ntwo\nthree\nfour\n", Text());
    EXPECT_FALSE(doc_->IsModified());
    EXPECT_EQ(2, view_->GetCurrentLineNumber());
    EXPECT_EQ(2, view_->GetCurrentColumnNumber());
    // The history went with the edit: undo changes nothing.
    doc_->UndoOrRedo(view_, true);
    EXPECT_EQ("one\ntwo\nthree\nfour\n", Text());
}

TEST_F(DocCmds, ReadOnlyToggles)
{
    ASSERT_NE(nullptr, Open("ro.txt", "abc\n"));
    ASSERT_FALSE(doc_->IsReadOnly());
    Send(ID_READONLY);
    EXPECT_TRUE(doc_->IsReadOnly());
    Send(ID_READONLY);
    EXPECT_FALSE(doc_->IsReadOnly());
}

// ---- changed lines -------------------------------------------------------------------------------

TEST_F(DocCmds, ChangedLineMovesStopWhereNothingIsLeft)
{
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "line " + std::to_string(i) + "\n";  // 7 bytes each
    ASSERT_NE(nullptr, Open("changes.txt", text));
    Replace(3 * 7, 3 * 7 + 4, L"LINE");
    Replace(8 * 7, 8 * 7 + 4, L"LINE");
    view_->GotoLine(0, 0);

    Send(ID_NEXT_CHANGED_LINE);
    EXPECT_EQ(3, view_->GetCurrentLineNumber());
    Send(ID_NEXT_CHANGED_LINE);
    EXPECT_EQ(8, view_->GetCurrentLineNumber());
    // No changed line after the caret: it stays.
    Send(ID_NEXT_CHANGED_LINE);
    EXPECT_EQ(8, view_->GetCurrentLineNumber());
    Send(ID_PREV_CHANGED_LINE);
    EXPECT_EQ(3, view_->GetCurrentLineNumber());
    Send(ID_PREV_CHANGED_LINE);
    EXPECT_EQ(3, view_->GetCurrentLineNumber());
}

// ---- the document map's menu ---------------------------------------------------------------------

TEST_F(DocCmds, DocumentMapZoomSnapsToItsThreeSizes)
{
    const struct {
        int from;
        bool in;
        int to;
    } steps[] = {{3, true, 6}, {6, true, 9}, {9, true, 9}, {9, false, 6}, {6, false, 3}, {3, false, 3},
                 {5, true, 9}, {100, false, 9}, {1, true, 6}};
    for (const auto& s : steps)
        EXPECT_EQ(s.to, zvView::StepDocumentMapFontSize(s.from, s.in)) << s.from << (s.in ? " in" : " out");

    ASSERT_NE(nullptr, Open("map.txt", "abc\n"));
    zvTextCtrl* ctrl = view_->GetActiveTextCtrl();
    zvConfig* config = zvConfig::Get();
    config->WriteValue("Settings", "Document Map Font Size", "3", false);
    Send(ID_DOCMAP_ZOOM_IN);
    EXPECT_EQ(6, config->m_DocumentMapFontSize);
    EXPECT_EQ(6, ctrl->GetMapRenderer().m_mapFontSize);
    Send(ID_DOCMAP_ZOOM_IN);
    Send(ID_DOCMAP_ZOOM_IN);
    EXPECT_EQ(9, ctrl->GetMapRenderer().m_mapFontSize);
    Send(ID_DOCMAP_ZOOM_OUT);
    EXPECT_EQ(6, config->m_DocumentMapFontSize);
    EXPECT_EQ("6", config->ReadValue("Settings", "Document Map Font Size", "", false));
}

TEST_F(DocCmds, DocumentMapShowItemsFlipTheirSettingAndEveryMap)
{
    ASSERT_NE(nullptr, Open("map.txt", "abc\n"));
    zvTextCtrl* ctrl = view_->GetActiveTextCtrl();
    zvConfig* config = zvConfig::Get();
    const bool activeLine = config->m_DocumentMapShowActiveLine;
    Send(ID_DOCMAP_SHOW_ACTIVE_LINE);
    EXPECT_EQ(!activeLine, config->m_DocumentMapShowActiveLine);
    EXPECT_EQ(!activeLine, ctrl->GetMapRenderer().m_showActiveLine);
    const bool bookmarks = config->m_DocumentMapShowBookmarks;
    Send(ID_DOCMAP_SHOW_BOOKMARKS);
    EXPECT_EQ(!bookmarks, config->m_DocumentMapShowBookmarks);
    EXPECT_EQ(!bookmarks, ctrl->GetMapRenderer().m_showBookmarks);
    const bool folding = config->m_DocumentMapShowCodeFolding;
    Send(ID_DOCMAP_SHOW_CODE_FOLDING);
    EXPECT_EQ(!folding, config->m_DocumentMapShowCodeFolding);
    EXPECT_EQ(!folding, ctrl->GetMapRenderer().m_showFolding);
    const bool reposition = config->m_DocumentMapRepositionCaretOnClick;
    Send(ID_DOCMAP_REPOSITION_CARET);
    EXPECT_EQ(!reposition, config->m_DocumentMapRepositionCaretOnClick);

    config->m_DisplayDocMap = true;
    view_->ApplyDocumentMapSetting();
    ASSERT_TRUE(ctrl->IsMapShown());
    Send(ID_DOCMAP_CLOSE);
    EXPECT_FALSE(config->m_DisplayDocMap);
    EXPECT_FALSE(ctrl->IsMapShown());
}

// ---- pane notifications --------------------------------------------------------------------------

TEST_F(DocCmds, ChosenCompletionReplacesTheSelectionAndEmptiesTheList)
{
    ASSERT_NE(nullptr, Open("complete.txt", "alpha beta\n"));
    zvTextCtrl* ctrl = view_->GetActiveTextCtrl();
    view_->SetSelection(6, 10, true, true, false, false, false);
    zvView::CompletionCandidates() = {L"beta", L"betamax"};
    wxCommandEvent chosen(zvTextCtrl::GetInsertTextEventType(), ctrl->GetId());
    chosen.SetString("betamax");
    chosen.SetEventObject(ctrl);
    ctrl->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ("alpha betamax\n", Text());
    EXPECT_TRUE(zvView::CompletionCandidates().empty());

    // Delete carried as the event's key: one character goes.
    view_->SetSelection(0, 0, true, true, false, false, false);
    wxCommandEvent key(zvTextCtrl::GetInsertTextEventType(), ctrl->GetId());
    key.SetInt(WXK_DELETE);
    key.SetEventObject(ctrl);
    ctrl->GetEventHandler()->ProcessEvent(key);
    EXPECT_EQ("lpha betamax\n", Text());
}

TEST_F(DocCmds, LayoutReappliesHiddenLinesAndBookmarks)
{
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "row " + std::to_string(10 + i) + "\n";
    ASSERT_NE(nullptr, Open("marks.txt", text));
    zvConfig::Get()->m_ShowHideAllFiles = true;
    zvConfig::Get()->m_IndepentdentBookmarks = false;
    doc_->SetHiddenRanges({{3, 5}, {10, 12}});
    viewData& d = view_->GetPaneData(0);
    Bookmark mark;
    mark.line = 7;
    d.bookmarks.push_back(mark);

    // A fresh layout of the loaded text.
    ASSERT_TRUE(view_->ReadPaneSegment(0, 0, int64_t(text.size())));
    zvTextCtrl* ctrl = view_->GetTextCtrl(0);
    std::vector<int> hidden;
    for (int row = 0; row < 20; ++row)
        if (ctrl->IsLineHidden(ctrl->RowOfLineNumber(row)))
            hidden.push_back(row);
    EXPECT_EQ((std::vector<int>{3, 4, 5, 10, 11, 12}), hidden);
    EXPECT_TRUE(ctrl->m_lines[size_t(ctrl->RowOfLineNumber(7))].bookmark);
    EXPECT_FALSE(ctrl->m_lines[size_t(ctrl->RowOfLineNumber(6))].bookmark);

    // Not allowed for a document without a language: nothing is hidden.
    zvConfig::Get()->m_ShowHideAllFiles = false;
    ASSERT_TRUE(view_->ReadPaneSegment(0, 0, int64_t(text.size())));
    for (int row = 0; row < 20; ++row)
        EXPECT_FALSE(ctrl->IsLineHidden(ctrl->RowOfLineNumber(row))) << row;
}

// ---- incremental search --------------------------------------------------------------------------

TEST_F(DocCmds, IncrementalSearchSelectsWhileTypingAndDropsWhatMatchesNothing)
{
    ASSERT_NE(nullptr, Open("search.txt", "Alpha beta\nbeta Gamma beta\ngamma\n"));
    view_->SetSelection(6, 6, true, true, false, false, false);
    Send(ID_INCREMENTAL_SEARCH);
    ASSERT_TRUE(view_->IsIncrementalSearchActive());
    EXPECT_EQ("Incremental Search: ", StatusMessage());
    const auto selection = [this] {
        return std::make_pair(view_->GetSelectionStart(0), view_->GetSelectionEnd(0));
    };

    // "ga" occurs first at "Gamma" (case is not matched).
    EXPECT_TRUE(view_->IncrementalSearchKey('g'));
    EXPECT_TRUE(view_->IncrementalSearchKey('a'));
    EXPECT_EQ(Span(16, 18), selection());
    EXPECT_EQ("Incremental Search: ga", StatusMessage());
    // "gam" still matches there; "gamx" nowhere ahead: dropped, all stays.
    EXPECT_TRUE(view_->IncrementalSearchKey('m'));
    EXPECT_EQ(Span(16, 19), selection());
    EXPECT_TRUE(view_->IncrementalSearchKey('x'));
    EXPECT_EQ(Span(16, 19), selection());
    EXPECT_EQ("Incremental Search: gam", StatusMessage());
    // Backspace searches again from where the search began.
    EXPECT_TRUE(view_->IncrementalSearchKey(8));
    EXPECT_EQ(Span(16, 18), selection());
    EXPECT_TRUE(view_->IncrementalSearchKey(8));
    EXPECT_TRUE(view_->IncrementalSearchKey(8));
    EXPECT_EQ(Span(6, 6), selection());
    EXPECT_EQ("Incremental Search: ", StatusMessage());
    EXPECT_EQ("Alpha beta\nbeta Gamma beta\ngamma\n", Text());

    // The command again ends it and puts back the idle text.
    Send(ID_INCREMENTAL_SEARCH);
    EXPECT_FALSE(view_->IsIncrementalSearchActive());
    EXPECT_EQ("For Help, press F1", StatusMessage());
    EXPECT_FALSE(view_->IncrementalSearchKey('q'));
}

TEST_F(DocCmds, IncrementalSearchTakesTypingAndReturnOnlyEndsIt)
{
    ASSERT_NE(nullptr, Open("typing.txt", "one two\nthree two\n"));
    view_->SetSelection(0, 0, true, true, false, false, false);
    Send(ID_INCREMENTAL_SEARCH);
    // Characters typed and Backspace pressed go to the search, not the text.
    view_->TypeAtCarets('t', false);
    view_->TypeAtCarets('w', false);
    EXPECT_EQ(4, view_->GetSelectionStart(0));
    EXPECT_EQ(6, view_->GetSelectionEnd(0));
    EXPECT_TRUE(view_->DoKeyAction(WXK_BACK, 0));
    EXPECT_EQ("Incremental Search: t", StatusMessage());
    EXPECT_EQ("one two\nthree two\n", Text());
    // Return ends the search and breaks no line; the next one does.
    EXPECT_TRUE(view_->DoKeyAction(WXK_RETURN, 0));
    EXPECT_FALSE(view_->IsIncrementalSearchActive());
    EXPECT_EQ("one two\nthree two\n", Text());
    view_->SetSelection(3, 3, true, true, false, false, false);
    EXPECT_TRUE(view_->DoKeyAction(WXK_RETURN, 0));
    EXPECT_EQ("one\n two\nthree two\n", Text());
}

}  // namespace
