#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <unicode/ucnv.h>

#include "util/zvCodePages.h"

namespace {

const char* const kGroups[] = {"Unicode", "Western", "East/Central European",
                               "East Asian", "South Asian", "Middle Eastern"};

TEST(CodePageTable, RowsAreOrderedUniqueAndClosed)
{
    const CodePageEntry* row = GetEncodingTable();
    std::set<int32_t> ids;
    int32_t expected = 2;
    for (; row->id != 0; ++row, ++expected) {
        EXPECT_EQ(row->id, expected);
        EXPECT_TRUE(ids.insert(row->id).second) << row->id;
        ASSERT_NE(row->converterName, nullptr);
        ASSERT_NE(row->displayName, nullptr);
        ASSERT_NE(row->description, nullptr);
        ASSERT_NE(row->group, nullptr);
        const wxString group(row->group);
        if (row->id <= 3) {
            EXPECT_TRUE(group.empty());
            EXPECT_EQ(std::wstring(row->converterName), L"");
            EXPECT_EQ(std::wstring(row->displayName), L"");
            continue;
        }
        bool known = false;
        for (const char* g : kGroups)
            known = known || group == g;
        EXPECT_TRUE(known) << row->id << " group " << group;
        EXPECT_NE(std::wstring(row->displayName), L"") << row->id;
        // ids 4-8 carry no description, every other listed row does
        EXPECT_EQ(std::wstring(row->description).empty(), row->id <= 8) << row->id;
    }
    EXPECT_EQ(expected, 167);
    EXPECT_EQ(ids.size(), 165u);
}

TEST(CodePageTable, EveryConverterNameOpensInIcu)
{
    for (const CodePageEntry* row = GetEncodingTable(); row->id != 0; ++row) {
        if (row->id <= 3)
            continue;
        const std::string name = GetEncodingConverterNameBytes(row->id);
        ASSERT_FALSE(name.empty()) << row->id;
        UErrorCode err = U_ZERO_ERROR;
        UConverter* cnv = ucnv_open(name.c_str(), &err);
        EXPECT_TRUE(U_SUCCESS(err) && cnv != nullptr)
            << row->id << " " << name << ": " << u_errorName(err);
        if (cnv)
            ucnv_close(cnv);
    }
}

TEST(CodePageTable, Lookups)
{
    struct Case {
        const char* what;
        int32_t got;
        int32_t want;
    };
    const Case cases[] = {
        {"converter UTF-8", GetEncodingIdByConverterName("UTF-8"), 4},
        {"converter utf-8 (no case folding)", GetEncodingIdByConverterName("utf-8"), 0},
        {"converter empty is the first reserved row", GetEncodingIdByConverterName(""), 2},
        {"shared converter gives the first row", GetEncodingIdByConverterName("ibm-1383_P110-1999"), 29},
        {"converter with options", GetEncodingIdByConverterName("ibm-37_P100-1995,swaplfnl"), 34},
        {"display WIN-1252", GetEncodingIdByDisplayName("WIN-1252"), 137},
        {"display WIN-1252-old", GetEncodingIdByDisplayName("WIN-1252-old"), 119},
        {"display WIN-1253", GetEncodingIdByDisplayName("WIN-1253"), 120},
        {"display unknown", GetEncodingIdByDisplayName("KOI8-R"), 0},
        {"default", GetDefaultEncodingId(), 4},
        {"internal", GetInternalEncodingId(), 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;

    EXPECT_EQ(GetDisplayNameByConverterName("ibm-1383_P110-1999"), "GB2312");
    EXPECT_EQ(GetConverterNameByDisplayName("WIN-1253"), "ibm-1253_P100-1995");
    EXPECT_EQ(GetConverterNameByDisplayName("nope"), "");
    EXPECT_EQ(GetEncodingConverterName(120), "ibm-1253_P100-1995");
    EXPECT_EQ(GetEncodingDisplayName(13), "ISO-8859-4");
    EXPECT_EQ(GetEncodingDescription(13), "Northen European");
    EXPECT_EQ(GetEncodingDescription(10), "Western European");
    EXPECT_EQ(GetEncodingDescription(4), "");
    EXPECT_EQ(GetEncodingConverterNameBytes(149), "ISO_2022,locale=ja,version=0");
    for (int32_t id : {0, 1, 2, 167, -5}) {
        EXPECT_EQ(GetEncodingConverterName(id), "") << id;
        EXPECT_EQ(GetEncodingConverterNameBytes(id), "") << id;
        EXPECT_EQ(GetEncodingDisplayName(id), "") << id;
        EXPECT_EQ(GetEncodingDescription(id), "") << id;
    }
}

TEST(CodePageTable, GroupsAppendInTableOrder)
{
    std::vector<int32_t> ids{99};
    GetEncodingsInGroup("Unicode", ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{99, 4, 5, 6, 7, 8}));

    ids.clear();
    GetEncodingsInGroup("", ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 3}));

    // every listed row is in exactly one of the six groups
    std::set<int32_t> seen;
    size_t total = 0;
    for (const char* g : kGroups) {
        ids.clear();
        GetEncodingsInGroup(g, ids);
        EXPECT_FALSE(ids.empty()) << g;
        total += ids.size();
        seen.insert(ids.begin(), ids.end());
    }
    EXPECT_EQ(total, 163u);
    EXPECT_EQ(seen.size(), 163u);
    EXPECT_EQ(*seen.begin(), 4);
    EXPECT_EQ(*seen.rbegin(), 166);
}

TEST(CodePageTable, CharSizes)
{
    struct Case {
        int32_t id;
        int32_t maxSize;
        int32_t minSize;
    };
    // ICU counts the largest size per UTF-16 unit
    const Case cases[] = {
        {4, 3, 1}, {5, 2, 2}, {8, 4, 4}, {10, 1, 1}, {24, 4, 1}, {0, 1, 1}, {1, 1, 1}, {500, 1, 1},
    };
    for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from the caches
        for (const Case& c : cases) {
            EXPECT_EQ(GetEncodingMaxCharSize(c.id), c.maxSize) << c.id;
            EXPECT_EQ(GetEncodingMinCharSize(c.id), c.minSize) << c.id;
            EXPECT_EQ(GetEncodingMaxCharSize(c.id), c.maxSize) << c.id;
        }
    }
}

} // namespace
