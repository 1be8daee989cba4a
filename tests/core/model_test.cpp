// Random edits on a real document checked against a plain string model:
// ranges replaced, words typed, undo and redo, replace all and its undo,
// saves. After every step the working file must hold exactly the model's
// bytes and the modified flag must follow the save point.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FindReplace/zvFindOptions.h"
#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "zvDoc.h"
#include "zvDocAsker.h"

namespace {

wxString W(const std::string& s) { return wxString::FromUTF8(s); }
std::string U(const wxString& s) { return std::string(s.utf8_str()); }

std::u32string U32(const std::string& utf8)
{
    const wxString s = W(utf8);
    std::u32string out;
    for (wxString::const_iterator it = s.begin(); it != s.end(); ++it)
        out.push_back(char32_t((*it).GetValue()));
    return out;
}

// Every question gets "no", every message is kept for the failure report.
class QuietAsker : public zvDocAsker {
public:
    int Message(const wxString& text, const wxString&, long style) override
    {
        messages.push_back(U(text));
        return (style & wxYES_NO) ? wxNO : wxOK;
    }
    bool TemporaryFileHint(const wxString&, bool*) override { return false; }
    int SaveChanges(const wxString&, bool) override { return wxCANCEL; }
    std::vector<std::string> messages;
};

class ModelDoc : public zvDocument {
public:
    using zvDocument::m_undo;

    // What an editing command does: record the replacement of [from, to),
    // then make it in the working file.
    bool Edit(int64_t from, int64_t to, const std::string& utf8)
    {
        const std::u32string text = U32(utf8);
        if (!Replace(nullptr, UNDO_REPLACE, from, text.data(), int64_t(text.size()), nullptr, 0, 0, from, to, 0, 0))
            return false;
        const std::vector<char> v(utf8.begin(), utf8.end());
        return ReplaceBytes(&v, int64_t(v.size()), from, to);
    }

    // Typing as the view does: grouping first, then recording and writing.
    bool Type(int64_t& at, char32_t c, const std::string& utf8)
    {
        GroupTypedChar(nullptr, int32_t(c));
        if (!Replace(nullptr, UNDO_TYPED_CHAR, at, &c, 1, nullptr, 0, 0, -1, -1, 0, 0))
            return false;
        const std::vector<char> v(utf8.begin(), utf8.end());
        if (!ReplaceBytes(&v, int64_t(v.size()), at, at))
            return false;
        at += int64_t(v.size());
        return true;
    }
};

// The model's history: every state, where undo stands, which state is saved.
struct Model {
    std::vector<std::string> states;
    size_t position = 0;
    long saved = 0;  // -1: the saved state can no longer be reached
    std::string disk;

    const std::string& Text() const { return states[position]; }
    void Push(const std::string& next)
    {
        states.resize(position + 1);
        if (saved > long(position))
            saved = -1;
        states.push_back(next);
        ++position;
    }
    bool Modified() const { return long(position) != saved; }
};

// Offsets where an edit may start or end: character starts, never inside
// a CR LF pair.
std::vector<size_t> Boundaries(const std::string& s)
{
    std::vector<size_t> out;
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            continue;
        if (i > 0 && i < s.size() && s[i - 1] == '\r' && s[i] == '\n')
            continue;
        out.push_back(i);
    }
    return out;
}

const std::vector<std::string> kPieces = {
    "a", "xyz", " ", "\r\n", "\n", "caf\xC3\xA9", "\xE4\xB8\x8A\xE4\xB8\x8B", "\xF0\x9F\x98\x80", "na\xC3\xAFve",
    "Word", "\xD0\x96", "--", "line\r\nnext", ""};

const std::string kInitial =
    "first line caf\xC3\xA9\r\n"
    "\xE4\xB8\x8A\xE4\xB8\x8B second \xF0\x9F\x98\x80 line\r\n"
    "third na\xC3\xAFve line\r\n"
    "\xD0\x96\xD0\x96 end";

class ModelTest : public ::testing::TestWithParam<unsigned> {
protected:
    static void SetUpTestSuite()
    {
        static zvtest::ScopedHome* home = new zvtest::ScopedHome();
        zvConfig::SetPathsForTesting(W(home->path() + "/zvx.conf"));
        if (zvConfig::GetTempDir(false).empty())
            zvConfig::Get()->SetupSession();
        zvConfig::Get()->m_GroupedUndo = true;
    }
    void SetUp() override { previous = zvDocument::SetAsker(&asker); }
    void TearDown() override { zvDocument::SetAsker(previous); }

    QuietAsker asker;
    zvDocAsker* previous = nullptr;
    zvtest::TempDir dir;
};

std::string Printable(const std::string& s)
{
    std::ostringstream out;
    for (unsigned char c : s) {
        if (c == '\r')
            out << "\\r";
        else if (c == '\n')
            out << "\\n";
        else if (c < 0x20 || c >= 0x7F)
            out << "\\x" << std::hex << int(c) << std::dec;
        else
            out << char(c);
    }
    return out.str();
}

TEST_P(ModelTest, RandomEditsKeepTheWorkingFileEqualToTheModel)
{
    const unsigned seed = GetParam();
    std::mt19937 rng(seed);
    auto pick = [&](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };

    const std::string path = dir.file("model.txt");
    zvtest::WriteFile(path, kInitial);
    ModelDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(W(path)));
    ASSERT_EQ(doc.GetEncoding(), 4);
    ASSERT_TRUE(doc.IsUsingWorkingCopy());

    Model m;
    m.states.push_back(kInitial);
    m.disk = kInitial;
    std::vector<std::string> log;  // what was done, for the failure message

    for (int step = 0; step < 300; ++step) {
        const std::string& text = m.Text();
        const std::vector<size_t> cuts = Boundaries(text);
        const size_t kind = pick(100);
        std::ostringstream what;
        what << "step " << step << ": ";
        if (kind < 35) {
            // insert, delete or replace a range
            size_t a = cuts[pick(cuts.size())], b = cuts[pick(cuts.size())];
            if (a > b)
                std::swap(a, b);
            if (b - a > 12)
                b = a;  // mostly short ranges, some pure insertions
            std::string piece = kPieces[pick(kPieces.size())];
            if (pick(4) == 0)
                piece.clear();
            if (a == b && piece.empty())
                piece = "+";
            what << "Edit(" << a << ", " << b << ", \"" << Printable(piece) << "\")";
            ASSERT_TRUE(doc.Edit(int64_t(a), int64_t(b), piece)) << what.str();
            m.Push(text.substr(0, a) + piece + text.substr(b));
        } else if (kind < 45) {
            // a typed word with the spaces after it, one group
            static const std::u32string letters = U"abcXYZ\u00e9\u0416\u4e0a7_";
            std::u32string word;
            for (size_t n = 1 + pick(5); n > 0; --n)
                word.push_back(letters[pick(letters.size())]);
            word.append(pick(3), U' ');
            int64_t at = int64_t(cuts[pick(cuts.size())]);
            const int64_t from = at;
            std::string typed;
            for (char32_t c : word) {
                const std::string utf8 = U(wxString(wxUniChar(c)));
                ASSERT_TRUE(doc.Type(at, c, utf8)) << what.str();
                typed += utf8;
            }
            doc.CloseGroups(nullptr);
            what << "Type(" << from << ", \"" << Printable(typed) << "\")";
            m.Push(text.substr(0, size_t(from)) + typed + text.substr(size_t(from)));
        } else if (kind < 65) {
            what << "Undo";
            doc.UndoOrRedo(nullptr, true);
            if (m.position > 0)
                --m.position;
        } else if (kind < 80) {
            what << "Redo";
            doc.UndoOrRedo(nullptr, false);
            if (m.position + 1 < m.states.size())
                ++m.position;
        } else if (kind < 92) {
            // replace all of a piece of the text, or of a fixed piece
            std::string find;
            if (pick(2) == 0 && cuts.size() > 2) {
                const size_t i = pick(cuts.size() - 1);
                const size_t j = std::min(cuts.size() - 1, i + 1 + pick(2));
                find = text.substr(cuts[i], cuts[j] - cuts[i]);
            } else {
                find = kPieces[pick(kPieces.size() - 1)];
            }
            const std::string with = kPieces[pick(kPieces.size())];
            what << "ReplaceAll(\"" << Printable(find) << "\", \"" << Printable(with) << "\")";
            FindOptions o;
            o.SetFindString(W(find));
            o.SetReplaceString(W(with));
            o.flags = FindFlags::MatchCase;
            const int64_t n = doc.ReplaceAllInFile(nullptr, 0, INT64_MAX, -1, 0, false, nullptr, 1, o, false, nullptr,
                                                   nullptr, 1, -1);
            std::string next;
            int64_t count = 0;
            size_t from = 0;
            for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, from)) {
                next.append(text, from, at - from);
                next += with;
                from = at + find.size();
                ++count;
            }
            next.append(text, from, std::string::npos);
            ASSERT_EQ(n, count) << what.str();
            if (count > 0)
                m.Push(next);
        } else {
            what << "Save";
            ASSERT_TRUE(doc.SaveToPath(W(path), nullptr)) << what.str() << " " << U(doc.GetLastFileError());
            m.saved = long(m.position);
            m.disk = m.Text();
        }
        log.push_back(what.str());

        auto history = [&] {
            std::string all = "seed " + std::to_string(seed) + "\n";
            for (const std::string& line : log)
                all += "  " + line + "\n";
            for (const std::string& message : asker.messages)
                all += "  message: " + message + "\n";
            return all;
        };
        const std::string working = zvtest::ReadFile(U(doc.GetTempFilePath()));
        ASSERT_EQ(Printable(working), Printable(m.Text())) << history();
        ASSERT_EQ(doc.GetFileLength(), int64_t(m.Text().size())) << history();
        ASSERT_EQ(doc.IsModified(), m.Modified()) << history();
        ASSERT_EQ(Printable(zvtest::ReadFile(path)), Printable(m.disk)) << history();
    }
    EXPECT_TRUE(asker.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Seeds, ModelTest, ::testing::Range(1u, 21u));

} // namespace
