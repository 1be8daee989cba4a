// A test of the settings store over its two files in the test's own folder,
// with a HOME of its own; the store is dropped after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Generated/zvConfig.h"
#include "TestEnv.h"

namespace zvtest {

class SettingsFilesTest : public ::testing::Test {
protected:
    void SetUp() override { zvConfig::SetPathsForTesting(wxString::FromUTF8(MainFile().c_str())); }
    void TearDown() override { zvConfig::DeleteInstance(); }

    std::string MainFile() const { return dir_.file("zvx.conf"); }
    std::string VolatileFile() const { return MainFile() + "_vol"; }

    ScopedHome home_;
    TempDir dir_;
};

} // namespace zvtest
