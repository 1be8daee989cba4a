// The document's text access: segment bounds, characters, raw bytes,
// terminator helpers and the whole-file terminator rewrites.
#include "text_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include "FindReplace/zvFindOptions.h"
#include "util/zvConverter.h"

using namespace texttest;

namespace {

class DocTextTest : public TextTest {};

std::string Utf8(const std::u32string& text)
{
    wxString s;
    for (char32_t c : text)
        s += wxUniChar(static_cast<unsigned>(c));
    return std::string(s.utf8_str());
}

std::string Bytes(const std::u32string& text, int32_t encoding)
{
    return encoding == 4 ? Utf8(text) : Encode(text, encoding);
}

TEST_F(DocTextTest, ClampSegment)
{
    TextDoc doc;
    auto none = doc.ClampSegment(0, 100);
    EXPECT_LT(none.size, 1);
    EXPECT_EQ(none.bytesLeft, -1);

    Make(doc, std::string(3000000, 'x'), 4, ZV_EOL_LF);
    auto c = doc.ClampSegment(0, 5000000);
    EXPECT_EQ(c.size, 1024000);
    EXPECT_EQ(c.bytesLeft, 3000000);
    EXPECT_LT(doc.ClampSegment(100, 50).size, 0);
    c = doc.ClampSegment(2999000, 5000000);
    EXPECT_EQ(c.size, 1000);
    EXPECT_EQ(c.bytesLeft, 1000);

    TextDoc wide;
    Make(wide, std::string(3000000, 'x'), 5, ZV_EOL_LF, 0, "wide.txt");
    EXPECT_EQ(wide.ClampSegment(0, 5000000).size, 2048000);
}

TEST_F(DocTextTest, GetCharAtWalksWholeCharacters)
{
    TextDoc doc;
    Make(doc, "\xEF\xBB\xBF" + Utf8(U"a\u00E9\u20ACb"), 4, ZV_EOL_LF, 3);
    struct Case {
        int64_t offset;
        int64_t previous, start, end;
        int32_t code;
    };
    for (const Case& c : std::vector<Case>{{3, -1, 3, 4, 'a'},
                                           {4, 3, 4, 6, 0xE9},
                                           {6, 4, 6, 9, 0x20AC},
                                           {9, 6, 9, 10, 'b'}}) {
        zvDocument::CharRecord r;
        ASSERT_TRUE(doc.GetCharAt(c.offset, &r)) << c.offset;
        EXPECT_EQ(r.previous, c.previous) << c.offset;
        EXPECT_EQ(r.start, c.start) << c.offset;
        EXPECT_EQ(r.end, c.end) << c.offset;
        EXPECT_EQ(r.codePoint, c.code) << c.offset;
    }
    zvDocument::CharRecord r;
    EXPECT_FALSE(doc.GetCharAt(2, &r));
    EXPECT_FALSE(doc.GetCharAt(10, &r));

    // a surrogate pair in UTF-16: one character of four bytes
    for (int32_t kind : {5, 6}) {
        TextDoc wide;
        Make(wide, (kind == 5 ? "\xFF\xFE" : "\xFE\xFF") + Encode(U"a\U0001F600b", kind), kind, ZV_EOL_LF, 2,
             "wide" + std::to_string(kind));
        ASSERT_TRUE(wide.GetCharAt(4, &r));
        EXPECT_EQ(r.codePoint, 0x1F600);
        EXPECT_EQ(r.end, 8);
        EXPECT_EQ(r.previous, 2);
        ASSERT_TRUE(wide.GetCharAt(8, &r));
        EXPECT_EQ(r.codePoint, 'b');
        EXPECT_EQ(r.previous, 4) << kind;
        ASSERT_TRUE(wide.GetCharAt(2, &r));
        EXPECT_EQ(r.previous, -1);
    }
}

TEST_F(DocTextTest, ReadTextBytes)
{
    std::vector<char> bytes{'k', 'e', 'e', 'p'};
    TextDoc utf32;
    Make(utf32, Encode(U"ab", 7), 7, ZV_EOL_LF);
    EXPECT_FALSE(utf32.ReadTextBytes(bytes, true, true));
    EXPECT_EQ(bytes, (std::vector<char>{'k', 'e', 'e', 'p'}));

    TextDoc be;
    Make(be, "\xFE\xFF" + Encode(U"a\u4E0A", 6), 6, ZV_EOL_LF, 2, "be.txt");
    ASSERT_TRUE(be.ReadTextBytes(bytes, true, true));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string("a\0\x0A\x4E\0\0", 6));
    ASSERT_TRUE(be.ReadTextBytes(bytes, false, false));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string("\0a\x4E\x0A", 4));
    // longer than the caller allows: refused, bytes untouched
    EXPECT_FALSE(be.ReadTextBytes(bytes, false, false, 3));
    EXPECT_EQ(bytes.size(), 4u);

    TextDoc big;
    Make(big, std::string(3 * 1048576 + 5, 'q'), 4, ZV_EOL_LF, 0, "big.txt");
    ASSERT_TRUE(big.ReadTextBytes(bytes, true, false));
    EXPECT_EQ(bytes.size(), 3u * 1048576 + 7);
    EXPECT_EQ(bytes[3 * 1048576 + 4], 'q');
    EXPECT_EQ(bytes.back(), 0);
}

TEST_F(DocTextTest, TerminatorHelpers)
{
    TextDoc doc;
    std::vector<wchar_t> chars;
    const std::vector<std::pair<int32_t, std::wstring>> kinds = {{0, L"\r\n"}, {1, L"\n"}, {2, L"\r"}, {4, L"\n"}};
    for (const auto& k : kinds) {
        doc.m_lineTerminator = k.first;
        doc.GetLineTerminatorChars(chars);
        EXPECT_EQ(std::wstring(chars.data()), k.second);
        EXPECT_EQ(chars[k.second.size()], 0);
        EXPECT_EQ(doc.GetLineTerminatorString(), wxString(k.second));
        doc.GetLineEndChar(chars);
        EXPECT_EQ(chars[0], k.first == 2 ? L'\r' : L'\n');
        EXPECT_EQ(chars[1], 0);
    }
    const std::wstring text = L"a\r\nb\rc\n";
    doc.m_lineTerminator = 2;
    EXPECT_EQ(doc.CountLineEndChars(text.data(), 7), 2);
    doc.m_lineTerminator = 0;
    EXPECT_EQ(doc.CountLineEndChars(text.data(), 7), 2);
    EXPECT_EQ(doc.CountLineEndChars(text.data(), 0), 0);

    // bytes of the document's encoding: 上 never counts
    for (int32_t kind : {5, 6, 7, 8}) {
        doc.SetEncoding(kind);
        doc.m_lineTerminator = 1;
        const std::string bytes = Encode(U"\u4E0A\n\u0A0A\n\u4E0A", kind);
        EXPECT_EQ(doc.CountLineTerminators(bytes.data(), static_cast<int64_t>(bytes.size())), 2) << kind;
    }
}

// The text with every line end turned into `kind`, as the conversion
// defines it: CR LF, lone CR and lone LF are each one line end.
std::u32string Converted(const std::u32string& text, int32_t kind)
{
    const std::u32string end = kind == 0 ? U"\r\n" : kind == 2 ? U"\r" : U"\n";
    std::u32string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') {
            out += end;
            ++i;
        } else if (text[i] == U'\r' || text[i] == U'\n') {
            out += end;
        } else {
            out += text[i];
        }
    }
    return out;
}

TEST_F(DocTextTest, ConvertLineTerminatorsRoundTrips)
{
    const std::u32string mixed = U"a\r\nb\nc\r\r\n\u4E0A\u0D0A\u0A0A\n\n\rend";
    for (int32_t encoding : {4, 5, 6, 7, 8, 10}) {
        const std::u32string text = encoding == 10 ? U"a\r\nb\nc\r\r\n\u00E9\n\n\rend" : mixed;
        TextDoc doc;
        const std::string path = Make(doc, Bytes(text, encoding), encoding, ZV_EOL_LF, 0,
                                      "conv" + std::to_string(encoding));
        ASSERT_TRUE(doc.ConvertLineTerminators(nullptr, ZV_EOL_CR, false));
        EXPECT_EQ(doc.GetLineTerminator(), ZV_EOL_CR);
        EXPECT_EQ(zvtest::ReadFile(path), Bytes(Converted(text, 2), encoding)) << encoding;
        ASSERT_TRUE(doc.ConvertLineTerminators(nullptr, ZV_EOL_LF, false));
        const std::string lf = zvtest::ReadFile(path);
        EXPECT_EQ(lf, Bytes(Converted(text, 1), encoding)) << encoding;
        ASSERT_TRUE(doc.ConvertLineTerminators(nullptr, ZV_EOL_CRLF, false));
        EXPECT_EQ(zvtest::ReadFile(path), Bytes(Converted(text, 0), encoding)) << encoding;
        ASSERT_TRUE(doc.ConvertLineTerminators(nullptr, ZV_EOL_CR, false));
        ASSERT_TRUE(doc.ConvertLineTerminators(nullptr, ZV_EOL_LF, false));
        EXPECT_EQ(zvtest::ReadFile(path), lf) << encoding;
        // the document still works on the rewritten file
        EXPECT_EQ(doc.GetFileLength(), static_cast<int64_t>(lf.size()));
        EXPECT_EQ(doc.GetLineOfOffset(doc.GetFileLength()), 7) << encoding;
    }
}

TEST_F(DocTextTest, ConvertAcrossBlockEdges)
{
    // a CR LF split between the first two 1 MiB blocks, a lone CR ending the
    // second block, and an odd byte at the end of a UTF-16 file
    std::string bytes(1048575, 'x');
    bytes += "\r\n";
    bytes.resize(2 * 1048576 - 1, 'y');
    bytes += "\r";
    bytes += "z\n";
    TextDoc doc;
    const std::string path = Make(doc, bytes, 4, ZV_EOL_CRLF);
    ASSERT_TRUE(doc.ConvertLineTerminators(nullptr, ZV_EOL_LF, false));
    std::string expected(1048575, 'x');
    expected += "\n";
    expected.resize(2 * 1048576 - 2, 'y');
    expected += "\nz\n";
    EXPECT_EQ(zvtest::ReadFile(path), expected);

    std::string wide = Encode(std::u32string(524287, U'\u4E0A') + U"\r\n" + U"q", 5) + "!";
    TextDoc doc16;
    const std::string path16 = Make(doc16, wide, 5, ZV_EOL_CRLF, 0, "wide.txt");
    ASSERT_TRUE(doc16.ConvertLineTerminators(nullptr, ZV_EOL_CR, false));
    EXPECT_EQ(zvtest::ReadFile(path16), Encode(std::u32string(524287, U'\u4E0A') + U"\rq", 5) + "!");
}

TEST_F(DocTextTest, ConversionKeepsTheFileWhenNothingChanges)
{
    TextDoc doc;
    const std::string path = Make(doc, "a\nb\n", 4, ZV_EOL_LF);
    struct stat before, after;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    ASSERT_TRUE(doc.ConvertLineTerminators(nullptr, ZV_EOL_LF, false));
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(zvtest::ReadFile(path), "a\nb\n");
}

TEST_F(DocTextTest, ConversionKeepsModeAndHardLinks)
{
    TextDoc doc;
    const std::string path = Make(doc, "a\nb\n", 4, ZV_EOL_LF);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(doc.ConvertLineTerminators(nullptr, ZV_EOL_CRLF, false));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(zvtest::ReadFile(path), "a\r\nb\r\n");

    // a file with a second name is rewritten in place, so both names see it
    const std::string other = dir_.file("other-name.txt");
    ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
    ASSERT_TRUE(doc.ConvertLineTerminators(nullptr, ZV_EOL_CR, false));
    EXPECT_EQ(zvtest::ReadFile(path), "a\rb\r");
    EXPECT_EQ(zvtest::ReadFile(other), "a\rb\r");
    ASSERT_TRUE(doc.ConvertLineTerminators(nullptr, ZV_EOL_LF, false));
    EXPECT_EQ(zvtest::ReadFile(other), "a\nb\n");
}

TEST_F(DocTextTest, ConversionIsOneUndoStep)
{
    TextDoc doc;
    const std::string original = "one\r\ntwo\nthree\rfour";
    const std::string path = Make(doc, original, 4, ZV_EOL_CRLF);
    ASSERT_TRUE(doc.ConvertLineTerminators(nullptr, ZV_EOL_LF, true));
    EXPECT_EQ(zvtest::ReadFile(path), "one\ntwo\nthree\nfour");
    doc.Undo(nullptr);
    EXPECT_EQ(zvtest::ReadFile(path), original);
    doc.Redo(nullptr);
    EXPECT_EQ(zvtest::ReadFile(path), "one\ntwo\nthree\nfour");
}

TEST_F(DocTextTest, ExpandAndCollapseAroundExternalTools)
{
    TextDoc doc;
    const std::string path = Make(doc, "a\rb\rc", 4, ZV_EOL_CR);
    ASSERT_TRUE(doc.ExpandCRToCRLF());
    EXPECT_EQ(zvtest::ReadFile(path), "a\r\nb\r\nc");
    // collapsing needs a view; without one the file stays
    EXPECT_FALSE(doc.CollapseCRLFToCR());
    EXPECT_EQ(zvtest::ReadFile(path), "a\r\nb\r\nc");

    TextDoc lf;
    const std::string lfPath = Make(lf, "a\rb\n", 4, ZV_EOL_LF, 0, "lf.txt");
    EXPECT_FALSE(lf.ExpandCRToCRLF());
    EXPECT_EQ(zvtest::ReadFile(lfPath), "a\rb\n");
}

TEST_F(DocTextTest, TrailingTerminator)
{
    TextDoc doc;
    const std::string path = Make(doc, "\xFF\xFE" + Encode(U"ab\r\n", 5), 5, ZV_EOL_CRLF, 2);
    EXPECT_FALSE(doc.EnsureTrailingTerminator());
    ASSERT_TRUE(doc.RemoveTrailingTerminator());
    EXPECT_EQ(zvtest::ReadFile(path), "\xFF\xFE" + Encode(U"ab", 5));
    EXPECT_FALSE(doc.RemoveTrailingTerminator());
    EXPECT_TRUE(doc.EnsureTrailingTerminator());
    EXPECT_EQ(zvtest::ReadFile(path), "\xFF\xFE" + Encode(U"ab\r\n", 5));

    // a text shorter than the terminator is left alone
    TextDoc shortText;
    const std::string shortPath = Make(shortText, "a", 4, ZV_EOL_CRLF, 0, "short.txt");
    EXPECT_FALSE(shortText.EnsureTrailingTerminator());
    EXPECT_EQ(zvtest::ReadFile(shortPath), "a");

    TextDoc letter;
    const std::string letterPath = Make(letter, "abc", 4, ZV_EOL_LF, 0, "letter.txt");
    EXPECT_TRUE(letter.EnsureTrailingTerminator());
    EXPECT_EQ(zvtest::ReadFile(letterPath), "abc\n");
    EXPECT_FALSE(letter.EnsureTrailingTerminator());

    TextDoc empty;
    const std::string emptyPath = Make(empty, "", 4, ZV_EOL_LF, 0, "empty.txt");
    EXPECT_FALSE(empty.EnsureTrailingTerminator());
    EXPECT_EQ(zvtest::ReadFile(emptyPath), "");
}

// Every segment, whatever its start and size, holds whole characters: its
// decoded text encodes back to exactly the bytes it covers.
TEST_F(DocTextTest, SegmentsNeverSplitCharacters)
{
    const std::u32string text = U"a\u00E9\u20AC\U0001F600\u4E0A\nb\U0001F601";
    for (int32_t encoding : {4, 5, 6, 7}) {
        const std::string bytes = Bytes(text, encoding);
        TextDoc doc;
        Make(doc, bytes, encoding, ZV_EOL_LF, 0, "seg" + std::to_string(encoding));
        for (int64_t from = 0; from < static_cast<int64_t>(bytes.size()); ++from) {
            for (int64_t count = 1; count <= 9; ++count) {
                std::vector<wchar_t> decoded;
                int64_t start = from;
                int64_t end = -1;
                ASSERT_TRUE(doc.ReadSegment(decoded, count, &start, &end)) << encoding << " " << from;
                ASSERT_GE(start, from);
                ASSERT_LE(end, static_cast<int64_t>(bytes.size()));
                std::u32string back(decoded.begin(), decoded.end());
                EXPECT_EQ(Bytes(back, encoding), bytes.substr(static_cast<size_t>(start),
                                                              static_cast<size_t>(end - start)))
                    << encoding << " from " << from << " count " << count;
            }
        }
        std::vector<wchar_t> decoded;
        int64_t start = 0;
        int64_t end = 0;
        ASSERT_TRUE(doc.ReadSegment(decoded, static_cast<int64_t>(bytes.size()), &start, &end));
        EXPECT_EQ(doc.AdvanceByChars(3, 0, decoded), static_cast<int64_t>(Bytes(text.substr(0, 3), encoding).size()));
        EXPECT_EQ(doc.AdvanceByChars(0, 17, decoded), 17);
    }
}

TEST_F(DocTextTest, NothingOpen)
{
    TextDoc doc;
    std::vector<wchar_t> text{L'a'};
    int64_t start = 0;
    int64_t end = 0;
    EXPECT_FALSE(doc.ReadSegment(text, 10, &start, &end));
    EXPECT_TRUE(doc.WriteText(text, 1, 0, &end));
    EXPECT_EQ(doc.Seek(0), wxInvalidOffset);
    char buffer[4];
    EXPECT_EQ(doc.ReadBytes(buffer, 4), -1);
    std::vector<char> bytes;
    EXPECT_FALSE(doc.ReadTextBytes(bytes, false, false));
    zvDocument::CharRecord record;
    EXPECT_FALSE(doc.GetCharAt(0, &record));
    EXPECT_FALSE(doc.ConvertLineTerminators(nullptr, ZV_EOL_LF, false));
    EXPECT_FALSE(doc.EnsureTrailingTerminator());
    EXPECT_EQ(doc.GetLineOfOffset(5), -1);
    EXPECT_EQ(doc.GetOffsetOfLine(5), -1);
    FindOptions options;
    EXPECT_EQ(doc.FindForward(0, -1, -1, nullptr, 0, -1, -1, {}, true, -1, false, options, nullptr, nullptr), -1);
    EXPECT_EQ(doc.FindBackward(10, -1, nullptr, 0, -1, true, false, options), -1);
}

}  // namespace
