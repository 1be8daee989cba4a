// The test environment itself: a fresh HOME and TMPDIR per test program.
#include <gtest/gtest.h>
#include "TestEnv.h"
#include <cstdlib>
#include <wx/string.h>

TEST(TestEnvironment, HomeAndTmpAreFreshAndPrivate)
{
    const char* home = std::getenv("HOME");
    const char* tmp = std::getenv("TMPDIR");
    ASSERT_NE(home, nullptr);
    ASSERT_NE(tmp, nullptr);
    EXPECT_NE(std::string(home), "/root");
    EXPECT_TRUE(zvtest::Exists(home));
    zvtest::TempDir d;
    EXPECT_EQ(d.path().rfind(tmp, 0), 0u);
    {
        zvtest::ScopedHome h;
        EXPECT_EQ(std::string(std::getenv("HOME")), h.path());
    }
    EXPECT_EQ(std::string(std::getenv("HOME")), home);
}
