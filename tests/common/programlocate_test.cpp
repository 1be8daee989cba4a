// Program lookup with the real `which`, and with stand-ins for programs this
// machine does not have.
#include "common/ProgramLocate.h"
#include "common/Process.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

using namespace qrl_util;

namespace {

class ProgramLocate : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "/usr/bin:/bin";
    }
    // A script in the stub folder, found before everything else.
    void AddScript(const std::string& name, const std::string& body)
    {
        const std::string file = stubs_.file(name);
        zvtest::WriteFile(file, "#!/bin/sh\n" + body);
        ::chmod(file.c_str(), 0755);
    }
    void PutStubsFirst() { path_.reset(new zvtest::ScopedEnv("PATH", (stubs_.path() + ":" + oldPath_).c_str())); }
    // What the real `which` says, for comparison.
    static wxString RealWhich(const std::string& name)
    {
        const auto lines = SplitOutputLines(RunProcess({"which", name}).out);
        return lines.empty() ? wxString() : wxString::FromUTF8(lines[0]);
    }

    zvtest::TempDir stubs_;
    std::string oldPath_;
    std::unique_ptr<zvtest::ScopedEnv> path_;
};

TEST_F(ProgramLocate, FindsInstalledPrograms)
{
    const wxString sh = RealWhich("sh");
    ASSERT_FALSE(sh.empty());
    EXPECT_EQ(LocateProgram("sh", nullptr), sh);

    std::vector<std::wstring> found;
    EXPECT_EQ(LocateProgram("sh", &found), sh);
    // Both runs report it; it is listed once.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(wxString(found[0]), sh);

    wxArrayString folders;
    const wxString folder = LocateProgramFolder("sh", &folders);
    EXPECT_EQ(folder, sh.BeforeLast('/'));
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0], folder);
}

TEST_F(ProgramLocate, MissingProgramsGiveEmptyResults)
{
    // Neither the compare tool nor plink is installed on a plain machine.
    for (const char* name : {"mrx", "plink", "zvx-surely-missing", "-a", "sh\nsh"}) {
        if (!RealWhich(name).empty() && name[0] != '-' && name[2] != '\n')
            continue;
        std::vector<std::wstring> found;
        EXPECT_EQ(LocateProgram(name, nullptr), "") << name;
        EXPECT_EQ(LocateProgram(name, &found), "") << name;
        EXPECT_TRUE(found.empty()) << name;
        wxArrayString folders;
        folders.Add("stale");
        EXPECT_EQ(LocateProgramFolder(name, &folders), "") << name;
        EXPECT_TRUE(folders.empty()) << name;
    }
    EXPECT_EQ(LocateProgram("", nullptr), "");
    if (RealWhich("mrx").empty()) {
        EXPECT_EQ(LocateCompareToolExecutable(false), "");
    }
}

TEST_F(ProgramLocate, FirstLineIsTrustedWithoutList)
{
    // A `which` that names a file that is not there: without a found list
    // its first line is the answer as it stands; with one, it is not listed.
    AddScript("which", "echo /nowhere/zvx-tool/\necho second\n");
    PutStubsFirst();
    EXPECT_EQ(LocateProgram("zvx-tool", nullptr), "/nowhere/zvx-tool/");
    std::vector<std::wstring> found;
    EXPECT_EQ(LocateProgram("zvx-tool", &found), "");
    EXPECT_TRUE(found.empty());
    // Editor lookup drops one trailing '/', or adds one on request.
    AddScript("which", "echo /opt/zvx/bin/zvx/\n");
    EXPECT_EQ(LocateEditorExecutable(false), "/opt/zvx/bin/zvx");
    AddScript("which", "echo /opt/zvx/bin/zvx\n");
    EXPECT_EQ(LocateEditorExecutable(true), "/opt/zvx/bin/zvx/");
}

TEST_F(ProgramLocate, FoundListKeepsExistingFilesOnce)
{
    // The stub reports a real program twice, a missing path and the stub
    // tool; the fixed `which` then finds the stub tool on PATH as well.
    AddScript("zvx-tool", "exit 0\n");
    const std::string tool = stubs_.file("zvx-tool");
    AddScript("which", "echo " + tool + "\necho /nowhere/zvx-tool\necho " + tool + "\n");
    PutStubsFirst();
    std::vector<std::wstring> found = {L"/earlier/entry"};
    // An earlier entry stays first: the list is not cleared.
    EXPECT_EQ(LocateProgram("zvx-tool", &found), "/earlier/entry");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(wxString(found[1]), wxString::FromUTF8(tool));

    wxArrayString folders;
    EXPECT_EQ(LocateProgramFolder("zvx-tool", &folders), wxString::FromUTF8(stubs_.path()));
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0], wxString::FromUTF8(stubs_.path()));
}

} // namespace
