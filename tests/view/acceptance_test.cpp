// The view over a generated 1 GiB working file: going to the last line and
// back loads only small segments, typing at the first and last line lands
// in the file at the right offsets, undo restores it byte for byte, and the
// process stays small. Two panes of one document stay in step when either
// is typed into.
#include <gtest/gtest.h>

#include <wx/app.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "ViewTestKit.h"
#include "TestEnv.h"
#include "zvDoc.h"
#include "zvDocAsker.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

using RecordingAsker = zvtest::RecordingAsker;

using BigView = zvtest::TestView;

// Every line is 64 bytes: ten digits of its number, a blank, letters, LF.
// Line k starts at 64 k; the last line reads differently.
constexpr int64_t kLineBytes = 64;
constexpr int64_t kBlock = 1 << 20;
constexpr int64_t kFileBytes = int64_t(1) << 30;
constexpr int64_t kLines = kFileBytes / kLineBytes;

std::string LineText(int64_t k)
{
    static const std::string body = " abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\n";
    static const std::string last = " THE-LAST-LINE-OF-THE-FILE-" + std::string(26, 'z') + "\n";
    char number[24];
    std::snprintf(number, sizeof number, "%010lld", static_cast<long long>(k));
    return number + (k == kLines - 1 ? last : body);
}

// FNV-1a over the bytes, fed block by block.
uint64_t Fnv(uint64_t h, const char* data, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        h ^= uint8_t(data[i]);
        h *= 1099511628211ull;
    }
    return h;
}
constexpr uint64_t kFnvStart = 14695981039346656037ull;

// Writes the file in 1 MiB blocks; returns its checksum.
uint64_t Generate(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_GE(fd, 0);
    std::string block;
    block.reserve(size_t(kBlock));
    uint64_t h = kFnvStart;
    for (int64_t k = 0; k < kLines;) {
        block.clear();
        for (; k < kLines && int64_t(block.size()) < kBlock; ++k)
            block += LineText(k);
        h = Fnv(h, block.data(), block.size());
        EXPECT_EQ(ssize_t(block.size()), ::write(fd, block.data(), block.size()));
    }
    ::close(fd);
    return h;
}

uint64_t Checksum(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    std::vector<char> block(static_cast<size_t>(kBlock));
    uint64_t h = kFnvStart;
    for (;;) {
        const ssize_t n = ::read(fd, block.data(), block.size());
        if (n <= 0)
            break;
        h = Fnv(h, block.data(), size_t(n));
    }
    ::close(fd);
    return h;
}

std::string ReadAt(const std::string& path, int64_t offset, int64_t count)
{
    std::string bytes(size_t(count), '\0');
    const int fd = ::open(path.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    const ssize_t n = ::pread(fd, &bytes[0], bytes.size(), off_t(offset));
    ::close(fd);
    bytes.resize(size_t(n < 0 ? 0 : n));
    return bytes;
}

// What the original file holds in [offset, offset + count).
std::string Expected(int64_t offset, int64_t count)
{
    std::string s;
    for (int64_t k = offset / kLineBytes; k < kLines && int64_t(s.size()) < count + kLineBytes; ++k)
        s += LineText(k);
    return s.substr(size_t(offset % kLineBytes), size_t(count));
}

int64_t FileSize(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? int64_t(st.st_size) : -1;
}

int64_t PeakRssBytes()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return int64_t(usage.ru_maxrss) * 1024;
}

class Acceptance : public zvtest::ViewTest<BigView> {
protected:
    // A view with one shown pane over the working file at path_.
    BigView& OpenView()
    {
        EXPECT_TRUE(doc_.OpenFile(path_));
        view_ = &AddShownView("acceptance test");
        return *view_;
    }
    std::wstring Loaded(int pane)
    {
        std::vector<wchar_t> text;
        view_->GetLoadedTextForPane(pane, text);
        return std::wstring(text.begin(), text.end());
    }

    BigView* view_ = nullptr;
};

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

TEST_F(Acceptance, GigabyteFileLastLineAndBackTypingAtBothEndsAndUndo)
{
    path_ = dir_.file("big.txt");
    struct statvfs fs {};
    ASSERT_EQ(0, ::statvfs(dir_.file("").c_str(), &fs));
    if (int64_t(fs.f_bavail) * int64_t(fs.f_frsize) < 3 * kFileBytes)
        GTEST_SKIP() << "needs 3 GiB free in the temporary directory";

    const uint64_t original = Generate(path_);
    ASSERT_EQ(kFileBytes, FileSize(path_));
    BigView& view = OpenView();
    const viewData& data = view.GetPaneData(0);
    const std::string lastLine = LineText(kLines - 1);
    const int64_t lastStart = (kLines - 1) * kLineBytes;
    constexpr int64_t kSmallSegment = 2000000;

    // To the last line: its segment holds it and is small.
    view.GotoLineForPane(0, kLines - 1);
    EXPECT_EQ(lastStart, data.caretPos);
    EXPECT_NE(std::wstring::npos, Loaded(0).find(Wide(lastLine)));
    EXPECT_LT(int64_t(Loaded(0).size()), kSmallSegment);
    EXPECT_TRUE(view.IsOffsetInLoadedTextForPane(0, lastStart));

    // And back to the first.
    view.GotoLineForPane(0, 0);
    EXPECT_EQ(0, data.caretPos);
    EXPECT_EQ(0, data.segmentStart);
    EXPECT_EQ(0u, Loaded(0).find(Wide(LineText(0) + LineText(1))));
    EXPECT_LT(int64_t(Loaded(0).size()), kSmallSegment);

    // Typing at the start of the first line.
    EXPECT_EQ(1, view.TypeAtCarets('F', false));
    ASSERT_TRUE(view.WriteBackPane(0));
    EXPECT_EQ(kFileBytes + 1, FileSize(path_));
    EXPECT_EQ("F" + Expected(0, 4095), ReadAt(path_, 0, 4096));

    // Typing at the end of the last line (now one byte further on), before
    // its line end.
    view.GotoLineForPane(0, kLines - 1, kLineBytes - 1);
    const int64_t end = lastStart + 1 + kLineBytes - 1;
    EXPECT_EQ(end, data.caretPos);
    EXPECT_EQ(view.OffsetToCharIndexForPane(0, end), view.GetTextCtrl(0)->CaretIndex(0));
    EXPECT_EQ(1, view.TypeAtCarets('L', false));
    ASSERT_TRUE(view.WriteBackPane(0));
    EXPECT_EQ(kFileBytes + 2, FileSize(path_));
    EXPECT_EQ(Expected(lastStart - 4096 + 63, 4096) + "L\n", ReadAt(path_, end - 4096, 4098));
    EXPECT_EQ("F" + Expected(0, 4095), ReadAt(path_, 0, 4096));
    EXPECT_TRUE(asker_.messages.empty());

    // Undo both edits: the file is the original again, byte for byte.
    doc_.UndoOrRedo(&view, true);
    ASSERT_TRUE(view.WriteBackPane(0));
    EXPECT_EQ(kFileBytes + 1, FileSize(path_));
    EXPECT_EQ("F" + Expected(0, 4095), ReadAt(path_, 0, 4096));
    EXPECT_EQ(Expected(kFileBytes - 4096, 4096), ReadAt(path_, kFileBytes + 1 - 4096, 4096));
    doc_.UndoOrRedo(&view, true);
    ASSERT_TRUE(view.WriteBackPane(0));
    EXPECT_EQ(kFileBytes, FileSize(path_));
    EXPECT_EQ(Expected(0, 4096), ReadAt(path_, 0, 4096));
    EXPECT_EQ(Expected(kFileBytes - 4096, 4096), ReadAt(path_, kFileBytes - 4096, 4096));
    EXPECT_EQ(original, Checksum(path_));
    EXPECT_TRUE(asker_.messages.empty());

    RecordProperty("peak_rss_kib", int(PeakRssBytes() / 1024));
    // The process (toolkit, settings, panes, sampled index) stays far below
    // the 1 GiB that reading the file whole would take.
    EXPECT_LT(PeakRssBytes(), int64_t(160) << 20);
}

// Go to line selects the target before the segment holding it is loaded;
// the control's caret must then follow the selection into the new text, or
// typing lands at the old caret index of the new segment.
TEST_F(Acceptance, GoToAFarLineThenTypeLandsAtTheTarget)
{
    const int64_t lines = 40000;  // 2.5 MB, several segments
    std::string bytes;
    for (int64_t k = 0; k < lines; ++k)
        bytes += LineText(k);
    path_ = dir_.file("far.txt");
    zvtest::WriteFile(path_, bytes);
    BigView& view = OpenView();
    const viewData& data = view.GetPaneData(0);

    view.GotoLineForPane(0, 0);
    EXPECT_EQ(1, view.TypeAtCarets('F', false));
    ASSERT_TRUE(view.WriteBackPane(0));
    bytes.insert(0, "F");

    const int64_t target = 1 + (lines - 1) * kLineBytes + 20;
    view.GotoLineForPane(0, lines - 1, 20);
    ASSERT_EQ(target, data.caretPos);
    ASSERT_FALSE(view.IsOffsetInLoadedTextForPane(0, 0));
    EXPECT_EQ(view.OffsetToCharIndexForPane(0, target), view.GetTextCtrl(0)->CaretIndex(0));
    EXPECT_EQ(1, view.TypeAtCarets('L', false));
    ASSERT_TRUE(view.WriteBackPane(0));
    bytes.insert(size_t(target), "L");
    EXPECT_EQ(int64_t(bytes.size()), FileSize(path_));
    EXPECT_EQ(bytes.substr(size_t(target) - 100, 200), ReadAt(path_, target - 100, 200));
}

// Two panes of one document over a small file: a character typed in either
// shows in the other at once, and both write back to one file.
TEST_F(Acceptance, TwoPanesStayInStepWhenEitherIsTypedInto)
{
    std::string expected;
    for (int k = 0; k < 4; ++k)
        expected += LineText(k);
    path_ = dir_.file("small.txt");
    zvtest::WriteFile(path_, expected);
    BigView& view = OpenView();
    view.Split();
    ASSERT_TRUE(view.CreatePaneControl(1));
    const int64_t length = int64_t(expected.size());
    ASSERT_TRUE(view.ReadPaneSegment(0, 0, length));
    ASSERT_TRUE(view.ReadPaneSegment(1, 0, length));

    struct Case {
        int pane;
        int64_t at;
        char c;
    };
    const Case cases[] = {{0, 0, 'A'}, {1, 65, 'B'}, {0, 130, 'C'}, {1, 3, 'D'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c);
        view.SetActive(c.pane);
        view.SetSelectionForPane(c.pane, c.at, c.at);
        EXPECT_EQ(1, view.TypeAtCarets(uint32_t(c.c), false));
        expected.insert(size_t(c.at), 1, c.c);
        EXPECT_EQ(Wide(expected), Loaded(c.pane));
        EXPECT_EQ(Wide(expected), Loaded(1 - c.pane));
        EXPECT_EQ(c.at + 1, view.GetPaneData(c.pane).caretPos);
        // The edited pane's segment end stays where its text ends in the
        // file until it is written back; the other pane's follows at once.
        EXPECT_EQ(int64_t(expected.size()), view.GetDocumentLengthForPane(c.pane));
        EXPECT_EQ(int64_t(expected.size()), view.GetPaneData(1 - c.pane).segmentEnd);
        EXPECT_FALSE(view.IsPaneModified(1 - c.pane));
    }
    ASSERT_TRUE(doc_.WritePendingPaneEdits());
    EXPECT_EQ(expected, zvtest::ReadFile(path_));
    EXPECT_FALSE(view.IsPaneModified(0));
    EXPECT_FALSE(view.IsPaneModified(1));
}

}  // namespace
