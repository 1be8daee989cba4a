// The encoding commands of the HTML and edit menus on documents opened from
// real files in a real main frame: each command's text replacing the
// selection, one undo bringing the text back, refusals that leave the text
// as it was, GUIDs from the system's source, and a selection far larger
// than the pane's loaded text converted through the working file and
// compared byte for byte with the system's base64 tool.
#include <gtest/gtest.h>

#include "AppTestKit.h"

#include <wx/app.h>
#include <wx/docview.h>

#include <ctime>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "commands/zvCommandIds.h"
#include "common/Process.h"
#include "main.h"
#include "zvDoc.h"
#include "zvDocAsker.h"
#include "zvDocManager.h"
#include "zvTextCtrl.h"
#include "zvView.h"
#include "zvx.h"

namespace {

using KeepingAsker = zvtest::RecordingAsker<wxOK>;

std::string Utf8(const std::vector<wchar_t>& text)
{
    return wxString(text.data(), text.size()).utf8_str().data();
}

class EncodeTest : public zvtest::FrameFixture<KeepingAsker> {
protected:
    zvView* Open(const std::string& bytes, const std::string& name = "enc.txt")
    {
        path_ = dir_.file(name);
        zvtest::WriteFile(path_, bytes);
        doc_ = static_cast<zvDocument*>(
            manager_->OpenDocumentEx(wxString::FromUTF8(path_), 0, 0, wxDOC_SILENT, false, true));
        if (!doc_ || doc_->GetViews().empty())
            return nullptr;
        view_ = static_cast<zvView*>(doc_->GetViews().front());
        return view_;
    }
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        view_->ProcessEvent(event);
        Idle();
    }
    // The document's text as UTF-8.
    std::string Text()
    {
        std::vector<wchar_t> text;
        view_->GetTextRange(text, 0, view_->GetDocumentLength());
        return Utf8(text);
    }
    void Select(int64_t from, int64_t to) { view_->SetSelection(from, to, true, true, false, false, false); }
    void SelectAll() { Select(0, view_->GetDocumentLength()); }
    void Undo()
    {
        doc_->UndoOrRedo(view_, true);
        Idle();
    }

    zvDocument* doc_ = nullptr;
    zvView* view_ = nullptr;
    std::string path_;
};

// Every conversion command over a selection in the middle of a line: the
// selection becomes the converted text, the text around it stays, and one
// undo gives the line back.
TEST_F(EncodeTest, CommandsReplaceTheSelectionAndUndoInOneStep)
{
    struct Case {
        int id;
        std::string selected, converted;
    };
    const Case cases[] = {
        {ID_HTML_ENCODE, "a b.c~", "%61%20%62%2E%63%7E"},
        {ID_HTML_RAWENCODE, "a b.c~", "a%20b.c%7E"},
        {ID_HTML_URLENCODE, "a b.c~", "a+b.c%7E"},
        {ID_HTML_RAWENCODE_IGNORETAG, "x<b>y z</b>", "x<b>y%20z</b>"},
        {ID_HTML_RAWENCODE, "caf\xc3\xa9 \xe2\x82\xac", "caf%E9%20%E2%82%AC"},
        {ID_HTML_DECODE, "1+1%3D2%E2%82%AC", "1+1=2\xe2\x82\xac"},
        {ID_HTML_URLDECODE, "1+1%3D2", "1 1=2"},
        {ID_HTML_NORMAL, "a<b & \"c\"", "a&lt;b &amp; &quot;c&quot;"},
        {ID_HTML_ENTITYNUMBER, "a<b & \"c\"", "a&#60;b &#38; &#34;c&#34;"},
        {ID_HTML_IGNORETAG, "<p class=\"x\">caf\xc3\xa9</p>", "<p class=\"x\">caf&eacute;</p>"},
        {ID_EDIT_ENCODE64, "Man", "TWFu"},
        {ID_EDIT_ENCODE64, "\xc3\xa9", "w6k="},
        {ID_EDIT_DECODE64, "TWFu TWFu", "Man"},
        {ID_EDIT_DECODE64, "4oKs", "\xe2\x82\xac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        const std::string before = "left [";
        const std::string original = before + c.selected + "] right\nnext line\n";
        ASSERT_NE(nullptr, Open(original));
        const int64_t from = int64_t(before.size());
        Select(from, from + int64_t(c.selected.size()));
        Command(c.id);
        EXPECT_EQ(before + c.converted + "] right\nnext line\n", Text());
        Undo();
        EXPECT_EQ(original, Text());
        manager_->CloseDocuments(true);
    }
}

// Decoding what was encoded gives the text back, above U+00FF included.
TEST_F(EncodeTest, EncodingsRoundTrip)
{
    const std::string text = "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac 100% <b>x</b> \xf0\x9f\x98\x80 a+b";
    const std::pair<int, int> pairs[] = {
        {ID_HTML_ENCODE, ID_HTML_DECODE},
        {ID_HTML_RAWENCODE, ID_HTML_DECODE},
        {ID_HTML_RAWENCODE_IGNORETAG, ID_HTML_DECODE},
        {ID_HTML_URLENCODE, ID_HTML_URLDECODE},
        {ID_EDIT_ENCODE64, ID_EDIT_DECODE64},
    };
    for (const auto& [encode, decode] : pairs) {
        SCOPED_TRACE(encode);
        ASSERT_NE(nullptr, Open(text));
        SelectAll();
        Command(encode);
        EXPECT_NE(text, Text());
        SelectAll();
        Command(decode);
        EXPECT_EQ(text, Text());
        manager_->CloseDocuments(true);
    }
}

// Base64 lines follow "Base64 Encode Width" and the document's terminator.
TEST_F(EncodeTest, Base64LinesEndWithTheDocumentsTerminator)
{
    ASSERT_NE(nullptr, Open(std::string(58, 'x') + "\r\n"));
    ASSERT_EQ(0, doc_->GetLineTerminator());
    Select(0, 58);
    Command(ID_EDIT_ENCODE64);
    const std::string text = Text();
    ASSERT_EQ(76u + 2 + 4 + 2, text.size());
    EXPECT_EQ("\r\n", text.substr(76, 2));
    EXPECT_EQ("eA==\r\n", text.substr(78));
    Select(0, 82);
    Command(ID_EDIT_DECODE64);
    EXPECT_EQ(std::string(58, 'x') + "\r\n", Text());
}

// Base64 that decodes to no UTF-8 text is refused with a message; the
// selection's text stays, nothing is recorded, and a read-only document is
// never changed.
TEST_F(EncodeTest, RefusalsLeaveTheTextAsItWas)
{
    const std::string original = "/w== and more\n";
    ASSERT_NE(nullptr, Open(original));
    Select(0, 4);
    Command(ID_EDIT_DECODE64);
    EXPECT_EQ(original, Text());
    ASSERT_EQ(1u, asker_.messages.size());
    EXPECT_FALSE(doc_->IsModified());

    // An empty selection changes nothing.
    Select(3, 3);
    Command(ID_HTML_ENCODE);
    EXPECT_EQ(original, Text());

    doc_->SetReadOnly(true, false);
    Select(0, 4);
    for (int id : {ID_HTML_ENCODE, ID_HTML_NORMAL, ID_EDIT_ENCODE64, ID_GUIDGEN_RAWVALUE, ID_HTML_PROTECTOR})
        Command(id);
    EXPECT_EQ(original, Text());
}

TEST_F(EncodeTest, GuidsInFourForms)
{
    const std::string hex = "[0-9A-F]";
    const std::string g = "(" + hex + "{8})-(" + hex + "{4})-(" + hex + "{4})-(" + hex + "{4})-(" + hex + "{12})";
    const std::string b = "0x" + hex + "{2}";
    const std::string pairs = b + ", " + b + ", " + b + ", " + b + ", " + b + ", " + b + ", " + b + ", " + b;
    const std::string head = "0x" + hex + "{8}, 0x" + hex + "{4}, 0x" + hex + "{4}, ";
    struct Case {
        int id;
        std::string pattern;
    };
    const Case cases[] = {
        {ID_GUIDGEN_RAWVALUE, g},
        {ID_GUIDGEN_CONSTGUID, "static const GUID = \\{" + head + "\\{" + pairs + "\\}\\};"},
        {ID_GUIDGEN_DEFINEGUID, "DEFINE_GUID\\(, " + head + pairs + "\\);"},
        {ID_GUIDGEN_IMPLEMENTOLECREATE, "IMPLEMENT_OLECREATE\\(,, " + head + pairs + "\\);"},
    };
    std::set<std::string> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        for (int run = 0; run < 2; ++run) {
            ASSERT_NE(nullptr, Open("<>\n"));
            Select(1, 1);
            Command(c.id);
            const std::string text = Text();
            ASSERT_GE(text.size(), 3u);
            const std::string inserted = text.substr(1, text.size() - 3);
            EXPECT_EQ("<" + inserted + ">\n", text);
            EXPECT_TRUE(std::regex_match(inserted, std::regex(c.pattern))) << inserted;
            // Every run takes a new value.
            EXPECT_TRUE(seen.insert(inserted).second) << inserted;
            Undo();
            EXPECT_EQ("<>\n", Text());
            manager_->CloseDocuments(true);
        }
    }
}

// With several carets the same value goes to every caret, in one undo step.
TEST_F(EncodeTest, OneGuidAtEveryCaret)
{
    ASSERT_NE(nullptr, Open("a|\nb|\nc|\n"));
    zvTextCtrl* ctrl = view_->GetActiveTextCtrl();
    for (int k = 0; k < 3; ++k) {
        while (int(ctrl->CaretCount()) <= k)
            ctrl->AddCaret();
        ctrl->SetCaretSelection(1 + 3 * k, 1 + 3 * k, k, true, true, false);
    }
    view_->SyncCaretList();
    Command(ID_GUIDGEN_RAWVALUE);
    const std::string text = Text();
    const std::regex line("([abc])([0-9A-F-]{36})\\|");
    std::vector<std::string> values;
    for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it)
        values.push_back((*it)[2]);
    ASSERT_EQ(3u, values.size()) << text;
    EXPECT_EQ(values[0], values[1]);
    EXPECT_EQ(values[0], values[2]);
    Undo();
    EXPECT_EQ("a|\nb|\nc|\n", Text());
}

// A page larger than the loaded text streams through the working file; its
// script lines end with the document's CR LF.
TEST_F(EncodeTest, ProtectorOnALargePage)
{
    std::string body;
    while (body.size() < 3u * 1024 * 1024)
        body += "<p>caf\xc3\xa9 \xe2\x82\xac</p>\r\n";
    const std::string page = "head\r\n<html>" + body + "</html>tail\r\n";
    ASSERT_NE(nullptr, Open(page, "large-page.html"));
    ASSERT_EQ(0, doc_->GetLineTerminator());
    ASSERT_FALSE(view_->IsWholeFileLoaded());
    Command(ID_HTML_PROTECTOR);
    ASSERT_TRUE(asker_.messages.empty());
    ASSERT_TRUE(doc_->Save());
    const std::string saved = zvtest::ReadFile(path_);
    ASSERT_EQ(0u, saved.find("head\r\n<!DOCTYPE HTML PUBLIC"));
    EXPECT_EQ(std::string::npos, saved.find("<p>"));
    EXPECT_NE(std::string::npos,
              saved.find("document.write(unescape(\"%3C%68%74%6D%6C%3E"
                         "%3C%70%3E%63%61%66%E9%20%u20AC%3C%2F%70%3E%0D%0A"
                         "%3C%70%3E%63%61%66%E9%20%u20AC%3C%2F%70%3E%0D%0A"
                         "%3C%70%3E%63\"));\r\n"));
    const std::string end = "\"));\r\n</SCRIPT>\r\ntail\r\n";
    EXPECT_EQ(saved.size() - end.size(), saved.rfind(end));
    // Every script line but the last holds 40 characters.
    size_t lines = 0;
    for (size_t at = saved.find("document.write"); at != std::string::npos; at = saved.find("document.write", at + 1))
        ++lines;
    // Each 18-byte piece of the body is 15 characters.
    const size_t blockChars = 6 + body.size() / 18 * 15 + 7;
    EXPECT_EQ((blockChars + 39) / 40, lines);
    Undo();
    EXPECT_TRUE(page == Text());
}

TEST_F(EncodeTest, ProtectorWritesThePageAsScript)
{
    ASSERT_NE(nullptr, Open("before\n<html></html>\nafter\n"));
    Command(ID_HTML_PROTECTOR);
    EXPECT_EQ("before\n"
              "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n"
              "<NOSCRIPT>This page uses Javascript</NOSCRIPT>\n"
              "<SCRIPT LANGUAGE=\"javascript\" TYPE=\"text/javascript\">\n"
              "document.write(unescape(\"%3C%68%74%6D%6C%3E%3C%2F%68%74%6D%6C%3E\"));\n"
              "</SCRIPT>\n"
              "\nafter\n",
              Text());
    Undo();
    EXPECT_EQ("before\n<html></html>\nafter\n", Text());
    manager_->CloseDocuments(true);

    // A "</html>" before the first "<html" closes nothing: the block ends
    // at the first one after it.
    ASSERT_NE(nullptr, Open("</html><html>x</html>"));
    Command(ID_HTML_PROTECTOR);
    const std::string text = Text();
    EXPECT_EQ(0u, text.find("</html><!DOCTYPE"));
    EXPECT_NE(std::string::npos, text.find("(\"%3C%68%74%6D%6C%3E%78%3C%2F%68%74%6D%6C%3E\")"));
    manager_->CloseDocuments(true);

    for (const char* page : {"<HTML></HTML>\n", ""}) {
        asker_.messages.clear();
        ASSERT_NE(nullptr, Open(page));
        Command(ID_HTML_PROTECTOR);
        EXPECT_EQ(page, Text());
        ASSERT_EQ(1u, asker_.messages.size());
        EXPECT_EQ("HTML block ( <html></html> ) not found.", asker_.messages[0]);
        manager_->CloseDocuments(true);
    }
}

// A selection many times the pane's loaded text goes through the working
// file in one pass: the saved file matches base64's output byte for byte,
// decoding gives the file back, and each command is one undo step.
TEST_F(EncodeTest, LargeSelectionMatchesTheSystemTool)
{
    std::string original;
    for (int i = 0; original.size() < 6u * 1024 * 1024; ++i)
        original += "line " + std::to_string(i) + " caf\xc3\xa9 \xe2\x82\xac with some text to fill it\n";
    ASSERT_NE(nullptr, Open(original, "large.txt"));
    ASSERT_FALSE(view_->IsWholeFileLoaded());
    SelectAll();
    Command(ID_EDIT_ENCODE64);
    ASSERT_TRUE(asker_.messages.empty()) << asker_.messages[0];
    ASSERT_TRUE(doc_->Save());

    qrl_util::ProcessOptions options;
    options.stdinData = original;
    const qrl_util::ProcessResult tool = qrl_util::RunProcess({"base64", "-w", "76"}, options);
    ASSERT_EQ(0, tool.exitCode) << tool.error;
    std::string expected = tool.out;
    while (!expected.empty() && expected.back() == '\n')
        expected.pop_back();
    const std::string saved = zvtest::ReadFile(path_);
    ASSERT_EQ(expected.size(), saved.size());
    EXPECT_TRUE(expected == saved);

    Undo();
    EXPECT_TRUE(original == Text());
    doc_->UndoOrRedo(view_, false);
    Idle();
    SelectAll();
    Command(ID_EDIT_DECODE64);
    ASSERT_TRUE(doc_->Save());
    EXPECT_TRUE(original == zvtest::ReadFile(path_));
}

// A refusal over a selection beyond the loaded text is found before
// anything is written: the file stays as it was and nothing is recorded.
TEST_F(EncodeTest, LargeRefusalWritesNothing)
{
    std::string original;
    while (original.size() < 3u * 1024 * 1024)
        original += "QUJD\n";
    original += "/w==\n";
    ASSERT_NE(nullptr, Open(original, "large-b64.txt"));
    ASSERT_FALSE(view_->IsWholeFileLoaded());
    SelectAll();
    Command(ID_EDIT_DECODE64);
    ASSERT_EQ(1u, asker_.messages.size());
    EXPECT_EQ("The decoded data is not UTF-8 text.", asker_.messages[0]);
    EXPECT_FALSE(doc_->IsModified());
    EXPECT_TRUE(original == Text());
}

// URL encoding of a large selection streams as well, a tag state and
// escapes crossing every block.
TEST_F(EncodeTest, LargeSelectionUrlRoundTrip)
{
    std::string original;
    for (int i = 0; original.size() < 3u * 1024 * 1024; ++i)
        original += "<b>" + std::to_string(i) + "</b> \xe2\x82\xac <a href=x>\n";
    ASSERT_NE(nullptr, Open(original, "large.html"));
    ASSERT_FALSE(view_->IsWholeFileLoaded());
    SelectAll();
    Command(ID_HTML_RAWENCODE_IGNORETAG);
    const std::string encoded = Text();
    EXPECT_EQ(0u, encoded.find("<b>0</b>%20%E2%82%AC%20%3Ca%20href%3Dx%3E%0A<b>1</b>"));
    SelectAll();
    Command(ID_HTML_DECODE);
    EXPECT_TRUE(original == Text());
    Undo();
    EXPECT_TRUE(encoded == Text());
}

} // namespace

namespace {

// The view's date and time patterns read the local clock.
TEST(UserDateTime, PatternsFollowTheClock)
{
    const std::time_t before = std::time(nullptr);
    const wxString date = zvView::FormatUserDate("yyyy-MM-dd 'H'");
    const wxString time = zvView::FormatUserTime("HH:mm d");
    const std::time_t after = std::time(nullptr);
    std::tm local{};
    localtime_r(&after, &local);
    char expected[32];
    std::strftime(expected, sizeof expected, "%Y-%m-%d H", &local);
    // A day that turned between the two readings is the one case to allow.
    if (before / 86400 == after / 86400) {
        EXPECT_EQ(wxString(expected), date);
    }
    EXPECT_EQ(7u, time.size());
    EXPECT_EQ(":", time.substr(2, 1));
    EXPECT_EQ(" d", time.substr(5));
}

} // namespace
