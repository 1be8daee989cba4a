// A pane on real documents end to end: a generated C file with its language
// from a wordfile the test writes, and a UTF-8 file with CJK text and emoji.
// Lays out, paints into a bitmap (saved as PNG under the build tree) with
// its gutter and ruler, checks the colour of each character of known tokens
// and the line numbers in the gutter, moves the caret by keys, types and
// deletes, and finds the edit in the document's working file after
// write-back.
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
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
    // Word lines are kept by their first letter: one line per initial.
    "int\n"
    "return\n"
    "while\n";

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
    // How much of fg a pixel drawn over bg holds: 1 for fg itself, 0 for
    // bg; -1 when the pixel is no blend of the two (another colour's ink).
    static double Share(const wxImage& image, int x, int y, const wxColour& fg, const wxColour& bg)
    {
        const double d[3] = {double(fg.Red()) - bg.Red(), double(fg.Green()) - bg.Green(),
                             double(fg.Blue()) - bg.Blue()};
        const double p[3] = {double(image.GetRed(x, y)) - bg.Red(), double(image.GetGreen(x, y)) - bg.Green(),
                             double(image.GetBlue(x, y)) - bg.Blue()};
        const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        if (dd == 0)
            return -1;
        const double a = (p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) / dd;
        double off = 0;
        for (int i = 0; i < 3; ++i)
            off += (p[i] - a * d[i]) * (p[i] - a * d[i]);
        return std::sqrt(off) <= 40 ? a : -1;
    }
    // A share of at least `least`, and not far past fg itself (a darker or
    // lighter colour on the same line is not fg's ink).
    static bool Strong(double share, double least) { return share >= least && share <= 1.2; }
    // True when some pixel of the rectangle shows mostly fg over bg: the
    // core of a glyph drawn in fg.
    static bool Inked(const wxImage& image, const wxRect& rect, const wxColour& fg, const wxColour& bg)
    {
        const wxRect r = rect.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
        for (int y = r.y; y < r.GetBottom() + 1; ++y)
            for (int x = r.x; x < r.GetRight() + 1; ++x)
                if (Strong(Share(image, x, y, fg, bg), 0.6))
                    return true;
        return false;
    }
    // Horizontal span [first, last] of the pixels holding fg over bg, or
    // {-1, -1} when there are none.
    static std::pair<int, int> InkSpan(const wxImage& image, const wxRect& rect, const wxColour& fg,
                                       const wxColour& bg)
    {
        std::pair<int, int> span(-1, -1);
        const wxRect r = rect.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
        for (int y = r.y; y < r.GetBottom() + 1; ++y)
            for (int x = r.x; x < r.GetRight() + 1; ++x)
                if (Strong(Share(image, x, y, fg, bg), 0.5)) {
                    span.first = span.first < 0 ? x : std::min(span.first, x);
                    span.second = std::max(span.second, x);
                }
        return span;
    }
    // The cells of line `row` (no wrap, first line on top) in control
    // pixels, measured with the pane's text font.
    static std::vector<wxRect> Cells(zvTextCtrl* ctrl, int row, const wxString& line)
    {
        wxBitmap scratch(8, 8, 24);
        wxMemoryDC dc(scratch);
        dc.SetFont(ctrl->m_renderer.m_fonts[0]);
        wxArrayInt ends;
        dc.GetPartialTextExtents(line, ends);
        const wxRect area = ctrl->m_renderer.TextRect();
        const int lineHeight = int(ctrl->m_renderer.m_lineHeight);
        const int left = area.x - int(ctrl->m_renderer.m_scrollX);
        std::vector<wxRect> cells;
        for (size_t i = 0; i < line.length() && i < ends.size(); ++i) {
            const int x0 = left + (i ? ends[i - 1] : 0);
            cells.emplace_back(x0, area.y + row * lineHeight, std::max(1, left + ends[i] - x0), lineHeight);
        }
        return cells;
    }
    // Every character of `token` in line `row` that has a glyph is drawn in fg.
    static void ExpectToken(const wxImage& image, zvTextCtrl* ctrl, int row, const wxString& line,
                            const wxString& token, const wxColour& fg, const char* what)
    {
        const int at = line.Find(token);
        ASSERT_NE(wxNOT_FOUND, at) << what;
        const std::vector<wxRect> cells = Cells(ctrl, row, line);
        ASSERT_GE(cells.size(), size_t(at) + token.length()) << what;
        for (size_t i = 0; i < token.length(); ++i) {
            if (wxIsspace(token[i]))
                continue;
            EXPECT_TRUE(Inked(image, cells[size_t(at) + i], fg, ctrl->m_backgroundColour))
                << what << ": character " << i << " '" << token.Mid(i, 1).utf8_str() << "' of \""
                << token.utf8_str() << "\" in row " << row << " is not drawn in "
                << fg.GetAsString(wxC2S_HTML_SYNTAX).utf8_str();
        }
    }
    // Each visible row of the gutter shows its line number, right-aligned,
    // in the gutter's text colour; wider numbers take more room.
    static void ExpectLineNumbers(const wxImage& image, zvTextCtrl* ctrl, int rows)
    {
        const zvTextRenderer& r = ctrl->m_renderer;
        const wxRect gutter = r.GutterRect();
        ASSERT_GT(gutter.width, 0);
        const int lineHeight = int(r.m_lineHeight);
        const wxColour fg = zvTextCtrl::GutterTextColour();
        const wxColour bg = zvTextCtrl::GutterBackground();
        int rightmost = -1;
        std::vector<int> widths;
        for (int row = 0; row < rows; ++row) {
            const wxRect band(gutter.x, gutter.y + row * lineHeight, gutter.width, lineHeight);
            const std::pair<int, int> span = InkSpan(image, band, fg, bg);
            EXPECT_GE(span.first, 0) << "no line number in gutter row " << row;
            if (span.first < 0)
                continue;
            EXPECT_LT(span.second, gutter.x + gutter.width) << "row " << row;
            rightmost = std::max(rightmost, span.second);
            widths.push_back(span.second - span.first + 1);
            // Right-aligned: every number ends within a digit of the others.
            EXPECT_LE(rightmost - span.second, int(r.m_digitWidth)) << "row " << row;
        }
        // "10" is wider than "1".
        if (rows >= 10 && widths.size() >= 10) {
            EXPECT_GT(widths[9], widths[0]);
        }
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
    const wxColour keyword = zvLangSyntax::GetGroupForeground(nullptr, c, 5);
    const wxColour comment = zvLangSyntax::GetGroupForeground(nullptr, c, 1);
    const wxColour string = zvLangSyntax::GetGroupForeground(nullptr, c, 3);
    ASSERT_NE(keyword, ctrl->m_textColour);
    ASSERT_NE(comment, ctrl->m_textColour);
    ASSERT_NE(string, ctrl->m_textColour);
    const wxString first = "int f0(void) { return 1; } // note";
    const wxString second = "/* block */ char* s = \"text\";";
    ExpectToken(image, ctrl, 0, first, "int", keyword, "keyword");
    ExpectToken(image, ctrl, 0, first, "return", keyword, "keyword");
    ExpectToken(image, ctrl, 0, first, "// note", comment, "line comment");
    ExpectToken(image, ctrl, 1, second, "/* block */", comment, "block comment");
    ExpectToken(image, ctrl, 1, second, "\"text\"", string, "string");
    // Plain words beside them keep the text colour.
    ExpectToken(image, ctrl, 0, first, "f0(void)", ctrl->m_textColour, "normal text");
    ExpectToken(image, ctrl, 1, second, "char*", ctrl->m_textColour, "normal text");
    const int rows = int(std::min<int64_t>(ctrl->m_renderer.m_visibleRows, 80));
    ASSERT_GE(rows, 10);
    ExpectLineNumbers(image, ctrl, rows);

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
    const wxImage image = Paint(ctrl, "cjk_file");
    // Three lines: the two of the file and the empty one after its last break.
    ExpectLineNumbers(image, ctrl, 3);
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
