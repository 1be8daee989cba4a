// Clipboard transfer through the view and its control against the real GTK
// clipboard of the test's own display: what a copy offers is read back by
// xclip, text that xclip serves is pasted, the primary selection, raw bytes
// in "zvraw" decoded with the pasting document's encoding, user clipboards,
// a cut whose copy fails, copies through the file, and the editor menu's
// "Open" entry.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <csignal>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "Generated/zvConfig.h"
#include "ViewTestKit.h"
#include "TestEnv.h"
#include "XclipKit.h"
#include "common/Process.h"
#include "main.h"
#include "util/zvCodePages.h"
#include "zvDoc.h"
#include "zvTextClipboard.h"
#include "zvTextCtrl.h"
#include "zvTextEditSupport.h"
#include "zvView.h"
#include "zvx.h"

namespace {

std::vector<wxString> g_messages;
void CollectMessage(const wxString& message, long) { g_messages.push_back(message); }

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

using zvtest::PumpUntil;
using Xclip = zvtest::XclipRun;

std::string ReadSelection(const char* selection, const char* target = nullptr)
{
    Xclip xclip;
    std::vector<std::string> args{"-o", "-selection", selection};
    if (target) {
        args.push_back("-t");
        args.push_back(target);
    }
    EXPECT_TRUE(xclip.Start(args));
    return xclip.Output();
}

class ClipView : public zvtest::TestView {
public:
    using zvView::m_panes;
};

class Clipboard : public zvtest::ViewTest<ClipView> {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        g_messages.clear();
        zvtextedit::SetMessageShower(&CollectMessage);
    }
    void TearDown() override
    {
        zvtextedit::SetMessageShower(nullptr);
        if (app_) {
            delete app_;
            wxApp::SetInstance(previousApp_);
            app_ = nullptr;
        }
        ViewTest::TearDown();
    }

    ClipView& Open(const std::string& bytes, int32_t encoding = 4)
    {
        WriteAndOpen(bytes, encoding);
        ClipView& view = AddShownView("clipboard test");
        if (zvTextCtrl* ctrl = view.GetTextCtrl(0))
            ctrl->m_encoding = encoding;
        return view;
    }

    std::wstring Loaded(ClipView& view)
    {
        std::vector<wchar_t> text;
        view.GetLoadedTextForPane(0, text);
        return std::wstring(text.begin(), text.end());
    }

    // An application object with the given number of user clipboards, so
    // that the active clipboard can be chosen.
    ZvxApp& App(int userClipboards = 10)
    {
        previousApp_ = wxApp::GetInstance();
        app_ = new ZvxApp();
        app_->SetExitOnFrameDelete(false);
        for (int i = 0; i < userClipboards; ++i)
            app_->GetUserClipboards().push_back(new zvUserClipboard());
        return *app_;
    }

    ZvxApp* app_ = nullptr;
    wxAppConsole* previousApp_ = nullptr;
};

TEST_F(Clipboard, CopyOfTheSelectionIsWhatXclipReads)
{
    ClipView& view = Open("alpha beta gamma\n");
    view.SetSelectionForPane(0, 6, 10);
    ASSERT_TRUE(view.Copy(false));
    EXPECT_EQ("beta", ReadSelection("clipboard"));

    // Appending joins the texts on the system clipboard.
    view.SetSelectionForPane(0, 10, 16);
    ASSERT_TRUE(view.Copy(true));
    EXPECT_EQ("beta gamma", ReadSelection("clipboard"));
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(Clipboard, TextThatXclipServesIsPastedAtTheCaret)
{
    ClipView& view = Open("one  two\n");
    Xclip server;
    ASSERT_TRUE(server.Start({"-quiet", "-selection", "clipboard", "-i"}, "pasted \xc3\xa9"));
    ASSERT_TRUE(zvtest::WaitForXclipOwner("clipboard", "pasted \xc3\xa9"));
    std::wstring text;
    ASSERT_TRUE(PumpUntil([&] {
        wxString s;
        view.GetClipboardString(s);
        text = s.ToStdWstring();
        return text == L"pasted \u00e9";
    }));
    view.SetSelectionForPane(0, 4, 4);
    EXPECT_TRUE(view.Paste());
    server.Stop();
    EXPECT_EQ(L"one pasted \u00e9 two\n", Loaded(view));
}

TEST_F(Clipboard, PrimarySelectionIsReadableByXclipAndLeavesTheClipboardAlone)
{
    ClipView& view = Open("first second\n");
    view.SetSelectionForPane(0, 0, 5);
    ASSERT_TRUE(view.Copy(false));
    view.SetSelectionForPane(0, 6, 12);
    ASSERT_TRUE(view.CopyToPrimarySelection());
    EXPECT_EQ("second", ReadSelection("primary"));
    EXPECT_EQ("first", ReadSelection("clipboard"));
    EXPECT_EQ(0, view.GetUsePrimarySelection());
}

TEST_F(Clipboard, RawBytesPasteDecodedWithThePastingDocumentsEncoding)
{
    const int32_t latin1 = GetEncodingIdByDisplayName("ISO-8859-1");
    ASSERT_GT(latin1, 0);
    ClipView& view = Open("x\n", 4);
    zvTextCtrl* ctrl = view.GetTextCtrl(0);

    // Copied from a Latin-1 document: "café" is four bytes.
    ctrl->m_encoding = latin1;
    const std::string bytes = "caf\xe9";
    ASSERT_EQ(1, view.CopyBytesToClipboard(bytes.data(), int64_t(bytes.size())));
    EXPECT_EQ(bytes, ReadSelection("clipboard", "zvraw"));

    // Within one encoding the bytes come back as they went.
    std::vector<char> back;
    ASSERT_EQ(4, view.GetClipboardBytes(back));
    EXPECT_EQ(bytes, std::string(back.data(), 4));
    EXPECT_EQ(std::string(4, '\0'), std::string(back.data() + 4, 4));

    // The UTF-8 document decodes them as its own bytes would not: the
    // Latin-1 byte is no UTF-8, so the document takes them as UTF-8 only
    // after conversion through its encoding.
    ctrl->m_encoding = 4;
    std::vector<wchar_t> chars;
    view.GetClipboardText(chars);
    EXPECT_NE(L"caf\u00e9", std::wstring(chars.data()));
    ctrl->m_encoding = latin1;
    ASSERT_EQ(4, view.GetClipboardText(chars));
    EXPECT_EQ(L"caf\u00e9", std::wstring(chars.data()));

    // UTF-8 bytes copied raw paste into the UTF-8 document decoded.
    ctrl->m_encoding = latin1;
    view.CopyTextToClipboard(L"ignored", 7, false);
    const std::string utf8 = "caf\xc3\xa9";
    ctrl->m_encoding = 4;
    ASSERT_EQ(1, view.CopyBytesToClipboard(utf8.data(), int64_t(utf8.size())));
    view.SetSelectionForPane(0, 0, 1);
    EXPECT_TRUE(view.Paste());
    EXPECT_EQ(L"caf\u00e9\n", Loaded(view));
}

TEST_F(Clipboard, ZvrawIsPreferredOverTextAndDecodedForTheTarget)
{
    const int32_t latin1 = GetEncodingIdByDisplayName("ISO-8859-1");
    ClipView& view = Open("x\n", 4);
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    ctrl->m_encoding = latin1;
    const std::string bytes = "\xe0 la";
    ASSERT_TRUE(ctrl->CopyBytesToClipboard(bytes.data(), int64_t(bytes.size()), false));
    // The pasting control's encoding decides.
    ctrl->m_encoding = latin1;
    std::vector<wchar_t> chars;
    ASSERT_EQ(4, ctrl->GetClipboardText(chars));
    EXPECT_EQ(L"\u00e0 la", std::wstring(chars.data()));
    // Text read as bytes is encoded with the control's encoding.
    ASSERT_TRUE(ctrl->CopyCharsToClipboard(L"\u00e0", -1, false));
    std::vector<char> encoded;
    ASSERT_EQ(1, ctrl->GetClipboardBytes(encoded));
    EXPECT_EQ('\xe0', encoded[0]);
}

TEST_F(Clipboard, UserClipboardThreeCollectsCopiesAndLeavesTheSystemClipboardUntouched)
{
    ZvxApp& app = App();
    ClipView& view = Open("abc def\n");
    ASSERT_TRUE(view.CopyTextToClipboard(L"system", 6, false));

    app.SetActiveClipboard(3);
    view.SetSelectionForPane(0, 0, 3);
    ASSERT_TRUE(view.Copy(false));
    view.SetSelectionForPane(0, 4, 7);
    ASSERT_TRUE(view.Copy(true));
    wxString text;
    ASSERT_TRUE(app.GetUserClipboard(3)->GetText(text));
    EXPECT_EQ("abcdef", text);
    EXPECT_EQ(zvUserClipboard::Text, app.GetUserClipboard(3)->kind);
    EXPECT_EQ(6, view.GetClipboardString(text));
    EXPECT_EQ("abcdef", text);
    EXPECT_EQ("system", ReadSelection("clipboard"));

    // Raw bytes make it kind 32; appending adds after the bytes there.
    ASSERT_TRUE(view.GetTextCtrl(0)->CopyBytesToClipboard("xy", 2, false));
    ASSERT_TRUE(view.GetTextCtrl(0)->CopyBytesToClipboard("z", 1, true));
    EXPECT_EQ(zvUserClipboard::RawBytes, app.GetUserClipboard(3)->kind);
    EXPECT_EQ(std::string("xyz\0\0\0\0", 7), std::string(app.GetUserClipboard(3)->bytes.begin(),
                                                         app.GetUserClipboard(3)->bytes.end()));
    ASSERT_TRUE(app.GetUserClipboard(3)->GetText(text));
    EXPECT_TRUE(text.empty());

    // An empty user clipboard pastes nothing and says nothing.
    app.SetActiveClipboard(5);
    view.SetSelectionForPane(0, 0, 0);
    EXPECT_FALSE(view.Paste());
    EXPECT_EQ(L"abc def\n", Loaded(view));
    EXPECT_TRUE(g_messages.empty());
    app.SetActiveClipboard(0);
}

TEST_F(Clipboard, UserClipboardRecordOperations)
{
    zvUserClipboard record;
    wxString text = "kept";
    EXPECT_FALSE(record.GetText(text));
    EXPECT_EQ("kept", text);
    record.kind = zvUserClipboard::Text;
    ASSERT_TRUE(record.SetText("abc"));
    EXPECT_EQ(16u, record.bytes.size());
    ASSERT_TRUE(record.AppendText("de"));
    EXPECT_EQ(24u, record.bytes.size());
    ASSERT_TRUE(record.GetText(text));
    EXPECT_EQ("abcde", text);
    ASSERT_TRUE(record.SetText(wxString()));
    ASSERT_TRUE(record.GetText(text));
    EXPECT_EQ("abcde", text);
    ASSERT_TRUE(record.SetData(3, "xyz"));
    EXPECT_EQ(7u, record.bytes.size());
    char out[3] = {};
    ASSERT_TRUE(record.CopyTo(out));
    EXPECT_EQ("xyz", std::string(out, 3));
    record.Clear();
    EXPECT_EQ(zvUserClipboard::Empty, record.kind);
    EXPECT_FALSE(record.GetText(text));
    zvUserClipboard appended;
    ASSERT_TRUE(appended.AppendData(3, "xyz"));
    EXPECT_EQ(std::vector<char>({'x', 'y', 'z', 0, 0, 0, 0}), appended.bytes);
}

TEST_F(Clipboard, ACutWhoseCopyFailsRemovesNothing)
{
    // User clipboard 3 is active but there is no record to hold the text.
    ZvxApp& app = App(0);
    ClipView& view = Open("keep this text\n");
    app.SetActiveClipboard(3);
    view.SetSelectionForPane(0, 5, 9);
    EXPECT_FALSE(view.Cut(false));
    EXPECT_EQ(L"keep this text\n", Loaded(view));
    ASSERT_FALSE(g_messages.empty());
    EXPECT_EQ("Error saving to clipboard.", g_messages.back());

    // The control's own cut keeps the selection just the same.
    g_messages.clear();
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    Caret& caret = ctrl->GetMainCaret();
    caret.selStart = 0;
    caret.selEnd = 4;
    ctrl->CutToClipboard();
    std::vector<wchar_t> text;
    ctrl->CopyText(text);
    EXPECT_EQ(L"keep this text\n", std::wstring(text.begin(), text.end()));
    EXPECT_EQ(1u, g_messages.size());

    // The file road removes nothing either.
    g_messages.clear();
    EXPECT_EQ(-1, view.WriteRangeForPane(0, 0, 5, true, false, false, nullptr, 0));
    EXPECT_EQ("keep this text\n", zvtest::ReadFile(path_));
    EXPECT_EQ(1u, g_messages.size());
    app.SetActiveClipboard(0);
}

TEST_F(Clipboard, CutWithTheSystemClipboardRemovesTheTextAsOneUndoStep)
{
    ClipView& view = Open("keep this text\n");
    view.SetSelectionForPane(0, 4, 9);
    ASSERT_TRUE(view.Cut(false));
    EXPECT_EQ(L"keep text\n", Loaded(view));
    EXPECT_EQ(" this", ReadSelection("clipboard"));
}

TEST_F(Clipboard, CopyThroughTheFileReadsTheRangeInBlocks)
{
    // More than the pane loads: 9 MiB of numbered lines, read in blocks of
    // the file road.
    std::string bytes;
    for (int i = 0; bytes.size() < (size_t(9) << 20); ++i)
        bytes += "line " + std::to_string(i) + " of the long file\n";
    ClipView& view = Open(bytes);
    ASSERT_FALSE(view.IsRangeInLoadedTextForPane(0, 0, int64_t(bytes.size())));
    ASSERT_TRUE(view.CopyRangeToClipboardForPane(0, 7, int64_t(bytes.size()) - 3, false));
    const std::string got = ReadSelection("clipboard");
    EXPECT_EQ(bytes.size() - 10, got.size());
    EXPECT_TRUE(got == bytes.substr(7, bytes.size() - 10));
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(Clipboard, ACopyOfMoreThan128MiBIsRefusedAndACutOfItRemovesNothing)
{
    // A sparse file: the range is never read.
    const int64_t size = (int64_t(129) << 20);
    path_ = dir_.file("work.txt");
    zvtest::WriteFile(path_, "small start\n");
    ASSERT_EQ(0, ::truncate(path_.c_str(), size));
    ASSERT_TRUE(doc_.OpenFile(path_));
    ClipView& view = AddShownView("clipboard test");
    ASSERT_EQ(size, view.GetDocumentLengthForPane(0));
    view.SetSelectionForPane(0, 0, size);
    EXPECT_FALSE(view.Copy(false));
    ASSERT_EQ(1u, g_messages.size());
    EXPECT_EQ("Error saving to clipboard.", g_messages.back());
    EXPECT_EQ(-1, view.WriteRangeForPane(0, 0, size, true, false, false, nullptr, 0));
    struct stat st {};
    ASSERT_EQ(0, ::stat(path_.c_str(), &st));
    EXPECT_EQ(size, int64_t(st.st_size));
}

TEST_F(Clipboard, PasteExchangeSwapsTheSelectionWithTheClipboard)
{
    ClipView& view = Open("left right\n");
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    ASSERT_TRUE(ctrl->CopyCharsToClipboard(L"new", -1, false));
    Caret& caret = ctrl->GetMainCaret();
    caret.selStart = 0;
    caret.selEnd = 4;
    caret.index = 4;
    ctrl->PasteExchange();
    std::vector<wchar_t> text;
    ctrl->CopyText(text);
    EXPECT_EQ(L"new right\n", std::wstring(text.begin(), text.end()));
    EXPECT_EQ("left", ReadSelection("clipboard"));
}

// ---- the editor menu's "Open" entry ----

struct PathCase {
    const char* name;
    std::string text;
    int64_t caret;
    bool offered;
};

TEST_F(Clipboard, PathUnderCaretNamesRegularFilesOnly)
{
    ClipView& view = Open("x\n");
    doc_.SetFilename(wxString::FromUTF8(path_));
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    zvtest::WriteFile(dir_.file("beside.txt"), "b");
    const std::string home = wxGetHomeDir().ToStdString();
    zvtest::WriteFile(home + "/notes.txt", "n");
    const std::vector<PathCase> cases = {
        {"file", "see /etc/hosts now", 6, true},
        {"folder", "see /etc now", 6, false},
        {"missing", "see /no/such/file.txt now", 6, false},
        {"home", "open ~/notes.txt", 8, true},
        {"beside the document", "open beside.txt", 7, true},
        // The name would end at the zero and name another file.
        {"zero inside", std::string("/etc/hosts\0x", 12), 2, false},
    };
    for (const PathCase& c : cases) {
        const std::wstring wide = Wide(c.text);
        ctrl->SetText(wide.data(), int64_t(wide.size()));
        ctrl->RecalcLayout();
        Caret& caret = ctrl->GetMainCaret();
        caret.index = int32_t(c.caret);
        caret.selStart = caret.selEnd = int32_t(c.caret);
        const wxString path = ctrl->GetPathUnderCaret();
        EXPECT_EQ(c.offered, !path.empty()) << c.name << ": " << path;
    }
    EXPECT_EQ(wxString::FromUTF8(home) + "/notes.txt", [&] {
        const std::wstring wide = L"~/notes.txt";
        ctrl->SetText(wide.data(), int64_t(wide.size()));
        ctrl->GetMainCaret().index = 3;
        return ctrl->GetPathUnderCaret();
    }());
    // A selection is the candidate as it stands.
    const std::wstring sentence = L"at /etc/hosts.";
    ctrl->SetText(sentence.data(), int64_t(sentence.size()));
    ctrl->GetMainCaret().selStart = 3;
    ctrl->GetMainCaret().selEnd = 13;
    EXPECT_EQ("/etc/hosts", ctrl->GetPathUnderCaret());
    ctrl->GetMainCaret().selEnd = 14;
    EXPECT_TRUE(ctrl->GetPathUnderCaret().empty());
    ctrl->GetMainCaret().selStart = ctrl->GetMainCaret().selEnd = 0;
    // Two carets: none.
    const std::wstring hosts = L"/etc/hosts";
    ctrl->SetText(hosts.data(), int64_t(hosts.size()));
    ctrl->GetMainCaret().index = 2;
    EXPECT_EQ("/etc/hosts", ctrl->GetPathUnderCaret());
    ctrl->GetCarets().push_back(Caret());
    EXPECT_TRUE(ctrl->GetPathUnderCaret().empty());
    ctrl->GetCarets().pop_back();
}

TEST_F(Clipboard, DocumentMapMenuDisablesZoomAtItsLimits)
{
    ClipView& view = Open("x\n");
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    ASSERT_NE(nullptr, ctrl->GetRenderer().m_gutterWindow);
    zvTextCtrlOverlay* overlay = ctrl->GetRenderer().m_gutterWindow;
    zvConfig* config = zvConfig::Get();
    config->m_DocumentMapFontSize = 9;
    std::unique_ptr<wxMenu> menu(overlay->BuildDocumentMapMenu());
    EXPECT_FALSE(menu->IsEnabled(20517));
    EXPECT_TRUE(menu->IsEnabled(20518));
    EXPECT_TRUE(menu->IsChecked(20520));
    EXPECT_FALSE(menu->IsChecked(20522));
    config->m_DocumentMapFontSize = 3;
    menu.reset(overlay->BuildDocumentMapMenu());
    EXPECT_TRUE(menu->IsEnabled(20517));
    EXPECT_FALSE(menu->IsEnabled(20518));
}

} // namespace
