#include "Generated/zvConfig.h"
#include "Generated/zvLibrarySettings.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <cstring>

namespace {

class LibrarySettings : public ::testing::Test {
protected:
    void SetUp() override { zvConfig::SetPathsForTesting(wxString::FromUTF8(dir_.file("zvx.conf"))); }
    void TearDown() override { zvConfig::DeleteInstance(); }

    zvtest::ScopedHome home_;
    zvtest::TempDir dir_;
};

TEST_F(LibrarySettings, TempFolderEndsWithASeparatorAndFitsTheBuffer)
{
    wchar_t buffer[4096];
    EXPECT_EQ(qrl_util::GetTempFolderInto(buffer, 4096), 1);
    const wxString folder(buffer);
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.Last(), '/');
    EXPECT_EQ(folder, zvConfig::GetTempDir(true));
    EXPECT_TRUE(wxDirExists(folder));

    wchar_t small[5];
    std::fill(small, small + 5, L'#');
    EXPECT_EQ(qrl_util::GetTempFolderInto(small, 4), 1);
    EXPECT_EQ(std::wcslen(small), 3u);
    EXPECT_EQ(small[4], L'#');
}

TEST_F(LibrarySettings, ScramblerKeyIsTheBuiltInOneUnlessTheSettingHoldsAnother)
{
    zvConfig* config = zvConfig::Get();
    qrl_util::ScramblerKey key = zvReadScramblerKey();
    EXPECT_EQ(std::memcmp(key.bytes, qrl_util::DefaultScramblerKey().bytes, 16), 0);

    config->WriteValue(kScramblerKeySection, kScramblerKeyName, "000102030405060708090A0B0C0D0E0F", false);
    key = zvReadScramblerKey();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(key.bytes[i], i);

    config->WriteValue(kScramblerKeySection, kScramblerKeyName, "not a key", false);
    key = zvReadScramblerKey();
    EXPECT_EQ(std::memcmp(key.bytes, qrl_util::DefaultScramblerKey().bytes, 16), 0);
}

}  // namespace
