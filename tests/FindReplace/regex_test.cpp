#include <gtest/gtest.h>

#include <clocale>
#include <random>
#include <string>
#include <vector>

#include "FindReplace/zvFindOptions.h"
#include "FindReplace/zvLegacyREFind.h"

namespace {

struct Found {
    bool found = false;
    int start = -1;
    int length = 0;
};

// A search as the working file runs it: every start position in turn, one
// character at a time, with the caller's share of the end-of-match rules.
class Searcher {
public:
    Searcher(const std::wstring& pattern, bool unixSyntax, bool matchCase = true,
             uint32_t terminatorKind = 1)
        : matchCase_(matchCase)
    {
        options_.AllocateCompiled();
        options_.regexType = unixSyntax ? REGEX_UNIX : REGEX_LEGACY;
        options_.flags = FindFlags::RegExp | FindFlags::Unicode | (matchCase ? FindFlags::MatchCase : 0);
        options_.SetFindText(pattern.c_str());
        zvRegex::CompileOptions(options_);
        state_.terminatorKind = terminatorKind;
    }

    const RegexElement* E() const { return options_.elements.get(); }
    FindOptions& options() { return options_; }

    Found Find(const std::wstring& text)
    {
        RegexElement* E = options_.elements.get();
        zvRegex::ResetGroups(state_, E, options_.elementCount, true);
        const int n = int(text.size());
        for (int s = 0; s <= n; ++s) {
            int32_t element = 0, position = 0;
            int from = s;
            if (E[0].kind == RE_LINE_START) {
                if (s == 0) {
                    element = 1;   // the start of the text is a line start
                    position = 1;
                } else {
                    from = s - 1;  // the engine sees the break before the line
                }
            }
            const int32_t startPosition = position;
            bool complete = false;
            int answer = -1;
            int i = from;
            for (; i < n; ++i) {
                if (E[element].kind == RE_END)
                    break;
                answer = zvRegex::Match(Fold(text[i]), element, position, complete, state_);
                EXPECT_GE(element, 0);
                EXPECT_LT(element, int32_t(kRegexElementCount));
                if (answer == 0 || complete || E[element].kind == RE_END)
                    break;
            }
            if (answer == 0)
                continue;
            int length = position - startPosition;
            if (E[0].kind == RE_LINE_START && s > 0)
                --length;
            bool done = complete || E[element].kind == RE_END;
            if (done) {
                if (complete)
                    --length;
                else if (element > 0 && E[element - 1].kind == RE_LINE_END)
                    --length;
            } else if (i >= n && EndsAtTextEnd(element)) {
                done = true;
            }
            if (done) {
                matchedFrom_ = s;
                return Found{true, s, length};
            }
        }
        return Found{};
    }

    std::wstring Replace(const std::wstring& text, const std::wstring& replacement)
    {
        options_.SetReplaceText(replacement.c_str());
        zvRegex::CompileOptions(options_, 0x5E, true);
        const Found f = Find(text);
        if (!f.found)
            return L"<none>";
        return BuildReplacementString(text.c_str() + f.start, text.size() - f.start, options_);
    }

private:
    uint32_t Fold(wchar_t c) const
    {
        return matchCase_ ? uint32_t(c) : zvRegex::FoldChar(uint32_t(c));
    }
    // What is left of the pattern takes nothing: the end of the text ends
    // the match.
    bool EndsAtTextEnd(int32_t element) const
    {
        const RegexElement* E = options_.elements.get();
        int32_t i = element;
        if (E[i].kind == RE_PLUS || E[i].kind == RE_STAR)
            ++i;
        else if (E[i + 1].kind == RE_STAR)
            i += 2;
        return E[i].kind == RE_END;
    }

    FindOptions options_;
    RegexMatchState state_;
    bool matchCase_;
    int matchedFrom_ = -1;
};

struct MatchCase {
    bool unixSyntax;
    bool matchCase;
    const wchar_t* pattern;
    const wchar_t* text;
    int start;    // -1: no match
    int length;
};

const MatchCase kMatchCases[] = {
    {true, true, L"ab", L"xaby", 1, 2},
    {true, true, L"ab+", L"abbbx", 0, 4},
    {true, true, L"ab+", L"abbb", 0, 4},          // a final repeat ends with the text
    {true, true, L"a+ab", L"aaab", -1, 0},        // repeats never give back
    {true, true, L"a.*x", L"aaxbx", 0, 3},        // the closure ends at the first stop
    {true, true, L"x.*y", L"xa\ny", -1, 0},
    {true, true, L"x.*\\d", L"xa5", -1, 0},       // a closure before a digit takes nothing
    {true, true, L"x.*[0-9]", L"xab5", 0, 4},
    {true, true, L"(ab|cd)e", L"cde", 0, 3},
    {true, true, L"(ab|cd)e", L"zabe", 1, 3},
    {true, true, L"(ab|a)", L"ab", 0, 1},         // the first alternative to finish wins
    {true, true, L"ab|cd", L"xacd", 1, 3},        // a, then b or c, then d
    {true, true, L"ab|cd", L"abd", 0, 3},
    {true, true, L"ab*c", L"ac", 0, 2},
    {true, true, L"ab*c", L"abbbc", 0, 5},
    {true, true, L"ab*", L"ax", 0, 1},
    {true, true, L"^ab", L"ab", 0, 2},
    {true, true, L"^ab", L"cab\nab", 4, 2},
    {true, true, L"ab$", L"xab\r\n", 1, 2},
    {true, true, L"ab$", L"abc\n", -1, 0},
    {true, true, L"a.c", L"a\nc abc", 4, 3},
    {true, true, L"[^a]b", L"ab cb", 3, 2},
    {true, true, L"[a-c]+", L"xxbcaz", 2, 3},
    {true, true, L"\\s\\S", L"a  b", 2, 2},
    {true, true, L"\\w\\W", L"__-", 1, 2},
    {true, true, L"\\D\\d", L"12a3", 2, 2},
    {true, true, L"a\\.b", L"axb a.b", 4, 3},
    {true, true, L"a\\tb", L"a\tb", 0, 3},
    {true, true, L"a\\pb", L"a\r\nb", 0, 4},
    {true, true, L"x.*b+", L"xaabbb", 0, 6},      // a repeated stop character
    {true, false, L"AbC", L"xaBc", 1, 3},
    {true, true, L"AbC", L"xaBc", -1, 0},
    {true, false, L"[A-C]+", L"xCAB", 1, 3},
    {true, false, L"\u00C9t\u00C9", L"\u00E9T\u00E9", 0, 3},
    {true, true, L"+a", L"aa", -1, 0},            // a repeat of nothing never matches
    {false, true, L"%ab", L"\nab", 1, 2},
    {false, true, L"%*", L"abc", 0, 0},           // a lone line start: an empty match
    {false, true, L"a*c", L"abbc", 0, 4},
    {false, true, L"*c", L"abc\nxc", 0, 3},       // a leading closure runs from the line start
    {false, true, L"a?c", L"abc", 0, 3},
    {false, true, L"ab+", L"abbx", 0, 3},
    {false, true, L"ab++c", L"ac", 0, 2},
    {false, true, L"a^*b", L"a*b", 0, 3},
    {false, true, L"^{ab^}^{cd^}e", L"cde", 0, 3},
    {false, true, L"[~a]b", L"ab cb", 3, 2},
    {false, true, L"a^tb", L"a\tb", 0, 3},
    {false, false, L"AB", L"ab", 0, 2},
};

TEST(RegexMatch, Table)
{
    for (const MatchCase& c : kMatchCases) {
        SCOPED_TRACE(testing::Message() << (c.unixSyntax ? "unix " : "legacy ") << "'"
                                        << wxString(c.pattern) << "' on '" << wxString(c.text) << "'");
        Searcher s(c.pattern, c.unixSyntax, c.matchCase);
        const Found f = s.Find(c.text);
        if (c.start < 0) {
            EXPECT_FALSE(f.found) << "found at " << f.start;
            continue;
        }
        ASSERT_TRUE(f.found);
        EXPECT_EQ(f.start, c.start);
        EXPECT_EQ(f.length, c.length);
    }
}

TEST(RegexMatch, LineStartFollowsTheTerminatorKind)
{
    Searcher cr(L"%ab", false, true, 2);
    EXPECT_EQ(cr.Find(L"\rab").start, 1);
    EXPECT_FALSE(cr.Find(L"x\nab").found);
    Searcher lf(L"%ab", false, true, 1);
    EXPECT_FALSE(lf.Find(L"x\rab").found);
}

TEST(RegexMatch, StepByStep)
{
    Searcher s(L"ab+", true);
    FindOptions& o = s.options();
    RegexMatchState st;
    zvRegex::ResetGroups(st, o.elements.get(), o.elementCount, true);
    int32_t element = 0, position = 0;
    bool complete = false;
    EXPECT_EQ(zvRegex::Match('x', element, position, complete, st), 0);
    EXPECT_EQ(element, 0);
    EXPECT_EQ(zvRegex::Match('a', element, position, complete, st), 1);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(zvRegex::Match('b', element, position, complete, st), 2);  // on the repeat
    EXPECT_EQ(zvRegex::Match('b', element, position, complete, st), 2);
    EXPECT_FALSE(complete);
    EXPECT_NE(zvRegex::Match('x', element, position, complete, st), 0);
    EXPECT_EQ(o.elements[element].kind, RE_END);
    EXPECT_TRUE(complete);   // the x is not part of the match
    EXPECT_EQ(position, 4);
}

TEST(RegexMatch, GiveBackLetsTheNextElementsMatch)
{
    Searcher s(L"a+ab", true);
    FindOptions& o = s.options();
    RegexMatchState st;
    zvRegex::ResetGroups(st, o.elements.get(), o.elementCount, true);
    int32_t element = 0, position = 0;
    bool complete = false;
    const std::wstring text = L"aaab";
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(zvRegex::Match(text[i], element, position, complete, st), 0);
    ASSERT_EQ(o.elements[element].kind, RE_PLUS);
    const int32_t repeat = element;
    ASSERT_EQ(zvRegex::Match('b', element, position, complete, st), 0);
    // Give one unit back and go on after the repeat.
    position = 2;
    st.gaveBack = true;
    element = repeat + 1;
    ASSERT_NE(zvRegex::Match('a', element, position, complete, st), 0);
    ASSERT_NE(zvRegex::Match('b', element, position, complete, st), 0);
    EXPECT_EQ(o.elements[element].kind, RE_END);
    EXPECT_EQ(position, 4);
    EXPECT_EQ(o.elements[repeat].last, 1);
}

TEST(RegexMatch, WordElementIsAsciiOnlyButTheClassFollowsTheLocale)
{
    const std::wstring text = L"a\u00E9\u4E2Db";
    Searcher word(L"\\w", true);
    std::vector<int> hits;
    for (size_t i = 0; i < text.size(); ++i)
        if (word.Find(text.substr(i, 1)).found)
            hits.push_back(int(i));
    EXPECT_EQ(hits, (std::vector<int>{0, 3}));

    if (!std::setlocale(LC_ALL, "C.UTF-8"))
        GTEST_SKIP() << "no UTF-8 locale";
    Searcher cls(L"[\\w]", true);
    for (size_t i = 0; i < text.size(); ++i)
        EXPECT_TRUE(cls.Find(text.substr(i, 1)).found) << i;
    std::setlocale(LC_ALL, "C");
}

TEST(RegexMatch, MatchSpansAnyFeedingBoundary)
{
    // The state lives in the record and the elements: feeding a character at
    // a time across calls with other work in between changes nothing.
    Searcher s(L"b[0-9]+c", true);
    FindOptions copy(s.options());
    const Found f = s.Find(L"xxb123c");
    EXPECT_TRUE(f.found);
    EXPECT_EQ(f.start, 2);
    EXPECT_EQ(f.length, 5);
}

struct ReplaceCase {
    bool unixSyntax;
    const wchar_t* pattern;
    const wchar_t* text;
    const wchar_t* replacement;
    const wchar_t* expected;
};

const ReplaceCase kReplaceCases[] = {
    {true, L"(ab|cd)e", L"cde", L"[\\1]", L"[cd]"},
    {true, L"(a+)(b+)", L"aabbb", L"\\2-\\1", L"bbb-aa"},
    {true, L"x.*(ab)", L"xzzab", L"<\\1>", L"<ab>"},       // the closure gives only its stop
    {true, L"(a.*)x", L"abcx", L"\\1", L"abc"},            // the stop character lies outside
    {true, L"(a)", L"a", L"\\t\\n\\\\", L"\t\n\\"},
    {true, L"(a)", L"a", L"\\3", L""},                     // a group that took nothing
    {true, L"^(ab)", L"x\nab", L"\\1!", L"ab!"},
    {false, L"^(a+^)b", L"aab", L"^1^1", L"aaaa"},
    {false, L"^(a^)", L"a", L"x\\1", L"x\\1"},             // a backslash is plain in the legacy syntax
};

TEST(RegexReplace, Table)
{
    for (const ReplaceCase& c : kReplaceCases) {
        SCOPED_TRACE(testing::Message() << "'" << wxString(c.pattern) << "' -> '" << wxString(c.replacement) << "'");
        Searcher s(c.pattern, c.unixSyntax);
        EXPECT_EQ(s.Replace(c.text, c.replacement), std::wstring(c.expected));
    }
}

TEST(RegexReplace, NarrowBufferAndCapacity)
{
    Searcher s(L"(b+)", true);
    FindOptions& o = s.options();
    o.SetReplaceText(L"<\\1>");
    o.flags &= ~FindFlags::Unicode;
    zvRegex::CompileOptions(o, 0x5E, true);
    o.flags |= FindFlags::Unicode;
    ASSERT_TRUE(s.Find(L"abbc").found);
    const char matched[] = "bbc";
    char out[16];
    EXPECT_EQ(ExpandReplacement(matched, 3, out, sizeof out, false, o), 4u);
    EXPECT_STREQ(out, "<bb>");
    // Pieces that do not fit are left out; the zero always fits.
    char small[3];
    const size_t n = ExpandReplacement(matched, 3, small, sizeof small, false, o);
    EXPECT_LT(n, sizeof small);
    EXPECT_EQ(small[n], 0);
}

// ---- compiler -------------------------------------------------------------------

std::vector<int> Kinds(const RegexElement* E)
{
    std::vector<int> kinds;
    for (uint32_t i = 0; i < kRegexElementCount; ++i) {
        kinds.push_back(E[i].kind);
        if (E[i].kind == RE_END)
            break;
    }
    return kinds;
}

struct CompileCase {
    bool unixSyntax;
    const wchar_t* pattern;
    std::vector<int> kinds;
};

TEST(RegexCompile, ElementKinds)
{
    const CompileCase cases[] = {
        {true, L"ab", {2, 2, 0}},
        {true, L".*x", {7, 4, 0}},
        {true, L"a.*", {2, 0}},
        {true, L"", {0}},
        {true, L"|a", {0}},
        {true, L"+a", {6, 2, 0}},
        {true, L"*a", {13, 2, 0}},
        {true, L"ab|cd", {2, 9, 2, 10, 11, 2, 12, 2, 0}},
        {true, L"(ab|cd)e", {9, 2, 2, 10, 11, 2, 2, 12, 2, 0}},
        {true, L"a\\pb", {2, 2, 2, 2, 0}},
        {true, L"ab\\", {2, 2, 0}},
        {true, L"[]a]", {5, 2, 2, 0}},
        {true, L"\\d\\D\\s\\S\\w\\W", {17, 18, 22, 23, 26, 27, 0}},
        {false, L"%*", {7, 0}},
        {false, L"a++", {2, 13, 0}},
        {false, L"a+", {2, 6, 0}},
        {false, L"ab^", {2, 2, 0}},
        {false, L"^{a^}^{b^}", {9, 2, 10, 11, 2, 12, 0}},
        {false, L"(a)", {2, 2, 2, 0}},
    };
    for (const CompileCase& c : cases) {
        SCOPED_TRACE(wxString(c.pattern));
        Searcher s(c.pattern, c.unixSyntax);
        EXPECT_EQ(Kinds(s.E()), c.kinds);
    }
}

TEST(RegexCompile, Details)
{
    {
        Searcher s(L".*x", true);
        EXPECT_EQ(s.E()[1].ch, 'x');
        EXPECT_EQ(s.E()[1].elementFlags & RE_FLAG_ANY_CLOSURE, 0u);
    }
    {
        Searcher s(L"ab|cd", true);
        EXPECT_EQ(s.E()[1].ch, 4);   // the alternation start points at the second alternative
        EXPECT_EQ(s.E()[3].ch, 7);   // the first alternative's end points after the alternation
    }
    {
        Searcher s(L"[A-C]", true, false);
        const auto& m = s.E()[0].members;
        EXPECT_EQ(std::wstring(m.data()), L"abc");
    }
    {
        Searcher s(L"[^a-c\\d]", true);
        EXPECT_EQ(std::wstring(s.E()[0].excluded.data()), L"abc");
        EXPECT_EQ(s.E()[0].classBits, RE_CLASS_NOT_DIGIT);
    }
    {
        Searcher s(L"[^a]", false);   // legacy: the caret takes the next character
        EXPECT_EQ(std::wstring(s.E()[0].members.data()), L"a");
        EXPECT_TRUE(s.E()[0].excluded[0] == 0);
    }
    {
        Searcher s(L"[c-a]", true);   // a range running down adds its start only
        EXPECT_EQ(std::wstring(s.E()[0].members.data()), L"c");
    }
    {
        std::wstring wide(L"[");
        wide += L"\x1-\x10FFFF]";
        Searcher s(wide, true);       // a huge range stops at 255 characters
        EXPECT_EQ(std::wstring(s.E()[0].members.data()).size(), 255u);
    }
    {
        Searcher s(std::wstring(2500, L'q'), true);
        EXPECT_EQ(s.E()[1998].kind, RE_LITERAL);
        EXPECT_EQ(s.E()[1999].kind, RE_END);
    }
    {
        Searcher s(L"(a)(b)", true);
        EXPECT_EQ(s.E()[1].group, 0);
        EXPECT_EQ(s.E()[3].group, 1);
        EXPECT_TRUE(s.E()[1].elementFlags & RE_FLAG_IN_GROUP);
    }
    {
        FindOptions o;
        o.AllocateCompiled();
        zvRegex::CompileReplacement(L"x\\1y", true, o.elements.get(), o.elementCount,
                                    o.replacementItems.get(), o.replacementItemCount, true, '^');
        const ReplacementItem* it = o.replacementItems.get();
        EXPECT_EQ(it[0].itemKind, RI_LITERAL);
        EXPECT_EQ(std::wstring(it[0].text), L"x");
        EXPECT_EQ(it[1].itemKind, RI_GROUP);
        EXPECT_EQ(it[1].groupIndex, 0u);
        EXPECT_EQ(it[2].itemKind, RI_LITERAL);
        EXPECT_EQ(std::wstring(it[2].text), L"y");
        EXPECT_EQ(it[3].itemKind, RI_END);
    }
    {
        // Long literal runs split at 29 characters, and at most 60 items.
        FindOptions o;
        o.AllocateCompiled();
        const std::wstring longText(29 * 70, L'r');
        zvRegex::CompileReplacement(longText.c_str(), true, o.elements.get(), o.elementCount,
                                    o.replacementItems.get(), o.replacementItemCount, true, '^');
        EXPECT_EQ(o.replacementItems[0].length, 29);
        EXPECT_EQ(o.replacementItems[59].length, 29);
        EXPECT_EQ(BuildReplacementString(L"", 0, o).size(), size_t(29 * 60));
    }
}

TEST(RegexCompile, NarrowPatternFoldsAsciiOnly)
{
    FindOptions o;
    o.AllocateCompiled();
    const unsigned char pattern[] = {'A', 0xC9, 0};
    zvRegex::Compile(pattern, false, 0, false, o.elements.get(), o.elementCount, true, '^');
    EXPECT_EQ(o.elements[0].ch, 'a');
    EXPECT_EQ(o.elements[1].ch, 0xC9);
}

TEST(RegexCompile, MalformedPatternsNeverCrash)
{
    const wchar_t* patterns[] = {
        L"(", L")", L"((((", L"))))", L"(a|b|c)", L"a||b", L"|", L"a|", L"(|)", L"[", L"[^",
        L"[a-", L"[a-]", L"\\", L"^", L"$", L"^$", L".*", L".*.*", L"*+*+", L"+*", L"(.*)",
        L".*(", L"(a(b|c)|d)", L"a|b|c|d", L"[\\", L"[z-a]", L"^{", L"^}", L"^{^{^}^}^}",
        L"^(^(^)", L"%%$$", L"++++", L"**", L"[~]", L"^", L"^^^", L"?*?*", L".*|", L"x.*(|)",
    };
    const std::wstring texts[] = {L"", L"a", L"abc|d(e)f\r\n[x]\n", std::wstring(300, L'a')};
    for (int syntax = 0; syntax < 2; ++syntax) {
        for (const wchar_t* p : patterns) {
            SCOPED_TRACE(wxString(p));
            Searcher s(p, syntax == 0);
            for (const std::wstring& t : texts)
                s.Find(t);
        }
    }
}

TEST(RegexCompile, RandomPatternsNeverCrash)
{
    std::mt19937 rng(12345);
    const std::wstring alphabet = L"ab.*+?|()[]^$%\\~-{}dDsSwWtpn\r\n1";
    const std::wstring text = L"ab*+(a)|[b]\n\rab{}~%$^\\ aab\tbb";
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> len(0, 24);
    for (int round = 0; round < 3000; ++round) {
        std::wstring p;
        for (int i = len(rng); i > 0; --i)
            p += alphabet[pick(rng)];
        SCOPED_TRACE(wxString(p));
        Searcher s(p, round % 2 == 0, round % 3 == 0);
        s.Find(text);
        s.Replace(text, L"\\1^1x");
    }
}

TEST(CaretEscapes, Expansion)
{
    struct Case {
        const wchar_t* text;
        bool keepDoubled;
        const wchar_t* expected;
    } cases[] = {
        {L"a^pb", false, L"a\r\nb"},
        {L"^^", false, L"^"},
        {L"^^", true, L"^^"},
        {L"^t^n^r^b", false, L"\t\n\r\f"},
        {L"^T", false, L"\t"},
        {L"a^", false, L"a^"},
        {L"^x", false, L"^x"},
        {L"^s", false, L"^s"},   // without a view the selection pair is not special
        {L"^^t", false, L"^t"},
    };
    for (const Case& c : cases) {
        wxString text(c.text);
        ExpandCaretEscapes(nullptr, text, L'^', c.keepDoubled);
        EXPECT_EQ(text.ToStdWstring(), std::wstring(c.expected)) << wxString(c.text);
    }
}

TEST(CaretEscapes, SelectionAndClipboardSources)
{
    zvRegex::SetCaretTextSources(
        [](zvView*, wxString& t) { t = wxT("SEL"); return true; },
        [](zvView*, wxString& t) { t = wxString(30001, 'c'); return true; });
    zvView* fakeView = reinterpret_cast<zvView*>(0x1);   // never dereferenced here
    wxString text(wxT("<^S|^C>"));
    ExpandCaretEscapes(fakeView, text, L'^', false);
    EXPECT_EQ(text, wxT("<SEL| >"));   // an oversized clipboard gives one blank

    zvRegex::SetCaretTextSources(
        [](zvView*, wxString& t) { t = wxString(30001, 's'); return true; }, nullptr);
    text = wxT("a^Sb");
    ExpandCaretEscapes(fakeView, text, L'^', false);
    EXPECT_TRUE(text.empty());           // an oversized selection empties the text
    zvRegex::SetCaretTextSources(nullptr, nullptr);
}

} // namespace
