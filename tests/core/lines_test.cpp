// The document's line index (counts, samples, lines to offsets and back,
// shifts after edits) and its hidden-line queries.
#include "text_fixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <random>

using namespace texttest;

namespace {

class LinesTest : public TextTest {};

// Start offsets of every line of a text whose line-end unit is `end`.
std::vector<int64_t> LineStarts(const std::string& bytes, const std::string& end, int64_t from)
{
    std::vector<int64_t> starts{from};
    const size_t w = end.size();
    for (size_t i = static_cast<size_t>(from); i + w <= bytes.size(); i += w)
        if (bytes.compare(i, w, end) == 0)
            starts.push_back(static_cast<int64_t>(i + w));
    return starts;
}

TEST_F(LinesTest, CountsWholeUnitsInEveryEncoding)
{
    // U+4E0A is 4E 0A in big endian and 0A 4E in little endian: never a line end
    const std::u32string text = U"\u4E0A\u4E0A\n\u0A0A\u4E0A\n\n\u4E0Ax\u0D0A\nlast\u4E0A";
    struct Case {
        int32_t encoding;
        std::string bom;
    };
    const std::vector<Case> cases = {
        {4, ""}, {4, "\xEF\xBB\xBF"}, {5, "\xFF\xFE"}, {5, ""}, {6, "\xFE\xFF"}, {6, ""},
        {7, std::string("\xFF\xFE\0\0", 4)}, {8, std::string("\0\0\xFE\xFF", 4)},
    };
    for (const auto& c : cases) {
        std::string bytes = c.bom;
        if (c.encoding == 4) {
            wxString s;
            for (char32_t ch : text)
                s += wxUniChar(static_cast<unsigned>(ch));
            bytes += std::string(s.utf8_str());
        } else {
            bytes += Encode(text, c.encoding);
        }
        const std::string lf = c.encoding == 4 ? "\n" : Encode(U"\n", c.encoding);
        const std::vector<int64_t> starts = LineStarts(bytes, lf, static_cast<int64_t>(c.bom.size()));
        ASSERT_EQ(starts.size(), 5u) << c.encoding;

        TextDoc doc;
        Make(doc, bytes, c.encoding, ZV_EOL_LF, static_cast<int32_t>(c.bom.size()));
        ASSERT_TRUE(doc.BuildLineIndex(doc.GetBOMSize())) << c.encoding;
        const LineIndex* index = doc.GetLineIndex();
        ASSERT_NE(index, nullptr);
        EXPECT_EQ(index->lineCount, 4) << c.encoding;
        EXPECT_EQ(index->step, 1);
        EXPECT_EQ(index->indexedLength, static_cast<int64_t>(bytes.size()));
        EXPECT_EQ(index->offsets, std::vector<int64_t>(starts.begin(), starts.end() - 1)) << c.encoding;
        EXPECT_EQ(doc.CountLinesBetween(0, static_cast<int64_t>(bytes.size())), 4) << c.encoding;
        EXPECT_EQ(doc.CountLineTerminators(bytes.data() + c.bom.size(),
                                           static_cast<int64_t>(bytes.size() - c.bom.size())),
                  4)
            << c.encoding;
        for (size_t line = 0; line < starts.size(); ++line) {
            EXPECT_EQ(doc.GetOffsetOfLine(static_cast<int64_t>(line)), starts[line]) << c.encoding << " " << line;
            EXPECT_EQ(doc.GetLineOfOffset(starts[line]), static_cast<int64_t>(line)) << c.encoding;
            if (line > 0) {
                EXPECT_EQ(doc.AdvanceLines(doc.GetBOMSize(), static_cast<int64_t>(line)), starts[line]);
            }
        }
        EXPECT_EQ(doc.AdvanceLines(starts[4], 1), -1);
    }
}

TEST_F(LinesTest, CarriageReturnFiles)
{
    TextDoc doc;
    const std::string bytes = Encode(U"a\rb\u0D0A\rc\n\rd", 6);
    Make(doc, bytes, 6, ZV_EOL_CR);
    ASSERT_TRUE(doc.BuildLineIndex(0));
    EXPECT_EQ(doc.GetLineIndex()->lineCount, 3);
    EXPECT_EQ(doc.GetOffsetOfLine(1), 4);
    EXPECT_EQ(doc.GetOffsetOfLine(2), 10);
    EXPECT_EQ(doc.GetOffsetOfLine(3), 16);
    EXPECT_EQ(doc.GetLineOfOffset(14), 2);
}

TEST_F(LinesTest, LastLineWithoutTerminator)
{
    TextDoc doc;
    Make(doc, "a\nb\nccc", 4, ZV_EOL_LF);
    EXPECT_EQ(doc.GetOffsetOfLine(2), 4);
    EXPECT_EQ(doc.GetLineOfOffset(4), 2);
    EXPECT_EQ(doc.GetLineOfOffset(6), 2);
    EXPECT_EQ(doc.GetLineOfOffset(3), 1);
    EXPECT_EQ(doc.GetOffsetOfLine(3), 7);

    TextDoc ended;
    Make(ended, "a\nb\n", 4, ZV_EOL_LF, 0, "ended.txt");
    EXPECT_EQ(ended.GetOffsetOfLine(2), 4);
    EXPECT_EQ(ended.GetLineOfOffset(4), 2);
    EXPECT_EQ(ended.GetLineOfOffset(3), 1);
}

TEST_F(LinesTest, NoLineEndBuildsOnce)
{
    TextDoc doc;
    const std::string path = Make(doc, "just one line", 4, ZV_EOL_LF);
    EXPECT_EQ(doc.GetLineOfOffset(5), 0);
    EXPECT_EQ(doc.GetOffsetOfLine(1), 13);
    EXPECT_EQ(doc.GetOffsetOfLine(7), 13);
    EXPECT_EQ(doc.GetLineIndex(), nullptr);
    // A line end written behind the document's back, same length: the
    // answer stays the one from the single build.
    const int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, "\n", 1, 4), 1);
    close(fd);
    EXPECT_EQ(doc.GetLineOfOffset(10), 0);
    // A change the document is told of makes it look again.
    doc.ResetLineIndex();
    EXPECT_EQ(doc.GetLineOfOffset(10), 1);

    TextDoc empty;
    Make(empty, "", 4, ZV_EOL_LF, 0, "empty.txt");
    EXPECT_EQ(empty.GetLineOfOffset(0), 0);
    EXPECT_EQ(empty.GetOffsetOfLine(1), 0);
}

// A file of many lines of different lengths, indexed with few samples.
class SampledIndexTest : public LinesTest {
protected:
    void Build(int32_t encoding, int64_t lines)
    {
        std::u32string text;
        std::mt19937 random(7);
        for (int64_t i = 0; i < lines; ++i) {
            text.append(random() % 9, U'\u4E0A');
            text += U'\n';
        }
        text += U"tail";
        bytes_ = encoding == 4 ? std::string() : Encode(text, encoding);
        if (encoding == 4) {
            wxString s;
            for (char32_t ch : text)
                s += wxUniChar(static_cast<unsigned>(ch));
            bytes_ = std::string(s.utf8_str());
        }
        const std::string lf = encoding == 4 ? "\n" : Encode(U"\n", encoding);
        starts_ = LineStarts(bytes_, lf, 0);
        Make(doc_, bytes_, encoding, ZV_EOL_LF);
    }

    TextDoc doc_;
    std::string bytes_;
    std::vector<int64_t> starts_;
};

TEST_F(SampledIndexTest, BothWaysBeyondTheCapacity)
{
    for (int32_t encoding : {4, 5, 6}) {
        Build(encoding, 300000);
        ASSERT_GT(bytes_.size(), 2u * 1048576);  // several scan blocks
        doc_.SetLineIndexCapacity(1000);
        ASSERT_TRUE(doc_.BuildLineIndex(0));
        const LineIndex* index = doc_.GetLineIndex();
        ASSERT_NE(index, nullptr);
        EXPECT_EQ(index->lineCount, 300000);
        EXPECT_EQ(index->step, 1000);
        EXPECT_EQ(index->offsets.size(), 300u);
        for (size_t k = 0; k < index->offsets.size(); ++k)
            ASSERT_EQ(index->offsets[k], starts_[k * 1000]) << k;

        std::vector<int64_t> lines{0, 1, 999, 1000, 1001, 123456, 299000, 299999, 300000};
        for (int64_t l = 7; l < 300000; l += 7919)
            lines.push_back(l);
        for (int64_t line : lines) {
            const int64_t start = starts_[static_cast<size_t>(line)];
            EXPECT_EQ(doc_.GetOffsetOfLine(line), start) << encoding << " line " << line;
            EXPECT_EQ(doc_.GetLineOfOffset(start), line) << encoding << " line " << line;
            const int64_t next =
                line + 1 < static_cast<int64_t>(starts_.size()) ? starts_[static_cast<size_t>(line + 1)]
                                                                  : static_cast<int64_t>(bytes_.size());
            if (next - start > 2) {
                EXPECT_EQ(doc_.GetLineOfOffset(next - 1), line) << encoding << " line " << line;
            }
            // an estimate lies between its samples and on a unit boundary
            const int64_t guess = doc_.GetOffsetOfLine(line, true);
            const size_t k = static_cast<size_t>(line / 1000);
            EXPECT_GE(guess, index->offsets[std::min(k, index->offsets.size() - 1)]);
            EXPECT_LE(guess, static_cast<int64_t>(bytes_.size()));
            EXPECT_EQ(guess % (encoding == 4 ? 1 : 2), 0);
        }
        EXPECT_EQ(doc_.GetOffsetOfLine(300001), static_cast<int64_t>(bytes_.size()));
        EXPECT_EQ(doc_.GetLineOfOffset(static_cast<int64_t>(bytes_.size())), 300000);
        doc_.GetFile().Close();
        doc_.ResetLineIndex();
    }
}

TEST_F(LinesTest, ThreeMillionLinesStepTen)
{
    TextDoc doc;
    Make(doc, std::string(3000000, '\n'), 4, ZV_EOL_LF);
    ASSERT_TRUE(doc.BuildLineIndex(0));
    const LineIndex* index = doc.GetLineIndex();
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->lineCount, 3000000);
    EXPECT_EQ(index->step, 10);
    EXPECT_EQ(index->offsets.size(), 300000u);
    EXPECT_EQ(doc.GetOffsetOfLine(20), index->offsets[2]);
    EXPECT_EQ(doc.GetOffsetOfLine(25, true), (index->offsets[2] + index->offsets[3]) / 2);
    EXPECT_EQ(doc.GetOffsetOfLine(2999999), 2999999);
    EXPECT_EQ(doc.GetLineOfOffset(2999995), 2999995);
}

TEST_F(LinesTest, ShiftAfterEdits)
{
    TextDoc doc;
    const std::string path = Make(doc, "a\nbb\nccc\ndddd\n", 4, ZV_EOL_LF);
    ASSERT_TRUE(doc.BuildLineIndex(0));

    // "xy" typed inside "bb": later lines move, the edited line stays
    std::vector<char> insert{'x', 'y'};
    ASSERT_TRUE(doc.ReplaceBytes(&insert, 2, 3, 3));
    EXPECT_TRUE(doc.ShiftLineIndex(3, 2, 1, 0));
    EXPECT_EQ(doc.GetOffsetOfLine(1), 2);
    EXPECT_EQ(doc.GetOffsetOfLine(2), 7);
    EXPECT_EQ(doc.GetOffsetOfLine(3), 11);
    EXPECT_EQ(doc.GetLineOfOffset(12), 3);

    // text typed at the very start of a line leaves that line's start
    std::vector<char> atStart{'z'};
    ASSERT_TRUE(doc.ReplaceBytes(&atStart, 1, 7, 7));
    EXPECT_TRUE(doc.ShiftLineIndex(7, 1, 2, 0));
    EXPECT_EQ(doc.GetOffsetOfLine(2), 7);
    EXPECT_EQ(doc.GetOffsetOfLine(3), 12);

    // a line end typed into line 0 adds a line
    std::vector<char> newline{'\n'};
    ASSERT_TRUE(doc.ReplaceBytes(&newline, 1, 1, 1));
    EXPECT_TRUE(doc.ShiftLineIndex(1, 1, 0, 1));
    EXPECT_EQ(zvtest::ReadFile(path), "a\n\nbxyb\nzccc\ndddd\n");
    const std::vector<int64_t> expected{0, 2, 3, 8, 13, 18};
    for (size_t line = 0; line < expected.size(); ++line) {
        EXPECT_EQ(doc.GetOffsetOfLine(static_cast<int64_t>(line)), expected[line]) << line;
        EXPECT_EQ(doc.GetLineOfOffset(expected[line]), static_cast<int64_t>(line)) << line;
    }
    EXPECT_EQ(doc.GetLineIndex()->lineCount, 5);
}

TEST_F(LinesTest, ShiftMovesFoldRecordsAtAndAfterTheEditLine)
{
    class FoldDoc : public TextDoc {
    public:
        void SetRanges(std::vector<FoldRange> ranges)
        {
            GetFoldInfo().ranges = std::move(ranges);
            GetFoldInfo().byLastLine.clear();
            for (const FoldRange& r : GetFoldInfo().ranges)
                GetFoldInfo().byLastLine.push_back(&r);
        }
        const std::vector<FoldRange>& Tags() { return GetFoldInfo().ranges; }
    };
    FoldDoc doc;
    FoldRange a, b, c;
    a.firstLine = 1, a.lastLine = 3;
    b.firstLine = 4, b.lastLine = 8;
    c.firstLine = 10, c.lastLine = 12;
    doc.SetRanges({a, b, c});
    EXPECT_FALSE(doc.ShiftLineIndex(0, 5, 5, 2));  // no index to shift
    // before the edit line: unchanged
    EXPECT_EQ(doc.Tags()[0].firstLine, 1);
    EXPECT_EQ(doc.Tags()[0].lastLine, 3);
    // holding the edit line: the end moves, the start stays
    EXPECT_EQ(doc.Tags()[1].firstLine, 4);
    EXPECT_EQ(doc.Tags()[1].lastLine, 10);
    // after it: both move
    EXPECT_EQ(doc.Tags()[2].firstLine, 12);
    EXPECT_EQ(doc.Tags()[2].lastLine, 14);
    // lines removed: what lay in them closes up at the edit line, in order
    EXPECT_FALSE(doc.ShiftLineIndex(0, -5, 5, -8));
    EXPECT_EQ(doc.Tags()[1].lastLine, 5);
    EXPECT_EQ(doc.Tags()[2].firstLine, 5);
    EXPECT_EQ(doc.Tags()[2].lastLine, 6);
}

// ---- hidden lines ------------------------------------------------------------------

TEST_F(LinesTest, HiddenLineQueries)
{
    TextDoc doc;
    doc.SetHiddenRanges({{11, 12}, {8, 10}});
    EXPECT_EQ(doc.GetHiddenRanges(), (std::vector<std::pair<int64_t, int64_t>>{{8, 12}}));
    doc.SetHiddenRanges({{11, 12}, {8, 9}});
    EXPECT_EQ(doc.SkipHiddenLines(9, true), 10);
    doc.SetHiddenRanges({{3, 5}, {10, 12}});
    EXPECT_EQ(doc.CountVisibleLines(1, 20), 14);
    EXPECT_EQ(doc.CountVisibleLines(4, 5), 0);
    EXPECT_EQ(doc.CountVisibleLines(4, 10), 4);
    EXPECT_TRUE(doc.IsRangeHidden(3, 5));
    EXPECT_TRUE(doc.IsRangeHidden(10, 11));
    EXPECT_FALSE(doc.IsRangeHidden(5, 10));
    EXPECT_FALSE(doc.IsRangeHidden(2, 3));

    std::vector<std::pair<int64_t, int64_t>> two{{8, 10}, {11, 12}};
    TextDoc raw;
    raw.SetHiddenRanges(two);  // touching ranges become one
    EXPECT_EQ(raw.SkipHiddenLines(9, true), 13);
    EXPECT_EQ(raw.SkipHiddenLines(9, false), 7);
    EXPECT_EQ(raw.SkipHiddenLines(7, true), 7);
    EXPECT_EQ(raw.SkipHiddenLines(0, true), 0);

    TextDoc steps;
    steps.SetHiddenRanges({{8, 10}});
    EXPECT_EQ(steps.StepVisibleLines(5, 3), 11);
    EXPECT_EQ(steps.StepVisibleLines(12, -3), 6);
    EXPECT_EQ(steps.StepVisibleLines(2, -5), 0);
    TextDoc top;
    top.SetHiddenRanges({{1, 4}});
    EXPECT_EQ(top.StepVisibleLines(5, -1), 0);
    EXPECT_EQ(top.StepVisibleLines(0, 1), 5);
    TextDoc none;
    EXPECT_EQ(none.StepVisibleLines(5, 3), 8);
}

// Stepping one line at a time over random ranges gives what the jumps give.
TEST_F(LinesTest, StepVisibleLinesMatchesSingleSteps)
{
    std::mt19937 random(11);
    for (int round = 0; round < 200; ++round) {
        std::vector<std::pair<int64_t, int64_t>> ranges;
        for (int64_t line = random() % 4; line < 60; line += 2 + random() % 6) {
            const int64_t last = line + random() % 4;
            ranges.emplace_back(line, last);
            line = last;
        }
        TextDoc doc;
        doc.SetHiddenRanges(ranges);
        auto hidden = [&](int64_t l) {
            for (const auto& r : doc.GetHiddenRanges())
                if (r.first <= l && l <= r.second)
                    return true;
            return false;
        };
        const int64_t from = random() % 70;
        const int64_t count = static_cast<int64_t>(random() % 41) - 20;
        int64_t line = from;
        for (int64_t i = 0; i < (count < 0 ? -count : count) && line >= 0; ++i) {
            line += count < 0 ? -1 : 1;
            while (line >= 0 && hidden(line))
                line += count < 0 ? -1 : 1;
        }
        if (line < 0)
            line = 0;
        EXPECT_EQ(doc.StepVisibleLines(from, count), line) << "round " << round << " from " << from << " by "
                                                            << count;
    }
}

}  // namespace
