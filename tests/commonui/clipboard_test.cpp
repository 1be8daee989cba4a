// Text through the real clipboard of the test display, read back in the
// same process (bare Xvfb has no clipboard manager to keep it after exit).
#include "commonui/Clipboard.h"
#include "threads/AbortableWindow.h"
#include "threads/MessageBoxes.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>

#include <string>
#include <vector>

namespace {

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Any message box would block with nobody to answer it.
        qrl_util::SetMessageBoxHook([this](const wxString& message, const wxString&, long) {
            boxes.push_back(message);
            return wxOK;
        });
        EmptyClipboard();
    }
    void TearDown() override { qrl_util::SetMessageBoxHook(nullptr); }

    static void EmptyClipboard()
    {
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }

    CMRxAbortableWindow owner;
    std::vector<wxString> boxes;
};

TEST_F(ClipboardTest, EmptyClipboardGivesNothing)
{
    wxString text = "stale";
    EXPECT_FALSE(qrl_util::GetClipboardText(text));
    EXPECT_TRUE(text.empty());
    std::string bytes = "stale";
    EXPECT_FALSE(qrl_util::GetClipboardUtf8(bytes));
    EXPECT_TRUE(bytes.empty());
    std::vector<std::string> lines{"stale"};
    EXPECT_FALSE(qrl_util::GetClipboardLinesUtf8(lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(wxTheClipboard->IsOpened());
}

TEST_F(ClipboardTest, TextComesBackWholeWithCharactersBeyondTheBasicPlane)
{
    const wxString text = wxString::FromUTF8("caf\xC3\xA9 \xF0\x9F\x98\x80 \xE4\xB8\xAD\n2nd");
    ASSERT_TRUE(qrl_util::SetClipboardText(&owner, text));
    EXPECT_FALSE(wxTheClipboard->IsOpened());
    wxString back;
    EXPECT_TRUE(qrl_util::GetClipboardText(back));
    EXPECT_EQ(back, text);
    std::string bytes;
    EXPECT_TRUE(qrl_util::GetClipboardUtf8(bytes));
    EXPECT_EQ(bytes, "caf\xC3\xA9 \xF0\x9F\x98\x80 \xE4\xB8\xAD\n2nd");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ClipboardTest, LinesSkipEmptyOnes)
{
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one\r\n\r\ntwo", {"one", "two"}},
        {"a\rb\nc\r\n", {"a", "b", "c"}},
        {"\n\nlast", {"last"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(qrl_util::SetClipboardText(&owner, c.text));
        std::vector<std::string> lines{"stale"};
        EXPECT_TRUE(qrl_util::GetClipboardLinesUtf8(lines));
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST_F(ClipboardTest, PutNeedsAnOpenClipboardAndLeavesItOpen)
{
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(qrl_util::PutClipboardText(&owner, "kept open"));
    EXPECT_TRUE(wxTheClipboard->IsOpened());
    wxString text;
    EXPECT_TRUE(qrl_util::ReadClipboardText(text));  // closes it
    EXPECT_EQ(text, "kept open");
    EXPECT_FALSE(wxTheClipboard->IsOpened());

    // Not opened by the caller: refused with the message, nothing leaks.
    EXPECT_FALSE(qrl_util::PutClipboardText(&owner, "closed"));
    EXPECT_EQ(boxes, std::vector<wxString>{"Unable to allocate memory!"});
}

TEST_F(ClipboardTest, EmptyTextIsSet)
{
    ASSERT_TRUE(qrl_util::SetClipboardText(&owner, "before"));
    EXPECT_TRUE(qrl_util::SetClipboardText(&owner, wxString()));
    wxString text = "stale";
    qrl_util::GetClipboardText(text);
    EXPECT_TRUE(text.empty());
    std::string bytes;
    EXPECT_FALSE(qrl_util::GetClipboardUtf8(bytes));  // an empty text counts as none
}

} // namespace
