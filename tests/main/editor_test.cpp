// What a user does first: two files open in tabs of one frame, the C file
// in colour with line numbers under the menu bar and above the status bar;
// typing and Ctrl+S save exactly the typed text; a split shows two panes;
// the frame closes. Then the same with the real program, and a file of a
// gigabyte that opens without being read whole.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <fcntl.h>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "AppTestKit.h"
#include "ProgramRun.h"
#include "TestEnv.h"
#include "commands/zvCommandIds.h"
#include "commands/zvCommandTable.h"
#include "commands/zvKeyMap.h"
#include "main.h"
#include "zvBuiltInWordfiles.h"
#include "zvDoc.h"
#include "zvDocAsker.h"
#include "zvLangSyntax.h"
#include "zvMDIChildFrame.h"
#include "zvOpenFileEvent.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

wxString W(const std::string& s) { return wxString::FromUTF8(s); }

const char kCFile[] =
    "/* a comment */\n"
    "#include <stdio.h>\n"
    "int main(void)\n"
    "{\n"
    "    const char* text = \"hello\";\n"
    "    return printf(\"%s\\n\", text);\n"
    "}\n";

std::string ScreenshotDir()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const char* root = std::getenv("ZVXROOT");
    const std::string dir = std::string(root ? root : ".") + "/test-screenshots";
    wxFileName::Mkdir(W(dir), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return dir;
}

// The screen's pixels inside `rect` (screen coordinates).
wxImage Grab(const wxRect& rect)
{
    wxBitmap bitmap(rect.width, rect.height, 24);
    {
        wxScreenDC screen;
        wxMemoryDC dc(bitmap);
        dc.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    }
    return bitmap.ConvertToImage();
}

// Distinct strongly coloured pixel values, coarsely bucketed so that
// anti-aliasing does not count as colours of its own.
size_t SaturatedColours(const wxImage& image)
{
    std::set<int> buckets;
    const unsigned char* p = image.GetData();
    const size_t count = size_t(image.GetWidth()) * image.GetHeight();
    for (size_t i = 0; i < count; ++i, p += 3) {
        const int hi = std::max({p[0], p[1], p[2]});
        const int lo = std::min({p[0], p[1], p[2]});
        if (hi - lo >= 80)
            buckets.insert((p[0] >> 6) << 4 | (p[1] >> 6) << 2 | (p[2] >> 6));
    }
    return buckets.size();
}

// Answers every save question with No and counts them.
class NoAsker : public zvDocAsker {
public:
    int SaveChanges(const wxString&, bool) override
    {
        ++asked;
        return wxNO;
    }
    int Message(const wxString&, const wxString&, long) override { return wxOK; }
    int asked = 0;
};

class EditorTest : public zvtest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        previousAsker_ = zvDocument::SetAsker(&asker_);
        for (const EmbeddedFile& file : GetBuiltInWordfiles())
            zvtest::WriteFile(words_.file(file.name),
                              std::string(reinterpret_cast<const char*>(file.bytes), file.size));
        zvLangSyntax::LoadWordfiles(W(words_.path()));
        BuildCommandTable();
        InitKeyMapping(app_->GetKeyMapTable());
        app_->LoadMenuBar();
    }
    void TearDown() override
    {
        manager_->CloseDocuments(true);
        zvDocument::SetAsker(previousAsker_);
        AppFixture::TearDown();
        zvLangSyntax::LoadWordfiles(wxString());
    }

    // As the command line and a second start hand files over.
    void RequestOpen(zvMain* frame, const std::string& path)
    {
        auto* record = new OPENFILE_EVENT;
        record->path = W(path);
        auto* event = new wxCommandEvent(zvEVT_OPEN_FILE, frame->GetId());
        event->SetClientObject(record);
        frame->GetEventHandler()->QueueEvent(event);
        Idle();
    }

    void Settle()
    {
        for (int i = 0; i < 10; ++i) {
            Idle();
            wxTheApp->Yield(true);
            wxMilliSleep(20);
        }
    }

    zvView* ActiveView(zvMain* frame) { return frame->GetActiveView(); }

    zvtest::TempDir words_;
    NoAsker asker_;
    zvDocAsker* previousAsker_ = nullptr;
};

TEST_F(EditorTest, TwoFilesInTabsTypedSavedSplitAndClosed)
{
    zvMain* frame = app_->CreateMainWindow(true);
    ASSERT_NE(frame, nullptr);
    frame->SetSize(0, 0, 1000, 700);
    frame->Show();

    const std::string a = dir_.file("a.txt");
    const std::string c = dir_.file("b.c");
    zvtest::WriteFile(a, "plain text\n");
    zvtest::WriteFile(c, kCFile);
    RequestOpen(frame, a);
    RequestOpen(frame, c);
    Settle();

    auto* client = dynamic_cast<wxAuiMDIClientWindow*>(frame->GetClientWindow());
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->GetPageCount(), 2u);
    ASSERT_EQ(manager_->GetDocuments().size(), 2u);
    ASSERT_NE(frame->GetMenuBar(), nullptr);
    EXPECT_GT(frame->GetMenuBar()->GetMenuCount(), 5u);
    ASSERT_NE(frame->GetStatusBar(), nullptr);
    EXPECT_TRUE(frame->GetStatusBar()->IsShown());

    zvView* view = ActiveView(frame);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument()->GetFilename(), W(c));
    zvTextCtrl* ctrl = view->GetActiveTextCtrl();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(zvLangSyntax::GetLanguageName(zvLangSyntax::PickLanguageForFile(W(c))), "C/C++");
    frame->UpdateStatusBar(view);
    {
        const StatusTexts& status = frame->GetStatusTexts();
        EXPECT_TRUE(status.text[StatusTexts::Position].StartsWith("Ln 1, Col 1")) << status.text[StatusTexts::Position];
        EXPECT_EQ(status.text[StatusTexts::Terminator], "LF");
        EXPECT_FALSE(status.text[StatusTexts::Encoding].empty());
        EXPECT_EQ(status.text[StatusTexts::Language], "C/C++");
        EXPECT_FALSE(status.text[StatusTexts::Size].empty());
        EXPECT_EQ(status.text[StatusTexts::Insert], "INS");
    }

    // The whole frame as the screen shows it; the C text in colour.
    const wxImage shot = Grab(frame->GetScreenRect());
    shot.SaveFile(W(ScreenshotDir() + "/editor-two-tabs.png"), wxBITMAP_TYPE_PNG);
    const wxImage text = Grab(ctrl->GetScreenRect());
    EXPECT_GE(SaturatedColours(text), 2u) << "the C file shows no syntax colours";

    // Typing and Ctrl+S through the keyboard, where the display takes
    // simulated keys; else through the commands those keys are bound to.
    ctrl->SetFocus();
    Settle();
    wxUIActionSimulator sim;
    bool typed = false;
    if (wxWindow::FindFocus() == ctrl && sim.Text("ok ")) {
        // Simulated keys come back through the display server, one event
        // at a time: on a busy machine one settling may not see them all.
        auto start = [view] {
            std::vector<wchar_t> text;
            view->GetTextRange(text, 0, 3);
            return std::wstring(text.begin(), text.end());
        };
        for (int i = 0; i < 100 && start() != L"ok "; ++i)
            Settle();
        typed = view->GetDocument()->IsModified();
        // On a starved machine the display server has been seen to drop
        // some of the simulated keys: what arrived is taken back and the
        // text typed through the commands below.
        if (typed && start() != L"ok ") {
            for (int i = 0; i < 10 && view->GetDocument()->IsModified(); ++i)
                view->GetZvDocument()->UndoOrRedo(view, true);
            ASSERT_FALSE(view->GetDocument()->IsModified()) << "undo of the dropped text";
            typed = false;
        }
    }
    if (!typed)
        for (char ch : std::string("ok "))
            view->TypeAtCarets(uint32_t(ch), false);
    ASSERT_TRUE(view->GetDocument()->IsModified());
    bool saved = false;
    if (typed && sim.Char('s', wxMOD_CONTROL)) {
        Settle();
        saved = !view->GetDocument()->IsModified();
    }
    if (!saved) {
        wxCommandEvent save(wxEVT_MENU, wxID_SAVE);
        frame->GetEventHandler()->ProcessEvent(save);
        Settle();
    }
    EXPECT_FALSE(view->GetDocument()->IsModified());
    EXPECT_EQ(zvtest::ReadFile(c), std::string("ok ") + kCFile);
    EXPECT_EQ(zvtest::ReadFile(a), "plain text\n");

    // Split: the document shows in two panes.
    wxCommandEvent split(wxEVT_MENU, ID_SPLIT_WINDOW);
    frame->GetEventHandler()->ProcessEvent(split);
    Settle();
    EXPECT_TRUE(view->IsSplit());
    EXPECT_NE(view->GetTextCtrl(0), nullptr);
    EXPECT_NE(view->GetTextCtrl(1), nullptr);

    // Nothing unsaved: the frame closes without a question.
    EXPECT_TRUE(frame->Close(false));
    Settle();
    EXPECT_EQ(asker_.asked, 0);
    EXPECT_EQ(app_->GetMainFrameCount(), 0u);
    EXPECT_EQ(zvtest::ReadFile(c), std::string("ok ") + kCFile);
}

// Resident memory of this process in bytes.
long long ResidentBytes()
{
    long long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f) {
        if (std::fscanf(f, "%lld %lld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

TEST_F(EditorTest, AGigabyteFileOpensWithoutBeingReadWhole)
{
    const std::string path = dir_.file("big.log");
    {
        // 1 GiB of numbered 64-byte lines, written in 4 MiB blocks.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        std::string block;
        block.reserve(4 << 20);
        long long line = 0;
        for (int b = 0; b < 256; ++b) {
            block.clear();
            while (block.size() + 64 <= (4u << 20)) {
                char row[96];  // room for any count; 64 bytes are used
                std::snprintf(row, sizeof row, "line %012lld ..............................................\n", ++line);
                block.append(row, 64);
            }
            ASSERT_EQ(::write(fd, block.data(), block.size()), ssize_t(block.size()));
        }
        ::close(fd);
    }
    zvMain* frame = app_->CreateMainWindow(true);
    ASSERT_NE(frame, nullptr);
    frame->SetSize(0, 0, 900, 600);
    frame->Show();
    Settle();

    const long long before = ResidentBytes();
    RequestOpen(frame, path);
    Settle();
    zvView* view = ActiveView(frame);
    ASSERT_NE(view, nullptr);
    zvTextCtrl* ctrl = view->GetActiveTextCtrl();
    ASSERT_NE(ctrl, nullptr);
    std::vector<wchar_t> first;
    ctrl->GetLineText(0, first);
    EXPECT_EQ(std::wstring(first.begin(), first.end()).substr(0, 17), L"line 000000000001");
    const long long grown = ResidentBytes() - before;
    EXPECT_LT(grown, 256ll << 20) << "opening grew the process by " << (grown >> 20) << " MiB";

    EXPECT_TRUE(frame->Close(false));
    Settle();
    EXPECT_EQ(app_->GetMainFrameCount(), 0u);
}

// The real program under the display: both files open, the frame paints.
TEST(EditorProgram, StartsWithTwoFilesAndPaints)
{
    zvtest::ProgramRun run;
    const std::string a = run.Tmp() + "/a.txt";
    const std::string c = run.Tmp() + "/b.c";
    zvtest::WriteFile(a, "plain text\n");
    zvtest::WriteFile(c, kCFile);
    ASSERT_TRUE(run.Start({a, c}));
    ASSERT_TRUE(run.WaitForLog("Application initialization complete."));
    // Let it paint; the program keeps running meanwhile.
    for (int i = 0; i < 40; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(50);
    }
    int width = 0, height = 0;
    wxDisplaySize(&width, &height);
    const wxImage screen = Grab(wxRect(0, 0, width, height));
    screen.SaveFile(W(ScreenshotDir() + "/zvx-a-txt-b-c.png"), wxBITMAP_TYPE_PNG);
    EXPECT_GE(SaturatedColours(screen), 2u);
    EXPECT_EQ(run.Terminate(), 0);
    // The wordfiles the first start wrote for its user.
    EXPECT_FALSE(zvtest::ReadFile(run.Home() + "/.qrl/zvx/wordfiles/c_cplusplus.zvw").empty());
}

} // namespace
