// XML node location and label edits through a view on a real working file:
// nodes are found by line and sibling count, also far beyond the loaded
// text; nested elements of the same name find their own closing tag and a
// missing one ends the search; edits count multi-byte characters as bytes
// and are undone in one step.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "TestEnv.h"
#include "ViewTestKit.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

// Stands in for the XML manager's tree: the selected item has `siblings`
// previous siblings read from the same line.
class XmlView : public zvtest::TestView {
public:
    bool CountXmlSiblingsOnLine(int64_t /*line*/, int64_t& count) override
    {
        if (siblings < 0)
            return false;
        count = siblings;
        return true;
    }
    int64_t siblings = 0;
};

class XmlNodes : public zvtest::ViewTest<XmlView> {
protected:
    void SetUp() override
    {
        zvtest::ViewTest<XmlView>::SetUp();
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    XmlView& Open(const std::string& bytes)
    {
        WriteAndOpen(bytes);
        view_ = &AddView("xml test");
        EXPECT_TRUE(view_->ReadPaneSegment(0, 0, std::min<int64_t>(int64_t(bytes.size()), 200000)));
        return *view_;
    }
    std::string File()
    {
        EXPECT_TRUE(doc_.WritePendingPaneEdits());
        return zvtest::ReadFile(path_);
    }
    // The located range as text, or "<none>".
    std::string Locate(const char* name, int64_t line, int type, const char* attribute = "", bool flag = false,
                       int64_t siblings = 0)
    {
        view_->siblings = siblings;
        int64_t start = -1, end = -1, attributeAt = -2;
        if (!view_->LocateXmlNode(wxString::FromUTF8(name), line, type, wxString::FromUTF8(attribute), flag, start,
                                  end, attributeAt))
            return "<none>";
        return File().substr(size_t(start), size_t(end - start));
    }
    XmlView* view_ = nullptr;
};

TEST_F(XmlNodes, LocatesNodesByLineAndSibling)
{
    const std::string text =
        "<?xml version=\"1.0\"?>\n"
        "<root a=\"1\">\n"
        "  <b>one</b><b>two</b><b>three</b>\n"
        "  <c x=\"1\" y=\"22\"/>\n"
        "  <!-- note -->\n"
        "  <d>\n"
        "    <d>inner</d>\n"
        "    <d/>\n"
        "  </d>\n"
        "  <dx>not d</dx>\n"
        "</root>\n";
    Open(text);
    struct Case {
        const char* name;
        int64_t line;
        int type;
        const char* attribute;
        bool flag;
        int64_t siblings;
        std::string expected;
    };
    const Case cases[] = {
        {"b", 3, 1, "", false, 2, "<b>three</b>"},
        {"b", 3, 1, "", false, 0, "<b>one</b>"},
        {"c", 4, 1, "", false, 0, "<c x=\"1\" y=\"22\"/>"},
        {"c", 4, 1, "y", true, 0, "y=\"22\""},
        {"note", 5, 8, "", false, 0, "<!-- note -->"},
        {"xml", 1, 7, "", false, 0, "<?xml version=\"1.0\"?>"},
        {"d", 6, 1, "", false, 0, "<d>\n    <d>inner</d>\n    <d/>\n  </d>"},
        {"d", 7, 1, "", false, 0, "<d>inner</d>"},
        {"dx", 10, 1, "", false, 0, "<dx>not d</dx>"},
        {"", 3, 1, "", false, 0, "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " line " + std::to_string(c.line));
        EXPECT_EQ(c.expected, Locate(c.name, c.line, c.type, c.attribute, c.flag, c.siblings));
    }
    // Without a selected tree item nothing is located.
    EXPECT_EQ("<none>", Locate("b", 3, 1, "", false, -1));
}

TEST_F(XmlNodes, AMissingClosingTagEndsTheSearch)
{
    Open("<a>\n<a>\n</a>\n<b>\n");
    EXPECT_EQ("<none>", Locate("b", 4, 1));
    EXPECT_EQ("<none>", Locate("a", 1, 1));
    EXPECT_EQ("<a>\n</a>", Locate("a", 2, 1));
}

TEST_F(XmlNodes, NodesFarBeyondTheLoadedText)
{
    std::string text = "<list>\n";
    while (text.size() < (3u << 20))
        text += "  <item>filler text of the list</item>\n";
    const int64_t line = std::count(text.begin(), text.end(), '\n') + 1;
    text += "  <item id=\"last\">end</item>\n</list>\n";
    Open(text);
    EXPECT_EQ("<item id=\"last\">end</item>", Locate("item", line, 1));
    EXPECT_EQ("id=\"last\"", Locate("item", line, 1, "id", true));
    EXPECT_EQ(text.substr(0, text.size() - 1), Locate("list", 1, 1));
}

TEST_F(XmlNodes, SearchesCountCharactersAsBytes)
{
    XmlView& view = Open("<caf\xc3\xa9 n=\"\xc3\xa9t\xc3\xa9\">x</caf\xc3\xa9>\n");
    int64_t start = 0, end = 0;
    ASSERT_TRUE(view.FindTextRange(wxString::FromUTF8("\xc3\xa9t\xc3\xa9"), 0, start, end));
    EXPECT_EQ(10, start);
    EXPECT_EQ(15, end);
    ASSERT_TRUE(view.FindElementContent(wxString::FromUTF8("caf\xc3\xa9"), 0, start, end));
    EXPECT_EQ("x", File().substr(size_t(start), size_t(end - start)));
    EXPECT_FALSE(view.FindTextForward(0, "missing", start));
    EXPECT_FALSE(view.FindTextForward(-1, "x", start));
}

TEST_F(XmlNodes, RenameFromTheTreeRenamesBothTagsInOneUndoStep)
{
    const std::string text = "<r><caf\xc3\xa9 a=\"1\"><caf\xc3\xa9/>x</caf\xc3\xa9></r>\n";
    XmlView& view = Open(text);
    const int64_t start = 3;
    const int64_t end = int64_t(text.find("</r>"));
    ASSERT_TRUE(view.RenameXmlElement(start, end, wxString::FromUTF8("caf\xc3\xa9"), "tea", true));
    EXPECT_EQ("<r><tea a=\"1\"><caf\xc3\xa9/>x</tea></r>\n", File());
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(text, File());

    // A self-closing element keeps the closing tags after it.
    const int64_t inner = int64_t(text.find("<caf\xc3\xa9/>"));
    ASSERT_TRUE(view.RenameXmlElement(inner, inner + 8, wxString::FromUTF8("caf\xc3\xa9"), "t", true));
    EXPECT_EQ("<r><caf\xc3\xa9 a=\"1\"><t/>x</caf\xc3\xa9></r>\n", File());
}

TEST_F(XmlNodes, LabelAndCommentEdits)
{
    const std::string text = "<a v=\"\xc3\xa9l\xc3\xa9ment\"><!--old--></a>\n";
    XmlView& view = Open(text);
    const int64_t valueStart = int64_t(text.find('"')) + 1;
    const int64_t valueEnd = int64_t(text.find('"', size_t(valueStart)));
    // The grid's line-break marker becomes a line feed.
    ASSERT_TRUE(view.ReplaceXmlLabel(valueStart, valueEnd, "x", wxString::FromUTF8("a\xe2\x98\x90" "b")));
    std::string now = File();
    EXPECT_EQ("<a v=\"a\nb\"><!--old--></a>\n", now);
    const int64_t commentStart = int64_t(now.find("<!--"));
    const int64_t commentEnd = int64_t(now.find("-->")) + 3;
    ASSERT_TRUE(view.ReplaceXmlComment(commentStart, commentEnd, "old", "new text"));
    EXPECT_EQ("<a v=\"a\nb\"><!--new text--></a>\n", File());
    // Grid renames find the old name from the start.
    ASSERT_TRUE(view.RenameXmlElement(0, 0, "v", "w", false));
    EXPECT_EQ("<a w=\"a\nb\"><!--new text--></a>\n", File());

    // Empty texts and ranges outside the document change nothing.
    now = File();
    EXPECT_FALSE(view.ReplaceXmlLabel(0, 2, "", "x"));
    EXPECT_FALSE(view.ReplaceXmlLabel(0, 2, "x", ""));
    EXPECT_FALSE(view.ReplaceXmlLabel(5, 2, "x", "y"));
    EXPECT_FALSE(view.ReplaceXmlLabel(0, 1000, "x", "y"));
    EXPECT_FALSE(view.RenameXmlElement(-1, 2, "a", "b", true));
    EXPECT_FALSE(view.RenameXmlElement(0, 2, "zz", "b", true));
    EXPECT_FALSE(view.ReplaceXmlComment(0, 2, "", "y"));
    EXPECT_EQ(now, File());
}

}  // namespace
