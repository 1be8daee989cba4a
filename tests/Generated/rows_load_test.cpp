// Settings of the find dialogs, editing behaviour and file handling, loaded by
// the real store from real files: the defaults a first start gets, and the
// key that two members load from.
#include <gtest/gtest.h>

#include <functional>

#include "Generated/zvConfig.h"
#include "SettingsTestKit.h"
#include "TestEnv.h"

namespace {

class SettingsRowsLoad : public zvtest::SettingsFilesTest {};

wxString B(bool v) { return v ? "true" : "false"; }
wxString I(int32_t v) { return wxString::Format("%d", v); }
wxString L(const wxArrayString& v) { return wxString::Format("%zu:", v.size()) + wxJoin(v, '|', 0); }

struct Expected {
    const char* what;
    std::function<wxString(const zvConfig&)> actual;
    wxString value;
};

TEST_F(SettingsRowsLoad, FirstStartGetsTheStatedDefaults)
{
    const wxString delims = wxString::FromUTF8(" \\\",{}<>");
    const std::vector<Expected> cases = {
        // find dialogs
        {"Hex Find Regex Type", [](const zvConfig& c) { return I(c.m_HexFindRegexType); }, "1"},
        {"Hex Find What", [](const zvConfig& c) { return c.m_HexFindWhat; }, ""},
        {"Find Options Collapsed", [](const zvConfig& c) { return B(c.m_FindOptionsCollapsed); }, "true"},
        {"Find Match Case", [](const zvConfig& c) { return B(c.m_FindMatchCase); }, "false"},
        {"Find Where", [](const zvConfig& c) { return I(c.m_FindWhere); }, "0"},
        {"Find What History", [](const zvConfig& c) { return L(c.m_FindWhatHistory); }, "0:"},
        {"Find Dialog Position X", [](const zvConfig& c) { return I(c.m_FindDialogPositionX); }, "1"},
        {"Find Dialog Position Y", [](const zvConfig& c) { return I(c.m_FindDialogPositionY); }, "1"},
        {"Replace Options Collapsed", [](const zvConfig& c) { return B(c.m_ReplaceOptionsCollapsed); }, "true"},
        {"Replace Regex Type", [](const zvConfig& c) { return I(c.m_ReplaceRegexType); }, "1"},
        // editing
        {"LineColumnChar", [](const zvConfig& c) { return c.m_LineColumnChar; }, "/"},
        {"Left Delims", [](const zvConfig& c) { return c.m_LeftDelims; }, delims},
        {"Right Delims", [](const zvConfig& c) { return c.m_RightDelims; }, delims},
        {"Active Workspace Panel", [](const zvConfig& c) { return I(c.m_ActiveWorkspacePanel); }, "2"},
        {"TemplatesAutoSuggestSmartTemplatesTime",
         [](const zvConfig& c) { return I(c.m_TemplatesAutoSuggestSmartTemplatesTime); }, "1000"},
        {"TemplatesIncludeInAutoComplate",
         [](const zvConfig& c) { return B(c.m_TemplatesIncludeInAutoComplate); }, "true"},
        {"Indepentdent Bookmarks", [](const zvConfig& c) { return B(c.m_IndepentdentBookmarks); }, "false"},
        {"AllowLineSelect", [](const zvConfig& c) { return B(c.m_AllowLineSelect); }, "true"},
        {"Save Bookmarks", [](const zvConfig& c) { return B(c.m_SaveBookmarks); }, "true"},
        {"New File", [](const zvConfig& c) { return B(c.m_NewFile); }, "true"},
        {"Explorer Filter", [](const zvConfig& c) { return c.m_ExplorerFilter; }, ""},
        // file handling
        {"VersionBackupFormat", [](const zvConfig& c) { return c.m_VersionBackupFormat; }, "$n($c)$e"},
        {"AutoFileChange", [](const zvConfig& c) { return I(c.m_AutoFileChange); }, "1"},
        {"AutoSaveTime", [](const zvConfig& c) { return I(c.m_AutoSaveTime); }, "10"},
        {"Backup", [](const zvConfig& c) { return I(c.m_Backup); }, "2"},
        {"EnableAutoSave", [](const zvConfig& c) { return B(c.m_EnableAutoSave); }, "false"},
        {"Check Short Name", [](const zvConfig& c) { return B(c.m_CheckShortName); }, "true"},
        {"Lock File", [](const zvConfig& c) { return B(c.m_LockFile); }, "true"},
        {"Always Close Files", [](const zvConfig& c) { return B(c.m_AlwaysCloseFiles); }, "true"},
        {"Remember Files", [](const zvConfig& c) { return B(c.m_RememberFiles); }, "true"},
        {"Temp File For Edit", [](const zvConfig& c) { return I(c.m_TempFileForEdit); }, "0"},
        {"No Temp Threshold", [](const zvConfig& c) { return I(c.m_NoTempThreshold); }, "0"},
        {"Auto Detect UTF8", [](const zvConfig& c) { return B(c.m_AutoDetectUTF8); }, "true"},
        {"Default Backup Directory", [](const zvConfig& c) { return c.m_DefaultBackupDirectory; }, ""},
        // store and start-up
        {"TempPath", [](const zvConfig& c) { return c.m_TempPath; }, ""},
        {"EnableApplicationLog", [](const zvConfig& c) { return B(c.m_EnableApplicationLog); }, "false"},
        // a missing key must not register a diff tool in the user's Git setup
        {"Is MR default Git diff tool", [](const zvConfig& c) { return B(c.m_IsMRDefaultGitDiffTool); }, "false"},
    };
    zvConfig* cfg = zvConfig::Get();
    ASSERT_NE(cfg, nullptr);
    for (const auto& c : cases)
        EXPECT_EQ(c.actual(*cfg), c.value) << c.what;
}

// The key that the file handling and editing settings both name is one
// member: what is set is what is stored and read back.
TEST_F(SettingsRowsLoad, TheKeyOfTwoSettingsPagesIsOneMember)
{
    zvtest::WriteFile(MainFile(), "[Settings]\nConfig Version=5\nDisplay DOS Lines Only=TRUE\n");
    zvConfig* cfg = zvConfig::Get();
    EXPECT_TRUE(cfg->m_DisplayDOSLinesOnly);
    for (bool value : {false, true}) {
        cfg->m_DisplayDOSLinesOnly = value;
        ASSERT_TRUE(cfg->SaveToDisk());
        zvConfig::DeleteInstance();
        cfg = zvConfig::Get();
        EXPECT_EQ(value, cfg->m_DisplayDOSLinesOnly);
    }
}

} // namespace
