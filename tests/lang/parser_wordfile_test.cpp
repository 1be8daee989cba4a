// The wordfile parser: small wordfiles written by the tests, parsed into a
// fresh language table, and the records they give.
#include "parser_fixture.h"

#include "Generated/zvConfig.h"

#include <sys/stat.h>

#include <limits>
#include <random>

namespace {

using langtest::Bucket;
using langtest::Text;
using langtest::Wide;
using langtest::WordfileTest;

// ---- language lines: names, kinds, flags ------------------------------------------

TEST_F(WordfileTest, LanguageNames)
{
    struct Case {
        const char* line;
        const char* name;
    };
    const Case cases[] = {
        {"/L12\"Twelve\" C_LANG", "Twelve"},
        {"/L12 \"Twelve\"", "Language 1"},  // a blank before the quote: no name
        {"/L1\"JSON\"", "JSON"},
        {"/L1", "Language 1"},
        {"/L3\"unterminated name", "unterminated name"},
        {"/L1\"abcdefghijklmnopqrstuvwxyz0123\"", "abcdefghijklmnopqrstuvwxy"},  // cut at 25
        {"/L1\"\"", "Language 1"},
        {"/L1\"\xE9t\xE9\"", "\xC3\xA9t\xC3\xA9"},  // Latin-1 bytes become their characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        zvLangSyntax::ClearLanguages();
        const LanguageDefinition& lang = One(std::string(c.line) + "\n");
        EXPECT_EQ(lang.name, wxString::FromUTF8(c.name));
        EXPECT_EQ(lang.wordfilePath, wxString::FromUTF8(dir_.file("test.zvw")));
    }
}

TEST_F(WordfileTest, UnnamedLanguageIsNumberedByTablePosition)
{
    ASSERT_TRUE(Parse("/L1\"A\"\n/L2\n/L3\"C\"\n/L4\n"));
    ASSERT_EQ(Table().languages.size(), 4u);
    EXPECT_EQ(At(1).name, "Language 2");
    EXPECT_EQ(At(3).name, "Language 4");
    EXPECT_EQ(zvLangSyntax::FindLanguage("C"), 2);
}

TEST_F(WordfileTest, KindsFromMarkers)
{
    struct Case {
        const char* line;
        int32_t kind;
        int32_t noMultiLineStrings;
    };
    const Case cases[] = {
        {"/L1\"x\"", 0, 0},
        {"/L1\"x\" C_LANG", 1, 0},
        {"/L1\"x\" COBOL_LANG", 2, 1},
        {"/L1\"x\" PERL_LANG", 5, 1},
        {"/L1\"x\" LATEX_LANG", 12, 0},
        {"/L1\"x\" HTML_LANG XML_LANG", 13, 1},  // the earlier marker of the table wins
        {"/L1\"x\" XML_LANG", 23, 1},
        {"/L1\"x\" PUREBASIC_LANG", 1, 0},  // holds "C_LANG"
        {"/L1\"x\" JSCRIPT_LANG", 19, 0},
        {"/L1\"x\" PYTHON_LANG", 22, 0},
        {"/L1\"x\" MARKDOWN_LANG", 31, 1},
        {"/L1\"x\" JSON_LANG", 32, 0},
        {"/L1\"x\" USER_LANG", 33, 0},
        {"/L1\"x\" HTML4_LANG", 17, 1},
        {"/L1\"x\" PHP_LANG EnableMLS", 21, 0},
        {"/L1\"x\" C_LANG DisableMLS", 1, 1},
        {"/L1\"x\" EnableMLS DisableMLS", 0, 1},  // DisableMLS is applied last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        zvLangSyntax::ClearLanguages();
        const LanguageDefinition& lang = One(std::string(c.line) + "\n");
        EXPECT_EQ(Kind(0), c.kind);
        EXPECT_EQ(lang.noMultiLineStrings, c.noMultiLineStrings);
        EXPECT_EQ(zvLangSyntax::GetLanguageKind(0), c.kind);
        for (int k = 0; k < kLanguageKindCount; ++k)
            EXPECT_EQ(Table().kindLanguage[k], (c.kind != 0 && k == c.kind) ? 0 : -1) << k;
    }
}

TEST_F(WordfileTest, MultiLineStringSettingOverridesKindAndFlags)
{
    zvConfig* config = zvConfig::Get();
    ASSERT_NE(config, nullptr);
    const bool saved = config->m_DisableMLString;
    config->m_DisableMLString = true;
    zvLangSyntax::ReadSettings();
    ASSERT_TRUE(Parse("/L1\"a\" C_LANG EnableMLS\n/L2\"b\" PERL_LANG\n"));
    config->m_DisableMLString = saved;
    zvLangSyntax::ReadSettings();
    EXPECT_EQ(At(0).noMultiLineStrings, 1);
    EXPECT_EQ(At(1).noMultiLineStrings, 1);
}

TEST_F(WordfileTest, HtmlKindsCountPerFile)
{
    std::string file;
    for (int i = 1; i <= 6; ++i)
        file += "/L" + std::to_string(i) + "\"H" + std::to_string(i) + "\" HTML_LANG\n";
    ASSERT_TRUE(Parse(file, "a.zvw"));
    ASSERT_TRUE(Parse("/L1\"Next\" HTML_LANG\n", "b.zvw"));
    const int32_t expected[] = {13, 14, 15, 16, 17, 17, 13};
    ASSERT_EQ(Table().languages.size(), 7u);
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(Kind(i), expected[i]) << i;
    EXPECT_EQ(Table().kindLanguage[13], 6);
    EXPECT_EQ(Table().kindLanguage[14], 1);
    EXPECT_EQ(Table().kindLanguage[17], 5);
    EXPECT_EQ(Table().languageKinds.size(), 7u);
}

TEST_F(WordfileTest, HostsEmbeddedLanguages)
{
    ASSERT_TRUE(Parse("/L1\"h\" HTML_LANG\n/L2\"x\" XML_LANG\n/L3\"m\" MARKDOWN_LANG\n/L4\"c\" C_LANG\n"
                      "/L5\"p\" PHP_LANG\n/L6\"l\" LATEX_LANG\n"));
    const auto& hosts = Table().hostsEmbeddedLanguages;
    EXPECT_EQ(hosts[13], 1);
    EXPECT_EQ(hosts[21], 1);
    EXPECT_EQ(hosts[31], 1);
    EXPECT_EQ(hosts[23], 0);
    EXPECT_EQ(hosts[1], 0);
    EXPECT_EQ(hosts[12], 0);
    EXPECT_EQ(hosts[0], 0);
}

TEST_F(WordfileTest, LanguageLineFlags)
{
    const LanguageDefinition& lang =
        One("/L1\"F\" NestBlockComments EnableSpellasYouType Nocase Noquote EnableCFByIndent\n");
    EXPECT_EQ(lang.nestBlockComments, 1);
    EXPECT_EQ(lang.spellAsYouType, 1);
    EXPECT_EQ(lang.caseSensitive, 0);
    EXPECT_EQ(lang.stringChars[0], 0);
    EXPECT_EQ(lang.foldByIndent, 1);
    zvLangSyntax::ClearLanguages();
    // Flags count only on the language line.
    const LanguageDefinition& other = One("/L1\"F\"\n/Nocase NestBlockComments\n");
    EXPECT_EQ(other.caseSensitive, 1);
    EXPECT_EQ(other.nestBlockComments, 0);
}

TEST_F(WordfileTest, DirectivesBeforeTheFirstLanguageAreIgnored)
{
    ASSERT_TRUE(Parse("/Escape Char = \\\n/C1\"K\"\nword\n/L1\"a\" Escape Char = !\nafter\n"));
    ASSERT_EQ(Table().languages.size(), 1u);
    EXPECT_EQ(At(0).escapeChar, L'!');
    EXPECT_EQ(At(0).wordListCount, 0);
    for (const LanguageColourGroup& group : At(0).colourGroups)
        EXPECT_TRUE(group.words.empty());
}

TEST_F(WordfileTest, JsonWordfile)
{
    const std::string file =
        "/L20\"JSON\" JSON_LANG Nocase Escape Char = \\ String Chars = \" File Extensions = JSON\r\n"
        "/Delimiters = \t:{}[],\r\n"
        "/Indent Strings = \"{\" \"[\"\r\n"
        "/Unindent Strings = \"}\" \"]\"\r\n"
        "/Open Brace Strings =  \"{\" \"(\" \"[\"\r\n"
        "/Close Brace Strings = \"}\" \")\" \"]\"\r\n"
        "/Open Fold Strings = \"{\" \"[\"\r\n"
        "/Close Fold Strings = \"}\" \"]\"\r\n"
        "/C1\"Key\"\r\n"
        "/C2\"False/null\"\r\n"
        "false\r\n"
        "null\r\n"
        "/C3\"True\"\r\n"
        "true\r\n";
    const LanguageDefinition& lang = One(file);
    EXPECT_EQ(lang.name, "JSON");
    EXPECT_EQ(Kind(0), 32);
    EXPECT_EQ(lang.caseSensitive, 0);
    EXPECT_EQ(lang.escapeChar, L'\\');
    EXPECT_EQ(lang.stringChars[0], L'1');
    EXPECT_EQ(lang.stringChars[1], L'"');
    EXPECT_EQ(lang.stringChars[2], 0);
    EXPECT_EQ(std::wstring(lang.fileExtensions), L"  json ");
    EXPECT_EQ(Text(lang.delimiters), L" \t:{}[],");
    EXPECT_EQ(Text(lang.indentStrings), L"\"{\" \"[\"");
    EXPECT_EQ(Text(lang.unindentStrings), L"\"}\" \"]\"");
    EXPECT_EQ(Text(lang.openBraceStrings), L" \"{\" \"(\" \"[\"");
    EXPECT_EQ(Text(lang.closeBraceStrings), L"\"}\" \")\" \"]\"");
    EXPECT_EQ(Text(lang.openFoldStrings), L"\"{\" \"[\"");
    EXPECT_EQ(Text(lang.closeFoldStrings), L"\"}\" \"]\"");
    EXPECT_EQ(lang.wordListCount, 3);
    EXPECT_EQ(lang.colourGroups[5].name, "Key");
    EXPECT_TRUE(lang.colourGroups[5].words.empty());
    EXPECT_EQ(lang.colourGroups[6].name, "False/null");
    EXPECT_EQ(Bucket(lang.colourGroups[6], L'f'), L" false ");
    EXPECT_EQ(Bucket(lang.colourGroups[6], L'n'), L" null ");
    EXPECT_EQ(Bucket(lang.colourGroups[6], L'f', true), L" false ");
    EXPECT_EQ(Bucket(lang.colourGroups[7], L't'), L" true ");
    // Backslash escape; no comment strings.
    EXPECT_EQ(lang.commentStartCharCount, 1);
    EXPECT_EQ(lang.commentStartChars[0], L'\\');
    EXPECT_EQ(lang.commentStartChars[1], 0);
}

// ---- directives -----------------------------------------------------------------------

TEST_F(WordfileTest, StringChars)
{
    struct Case {
        const char* lines;
        wchar_t chars[3];
    };
    const Case cases[] = {
        {"/L1\"x\"\n", {L'1', L'\'', L'"'}},
        {"/L1\"x\" Noquote\n", {0, L'\'', L'"'}},
        {"/L1\"x\" Noquote String Chars = '\n", {L'1', L'\'', 0}},  // the directive comes after the flag
        {"/L1\"x\"\n/String Chars = \"'\n", {L'1', L'"', L'\''}},
        {"/L1\"x\"\n/String Chars = `\n", {L'1', L'`', 0}},
        {"/L1\"x\"\n/String Chars =  \n", {0, L'\'', L'"'}},
        {"/L1\"x\"\n/String Chars =\n", {0, L'\'', L'"'}},  // keyword at the line end
        {"/L1\"x\"\n/String Chars = \xAB\xBB\n", {L'1', 0xAB, 0xBB}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        zvLangSyntax::ClearLanguages();
        const LanguageDefinition& lang = One(c.lines);
        EXPECT_EQ(lang.stringChars[0], c.chars[0]);
        EXPECT_EQ(lang.stringChars[1], c.chars[1]);
        EXPECT_EQ(lang.stringChars[2], c.chars[2]);
    }
}

TEST_F(WordfileTest, CommentStrings)
{
    struct Case {
        const char* directive;
        std::wstring on, off, onAlt, offAlt, line, lineAlt;
    };
    const Case cases[] = {
        {"/Block Comment On = /* Block Comment Off = */ Line Comment = //", L"/*", L"*/", L"", L"", L"//", L""},
        {"/Block Comment On = <!--", L"<!--", L"", L"", L"", L"", L""},
        {"/Block Comment On = ", L"", L"", L"", L"", L"", L""},  // keyword at the line end
        {"/Block Comment On = abcdefghijklmnopqrstuvwxyz", L"abcdefghijklmnopqrs", L"", L"", L"", L"", L""},
        {"/Block Comment On Alt = (* Block Comment Off Alt = *)", L"", L"", L"(*", L"*)", L"", L""},
        {"/Line Comment = rem-comment Line Comment Alt = !", L"", L"", L"", L"", L"rem-c", L"!"},
        {"/Line Comment =  x", L"", L"", L"", L"", L" x", L""},  // the first character is always taken
        {"/Line Comment Num = 4rem ", L"", L"", L"", L"", L"rem ", L""},
        {"/Line Comment Num = 9abcdefgh", L"", L"", L"", L"", L"abcde", L""},
        {"/Line Comment Num = 0xyz", L"", L"", L"", L"", L"", L""},
        {"/Line Comment Num = 3a", L"", L"", L"", L"", L"a", L""},  // stops at the line end
        {"/Line Comment Num = ", L"", L"", L"", L"", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directive);
        zvLangSyntax::ClearLanguages();
        const LanguageDefinition& lang = One(std::string("/L1\"x\"\n") + c.directive + "\n");
        EXPECT_EQ(std::wstring(lang.blockCommentOn), c.on);
        EXPECT_EQ(lang.blockCommentOnLength, static_cast<int32_t>(c.on.size()));
        EXPECT_EQ(std::wstring(lang.blockCommentOff), c.off);
        EXPECT_EQ(lang.blockCommentOffLength, static_cast<int32_t>(c.off.size()));
        EXPECT_EQ(std::wstring(lang.blockCommentOnAlt), c.onAlt);
        EXPECT_EQ(lang.blockCommentOnAltLength, static_cast<int32_t>(c.onAlt.size()));
        EXPECT_EQ(std::wstring(lang.blockCommentOffAlt), c.offAlt);
        EXPECT_EQ(lang.blockCommentOffAltLength, static_cast<int32_t>(c.offAlt.size()));
        EXPECT_EQ(std::wstring(lang.lineComment), c.line);
        EXPECT_EQ(std::wstring(lang.lineCommentAlt), c.lineAlt);
    }
}

TEST_F(WordfileTest, LineCommentNumReplacesTheFirstCharacters)
{
    const LanguageDefinition& lang = One("/L1\"x\"\n/Line Comment = abcde\n/Line Comment Num = 2XY\n");
    EXPECT_EQ(std::wstring(lang.lineComment), L"XYcde");
}

TEST_F(WordfileTest, EscapeAndLiteralPrefix)
{
    const LanguageDefinition& lang = One("/L1\"x\" Escape Char = \\ String Literal Prefix = @\n");
    EXPECT_EQ(lang.escapeChar, L'\\');
    EXPECT_EQ(lang.stringLiteralPrefix, L'@');
    zvLangSyntax::ClearLanguages();
    const LanguageDefinition& atEnd = One("/L1\"x\" Escape Char = \n");
    EXPECT_EQ(atEnd.escapeChar, 0);
}

TEST_F(WordfileTest, CommentStartCharacters)
{
    const LanguageDefinition& lang =
        One("/L1\"C\" Line Comment = // Block Comment On = /* Block Comment Off = */ Escape Char = \\\n");
    ASSERT_EQ(lang.commentStartCharCount, 3);
    EXPECT_EQ(lang.commentStartChars[0], L'*');
    EXPECT_EQ(lang.commentStartChars[1], L'/');
    EXPECT_EQ(lang.commentStartChars[2], L'\\');
    EXPECT_EQ(lang.commentStartChars[3], 0);
}

TEST_F(WordfileTest, CommentStartCharactersOnlyForTheLastLanguage)
{
    ASSERT_TRUE(Parse("/L1\"a\" Line Comment = #\n/L2\"b\" Line Comment = ;\n"));
    EXPECT_EQ(At(0).commentStartCharCount, 0);
    EXPECT_EQ(At(0).commentStartChars[0], 0);
    ASSERT_EQ(At(1).commentStartCharCount, 1);
    EXPECT_EQ(At(1).commentStartChars[0], L';');
}

TEST_F(WordfileTest, CommentStartCharactersNeverOverflow)
{
    // 19 + 19 + 19 + 19 + 5 + 5 distinct characters and an escape character:
    // far more than the 27 places.
    std::string line = "/L1\"x\" Escape Char = ~";
    const auto run = [](char first, int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s.push_back(static_cast<char>(first + i));
        return s;
    };
    line += " Block Comment On = " + run('A', 19);
    line += " Block Comment Off = " + run('a', 19);
    line += " Block Comment On Alt = " + run('0', 10);
    line += " Line Comment = !#$%&";
    const LanguageDefinition& lang = One(line + "\n");
    ASSERT_EQ(lang.commentStartCharCount, 27);
    // Ascending, the escape character last.
    for (int i = 1; i < 26; ++i)
        EXPECT_LT(lang.commentStartChars[i - 1], lang.commentStartChars[i]);
    EXPECT_EQ(lang.commentStartChars[26], L'~');
    EXPECT_EQ(lang.commentStartChars[0], L'!');
}

TEST_F(WordfileTest, ColumnRanges)
{
    const LanguageDefinition& lang = One(
        "/L1\"x\"\n/Line Comment Valid Columns = [1-6 8]\n/Line Comment Valid Columns Alt = [1,2,3,4,5,6]\n");
    EXPECT_EQ(lang.lineCommentColumns[0].first, 1);
    EXPECT_EQ(lang.lineCommentColumns[0].last, 6);
    EXPECT_EQ(lang.lineCommentColumns[1].first, 8);
    EXPECT_EQ(lang.lineCommentColumns[1].last, 8);
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(lang.lineCommentColumns[i].first, 0);
        EXPECT_EQ(lang.lineCommentColumns[i].last, 0);
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lang.lineCommentColumnsAlt[i].first, i + 1);
        EXPECT_EQ(lang.lineCommentColumnsAlt[i].last, i + 1);
    }
}

TEST(ParseColumnRanges, Syntax)
{
    struct Case {
        const wchar_t* text;
        std::vector<std::pair<int32_t, int32_t>> ranges;
    };
    const int32_t big = std::numeric_limits<int32_t>::max();
    const Case cases[] = {
        {L"1-6 8]", {{1, 6}, {8, 8}}},
        {L"]1-6", {}},
        {L"", {}},
        {L"7", {{7, 7}}},
        {L"a5b-c", {{5, 5}}},
        {L"9-3", {{9, 3}}},  // kept as written
        {L"1- 6 8", {{1, 6}, {6, 6}, {8, 8}}},  // the walk resumes right after the hyphen
        {L"1-", {{1, 0}}},
        {L"3\n4", {{3, 3}}},
        {L"99999999999999999999999-2", {{big, 2}}},
        {L"1 2 3 4 5 6 7", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        ColumnRange ranges[5];
        zvLangSyntax::ParseColumnRanges(c.text, ranges);
        for (size_t i = 0; i < 5; ++i) {
            const auto expected = i < c.ranges.size() ? c.ranges[i] : std::make_pair(0, 0);
            EXPECT_EQ(ranges[i].first, expected.first) << i;
            EXPECT_EQ(ranges[i].last, expected.second) << i;
        }
    }
}

TEST_F(WordfileTest, PrecedingCharacterSets)
{
    const LanguageDefinition& lang = One("/L1\"Perl\"\n/Line Comment Preceding Chars = [~[^]^^$/\\(]\n"
                                         "/Line Comment Preceding Chars Alt = [~a-d]\n");
    const std::string forbidden = "[]^$/\\(";
    for (int c = 0; c < 256; ++c) {
        const bool off = forbidden.find(static_cast<char>(c)) != std::string::npos && c != 0;
        EXPECT_EQ(lang.lineCommentPrecedingChars[c], off ? 0 : 1) << c;
        const bool offAlt = c >= 'a' && c < 'd';
        EXPECT_EQ(lang.lineCommentPrecedingCharsAlt[c], offAlt ? 0 : 1) << c;
    }
}

TEST_F(WordfileTest, RestOfLineAndPatterns)
{
    const std::string p299(299, 'p');
    const std::string p300(300, 'q');
    const std::string file = "/L1\"x\"\n"
                             "/Function String = \"^fn (\\w+)\"\n"
                             "/Function String 1 = \"" + p299 + "\"\n"
                             "/Function String 2 = \"two\"\n"
                             "/Function String 2 = \"" + p300 + "\"\n"
                             "/Function String 3 = \"three\"\n"
                             "/Function String 3 = \"\"\n"
                             "/Function String 4 = \"unclosed\n"
                             "/Function String 5 = a \"b\" c \"d\" e\n"
                             "/Member String = \"m\" Variable String = \"v\"\n"
                             "/Indent Strings SOL = \"case\"\n"
                             "/Ignore Strings SOL = \"#\"\n"
                             "/Ignore Fold Strings = \"x\"\n"
                             "/Open Comment Fold Strings = \"/*\"\n"
                             "/Close Comment Fold Strings = \"*/\"\n";
    const LanguageDefinition& lang = One(file);
    EXPECT_EQ(Text(lang.functionStrings[0]), L"^fn (\\w+)");
    EXPECT_EQ(Text(lang.functionStrings[1]), Wide(p299));
    EXPECT_EQ(Text(lang.functionStrings[2]), L"two");
    EXPECT_EQ(Text(lang.functionStrings[3]), L"three");
    EXPECT_EQ(Text(lang.functionStrings[4]), L"");
    EXPECT_EQ(Text(lang.functionStrings[5]), L"b\" c \"d");
    // "Variable String = " on the same line falls inside the member pattern's
    // quotes; both are applied.
    EXPECT_EQ(Text(lang.memberString), L"m\" Variable String = \"v");
    EXPECT_EQ(Text(lang.variableString), L"v");
    EXPECT_EQ(Text(lang.indentStringsSOL), L"\"case\"");
    EXPECT_EQ(Text(lang.ignoreStringsSOL), L"\"#\"");
    EXPECT_EQ(Text(lang.ignoreFoldStrings), L"\"x\"");
    EXPECT_EQ(Text(lang.openCommentFoldStrings), L"\"/*\"");
    EXPECT_EQ(Text(lang.closeCommentFoldStrings), L"\"*/\"");
    EXPECT_EQ(Text(lang.openFoldStrings), L"");
}

TEST_F(WordfileTest, MarkerCharacters)
{
    struct Case {
        const char* directive;
        std::wstring open, close;
    };
    const Case cases[] = {
        {"/Marker Characters = \"[]{}()<>xy\"", L"[{(<", L"]})>"},
        {"/Marker Characters = \"[] {}()\"", L"[}", L"]("},  // pairs "[]", " {" (dropped), "}("
        {"/Marker Characters = \"ab\"", L"a", L"b"},
        {"/Marker Characters = \"a\"", L"", L""},
        {"/Marker Characters = none", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directive);
        zvLangSyntax::ClearLanguages();
        const LanguageDefinition& lang = One(std::string("/L1\"x\"\n") + c.directive + "\n");
        EXPECT_EQ(std::wstring(lang.markerOpen), c.open);
        EXPECT_EQ(std::wstring(lang.markerClose), c.close);
        EXPECT_EQ(lang.markerOpen[4], 0);
        EXPECT_EQ(lang.markerClose[4], 0);
    }
}

TEST_F(WordfileTest, ExcludeKeywords)
{
    const LanguageDefinition& lang = One("/L1\"x\"\n/Exclude Keywords =  3 7x  24 25 99999999999999999999999 \n");
    EXPECT_EQ(lang.hasExcludedGroups, 1);
    for (int g = 0; g < 25; ++g)
        EXPECT_EQ(lang.colourGroups[g].excluded, (g == 3 || g == 7 || g == 24) ? 1 : 0) << g;
    zvLangSyntax::ClearLanguages();
    const LanguageDefinition& none = One("/L1\"x\"\n");
    EXPECT_EQ(none.hasExcludedGroups, 0);
}

TEST_F(WordfileTest, FileExtensionsAndNames)
{
    const LanguageDefinition& lang = One("/L1\"x\"\n/File Extensions = C H CPP\n/File Names = Makefile GNUmakefile\n");
    EXPECT_EQ(std::wstring(lang.fileExtensions), L"  c h cpp ");
    EXPECT_EQ(std::wstring(lang.fileNames), L" makefile gnumakefile ");

    zvLangSyntax::ClearLanguages();
    const std::string longList(400, 'E');
    const LanguageDefinition& cut = One("/L1\"x\"\n/File Extensions = " + longList + "\n/File Names = " + longList + "\n");
    EXPECT_EQ(std::wstring(cut.fileExtensions), L"  " + std::wstring(96, L'e') + L" ");
    EXPECT_EQ(cut.fileExtensions[99], 0);
    EXPECT_EQ(std::wstring(cut.fileNames), L" " + std::wstring(125, L'e') + L" ");
    EXPECT_EQ(cut.fileNames[127], 0);

    zvLangSyntax::ClearLanguages();
    const LanguageDefinition& latin = One("/L1\"x\"\n/File Extensions = \xC9T\xD7\n");
    EXPECT_EQ(std::wstring(latin.fileExtensions), std::wstring(L"  \xE9t\xF7 "));
}

// ---- colour groups ---------------------------------------------------------------------

TEST_F(WordfileTest, ColourSettings)
{
    const std::string file = "/L1\"x\"\n"
                             "/C1\"Keywords\" Colors = 16711680 Colors Back = 255 Colors Auto Back = 0 Font Style = 2\n"
                             "/C2 Colors = 65280\n"
                             "/C20\"Last\" Font Style = 5\n"
                             "/ColorNormal Colors = 8421504 Font Style = 3 Colors Auto Back = 0\n"
                             "/ColorComment Font Style = 1\n"
                             "/ColorAltComment Colors = 99999999999999999999999\n"
                             "/ColorString Colors Back = 16777215 Colors Auto Back = 7\n"
                             "/ColorNumber Colors = 1\n"
                             "/C21 Colors = 255\n"
                             "/C0 Colors = 255\n";
    const LanguageDefinition& lang = One(file);
    const auto& g = lang.colourGroups;
    EXPECT_EQ(g[5].name, "Keywords");
    EXPECT_EQ(g[5].foreground, wxColour(0, 0, 255));
    EXPECT_EQ(g[5].background, wxColour(255, 0, 0));
    EXPECT_EQ(g[5].autoBackground, 0);
    EXPECT_EQ(g[5].fontStyle, 2);
    EXPECT_EQ(g[6].name, "Word List 2");
    EXPECT_EQ(g[6].foreground, wxColour(0, 255, 0));
    EXPECT_EQ(g[6].autoBackground, 1);
    EXPECT_EQ(g[24].name, "Last");
    EXPECT_EQ(g[24].fontStyle, 5);
    EXPECT_EQ(g[0].foreground, wxColour(128, 128, 128));
    EXPECT_EQ(g[0].fontStyle, 0);  // not read for normal text
    EXPECT_EQ(g[0].autoBackground, 0);
    EXPECT_EQ(g[1].fontStyle, 1);
    EXPECT_EQ(g[2].foreground.Alpha(), wxALPHA_OPAQUE);
    EXPECT_EQ(g[3].background, wxColour(255, 255, 255));
    EXPECT_EQ(g[3].autoBackground, 1);
    EXPECT_EQ(g[4].foreground, wxColour(1, 0, 0));
    EXPECT_EQ(lang.wordListCount, 20);
    // Groups that no line named keep their defaults.
    EXPECT_EQ(g[10].foreground, zvLangSyntax::GetDefaultGroupColour(10));
    EXPECT_TRUE(g[10].name.empty());
}

TEST_F(WordfileTest, WordListLines)
{
    const std::string file = "/L1\"x\"\n"
                             "/C1\"A very long word list name indeed\"\n"
                             "/C3x\n"
                             "/C21\n"
                             "after21\n"
                             "/C0\n"
                             "after0\n";
    const LanguageDefinition& lang = One(file);
    EXPECT_EQ(lang.colourGroups[5].name, "A very long word list nam");
    EXPECT_EQ(lang.colourGroups[7].name, "Word List 3");
    EXPECT_EQ(lang.wordListCount, 3);
    // "/C21" and "/C0" open nothing: the words stay in word list 3.
    EXPECT_EQ(Bucket(lang.colourGroups[7], L'a'), L" after21 after0 ");
}

TEST_F(WordfileTest, WordListCountIsTheHighestNumber)
{
    const LanguageDefinition& lang = One("/L1\"x\"\n/C5\n/C2\n");
    EXPECT_EQ(lang.wordListCount, 5);
}

// ---- word lines ------------------------------------------------------------------------

TEST_F(WordfileTest, WordBuckets)
{
    const std::string file = "/L1\"x\"\n"
                             "ignored before any word list\n"
                             "/C1\n"
                             "int long\n"
                             "   inline\t\n"
                             "\n"
                             "// a word line too\n"
                             "\xE9t\xE9\n"
                             "**  pre fix\n"
                             "/C2\n"
                             "**x\n"
                             "int\n"
                             "/C3\n"
                             " ** not a prefix line\n";
    const LanguageDefinition& lang = One(file);
    const auto& g5 = lang.colourGroups[5];
    EXPECT_EQ(Bucket(g5, L'i'), L" int long inline ");
    EXPECT_EQ(Bucket(g5, L'l'), L"<none>");
    EXPECT_EQ(Bucket(g5, L'/'), L" // a word line too ");
    EXPECT_EQ(g5.words.count(0xE9), 0u);
    // A prefix line: zero separators, its blanks turned into zeros.
    EXPECT_EQ(Bucket(g5, L'*'), std::wstring(L"\0**\0\0pre\0fix\0", 13));
    EXPECT_TRUE(g5.wordsLower.empty());
    const auto& g6 = lang.colourGroups[6];
    EXPECT_EQ(Bucket(g6, L'*'), std::wstring(L"\0**x\0", 5));
    EXPECT_EQ(Bucket(g6, L'i'), L" int ");
    EXPECT_EQ(g6.words.size(), 2u);
    // A blank before "**": an ordinary line under the key "*".
    EXPECT_EQ(Bucket(lang.colourGroups[7], L'*'), L" ** not a prefix line ");
}

TEST_F(WordfileTest, NocaseWordsLower)
{
    const LanguageDefinition& lang = One("/L1\"x\" Nocase\n/C2\nABC\nAbc D\xC9\n** PRE\n");
    const auto& g = lang.colourGroups[6];
    EXPECT_EQ(Bucket(g, L'A'), L" ABC Abc D\xC9 ");
    EXPECT_EQ(Bucket(g, L'a'), L"<none>");
    EXPECT_EQ(Bucket(g, L'a', true), L" abc abc d\xE9 ");
    EXPECT_EQ(Bucket(g, L'A', true), L"<none>");
    EXPECT_EQ(Bucket(g, L'*', true), std::wstring(L"\0**\0pre\0", 8));
}

TEST_F(WordfileTest, TagAndLatexKeys)
{
    const std::string file = "/L1\"h\" HTML_LANG\n/C1\n</div>\n<p>\n<\n</\nplain\n"
                             "/L2\"t\" LATEX_LANG\n/C1\n\\begin\n\\\n<b>\n"
                             "/L3\"c\" C_LANG\n/C1\n<b>\n\\begin\n";
    ASSERT_TRUE(Parse(file));
    const auto& html = At(0).colourGroups[5];
    EXPECT_EQ(Bucket(html, L'd'), L" </div> ");
    EXPECT_EQ(Bucket(html, L'p'), L" <p> plain ");
    EXPECT_EQ(Bucket(html, 0), L" < </ ");
    const auto& tex = At(1).colourGroups[5];
    EXPECT_EQ(Bucket(tex, L'b'), L" \\begin ");
    EXPECT_EQ(Bucket(tex, L'<'), L" <b> ");
    EXPECT_EQ(Bucket(tex, 0), L" \\ ");
    const auto& c = At(2).colourGroups[5];
    EXPECT_EQ(Bucket(c, L'<'), L" <b> ");
    EXPECT_EQ(Bucket(c, L'\\'), L" \\begin ");
}

TEST_F(WordfileTest, WordLinesFollowFixedColourLines)
{
    const LanguageDefinition& lang = One("/L1\"x\"\n/C1\none\n/ColorString Colors = 0\nquoted\n/C2\ntwo\n");
    EXPECT_EQ(Bucket(lang.colourGroups[5], L'o'), L" one ");
    EXPECT_EQ(Bucket(lang.colourGroups[3], L'q'), L" quoted ");
    EXPECT_EQ(Bucket(lang.colourGroups[6], L't'), L" two ");
}

TEST_F(WordfileTest, WordLinesBeforeTheLanguagesFirstWordList)
{
    ASSERT_TRUE(Parse("/L1\"a\"\n/C1\nfirst\n/L2\"b\"\nstray\n/ColorNumber\nstray2\n/C1\nsecond\n"));
    EXPECT_EQ(Bucket(At(0).colourGroups[5], L'f'), L" first ");
    EXPECT_TRUE(At(1).colourGroups[4].words.empty());
    EXPECT_EQ(Bucket(At(1).colourGroups[5], L's'), L" second ");
    EXPECT_EQ(At(1).colourGroups[5].words.size(), 1u);
}

TEST_F(WordfileTest, StringDelimitersAsWords)
{
    const LanguageDefinition& lang = One("/L1\"x\"\n/C1\n'\n/C4\n\"quote\n");
    EXPECT_EQ(lang.stringCharIsWord[0], 1);
    EXPECT_EQ(lang.stringCharWordGroup[0], 5);
    EXPECT_EQ(lang.stringCharIsWord[1], 1);
    EXPECT_EQ(lang.stringCharWordGroup[1], 8);
}

// ---- function-list groups --------------------------------------------------------------

TEST_F(WordfileTest, TemplateGroups)
{
    const std::string file = "/L1\"x\"\n"
                             "/TGBegin \"Functions\"\n"
                             "/TGFindStr = \"P\"\n"
                             "/TGFindBStart = \"S\"\n"
                             "/TGBegin \"Inner\"\n"
                             "/TGFindStr = \"Q\"\n"
                             "/TGFindBEnd = \"E\"\n"
                             "/TGExcludes = \"if  while for\"\n"
                             "/TGEnd\n"
                             "/TGFindStr = \"unclosed\n"
                             "/TGEnd\n"
                             "/TGBegin \"Functions\"\n"
                             "/TGFindStr = \"R\" Escape Char = \\\n"
                             "/TGEnd\n"
                             "/TGBegin \"Second\"\n"
                             "/TGEnd\n";
    const LanguageDefinition& lang = One(file);
    ASSERT_EQ(lang.findGroups.size(), 2u);
    const FindTemplateGroup& functions = lang.findGroups[0];
    EXPECT_EQ(functions.name, "Functions");
    ASSERT_EQ(functions.finds.size(), 3u);
    EXPECT_EQ(functions.finds[0].findString, "P");
    EXPECT_EQ(functions.finds[0].blockStart, "S");
    EXPECT_EQ(functions.finds[0].blockEnd, "");
    EXPECT_EQ(functions.finds[1].findString, "");  // no closing quote
    EXPECT_EQ(functions.finds[2].findString, "R");
    ASSERT_EQ(functions.children.size(), 1u);
    const FindTemplateGroup& inner = functions.children[0];
    EXPECT_EQ(inner.name, "Inner");
    ASSERT_EQ(inner.finds.size(), 1u);
    EXPECT_EQ(inner.finds[0].findString, "Q");
    EXPECT_EQ(inner.finds[0].blockEnd, "E");
    EXPECT_EQ(inner.excludes, (std::vector<wxString>{"if", "while", "for"}));
    EXPECT_EQ(lang.findGroups[1].name, "Second");
    // A template-group line applies nothing else.
    EXPECT_EQ(lang.escapeChar, 0);
}

TEST_F(WordfileTest, TemplateGroupLinesInBadOrder)
{
    const std::string file = "/L1\"a\"\n"
                             "/TGEnd\n"
                             "/TGEnd\n"
                             "/TGFindStr = \"orphan\"\n"
                             "/TGExcludes = \"orphan\"\n"
                             "/TGBegin \"G\"\n"
                             "/TGFindBStart = \"no entry\"\n"
                             "/TGFindBEnd = \"no entry\"\n"
                             "/TGFindStr = \"P\"\n"
                             "/TGBegin \"Left open\"\n"
                             "/L2\"b\"\n"
                             "/TGFindStr = \"after language line\"\n"
                             "/TGBegin \"H\"\n"
                             "/TGFindStr = \"Q\"\n"
                             "/TGBegin\n";
    ASSERT_TRUE(Parse(file, "a.zvw"));
    ASSERT_TRUE(Parse("/L1\"c\"\n/TGBegin \"K\"\n/TGFindStr = \"Z\"\n/TGEnd\n", "b.zvw"));
    ASSERT_EQ(Table().languages.size(), 3u);

    const auto& a = At(0).findGroups;
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].name, "G");
    ASSERT_EQ(a[0].finds.size(), 1u);
    EXPECT_EQ(a[0].finds[0].findString, "P");
    EXPECT_EQ(a[0].finds[0].blockStart, "");
    ASSERT_EQ(a[0].children.size(), 1u);
    EXPECT_EQ(a[0].children[0].name, "Left open");

    // The group left open in the first language does not leak into the next.
    const auto& b = At(1).findGroups;
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].name, "H");
    ASSERT_EQ(b[0].finds.size(), 1u);
    EXPECT_EQ(b[0].finds[0].findString, "Q");
    ASSERT_EQ(b[0].children.size(), 1u);
    EXPECT_EQ(b[0].children[0].name, "");

    // Nor into the next file.
    const auto& c = At(2).findGroups;
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].name, "K");
    EXPECT_EQ(c[0].finds.size(), 1u);
}

TEST(ParseTGLine, Direct)
{
    zvLangSyntax::ResetTGStack();
    std::vector<FindTemplateGroup> groups;
    EXPECT_FALSE(zvLangSyntax::ParseTGLine(groups, L"/Escape Char = \\"));
    EXPECT_TRUE(zvLangSyntax::ParseTGLine(groups, L"/TGEnd"));
    EXPECT_TRUE(zvLangSyntax::ParseTGLine(groups, L"/TGBegin\"A\""));
    EXPECT_TRUE(zvLangSyntax::ParseTGLine(groups, L"/TGBegin  \"B\"  "));
    EXPECT_TRUE(zvLangSyntax::ParseTGLine(groups, L"/TGExcludes = \"x y\""));
    EXPECT_TRUE(zvLangSyntax::ParseTGLine(groups, L"TG"
                                                  L"End"));
    EXPECT_TRUE(zvLangSyntax::ParseTGLine(groups, L"/TGFindStr = \"a\"b\""));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].name, "A");
    ASSERT_EQ(groups[0].finds.size(), 1u);
    EXPECT_EQ(groups[0].finds[0].findString, "a\"b");
    ASSERT_EQ(groups[0].children.size(), 1u);
    EXPECT_EQ(groups[0].children[0].name, "B");
    EXPECT_EQ(groups[0].children[0].excludes, (std::vector<wxString>{"x", "y"}));
    zvLangSyntax::ResetTGStack();
}

// ---- reading the file ---------------------------------------------------------------------

TEST_F(WordfileTest, LineEnds)
{
    const LanguageDefinition& lang = One("/L1\"x\"\r/C1\r\nalpha\rbeta\n\r\ngamma");
    EXPECT_EQ(Bucket(lang.colourGroups[5], L'a'), L" alpha ");
    EXPECT_EQ(Bucket(lang.colourGroups[5], L'b'), L" beta ");
    EXPECT_EQ(Bucket(lang.colourGroups[5], L'g'), L" gamma ");
}

TEST_F(WordfileTest, ZeroByteEndsTheText)
{
    const LanguageDefinition& lang = One(std::string("/L1\"x\"\n/C1\nbefore\nha") + std::string(1, '\0') +
                                         "lf\nafter\n/L2\"y\"\n");
    EXPECT_EQ(Bucket(lang.colourGroups[5], L'b'), L" before ");
    EXPECT_EQ(Bucket(lang.colourGroups[5], L'h'), L" ha ");
    EXPECT_EQ(Bucket(lang.colourGroups[5], L'a'), L"<none>");
}

TEST_F(WordfileTest, LongLinesAreSplit)
{
    // 5000 characters: a part of 4096 and one of 904, each a line.
    const std::string word = "a" + std::string(4095, 'b') + "c" + std::string(903, 'd');
    const LanguageDefinition& lang = One("/L1\"x\"\n/C1\n" + word + "\n");
    EXPECT_EQ(Bucket(lang.colourGroups[5], L'a'), L" a" + std::wstring(4095, L'b') + L" ");
    EXPECT_EQ(Bucket(lang.colourGroups[5], L'c'), L" c" + std::wstring(903, L'd') + L" ");
}

TEST_F(WordfileTest, ReadLimit)
{
    // Word lines of 99 bytes and a newline; the markers sit around the limits.
    std::string file = "/L1\"x\"\n/C1\n";
    const auto filler = [&file](size_t until) {
        while (until - file.size() > 100)
            file += std::string(99, 'f') + "\n";
        file += std::string(until - file.size() - 1, 'g') + "\n";
    };
    filler(523903);
    file += "early\n";  // starts at byte 523903: still parsed
    file += "edge\n";   // starts after it: not parsed
    filler(527990);
    file += "/L2\"beyond\" late\n";  // crosses the read limit
    filler(600000);
    ASSERT_EQ(file.size(), 600000u);
    const LanguageDefinition& lang = One(file);
    EXPECT_EQ(Bucket(lang.colourGroups[5], L'e'), L" early ");
}

TEST_F(WordfileTest, UnreadableInput)
{
    EXPECT_FALSE(zvLangSyntax::ParseWordfile(wxString()));
    EXPECT_FALSE(zvLangSyntax::ParseWordfile(wxString::FromUTF8(dir_.file("missing.zvw"))));
    EXPECT_FALSE(Parse("", "empty.zvw"));
    EXPECT_FALSE(zvLangSyntax::ParseWordfile(wxString::FromUTF8(dir_.path())));
    // A FIFO would block an ordinary open for ever.
    const std::string fifo = dir_.file("fifo.zvw");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(zvLangSyntax::ParseWordfile(wxString::FromUTF8(fifo)));
    EXPECT_EQ(Table().languageCount, 0u);
    // A file without a language line is read but adds nothing.
    EXPECT_TRUE(Parse("just words\n/C1\nmore\n"));
    EXPECT_EQ(Table().languageCount, 0u);
}

// Random bytes, and random mixes of the format's own keywords and fields,
// must parse without touching memory outside the record.
TEST_F(WordfileTest, RandomInputNeverBreaksTheParser)
{
    const char* fragments[] = {
        "/L1", "/L12\"", "/C", "/C1\"", "/C20", "/C99", "/ColorNormal ", "/ColorString ", "Colors = ",
        "Colors Back = ", "Font Style = ", "Colors Auto Back = ", "String Chars =", "Escape Char = ",
        "Block Comment On = ", "Block Comment Off Alt = ", "Line Comment = ", "Line Comment Num = ",
        "Line Comment Num = 9", "Line Comment Preceding Chars = [", "Line Comment Valid Columns = [",
        "Line Comment Valid Columns Alt = [", "Line Comment Preceding Chars Alt = [", "Delimiters =",
        "Exclude Keywords = ", "Function String = \"", "Function String 3 = ", "Marker Characters = \"",
        "File Extensions = ", "File Names = ", "Indent Strings = ", "/TGBegin \"", "/TGEnd", "/TGFindStr = \"",
        "/TGFindBStart = \"", "/TGFindBEnd = \"", "/TGExcludes = \"", "HTML_LANG", "LATEX_LANG", "Nocase",
        "**", "<", "</", "\\", "\"", "^", "~", "-", "]", " ", "\t", "\r", "\n", "\n", "\n",
        "99999999999999999999999", "4294967296", "18446744073709551616",
    };
    std::mt19937 random(12345);
    for (int round = 0; round < 300; ++round) {
        std::string file;
        const bool raw = round % 3 == 0;
        const size_t target = 200 + random() % 6000;
        while (file.size() < target) {
            if (raw) {
                file.push_back(static_cast<char>(random() % 256));
            } else if (random() % 4 == 0) {
                const size_t n = random() % 40;
                for (size_t i = 0; i < n; ++i)
                    file.push_back(static_cast<char>(1 + random() % 255));
            } else {
                file += fragments[random() % (sizeof fragments / sizeof fragments[0])];
            }
        }
        if (round % 5 == 0)
            file += std::string(5000, 'z');  // a line longer than the line reader takes at once
        zvLangSyntax::ClearLanguages();
        Parse(file);
        const LanguageTable& table = Table();
        ASSERT_EQ(table.languages.size(), table.languageCount);
        ASSERT_EQ(table.languageKinds.size(), table.languageCount);
        for (const LanguageDefinition& lang : table.languages) {
            ASSERT_EQ(lang.colourGroups.size(), 25u);
            ASSERT_LE(lang.commentStartCharCount, 27);
            ASSERT_LE(lang.name.length(), 25u);
            ASSERT_EQ(lang.fileExtensions[99], 0);
            ASSERT_EQ(lang.fileNames[127], 0);
            ASSERT_EQ(lang.blockCommentOn[19], 0);
            ASSERT_EQ(lang.lineComment[5], 0);
            ASSERT_LE(lang.blockCommentOnLength, 19);
            ASSERT_EQ(lang.delimiters.back(), 0);
            for (const LanguageColourGroup& group : lang.colourGroups) {
                ASSERT_LE(group.name.length(), 25u);
                for (const auto& bucket : group.words) {
                    ASSERT_LT(bucket.first, 128u);
                    ASSERT_GE(bucket.second.size(), 3u);
                    ASSERT_EQ(bucket.second.back(), 0);
                }
            }
        }
    }
}

}  // namespace
