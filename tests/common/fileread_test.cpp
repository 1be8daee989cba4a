#include "common/FileRead.h"

#include "TestEnv.h"
#include "files_support.h"

#include <gtest/gtest.h>

#include <wx/file.h>
#include <wx/mstream.h>

#include <sys/stat.h>
#include <unistd.h>

using filestest::W;
using namespace qrl_util;

namespace {

class FileReadTest : public ::testing::Test {
protected:
    std::string F(const std::string& name) const { return dir_.file(name); }
    wxString P(const std::string& name) const { return W(dir_.file(name)); }
    zvtest::TempDir dir_;
};

TEST(LineReaders, SkipEmptyLines)
{
    const wchar_t text[] = L"a\r\n\r\nb";
    const wchar_t* cursor = text;
    wxString line;
    EXPECT_TRUE(NextLine(&cursor, line));
    EXPECT_EQ(wxString(wxS("a")), line);
    EXPECT_TRUE(NextLine(&cursor, line));
    EXPECT_EQ(wxString(wxS("b")), line);
    EXPECT_FALSE(NextLine(&cursor, line));
    EXPECT_EQ(L'\0', *cursor);
    EXPECT_FALSE(NextLine(nullptr, line));

    const char bytes[] = "one\rtwo\n";
    const char* c = bytes;
    std::string joined;
    EXPECT_TRUE(NextLineA(&c, joined));
    EXPECT_TRUE(NextLineA(&c, joined));
    EXPECT_EQ("onetwo", joined);
    EXPECT_TRUE(NextLineA(&c, joined));  // appends nothing, output not empty
    const char* none = nullptr;
    EXPECT_FALSE(NextLineA(&none, joined));
}

TEST_F(FileReadTest, ReadFileToStringCapsAndStopsAtNul)
{
    zvtest::WriteFile(F("ten"), "0123456789");
    zvtest::WriteFile(F("nul"), std::string("ab\0cd", 5));
    std::string out = "old";
    EXPECT_TRUE(ReadFileToString(P("ten"), out, 4));
    EXPECT_EQ("0123", out);
    EXPECT_TRUE(ReadFileToString(P("ten"), out, 0));
    EXPECT_EQ("0123456789", out);
    EXPECT_TRUE(ReadFileToString(P("nul"), out, 0));
    EXPECT_EQ("ab", out);
    EXPECT_TRUE(ReadFileToStringA(F("ten"), out, 100));
    EXPECT_EQ("0123456789", out);

    out = "old";
    EXPECT_FALSE(ReadFileToString(P("missing"), out, 0));
    EXPECT_EQ("old", out);
    ASSERT_EQ(0, ::mkdir(F("dir").c_str(), 0755));
    EXPECT_FALSE(ReadFileToString(P("dir"), out, 0));
    EXPECT_EQ("old", out);
}

TEST_F(FileReadTest, WxFileTransfers)
{
    zvtest::WriteFile(F("f"), "");
    wxFile file;
    ASSERT_TRUE(file.Open(P("f"), wxFile::read_write));
    EXPECT_TRUE(WriteToFile(&file, "abcdef", 6));
    EXPECT_TRUE(WriteToFile(&file, nullptr, 0));
    EXPECT_FALSE(WriteToFile(&file, nullptr, 3));
    EXPECT_FALSE(WriteToFileStrict(&file, "x", 0));
    EXPECT_TRUE(WriteToFileStrict(&file, "g", 1));
    EXPECT_FALSE(WriteToFile(nullptr, "x", 1));

    char buf[8] = {};
    size_t n = 3;
    EXPECT_TRUE(ReadFromFile(&file, buf, &n, true));
    EXPECT_EQ(std::string("abc"), std::string(buf, 3));
    EXPECT_EQ(0, file.Tell());  // back at the start
    EXPECT_TRUE(ReadFromFileN(&file, buf, 2, false));
    EXPECT_TRUE(ReadFromFileN(&file, buf, 2, false));
    EXPECT_EQ(std::string("cd"), std::string(buf, 2));
    EXPECT_FALSE(ReadFromFileN(&file, buf, 8, true));  // only 7 bytes
    EXPECT_EQ(0, file.Tell());
    EXPECT_FALSE(ReadFromFileN(nullptr, buf, 1, false));
}

TEST_F(FileReadTest, StdioTransfers)
{
    FILE* f = std::fopen(F("s").c_str(), "w+b");
    ASSERT_NE(nullptr, f);
    EXPECT_TRUE(WriteBytes(f, "hello", 5));
    std::rewind(f);
    char buf[8];
    size_t n = 5;
    EXPECT_TRUE(ReadBytes(f, buf, &n));
    n = 1;
    EXPECT_FALSE(ReadBytes(f, buf, &n));
    std::fclose(f);
    EXPECT_FALSE(WriteBytes(nullptr, "x", 1));
}

TEST_F(FileReadTest, ReadableAndWritable)
{
    zvtest::WriteFile(F("f"), "content");
    EXPECT_TRUE(FileCanBeRead(P("f")));
    EXPECT_TRUE(FileCanBeRead(W(dir_.path())));  // a folder opens too
    EXPECT_FALSE(FileCanBeRead(P("missing")));
    EXPECT_TRUE(IsUtf8FileWritable(P("f")));
    EXPECT_FALSE(IsUtf8FileWritable(P("missing")));
    EXPECT_FALSE(zvtest::Exists(F("missing")));

    ASSERT_EQ(0, ::chmod(dir_.path().c_str(), 0755));
    ASSERT_EQ(0, ::chmod(F("f").c_str(), 0444));
    const filestest::ChildResult r = filestest::RunInChild([&](std::string& text) {
        if (::geteuid() == 0 && !filestest::BecomeNobody()) {
            text = "cannot switch to user nobody";
            return 77;
        }
        if (IsUtf8FileWritable(P("f"))) {
            text = "read-only file reported writable";
            return 1;
        }
        return 0;
    });
    if (r.code == 77)
        GTEST_SKIP() << r.text;
    EXPECT_EQ(0, r.code) << r.text;
    EXPECT_EQ("content", zvtest::ReadFile(F("f")));
}

TEST_F(FileReadTest, CopyFileContents)
{
    std::string big(3 * 1024 * 1024 + 17, 'x');
    for (size_t i = 0; i < big.size(); i += 4093)
        big[i] = char(i);
    zvtest::WriteFile(F("src"), big);
    zvtest::WriteFile(F("dst"), "a much older and different text");
    ASSERT_EQ(0, ::link(F("dst").c_str(), F("hard").c_str()));
    EXPECT_TRUE(CopyFileContents(P("src"), P("dst")));
    EXPECT_EQ(big, zvtest::ReadFile(F("dst")));
    EXPECT_EQ(big, zvtest::ReadFile(F("hard")));  // same file: written in place

    zvtest::WriteFile(F("empty"), "");
    EXPECT_TRUE(CopyFileContents(P("empty"), P("dst")));
    EXPECT_EQ("", zvtest::ReadFile(F("dst")));
    EXPECT_TRUE(CopyFileContents(P("src"), P("new")));
    EXPECT_EQ(big, zvtest::ReadFile(F("new")));

    zvtest::WriteFile(F("dst"), "keep");
    EXPECT_FALSE(CopyFileContents(P("missing"), P("dst")));
    EXPECT_EQ("keep", zvtest::ReadFile(F("dst")));
}

TEST(DateText, LocalDateAndTimeJoinedByABlank)
{
    const wxDateTime when(17, wxDateTime::Dec, 2026, 8, 30, 5);
    const wxString text = FormatLocalDateTime(when);
    EXPECT_EQ(when.Format(wxS("%x")) + wxS(" ") + when.Format(wxS("%X")), text);
    EXPECT_TRUE(FormatLocalDateTime(wxDateTime()).empty());
}

TEST(ByteStream, ReadsEveryByteIncludingZeros)
{
    const char data[] = {'a', '\0', '\xff'};
    wxMemoryInputStream in(data, sizeof data);
    ByteInputStream stream(in);
    std::vector<unsigned char> bytes = {9, 9};
    EXPECT_TRUE(stream.ReadAllBytes(bytes));
    EXPECT_EQ((std::vector<unsigned char>{'a', 0, 0xff}), bytes);

    wxMemoryInputStream in2(data, sizeof data);
    ByteInputStream single(in2);
    EXPECT_EQ('a', single.ReadByte());
    EXPECT_EQ(0, single.ReadByte());
    EXPECT_EQ(0xff, single.ReadByte());
    EXPECT_EQ(0, single.ReadByte());  // none left
}

TEST(ByteStream, TextReadsAndByteReadsShareTheStream)
{
    const char data[] = "word rest\x01\x02";
    wxMemoryInputStream in(data, sizeof data - 1);
    ByteInputStream stream(in);
    EXPECT_EQ(wxString(wxS("word")), stream.ReadWord());
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(stream.ReadAllBytes(bytes));
    const std::string got(bytes.begin(), bytes.end());
    EXPECT_EQ("rest\x01\x02", got.substr(got.find('r')));
}

}  // namespace
