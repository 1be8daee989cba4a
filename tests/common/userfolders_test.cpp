// Home and tool folders from HOME, and the variables handed to children.
#include "common/Process.h"
#include "common/UserFolders.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace qrl_util;

namespace {

TEST(UserFolders, FoldersFollowHome)
{
    struct Case {
        const char* home;  // null: unset
        int kind;
        const char* folder;
    } cases[] = {
        {"/home/u/", 1, "/home/u/.qrl/zvx"},
        {"/home/u", 0, "/home/u/.qrl/mrx"},
        {"/home/u", 2, "/home/u/.qrl/krx"},
        {"/home/u", 3, "/home/u/.qrl/vlx"},
        {"/home/u", 4, "/home/u/.qrl/zvx"},
        {"/home/u", 99, "/home/u/.qrl/zvx"},
        {"/home/u/", -1, "/home/u"},
        {"/home/ü ß", 1, "/home/ü ß/.qrl/zvx"},
        {nullptr, 1, ""},
        {nullptr, -1, ""},
        {"", 2, ""},
    };
    for (const auto& c : cases) {
        zvtest::ScopedEnv home("HOME", c.home);
        EXPECT_EQ(GetUserFolder(c.kind), wxString::FromUTF8(c.folder))
            << (c.home ? c.home : "(unset)") << " " << c.kind;
    }
}

TEST(UserFolders, HomeAndCompareToolFolders)
{
    {
        zvtest::ScopedEnv home("HOME", "/home/u/");
        EXPECT_EQ(GetHomeFolder(0, false, true), "/home/u/");
        EXPECT_EQ(GetHomeFolder(3, true, false), "/home/u");
        EXPECT_EQ(GetCompareToolFolder(false), "/home/u/.qrl/mrx");
        EXPECT_EQ(GetCompareToolFolder(true), "/home/u/.qrl/mrx/");
    }
    {
        zvtest::ScopedEnv home("HOME", "//home//u//");
        EXPECT_EQ(GetCompareToolFolder(false), "/home/u/.qrl/mrx");
    }
    {
        zvtest::ScopedEnv home("HOME", nullptr);
        EXPECT_EQ(GetHomeFolder(1, false, true), "");
        EXPECT_EQ(GetCompareToolFolder(false), "/.qrl/mrx");
    }
}

TEST(Environment, ReadIntoBuffers)
{
    zvtest::ScopedEnv var("ZVX_TEST_ENV_HOME", "/home/u");
    EXPECT_EQ(GetEnv(L"ZVX_TEST_ENV_HOME"), "/home/u");
    EXPECT_EQ(GetEnv(L"ZVX_TEST_ENV_UNSET"), "");
    EXPECT_EQ(GetEnv(nullptr), "");
    EXPECT_EQ(GetEnv(L""), "");

    wchar_t buf[8];
    std::wmemset(buf, L'#', 8);
    EXPECT_EQ(GetEnvInto(L"ZVX_TEST_ENV_HOME", buf, 4), 3u);
    EXPECT_EQ(std::wstring(buf), L"/ho");
    EXPECT_EQ(buf[4], L'#');
    EXPECT_EQ(GetEnvInto(L"ZVX_TEST_ENV_HOME", buf, 8), 7u);
    EXPECT_EQ(std::wstring(buf), L"/home/u");

    // Nothing to copy leaves the buffer as it was.
    std::wmemset(buf, L'#', 8);
    zvtest::ScopedEnv empty("ZVX_TEST_ENV_EMPTY", "");
    EXPECT_EQ(GetEnvInto(L"ZVX_TEST_ENV_EMPTY", buf, 8), 0u);
    EXPECT_EQ(GetEnvInto(L"ZVX_TEST_ENV_HOME", buf, 0), 0u);
    EXPECT_EQ(GetEnvInto(L"ZVX_TEST_ENV_HOME", nullptr, 8), 0u);
    EXPECT_EQ(GetEnvInto(nullptr, buf, 8), 0u);
    EXPECT_EQ(buf[0], L'#');
}

TEST(Environment, SetReachesChildrenOnly)
{
    zvtest::ScopedEnv own("ZVX_TEST_DISPLAY", ":5");
    EXPECT_FALSE(SetEnv(L"ZVX_TEST_DISPLAY", nullptr));
    EXPECT_FALSE(SetEnv(nullptr, L"x"));
    EXPECT_FALSE(SetEnv(L"", L"x"));
    EXPECT_FALSE(SetEnv(L"A=B", L"x"));
    EXPECT_EQ(GetEnv(L"ZVX_TEST_DISPLAY"), ":5");

    ASSERT_TRUE(SetEnv(L"ZVX_TEST_DISPLAY", L":99 ünïcode"));
    EXPECT_EQ(GetEnv(L"ZVX_TEST_DISPLAY"), wxString(L":99 ünïcode"));
    // This program's own environment is left alone (workers may read it).
    EXPECT_STREQ(std::getenv("ZVX_TEST_DISPLAY"), ":5");
    const ProcessResult r = RunProcess({"sh", "-c", "printf %s \"$ZVX_TEST_DISPLAY\""});
    EXPECT_EQ(wxString::FromUTF8(r.out), wxString(L":99 ünïcode"));

    ASSERT_TRUE(SetEnv(L"ZVX_TEST_DISPLAY", L""));
    EXPECT_EQ(GetEnv(L"ZVX_TEST_DISPLAY"), "");
    EXPECT_EQ(RunProcess({"sh", "-c", "printf %s \"${ZVX_TEST_DISPLAY+set}\""}).out, "set");
}

} // namespace
