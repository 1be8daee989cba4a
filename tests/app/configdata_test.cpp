// The user's copies of the program's data at start-up: the first start
// writes the built-in wordfiles and theme folders, later starts leave them
// alone, and older configurations are upgraded once.
#include <gtest/gtest.h>

#include <wx/dir.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "AppTestKit.h"
#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "zvBuiltInWordfiles.h"
#include "zvLangSyntax.h"
#include "zvxSettings.h"

namespace {

wxString W(const std::string& s) { return wxString::FromUTF8(s); }

std::vector<std::string> Files(const std::string& folder)
{
    std::vector<std::string> names;
    wxDir dir(W(folder));
    wxString name;
    for (bool more = dir.IsOpened() && dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more; more = dir.GetNext(&name))
        names.push_back(std::string(name.utf8_str()));
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Folders(const std::string& folder)
{
    std::vector<std::string> names;
    wxDir dir(W(folder));
    wxString name;
    for (bool more = dir.IsOpened() && dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS); more; more = dir.GetNext(&name))
        names.push_back(std::string(name.utf8_str()));
    return names;
}

std::string BuiltIn(const std::string& name)
{
    for (const EmbeddedFile& file : GetBuiltInWordfiles())
        if (name == file.name)
            return std::string(reinterpret_cast<const char*>(file.bytes), file.size);
    return std::string();
}

std::vector<std::string> BuiltInNames()
{
    std::vector<std::string> names;
    for (const EmbeddedFile& file : GetBuiltInWordfiles())
        names.push_back(file.name);
    return names;
}

std::vector<wxString> g_reported;
void Record(const wxString& message) { g_reported.push_back(message); }

class ConfigData : public zvtest::AppFixture {
protected:
    std::string Words() const { return dir_.file("wordfiles"); }
    zvConfig* Config() const { return zvConfig::Get(); }
    void Run() { app_->LoadConfigurationSettings(true); }
};

TEST(BuiltInWordfiles, TwentyFourSortedFilesThatAllLoad)
{
    const std::vector<std::string> names = BuiltInNames();
    ASSERT_EQ(names.size(), 24u);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(names.front(), "applescript.zvw");
    EXPECT_EQ(names.back(), "xsl.zvw");

    zvtest::TempDir dir;
    for (const EmbeddedFile& file : GetBuiltInWordfiles())
        zvtest::WriteFile(dir.file(file.name), std::string(reinterpret_cast<const char*>(file.bytes), file.size));
    g_reported.clear();
    const auto previous = zvLangSyntax::SetErrorReporter(&Record);
    zvLangSyntax::LoadWordfiles(W(dir.path()));
    zvLangSyntax::SetErrorReporter(previous);
    EXPECT_TRUE(g_reported.empty()) << g_reported.front();
    EXPECT_EQ(zvLangSyntax::GetLanguageTable().size(), 24u);

    // Header names and extensions as the program promises them.
    const struct {
        const char* file;
        const char* language;
    } picks[] = {{"b.c", "C/C++"}, {"x.HPP", "C/C++"}, {"p.py", "Python"}, {"d.json", "JSON"},
                 {"s.sh", "Bash"}, {"w.zvw", "QRL Wordfiles"}, {"m.mm", "Objective-C/C++"}};
    for (const auto& pick : picks) {
        const int32_t language = zvLangSyntax::PickLanguageForFile(W(dir.file(pick.file)));
        EXPECT_EQ(zvLangSyntax::GetLanguageName(language), W(pick.language)) << pick.file;
    }
    zvLangSyntax::LoadWordfiles(wxString());
}

TEST_F(ConfigData, FirstStartWritesEveryBuiltInAndTheThemeFolders)
{
    Run();
    EXPECT_EQ(Files(Words()), BuiltInNames());
    EXPECT_EQ(zvtest::ReadFile(Words() + "/bash.zvw"), BuiltIn("bash.zvw"));
    struct stat st {};
    EXPECT_EQ(::stat(dir_.file("DefaultThemeFiles").c_str(), &st), 0);
    EXPECT_EQ(::stat(dir_.file("CustomThemeFiles").c_str(), &st), 0);
    EXPECT_EQ(zvx_settings::ReadInt(Config(), "Upgrade History", "Wordfile upgrade", 0), 1);
    EXPECT_EQ(zvx_settings::ReadString(Config(), "TagList", "TagListFilename"), W(dir_.file("TAGLIST.ZVT")));

    // A later start writes nothing: a removed built-in stays removed.
    ASSERT_EQ(::unlink((Words() + "/bash.zvw").c_str()), 0);
    Run();
    EXPECT_EQ(::stat((Words() + "/bash.zvw").c_str(), &st), -1);
}

TEST_F(ConfigData, SingleWordfileOfOlderVersionsIsSplitByLanguage)
{
    const std::string single = dir_.file("old.txt");
    zvtest::WriteFile(single, "junk before\n"
                              "/L1\"C/C++\" Line Comment = //\nint\n"
                              "/L2\"Lua\" Line Comment = --\nlocal\n"
                              "/L3\"Tcl/Tk (8.6)\"\nproc\n"
                              "/L4\"Lua\"\nend\n");
    zvx_settings::WriteString(Config(), "Settings", "Language File", W(single));
    Run();
    EXPECT_EQ(zvtest::ReadFile(Words() + "/Lua.zvw"), "/L2\"Lua\" Line Comment = --\nlocal");
    EXPECT_EQ(zvtest::ReadFile(Words() + "/Tcl_Tk__8.6_.zvw"), "/L3\"Tcl/Tk (8.6)\"\nproc");
    EXPECT_EQ(zvtest::ReadFile(Words() + "/Lua_.zvw"), "/L4\"Lua\"\nend");
    // The C/C++ section is covered by a built-in, which is added with the rest.
    EXPECT_EQ(zvtest::ReadFile(Words() + "/c_cplusplus.zvw"), BuiltIn("c_cplusplus.zvw"));
    EXPECT_EQ(Files(Words()).size(), 24u + 3u);
}

TEST_F(ConfigData, OutdatedBuiltInsMoveToABackupAndAreWrittenAnew)
{
    ASSERT_EQ(::mkdir(Words().c_str(), 0755), 0);
    zvtest::WriteFile(Words() + "/html.zvw", "/L2\"HTML\" mine\n");
    zvtest::WriteFile(Words() + "/applescript.zvw", "/L18\"AppleScript\" mine\n");
    zvtest::WriteFile(Words() + "/own.zvw", "/L19\"Own\"\n");
    Run();

    const std::vector<std::string> backups = Folders(Words());
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].rfind("Backup_", 0), 0u);
    EXPECT_EQ(zvtest::ReadFile(Words() + "/" + backups[0] + "/html.zvw"), "/L2\"HTML\" mine\n");
    EXPECT_EQ(zvtest::ReadFile(Words() + "/html.zvw"), BuiltIn("html.zvw"));
    EXPECT_EQ(zvtest::ReadFile(Words() + "/applescript.zvw"), "/L18\"AppleScript\" mine\n");
    EXPECT_EQ(zvtest::ReadFile(Words() + "/own.zvw"), "/L19\"Own\"\n");

    // Once upgraded, a later start leaves the user's edits alone.
    zvtest::WriteFile(Words() + "/html.zvw", "/L2\"HTML\" edited again\n");
    Run();
    EXPECT_EQ(zvtest::ReadFile(Words() + "/html.zvw"), "/L2\"HTML\" edited again\n");
    EXPECT_EQ(Folders(Words()).size(), 1u);
}

} // namespace
