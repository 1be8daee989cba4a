// Code folding in the program: a main frame with its folding thread, files
// opened through the document manager, the request, the result moved into
// the document and shown by its panes; unsaved pane text folded as shown;
// the length limit; and a pane destroyed mid-computation while the editing
// controls' shared lock is held.
#include <gtest/gtest.h>

#include <wx/utils.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "AppTestKit.h"
#include "DocView/zvCodeFoldingThread.h"
#include "TestEnv.h"
#include "zvLangSyntax.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

class QuietAsker : public zvDocAsker {
public:
    int Message(const wxString&, const wxString&, long) override { return wxOK; }
    // Unsaved edits are dropped when a test closes its documents.
    int SaveChanges(const wxString&, bool) override { return wxNO; }
};

// Ends the program when a step hangs, so that a deadlock fails the test.
class Watchdog {
public:
    explicit Watchdog(int seconds)
        : thread_([this, seconds] {
              for (int i = 0; i < seconds * 10 && !done_; ++i)
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
              if (!done_) {
                  std::fprintf(stderr, "deadlock: the step did not return\n");
                  std::abort();
              }
          })
    {
    }
    ~Watchdog()
    {
        done_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

class CodeFoldingFrameTest : public zvtest::FrameFixture<QuietAsker> {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        zvLangSyntax::LoadWordfiles(wxString::FromUTF8(zvtest::SourceDir() + "/src/wordfiles"));
        ASSERT_NE(frame_->GetCodeFoldingThread(), nullptr);
    }
    void TearDown() override
    {
        FrameFixture::TearDown();
        zvLangSyntax::LoadWordfiles(wxString());
    }

    zvDocument* Open(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir_.file(name);
        zvtest::WriteFile(path, bytes);
        auto* doc = static_cast<zvDocument*>(
            manager_->OpenDocumentEx(wxString::FromUTF8(path), 0, 0, wxDOC_SILENT, false, true));
        Idle();
        return doc;
    }
    static zvTextCtrl* Ctrl(zvDocument* doc)
    {
        zvView* view = doc && !doc->GetViews().empty() ? static_cast<zvView*>(doc->GetViews().front()) : nullptr;
        return view ? view->GetTextCtrl(0) : nullptr;
    }
    bool WaitForFolds(zvDocument* doc, size_t count)
    {
        return zvtest::PumpUntil([&] { return doc->GetFoldInfo().ranges.size() >= count; });
    }
};

const char kC[] =
    "int main(void)\n"
    "{\n"
    "    if (x) {\n"
    "        a();\n"
    "        b();\n"
    "    }\n"
    "    return 0;\n"
    "}\n";

TEST_F(CodeFoldingFrameTest, ACFileGetsFoldRangesFromTheThread)
{
    zvDocument* doc = Open("main.c", kC);
    ASSERT_NE(doc, nullptr);
    zvTextCtrl* ctrl = Ctrl(doc);
    ASSERT_NE(ctrl, nullptr);
    ASSERT_TRUE(ctrl->IsFoldingShown());
    // the control reads the document's own fold ranges
    EXPECT_EQ(ctrl->GetFoldInfo(), &doc->GetFoldInfo());

    frame_->RequestCodeFolding(doc, false);
    ASSERT_TRUE(WaitForFolds(doc, 2));
    const FoldInfo& info = doc->GetFoldInfo();
    ASSERT_EQ(info.ranges.size(), 2u);
    EXPECT_FALSE(info.foldByIndent);
    EXPECT_EQ(info.ranges[0].firstLine, 1);
    EXPECT_EQ(info.ranges[0].lastLine, 7);
    EXPECT_EQ(info.ranges[1].firstLine, 2);
    EXPECT_EQ(info.ranges[1].lastLine, 5);
    EXPECT_TRUE(info.ranges[0].foldable && info.ranges[1].foldable);
    ASSERT_EQ(info.byLastLine.size(), 2u);
    EXPECT_EQ(info.byLastLine[0], &info.ranges[1]);

    // the pane's line records show where folds start
    Idle();
    std::vector<int64_t> starts;
    {
        wxMutexLocker lock(textCtrlMutex());
        for (int64_t k = 0; k < ctrl->m_lineCount && k < int64_t(ctrl->m_lines.size()); ++k)
            if (ctrl->m_lines[size_t(k)].foldStart)
                starts.push_back(ctrl->m_lines[size_t(k)].lineNumber);
    }
    EXPECT_EQ(starts, (std::vector<int64_t>{1, 2}));
}

TEST_F(CodeFoldingFrameTest, PythonFoldsByIndentAndXmlByElements)
{
    zvDocument* py = Open("a.py", "def f():\n    a = 1\n    b = 2\nx = 3\n");
    ASSERT_NE(py, nullptr);
    frame_->RequestCodeFolding(py, false);
    ASSERT_TRUE(WaitForFolds(py, 1));
    EXPECT_TRUE(py->GetFoldInfo().foldByIndent);
    EXPECT_EQ(py->GetFoldInfo().ranges[0].lastLine, 3);

    zvDocument* xml = Open("a.xml", "<root>\n  <item>\n    text\n  </item>\n</root>\n");
    ASSERT_NE(xml, nullptr);
    frame_->RequestCodeFolding(xml, false);
    ASSERT_TRUE(WaitForFolds(xml, 2));
    EXPECT_TRUE(xml->GetFoldInfo().tagLanguage);
    // the matching-tag lookup reads the same records
    int64_t line = 0;
    zvTagRecord tag;
    ASSERT_TRUE(xml->FindTagByStart(line, 0, &tag));
    EXPECT_EQ(tag.endLine, 4);
}

TEST_F(CodeFoldingFrameTest, UnsavedPaneTextIsFoldedAsShown)
{
    zvDocument* doc = Open("edit.c", "void f()\n{\n}\n");
    ASSERT_NE(doc, nullptr);
    zvView* view = static_cast<zvView*>(doc->GetViews().front());
    // a block typed before the text, not written to the working file
    ASSERT_TRUE(view->InsertTextAtSelection("g()\n{\n  x;\n}\n"));
    Idle();
    ASSERT_TRUE(view->GetActivePaneRef().IsModified());
    ASSERT_EQ(zvtest::ReadFile(dir_.file("edit.c")), "void f()\n{\n}\n");
    frame_->RequestCodeFolding(doc, true);
    ASSERT_TRUE(WaitForFolds(doc, 1));
    ASSERT_EQ(doc->GetFoldInfo().ranges.size(), 1u);
    EXPECT_EQ(doc->GetFoldInfo().ranges[0].firstLine, 1);
    EXPECT_EQ(doc->GetFoldInfo().ranges[0].lastLine, 3);
}

TEST_F(CodeFoldingFrameTest, RequestsStopAboveTheLengthLimit)
{
    // A thread that is never run: a made request shows as a pending command.
    auto lengthOf = [&](const std::string& name, size_t size) {
        std::string text;
        text.reserve(size);
        while (text.size() + 9 <= size)
            text += "a = b;  \n";
        text.append(size - text.size(), 'x');
        zvDocument* doc = Open(name, text);
        EXPECT_NE(doc, nullptr);
        EXPECT_EQ(doc->GetFileLength(), int64_t(size));
        // The pane's own size rule for showing folds is the view's; here
        // the thread's limit alone decides.
        Ctrl(doc)->SetShowFolding(true);
        zvCodeFoldingThread idle(nullptr);
        idle.RequestFolding(doc, false);
        const bool made = idle.IsAborted();
        manager_->CloseDocument(doc, true);
        Idle();
        return made;
    };
    EXPECT_TRUE(lengthOf("limit.c", size_t(zvCodeFoldingThread::kMaxFileLength)));
    EXPECT_FALSE(lengthOf("above.c", size_t(zvCodeFoldingThread::kMaxFileLength) + 1));
}

TEST_F(CodeFoldingFrameTest, DestroyingAPaneMidComputationUnderTheSharedLockReturns)
{
    std::string text;
    while (text.size() < 3000000)
        text += "void f()\n{\n    a();\n    b();\n}\n";
    zvDocument* doc = Open("big.c", text);
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(Ctrl(doc), nullptr);
    {
        Watchdog watchdog(120);
        // The computation waits for the text lock this thread holds while
        // the pane goes away.
        wxMutexLocker lock(textCtrlMutex());
        frame_->RequestCodeFolding(doc, true);
        wxMilliSleep(100);
        manager_->CloseDocument(doc, true);
        Idle();
    }
    Idle();
    // the thread goes on serving requests
    zvDocument* other = Open("after.c", kC);
    ASSERT_NE(other, nullptr);
    frame_->RequestCodeFolding(other, false);
    EXPECT_TRUE(WaitForFolds(other, 2));
}

} // namespace
