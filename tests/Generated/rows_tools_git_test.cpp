// External tool, printing, open-files, editing-aid and Git settings through
// the real store and real files: first-start defaults and an untouched save,
// every row round-tripping byte for byte, the value rules applied at load,
// the parallel bookmark column lists and the cap on bookmark line texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "Generated/zvFileState.h"
#include "SettingsTestKit.h"
#include "TestEnv.h"

namespace {

class ToolsGitRows : public zvtest::SettingsFilesTest {
protected:
    // A main file holding the version line and the given sections.
    zvConfig* LoadMain(const std::string& body)
    {
        zvConfig::DeleteInstance();
        zvtest::WriteFile(MainFile(), "[Settings]\nConfig Version=5\n" + body);
        return zvConfig::Get();
    }

    zvConfig* Reopen()
    {
        zvConfig::DeleteInstance();
        return zvConfig::Get();
    }
};

wxString B(bool v) { return v ? "true" : "false"; }
wxString I(int64_t v) { return wxString::Format("%lld", static_cast<long long>(v)); }
wxString L(const wxArrayString& v) { return wxString::Format("%zu:", v.size()) + wxJoin(v, '|', 0); }

wxArrayString List(std::initializer_list<const char*> items)
{
    wxArrayString out;
    for (const char* item : items)
        out.Add(wxString::FromUTF8(item));
    return out;
}

struct Expected {
    const char* what;
    std::function<wxString(const zvConfig&)> actual;
    wxString value;
};

TEST_F(ToolsGitRows, FirstStartGetsTheStatedDefaults)
{
    const std::vector<Expected> cases = {
        {"FileCompareOption", [](const zvConfig& c) { return I(c.m_FileCompareOption); }, "0"},
        {"CtagParameter", [](const zvConfig& c) { return c.m_CtagParameter; }, ""},
        {"FormattingOptions", [](const zvConfig& c) { return L(c.m_FormattingOptions); }, "0:"},
        {"Persistent Highlight All", [](const zvConfig& c) { return B(c.m_PersistentHighlightAll); }, "true"},
        {"RdbLeftMargin", [](const zvConfig& c) { return B(c.m_RdbLeftMargin); }, "true"},
        {"SpecifyMargin", [](const zvConfig& c) { return c.m_SpecifyMargin; }, "4"},
        {"HangingIndent", [](const zvConfig& c) { return c.m_HangingIndent; }, "4"},
        {"RightMarginValue", [](const zvConfig& c) { return c.m_RightMarginValue; }, "80"},
        {"Bookmark string", [](const zvConfig& c) { return L(c.m_BookmarkString); }, "0:"},
        {"PlaceListsColumnsWidth", [](const zvConfig& c) { return L(c.m_PlaceListsColumnsWidth); },
         "5:200|200|65|120|0"},
        {"XmlManagerColumnsWidth", [](const zvConfig& c) { return L(c.m_XmlManagerColumnsWidth); }, "2:100|100"},
        {"Selection On Focus", [](const zvConfig& c) { return B(c.m_SelectionOnFocus); }, "true"},
        {"LastEncoding", [](const zvConfig& c) { return I(c.m_LastEncoding); }, "4"},
        {"Page Break Char", [](const zvConfig& c) { return I(c.m_PageBreakChar); }, "12"},
        {"Restore Settings", [](const zvConfig& c) { return B(c.m_RestoreSettings); }, "true"},
        {"Print Settings/Name", [](const zvConfig& c) { return c.m_PrintSettings_Name; }, ""},
        {"Paper", [](const zvConfig& c) { return I(c.m_Paper); }, "1"},
        {"Orientation", [](const zvConfig& c) { return I(c.m_Orientation); }, "1"},
        {"Page Left Margin", [](const zvConfig& c) { return I(c.m_PageLeftMargin); }, "1000"},
        {"Page Bottom Margin", [](const zvConfig& c) { return I(c.m_PageBottomMargin); }, "1000"},
        {"Page Scale Inch", [](const zvConfig& c) { return B(c.m_PageScaleInch); }, "true"},
        {"Page Height", [](const zvConfig& c) { return I(c.m_PageHeight); }, "1"},
        {"DialogTempOnOff", [](const zvConfig& c) { return B(c.m_DialogTempOnOff); }, "true"},
        {"Multi caret mode", [](const zvConfig& c) { return B(c.m_MultiCaretMode); }, "true"},
        {"Open Files List 9", [](const zvConfig& c) { return L(c.m_OpenFilesList9); }, "0:"},
        {"Document Map Font Size", [](const zvConfig& c) { return I(c.m_DocumentMapFontSize); }, "3"},
        {"Document Map Show Code Folding",
         [](const zvConfig& c) { return B(c.m_DocumentMapShowCodeFolding); }, "false"},
        {"Json AutoParse Threshold", [](const zvConfig& c) { return I(c.m_JsonAutoParseThreshold); }, "200"},
        {"Default New File Extension", [](const zvConfig& c) { return c.m_DefaultNewFileExtension; }, "txt"},
        {"Base64 Encode Width", [](const zvConfig& c) { return I(c.m_Base64EncodeWidth); }, "76"},
        {"Is MR default Git merge tool", [](const zvConfig& c) { return B(c.m_IsMRDefaultGitMergeTool); }, "false"},
        {"Run first scanning", [](const zvConfig& c) { return B(c.m_RunFirstScanning); }, "true"},
        {"Get revoke and invoke if auth failed",
         [](const zvConfig& c) { return B(c.m_GetRevokeAndInvokeIfAuthFailed); }, "true"},
        {"Git review mode", [](const zvConfig& c) { return B(c.m_GitReviewMode); }, "true"},
        {"Git show stage confirmation dialog",
         [](const zvConfig& c) { return I(c.m_GitShowStageConfirmationDialog); }, "1"},
        {"Git Confirm Rebase", [](const zvConfig& c) { return B(c.m_GitConfirmRebase); }, "true"},
        {"Git SSH Plink First Run", [](const zvConfig& c) { return B(c.m_GitSSHPlinkFirstRun); }, "true"},
    };
    zvConfig* cfg = zvConfig::Get();
    ASSERT_NE(cfg, nullptr);
    for (const auto& c : cases)
        EXPECT_EQ(c.actual(*cfg), c.value) << c.what;
}

// Defaults are never written: a first start that saves leaves none of these
// sections in either file (a missing key reads as its default anyway).
TEST_F(ToolsGitRows, UntouchedSaveWritesNoneOfTheseKeys)
{
    zvConfig* cfg = zvConfig::Get();
    ASSERT_TRUE(cfg->SaveToDisk());
    const std::string main = zvtest::ReadFile(MainFile());
    const std::string vol = zvtest::ReadFile(VolatileFile());
    for (const char* section : {"[Compare]", "[HtmlTidy]", "[XmlLint]", "[Astyle]", "[AStyle]", "[Ctag]",
                                "[ReformattingOptions]", "[Print Settings]", "[Files]", "[GITSettings]",
                                "[Upgrade History]"})
        EXPECT_EQ(main.find(section), std::string::npos) << section << "\n" << main;
    for (const char* section : {"[BookMarks]", "[PlacesSplit]", "[XmlManager]", "[AddressBar]"})
        EXPECT_EQ(vol.find(section), std::string::npos) << section << "\n" << vol;
    for (const char* key : {"Persistent Highlight All", "Multi caret mode", "Base64 Encode Width",
                            "Git SSH Plink First Run", "LastEncoding"})
        EXPECT_EQ(main.find(key), std::string::npos) << key;
}

// Every row of this group at a value other than its default: the save, a
// fresh load and a second save give the same members and the same bytes.
// Values are picked so that no load rule needs to change them.
void SetNonDefault(bool& field, const char* def) { field = std::string(def) != "true"; }
void SetNonDefault(int32_t& field, const char* def) { field = static_cast<int32_t>(std::stol(def)) + 7; }
void SetNonDefault(uint8_t& field, const char*) { field = 0x41; }
void SetNonDefault(uint32_t& field, const char*) { field = 1252; }
void SetNonDefault(wxString& field, const char*) { field = wxString::FromUTF8("a|b:c \xC3\xBC /x y"); }
void SetNonDefault(wxArrayString& field, const char*)
{
    field = List({"/home/u/a b.txt", "acct|sftp://h/x", "", "***WELCOME_PAGE***", "1", "0", "T", "\xE2\x82\xAC"});
}

TEST_F(ToolsGitRows, EveryRowRoundTripsByteForByte)
{
    zvConfig* cfg = zvConfig::Get();
#define ZV_SETTING(kind, member, section, key, def, aux1, aux2, file) SetNonDefault(cfg->member, def);
#include "Generated/rows/tools_git.def"
#undef ZV_SETTING
    // the counts stay within their lists of eight
    cfg->m_GitExcludePathsCount = 3;
    cfg->m_GitMainPathsCount = 8;
    ASSERT_TRUE(cfg->SaveToDisk());
    const std::string main1 = zvtest::ReadFile(MainFile());
    const std::string vol1 = zvtest::ReadFile(VolatileFile());

    cfg = Reopen();
    // each member holds again what was set before the save
#define ZV_SETTING(kind, member, section, key, def, aux1, aux2, file)                      \
    {                                                                                     \
        auto want = cfg->member;                                                          \
        SetNonDefault(want, def);                                                         \
        if (std::string(#member).find("PathsCount") == std::string::npos) {              \
            EXPECT_TRUE(want == cfg->member) << #member;                                  \
        }                                                                                 \
    }
#include "Generated/rows/tools_git.def"
#undef ZV_SETTING
    EXPECT_EQ(cfg->m_GitExcludePathsCount, 3);
    EXPECT_EQ(cfg->m_GitMainPathsCount, 8);

    ASSERT_TRUE(cfg->SaveToDisk());
    EXPECT_EQ(zvtest::ReadFile(MainFile()), main1);
    EXPECT_EQ(zvtest::ReadFile(VolatileFile()), vol1);
}

TEST_F(ToolsGitRows, SectionAndKeyAreReadWhereTheyBelong)
{
    // "FormattingOptions" is named under "AStyle" but shares the group of the
    // other formatter keys; "Git SSH Plink First Run" counts only in
    // "Settings".
    zvConfig* cfg = LoadMain(
        "[Astyle]\nMaxIndent=40\nFormattingOptions=31|30|30|31|32|30|31\n"
        "[GITSettings]\nGit SSH Plink First Run=false\nGit Path=2F7573722F62696E\n");
    EXPECT_EQ(cfg->m_MaxIndent, 40);
    EXPECT_EQ(L(cfg->m_FormattingOptions), "7:1|0|0|1|2|0|1");
    EXPECT_TRUE(cfg->m_GitSSHPlinkFirstRun);
    EXPECT_EQ(cfg->m_GitPath, "/usr/bin");

    cfg = LoadMain("Git SSH Plink First Run=false\n");
    EXPECT_FALSE(cfg->m_GitSSHPlinkFirstRun);
}

TEST_F(ToolsGitRows, PageBreakCharAndLastEncodingTakeEveryText)
{
    struct Case { const char* stored; int pageBreak; int64_t encoding; };
    const Case cases[] = {
        {nullptr, 12, 4},  // both missing
        {"0x0c", 12, 4},   // "0x0c" is no decimal number: the encoding falls back to UTF-8
        {"c", 12, 4},
        {"C", 12, 4},
        {"", 12, 4},  // no number: the defaults
        {"FF", 255, 4},
        {"100", 12, 100},  // beyond a byte: its default, not the low 8 bits
        {"zz", 12, 4},
        {"0", 0, 4},
        {"12abc", 12, 12},  // hex reads all five digits, beyond a byte
        {"-1", 12, 0xFFFFFFFF},  // no byte; the encoding keeps the 32 bits of -1
    };
    for (const Case& c : cases) {
        const std::string body = c.stored
            ? std::string("LastEncoding=") + c.stored + "\n[Print Settings]\nPage Break Char=" + c.stored + "\n"
            : std::string();
        zvConfig* cfg = LoadMain(body);
        const char* what = c.stored ? c.stored : "(missing)";
        EXPECT_EQ(cfg->m_PageBreakChar, c.pageBreak) << what;
        EXPECT_EQ(static_cast<int64_t>(cfg->m_LastEncoding), c.encoding) << what;
    }
}

// Values that code divides by or sizes with are brought into range at load;
// values in range stay as stored.
TEST_F(ToolsGitRows, LoadRulesBringSizesIntoRange)
{
    struct Case { const char* body; int32_t base64, threshold, excludeCount, mainCount; };
    const Case cases[] = {
        {"", 76, 200, 0, 0},
        {"Base64 Encode Width=0\nJson AutoParse Threshold=-5\n", 76, 0, 0, 0},
        {"Base64 Encode Width=-3\nJson AutoParse Threshold=0\n", 76, 0, 0, 0},
        {"Base64 Encode Width=abc\nJson AutoParse Threshold=abc\n", 76, 200, 0, 0},
        {"Base64 Encode Width=1\nJson AutoParse Threshold=4096\n", 1, 4096, 0, 0},
        {"[GITSettings]\nGit Exclude Paths=61|62\nGit Exclude paths count=5\n"
         "Git Main Paths=61\nGit Main paths count=-2\n",
         76, 200, 2, 0},
        {"[GITSettings]\nGit Exclude Paths=61|62|63\nGit Exclude paths count=2\n"
         "Git Main paths count=1\n",
         76, 200, 2, 0},
    };
    for (const Case& c : cases) {
        zvConfig* cfg = LoadMain(c.body);
        EXPECT_EQ(cfg->m_Base64EncodeWidth, c.base64) << c.body;
        EXPECT_EQ(cfg->m_JsonAutoParseThreshold, c.threshold) << c.body;
        EXPECT_EQ(cfg->m_GitExcludePathsCount, c.excludeCount) << c.body;
        EXPECT_EQ(cfg->m_GitMainPathsCount, c.mainCount) << c.body;
    }
}

// The three column lists are parallel: items lost from the end of one (the
// stored list form drops trailing empty items) come back as empty items, so
// every column has a title, a width and a shown flag.
TEST_F(ToolsGitRows, BookmarkColumnListsStayParallel)
{
    zvtest::WriteFile(MainFile(), "[Settings]\nConfig Version=5\n");
    zvtest::WriteFile(VolatileFile(),
                      "[Settings]\nConfig Version=5\n[BookMarks]\n"
                      "Bookmark string=204C696E65|20436F6C|204E616D65\nBookmark width=3830\n");
    zvConfig* cfg = zvConfig::Get();
    EXPECT_EQ(L(cfg->m_BookmarkString), "3: Line| Col| Name");
    EXPECT_EQ(L(cfg->m_BookmarkWidth), "3:80||");
    EXPECT_EQ(L(cfg->m_BookmarkShow), "3:||");
}

// A column whose title and shown flag are empty still has its width, so it
// comes back whole.
TEST_F(ToolsGitRows, EmptyLastItemsSurviveSaveAndLoad)
{
    zvConfig* cfg = zvConfig::Get();
    cfg->m_BookmarkString = List({" Line", " Col", ""});
    cfg->m_BookmarkWidth = List({"80", "40", "25"});
    cfg->m_BookmarkShow = List({"T", "F", ""});
    // a choice item left without a selection at the end
    cfg->m_FormattingOptions = List({"1", "0", "0", "1", "2", "", ""});
    ASSERT_TRUE(cfg->SaveToDisk());
    const std::string vol1 = zvtest::ReadFile(VolatileFile());
    const std::string main1 = zvtest::ReadFile(MainFile());

    cfg = Reopen();
    EXPECT_EQ(L(cfg->m_BookmarkString), "3: Line| Col|");
    EXPECT_EQ(L(cfg->m_BookmarkWidth), "3:80|40|25");
    EXPECT_EQ(L(cfg->m_BookmarkShow), "3:T|F|");
    EXPECT_EQ(L(cfg->m_FormattingOptions), "7:1|0|0|1|2||");

    ASSERT_TRUE(cfg->SaveToDisk());
    EXPECT_EQ(zvtest::ReadFile(VolatileFile()), vol1);
    EXPECT_EQ(zvtest::ReadFile(MainFile()), main1);
}

TEST_F(ToolsGitRows, ColumnListsChangedUnevenlyAreSavedParallel)
{
    zvConfig* cfg = zvConfig::Get();
    cfg->m_BookmarkString = List({" Line", " Col", " Name"});
    cfg->m_BookmarkWidth = List({"80"});
    ASSERT_TRUE(cfg->SaveToDisk());
    EXPECT_EQ(cfg->m_BookmarkWidth.size(), 3u);
    EXPECT_EQ(cfg->m_BookmarkShow.size(), 3u);
    cfg = Reopen();
    EXPECT_EQ(L(cfg->m_BookmarkWidth), "3:80||");
}

// A bookmark set in a very long line keeps only the start of that line's
// text, so the volatile file stays small.
TEST_F(ToolsGitRows, BookmarkLineTextsAreCapped)
{
    const wxString longLine(wxUniChar(0x20AC), 1000000);  // three UTF-8 bytes each
    Bookmark b;
    b.name = "mark";
    b.text = longLine;
    b.line = 1;

    Bookmark parsed;
    parsed.Parse(BookmarkToText(b));
    EXPECT_EQ(parsed.text, longLine.Left(Bookmark::kMaxTextChars));
    EXPECT_EQ(parsed.name, "mark");
    EXPECT_EQ(parsed.line, 1);

    // a long text already in a file is cut when read
    wxString stored = "6D61726B:";
    for (int i = 0; i < 1000; ++i)
        stored += "41";
    stored += ":7:0";
    Bookmark fromFile;
    fromFile.Parse(stored);
    EXPECT_EQ(fromFile.text, wxString('A', Bookmark::kMaxTextChars));
    EXPECT_EQ(fromFile.line, 7);

    zvConfig* cfg = zvConfig::Get();
    cfg->m_bookmarks["/data/one-line.txt"] = BookmarkList{b, b};
    ASSERT_TRUE(cfg->SaveToDisk());
    EXPECT_LT(zvtest::ReadFile(VolatileFile()).size(), 8192u);

    cfg = Reopen();
    ASSERT_EQ(cfg->m_bookmarks["/data/one-line.txt"].size(), 2u);
    EXPECT_EQ(cfg->m_bookmarks["/data/one-line.txt"][1].text, longLine.Left(Bookmark::kMaxTextChars));
}

} // namespace
