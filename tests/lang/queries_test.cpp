// Syntax questions by language index: kinds, flags, texts, brace, fold and
// indent lists, and the function-list group tree.
#include "queries_support.h"

#include "Generated/zvConfig.h"

#include <climits>
#include <set>
#include <string>
#include <vector>

namespace {

using langtest::AddLanguage;
using langtest::Chars;
using langtest::CopyTo;
using langtest::LanguageTableTest;

struct Pair {
    std::wstring open;
    std::wstring close;
};

std::vector<Pair> BracePairs(int32_t language)
{
    std::vector<Pair> pairs;
    for (int32_t n = 0; n < 50; ++n) {
        wchar_t open[128];
        wchar_t close[128];
        if (!zvLangSyntax::GetBracePair(language, n, open, close))
            break;
        pairs.push_back({open, close});
    }
    return pairs;
}

std::vector<std::wstring> Items(int32_t language, bool open, StringListKind kind)
{
    std::vector<std::wstring> items;
    for (int32_t n = 0; n < 50; ++n) {
        wchar_t output[128];
        if (!zvLangSyntax::GetStringListItem(language, n, output, open, kind)) {
            EXPECT_EQ(output[0], 0);
            break;
        }
        items.push_back(output);
    }
    return items;
}

using Pairs = std::vector<Pair>;
bool operator==(const Pair& a, const Pair& b) { return a.open == b.open && a.close == b.close; }
void PrintTo(const Pair& p, std::ostream* os) { *os << "(" << wxString(p.open) << ", " << wxString(p.close) << ")"; }

// ---- indexes that name no language --------------------------------------------

TEST_F(LanguageTableTest, IndexesThatNameNoLanguageGiveTheFixedAnswers)
{
    AddLanguage(1);
    AddLanguage(13);
    for (int32_t language : {-1, 2, 3, 1000, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(language);
        EXPECT_EQ(zvLangSyntax::GetLanguageKind(language), 0);
        EXPECT_FALSE(zvLangSyntax::IsTagLanguage(language));
        EXPECT_FALSE(zvLangSyntax::IsHTMLLanguage(language));
        EXPECT_FALSE(zvLangSyntax::IsXMLLanguage(language));
        EXPECT_FALSE(zvLangSyntax::IsPythonLanguage(language));
        EXPECT_FALSE(zvLangSyntax::IsMarkdownLanguage(language));
        EXPECT_FALSE(zvLangSyntax::IsJSONLanguage(language));
        EXPECT_FALSE(zvLangSyntax::IsLatexLanguage(language));
        EXPECT_TRUE(zvLangSyntax::IsCaseSensitive(language));
        EXPECT_FALSE(zvLangSyntax::HasNestedBlockComments(language));
        EXPECT_FALSE(zvLangSyntax::IsFoldByIndent(language));
        EXPECT_FALSE(zvLangSyntax::IsSpellAsYouType(language));
        EXPECT_FALSE(zvLangSyntax::IsStringCharListed(0, language));
        EXPECT_EQ(zvLangSyntax::GetStringCharGroup(0, language), 0);
        EXPECT_EQ(zvLangSyntax::GetDelimiters(language), nullptr);
        EXPECT_EQ(zvLangSyntax::GetLineComment(language), nullptr);
        EXPECT_EQ(zvLangSyntax::GetOpenCommentFoldStrings(language), nullptr);
        EXPECT_EQ(zvLangSyntax::GetCloseCommentFoldStrings(language), nullptr);
        EXPECT_EQ(zvLangSyntax::GetMarkerOpenChars(language), nullptr);
        EXPECT_EQ(zvLangSyntax::GetMarkerCloseChars(language), nullptr);
        EXPECT_EQ(zvLangSyntax::GetFunctionString(0, language), nullptr);
        EXPECT_EQ(zvLangSyntax::GetCommentStartChars(language), nullptr);
        EXPECT_EQ(zvLangSyntax::GetCommentStartCharCount(language), 0);

        const wchar_t* on = L"x";
        const wchar_t* off = L"x";
        const wchar_t* onAlt = L"x";
        const wchar_t* offAlt = L"x";
        int32_t lengths[4] = {7, 7, 7, 7};
        zvLangSyntax::GetBlockComments(language, &on, &lengths[0], &off, &lengths[1], &onAlt, &lengths[2], &offAlt,
                                       &lengths[3]);
        EXPECT_EQ(on, nullptr);
        EXPECT_EQ(off, nullptr);
        EXPECT_EQ(onAlt, nullptr);
        EXPECT_EQ(offAlt, nullptr);
        for (int32_t length : lengths)
            EXPECT_EQ(length, 0);

        SyntaxInfo info;
        info.scanState[0] = 5;
        info.escapeChar = L'#';
        zvLangSyntax::GetSyntaxInfo(language, info);
        EXPECT_EQ(info.scanState[0], 5);
        EXPECT_EQ(info.escapeChar, L'#');
        EXPECT_EQ(info.lineComment, nullptr);

        wchar_t output[128] = L"stale";
        EXPECT_FALSE(zvLangSyntax::GetStringListItem(language, 0, output, true, StringListIndent));
        EXPECT_EQ(output[0], 0);

        std::vector<FindTemplateGroup> groups(1);
        groups[0].name = "kept";
        EXPECT_FALSE(zvLangSyntax::GetFindTemplateGroups(language, groups));
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0].name, "kept");

        // Brace matching still works without a language, case-sensitively.
        EXPECT_EQ(BracePairs(language), (Pairs{{L"{", L"}"}, {L"(", L")"}, {L"[", L"]"}}));
    }
}

TEST_F(LanguageTableTest, MultiLineStringsWithoutALanguageFollowTheSettingItself)
{
    zvConfig* config = zvConfig::Get();
    ASSERT_NE(config, nullptr);
    LanguageDefinition allows;
    allows.noMultiLineStrings = 0;
    LanguageDefinition ends;
    ends.noMultiLineStrings = 1;
    const int32_t a = AddLanguage(allows, 1);
    const int32_t e = AddLanguage(ends, 1);
    for (bool disabled : {false, true}) {
        config->m_DisableMLString = disabled;
        zvLangSyntax::ReadSettings();
        // The setting's value, not its negation: callers rely on it.
        EXPECT_EQ(zvLangSyntax::AllowsMultiLineStrings(-1), disabled);
        EXPECT_EQ(zvLangSyntax::AllowsMultiLineStrings(7), disabled);
        EXPECT_TRUE(zvLangSyntax::AllowsMultiLineStrings(a));
        EXPECT_FALSE(zvLangSyntax::AllowsMultiLineStrings(e));
    }
    config->m_DisableMLString = false;
    zvLangSyntax::ReadSettings();
}

// ---- kinds --------------------------------------------------------------------------

TEST_F(LanguageTableTest, KindPredicatesByKind)
{
    const std::set<int32_t> tag = {9, 13, 14, 15, 16, 17, 19, 21, 23, 24};
    for (int32_t kind = 0; kind < kLanguageKindCount; ++kind)
        AddLanguage(kind);
    for (int32_t kind = 0; kind < kLanguageKindCount; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(zvLangSyntax::GetLanguageKind(kind), kind);
        EXPECT_EQ(zvLangSyntax::IsTagLanguage(kind), tag.count(kind) == 1);
        EXPECT_EQ(zvLangSyntax::IsHTMLLanguage(kind), kind >= 13 && kind <= 17);
        EXPECT_EQ(zvLangSyntax::IsXMLLanguage(kind), kind == 23);
        EXPECT_EQ(zvLangSyntax::IsPythonLanguage(kind), kind == 22);
        EXPECT_EQ(zvLangSyntax::IsMarkdownLanguage(kind), kind == 31);
        EXPECT_EQ(zvLangSyntax::IsJSONLanguage(kind), kind == 32);
        EXPECT_EQ(zvLangSyntax::IsLatexLanguage(kind), kind == 12);
    }
}

TEST_F(LanguageTableTest, KindsFilledInLaterAreSeen)
{
    const int32_t language = AddLanguage(0);
    EXPECT_FALSE(zvLangSyntax::IsXMLLanguage(language));
    zvLangSyntax::SetKindAt(zvLangSyntax::WritableTable(), static_cast<uint32_t>(language), 23);
    EXPECT_TRUE(zvLangSyntax::IsXMLLanguage(language));
    EXPECT_TRUE(zvLangSyntax::IsTagLanguage(language));
}

// ---- flags and texts ---------------------------------------------------------------

TEST_F(LanguageTableTest, FlagsAndTextsComeFromTheRecord)
{
    LanguageDefinition def;
    def.caseSensitive = 0;
    def.nestBlockComments = 1;
    def.foldByIndent = 1;
    def.spellAsYouType = 1;
    def.stringCharIsWord[1] = 1;
    def.stringCharWordGroup[1] = 3;
    def.delimiters = Chars(L" ,;()");
    CopyTo(def.lineComment, 6, L"//");
    def.openCommentFoldStrings = Chars(L"\"/*\"");
    def.closeCommentFoldStrings = Chars(L"\"*/\"");
    CopyTo(def.markerOpen, 5, L"[(");
    CopyTo(def.markerClose, 5, L"])");
    for (int i = 0; i < 6; ++i)
        def.functionStrings[i] = Chars((L"pattern" + std::to_wstring(i)).c_str());
    CopyTo(def.commentStartChars, 27, L"*/");
    def.commentStartCharCount = 2;
    const int32_t language = AddLanguage(def, 1);

    EXPECT_FALSE(zvLangSyntax::IsCaseSensitive(language));
    EXPECT_TRUE(zvLangSyntax::HasNestedBlockComments(language));
    EXPECT_TRUE(zvLangSyntax::IsFoldByIndent(language));
    EXPECT_TRUE(zvLangSyntax::IsSpellAsYouType(language));
    EXPECT_FALSE(zvLangSyntax::IsStringCharListed(0, language));
    EXPECT_TRUE(zvLangSyntax::IsStringCharListed(1, language));
    EXPECT_EQ(zvLangSyntax::GetStringCharGroup(1, language), 3);
    for (int32_t selector : {-1, 2, 100}) {
        EXPECT_FALSE(zvLangSyntax::IsStringCharListed(selector, language));
        EXPECT_EQ(zvLangSyntax::GetStringCharGroup(selector, language), 0);
    }
    EXPECT_STREQ(zvLangSyntax::GetDelimiters(language), L" ,;()");
    EXPECT_STREQ(zvLangSyntax::GetLineComment(language), L"//");
    EXPECT_STREQ(zvLangSyntax::GetOpenCommentFoldStrings(language), L"\"/*\"");
    EXPECT_STREQ(zvLangSyntax::GetCloseCommentFoldStrings(language), L"\"*/\"");
    EXPECT_STREQ(zvLangSyntax::GetMarkerOpenChars(language), L"[(");
    EXPECT_STREQ(zvLangSyntax::GetMarkerCloseChars(language), L"])");
    for (int32_t n = 0; n < 6; ++n)
        EXPECT_EQ(std::wstring(zvLangSyntax::GetFunctionString(n, language)), L"pattern" + std::to_wstring(n));
    EXPECT_EQ(zvLangSyntax::GetFunctionString(6, language), nullptr);
    EXPECT_EQ(zvLangSyntax::GetFunctionString(-1, language), nullptr);
    EXPECT_STREQ(zvLangSyntax::GetCommentStartChars(language), L"*/");
    EXPECT_EQ(zvLangSyntax::GetCommentStartCharCount(language), 2);
}

TEST_F(LanguageTableTest, EmptyTextsAreNullButCommentStartCharsAreNot)
{
    const int32_t language = AddLanguage(1);
    EXPECT_EQ(zvLangSyntax::GetDelimiters(language), nullptr);
    EXPECT_EQ(zvLangSyntax::GetLineComment(language), nullptr);
    EXPECT_EQ(zvLangSyntax::GetOpenCommentFoldStrings(language), nullptr);
    EXPECT_EQ(zvLangSyntax::GetMarkerOpenChars(language), nullptr);
    EXPECT_EQ(zvLangSyntax::GetFunctionString(3, language), nullptr);
    ASSERT_NE(zvLangSyntax::GetCommentStartChars(language), nullptr);
    EXPECT_STREQ(zvLangSyntax::GetCommentStartChars(language), L"");
}

TEST_F(LanguageTableTest, BlockCommentsFillOnlyTheOutputsGiven)
{
    LanguageDefinition def;
    CopyTo(def.blockCommentOn, 20, L"/*");
    def.blockCommentOnLength = 2;
    CopyTo(def.blockCommentOff, 20, L"*/");
    def.blockCommentOffLength = 2;
    const int32_t language = AddLanguage(def, 1);

    const wchar_t* on = nullptr;
    int32_t onLength = -1;
    zvLangSyntax::GetBlockComments(language, &on, &onLength);
    EXPECT_STREQ(on, L"/*");
    EXPECT_EQ(onLength, 2);

    // Empty strings still come back as pointers.
    const wchar_t* offAlt = nullptr;
    int32_t offAltLength = -1;
    const wchar_t* off = nullptr;
    zvLangSyntax::GetBlockComments(language, nullptr, nullptr, &off, nullptr, nullptr, nullptr, &offAlt,
                                   &offAltLength);
    EXPECT_STREQ(off, L"*/");
    ASSERT_NE(offAlt, nullptr);
    EXPECT_STREQ(offAlt, L"");
    EXPECT_EQ(offAltLength, 0);
}

TEST_F(LanguageTableTest, SyntaxInfoPointsIntoTheRecord)
{
    LanguageDefinition def;
    def.escapeChar = L'\\';
    def.stringLiteralPrefix = L'@';
    CopyTo(def.lineComment, 6, L"'");
    CopyTo(def.lineCommentAlt, 6, L"REM ");
    CopyTo(def.blockCommentOnAlt, 20, L"(*");
    def.blockCommentOnAltLength = 2;
    def.lineCommentPrecedingChars[static_cast<int>('x')] = 0;
    def.lineCommentColumns[0] = {1, 6};
    const int32_t vb = AddLanguage(def, 7);
    const int32_t vbs = AddLanguage(def, 8);
    const int32_t c = AddLanguage(def, 1);

    SyntaxInfo info;
    info.scanState[0] = 9;
    info.scanState[1] = 9;
    zvLangSyntax::GetSyntaxInfo(vb, info);
    const LanguageDefinition& stored = zvLangSyntax::GetLanguageTable()[static_cast<size_t>(vb)];
    EXPECT_EQ(info.scanState[0], 0);
    EXPECT_EQ(info.scanState[1], 0);
    EXPECT_EQ(info.escapeChar, L'\\');
    EXPECT_EQ(info.stringLiteralPrefix, L'@');
    EXPECT_EQ(info.lineContinuationChar, L'_');
    EXPECT_EQ(info.lineComment, stored.lineComment);
    EXPECT_STREQ(info.lineCommentAlt, L"REM ");
    EXPECT_STREQ(info.blockCommentOn, L"");
    EXPECT_STREQ(info.blockCommentOnAlt, L"(*");
    EXPECT_EQ(info.blockCommentOnAltLength, 2);
    EXPECT_EQ(info.blockCommentOffLength, 0);
    EXPECT_EQ(info.lineCommentPrecedingChars, stored.lineCommentPrecedingChars);
    EXPECT_EQ(info.lineCommentPrecedingChars[static_cast<int>('x')], 0);
    EXPECT_EQ(info.lineCommentPrecedingCharsAlt, stored.lineCommentPrecedingCharsAlt);
    EXPECT_EQ(info.lineCommentColumns[0].last, 6);
    EXPECT_EQ(info.lineCommentColumnsAlt, stored.lineCommentColumnsAlt);
    ASSERT_EQ(info.strings, stored.stringChars);
    EXPECT_EQ(info.strings[0], L'1');
    EXPECT_EQ(info.strings[1], L'\'');
    EXPECT_EQ(info.strings[2], L'"');

    zvLangSyntax::GetSyntaxInfo(vbs, info);
    EXPECT_EQ(info.lineContinuationChar, L'_');
    zvLangSyntax::GetSyntaxInfo(c, info);
    EXPECT_EQ(info.lineContinuationChar, 0);
}

// ---- brace pairs --------------------------------------------------------------------

Pairs BuiltInPairs(int32_t kind)
{
    const Pairs curly = {{L"{", L"}"}, {L"(", L")"}, {L"[", L"]"}};
    switch (kind) {
    case 0: case 1: case 4: case 5: case 10: case 11: case 12: case 18: case 21: case 22:
        return curly;
    case 2: case 3: case 7: case 25:
        return {{L"(", L")"}, {L"[", L"]"}};
    case 8:
        return {{L"(", L")"}, {L"[", L"]"}, {L"<", L">"}};
    case 9: case 13: case 14: case 15: case 16: case 17: case 19: case 23: case 24:
        return {{L"{", L"}"}, {L"(", L")"}, {L"[", L"]"}, {L"<", L">"}};
    default:
        return {};
    }
}

TEST_F(LanguageTableTest, BuiltInBracePairsByKind)
{
    for (int32_t kind = 0; kind < kLanguageKindCount; ++kind)
        AddLanguage(kind);
    for (int32_t kind = 0; kind < kLanguageKindCount; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(BracePairs(kind), BuiltInPairs(kind));
    }
    wchar_t open[128];
    wchar_t close[128];
    EXPECT_FALSE(zvLangSyntax::GetBracePair(1, 3, open, close));
    EXPECT_FALSE(zvLangSyntax::GetBracePair(6, 0, open, close));
    EXPECT_FALSE(zvLangSyntax::GetBracePair(1, -1, open, close));
}

struct BraceCase {
    const char* what;
    const wchar_t* open;
    const wchar_t* close;
    bool caseSensitive;
    Pairs expected;
};

TEST_F(LanguageTableTest, OwnBraceLists)
{
    const std::wstring l127(127, L'a');
    const std::wstring l200 = std::wstring(150, L'b') + std::wstring(50, L'c');
    const std::wstring open127 = L"\"" + l127 + L"\"";
    const std::wstring open200 = L"\"" + l200 + L"\"";
    const std::wstring longItems = open127 + L" " + open200;
    const Pairs kind1 = BuiltInPairs(1);
    const BraceCase cases[] = {
        {"own lists", L"\"begin\" \"case\"", L"\"end\" \"esac\"", true, {{L"begin", L"end"}, {L"case", L"esac"}}},
        {"close list missing: built-in both sides", L"\"begin\"", L"", true, kind1},
        {"open list missing: built-in", L"", L"\"end\"", true, kind1},
        {"Nocase lower-cases both", L"\"BEGIN\" \"ÀÉ\"", L"\"END\" \"ÖÞ\"", false, {{L"begin", L"end"}, {L"àé", L"öþ"}}},
        {"case-sensitive keeps case", L"\"BEGIN\"", L"\"END\"", true, {{L"BEGIN", L"END"}}},
        {"empty open item does not shift the pairing", L"\"a\" \"\" \"b\"", L"\"x\" \"y\"", true,
         {{L"a", L"x"}, {L"b", L"y"}}},
        {"empty close item pairs as empty", L"\"a\" \"b\" \"c\"", L"\"x\" \"\" \"z\"", true,
         {{L"a", L"x"}, {L"b", L""}, {L"c", L"z"}}},
        {"close list runs out", L"\"a\" \"b\" \"c\"", L"\"x\"", true, {{L"a", L"x"}}},
        {"text between items ignored", L"junk\"a\"junk \"b\"", L"\"x\",\"y\"", true, {{L"a", L"x"}, {L"b", L"y"}}},
        {"unclosed quote ends the list", L"\"a\" \"b", L"\"x\" \"y\"", true, {{L"a", L"x"}}},
        {"127 characters whole, 200 cut to 127", longItems.c_str(), L"\"x\" \"y\"", true,
         {{l127, L"x"}, {l200.substr(0, 127), L"y"}}},
    };
    for (const BraceCase& c : cases) {
        LanguageDefinition def;
        def.caseSensitive = c.caseSensitive ? 1 : 0;
        def.openBraceStrings = Chars(c.open);
        def.closeBraceStrings = Chars(c.close);
        const int32_t language = AddLanguage(def, 1);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BracePairs(language), c.expected);
    }
}

// ---- fold, comment-fold, ignore-fold and indent lists -----------------------------

TEST_F(LanguageTableTest, FoldStrings)
{
    LanguageDefinition own;
    own.openFoldStrings = Chars(L"\"BEGIN\" \"\" \"Do\"");
    own.closeFoldStrings = Chars(L"\"END\" \"Loop\"");
    const int32_t ownCase = AddLanguage(own, 1);
    own.caseSensitive = 0;
    const int32_t ownNocase = AddLanguage(own, 1);
    LanguageDefinition half;
    half.openFoldStrings = Chars(L"\"BEGIN\"");
    const int32_t halfSet = AddLanguage(half, 10);
    const int32_t vb = AddLanguage(7);
    const int32_t xml = AddLanguage(23);
    const int32_t html = AddLanguage(15);
    const int32_t none = AddLanguage(6);

    using List = std::vector<std::wstring>;
    EXPECT_EQ(Items(ownCase, true, StringListFold), (List{L"BEGIN", L"Do"}));
    EXPECT_EQ(Items(ownCase, false, StringListFold), (List{L"END", L"Loop"}));
    EXPECT_EQ(Items(ownNocase, true, StringListFold), (List{L"begin", L"do"}));
    EXPECT_EQ(Items(halfSet, true, StringListFold), (List{L"{", L"#region"}));
    EXPECT_EQ(Items(halfSet, false, StringListFold), (List{L"}", L"#endregion"}));
    EXPECT_EQ(Items(vb, true, StringListFold), (List{L"If", L"For", L"Select Case", L"Else", L"ElseIf", L"Do While"}));
    EXPECT_EQ(Items(vb, false, StringListFold), (List{L"End If", L"Next", L"Else", L"ElseIf", L"End Select", L"Loop"}));
    EXPECT_EQ(Items(xml, false, StringListFold), (List{L"</", L"/>"}));
    EXPECT_EQ(Items(html, true, StringListFold), (List{L"<"}));
    EXPECT_EQ(Items(html, false, StringListFold), (List{L"</"}));
    EXPECT_TRUE(Items(none, true, StringListFold).empty());
}

TEST_F(LanguageTableTest, CommentFoldAndIgnoreFoldStringsHaveNoBuiltInList)
{
    LanguageDefinition both;
    both.caseSensitive = 0;
    both.openCommentFoldStrings = Chars(L"\"/*\" \"(*\"");
    both.closeCommentFoldStrings = Chars(L"\"*/\" \"*)\"");
    both.ignoreFoldStrings = Chars(L"\"IGNORE\" \"skip\"");
    const int32_t withLists = AddLanguage(both, 1);
    LanguageDefinition openOnly;
    openOnly.openCommentFoldStrings = Chars(L"\"/*\"");
    const int32_t half = AddLanguage(openOnly, 1);

    using List = std::vector<std::wstring>;
    EXPECT_EQ(Items(withLists, true, StringListCommentFold), (List{L"/*", L"(*"}));
    EXPECT_EQ(Items(withLists, false, StringListCommentFold), (List{L"*/", L"*)"}));
    EXPECT_EQ(Items(withLists, true, StringListIgnoreFold), (List{L"ignore", L"skip"}));
    EXPECT_EQ(Items(withLists, false, StringListIgnoreFold), (List{L"ignore", L"skip"}));
    EXPECT_TRUE(Items(half, true, StringListCommentFold).empty());
    EXPECT_TRUE(Items(half, true, StringListIgnoreFold).empty());

    wchar_t output[128];
    EXPECT_FALSE(zvLangSyntax::GetStringListItem(withLists, 0, output, true, static_cast<StringListKind>(4)));
    EXPECT_FALSE(zvLangSyntax::GetStringListItem(withLists, -1, output, true, StringListCommentFold));
}

TEST_F(LanguageTableTest, IndentStringsAreAlwaysLowerCased)
{
    LanguageDefinition own;
    own.indentStrings = Chars(L"\"If\" \"ÄND\"");
    own.unindentStrings = Chars(L"\"End If\"");
    const int32_t ownLists = AddLanguage(own, 1);
    LanguageDefinition onlyIndent;
    onlyIndent.indentStrings = Chars(L"\"Then\"");
    const int32_t half = AddLanguage(onlyIndent, 7);
    const int32_t vb = AddLanguage(8);
    const int32_t js = AddLanguage(19);
    const int32_t cs = AddLanguage(10);
    const int32_t html = AddLanguage(13);

    using List = std::vector<std::wstring>;
    EXPECT_EQ(Items(ownLists, true, StringListIndent), (List{L"if", L"änd"}));
    EXPECT_EQ(Items(ownLists, false, StringListIndent), (List{L"end if"}));
    // One side set: the language's lists, even the empty side.
    EXPECT_EQ(Items(half, true, StringListIndent), (List{L"then"}));
    EXPECT_TRUE(Items(half, false, StringListIndent).empty());
    EXPECT_EQ(Items(vb, true, StringListIndent), (List{L"if", L"for", L"select case", L"else", L"elseif", L"do while"}));
    EXPECT_EQ(Items(vb, false, StringListIndent),
              (List{L"end if", L"next", L"else", L"elseif", L"end select", L"loop"}));
    EXPECT_EQ(Items(js, true, StringListIndent), (List{L"{", L"else"}));
    EXPECT_EQ(Items(js, false, StringListIndent), (List{L"}", L"else"}));
    EXPECT_EQ(Items(cs, true, StringListIndent), (List{L"{"}));
    EXPECT_TRUE(Items(html, true, StringListIndent).empty());
}

// ---- function-list groups -------------------------------------------------------------

TEST(FindTemplateGroups, FindOrAddWalksThePath)
{
    std::vector<FindTemplateGroup> groups;
    // Over an empty list: one group appended to the list itself.
    FindTemplateGroup& first = zvLangSyntax::FindOrAddFindTemplateGroup({"Function", "Parameter"}, groups);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(&first, &groups[0]);
    EXPECT_TRUE(first.name.empty());
    first.name = "Function";

    // Function has no children: one empty child is appended to it.
    FindTemplateGroup& child = zvLangSyntax::FindOrAddFindTemplateGroup({"Function", "Parameter"}, groups);
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].children.size(), 1u);
    EXPECT_EQ(&child, &groups[0].children[0]);
    child.name = "Parameter";

    EXPECT_EQ(&zvLangSyntax::FindOrAddFindTemplateGroup({"Function"}, groups), &groups[0]);
    EXPECT_EQ(&zvLangSyntax::FindOrAddFindTemplateGroup({"Function", "Parameter"}, groups), &groups[0].children[0]);

    // Children exist but none matches: one group appended among them, even
    // with more names left.
    FindTemplateGroup& other = zvLangSyntax::FindOrAddFindTemplateGroup({"Function", "Local", "Deeper"}, groups);
    ASSERT_EQ(groups[0].children.size(), 2u);
    EXPECT_EQ(&other, &groups[0].children[1]);
    EXPECT_TRUE(other.children.empty());

    // Names match exactly: a different case is another group.
    zvLangSyntax::FindOrAddFindTemplateGroup({"function"}, groups);
    EXPECT_EQ(groups.size(), 2u);
}

TEST_F(LanguageTableTest, FindTemplateGroupsAreCopiedWhole)
{
    LanguageDefinition def;
    FindTemplateGroup top;
    top.name = "Classes";
    top.excludes = {"if", "while"};
    top.finds.push_back({"class (\\w+)", "{", "}"});
    FindTemplateGroup member;
    member.name = "Methods";
    member.finds.push_back({"(\\w+)\\(", "", ""});
    top.children.push_back(member);
    def.findGroups.push_back(top);
    const int32_t language = AddLanguage(def, 1);

    std::vector<FindTemplateGroup> groups(3);
    ASSERT_TRUE(zvLangSyntax::GetFindTemplateGroups(language, groups));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].name, "Classes");
    EXPECT_EQ(groups[0].excludes.size(), 2u);
    ASSERT_EQ(groups[0].finds.size(), 1u);
    EXPECT_EQ(groups[0].finds[0].blockEnd, "}");
    ASSERT_EQ(groups[0].children.size(), 1u);
    EXPECT_EQ(groups[0].children[0].finds[0].findString, "(\\w+)\\(");

    groups[0].children[0].name = "changed";
    EXPECT_EQ(zvLangSyntax::GetLanguageTable()[0].findGroups[0].children[0].name, "Methods");
}

}  // namespace
