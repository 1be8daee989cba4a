// The view's offset map between loaded characters and bytes of the working
// file, and the view's text routines that need no window: ranges read from
// the working file, the document length and terminator normalising.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EncodeText.h"
#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "util/zvConverter.h"
#include "zvDoc.h"
#include "zvView.h"

namespace {

wxString W(const std::string& s) { return wxString::FromUTF8(s); }

std::vector<wchar_t> Wide(const std::u32string& text) { return std::vector<wchar_t>(text.begin(), text.end()); }

// The bytes of a text in a code page, through the program's converter.
std::string EncodeWith(int32_t encoding, const std::u32string& text)
{
    const std::vector<wchar_t> wide = Wide(text);
    std::vector<char> bytes;
    int64_t consumed = 0;
    uint64_t written = 0;
    EXPECT_TRUE(ConvertWholeBufferEncoding(encoding, wide, bytes, &consumed, &written, nullptr));
    return std::string(bytes.begin(), bytes.end());
}

struct MapCase {
    const char* name;
    int32_t encoding;
    std::u32string text;
};

const std::vector<MapCase>& MapCases()
{
    static const std::vector<MapCase> cases = {
        {"utf8", 4, U"a\u00E9\u20AC\U0001F600b\U00020000"},
        {"utf16le", 5, U"a\u00E9\U0001F600\u20ACb\U0001F4A9"},
        {"utf16be", 6, U"\U0001F600x\u4E2D"},
        {"gb18030", 24, U"a\u4E2D\u6587\U0001F600z"},
        {"shift_jis", 25, U"a\u3042\u6F22b"},
        {"latin1", 10, U"abc\u00E9"},
    };
    return cases;
}

// Stateless encodings: each character's bytes on their own, summed.
std::vector<int64_t> ExpectedStarts(int32_t encoding, const std::u32string& text)
{
    std::vector<int64_t> starts{0};
    for (char32_t c : text)
        starts.push_back(starts.back() + int64_t(EncodeWith(encoding, std::u32string(1, c)).size()));
    return starts;
}

TEST(SegmentOffsets, EncodingAndDecodingGiveTheSameExactMapAboveTheBasicPlaneToo)
{
    for (const MapCase& c : MapCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<int64_t> expected = ExpectedStarts(c.encoding, c.text);
        const std::vector<wchar_t> wide = Wide(c.text);
        const int64_t n = int64_t(wide.size());

        zvSegmentOffsets encoded;
        ASSERT_TRUE(encoded.BuildByEncoding(c.encoding, wide.data(), n));
        ASSERT_EQ(n, encoded.CharCount());
        EXPECT_EQ(expected.back(), encoded.ByteCount());

        const std::string bytes = EncodeWith(c.encoding, c.text);
        std::vector<wchar_t> decoded;
        std::vector<int32_t> starts;
        uint64_t consumed = 0;
        uint64_t produced = 0;
        ASSERT_TRUE(ConvertBufferToWide(c.encoding, std::vector<char>(bytes.begin(), bytes.end()), decoded,
                                        &consumed, &produced, &starts, nullptr, true));
        ASSERT_EQ(wide, decoded);
        zvSegmentOffsets read;
        ASSERT_TRUE(read.Assign(std::move(starts), int64_t(bytes.size())));

        for (int64_t i = 0; i <= n; ++i) {
            EXPECT_EQ(expected[size_t(i)], encoded.OffsetOf(i)) << "index " << i;
            EXPECT_EQ(expected[size_t(i)], read.OffsetOf(i)) << "index " << i;
            EXPECT_EQ(i, encoded.IndexOf(expected[size_t(i)])) << "index " << i;
        }
        // A byte inside a character belongs to that character.
        for (int64_t i = 0; i < n; ++i) {
            for (int64_t b = expected[size_t(i)]; b < expected[size_t(i) + 1]; ++b)
                EXPECT_EQ(i, encoded.IndexOf(b)) << "byte " << b;
        }
        EXPECT_EQ(0, encoded.IndexOf(-5));
        EXPECT_EQ(n, encoded.IndexOf(expected.back() + 10));
        EXPECT_EQ(expected.back(), encoded.OffsetOf(n + 10));
    }
}

TEST(SegmentOffsets, StatefulCodePageCountsItsEscapesInTheTotal)
{
    // ISO-2022-JP switches into and out of its double-byte set.
    const std::u32string text = U"a\u3042\u3044b";
    const std::vector<wchar_t> wide = Wide(text);
    zvSegmentOffsets map;
    ASSERT_TRUE(map.BuildByEncoding(149, wide.data(), int64_t(wide.size())));
    EXPECT_EQ(int64_t(EncodeWith(149, text).size()), map.ByteCount());
    EXPECT_EQ(0, map.OffsetOf(0));
    EXPECT_EQ(1, map.OffsetOf(1));  // the escape belongs to the first kana
    EXPECT_LT(map.OffsetOf(1), map.OffsetOf(2));
    EXPECT_LT(map.OffsetOf(2), map.OffsetOf(3));
}

TEST(SegmentOffsets, TextThatCannotBeEncodedBuildsNoMap)
{
    const std::vector<wchar_t> bad = {L'a', wchar_t(0xD800), L'b'};
    zvSegmentOffsets map;
    EXPECT_FALSE(map.BuildByEncoding(4, bad.data(), 3));
    EXPECT_FALSE(map.IsValid());
    EXPECT_EQ(0, map.OffsetOf(2));

    zvSegmentOffsets empty;
    ASSERT_TRUE(empty.BuildByEncoding(4, nullptr, 0));
    EXPECT_EQ(0, empty.CharCount());
    EXPECT_EQ(0, empty.IndexOf(3));

    // Decoder offsets that pass the byte count are refused.
    zvSegmentOffsets wrong;
    EXPECT_FALSE(wrong.Assign({0, 1, 9}, 4));
    EXPECT_FALSE(wrong.IsValid());
}

TEST(SegmentOffsets, LargeTextMapsWithoutScanning)
{
    // 300,000 characters of mixed widths: every lookup by binary search.
    std::vector<wchar_t> text;
    for (int i = 0; i < 100000; ++i) {
        text.push_back(L'x');
        text.push_back(wchar_t(0x4E2D));
        text.push_back(wchar_t(0x1F600));
    }
    zvSegmentOffsets map;
    ASSERT_TRUE(map.BuildByEncoding(4, text.data(), int64_t(text.size())));
    EXPECT_EQ(800000, map.ByteCount());
    EXPECT_EQ(8 * 54321 + 1, map.OffsetOf(3 * 54321 + 1));
    EXPECT_EQ(3 * 54321 + 2, map.IndexOf(8 * 54321 + 4 + 2));  // inside the emoji
}

// ---- the view with a document but no control ------------------------------------------

class ViewDoc : public zvDocument {
public:
    using zvDocument::m_lineTerminator;
    bool OpenFile(const std::string& path, int32_t encoding, int32_t terminator, wxFile::OpenMode mode)
    {
        SetEncoding(encoding);
        m_lineTerminator = terminator;
        return GetFile().Open(W(path).wc_str(), mode);
    }
};

class ViewOnDoc : public zvView {
public:
    ~ViewOnDoc() override { Detach(); }
    void Attach(wxDocument* doc)
    {
        m_viewDocument = doc;
        doc->GetViews().Append(this);
    }
    void Detach()
    {
        if (m_viewDocument)
            m_viewDocument->GetViews().DeleteObject(this);
        m_viewDocument = nullptr;
    }
};

class ViewText : public ::testing::Test {
protected:
    void SetUp() override { zvConfig::SetPathsForTesting(W(dir_.file("zvx.conf"))); }
    void TearDown() override
    {
        view_.Detach();
        zvConfig::DeleteInstance();
    }
    void Open(const std::string& bytes, int32_t encoding, int32_t terminator,
              wxFile::OpenMode mode = wxFile::read_write)
    {
        path_ = dir_.file("work.txt");
        zvtest::WriteFile(path_, bytes);
        ASSERT_TRUE(doc_.OpenFile(path_, encoding, terminator, mode));
        view_.Attach(&doc_);
    }

    zvtest::ScopedHome home_;
    zvtest::TempDir dir_;
    std::string path_;
    ViewDoc doc_;
    ViewOnDoc view_;
};

TEST_F(ViewText, FreshViewHasItsResetState)
{
    const viewData& pane = view_.GetPaneData(0);
    EXPECT_EQ(999, pane.scrollThumb);
    EXPECT_EQ(410000, pane.segmentLength);
    EXPECT_EQ(400000, pane.segmentGrowLimit);
    EXPECT_EQ(1, pane.caretCount);
    EXPECT_TRUE(pane.carets.empty());
    EXPECT_EQ(-1, pane.currentLine);
    EXPECT_EQ(-1, view_.GetLanguageIndex());
    EXPECT_EQ(0, view_.GetActivePane());
    EXPECT_FALSE(view_.IsSplit());
    EXPECT_EQ(nullptr, view_.GetActiveTextCtrl());
    // Without a control every pane query answers its default.
    EXPECT_EQ(0, view_.GetLoadedCharCount());
    EXPECT_EQ(0, view_.GetSegmentLastLine());
    EXPECT_FALSE(view_.SetActivePane(1));
    EXPECT_EQ(0, view_.GetActivePane());
}

TEST_F(ViewText, RangesOutsideTheLoadedTextComeFromTheWorkingFile)
{
    Open(zvtest::Encode(U"ab\u00E9\U0001F600cd", 4), 4, 1);
    std::vector<wchar_t> out;
    EXPECT_EQ(3, view_.GetTextRange(out, 1, 8));
    EXPECT_EQ(std::vector<wchar_t>({L'b', wchar_t(0xE9), wchar_t(0x1F600)}), out);
    EXPECT_EQ(0, view_.GetTextRange(out, 5, 5));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(10, view_.GetDocumentLength());
}

TEST_F(ViewText, HexPaneRangesAreBytesFollowedByAZero)
{
    Open(std::string("A\xFF\x01Z", 4), 4, 1);
    view_.GetPaneData(0).hexMode = 1;
    std::vector<wchar_t> out;
    ASSERT_EQ(3, view_.GetTextRange(out, 1, 4));
    EXPECT_EQ(std::vector<wchar_t>({wchar_t(0xFF), wchar_t(1), L'Z', 0}), out);
}

TEST_F(ViewText, APaneWithoutAControlHasNothingToWriteBack)
{
    Open("abc", 4, 1);
    view_.GetPaneData(0).modified = true;
    EXPECT_TRUE(view_.WriteBackPane(0));
    EXPECT_FALSE(view_.IsPaneModified(0));
    EXPECT_EQ("abc", zvtest::ReadFile(path_));
}

TEST_F(ViewText, TerminatorsBecomeTheDocumentsOwn)
{
    struct Case {
        const char* name;
        int32_t terminator;  // 0 CR LF, 1 LF, 2 CR
        std::u32string in;
        std::u32string out;  // empty: no change needed
    };
    const std::vector<Case> cases = {
        {"crlf pair into cr", 2, U"a\r\nb", U"a\rb"},
        {"mixed into crlf", 0, U"a\nb\rc\r\nd", U"a\r\nb\r\nc\r\nd"},
        {"lone cr at the end into lf", 1, U"x\r", U"x\n"},
        {"already lf", 1, U"a\nb\n", U""},
        {"already crlf", 0, U"a\r\nb", U""},
        {"already cr", 2, U"a\rb\r", U""},
        {"no terminator", 0, U"plain text", U""},
        {"crlf into lf keeps the rest", 1, U"\u00E9\r\n\U0001F600", U"\u00E9\n\U0001F600"},
    };
    Open("", 4, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc_.m_lineTerminator = c.terminator;
        const std::vector<wchar_t> in = Wide(c.in);
        std::vector<wchar_t> out;
        const int64_t n = view_.NormalizeLineTerminators(in.data(), int64_t(in.size()), out);
        if (c.out.empty()) {
            EXPECT_EQ(0, n);
            EXPECT_EQ(0u, out.capacity());  // nothing allocated
        } else {
            EXPECT_EQ(int64_t(c.out.size()), n);
            EXPECT_EQ(Wide(c.out), out);
        }
    }
}

TEST_F(ViewText, LongTextWithManyTerminatorsGrowsItsBuffer)
{
    Open("", 4, 0);
    std::vector<wchar_t> in;
    for (int i = 0; i < 50000; ++i) {
        in.push_back(L'x');
        in.push_back(L'\n');
    }
    std::vector<wchar_t> out;
    ASSERT_EQ(150000, view_.NormalizeLineTerminators(in.data(), int64_t(in.size()), out));
    EXPECT_EQ(L'\r', out[1]);
    EXPECT_EQ(L'\n', out[149999]);
}

TEST_F(ViewText, SegmentLimitsGrowOnlyForADocumentWithALanguage)
{
    Open(std::string(300000, 'x'), 4, 1);
    EXPECT_FALSE(view_.GrowSegmentForLanguage());
    EXPECT_EQ(410000, view_.GetPaneData(0).segmentLength);
    EXPECT_EQ(400000, view_.GetPaneData(0).segmentGrowLimit);
}

} // namespace
