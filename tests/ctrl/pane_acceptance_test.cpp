// A pane on real documents end to end: a generated C file with its language
// from a wordfile the test writes, and a UTF-8 file with CJK text and emoji.
// Lays out, paints into a bitmap (saved as PNG under the build tree), checks
// the colours of known tokens, moves the caret by keys, types and deletes,
// and finds the edit in the document's working file after write-back.
// Disabled until every unit of the control links and lays out in a pane.
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EncodeText.h"
#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "zvDoc.h"
#include "zvDocAsker.h"
#include "zvLangSyntax.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

wxString W(const std::string& s) { return wxString::FromUTF8(s); }

class QuietAsker : public zvDocAsker {
public:
    int Message(const wxString&, const wxString&, long) override { return wxOK; }
};

class AcceptDoc : public zvDocument {
public:
    using zvDocument::m_lineTerminator;
    bool OpenFile(const std::string& path, int32_t encoding)
    {
        SetEncoding(encoding);
        m_lineTerminator = 1;
        return GetFile().Open(W(path).wc_str(), wxFile::read_write);
    }
};

class AcceptView : public zvView {
public:
    ~AcceptView() override
    {
        RemovePane(nullptr);
        if (m_frame)
            m_frame->Destroy();
        m_frame = nullptr;
        if (m_viewDocument)
            m_viewDocument->GetViews().DeleteObject(this);
        m_viewDocument = nullptr;
    }
    void Attach(wxDocument* doc)
    {
        m_viewDocument = doc;
        doc->GetViews().Append(this);
    }
};

const char kWordfile[] =
    "/L1\"C\" Line Comment = // Block Comment On = /* Block Comment Off = */ Escape Char = \\ "
    "String Chars = \"' File Extensions = C H\n"
    "/Delimiters = ~!@%^&*()-+=|\\/{}[]:;\"'<> ,\t.?\n"
    "/C1\"Keywords\"\n"
    "int return while\n";

std::string ScreenshotDir()
{
    const char* root = std::getenv("ZVXROOT");
    std::string dir = std::string(root ? root : ".") + "/test-screenshots";
    wxFileName::Mkdir(W(dir), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return dir;
}

class PaneAcceptance : public ::testing::Test {
protected:
    void SetUp() override
    {
        zvConfig::SetPathsForTesting(W(dir_.file("zvx.conf")));
        previous_ = zvDocument::SetAsker(&asker_);
        zvtest::WriteFile(words_.file("c.zvw"), kWordfile);
        zvLangSyntax::LoadWordfiles(W(words_.path()));
    }
    void TearDown() override
    {
        view_.reset();
        zvLangSyntax::LoadWordfiles(wxString());
        zvDocument::SetAsker(previous_);
        zvConfig::DeleteInstance();
    }
    zvTextCtrl* Open(const std::string& name, const std::string& bytes)
    {
        path_ = dir_.file(name);
        zvtest::WriteFile(path_, bytes);
        EXPECT_TRUE(doc_.OpenFile(path_, 4));
        view_ = std::make_unique<AcceptView>();
        view_->Attach(&doc_);
        auto* frame = new zvMDIChildFrame(nullptr, W(name));
        view_->SetFrame(frame);
        frame->Show();
        EXPECT_TRUE(view_->CreatePaneControl(0));
        zvTextCtrl* ctrl = view_->GetActiveTextCtrl();
        if (ctrl) {
            // A pane of a known size, its size event handled, as in a real window.
            frame->SetClientSize(640, 480);
            ctrl->SetSize(0, 0, 640, 480);
            wxTheApp->Yield(true);
        }
        return ctrl;
    }
    wxImage Paint(zvTextCtrl* ctrl, const std::string& name)
    {
        const wxSize size = ctrl->GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC dc(bitmap);
            ctrl->PaintTo(dc, wxRegion(0, 0, size.x, size.y));
        }
        bitmap.SaveFile(W(ScreenshotDir() + "/" + name + ".png"), wxBITMAP_TYPE_PNG);
        return bitmap.ConvertToImage();
    }
    static void Key(zvTextCtrl* ctrl, int code)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        ctrl->OnKeyDown(event);
    }
    static void Type(zvTextCtrl* ctrl, wchar_t ch)
    {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = int(ch);
        event.m_uniChar = ch;
        ctrl->OnChar(event);
    }
    // The colours drawn in the text area's rows (background left out).
    static std::set<unsigned long> Colours(const wxImage& image, const wxColour& background)
    {
        std::set<unsigned long> colours;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x) {
                const wxColour c(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
                if (c != background)
                    colours.insert(c.GetRGB());
            }
        return colours;
    }

    zvtest::ScopedHome home_;
    zvtest::TempDir dir_;
    zvtest::TempDir words_;
    QuietAsker asker_;
    zvDocAsker* previous_ = nullptr;
    std::string path_;
    AcceptDoc doc_;
    std::unique_ptr<AcceptView> view_;
};

TEST_F(PaneAcceptance, CFileIsColouredAndEditsReachTheWorkingFile)
{
    std::string source;
    for (int i = 0; i < 40; ++i)
        source += "int f" + std::to_string(i) + "(void) { return 1; } // note\n/* block */ char* s = \"text\";\n";
    zvTextCtrl* ctrl = Open("gen.c", source);
    ASSERT_NE(nullptr, ctrl);
    const int32_t c = zvLangSyntax::FindLanguage("C");
    ASSERT_GE(c, 0);
    doc_.SetLanguage(c);
    ctrl->SetLanguages(c, c);
    ctrl->RecalcLayout();
    const wxImage image = Paint(ctrl, "c_file");
    // Normal text, keywords, comments and strings each bring a colour.
    EXPECT_GE(Colours(image, ctrl->m_backgroundColour).size(), 4u);

    // Down, End, then type and delete: the working file gets the edit.
    Key(ctrl, WXK_DOWN);
    Key(ctrl, WXK_HOME);
    Type(ctrl, L'x');
    Type(ctrl, L'y');
    Key(ctrl, WXK_BACK);
    ASSERT_TRUE(doc_.WritePendingPaneEdits());
    const std::string file = zvtest::ReadFile(path_);
    EXPECT_EQ(source.size() + 1, file.size());
    EXPECT_NE(std::string::npos, file.find("\nx/* block */"));
}

TEST_F(PaneAcceptance, CjkAndEmojiTextMapsExactlyAfterEdits)
{
    const std::u32string text = U"\u4E2D\u6587\U0001F600 line\n\u65E5\u672C\u8A9E\U0001F4A9\n";
    zvTextCtrl* ctrl = Open("cjk.txt", zvtest::Encode(text, 4));
    ASSERT_NE(nullptr, ctrl);
    ctrl->RecalcLayout();
    Paint(ctrl, "cjk_file");
    // Home and End belong to the view's key handling; the control moves by
    // characters: eight of them to the end of the first line.
    for (int i = 0; i < 8; ++i)
        Key(ctrl, WXK_RIGHT);
    Type(ctrl, wchar_t(0x1F680));
    EXPECT_EQ(int64_t(text.size()) + 1, view_->GetLoadedCharCount());
    ASSERT_TRUE(doc_.WritePendingPaneEdits());
    EXPECT_EQ(zvtest::Encode(U"\u4E2D\u6587\U0001F600 line\U0001F680\n\u65E5\u672C\u8A9E\U0001F4A9\n", 4),
              zvtest::ReadFile(path_));
    EXPECT_EQ(int64_t(zvtest::ReadFile(path_).size()), view_->CharIndexToOffset(view_->GetLoadedCharCount()));
}

} // namespace
