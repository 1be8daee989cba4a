// Compound values in the volatile settings file: a remembered file state as
// an older version wrote it keeps its text through a load and a save, and
// the map-valued groups come back from a fresh load as they were saved.
#include <gtest/gtest.h>

#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "common/HexCodec.h"

namespace {

wxString W(const char* utf8) { return wxString::FromUTF8(utf8); }

class CompoundValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = dir_.file("zvx.conf");
        zvConfig::SetPathsForTesting(W(main_.c_str()));
    }
    void TearDown() override { zvConfig::DeleteInstance(); }

    zvtest::ScopedHome home_;
    zvtest::TempDir dir_;
    std::string main_;
};

TEST(FileStateText, SpecimenReadsAndWritesBackUnchanged)
{
    const wxString text = "true|false|false|4|1|0|0||0|0|false|0|false|";
    FileState s;
    s.Parse(text);
    FileState expected;
    expected.wordWrap = true;
    EXPECT_EQ(expected, s);
    EXPECT_EQ(text, FileStateToText(s));

    // A text that ends after the fifth field leaves the rest at the defaults.
    FileState shortText;
    shortText.Parse("false|true|false|10|0");
    EXPECT_EQ(10, shortText.encoding);
    EXPECT_EQ(0, shortText.lineTerminator);
    EXPECT_EQ(0, shortText.caretOffset);
    EXPECT_EQ(0, shortText.caretLine);
    EXPECT_EQ(0, shortText.previewMode);
}

TEST(FoldRangeText, EmptyItemsAreZeroPairs)
{
    HiddenRangeList ranges;
    ParseHiddenRangeList(ranges, "10:20|30");
    EXPECT_EQ((HiddenRangeList{{10, 20}, {30, 0}}), ranges);
    ParseHiddenRangeList(ranges, "10:20||30:40");
    EXPECT_EQ((HiddenRangeList{{10, 20}, {0, 0}, {30, 40}}), ranges);
}

TEST_F(CompoundValues, StoredFileStateTextSurvivesALoadAndASave)
{
    const std::string key = qrl_util::HexEncodeUtf8(W("/home/u/ünï.txt")).ToStdString();
    const std::string line = key + "=true|false|false|4|1|0|0||0|0|false|0|false|";
    zvtest::WriteFile(main_ + "_vol", "[Settings]\nConfig Version=5\n[File State]\n" + line + "\n");

    zvConfig* c = zvConfig::Get();
    ASSERT_EQ(1u, c->m_fileStates.size());
    EXPECT_TRUE(c->m_fileStates[W("/home/u/ünï.txt")].wordWrap);
    c->WriteValue("Probe", "Other", "1", true);
    zvConfig::DeleteInstance();

    const std::string saved = zvtest::ReadFile(main_ + "_vol");
    EXPECT_NE(std::string::npos, saved.find("\n" + line + "\n")) << saved;
}

TEST_F(CompoundValues, BookmarksAndFoldsComeBackFromAFreshLoad)
{
    const wxString path = W("/srv/项目/main.cpp");
    zvConfig* c = zvConfig::Get();
    Bookmark first;
    first.line = 120;
    first.column = -1;
    first.text = W("    return x; // ä|b:c");
    Bookmark named;
    named.name = W("Start: «here»");
    named.line = 7;
    named.column = 3;
    c->m_bookmarks[path] = {named, first};
    c->m_codeFoldingNew[path] = {{3, 9}, {15, 40}};
    c->m_codeFolding[W("carried")] = {{1, 2}};
    c->m_fileStates[path].caretLine = 121;
    const auto bookmarks = c->m_bookmarks;
    const auto foldsNew = c->m_codeFoldingNew;
    const auto folds = c->m_codeFolding;
    const auto states = c->m_fileStates;
    zvConfig::DeleteInstance();

    c = zvConfig::Get();
    EXPECT_EQ(bookmarks, c->m_bookmarks);
    EXPECT_EQ(foldsNew, c->m_codeFoldingNew);
    EXPECT_EQ(folds, c->m_codeFolding);
    EXPECT_EQ(states, c->m_fileStates);

    // Emptied lists leave no entry behind.
    c->m_bookmarks[path].clear();
    c->m_codeFoldingNew[path].clear();
    zvConfig::DeleteInstance();
    c = zvConfig::Get();
    EXPECT_TRUE(c->m_bookmarks.empty());
    EXPECT_TRUE(c->m_codeFoldingNew.empty());
    EXPECT_EQ(states, c->m_fileStates);
}

} // namespace
