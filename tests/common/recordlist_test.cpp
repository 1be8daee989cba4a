#include "common/RecordList.h"

#include "TestEnv.h"
#include "files_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>

using filestest::W;
using namespace qrl_util;

namespace {

RecordListEntry Make(const wxString& text, bool flag, unsigned char seed)
{
    RecordListEntry r;
    for (size_t i = 0; i < RecordListEntry::kBlockSize; ++i)
        r.block[i] = static_cast<unsigned char>(seed + i);
    r.text = text;
    r.flag = flag;
    return r;
}

std::string Units(const std::u32string& text)
{
    std::string out;
    for (char32_t c : text)
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(char((uint32_t(c) >> shift) & 0xFF));
    return out;
}

std::vector<RecordListEntry> ReadBytes(const zvtest::TempDir& dir, const std::string& bytes)
{
    zvtest::WriteFile(dir.file("list"), bytes);
    std::vector<RecordListEntry> out;
    ReadRecordList(W(dir.file("list")).wc_str(), out);
    return out;
}

TEST(RecordList, RoundTripIsPrivate)
{
    zvtest::TempDir dir;
    const std::string folder = dir.file("store/deeper");
    const wxString path = W(folder + "/logins");
    const std::vector<RecordListEntry> records = {
        Make(wxS("host"), true, 1), Make(wxString::FromUTF8("jos\xc3\xa9@h\xc3\xb6st"), false, 2),
        Make(wxString(L"\U0001F600 emoji"), true, 3)};
    ASSERT_TRUE(WriteRecordList(path.wc_str(), records));

    struct stat st{};
    ASSERT_EQ(0, ::stat((folder + "/logins").c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
    ASSERT_EQ(0, ::stat(folder.c_str(), &st));
    EXPECT_EQ(0u, st.st_mode & 077) << std::oct << (st.st_mode & 0777);

    const std::string bytes = zvtest::ReadFile(folder + "/logins");
    const std::string first = bytes.substr(0, 256 + 28);
    EXPECT_EQ(Units(U"host\b1\n"), first.substr(256));

    std::vector<RecordListEntry> back = {Make(wxS("already"), false, 9)};
    ReadRecordList(path.wc_str(), back);
    ASSERT_EQ(4u, back.size());  // appended, never emptied
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].text, back[i + 1].text);
        EXPECT_EQ(records[i].flag, back[i + 1].flag);
        EXPECT_EQ(0, std::memcmp(records[i].block, back[i + 1].block, 256));
        EXPECT_EQ(0, back[i + 1].block[256]);
    }
}

TEST(RecordList, DamagedFiles)
{
    zvtest::TempDir dir;
    const std::string block(256, 'B');
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::pair<std::wstring, bool>> expect;
    } cases[] = {
        {"flag set", block + Units(U"user\b1\n"), {{L"user", true}}},
        {"flag clear", block + Units(U"user\b0\n"), {{L"user", false}}},
        {"two separators", block + Units(U"a\bb\b1\n"), {{L"a", true}}},
        {"no separator", block + Units(U"1\n"), {{L"1", true}}},
        {"only a block", block, {}},
        {"short block", std::string(100, 'B'), {}},
        {"empty text", block + Units(U"\n") + block + Units(U"x\b1\n"), {{L"x", true}}},
        {"no line end", block + Units(U"tail\b1"), {{L"tail", true}}},
        {"cut unit", block + Units(U"ab\b0") + "\x41\x00", {{L"ab", false}}},
        {"beyond unicode", block + std::string("\x00\x00\x11\x00", 4) + Units(U"\b1\n") + block +
                               Units(U"ok\b1\n"),
         {{L"ok", true}}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        const std::vector<RecordListEntry> got = ReadBytes(dir, c.bytes);
        ASSERT_EQ(c.expect.size(), got.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(wxString(c.expect[i].first), got[i].text) << c.what;
            EXPECT_EQ(c.expect[i].second, got[i].flag) << c.what;
        }
    }
    std::vector<RecordListEntry> none;
    ReadRecordList(nullptr, none);
    ReadRecordList(W(dir.file("missing")).wc_str(), none);
    EXPECT_TRUE(none.empty());
}

}  // namespace
