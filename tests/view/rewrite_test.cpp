// The streaming rewrite through a view with real panes: pending edits reach
// the file first, both panes and the line index follow the rewritten text,
// and one undo restores the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEnv.h"
#include "ViewTestKit.h"
#include "zvDoc.h"
#include "zvTextRewrite.h"
#include "zvView.h"

namespace {

// Doubles every "a" and upper-cases every "b".
class Grow : public zvTextConversion {
public:
    bool Convert(const wchar_t* text, size_t count, int64_t, bool, bool, zvTextEdits& edits) override
    {
        for (size_t i = 0; i < count; ++i) {
            bool ok;
            if (text[i] == L'a')
                ok = edits.Replace(1, L"aa", 2);
            else if (text[i] == L'b')
                ok = edits.Replace(1, L"B", 1);
            else
                ok = edits.Keep(1);
            if (!ok)
                return false;
        }
        return true;
    }
};

std::string Lines(int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += "ab line " + std::to_string(i) + "\n";
    return s;
}

std::string Apply(const std::string& in)
{
    std::string out;
    for (char c : in)
        out += c == 'a' ? std::string("aa") : c == 'b' ? std::string("B") : std::string(1, c);
    return out;
}

class Rewrite : public zvtest::ViewTest<> {};

TEST_F(Rewrite, PanesLinesAndUndoFollowTheRewrite)
{
    const std::string original = Lines(2000);
    WriteAndOpen(original);
    zvtest::TestView& view = AddView("rewrite test");
    view.Split();
    ASSERT_TRUE(view.CreatePaneControl(1));
    ASSERT_TRUE(view.ReadPaneSegment(0, 0, 4000));
    ASSERT_TRUE(view.ReadPaneSegment(1, 10000, 4000));

    // An edit still in pane 0's loaded text must be in the file first.
    const std::vector<wchar_t> x{L'x'};
    ASSERT_NE(0, view.ReplaceTextForPane(0, x.data(), 1, 0, false, 0, 3, 3, false, 0, false));
    std::string edited = original;
    edited.insert(3, "x");

    Grow conversion;
    zvRewriteOptions options;
    options.follow = 20;
    zvRewriteResult result;
    ASSERT_TRUE(view.RewriteRangeForPane(0, 0, int64_t(edited.size()), conversion, options, result));
    const std::string expected = Apply(edited);
    EXPECT_EQ(expected, zvtest::ReadFile(path_));
    EXPECT_EQ(int64_t(expected.size()), result.newEnd);
    EXPECT_EQ(Apply(edited.substr(0, 20)).size(), size_t(result.mappedOffset));
    EXPECT_TRUE(doc_.IsModified());

    // Both panes show the file as it now is.
    for (int pane = 0; pane < 2; ++pane) {
        std::vector<wchar_t> text;
        view.GetLoadedTextForPane(pane, text);
        const int64_t start = view.GetPaneData(pane).segmentStart;
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(std::wstring(text.begin(), text.end()),
                  std::wstring(expected.begin() + start, expected.begin() + start + int64_t(text.size())))
            << "pane " << pane;
    }
    // The line index finds the lines where they now are.
    const int64_t line1500 = int64_t(Apply(Lines(1500)).size()) + 1;  // + the typed "x"
    EXPECT_EQ(line1500, doc_.GetOffsetOfLine(1500));
    EXPECT_EQ(1500, doc_.GetLineOfOffset(line1500));

    ASSERT_GT(doc_.Undo(&view), -1);
    EXPECT_EQ(edited, zvtest::ReadFile(path_));
}

} // namespace
