// Checks that hold for every row of the settings key table: member names
// follow the naming rule, defaults are in the exact form the writers produce
// (else an unchanged setting would be rewritten at every save), and no key
// has two rows.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Generated/zvConfig.h"

namespace {

// Two rows with one member name stop this from compiling, whatever the
// settings object does with the table.
struct OneMemberPerRow {
#define ZV_SETTING(kind, member, section, key, def, aux1, aux2, file) char member;
#include "Generated/zvConfigRows.def"
#undef ZV_SETTING
};

struct Row {
    std::string kind, member, section, key, def, aux1, aux2, file;
};

const std::vector<Row>& Rows()
{
    static const std::vector<Row> rows = {
#define ZV_SETTING(kind, member, section, key, def, aux1, aux2, file) \
    {#kind, #member, section, key, def, aux1, aux2, #file},
#include "Generated/zvConfigRows.def"
#undef ZV_SETTING
    };
    return rows;
}

std::string CamelWords(const std::string& text)
{
    std::string out;
    bool wordStart = true;
    for (unsigned char c : text) {
        if (!std::isalnum(c)) {
            wordStart = true;
            continue;
        }
        out += wordStart ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
        wordStart = false;
    }
    return out;
}

std::string Lower(std::string s)
{
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsCanonicalInt(const std::string& s)
{
    size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
    if (i >= s.size()) return false;
    if (s[i] == '0') return s.size() == i + 1 && i == 0;  // "0", never "-0" or "007"
    for (; i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// Upper-case pairs of hex digits whose bytes are valid UTF-8 without a 0 byte:
// exactly what encoding a text gives.
bool IsStoredHexText(const std::string& s, std::string* why)
{
    if (s.size() % 2) { *why = "odd length"; return false; }
    std::string bytes;
    for (size_t i = 0; i < s.size(); i += 2) {
        int v = 0;
        for (size_t k = i; k < i + 2; ++k) {
            char c = s[k];
            if (c >= '0' && c <= '9') v = v * 16 + (c - '0');
            else if (c >= 'A' && c <= 'F') v = v * 16 + (c - 'A' + 10);
            else { *why = std::string("not an upper-case hex digit: ") + c; return false; }
        }
        if (v == 0) { *why = "zero byte"; return false; }
        bytes += static_cast<char>(v);
    }
    if (!bytes.empty() && wxString::FromUTF8(bytes.data(), bytes.size()).empty()) {
        *why = "not UTF-8";
        return false;
    }
    return true;
}

std::vector<std::string> SplitBar(const std::string& s)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t bar = s.find('|', start);
        parts.push_back(s.substr(start, bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return parts;
}

std::string Where(const Row& r) { return r.member + " (\"" + r.section + "\"/\"" + r.key + "\")"; }

TEST(SettingsRows, MemberNamesFollowTheNamingRule)
{
    std::set<std::string> taken;
    for (const Row& r : Rows()) {
        const std::string plain = "m_" + CamelWords(r.key);
        const std::string longer = "m_" + CamelWords(r.section) + "_" + CamelWords(r.key);
        if (taken.count(plain))
            EXPECT_EQ(r.member, longer) << "plain name taken by an earlier row: " << Where(r);
        else
            EXPECT_EQ(r.member, plain) << Where(r);
        taken.insert(r.member);
    }
}

TEST(SettingsRows, DefaultsAreInStoredForm)
{
    for (const Row& r : Rows()) {
        std::string why;
        if (r.kind == "Bool") {
            EXPECT_TRUE(r.def == "true" || r.def == "false") << Where(r) << ": " << r.def;
        } else if (r.kind == "Int") {
            EXPECT_TRUE(IsCanonicalInt(r.def)) << Where(r) << ": " << r.def;
        } else if (r.kind == "String") {
            EXPECT_TRUE(IsStoredHexText(r.def, &why)) << Where(r) << ": " << why;
        } else if (r.kind == "List") {
            if (r.def.empty()) continue;
            auto items = SplitBar(r.def);
            // the writer never leaves empty items at the end
            EXPECT_FALSE(items.back().empty()) << Where(r);
            for (const auto& item : items)
                EXPECT_TRUE(IsStoredHexText(item, &why)) << Where(r) << ": " << why;
        } else if (r.kind == "Rect") {
            auto parts = SplitBar(r.def);
            ASSERT_EQ(parts.size(), 4u) << Where(r);
            for (const auto& p : parts) EXPECT_TRUE(IsCanonicalInt(p)) << Where(r) << ": " << r.def;
        }
        EXPECT_TRUE(r.file == "Main" || r.file == "Volatile") << Where(r);
    }
}

// Lookups ignore letter case, so "Settings"/"X" and "settings"/"x" are one
// stored entry. Two rows on one entry would be two members that a settings
// page and the code reading the setting could each take for the one.
TEST(SettingsRows, EveryKeyHasOneRow)
{
    std::map<std::string, const Row*> first;
    for (const Row& r : Rows()) {
        const std::string id = Lower(r.section) + "/" + Lower(r.key);
        const auto placed = first.emplace(id, &r);
        EXPECT_TRUE(placed.second) << Where(r) << " and " << Where(*placed.first->second);
    }
}

} // namespace
