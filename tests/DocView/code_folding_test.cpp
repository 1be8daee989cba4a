// The fold computation over real files with the built-in wordfiles (by
// indentation, by elements, by fold strings), the line source it reads
// through, and the code-folding thread's request slot, aborts, exit and
// generations with the real thread.
#include <gtest/gtest.h>

#include <wx/event.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <tuple>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DocView/zvCodeFoldingThread.h"
#include "DocView/zvFoldLineSource.h"
#include "TestEnv.h"
#include "zvFile.h"
#include "zvLangSyntax.h"

namespace {

wxString W(const std::string& s) { return wxString::FromUTF8(s); }

// A fold range written short: foldable, start line and column, has start,
// end line, has end.
struct Range {
    bool foldable;
    int64_t firstLine;
    bool hasStart;
    int64_t lastLine;
    bool hasEnd;
    bool operator==(const Range& o) const
    {
        return foldable == o.foldable && hasStart == o.hasStart && hasEnd == o.hasEnd &&
               (!hasStart || firstLine == o.firstLine) && (!hasEnd || lastLine == o.lastLine);
    }
};

std::ostream& operator<<(std::ostream& out, const Range& r)
{
    return out << "{" << (r.foldable ? "foldable" : "not foldable") << ", " << (r.hasStart ? "" : "no start ")
               << r.firstLine << ".." << (r.hasEnd ? "" : "no end ") << r.lastLine << "}";
}

std::vector<Range> Short(const FoldResult& result)
{
    std::vector<Range> out;
    for (const FoldRange& r : result.ranges)
        out.push_back(Range{r.foldable, r.firstLine, r.hasStart, r.lastLine, r.hasEnd});
    return out;
}

// Ranges in a fixed order for comparison (equal start lines have none).
std::vector<Range> Sorted(std::vector<Range> v)
{
    std::sort(v.begin(), v.end(), [](const Range& a, const Range& b) {
        return std::make_tuple(a.firstLine, a.lastLine, a.foldable) < std::make_tuple(b.firstLine, b.lastLine, b.foldable);
    });
    return v;
}

class FoldComputeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { zvLangSyntax::LoadWordfiles(W(zvtest::SourceDir() + "/src/wordfiles")); }
    static void TearDownTestSuite() { zvLangSyntax::LoadWordfiles(wxString()); }

    FoldRequest Request(const std::string& bytes, const char* language, uint32_t terminator = 10)
    {
        const std::string path = dir_.file("doc" + std::to_string(++files_));
        zvtest::WriteFile(path, bytes);
        FoldRequest r;
        r.documentPath = W(path).ToStdWstring();
        r.workingPath = r.documentPath;
        r.fileLength = static_cast<int64_t>(bytes.size());
        r.encoding = 4;
        r.terminator = terminator;
        r.language = language ? zvLangSyntax::FindLanguage(language) : -1;
        if (language)
            EXPECT_GE(r.language, 0) << language;
        r.tabStops = {8};
        return r;
    }

    FoldResult Compute(const std::string& bytes, const char* language)
    {
        zvCodeFoldingThread thread(nullptr);
        const FoldRequest r = Request(bytes, language);
        EXPECT_TRUE(thread.ComputeFolds(r));
        FoldResult out;
        EXPECT_EQ(thread.TakeResult(out, thread.GetGeneration()), wxString(r.documentPath));
        return out;
    }

    zvtest::TempDir dir_;
    int files_ = 0;
};

// ---- indentation ---------------------------------------------------------------------

TEST(MeasureIndent, TabStopsSpacesAndTabsAsOne)
{
    struct Case {
        const wchar_t* line;
        std::vector<int64_t> stops;
        bool tabsAsOne;
        int64_t width;
        int64_t measured;
    } cases[] = {
        {L"  x", {8}, false, 2, 2},
        {L"\tx", {8}, false, 8, 1},
        {L" \tx", {8}, false, 8, 2},
        {L"\t\tx", {8}, false, 16, 2},
        {L"\t\tx", {8}, true, 2, 2},
        {L"\t\t", {4, 32}, false, 12, 2},  // a further stop is its entry / 4
        {L"\t", {0}, false, 1, 1},         // a stop of 0 counts as 1
        {L"x  ", {8}, false, 0, 0},
    };
    for (const Case& c : cases) {
        int64_t measured = 0;
        const int64_t length = static_cast<int64_t>(wcslen(c.line));
        EXPECT_EQ(zvCodeFoldingThread::MeasureIndent(c.line, length, c.stops, measured, c.tabsAsOne), c.width)
            << wxString(c.line);
        EXPECT_EQ(measured, c.measured) << wxString(c.line);
    }
}

TEST_F(FoldComputeTest, IndentationBlocks)
{
    struct Case {
        const char* title;
        std::string text;
        std::vector<Range> ranges;
    } cases[] = {
        {"two lines below a header", "def f():\n    a\n    b\nx\n", {{true, 0, true, 3, true}}},
        {"one line below a header", "def f():\n    a\nx\n", {{false, 0, true, 2, true}}},
        {"blank and comment lines end before the dedent",
         "def f():\n    a\n    b\n\n# note\nx\n",
         {{true, 0, true, 3, true}}},
        {"a block to the end of the file stays open", "def f():\n    a\n    b\n", {{false, 0, true, 0, false}}},
        {"an indented first line opens nothing", "    a\nb\n", {}},
        {"nested blocks close at their own levels",
         "class A:\n  def f():\n    a\n    b\n  c\nd\n",
         {{true, 0, true, 5, true}, {true, 1, true, 4, true}}},
        {"a dedent closes two levels at once",
         "class A:\n  def f():\n    a\n    b\n    c\nd\n",
         {{true, 0, true, 5, true}, {true, 1, true, 5, true}}},
    };
    for (const Case& c : cases) {
        const FoldResult result = Compute(c.text, "Python");
        EXPECT_TRUE(result.foldByIndent) << c.title;
        EXPECT_EQ(Sorted(Short(result)), Sorted(c.ranges)) << c.title;
    }
}

TEST_F(FoldComputeTest, IndentationRecordsStartColumnAndEndOrder)
{
    const FoldResult result = Compute("a:\n  b:\n    c\n    d\n    e\n  f\n  g\nh\n", "Python");
    ASSERT_EQ(result.ranges.size(), 2u);
    EXPECT_EQ(result.ranges[0].firstLine, 0);
    EXPECT_EQ(result.ranges[0].firstColumn, 0);
    EXPECT_EQ(result.ranges[1].firstLine, 1);
    EXPECT_EQ(result.ranges[1].firstColumn, 2);
    // the end order points at the same records, by end line
    ASSERT_EQ(result.byLastLine.size(), 2u);
    EXPECT_EQ(result.byLastLine[0], &result.ranges[1]);
    EXPECT_EQ(result.byLastLine[1], &result.ranges[0]);
}

// ---- fold strings ----------------------------------------------------------------------

TEST_F(FoldComputeTest, FoldStrings)
{
    struct Case {
        const char* title;
        std::string text;
        std::vector<Range> ranges;
    } cases[] = {
        {"closed two lines below", "int f() {\n  a;\n}\n", {{true, 0, true, 2, true}}},
        {"closed on the next line", "int f() {\n}\n", {}},
        {"closed on the same line", "int f() { a; }\nb;\n", {}},
        {"never closed", "int f() {\n  a;\n  b;\n", {}},
        {"nested", "f() {\n  if (a) {\n    b;\n    c;\n  }\n}\n", {{true, 0, true, 5, true}, {true, 1, true, 4, true}}},
        {"braces in strings and comments do not count",
         "f() {\n  s = \"}\";\n  // }\n  t;\n}\n",
         {{true, 0, true, 4, true}}},
        {"else between two blocks", "if (a) {\n  b;\n} else {\n  c;\n  d;\n}\n",
         {{true, 0, true, 2, true}, {true, 2, true, 5, true}}},
    };
    for (const Case& c : cases) {
        const FoldResult result = Compute(c.text, "C/C++");
        EXPECT_FALSE(result.foldByIndent) << c.title;
        EXPECT_FALSE(result.tagLanguage) << c.title;
        EXPECT_EQ(Sorted(Short(result)), Sorted(c.ranges)) << c.title;
    }
}

TEST_F(FoldComputeTest, ManyUnclosedOpeningsGiveNoRecords)
{
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "{\n";
    text += "}\n}\n}\n";
    const FoldResult result = Compute(text, "C/C++");
    // the three innermost close, the innermost on the next line (no
    // record); the rest never close and give none
    EXPECT_EQ(result.ranges.size(), 2u);
}

// ---- elements ----------------------------------------------------------------------------

TEST_F(FoldComputeTest, Elements)
{
    struct Case {
        const char* title;
        const char* language;
        std::string text;
        std::vector<Range> ranges;
    } cases[] = {
        {"closed three lines below", "HTML", "<div>\n<p>a</p>\nb\n</div>\n", {{true, 0, true, 3, true}, {false, 1, true, 1, true}}},
        {"closed on the next line", "HTML", "<div>\n</div>\n", {{false, 0, true, 1, true}}},
        {"an end tag without its start", "XML", "<a>\n</b>\n</a>\n", {{false, 0, false, 1, true}, {true, 0, true, 2, true}}},
        {"an unclosed element closed by its parent", "HTML", "<ul>\n<li>a\n<li>b\n</ul>\n",
         {{true, 0, true, 3, true}, {false, 1, true, 0, false}, {false, 2, true, 0, false}}},
        {"elements open at the end", "XML", "<a>\n<b>\n", {{false, 0, true, 0, false}, {false, 1, true, 0, false}}},
    };
    for (const Case& c : cases) {
        const FoldResult result = Compute(c.text, c.language);
        EXPECT_TRUE(result.tagLanguage) << c.title;
        EXPECT_EQ(Sorted(Short(result)), Sorted(c.ranges)) << c.title;
    }
}

TEST_F(FoldComputeTest, DeepUnclosedElementsStayBounded)
{
    // More open elements than the stack keeps: the oldest are given up as
    // unclosed, and every start still gets exactly one record.
    const size_t count = zvCodeFoldingThread::kMaxOpenElements + 5000;
    std::string text;
    text.reserve(count * 4);
    for (size_t i = 0; i < count; ++i)
        text += "<a>\n";
    text += "</a>\n";
    const FoldResult result = Compute(text, "XML");
    ASSERT_EQ(result.ranges.size(), count);
    size_t closed = 0;
    for (const FoldRange& r : result.ranges)
        closed += r.hasEnd ? 1 : 0;
    EXPECT_EQ(closed, 1u);
}

// ---- the line source ------------------------------------------------------------------

class NeverAborted : public zvAbortable {
public:
    bool IsAborted() override { return false; }
};

class LineSourceTest : public ::testing::Test {
protected:
    FoldRequest Request(const std::string& bytes, uint32_t terminator = 10)
    {
        path_ = dir_.file("lines");
        zvtest::WriteFile(path_, bytes);
        FoldRequest r;
        r.documentPath = W(path_).ToStdWstring();
        r.workingPath = r.documentPath;
        r.fileLength = static_cast<int64_t>(bytes.size());
        r.encoding = 4;
        r.terminator = terminator;
        return r;
    }
    std::vector<std::wstring> ReadAll(const FoldRequest& r, bool* failed = nullptr)
    {
        zvFile file;
        file.SetEncodingKind(static_cast<int32_t>(r.encoding));
        EXPECT_TRUE(file.Open(r.workingPath.c_str()));
        FoldLineSource source(r, &abort_);
        std::vector<std::wstring> lines;
        while (!source.IsAtEnd()) {
            wchar_t* line = nullptr;
            int64_t n = 0;
            if (!source.NextLine(file, line, n)) {
                if (failed)
                    *failed = true;
                break;
            }
            EXPECT_EQ(line[n], 0);
            EXPECT_EQ(line[n + 1], 0);
            lines.emplace_back(line, static_cast<size_t>(n));
        }
        return lines;
    }
    zvtest::TempDir dir_;
    std::string path_;
    NeverAborted abort_;
};

TEST_F(LineSourceTest, LinesKeepTheirTerminators)
{
    EXPECT_EQ(ReadAll(Request("a\r\nbc\r\n\r\nd")), (std::vector<std::wstring>{L"a\r\n", L"bc\r\n", L"\r\n", L"d"}));
    EXPECT_EQ(ReadAll(Request("a\rb\r", 13)), (std::vector<std::wstring>{L"a\r", L"b\r"}));
    EXPECT_EQ(ReadAll(Request("a\n\xC3\xA9\n")), (std::vector<std::wstring>{L"a\n", L"\u00e9\n"}));
}

TEST_F(LineSourceTest, LongLinesAreCutAndBlocksJoin)
{
    // A line of 25,000 characters keeps its first 20,000; lines across the
    // 262,144-byte blocks come whole.
    std::string text(25000, 'x');
    text += "\ny\n";
    std::string filler;
    while (filler.size() < 600000)
        filler += "0123456789abcdef0123456789\n";
    text += filler;
    const std::vector<std::wstring> lines = ReadAll(Request(text));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::wstring(20000, L'x'));
    EXPECT_EQ(lines[1], L"y\n");
    for (size_t k = 2; k < lines.size(); ++k)
        ASSERT_EQ(lines[k], L"0123456789abcdef0123456789\n") << k;
    EXPECT_EQ(lines.size(), 2 + filler.size() / 27);
}

TEST_F(LineSourceTest, AFileThatChangesLengthStopsTheSource)
{
    std::string text;
    while (text.size() < 700000)
        text += "line of text\n";
    const FoldRequest r = Request(text);
    zvFile file;
    file.SetEncodingKind(4);
    ASSERT_TRUE(file.Open(r.workingPath.c_str()));
    FoldLineSource source(r, &abort_);
    wchar_t* line = nullptr;
    int64_t n = 0;
    ASSERT_TRUE(source.NextLine(file, line, n));
    zvtest::WriteFile(path_, text + "more\n");
    bool stopped = false;
    for (int i = 0; i < 100000 && !source.IsAtEnd(); ++i) {
        if (!source.NextLine(file, line, n)) {
            stopped = true;
            break;
        }
    }
    EXPECT_TRUE(stopped);
}

// ---- the thread -----------------------------------------------------------------------

// Receives the thread's events as they are queued (the test program has no
// event loop to hand them over).
class Receiver : public wxEvtHandler {
public:
    void QueueEvent(wxEvent* event) override
    {
        if (event->GetEventType() == zvEVT_CODEFOLDING_DONE) {
            std::lock_guard<std::mutex> lock(mutex_);
            generations_.push_back(static_cast<wxCommandEvent*>(event)->GetInt());
        }
        delete event;
    }
    bool WaitFor(size_t count, int seconds = 60)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (Count() < count && std::chrono::steady_clock::now() < until)
            wxMilliSleep(2);
        return Count() >= count;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return generations_.size();
    }
    int At(size_t k)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return generations_.at(k);
    }
    int Last()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return generations_.back();
    }

private:
    std::mutex mutex_;
    std::vector<int> generations_;
};

// A thread whose computation can be told to stop after a number of checks.
class CountedThread : public zvCodeFoldingThread {
public:
    using zvCodeFoldingThread::zvCodeFoldingThread;
    bool IsAborted() override { return ++checks > stopAfter || zvCodeFoldingThread::IsAborted(); }
    int checks = 0;
    int stopAfter = 1 << 30;
};

class FoldThreadTest : public FoldComputeTest {
protected:
    std::string BigPython(size_t bytes)
    {
        std::string text;
        while (text.size() < bytes)
            text += "def f():\n    a = 1\n    b = 2\nx = 3\n";
        return text;
    }
};

TEST_F(FoldThreadTest, TwoRequestsBeforeTheThreadWakesComputeOnlyTheSecond)
{
    Receiver receiver;
    zvCodeFoldingThread thread(&receiver);
    const FoldRequest first = Request("def f():\n    a\n    b\nx\n", "Python");
    const FoldRequest second = Request("def g():\n    a\n    b\n    c\ny\n", "Python");
    ASSERT_TRUE(thread.PostRequest(first));
    ASSERT_TRUE(thread.PostRequest(second));
    ASSERT_EQ(thread.Run(), wxTHREAD_NO_ERROR);
    ASSERT_TRUE(receiver.WaitFor(1));
    FoldResult result;
    EXPECT_EQ(thread.TakeResult(result, receiver.At(0)), wxString(second.documentPath));
    EXPECT_EQ(Short(result), (std::vector<Range>{{true, 0, true, 4, true}}));
    // the ranges move out once: taken again, the path comes without them
    FoldResult again;
    EXPECT_EQ(thread.TakeResult(again, receiver.At(0)), wxString(second.documentPath));
    EXPECT_TRUE(again.ranges.empty());
    thread.RequestExit();
    thread.Wait();
    EXPECT_EQ(thread.GetGeneration(), 1);
}

TEST_F(FoldThreadTest, AnOlderGenerationTakesNothing)
{
    Receiver receiver;
    zvCodeFoldingThread thread(&receiver);
    ASSERT_EQ(thread.Run(), wxTHREAD_NO_ERROR);
    const FoldRequest a = Request("def f():\n    a\n    b\nx\n", "Python");
    ASSERT_TRUE(thread.PostRequest(a));
    ASSERT_TRUE(receiver.WaitFor(1));
    ASSERT_TRUE(thread.PostRequest(a));
    ASSERT_TRUE(receiver.WaitFor(2));
    FoldResult result;
    EXPECT_TRUE(thread.TakeResult(result, receiver.At(0)).empty());
    EXPECT_TRUE(result.ranges.empty());
    EXPECT_FALSE(thread.TakeResult(result, receiver.At(1)).empty());
    EXPECT_EQ(result.ranges.size(), 1u);
    thread.RequestExit();
    thread.Wait();
}

TEST_F(FoldThreadTest, AnAbortedComputationStoresNothing)
{
    CountedThread thread(nullptr);
    thread.stopAfter = 50;
    const FoldRequest r = Request(BigPython(100000), "Python");
    EXPECT_FALSE(thread.ComputeFolds(r));
    EXPECT_EQ(thread.GetGeneration(), 0);
    // an unreadable working file gives no result either
    FoldRequest missing = r;
    missing.workingPath = L"/nonexistent/folder/file";
    thread.stopAfter = 1 << 30;
    EXPECT_FALSE(thread.ComputeFolds(missing));
    EXPECT_EQ(thread.GetGeneration(), 0);
}

TEST_F(FoldThreadTest, ANewRequestStopsTheRunningComputation)
{
    Receiver receiver;
    zvCodeFoldingThread thread(&receiver);
    ASSERT_EQ(thread.Run(), wxTHREAD_NO_ERROR);
    const FoldRequest big = Request(BigPython(20000000), "Python");
    const FoldRequest small = Request("def f():\n    a\n    b\nx\n", "Python");
    ASSERT_TRUE(thread.PostRequest(big));
    wxMilliSleep(20);
    ASSERT_TRUE(thread.PostRequest(small));
    ASSERT_TRUE(receiver.WaitFor(1));
    // wait a little for a second event that must not come
    receiver.WaitFor(2, 1);
    FoldResult result;
    const wxString path = thread.TakeResult(result, receiver.Last());
    EXPECT_EQ(path, wxString(small.documentPath));
    EXPECT_EQ(result.ranges.size(), 1u);
    thread.RequestExit();
    thread.Wait();
}

TEST_F(FoldThreadTest, ExitEndsTheThreadAndLaterCommandsDoNothing)
{
    Receiver receiver;
    zvCodeFoldingThread thread(&receiver);
    ASSERT_EQ(thread.Run(), wxTHREAD_NO_ERROR);
    ASSERT_TRUE(thread.PostRequest(Request(BigPython(20000000), "Python")));
    wxMilliSleep(20);
    thread.RequestExit();
    thread.Wait();
    EXPECT_EQ(thread.GetState(), 2);
    EXPECT_FALSE(thread.PostRequest(Request("a\n", "Python")));
    // an abort after the end returns at once
    thread.AbortParseFor(reinterpret_cast<zvTextCtrl*>(&receiver));
}

TEST_F(FoldThreadTest, AbortForAControlTheRequestDoesNotNameReturnsAtOnce)
{
    Receiver receiver;
    zvCodeFoldingThread thread(&receiver);
    ASSERT_EQ(thread.Run(), wxTHREAD_NO_ERROR);
    ASSERT_TRUE(thread.PostRequest(Request(BigPython(1000000), "Python")));
    thread.AbortParseFor(reinterpret_cast<zvTextCtrl*>(&receiver));
    ASSERT_TRUE(receiver.WaitFor(1));
    thread.RequestExit();
    thread.Wait();
}

} // namespace
