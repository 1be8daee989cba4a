// Find Tag on a view of its own: the word at the caret is selected and
// looked up with a tab behind it in the tag file of the ctags settings; a
// missing tag file and a lookup that cannot start give their messages.
// Also the Rename File command with the dialog's answer given.
#include <gtest/gtest.h>

#include <wx/filename.h>

#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "ViewTestKit.h"
#include "commands/zvCommandIds.h"
#include "zvCtagsThread.h"
#include "zvView.h"

namespace {

class TagView : public zvtest::TestView {
public:
    bool StartTagLookup(const wxString& tagFile, const wxString& prefix) override
    {
        lookups.emplace_back(tagFile, prefix);
        return starts;
    }
    bool Send(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        return ProcessEvent(event);
    }
    bool AskRenameFileName(wxString& name) override
    {
        offered = name;
        name = answer;
        return !answer.empty();
    }
    std::vector<std::pair<wxString, wxString>> lookups;
    bool starts = true;
    wxString offered;
    wxString answer;
};

class FindTag : public zvtest::ViewTest<TagView> {
protected:
    TagView& Open(const std::string& bytes)
    {
        WriteAndOpen(bytes);
        TagView& view = AddView("find tag test");
        EXPECT_TRUE(view.ReadPaneSegment(0, 0, int64_t(bytes.size())));
        return view;
    }
    void UseTagFile(const std::string& path)
    {
        zvConfig::Get()->WriteValue("Ctag", "CtagFilePath", wxString::FromUTF8(path), false);
    }
};

TEST_F(FindTag, MissingTagFileGivesItsMessage)
{
    TagView& view = Open("int main_loop(void);\n");
    UseTagFile(dir_.file("no-such-tags.lst"));
    view.SetSelectionForPane(0, 6, 6, true, true);
    view.Send(ID_FIND_TAG);
    ASSERT_EQ(1u, asker_.messages.size());
    EXPECT_EQ("CTAG File does not exist,check CTAG Options", asker_.messages[0]);
    EXPECT_EQ("Zavrine", asker_.captions[0]);
    EXPECT_TRUE(view.lookups.empty());
    // The word was selected all the same.
    EXPECT_EQ(4, view.GetSelectionStart(0));
    EXPECT_EQ(13, view.GetSelectionEnd(0));
}

TEST_F(FindTag, TheWordAndATabAreLookedUpInTheTagFile)
{
    TagView& view = Open("int main_loop(void);\nstatic int other;\n");
    const std::string tags = dir_.file("tags");
    zvtest::WriteFile(tags, "main_loop\tsrc/loop.c\t/^int main_loop(void)$/;\"\tf\n"
                            "other\tsrc/loop.c\t12;\"\tv\n");
    UseTagFile(tags);
    view.SetSelectionForPane(0, 8, 8, true, true);
    view.Send(ID_FIND_TAG);
    EXPECT_TRUE(asker_.messages.empty());
    ASSERT_EQ(1u, view.lookups.size());
    EXPECT_EQ(wxString::FromUTF8(tags), view.lookups[0].first);
    EXPECT_EQ("main_loop\t", view.lookups[0].second);

    // A lookup that cannot start says so.
    view.starts = false;
    view.SetSelectionForPane(0, 34, 34, true, true);
    view.Send(ID_FIND_TAG);
    ASSERT_EQ(2u, view.lookups.size());
    EXPECT_EQ("other\t", view.lookups[1].second);
    ASSERT_EQ(1u, asker_.messages.size());
    EXPECT_EQ("Can't start thread!", asker_.messages[0]);
}

TEST_F(FindTag, NoWordLooksNothingUp)
{
    TagView& view = Open("a\n\nb\n");
    UseTagFile(dir_.file("no-such-tags.lst"));
    view.SetSelectionForPane(0, 2, 2, true, true);
    view.Send(ID_FIND_TAG);
    EXPECT_TRUE(view.lookups.empty());
    EXPECT_TRUE(asker_.messages.empty());
}

TEST_F(FindTag, RenameCommandRenamesToTheTypedName)
{
    TagView& view = Open("text\n");
    doc_.SetFilename(wxString::FromUTF8(path_), false);
    // Closed without a name: nothing happens.
    view.Send(ID_FILE_RENAME);
    EXPECT_EQ("work.txt", view.offered);
    EXPECT_TRUE(wxFileName::FileExists(wxString::FromUTF8(path_)));

    view.answer = "renamed.txt";
    view.Send(ID_FILE_RENAME);
    const std::string moved = dir_.file("renamed.txt");
    EXPECT_EQ(wxString::FromUTF8(moved), doc_.GetFilename());
    EXPECT_FALSE(wxFileName::FileExists(wxString::FromUTF8(path_)));
    EXPECT_EQ("text\n", zvtest::ReadFile(moved));
}

TEST(CtagsListFile, TheSettingOrTagsLstInTheSettingsFolder)
{
    zvtest::ScopedHome home;
    zvtest::TempDir dir;
    zvConfig::SetPathsForTesting(wxString::FromUTF8(dir.file("zvx.conf")));
    EXPECT_TRUE(GetCtagsListFile().EndsWith("/tags.lst"));
    zvConfig::Get()->WriteValue("Ctag", "CtagFilePath", "/somewhere/project.tags", false);
    EXPECT_EQ("/somewhere/project.tags", GetCtagsListFile());
    zvConfig::DeleteInstance();
}

}  // namespace
