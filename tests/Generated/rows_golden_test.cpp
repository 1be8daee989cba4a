// Every row of the settings table at once: a first start writes none of
// them back, and a settings file with every key at a value of its own loads
// and saves byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "Generated/zvConfig.h"
#include "SettingsTestKit.h"
#include "TestEnv.h"

namespace {

class SettingsGolden : public zvtest::SettingsFilesTest {};

// A value other than the loaded one that the load rules keep as it is.
void Change(bool& v) { v = !v; }
void Change(int32_t& v) { v = v + 1; }
void Change(uint8_t& v) { v = uint8_t(v == 'y' ? 'z' : 'y'); }
void Change(uint32_t& v) { v = v == 4 ? 1 : 4; }  // UTF-8 or its neighbour
void Change(wxString& v) { v += wxString::FromUTF8("ä|x"); }
void Change(SettingRect& v) { v = SettingRect{11, 22, 333, 444}; }
void Change(wxArrayString& v)
{
    v.Add(wxString::FromUTF8("é one"));
    v.Add("two");
}

std::string FirstDifferentLine(const std::string& a, const std::string& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    const size_t start = a.rfind('\n', i ? i - 1 : 0);
    const size_t from = start == std::string::npos ? 0 : start + 1;
    return a.substr(from, a.find('\n', from) - from) + " / " + b.substr(from, b.find('\n', from) - from);
}

TEST_F(SettingsGolden, FirstStartWritesNoRowBack)
{
    zvConfig::Get();
    zvConfig::DeleteInstance();  // saves
    const std::string main = zvtest::ReadFile(MainFile());
    const std::string vol = zvtest::ReadFile(VolatileFile());
    zvConfig* c = zvConfig::Get();
    const wxString absent = wxS("\x01absent");
#define ZV_SETTING(kind, member, section, key, def, aux1, aux2, file)                              \
    EXPECT_EQ(absent, c->ReadValue(wxString::FromUTF8(section), wxString::FromUTF8(key), absent, \
                                   false))                                                      \
        << section << "/" << key;
#include "Generated/zvConfigRows.def"
#undef ZV_SETTING
    zvConfig::DeleteInstance();
    EXPECT_EQ(main, zvtest::ReadFile(MainFile()));
    EXPECT_EQ(vol, zvtest::ReadFile(VolatileFile()));
}

TEST_F(SettingsGolden, EveryKeyAtAValueOfItsOwnLoadsAndSavesByteIdentical)
{
    zvConfig* c = zvConfig::Get();
    // A key loaded into two members is changed once, through the later one
    // (it decides what is stored).
#define ZV_SETTING(kind, member, section, key, def, aux1, aux2, file) Change(c->member);
#include "Generated/zvConfigRows.def"
#undef ZV_SETTING
    // The store makes its temporary folder under this one at every start.
    c->m_TempPath = wxString::FromUTF8(dir_.path().c_str());
    zvConfig::DeleteInstance();
    // One load and save brings the values into the form the load rules give
    // them (lists padded to their sibling lists' length); that file is the
    // fixture.
    zvConfig::Get();
    zvConfig::DeleteInstance();
    const std::string main = zvtest::ReadFile(MainFile());
    const std::string vol = zvtest::ReadFile(VolatileFile());
    ASSERT_GT(main.size(), 10000u);

    for (int run = 0; run < 2; ++run) {
        zvConfig::Get();
        zvConfig::DeleteInstance();
        EXPECT_TRUE(main == zvtest::ReadFile(MainFile()))
            << "run " << run << ", main file differs from line " << FirstDifferentLine(main, zvtest::ReadFile(MainFile()));
        EXPECT_TRUE(vol == zvtest::ReadFile(VolatileFile()))
            << "run " << run << ", volatile file differs from line "
            << FirstDifferentLine(vol, zvtest::ReadFile(VolatileFile()));
    }
}

} // namespace
