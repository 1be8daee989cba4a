// The streaming rewrite of a range over a real working file: conversions that
// need whole lines across block edges, lines longer than any window, kept
// bytes that are not valid text, UTF-16, a followed offset, a stopped run,
// and one undo step that restores the file byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "zvDoc.h"
#include "zvDocAsker.h"
#include "zvTextRewrite.h"

namespace {

class SilentAsker : public zvDocAsker {
public:
    int Message(const wxString&, const wxString&, long) override { return wxOK; }
};

class RewriteDoc : public zvDocument {
public:
    using zvDocument::m_undo;
    bool OpenWorking(const std::string& path, int32_t encoding)
    {
        SetEncoding(encoding);
        return GetFile().Open(wxString::FromUTF8(path).wc_str(), wxFile::read_write);
    }
    int64_t Step(bool undo)
    {
        CloseGroups(nullptr);
        return undo ? Undo(nullptr) : Redo(nullptr);
    }
};

// Upper-cases ASCII letters, one Replace per letter.
class UpperCase : public zvTextConversion {
public:
    bool Convert(const wchar_t* text, size_t count, int64_t, bool, bool, zvTextEdits& edits) override
    {
        for (size_t i = 0; i < count; ++i) {
            const wchar_t c = text[i];
            if (c >= L'a' && c <= L'z') {
                const wchar_t up = wchar_t(c - 32);
                if (!edits.Replace(1, &up, 1))
                    return false;
            } else if (!edits.Keep(1)) {
                return false;
            }
        }
        return true;
    }
};

// Takes whole lines only: each complete line gets "> " in front and its
// line number recorded; a line that runs past the text waits for more,
// unless it must be taken, when it is copied as it stands.
class QuoteLines : public zvTextConversion {
public:
    std::vector<int64_t> lines;
    int forced = 0;
    bool Convert(const wchar_t* text, size_t count, int64_t line, bool atEnd, bool mustConsume,
                 zvTextEdits& edits) override
    {
        size_t i = 0;
        while (i < count) {
            size_t e = i;
            while (e < count && text[e] != L'\n')
                ++e;
            if (e == count && !atEnd) {
                if (edits.Consumed() == 0 && mustConsume) {
                    ++forced;
                    return edits.Keep(count);
                }
                return true;
            }
            const size_t len = e < count ? e - i + 1 : e - i;
            lines.push_back(line++);
            static const wchar_t quote[] = L"> ";
            if (!edits.Replace(0, quote, 2) || !edits.Keep(len))
                return false;
            i += len;
        }
        return true;
    }
};

// Replaces every "x" by "yy" and stops at the first "!".
class StopAtBang : public zvTextConversion {
public:
    bool Convert(const wchar_t* text, size_t count, int64_t, bool, bool, zvTextEdits& edits) override
    {
        for (size_t i = 0; i < count; ++i) {
            if (text[i] == L'!')
                return false;
            if (text[i] == L'x') {
                if (!edits.Replace(1, L"yy", 2))
                    return false;
            } else if (!edits.Keep(1)) {
                return false;
            }
        }
        return true;
    }
};

class NoChange : public zvTextConversion {
public:
    bool Convert(const wchar_t* text, size_t count, int64_t, bool, bool, zvTextEdits& edits) override
    {
        return edits.Replace(count, text, count);
    }
};

class TextRewriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zvConfig::SetupPaths("", "");
        cfg = zvConfig::Get();
        ASSERT_NE(cfg, nullptr);
        cfg->m_TempPath = wxString::FromUTF8(sessionBase.path() + "/");
        ASSERT_FALSE(cfg->SetupSession().empty());
        previousAsker = zvDocument::SetAsker(&asker);
        path = tmp.file("work.txt");
    }
    void TearDown() override
    {
        zvDocument::SetAsker(previousAsker);
        zvConfig::DeleteInstance();
    }
    void Open(RewriteDoc& doc, const std::string& bytes, int32_t encoding = 4)
    {
        zvtest::WriteFile(path, bytes);
        ASSERT_TRUE(doc.OpenWorking(path, encoding));
    }
    std::string Bytes() const { return zvtest::ReadFile(path); }

    // Runs a conversion, checks the result, then one undo and one redo.
    void RunAndUndo(RewriteDoc& doc, zvTextConversion& conversion, const std::string& before,
                    const std::string& expected, zvRewriteOptions options = zvRewriteOptions())
    {
        zvRewriteResult result;
        ASSERT_TRUE(doc.RewriteRange(nullptr, 0, int64_t(before.size()), conversion, options, result))
            << std::string(result.error.utf8_str());
        ASSERT_EQ(Bytes(), expected);
        EXPECT_EQ(result.byteDelta, int64_t(expected.size()) - int64_t(before.size()));
        EXPECT_EQ(result.newEnd, int64_t(expected.size()));
        ASSERT_NE(doc.Step(true), -1);
        EXPECT_EQ(Bytes(), before);
        ASSERT_NE(doc.Step(false), -1);
        EXPECT_EQ(Bytes(), expected);
        EXPECT_EQ(doc.Step(true) != -1 && Bytes() == before, true);
    }

    zvtest::ScopedHome home;
    zvtest::ScopedEnv noRoot{"ZVXROOT", nullptr};
    zvtest::TempDir sessionBase;
    zvtest::TempDir tmp;
    zvConfig* cfg = nullptr;
    SilentAsker asker;
    zvDocAsker* previousAsker = nullptr;
    std::string path;
};

std::string Lines(size_t count, size_t width)
{
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        for (size_t j = 0; j < width; ++j)
            out += char('a' + (i + j) % 26);
        out += i % 3 == 0 ? "\r\n" : "\n";
    }
    return out;
}

TEST_F(TextRewriteTest, UpperCaseAcrossSmallBlocksIsOneUndoStep)
{
    RewriteDoc doc;
    const std::string before = Lines(300, 37) + "tail without end";
    std::string expected = before;
    std::transform(expected.begin(), expected.end(), expected.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? char(c - 32) : c;
    });
    Open(doc, before);
    zvRewriteOptions options;
    options.block = 1000;  // many blocks; adjacent letters are recorded together
    UpperCase conversion;
    RunAndUndo(doc, conversion, before, expected, options);
}

TEST_F(TextRewriteTest, WholeLinesWaitForTheirEndAndCountLines)
{
    RewriteDoc doc;
    const std::string before = Lines(50, 90);
    std::string expected;
    for (size_t i = 0; i < before.size();) {
        const size_t e = before.find('\n', i);
        expected += "> " + before.substr(i, e - i + 1);
        i = e + 1;
    }
    Open(doc, before);
    zvRewriteOptions options;
    options.block = 64;  // every line crosses a block edge
    QuoteLines conversion;
    RunAndUndo(doc, conversion, before, expected, options);
    ASSERT_GE(conversion.lines.size(), 50u);
    for (size_t i = 0; i < 50; ++i)
        EXPECT_EQ(conversion.lines[i], int64_t(i));
    EXPECT_EQ(conversion.forced, 0);
}

TEST_F(TextRewriteTest, ALineLongerThanTheWindowStillAdvances)
{
    RewriteDoc doc;
    const std::string before = "short\n" + std::string(5000, 'q') + "\nend\n";
    Open(doc, before);
    zvRewriteOptions options;
    options.block = 100;
    options.maxWindow = 400;
    QuoteLines conversion;
    zvRewriteResult result;
    ASSERT_TRUE(doc.RewriteRange(nullptr, 0, int64_t(before.size()), conversion, options, result));
    EXPECT_GT(conversion.forced, 0);
    const std::string after = Bytes();
    EXPECT_EQ(after.substr(0, 8), "> short\n");
    EXPECT_EQ(after.substr(after.size() - 6), "> end\n");
    // Nothing of the long line is lost, whatever the rules made of its pieces.
    EXPECT_EQ(std::count(after.begin(), after.end(), 'q'), 5000);
}

TEST_F(TextRewriteTest, KeptBytesThatAreNotValidTextStayAsTheyWere)
{
    RewriteDoc doc;
    const std::string before = std::string("ab\xff\xfe cd\x80x\n", 10) + "plain x\n";
    Open(doc, before);
    StopAtBang conversion;  // x -> yy
    zvRewriteResult result;
    ASSERT_TRUE(doc.RewriteRange(nullptr, 0, int64_t(before.size()), conversion, zvRewriteOptions(), result));
    EXPECT_EQ(Bytes(), std::string("ab\xff\xfe cd\x80yy\n", 11) + "plain yy\n");
    ASSERT_NE(doc.Step(true), -1);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(TextRewriteTest, Utf16TextIsRewrittenAndRestored)
{
    RewriteDoc doc;
    const std::u16string text = u"one x two x \u20ac x\n";
    std::string before(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    const std::u16string converted = u"one yy two yy \u20ac yy\n";
    std::string expected(reinterpret_cast<const char*>(converted.data()), converted.size() * 2);
    Open(doc, before, 5);  // UTF-16 LE without BOM
    StopAtBang conversion;
    RunAndUndo(doc, conversion, before, expected);
}

TEST_F(TextRewriteTest, AFollowedOffsetMovesWithTheChangesBeforeIt)
{
    struct Case {
        int64_t follow, expected;
    };
    // "axbxc" -> "ayybyyc"
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 3}, Case{3, 4}, Case{4, 6}, Case{5, 7}}) {
        RewriteDoc doc;
        Open(doc, "axbxc");
        StopAtBang conversion;
        zvRewriteOptions options;
        options.follow = c.follow;
        zvRewriteResult result;
        ASSERT_TRUE(doc.RewriteRange(nullptr, 0, 5, conversion, options, result));
        EXPECT_EQ(result.mappedOffset, c.expected) << "follow " << c.follow;
    }
}

TEST_F(TextRewriteTest, AStoppedRunKeepsWhatWasConverted)
{
    RewriteDoc doc;
    const std::string before = std::string(3000, 'x') + "!" + std::string(10, 'x');
    Open(doc, before);
    zvRewriteOptions options;
    options.block = 1000;
    StopAtBang conversion;
    zvRewriteResult result;
    doc.RewriteRange(nullptr, 0, int64_t(before.size()), conversion, options, result);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(Bytes(), std::string(6000, 'y') + "!" + std::string(10, 'x'));
    ASSERT_NE(doc.Step(true), -1);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(TextRewriteTest, NoChangeLeavesFileAndHistoryAlone)
{
    RewriteDoc doc;
    const std::string before = Lines(20, 10);
    Open(doc, before);
    NoChange conversion;
    zvRewriteResult result;
    ASSERT_TRUE(doc.RewriteRange(nullptr, 0, int64_t(before.size()), conversion, zvRewriteOptions(), result));
    EXPECT_EQ(result.changes, 0);
    EXPECT_FALSE(result.fileTouched);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(doc.Step(true), -1);
}

TEST_F(TextRewriteTest, ARangeInsideTheFileLeavesTheRestUntouched)
{
    RewriteDoc doc;
    const std::string before = "keep abc\nchange abc\nkeep abc\n";
    Open(doc, before);
    UpperCase conversion;
    zvRewriteResult result;
    ASSERT_TRUE(doc.RewriteRange(nullptr, 9, 20, conversion, zvRewriteOptions(), result));
    EXPECT_EQ(Bytes(), "keep abc\nCHANGE ABC\nkeep abc\n");
    EXPECT_EQ(result.newEnd, 20);
}

} // namespace
