// Wordfiles, good and bad, loaded from a folder into language records: the
// records' names, kinds, comment and string rules, delimiters, colour groups
// and their words, and function-list groups; bad files are reported by name
// and the rest of the folder still loads.
#include "load_support.h"

#include <functional>

using namespace langtest;

namespace {

struct WordfileCase {
    const char* title;
    std::vector<std::pair<std::string, std::string>> files;  // name, bytes
    std::vector<std::string> reported;                       // names of files reported
    std::vector<std::string> languages;                      // names, table order
    std::function<void(const std::deque<LanguageDefinition>&)> check;
};

const std::string kC =
    "/L1\"C\" C_LANG Line Comment = // Block Comment On = /* Block Comment Off = */ Escape Char = \\ "
    "String Chars = \"' File Extensions = C CPP H\n"
    "/Delimiters = ~!@%^&*()-+=|\\/{}[]:;\"'<> ,\t.?\n"
    "/Function String = \"%[a-z_]+(\"\n"
    "/Indent Strings = \"{\"\n"
    "/Open Fold Strings = \"{\"\n"
    "/Close Fold Strings = \"}\"\n"
    "/C1\"Keywords\" Colors = 16711680 Colors Back = 65280 Font Style = 1\n"
    "int long\n"
    "inline\n"
    "return\n"
    "/C2\n"
    "#define #include\n"
    "/TGBegin \"Functions\"\n"
    "/TGFindStr = \"^([a-z]+)\\(\"\n"
    "/TGFindBStart = \"\\{\"\n"
    "/TGFindBEnd = \"\\}\"\n"
    "/TGEnd\n";

const std::string kJson =
    "/L20\"JSON\" JSON_LANG Nocase Escape Char = \\ String Chars = \" File Extensions = JSON\n"
    "/Delimiters = \t:{}[],\n"
    "/Indent Strings = \"{\" \"[\"\n"
    "/Unindent Strings = \"}\" \"]\"\n"
    "/Open Brace Strings =  \"{\" \"(\" \"[\"\n"
    "/Close Brace Strings = \"}\" \")\" \"]\"\n"
    "/Open Fold Strings = \"{\" \"[\"\n"
    "/Close Fold Strings = \"}\" \"]\"\n"
    "/C1\"Key\"\n"
    "/C2\"False/null\"\n"
    "false\n"
    "null\n"
    "/C3\"True\"\n"
    "True\n";

std::string WithLineEnds(std::string text, const std::string& end)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += end;
        else
            out += c;
    }
    return out;
}

void CheckC(const LanguageDefinition& c)
{
    EXPECT_EQ(c.name, wxString("C"));
    EXPECT_NE(Text(c.fileExtensions).find(L" cpp "), std::wstring::npos) << Text(c.fileExtensions);
    EXPECT_NE(Text(c.fileExtensions).find(L" c "), std::wstring::npos);
    EXPECT_EQ(Text(c.lineComment), L"//");
    EXPECT_EQ(Text(c.blockCommentOn), L"/*");
    EXPECT_EQ(c.blockCommentOnLength, 2);
    EXPECT_EQ(Text(c.blockCommentOff), L"*/");
    EXPECT_EQ(c.blockCommentOffLength, 2);
    EXPECT_EQ(c.escapeChar, L'\\');
    EXPECT_EQ(c.stringChars[1], L'"');
    EXPECT_EQ(c.stringChars[2], L'\'');
    EXPECT_NE(c.stringChars[0], 0);
    EXPECT_EQ(Text(c.delimiters), L" ~!@%^&*()-+=|\\/{}[]:;\"'<> ,\t.?");
    EXPECT_EQ(Text(c.functionStrings[0]), L"%[a-z_]+(");
    EXPECT_EQ(Text(c.indentStrings), L"\"{\"");
    EXPECT_EQ(Text(c.openFoldStrings), L"\"{\"");
    EXPECT_EQ(Text(c.closeFoldStrings), L"\"}\"");
    EXPECT_EQ(Text(c.commentStartChars), L"*/\\");
    EXPECT_EQ(c.commentStartCharCount, 3);
    EXPECT_EQ(c.wordListCount, 2);

    ASSERT_GE(c.colourGroups.size(), 7u);
    const LanguageColourGroup& keywords = c.colourGroups[5];
    EXPECT_EQ(keywords.name, wxString("Keywords"));
    EXPECT_EQ(keywords.foreground, wxColour(0, 0, 255));
    EXPECT_EQ(keywords.background, wxColour(0, 255, 0));
    EXPECT_EQ(keywords.fontStyle, 1);
    EXPECT_EQ(Bucket(keywords.words, 'i'), L" int long inline ");
    EXPECT_EQ(Bucket(keywords.words, 'r'), L" return ");
    EXPECT_EQ(Bucket(keywords.words, 'l'), L"<none>");
    EXPECT_TRUE(keywords.wordsLower.empty());  // case-sensitive language
    EXPECT_EQ(c.colourGroups[6].name, zvLangSyntax::GetDefaultGroupName(6));
    EXPECT_EQ(Bucket(c.colourGroups[6].words, '#'), L" #define #include ");

    ASSERT_EQ(c.findGroups.size(), 1u);
    const FindTemplateGroup& functions = c.findGroups[0];
    EXPECT_EQ(functions.name, wxString("Functions"));
    ASSERT_EQ(functions.finds.size(), 1u);
    EXPECT_EQ(functions.finds[0].findString, wxString("^([a-z]+)\\("));
    EXPECT_EQ(functions.finds[0].blockStart, wxString("\\{"));
    EXPECT_EQ(functions.finds[0].blockEnd, wxString("\\}"));
    EXPECT_TRUE(functions.children.empty());
}

// Every fixed field of a record stays within its array and terminated.
void CheckBounds(const LanguageDefinition& language)
{
    EXPECT_LE(language.name.length(), 25u);
    EXPECT_LT(wcsnlen(language.fileExtensions, 100), 100u);
    EXPECT_LT(wcsnlen(language.fileNames, 128), 128u);
    EXPECT_LT(wcsnlen(language.blockCommentOn, 20), 20u);
    EXPECT_LT(wcsnlen(language.blockCommentOff, 20), 20u);
    EXPECT_LE(language.blockCommentOnLength, 19);
    EXPECT_LE(language.blockCommentOffLength, 19);
    EXPECT_LT(wcsnlen(language.lineComment, 6), 6u);
    EXPECT_LT(wcsnlen(language.lineCommentAlt, 6), 6u);
    EXPECT_LT(wcsnlen(language.markerOpen, 5), 5u);
    EXPECT_LT(wcsnlen(language.markerClose, 5), 5u);
    EXPECT_LE(language.commentStartCharCount, 27);
    EXPECT_LE(language.wordListCount, 20);
    for (const LanguageColourGroup& group : language.colourGroups)
        EXPECT_LE(group.name.length(), 25u + 30u);  // a default name, or at most 25 from the file
}

std::string EveryByte()
{
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>((b * 37 + 11) & 0xff);
    return bytes;
}

std::string Repeat(const std::string& text, size_t count)
{
    std::string out;
    out.reserve(text.size() * count);
    for (size_t i = 0; i < count; ++i)
        out += text;
    return out;
}

const std::vector<WordfileCase>& Cases()
{
    static const std::vector<WordfileCase> cases = {
        {"C-like language: comments, strings, delimiters, colour groups, words, function-list group",
         {{"c.zvw", kC}},
         {},
         {"C"},
         [](const std::deque<LanguageDefinition>& l) {
             CheckC(l[0]);
             EXPECT_EQ(zvLangSyntax::KindAt(zvLangSyntax::Table(), 0), 1);
         }},
        {"CR LF and CR line ends read as LF ones",
         {{"a.zvw", WithLineEnds(kC, "\r\n")}, {"b.zvw", WithLineEnds(kC, "\r")}},
         {},
         {"C", "C"},
         [](const std::deque<LanguageDefinition>& l) {
             CheckC(l[0]);
             CheckC(l[1]);
         }},
        {"the program's JSON wordfile",
         {{"json.zvw", kJson}},
         {},
         {"JSON"},
         [](const std::deque<LanguageDefinition>& l) {
             const LanguageDefinition& j = l[0];
             EXPECT_EQ(zvLangSyntax::KindAt(zvLangSyntax::Table(), 0), 32);
             EXPECT_EQ(j.caseSensitive, 0);
             EXPECT_EQ(j.escapeChar, L'\\');
             EXPECT_EQ(j.stringChars[1], L'"');
             EXPECT_NE(Text(j.fileExtensions).find(L" json "), std::wstring::npos);
             EXPECT_EQ(Text(j.delimiters), L" \t:{}[],");
             EXPECT_EQ(Text(j.openFoldStrings), L"\"{\" \"[\"");
             EXPECT_EQ(Text(j.closeBraceStrings), L"\"}\" \")\" \"]\"");
             EXPECT_EQ(j.wordListCount, 3);
             ASSERT_GE(j.colourGroups.size(), 8u);
             EXPECT_EQ(j.colourGroups[5].name, wxString("Key"));
             EXPECT_EQ(j.colourGroups[6].name, wxString("False/null"));
             EXPECT_EQ(Bucket(j.colourGroups[6].words, 'f'), L" false ");
             EXPECT_EQ(Bucket(j.colourGroups[6].words, 'n'), L" null ");
             EXPECT_EQ(Bucket(j.colourGroups[7].words, 'T'), L" True ");
             EXPECT_EQ(Bucket(j.colourGroups[7].wordsLower, 't'), L" true ");
             EXPECT_TRUE(j.findGroups.empty());
         }},
        {"two languages in a file, one unnamed, with HTML kinds counted per file",
         {{"a.zvw", "/L1\"Page\" HTML_LANG Block Comment On = <!-- Block Comment Off = -->\n"
                    "/C1\"Tags\"\n<div> </span>\n"
                    "/L2 HTML_LANG Noquote String Chars = '\n"
                    "/C1\nwords\n"}},
         {},
         {"Page", "Language 2"},
         [](const std::deque<LanguageDefinition>& l) {
             EXPECT_EQ(zvLangSyntax::KindAt(zvLangSyntax::Table(), 0), 13);
             EXPECT_EQ(zvLangSyntax::KindAt(zvLangSyntax::Table(), 1), 14);
             EXPECT_EQ(Text(l[0].blockCommentOn), L"<!--");
             EXPECT_EQ(Bucket(l[0].colourGroups[5].words, 'd'), L" <div> </span> ");
             // Only the last language of a file gets its comment characters.
             EXPECT_EQ(l[0].commentStartCharCount, 0);
             // The directive after the flag switches strings on again.
             EXPECT_NE(l[1].stringChars[0], 0);
             EXPECT_EQ(l[1].stringChars[1], L'\'');
         }},
        {"nested function-list groups with exclusions",
         {{"tg.zvw", "/L1\"Tree\"\n"
                     "/TGBegin \"Classes\"\n"
                     "/TGFindStr = \"class (\\w+)\"\n"
                     "/TGBegin \"Methods\"\n"
                     "/TGFindStr = \"def (\\w+)\"\n"
                     "/TGEnd\n"
                     "/TGExcludes = \"if while for\"\n"
                     "/TGEnd\n"}},
         {},
         {"Tree"},
         [](const std::deque<LanguageDefinition>& l) {
             ASSERT_EQ(l[0].findGroups.size(), 1u);
             const FindTemplateGroup& classes = l[0].findGroups[0];
             EXPECT_EQ(classes.name, wxString("Classes"));
             ASSERT_EQ(classes.finds.size(), 1u);
             EXPECT_EQ(classes.finds[0].findString, wxString("class (\\w+)"));
             EXPECT_EQ(classes.excludes, (std::vector<wxString>{"if", "while", "for"}));
             ASSERT_EQ(classes.children.size(), 1u);
             EXPECT_EQ(classes.children[0].name, wxString("Methods"));
             ASSERT_EQ(classes.children[0].finds.size(), 1u);
             EXPECT_EQ(classes.children[0].finds[0].findString, wxString("def (\\w+)"));
         }},
        {"a group left open in one file does not reach the next file",
         {{"a.zvw", "/L1\"Open\"\n/TGBegin \"Left open\"\n/TGFindStr = \"a\"\n"},
          {"b.zvw", "/L1\"Next\"\n/TGBegin \"Own\"\n/TGFindStr = \"b\"\n/TGEnd\n"}},
         {},
         {"Open", "Next"},
         [](const std::deque<LanguageDefinition>& l) {
             ASSERT_EQ(l[1].findGroups.size(), 1u);
             EXPECT_EQ(l[1].findGroups[0].name, wxString("Own"));
         }},
        {"closing block comments without opening ones are switched off",
         {{"a.zvw", "/L1\"Half\" Block Comment Off = */ Block Comment Off Alt = *)\n"}},
         {},
         {"Half"},
         [](const std::deque<LanguageDefinition>& l) {
             EXPECT_EQ(l[0].blockCommentOffLength, 0);
             EXPECT_EQ(l[0].blockCommentOffAltLength, 0);
         }},
        {"empty file and dangling name are reported; the files around them load",
         {{"a.zvw", "/L1\"First\"\n"}, {"b.zvw", ""}, {"c.zvw", "/L1\"Last\"\n"}},
         {"b.zvw"},
         {"First", "Last"},
         nullptr},
        {"a first file without languages is reported",
         {{"a.zvw", "/Delimiters = ,\nwords only\n"}, {"b.zvw", kJson}},
         {"a.zvw"},
         {"JSON"},
         nullptr},
        {"bytes of every value, overlong fields and huge numbers stay inside the record",
         {{"a-fuzz.zvw",
           "/L1\"Fuzz" + std::string(40, 'N') + "\" " + EveryByte() + "\n" + "/L2\"" + EveryByte() + "\n" +
               "/Block Comment On = " + std::string(60, 'x') + "\n" + "/Block Comment Off = " +
               std::string(60, 'y') + "\n" + "/Line Comment = ABCDEFGH Line Comment Alt = IJKLMNOP\n" +
               "/Line Comment Num = 9abcdefghij\n" + "/File Extensions = " + Repeat("ext ", 100) + "\n" +
               "/File Names = " + Repeat("name ", 100) + "\n" + "/Line Comment Preceding Chars = [~ab^\n" +
               "/Line Comment Preceding Chars Alt = [z-a^]" + EveryByte() + "\n" +
               "/Line Comment Valid Columns = [1-2 3 4-99999999999999999999 5 6 7 8]\n" +
               "/Line Comment Valid Columns Alt = [-1--2 - 3-]\n" + "/Marker Characters = \"" +
               std::string(40, 'm') + "\"\n" + "/Function String = \"" + std::string(300, 'f') + "\"\n" +
               "/Function String 5 = \"\"\n" + "/Exclude Keywords = 1 99 -4 x 24 18446744073709551617\n" +
               "/C99 Colors = 99999999999999999999999\n" + "/C0\n" + "/C1\"" + std::string(60, 'G') +
               "\" Colors = 18446744073709551616 Colors Back = -1 Font Style = 99999999999999999999\n" +
               "**\n** \n\xe9t\xe9 \xff\n" + EveryByte() + "\n" + "/ColorNormal Colors = 1 Font Style = 3\n" +
               "/ColorNumber\n" + "/TGEnd\n/TGEnd\n/TGFindBStart = \"x\"\n/TGFindBEnd = \"y\"\n/TGExcludes = \"\n" +
               "/TGFindStr = \"unclosed\n/TGBegin\n/TGEnd\n" + "/C20 " + std::string(20000, 'w') + "\n" +
               Repeat("/", 5000) + "\n" + Repeat("/L", 3000) + "\n"},
          {"b.zvw", kC}},
         {},
         {},
         [](const std::deque<LanguageDefinition>& l) {
             ASSERT_GE(l.size(), 2u);
             EXPECT_EQ(l[0].name, wxString("Fuzz" + std::string(21, 'N')));
             for (const LanguageDefinition& language : l)
                 CheckBounds(language);
             CheckC(l.back());
         }},
        {"a file past the read limit loads its first 528000 bytes",
         {{"big.zvw", [] {
               std::string text = "/L1\"Big\"\n/C1\n";
               while (text.size() < 560000)
                   text += "word" + std::string(90, 'x') + "\n";
               text += "/L2\"Late\"\n";
               return text;
           }()}},
         {},
         {"Big"},
         [](const std::deque<LanguageDefinition>& l) {
             ASSERT_GE(l[0].colourGroups.size(), 6u);
             EXPECT_NE(Bucket(l[0].colourGroups[5].words, 'w'), L"<none>");
         }},
        {"huge word lists and lines longer than 4096 bytes",
         {{"words.zvw", [] {
               std::string text = "/L1\"Words\"\n/C1\n";
               for (int i = 0; i < 400; ++i)
                   text += Repeat("alpha" + std::to_string(i) + " ", 150) + "\n";  // over 4096 bytes each
               return text;
           }()}},
         {},
         {"Words"},
         [](const std::deque<LanguageDefinition>& l) {
             const std::wstring bucket = Bucket(l[0].colourGroups[5].words, 'a');
             EXPECT_NE(bucket.find(L" alpha399 "), std::wstring::npos);
             EXPECT_NE(bucket.find(L" alpha0 "), std::wstring::npos);
         }},
    };
    return cases;
}

class WordfilesTest : public WordfileFolderTest {};

TEST_F(WordfilesTest, FixturesLoadIntoTheExpectedRecords)
{
    for (const WordfileCase& c : Cases()) {
        SCOPED_TRACE(c.title);
        zvtest::TempDir folder;
        for (const auto& file : c.files)
            zvtest::WriteFile(folder.file(file.first), file.second);
        Messages().clear();
        zvLangSyntax::LoadWordfiles(wxString::FromUTF8(folder.path()));

        std::vector<std::string> expected;
        for (const std::string& name : c.reported)
            expected.push_back(LoadError(folder.file(name)));
        EXPECT_EQ(Messages(), expected);
        if (!c.languages.empty()) {
            EXPECT_EQ(Names(), c.languages);
            EXPECT_EQ(qrlThemes::ThemeLibrary::Get().GetLanguageNames(), c.languages);
        }
        const std::deque<LanguageDefinition>& languages = Languages();
        for (size_t i = 0; i < languages.size(); ++i) {
            EXPECT_EQ(languages[i].wordfilePath.substr(0, folder.path().size()), wxString::FromUTF8(folder.path()));
            EXPECT_EQ(zvLangSyntax::GetLanguageName(static_cast<int32_t>(i)), languages[i].name);
        }
        if (!c.check)
            continue;
        if (languages.empty())
            ADD_FAILURE() << "no language loaded";
        else if (c.languages.empty() || languages.size() == c.languages.size())
            c.check(languages);
    }
}

}  // namespace
