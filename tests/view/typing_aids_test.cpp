// Typing aids on a real pane: pairs and quotes closed and stepped over,
// closing tags in an HTML document, the input method's composition, a
// tentative template taken back, the quick-find box and completion list, and
// the words of the document offered for completion.
#include "type_support.h"

#include <wx/listbox.h>
#include <wx/textctrl.h>

#include "../ctrl/scan_support.h"
#include "zvQuickFindPanel.h"
#include "zvTextIme.h"
#include "zvUndo.h"

using namespace typetest;

namespace {

class TypingAids : public ViewFixture {
protected:
    static void TypeText(zvView& view, const std::wstring& text)
    {
        for (wchar_t c : text)
            view.TypeAtCarets(uint32_t(c), false);
    }
    static int64_t CaretIndex(zvView& view) { return view.GetTextCtrl(0)->CaretIndex(0); }
    static void SetCaret(zvView& view, int64_t offset)
    {
        view.SetSelection(offset, offset, true, true, false, false, false);
    }
    std::string WrittenBack(zvView& view)
    {
        EXPECT_TRUE(view.WriteBackPane(0));
        return File();
    }
    static void SetSetting(const char* key, bool on)
    {
        zvConfig::Get()->WriteValue("Settings", key, on ? "true" : "false", false);
    }
    // An HTML language of the tag kind, made once for the test program.
    static int32_t HtmlLanguage()
    {
        static const int32_t index = scantest::AddKindLanguage(scantest::Html(), 13);
        return index;
    }
    TypeView& OpenHtml(const std::string& bytes)
    {
        WriteAndOpen(bytes);
        doc_.SetLanguage(HtmlLanguage());
        TypeView& view = AddView();
        view.SetLanguageForPane(0, HtmlLanguage(), HtmlLanguage());
        return view;
    }
    static void Compose(zvView& view, const wxString& text)
    {
        zvTextCtrl* ctrl = view.GetTextCtrl(0);
        wxCommandEvent event(TEXT_COMPOSITION_EVENT, ctrl->GetId());
        event.SetEventObject(ctrl);
        event.SetString(text);
        event.SetInt(text.empty() ? 0 : 1);
        ctrl->GetEventHandler()->ProcessEvent(event);
    }
};

// ---- pairs and quotes -------------------------------------------------------------------------

TEST_F(TypingAids, AnOpeningParenthesisGetsItsPartnerAndTheClosingOneStepsOverIt)
{
    TypeView& view = Open("x\n");
    SetCaret(view, 1);
    TypeText(view, L"(");
    EXPECT_EQ(L"x()\n", Loaded(view));
    EXPECT_EQ(2, CaretIndex(view));
    EXPECT_EQ(2, view.GetPaneData(0).caretPos);
    TypeText(view, L"a)");
    EXPECT_EQ(L"x(a)\n", Loaded(view));
    EXPECT_EQ(4, CaretIndex(view));
    EXPECT_EQ("x(a)\n", WrittenBack(view));
}

TEST_F(TypingAids, AClosingCharacterTheCaretWasMovedPastIsTypedAgain)
{
    TypeView& view = Open("x\n");
    SetCaret(view, 1);
    TypeText(view, L"(");
    SetCaret(view, 3);  // past the ")"
    TypeText(view, L")");
    EXPECT_EQ(L"x())\n", Loaded(view));
    // A ")" that was never put in automatically is not stepped over either.
    SetCaret(view, 3);
    TypeText(view, L")");
    EXPECT_EQ(L"x()))\n", Loaded(view));
}

TEST_F(TypingAids, NestedPairsCloseFromTheInside)
{
    TypeView& view = Open("\n");
    SetCaret(view, 0);
    TypeText(view, L"([");
    EXPECT_EQ(L"([])\n", Loaded(view));
    TypeText(view, L"])");
    EXPECT_EQ(L"([])\n", Loaded(view));
    EXPECT_EQ(4, CaretIndex(view));
}

TEST_F(TypingAids, QuotesCloseAndAreTypedOver)
{
    TypeView& view = Open("\n");
    SetCaret(view, 0);
    TypeText(view, L"\"");
    EXPECT_EQ(L"\"\"\n", Loaded(view));
    EXPECT_EQ(1, CaretIndex(view));
    TypeText(view, L"ab\"");
    EXPECT_EQ(L"\"ab\"\n", Loaded(view));
    EXPECT_EQ(4, CaretIndex(view));
    EXPECT_EQ("\"ab\"\n", WrittenBack(view));
}

TEST_F(TypingAids, BackspaceBetweenAnAutomaticPairDeletesBothAndUndoes)
{
    TypeView& view = Open("x\n");
    SetCaret(view, 1);
    TypeText(view, L"(");
    ASSERT_EQ(L"x()\n", Loaded(view));
    EXPECT_TRUE(view.GetTextCtrl(0)->CheckAutoClosedChar(8, 0, false, 0));
    EXPECT_EQ(L"x\n", Loaded(view));
    EXPECT_EQ(1, CaretIndex(view));
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ("x()\n", WrittenBack(view));
}

TEST_F(TypingAids, NoPartnerWhenTheSwitchIsOffOrALetterFollows)
{
    TypeView& view = Open("ab\n");
    SetCaret(view, 1);
    TypeText(view, L"(");  // "b" follows
    EXPECT_EQ(L"a(b\n", Loaded(view));
    SetSetting("Brace Auto Complete", false);
    SetCaret(view, 4);
    TypeText(view, L"[");
    EXPECT_EQ(L"a(b[\n", Loaded(view));
}

// ---- closing tags -----------------------------------------------------------------------------

struct TagCase {
    const char* before;
    const wchar_t* typed;
    const wchar_t* after;
    int64_t caret;  // index after typing
};

TEST_F(TypingAids, ClosingTagsInAnHtmlDocument)
{
    const TagCase cases[] = {
        {"\n", L"<div>", L"<div></div>\n", 5},
        {"\n", L"<br>", L"<br>\n", 4},
        {"\n", L"<DIV class=a>", L"<DIV class=a></DIV>\n", 13},
        {"\n", L"<b/>", L"<b/>\n", 4},
        {"\n", L"</b>", L"</b>\n", 4},
        {"\n", L"<!-- <p -->", L"<!-- <p -->\n", 11},
        {"x\n", L"<i>", L"<i>x\n", 3},  // a letter follows the ">"
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " + " << wxString(c.typed).utf8_str().data());
        views_.clear();
        TypeView& view = OpenHtml(c.before);
        SetCaret(view, 0);
        TypeText(view, c.typed);
        EXPECT_EQ(std::wstring(c.after), Loaded(view));
        EXPECT_EQ(c.caret, CaretIndex(view));
    }
}

TEST_F(TypingAids, AClosingTagOnANewLineLeavesTheCaretOnTheEmptyLineBetween)
{
    SetSetting("HTML Close Tag on New Line", true);
    SetSetting("Auto Indent", false);
    TypeView& view = OpenHtml("\n");
    SetCaret(view, 0);
    TypeText(view, L"<ul>");
    EXPECT_EQ(L"<ul>\n\n</ul>\n", Loaded(view));
    EXPECT_EQ(5, CaretIndex(view));
}

TEST_F(TypingAids, NoClosingTagOutsideTagLanguages)
{
    TypeView& view = Open("\n");
    SetCaret(view, 0);
    TypeText(view, L"<div>");
    EXPECT_EQ(L"<div>\n", Loaded(view));
}

// ---- composition ------------------------------------------------------------------------------

TEST_F(TypingAids, ACompositionReplacesTheLastOneAndAnEmptyOneEndsIt)
{
    TypeView& view = Open("ab\n");
    SetCaret(view, 1);
    Compose(view, "k");
    EXPECT_EQ(L"akb\n", Loaded(view));
    Compose(view, "ka");
    EXPECT_EQ(L"akab\n", Loaded(view));
    EXPECT_TRUE(view.HasCompositionState());
    Compose(view, wxString());
    EXPECT_EQ(L"ab\n", Loaded(view));
    EXPECT_FALSE(view.HasCompositionState());
    EXPECT_EQ(0, view.m_composing);
    // The group closed: what is typed next is undone on its own.
    TypeText(view, L"Z");
    EXPECT_EQ("aZb\n", WrittenBack(view));
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ("ab\n", WrittenBack(view));
}

TEST_F(TypingAids, ACompositionReplacesTheSelectionAsOneUndoStep)
{
    TypeView& view = Open("abcd\n");
    view.SetSelection(1, 3, true, true, false, false, false);
    Compose(view, "x");
    EXPECT_EQ(L"axd\n", Loaded(view));
    Compose(view, wxString());
    EXPECT_EQ("ad\n", WrittenBack(view));
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ("abcd\n", WrittenBack(view));
}

TEST_F(TypingAids, ACompositionOnAReadOnlyDocumentShowsNothing)
{
    TypeView& view = Open("ab\n");
    doc_.m_readOnly = true;
    SetCaret(view, 1);
    Compose(view, "k");
    EXPECT_EQ(L"ab\n", Loaded(view));
}

// ---- tentative templates ----------------------------------------------------------------------

TEST_F(TypingAids, ATentativeTemplateIsTakenBackByOneUndoStep)
{
    TypeView& view = Open("ab\n");
    view.SetSelection(1, 1, true, true, false, false, false);
    const std::wstring tmpl = L"for (;;) {}";
    ASSERT_NE(0, view.ReplaceText(tmpl.data(), int64_t(tmpl.size()), 0, false, 0, 1, 1, false, 0, false));
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    ctrl->m_placeholders.mode = 2;
    EXPECT_EQ(1, ctrl->TakeBackTentativeTemplate());
    EXPECT_EQ(0, ctrl->m_placeholders.mode);
    EXPECT_EQ("ab\n", WrittenBack(view));
    EXPECT_FALSE(view.TakeBackTentativeTemplate());
    EXPECT_FALSE(view.WithdrawDeferredTemplate());
}

// ---- document map and the deleted-file question ----------------------------------------------

TEST_F(TypingAids, TheDocumentMapFollowsItsSettingInEveryPane)
{
    TypeView& view = Open("ab\n");
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    zvConfig::Get()->m_DisplayDocMap = !ctrl->m_mapShown;
    view.OpenQuickFindPanel();
    EXPECT_TRUE(view.ApplyDocumentMapSetting());
    EXPECT_EQ(zvConfig::Get()->m_DisplayDocMap, ctrl->m_mapShown);
    EXPECT_TRUE(view.HasQuickFindBar());  // opened again over the new layout
    EXPECT_FALSE(view.ApplyDocumentMapSetting());  // already as set
}

TEST_F(TypingAids, KeepingNoDeletedFileDoesNotThrowItsEditsAway)
{
    TypeView& view = Open("ab\n");
    SetCaret(view, 1);
    TypeText(view, L"x");
    doc_.Modify(true);
    wxCommandEvent answer(zvView::NotificationButtonEventType(), 10001);
    answer.SetInt(wxID_NO);
    view.ProcessEvent(answer);
    // Still marked changed, so that closing it asks to save; the edit
    // reached the working file.
    EXPECT_TRUE(doc_.IsModified());
    EXPECT_EQ("axb\n", File());
}

// ---- quick-find box and completion list -------------------------------------------------------

TEST_F(TypingAids, TheQuickFindBoxGivesItsTextWhenTakenAndClosesOnEscape)
{
    TypeView& view = Open("needle\n");
    EXPECT_EQ(wxString(), view.TakeQuickFindText());
    view.OpenQuickFindPanel();
    ASSERT_TRUE(view.HasQuickFindBar());
    auto* field = dynamic_cast<wxTextCtrl*>(view.GetQuickFindText());
    ASSERT_NE(nullptr, field);
    field->ChangeValue("find me");
    EXPECT_EQ(wxString("find me"), view.TakeQuickFindText());
    EXPECT_FALSE(view.HasQuickFindBar());

    view.OpenQuickFindPanel();
    field = dynamic_cast<wxTextCtrl*>(view.GetQuickFindText());
    ASSERT_NE(nullptr, field);
    wxKeyEvent escape(wxEVT_KEY_DOWN);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(field);
    field->GetEventHandler()->ProcessEvent(escape);
    wxTheApp->ProcessPendingEvents();
    EXPECT_FALSE(view.HasQuickFindBar());
}

TEST_F(TypingAids, TheCompletionListPreselectsTheFirstEntryWithThePrefix)
{
    TypeView& view = Open("ab\n");
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    int marker = 0;
    const std::vector<zvTextCtrl::CompletionEntry> entries = {
        {"Alpha", nullptr}, {"beta", nullptr}, {"Betamax", nullptr}, {"for", &marker}};
    EXPECT_TRUE(ctrl->ShowCompletionList(entries, "BET"));
    ASSERT_TRUE(ctrl->IsCompletionListShown());
    wxListBox* list = ctrl->m_completionList;
    ASSERT_EQ(4u, list->GetCount());
    EXPECT_EQ(1, list->GetSelection());
    EXPECT_EQ(wxString("[T] for"), list->GetString(3));
    EXPECT_EQ(&marker, list->GetClientData(3));
    // No entry with the prefix: the first one.
    EXPECT_TRUE(ctrl->ShowCompletionList(entries, "zz"));
    EXPECT_EQ(0, list->GetSelection());
    ctrl->CloseCompletionList();
}

// ---- word completion --------------------------------------------------------------------------

std::vector<std::wstring> Words(const std::vector<wchar_t>& matches)
{
    std::vector<std::wstring> words;
    size_t i = 0;
    while (i < matches.size() && matches[i] != 0) {
        std::wstring w;
        while (i < matches.size() && matches[i] != 0)
            w.push_back(matches[i++]);
        words.push_back(w);
        ++i;
    }
    return words;
}

TEST_F(TypingAids, CompletionPatternsEscapeWithTheCaretChar)
{
    struct Case {
        const char* prefix;
        wchar_t escape;
        bool dash;
        const wchar_t* pattern;
    } cases[] = {
        {"get", L'^', true, L"^ge^t[A-Z$#_'0-9^-]++"},
        {"a.b", L'^', false, L"^a^.^b[A-Z$#_'0-9]++"},
        {"p$x", L'^', false, L"p^$^x[A-Z$#_'0-9]++"},
        {"a.b", L'~', true, L"~a~.~b[A-Z$#_'0-9~-]++"},
        {"{T}", L'~', false, L"{T}[A-Z$#_'0-9]++"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(c.pattern), zvView::BuildCompletionPattern(c.prefix, c.escape, c.dash)) << c.prefix;
}

TEST_F(TypingAids, CompletionFindsTheDocumentsWordsBeforeTheCaret)
{
    TypeView& view = Open("alpha azbq a?bx alphabet beta alpine\nal");
    SetCaret(view, 39);
    std::vector<wchar_t> matches;
    ASSERT_TRUE(view.CollectWordCompletions(matches, "alp"));
    EXPECT_EQ(20000u, matches.size());
    EXPECT_EQ((std::vector<std::wstring>{L"alpha", L"alphabet", L"alpine"}), Words(matches));

    // Special characters of the prefix are matched as themselves, with the
    // default escape and with another one.
    ASSERT_TRUE(view.CollectWordCompletions(matches, "a?b"));
    EXPECT_EQ(std::vector<std::wstring>{L"a?bx"}, Words(matches));
    zvConfig::Get()->m_CaretChar = '~';
    ASSERT_TRUE(view.CollectWordCompletions(matches, "a?b"));
    EXPECT_EQ(std::vector<std::wstring>{L"a?bx"}, Words(matches));
    EXPECT_FALSE(view.CollectWordCompletions(matches, "zz"));
}

TEST_F(TypingAids, CompletionLooksOnlyAShortWayBack)
{
    std::string text = "early ";
    text += std::string(120000, ' ');
    text += "eager\n";
    TypeView& view = Open(text);
    SetCaret(view, int64_t(text.size()));
    std::vector<wchar_t> matches;
    ASSERT_TRUE(view.CollectWordCompletions(matches, "ea"));
    EXPECT_EQ(std::vector<std::wstring>{L"eager"}, Words(matches));
}

TEST(CompletionWords, SeenWordsAreOfferedOnce)
{
    std::vector<wchar_t> seen;
    int64_t used = 0;
    EXPECT_FALSE(zvView::AddUniqueCompletionWord(seen, used, "alpha"));
    EXPECT_EQ(7, used);
    EXPECT_FALSE(zvView::AddUniqueCompletionWord(seen, used, "alp"));
    EXPECT_TRUE(zvView::AddUniqueCompletionWord(seen, used, "alpha"));
    EXPECT_TRUE(zvView::AddUniqueCompletionWord(seen, used, "alp"));
    EXPECT_FALSE(zvView::AddUniqueCompletionWord(seen, used, "lph"));
    EXPECT_EQ(std::wstring(L" alpha alp lph "), std::wstring(seen.data(), size_t(used)));
    // Too long or empty: neither recorded nor seen.
    const wxString longWord(wxUniChar('w'), 1024);
    EXPECT_FALSE(zvView::AddUniqueCompletionWord(seen, used, longWord));
    EXPECT_FALSE(zvView::AddUniqueCompletionWord(seen, used, longWord));
    EXPECT_FALSE(zvView::AddUniqueCompletionWord(seen, used, ""));
    EXPECT_EQ(15, used);
    // The buffer grows as words come.
    for (int i = 0; i < 3000; ++i)
        zvView::AddUniqueCompletionWord(seen, used, wxString::Format("word%d", i));
    EXPECT_TRUE(zvView::AddUniqueCompletionWord(seen, used, "word2999"));
    EXPECT_GT(int64_t(seen.size()), used);
}

TEST_F(TypingAids, PrioritySortTakesExactPrefixesFirst)
{
    std::vector<wxString> priority, normal;
    EXPECT_TRUE(zvView::AddCompletionCandidate(priority, normal, "GetValue", "Get"));
    EXPECT_TRUE(zvView::AddCompletionCandidate(priority, normal, "getvalue", "Get"));
    EXPECT_TRUE(priority.empty());
    EXPECT_EQ(2u, normal.size());
    zvConfig::Get()->m_AutoCompletePrioritySort = true;
    priority.clear();
    normal.clear();
    EXPECT_TRUE(zvView::AddCompletionCandidate(priority, normal, "GetValue", "Get"));
    EXPECT_TRUE(zvView::AddCompletionCandidate(priority, normal, "getvalue", "Get"));
    EXPECT_FALSE(zvView::AddCompletionCandidate(priority, normal, wxString(wxUniChar('x'), 1024), "Get"));
    EXPECT_EQ(std::vector<wxString>{"GetValue"}, priority);
    EXPECT_EQ(std::vector<wxString>{"getvalue"}, normal);
}

} // namespace
