// The command table: build, accessors, the name map and the stock ids.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include <wx/defs.h>
#include <wx/filename.h>
#include <wx/translation.h>

#include "TestEnv.h"
#include "commands/zvCommandIds.h"
#include "commands/zvCommandTable.h"
#include "commands/zvStockIds.h"
#include "mo_support.h"

namespace {

const CommandEntry* Find(const wxString& identifier)
{
    for (const CommandEntry& e : GetCommandTable())
        if (e.identifier == identifier)
            return &e;
    return nullptr;
}

const CommandEntry& Entry(const wxString& identifier)
{
    const CommandEntry* e = Find(identifier);
    if (e == nullptr)
        throw std::runtime_error("no command " + identifier.ToStdString());
    return *e;
}

// Runs first in this program: nothing has built the table yet.
TEST(CommandTable, EmptyBeforeTheBuild)
{
    EXPECT_TRUE(GetCommandTable().empty());
}

TEST(CommandTable, BuildGivesEveryRowOnce)
{
    BuildCommandTable();
    BuildCommandTable();  // a second build replaces, never appends
    const CommandTable& table = GetCommandTable();
    ASSERT_EQ(964u, table.size());

    for (const CommandEntry* e : {&table.front(), &table.back()}) {
        EXPECT_TRUE(e->label.empty() && e->category.empty() && e->kind.empty() &&
                    e->code.empty() && e->description.empty() && e->menuText.empty())
            << e->identifier;
        EXPECT_EQ("999999", e->imageIndex);
        for (const wxString& s : e->shortcuts)
            EXPECT_EQ(" ", s);
    }
    EXPECT_EQ("ID_FIRST_COMMAND", table.front().identifier);
    EXPECT_EQ(29999, table.front().id);
    EXPECT_EQ("ID_LAST_COMMAND", table.back().identifier);
    EXPECT_EQ(33000, table.back().id);

    std::set<wxString> identifiers;
    for (size_t i = 0; i < table.size(); ++i) {
        const CommandEntry& e = table[i];
        EXPECT_TRUE(identifiers.insert(e.identifier).second) << e.identifier;
        if (i > 0 && i + 1 < table.size()) {
            EXPECT_TRUE(e.id >= 30000 && e.id <= 32099) << e.identifier;
        }
        for (const wxString& s : e.shortcuts)
            EXPECT_FALSE(s.empty()) << e.identifier;  // " " means no key
    }

    const CommandEntry& clip = Entry("CG_ID_VIEW_CLIPLIST");
    EXPECT_EQ(30000, clip.id);
    EXPECT_EQ("Clipboard", clip.label);
    EXPECT_EQ("View", clip.category);
    EXPECT_EQ("Check", clip.kind);
    EXPECT_EQ("C", clip.code);
    EXPECT_EQ("461", clip.imageIndex);
    EXPECT_EQ("", clip.description);
    EXPECT_EQ("Clipboard &History", clip.menuText);

    // Alias rows carry the id of the row they follow.
    EXPECT_EQ(30060, Entry("ID_EDIT_COPY1").id);
    for (const char* name : {"ID_END_OF_FILE", "ID_END_OF_FILE1", "ID_END_OF_FILE2"})
        EXPECT_EQ(31309, Entry(name).id) << name;
    EXPECT_EQ(30805, Entry("ID_VIEW_TOOLBARN").id);
    EXPECT_EQ(30805, Entry("ID_ENVIRONMENT_SELSTART").id);
}

TEST(CommandTable, PlainMenuTextAndFirstDescriptionLine)
{
    BuildCommandTable();
    const struct {
        const char* identifier;
        const char* plain;
        const char* firstLine;
    } cases[] = {
        {"CG_ID_VIEW_CLIPLIST", "Clipboard History", "Clipboard History"},
        {"CG_ID_VIEW_FILELISTDIALOG", "Hide Open File Tabs", "Show or Hide Open File Tabs"},
        {"ID_EDIT_COPYAPPEND", "Copy  Append", "Copy the selection and append it to the Clipboard"},
        {"ID_EDIT_COPY", "Copy", "Copy the selection and put it on the Clipboard"},
        {"ID_VIEW_STATUS_BAR", "Status Bar", "Show or hide the status bar"},
        {"ID_FIRST_COMMAND", "", ""},
        {"ID_FILE_MRU_FILE1", "Recent File", "Open this document"},
        {"ID_FILE_MAKECOPY", "", "Make Copy/Backup"},
        {"ID_FILE_CLOSE1", "", "Close the active document"},
        {"ID_NEXTACTIVEDOCUMENT1", "", "Switch to least active document"},
        {"ID_PROJECT_ADDTOPROJECT_FILES", "Files...", "Files..."},
        {"ID_FROM_UASCII", "ASCII Escaped Unicode to UNICODE", "ASCII Escaped Unicode to UNICODE"},
        {"ID_OPEN_FILE_UNDERCURSOR", "Open File under Cursor", "Open File under Cursor"},
        {"ID_NET_SAVEAS", "Save Remote File As...", "Dsplay remote file save as dialog"},
        {"ID_SORT_AND_MERGE_ALL_FILES", "Sort  Merge All Files", "Sort & Merge All Files"},
    };
    for (const auto& c : cases) {
        const CommandEntry& e = Entry(c.identifier);
        EXPECT_EQ(wxString(c.plain), e.GetPlainMenuText()) << c.identifier;
        EXPECT_EQ(wxString(c.firstLine), GetCommandDescriptionFirstLine(e)) << c.identifier;
    }

    // A description that begins with a line feed has an empty first line;
    // the menu text is not used then.
    CommandEntry e;
    e.menuText = "&Menu";
    e.description = "\nsecond";
    EXPECT_EQ("", GetCommandDescriptionFirstLine(e));
}

TEST(CommandTable, AppendDefaultEntriesAndDestroy)
{
    CommandTable table;
    table.AppendDefaultEntries(0);
    EXPECT_TRUE(table.empty());
    table.AppendDefaultEntries(3);
    table[1].label = "kept";
    table.AppendDefaultEntries(2);
    ASSERT_EQ(5u, table.size());
    EXPECT_EQ("kept", table[1].label);
    EXPECT_EQ(0, table[4].id);
    EXPECT_TRUE(table[4].identifier.empty());
    EXPECT_THROW(table.AppendDefaultEntries(table.max_size()), std::length_error);
    EXPECT_EQ(5u, table.size());
    DestroyCommandTable(table);
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(0u, table.capacity());
}

class TranslatedCommandTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        wxFileName::Mkdir(wxString(dir.path() + "/fr/LC_MESSAGES"), wxS_DIR_DEFAULT,
                          wxPATH_MKDIR_FULL);
        zvtest::WriteFile(dir.path() + "/fr/LC_MESSAGES/zvxcmds.mo",
                          MoFile({{"Copy", "Copier"},
                                  {"Edit", "Edition"},
                                  {"&Copy", "&Copier"},
                                  {"Copy the selection and put it on the Clipboard\nCopy",
                                   "Copier la selection\nCopier"},
                                  {"Button", "Bouton"},
                                  {"Ctrl+C", "Strg+C"}}));
        auto* translations = new wxTranslations;
        wxTranslations::Set(translations);
        translations->SetLanguage("fr");
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString(dir.path()));
        ASSERT_TRUE(translations->AddCatalog("zvxcmds"));
    }
    void TearDown() override
    {
        wxTranslations::Set(nullptr);
        BuildCommandTable();
    }

    zvtest::TempDir dir;
};

TEST_F(TranslatedCommandTable, OnlyTheVisibleTextsAreTranslated)
{
    BuildCommandTable();
    const CommandEntry& copy = Entry("ID_EDIT_COPY");
    EXPECT_EQ("Copier", copy.label);
    EXPECT_EQ("Edition", copy.category);
    EXPECT_EQ("&Copier", copy.menuText);
    EXPECT_EQ("Copier la selection", GetCommandDescriptionFirstLine(copy));
    EXPECT_EQ("Button", copy.kind);
    EXPECT_EQ("Ctrl+C", copy.shortcuts[kSchemeGnome]);
    EXPECT_EQ("ID_EDIT_COPY", copy.identifier);
    // An empty text stays empty rather than becoming the catalogue's header.
    EXPECT_EQ("", Entry("ID_EDIT_COPY1").label);
    EXPECT_EQ("", Entry("ID_FIRST_COMMAND").description);
    EXPECT_EQ(964u, GetCommandTable().size());
}

// ---------------------------------------------------------------------------

TEST(CommandNames, LookupCommandIdCases)
{
    const struct {
        const char* name;
        int32_t id;
    } cases[] = {
        {"wxID_NONE", -3},
        {"wxID_HIGHEST", 5999},
        {"WXK_F1", 340},
        {"WXK_COMMAND", 308},
        {"ID_FIRST_COMMAND", 29999},
        {"ID_LAST_COMMAND", 33000},
        {"ID_TB_COMBO_ADDRESSBAR", 30650},
        {"AFX_IDC_STRIKEOUT", AFX_IDC_STRIKEOUT},
        {"id_first_command", 0},
        {"ID_FIRST_COMMAND ", 0},
        {"30001", 30001},
        {" 42abc", 42},
        {"-5", -5},
        {"0x10", 0},
        {"", 0},
        {"4294967297", 1},
        {"99999999999999999999999", -1},
        {"-99999999999999999999999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.id, LookupCommandId(wxString::FromUTF8(c.name))) << '"' << c.name << '"';
    // A text the C library cannot convert reads as no number.
    EXPECT_EQ(0, LookupCommandId(wxString(L"\U0001F600 7")));
}

TEST(CommandNames, LookupCommandNameCases)
{
    const struct {
        int32_t id;
        const wchar_t* prefix;
        const char* name;
    } cases[] = {
        {30060, nullptr, "ID_EDIT_COPY"},
        {30060, L"", "ID_EDIT_COPY"},
        {308, nullptr, "WXK_CONTROL"},
        {308, L"WXK_COMMAND", "WXK_COMMAND"},
        {366, nullptr, "WXK_PRIOR"},
        {-3, nullptr, "wxID_NONE"},
        {30650, nullptr, "ID_TB_COMBO_ADDRESSBAR"},
        {30805, nullptr, "ID_VIEW_TOOLBARN"},
        {30805, L"ID_ENV", "ID_ENVIRONMENT_SELSTART"},
        {31309, L"ID_END_OF_FILE2", "ID_END_OF_FILE2"},
        {30060, L"wxID_", "30060"},
        {29998, nullptr, "29998"},
        {-77, nullptr, "-77"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wxString(c.name), LookupCommandName(c.id, c.prefix)) << c.id;
}

TEST(CommandNames, EveryCommandResolvesBothWays)
{
    BuildCommandTable();
    const CommandTable& table = GetCommandTable();
    ASSERT_EQ(102u + 125u + table.size(), kCommandNameCount);

    std::set<std::wstring> names;
    std::map<int32_t, wxString> firstNameOfId;
    for (size_t i = 0; i < kCommandNameCount; ++i) {
        EXPECT_TRUE(names.insert(CommandNameTable[i].name).second)
            << wxString(CommandNameTable[i].name);
        firstNameOfId.emplace(CommandNameTable[i].id, CommandNameTable[i].name);
    }

    // The command block is the command table, row for row.
    for (size_t i = 0; i < table.size(); ++i) {
        const CommandNameRow& row = CommandNameTable[102 + 125 + i];
        const CommandEntry& e = table[i];
        EXPECT_EQ(e.identifier, wxString(row.name));
        EXPECT_EQ(e.id, row.id) << e.identifier;
        EXPECT_EQ(e.id, LookupCommandId(e.identifier)) << e.identifier;
        EXPECT_EQ(e.id, LookupCommandId(LookupCommandName(e.id))) << e.identifier;
        if (firstNameOfId[e.id] == e.identifier) {
            EXPECT_EQ(e.identifier, LookupCommandName(e.id));
        }
    }
    EXPECT_EQ(wxID_ABOUT, LookupCommandId("wxID_ABOUT"));
    EXPECT_EQ(WXK_NUMPAD_DIVIDE, LookupCommandId("WXK_NUMPAD_DIVIDE"));
    EXPECT_EQ(WXK_SPECIAL20, LookupCommandId("WXK_SPECIAL20"));
}

TEST(StockIds, EighteenCommandsMapToTheToolkitsIds)
{
    const struct {
        int32_t command;
        int32_t stock;
    } cases[] = {
        {ID_APP_ABOUT, wxID_ABOUT},         {ID_APP_EXIT, wxID_EXIT},
        {ID_CONTEXT_HELP, wxID_HELP_CONTEXT}, {ID_EDIT_COPY, wxID_COPY},
        {ID_EDIT_CUT, wxID_CUT},            {ID_FIND, wxID_FIND},
        {ID_EDIT_PASTE, wxID_PASTE},        {ID_REPLACE, wxID_REPLACE},
        {ID_FILE_CLOSE, wxID_CLOSE},        {ID_FILE_CLOSEALL, wxID_CLOSE_ALL},
        {ID_FILE_MRU_FILE1, wxID_FILE1},    {ID_FILE_NEW, wxID_NEW},
        {ID_FILE_OPEN, wxID_OPEN},          {ID_FILE_REVERT, wxID_REVERT},
        {ID_FILE_SAVE, wxID_SAVE},          {ID_FILE_SAVE_AS, wxID_SAVEAS},
        {ID_HELP_INDEX, wxID_HELP_CONTENTS}, {ID_ZVXOPTIONS, wxID_PREFERENCES},
        // Everything else keeps its own id.
        {ID_FILE_SAVE_ALL, ID_FILE_SAVE_ALL}, {ID_QUICK_FIND, ID_QUICK_FIND},
        {0, 0},                             {-1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.stock, MapCommandIdToStockId(c.command)) << LookupCommandName(c.command);
    EXPECT_EQ(5015, MapCommandIdToStockId(30162));
}

} // namespace
