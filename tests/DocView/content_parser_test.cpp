// The content parser: the index it builds against the document's own build
// and a reference count, its stop and progress, its command contract, and the
// whole round trip through its thread, the main frame and a document.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/docview.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "DocView/zvContentParser.h"
#include "Generated/zvConfig.h"
#include "EncodeText.h"
#include "TestEnv.h"
#include "main.h"
#include "zvDoc.h"
#include "zvView.h"

namespace {

wxString W(const std::string& s) { return wxString::FromUTF8(s); }

using zvtest::Encode;

const std::string kBom8 = "\xEF\xBB\xBF";
const std::string kBom16LE = "\xFF\xFE";
const std::string kBom16BE = "\xFE\xFF";
const std::string kBom32LE("\xFF\xFE\0\0", 4);
const std::string kBom32BE("\0\0\xFE\xFF", 4);

// The reference: offsets just behind every line end, found by comparing
// whole units one after the other from the start offset.
std::vector<int64_t> LineEnds(const std::string& bytes, int32_t encoding, int32_t terminator, size_t start)
{
    const std::string unit = Encode(std::u32string(1, terminator == 2 ? U'\r' : U'\n'), encoding);
    std::vector<int64_t> ends;
    for (size_t i = start; i + unit.size() <= bytes.size(); i += unit.size())
        if (bytes.compare(i, unit.size(), unit) == 0)
            ends.push_back(static_cast<int64_t>(i + unit.size()));
    return ends;
}

// What an index of those line ends must hold under the capacity: the step is
// the least power of ten that fits the samples of all ended lines.
struct Expected {
    int64_t lineCount;
    int64_t step;
    std::vector<int64_t> offsets;
    int64_t tail;
};

Expected ExpectedIndex(const std::vector<int64_t>& ends, int64_t start, int64_t length, int64_t capacity)
{
    Expected e;
    e.lineCount = static_cast<int64_t>(ends.size());
    e.step = 1;
    while ((e.lineCount + e.step - 1) / e.step > capacity)
        e.step *= 10;
    for (int64_t line = 0; line < e.lineCount; line += e.step)
        e.offsets.push_back(line == 0 ? start : ends[static_cast<size_t>(line - 1)]);
    e.tail = ends.empty() ? start : ends.back();
    if (e.tail > length)
        e.tail = length;
    return e;
}

class ParsedDoc : public zvDocument {
public:
    using zvDocument::m_lineIndex;

    bool OpenFile(const std::string& path, int32_t encoding, int32_t terminator, int32_t bomSize)
    {
        SetEncoding(encoding);
        m_lineTerminator = terminator;
        m_bomSize = bomSize;
        m_workingFileName.Assign(W(path));
        return GetFile().Open(W(path).wc_str(), wxFile::read_write);
    }
    ContentParseRequest Request() const
    {
        ContentParseRequest r;
        r.bomSize = m_bomSize;
        r.path = GetTempFilePath();
        r.terminator = m_lineTerminator;
        r.encoding = m_encoding;
        return r;
    }
};

// A view of a document in a frame, without a window.
class FrameView : public zvView {
public:
    FrameView(wxDocument* doc, zvMain* frame)
    {
        m_mainFrame = frame;
        m_viewDocument = doc;
        doc->GetViews().Append(this);
    }
    ~FrameView() override
    {
        m_viewDocument->GetViews().DeleteObject(this);
        m_viewDocument = nullptr;
    }
};

class ContentParserTest : public ::testing::Test {
protected:
    void SetUp() override { zvConfig::SetPathsForTesting(W(dir_.file("zvx.conf"))); }
    void TearDown() override { zvConfig::DeleteInstance(); }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir_.file(name);
        zvtest::WriteFile(path, bytes);
        return path;
    }

    zvtest::ScopedHome home_;
    zvtest::TempDir dir_;
};

// ---- the same index as the document's, and as the reference -------------------------

struct IndexCase {
    const char* name;
    std::string bytes;
    int32_t encoding;
    int32_t terminator;
    int32_t bom;
    int64_t capacity;
};

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// A UTF-8 text of about one block and a half whose line ends lie on both
// sides of the first block boundary.
std::string AcrossBlockUtf8()
{
    std::string s(kLineScanBlock + 300, 'x');
    for (size_t at : {size_t(100), kLineScanBlock - 2, kLineScanBlock - 1, kLineScanBlock, kLineScanBlock + 1,
                      kLineScanBlock + 250})
        s[at] = '\n';
    return s;
}

// UTF-16 LE with its BOM: the blocks start at the BOM, so a line end is the
// last unit of the first block, and the unit before it is U+4E0A, whose
// 0A byte is not a line end.
std::string AcrossBlockUtf16()
{
    const size_t units = kLineScanBlock / 2 + 200;
    std::u32string text(units, U'x');
    const size_t last = kLineScanBlock / 2 - 1;  // last unit of the first block
    text[10] = U'\n';
    text[last - 1] = U'\u4E0A';
    text[last] = U'\n';
    text[last + 1] = U'\u0A0A';
    text[last + 2] = U'\n';
    return kBom16LE + Encode(text, 5);
}

std::vector<IndexCase> IndexCases()
{
    const std::u32string cjk = U"\u4E0A\u4E0A\n\u0A0A\u4E0A\n\n\u4E0Ax\u0D0A\nlast\u4E0A";
    const std::u32string cjkCr = U"\u4E0D\r\u0D0D\u0A0D\r\r\U00010D0A\rend";
    return {
        {"utf8 lf", "a\nbb\n\nccc\n", 4, 1, 0, kLineIndexCapacity},
        {"utf8 bom crlf, last line open", kBom8 + "a\r\nb\r\n\r\nlast", 4, 0, 3, kLineIndexCapacity},
        {"utf8 cr", "a\rb\r\rc\r", 4, 2, 0, kLineIndexCapacity},
        {"utf8 with U+4E0A", Encode(cjk, 4), 4, 1, 0, kLineIndexCapacity},
        {"utf16 le bom U+4E0A", kBom16LE + Encode(cjk, 5), 5, 1, 2, kLineIndexCapacity},
        {"utf16 be bom U+4E0A", kBom16BE + Encode(cjk, 6), 6, 1, 2, kLineIndexCapacity},
        {"utf16 le cr U+4E0D", kBom16LE + Encode(cjkCr, 5), 5, 2, 2, kLineIndexCapacity},
        {"utf16 be cr U+4E0D", kBom16BE + Encode(cjkCr, 6), 6, 2, 2, kLineIndexCapacity},
        {"utf16 le without bom", Encode(cjk, 5), 5, 1, 0, kLineIndexCapacity},
        {"utf16 be odd length", kBom16BE + Encode(cjk, 6) + "\x0A", 6, 1, 2, kLineIndexCapacity},
        {"utf32 le", kBom32LE + Encode(cjk, 7), 7, 1, 4, kLineIndexCapacity},
        {"utf32 be", kBom32BE + Encode(cjk + U"\U00010A0A\n", 8), 8, 1, 4, kLineIndexCapacity},
        {"no final line end", "one\ntwo", 4, 1, 0, kLineIndexCapacity},
        {"single line", "no line end at all", 4, 1, 0, kLineIndexCapacity},
        {"empty", "", 4, 1, 0, kLineIndexCapacity},
        {"bom only", kBom16LE, 5, 1, 2, kLineIndexCapacity},
        {"only line ends", "\n\n\n\n", 4, 1, 0, kLineIndexCapacity},
        {"only line ends utf16 be", kBom16BE + Encode(U"\n\n\n", 6), 6, 1, 2, kLineIndexCapacity},
        {"across a block boundary utf8", AcrossBlockUtf8(), 4, 1, 0, kLineIndexCapacity},
        {"across a block boundary utf16", AcrossBlockUtf16(), 5, 1, 2, kLineIndexCapacity},
        {"lines equal to the capacity", Repeat("x\n", 100), 4, 1, 0, 100},
        {"capacity and an open last line", Repeat("x\n", 100) + "tail", 4, 1, 0, 100},
        {"one line more than the capacity", Repeat("x\n", 101), 4, 1, 0, 100},
        {"three times the capacity", Repeat("line\n", 3000), 4, 1, 0, 2000},
        {"many decimations", Repeat("ab\n", 12345), 4, 1, 0, 10},
        {"many decimations utf16 be", kBom16BE + Encode(std::u32string(5000, U'\u4E0A') + U"\n", 6) +
                                          Repeat(Encode(U"\u4E0A\n", 6), 4321),
         6, 1, 2, 17},
    };
}

TEST_F(ContentParserTest, BuildsTheDocumentsOwnIndexAndTheReferenceLines)
{
    for (const IndexCase& c : IndexCases()) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("case.txt", c.bytes);
        const std::vector<int64_t> ends = LineEnds(c.bytes, c.encoding, c.terminator, static_cast<size_t>(c.bom));
        const Expected want =
            ExpectedIndex(ends, c.bom, static_cast<int64_t>(c.bytes.size()), c.capacity);

        ParsedDoc doc;
        ASSERT_TRUE(doc.OpenFile(path, c.encoding, c.terminator, c.bom));
        doc.SetLineIndexCapacity(c.capacity);
        ASSERT_TRUE(doc.BuildLineIndex(c.bom));

        zvContentParser parser;
        parser.SetLineIndexCapacity(c.capacity);
        LineIndex parsed;
        ASSERT_TRUE(parser.BuildLineIndex(doc.Request(), parsed));

        EXPECT_EQ(parsed.path, W(path));
        EXPECT_EQ(parsed.indexedLength, static_cast<int64_t>(c.bytes.size()));
        EXPECT_EQ(parsed.lineCount, want.lineCount);
        EXPECT_EQ(parsed.step, want.step);
        EXPECT_EQ(parsed.offsets, want.offsets);
        EXPECT_EQ(parsed.tail, want.tail);
        EXPECT_EQ(parsed.IsValid(), want.lineCount > 0);

        const LineIndex& own = doc.m_lineIndex;
        EXPECT_EQ(own.indexedLength, parsed.indexedLength);
        EXPECT_EQ(own.lineCount, parsed.lineCount);
        EXPECT_EQ(own.step, parsed.step);
        EXPECT_EQ(own.offsets, parsed.offsets);
        EXPECT_EQ(own.tail, parsed.tail);
    }
}

// ---- line numbers of a parsed index against a reference count ----------------------

// Random lines of 0 to 200 characters over several blocks; every seventh
// line holds U+4E0A, whose UTF-16 LE bytes 0A 4E hold a line-feed byte.
std::u32string GeneratedText(size_t approxUnits, bool finalLineEnd)
{
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> length(0, 200);
    std::u32string text;
    for (int line = 0; text.size() < approxUnits; ++line) {
        const int n = length(random);
        for (int i = 0; i < n; ++i)
            text += (line % 7 == 3 && i % 5 == 0) ? U'\u4E0A' : char32_t(U'a' + (line + i) % 26);
        text += U'\n';
    }
    if (!finalLineEnd)
        text += U"open last line";
    return text;
}

struct LinesCase {
    const char* name;
    int32_t encoding;
    std::string bom;
    bool finalLineEnd;
    int64_t capacity;
};

TEST_F(ContentParserTest, ParsedIndexGivesTheReferenceLineNumbers)
{
    const std::vector<LinesCase> cases = {
        {"utf8", 4, "", true, kLineIndexCapacity},
        {"utf16 le with U+4E0A", 5, kBom16LE, false, kLineIndexCapacity},
        {"utf8 sampled", 4, "", false, 500},
        {"utf16 le sampled", 5, kBom16LE, true, 500},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = c.bom + Encode(GeneratedText(2 * kLineScanBlock + 12345, c.finalLineEnd), c.encoding);
        const std::string path = Write("generated.txt", bytes);
        const size_t start = c.bom.size();
        const std::vector<int64_t> ends = LineEnds(bytes, c.encoding, 1, start);
        ASSERT_GT(ends.size(), 10000u);

        ParsedDoc doc;
        ASSERT_TRUE(doc.OpenFile(path, c.encoding, 1, static_cast<int32_t>(start)));
        zvContentParser parser;
        parser.SetLineIndexCapacity(c.capacity);
        LineIndex parsed;
        ASSERT_TRUE(parser.BuildLineIndex(doc.Request(), parsed));
        ASSERT_TRUE(parsed.IsValid());
        EXPECT_EQ(parsed.lineCount, static_cast<int64_t>(ends.size()));
        doc.SetLineIndex(parsed);

        // every line in full; every 97th when each answer needs a short scan
        const size_t every = parsed.step == 1 ? 1 : 97;
        const int64_t width = c.encoding == 5 ? 2 : 1;
        for (size_t line = 0; line <= ends.size(); line += every) {
            const int64_t lineStart = line == 0 ? static_cast<int64_t>(start) : ends[line - 1];
            ASSERT_EQ(doc.GetOffsetOfLine(static_cast<int64_t>(line)), lineStart) << line;
            ASSERT_EQ(doc.GetLineOfOffset(lineStart), static_cast<int64_t>(line)) << line;
            const int64_t lineEnd = line < ends.size() ? ends[line] : static_cast<int64_t>(bytes.size()) + width;
            if (lineStart + width < lineEnd) {
                ASSERT_EQ(doc.GetLineOfOffset(lineStart + width), static_cast<int64_t>(line)) << line;
            }
        }
        // the last line needs no scan of the file
        EXPECT_EQ(doc.GetOffsetOfLine(static_cast<int64_t>(ends.size())), ends.back());
    }
}

// ---- stop and progress ------------------------------------------------------------------

TEST_F(ContentParserTest, AStopIsNoticedWithinOneBlock)
{
    const std::string path = Write("big.txt", Repeat(std::string(99, 'x') + "\n", 36000));  // 3.4 blocks
    ParsedDoc doc;
    ASSERT_TRUE(doc.OpenFile(path, 4, 1, 0));

    std::atomic<bool> stop{false};
    std::vector<int64_t> progress;
    LineScanControl control;
    control.stop = &stop;
    control.progress = [&](int64_t done, int64_t total) {
        progress.push_back(done);
        EXPECT_EQ(total, 3600000);
        stop = true;  // asked while the scan runs
    };
    LineIndex index;
    EXPECT_EQ(ScanLineIndex(doc.GetFile().Handle().fd(), 3600000, LineEndScanner(4, L'\n'), 0, kLineIndexCapacity,
                            index, control),
              LineScanResult::Stopped);
    EXPECT_EQ(progress, std::vector<int64_t>{static_cast<int64_t>(kLineScanBlock)});
    EXPECT_FALSE(index.IsValid());
    EXPECT_TRUE(index.offsets.empty());

    // without a stop the progress reaches the end, once per block
    stop = false;
    progress.clear();
    control.progress = [&](int64_t done, int64_t) { progress.push_back(done); };
    EXPECT_EQ(ScanLineIndex(doc.GetFile().Handle().fd(), 3600000, LineEndScanner(4, L'\n'), 0, kLineIndexCapacity,
                            index, control),
              LineScanResult::Done);
    EXPECT_EQ(progress.size(), 4u);
    EXPECT_EQ(progress.back(), 3600000);
    EXPECT_EQ(index.lineCount, 36000);

    // a parser asked to stop gives no index
    zvContentParser parser;
    parser.Abort();
    LineIndex parsed;
    EXPECT_FALSE(parser.BuildLineIndex(doc.Request(), parsed));
    EXPECT_FALSE(parsed.IsValid());
    EXPECT_TRUE(parsed.offsets.empty());
}

// ---- the command contract --------------------------------------------------------------

TEST_F(ContentParserTest, ExecuteTakesTheRequestAndLeavesAnIndex)
{
    const std::string path = Write("small.txt", "a\nb\n");
    zvContentParser parser;

    static const int otherKind = qrl::CommandKindCounter::Take(1);
    qrl::ThreadCommandParams other(&otherKind);
    EXPECT_FALSE(parser.CanExecute(&other));
    EXPECT_EQ(parser.Execute(&other), 0);
    EXPECT_FALSE(other.output.HasData());
    EXPECT_EQ(parser.Execute(nullptr), 0);

    qrl::ThreadCommandParams empty(&ContentParserCommandId);
    EXPECT_TRUE(parser.CanExecute(&empty));
    EXPECT_EQ(parser.Execute(&empty), 0);
    EXPECT_FALSE(empty.output.HasData());

    struct Case {
        std::string path;
        int result;
        int64_t lines;
    };
    for (const Case& c : {Case{path, 1, 2}, Case{dir_.file("missing.txt"), 0, 0}, Case{dir_.path(), 0, 0}}) {
        SCOPED_TRACE(c.path);
        qrl::ThreadCommandParams command(&ContentParserCommandId);
        ContentParseRequest request;
        request.path = W(c.path);
        request.terminator = 1;
        request.encoding = 4;
        request.generation = 42;
        command.input.Set(new ContentParseRequest(request));
        EXPECT_EQ(parser.Execute(&command), c.result);
        EXPECT_FALSE(command.input.HasData());  // taken and freed
        std::unique_ptr<LineIndex> index(command.output.Take<LineIndex>());
        ASSERT_NE(index, nullptr);
        EXPECT_EQ(command.output.result, c.result);
        EXPECT_EQ(index->path, request.path);
        EXPECT_EQ(index->generation, 42u);
        EXPECT_EQ(index->lineCount, c.lines);
        EXPECT_EQ(index->IsValid(), c.result == 1);
    }
}

// ---- the thread, the frame and the document ---------------------------------------------

// A frame that tells the test when a parse's done notification reaches it.
class WaitingFrame : public zvMain {
public:
    void QueueEvent(wxEvent* event) override
    {
        const bool done = event->GetId() == qrl::THREAD_NOTIFY_COMMAND_DONE;
        zvMain::QueueEvent(event);
        if (done) {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_done;
            m_changed.notify_all();
        }
    }

    // Waits until `count` done notifications have arrived in all.
    bool Wait(int count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return m_done >= count; });
    }
    // Handles the queued notifications on this (the GUI) thread.
    void Handle() { wxAppConsole::GetInstance()->ProcessPendingEvents(); }
    bool WaitAndHandle(int count)
    {
        if (!Wait(count))
            return false;
        Handle();
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_done = 0;
};

class ParserThreadTest : public ContentParserTest {
protected:
    void SetUp() override
    {
        ContentParserTest::SetUp();
        ASSERT_NE(wxAppConsole::GetInstance(), nullptr);
        ASSERT_TRUE(frame_.CreateContentParser());
    }
    void TearDown() override
    {
        frame_.CloseContentParser();
        views_.clear();
        for (auto& doc : docs_)
            manager_.RemoveDocument(doc.get());
        docs_.clear();
        ContentParserTest::TearDown();
    }

    // A document in the manager, viewed in the frame, on a file large enough
    // for the background parse; `ends` gets its reference line ends.
    ParsedDoc& OpenDocument(const std::string& name, int32_t encoding, std::vector<int64_t>* ends = nullptr)
    {
        const std::string bom = encoding == 5 ? kBom16LE : "";
        const std::string bytes = bom + Encode(GeneratedText(700000, false), encoding);
        const std::string path = Write(name, bytes);
        docs_.push_back(std::make_unique<ParsedDoc>());
        ParsedDoc& doc = *docs_.back();
        EXPECT_TRUE(doc.OpenFile(path, encoding, 1, static_cast<int32_t>(bom.size())));
        manager_.AddDocument(&doc);
        views_.push_back(std::make_unique<FrameView>(&doc, &frame_));
        if (ends)
            *ends = LineEnds(bytes, encoding, 1, bom.size());
        return doc;
    }

    static void ExpectLines(ParsedDoc& doc, const std::vector<int64_t>& ends)
    {
        const LineIndex* index = doc.GetLineIndex();
        ASSERT_NE(index, nullptr);
        EXPECT_EQ(index->lineCount, static_cast<int64_t>(ends.size()));
        EXPECT_EQ(index->step, 1);
        for (size_t line = 1; line <= ends.size(); line += 101)
            EXPECT_EQ(doc.GetOffsetOfLine(static_cast<int64_t>(line)), ends[line - 1]);
    }

    wxDocManager manager_;
    WaitingFrame frame_;
    std::vector<std::unique_ptr<ParsedDoc>> docs_;
    std::vector<std::unique_ptr<FrameView>> views_;
};

TEST_F(ParserThreadTest, TheIndexArrivesAndIsAppliedToTheDocument)
{
    std::vector<int64_t> ends;
    ParsedDoc& doc = OpenDocument("utf16.txt", 5, &ends);
    doc.StartContentParsing();
    // nothing waited for the parse: the document has no index yet
    EXPECT_EQ(doc.GetLineIndex(), nullptr);
    EXPECT_EQ(frame_.GetActiveParses().count(doc.GetTempFilePath()), 1u);

    ASSERT_TRUE(frame_.WaitAndHandle(1));
    ExpectLines(doc, ends);
    EXPECT_TRUE(frame_.GetActiveParses().empty());
    EXPECT_EQ(frame_.GetParseProgressTotal(), doc.GetFileLength());
}

TEST_F(ParserThreadTest, AnIndexOfAnEarlierStateIsAskedForAgain)
{
    std::vector<int64_t> ends;
    ParsedDoc& doc = OpenDocument("edited.txt", 4, &ends);
    doc.StartContentParsing();
    doc.ResetLineIndex();  // the file changed while the parse ran

    ASSERT_TRUE(frame_.Wait(1));
    {
        // the parse asked for again must not run before this is checked
        wxMutexLocker hold(frame_.GetContentParserThread()->GetQueueMutex());
        frame_.Handle();
        EXPECT_EQ(doc.GetLineIndex(), nullptr);  // not applied ...
        EXPECT_EQ(frame_.GetActiveParses().count(doc.GetTempFilePath()), 1u);  // ... but asked for again
    }
    ASSERT_TRUE(frame_.WaitAndHandle(2));
    ExpectLines(doc, ends);
}

TEST_F(ParserThreadTest, AFileChangedBehindTheDocumentGetsNoIndex)
{
    ParsedDoc& doc = OpenDocument("appended.txt", 4);
    doc.StartContentParsing();
    ASSERT_TRUE(frame_.Wait(1));  // parsed; the result waits in the frame's queue
    std::FILE* f = std::fopen(dir_.file("appended.txt").c_str(), "ab");
    ASSERT_NE(f, nullptr);
    std::fputs("more\n", f);
    std::fclose(f);
    frame_.Handle();
    EXPECT_TRUE(doc.m_lineIndex.offsets.empty());
    EXPECT_TRUE(frame_.GetActiveParses().empty());  // dropped, not asked for again
}

TEST_F(ParserThreadTest, OneParsePerFileAndTheNewestFileWins)
{
    std::vector<int64_t> ends;
    ParsedDoc& first = OpenDocument("first.txt", 4);
    ParsedDoc& second = OpenDocument("second.txt", 4, &ends);
    zvContentParserThread* thread = frame_.GetContentParserThread();
    ASSERT_NE(thread, nullptr);
    {
        // the worker cannot take a command while the queue is held
        wxMutexLocker hold(thread->GetQueueMutex());
        first.StartContentParsing();
        const wxString key = frame_.GetActiveParses().at(first.GetTempFilePath());
        first.StartContentParsing();  // queued already: dropped
        EXPECT_EQ(thread->GetQueueSize(), 1u);
        EXPECT_EQ(frame_.GetActiveParses().at(first.GetTempFilePath()), key);
        second.StartContentParsing();  // another file: the first is cancelled
        EXPECT_EQ(thread->GetQueueSize(), 1u);
        EXPECT_FALSE(thread->IsCommandActive(key));
    }
    ASSERT_TRUE(frame_.WaitAndHandle(1));
    EXPECT_EQ(first.GetLineIndex(), nullptr);
    ExpectLines(second, ends);
}

} // namespace

namespace {

TEST_F(ParserThreadTest, AClosingFrameAppliesNothingMore)
{
    ParsedDoc& doc = OpenDocument("closing.txt", 4);
    doc.StartContentParsing();
    ASSERT_TRUE(frame_.Wait(1));  // the result waits in the frame's queue
    frame_.CloseContentParser();
    EXPECT_EQ(frame_.GetContentParserThread(), nullptr);
    EXPECT_TRUE(frame_.GetActiveParses().empty());
    frame_.Handle();
    EXPECT_EQ(doc.GetLineIndex(), nullptr);
    doc.StartContentParsing();  // no thread: nothing is queued
    EXPECT_TRUE(frame_.GetActiveParses().empty());
}

} // namespace
