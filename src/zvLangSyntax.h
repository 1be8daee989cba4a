// The languages the editor knows, read from wordfiles (".zvw"): one
// process-wide table of language records, and the static queries that
// colouring, folding, brace matching and the function list ask by language
// index (position in the table, from 0; -1 is no language). Every query
// accepts any index and answers one that names no language with a fixed
// out-of-range result.
//
// The table is an immutable snapshot once published: a reload builds a new
// table and swaps it in, so that worker threads that pin the table for a run
// (zvLangSyntax::TablePin) keep reading the old one until they let it go.
#pragma once

#include <wx/colour.h>
#include <wx/string.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace qrlThemes {
class SyntaxColourSet;
}
class TemplateManager;
class TemplateGroup;

// A growable array of wide characters that always ends with a 0 element;
// an empty one holds the single 0.
using LangCharVector = std::vector<wchar_t>;

// Number of language kinds (0 none, 1 "C_LANG" ... 33 "USER_LANG").
constexpr int kLanguageKindCount = 34;
// Colour groups per language: 0 normal text, 1 comments, 2 alternate block
// comments, 3 strings, 4 numbers, 5..24 the word lists "/C1".."/C20".
constexpr int kColourGroupCount = 25;
// Bytes of a wordfile that are read; lines starting after kWordfileParseLimit
// are not parsed.
constexpr int64_t kWordfileReadLimit = 528000;
constexpr int64_t kWordfileParseLimit = 523903;
// Longest wordfile line read at once, in bytes; longer ones come in pieces.
constexpr int kWordfileLineBytes = 4096;

struct FindTemplateEntry {
    wxString findString;  // "TGFindStr = "
    wxString blockStart;  // "TGFindBStart = "
    wxString blockEnd;    // "TGFindBEnd = "
};

struct FindTemplateGroup {
    wxString name;  // "TGBegin"
    std::vector<wxString> excludes;
    std::vector<FindTemplateEntry> finds;
    std::vector<FindTemplateGroup> children;
};

struct LanguageColourGroup {
    uint8_t excluded = 0;
    wxString name;
    // Word lists, one bucket per key character: separator, line, separator,
    // line, ..., separator, 0 (separator blank; 0 in a "**" prefix line).
    std::map<uint32_t, LangCharVector> words;
    std::map<uint32_t, LangCharVector> wordsLower;  // only for "Nocase" languages
    wxColour foreground;
    wxColour background;
    uint8_t autoBackground = 1;
    int64_t fontStyle = 0;
};

struct ColumnRange {
    int32_t first = 0;
    int32_t last = 0;
};

struct LanguageDefinition {
    wxString name;
    wxString wordfilePath;
    int32_t noMultiLineStrings = 0;
    uint8_t nestBlockComments = 0;
    uint8_t foldByIndent = 0;
    uint8_t hasExcludedGroups = 0;
    uint8_t spellAsYouType = 0;
    wchar_t fileExtensions[100] = {};
    wchar_t fileNames[128] = {};
    wchar_t blockCommentOn[20] = {};
    wchar_t blockCommentOnAlt[20] = {};
    wchar_t blockCommentOff[20] = {};
    wchar_t blockCommentOffAlt[20] = {};
    int32_t blockCommentOnLength = 0;
    int32_t blockCommentOnAltLength = 0;
    int32_t blockCommentOffLength = 0;
    int32_t blockCommentOffAltLength = 0;
    wchar_t lineComment[6] = {};
    wchar_t lineCommentAlt[6] = {};
    uint8_t lineCommentPrecedingChars[256];
    uint8_t lineCommentPrecedingCharsAlt[256];
    ColumnRange lineCommentColumns[5];
    ColumnRange lineCommentColumnsAlt[5];
    wchar_t commentStartChars[27] = {};
    int64_t commentStartCharCount = 0;
    wchar_t stringChars[3] = {L'1', L'\'', L'"'};
    wchar_t escapeChar = 0;
    wchar_t stringLiteralPrefix = 0;
    uint8_t stringCharIsWord[2] = {};
    int32_t stringCharWordGroup[2] = {};
    LangCharVector delimiters{0};
    wchar_t markerOpen[5] = {};
    wchar_t markerClose[5] = {};
    uint8_t caseSensitive = 1;
    LangCharVector openCommentFoldStrings{0};
    LangCharVector closeCommentFoldStrings{0};
    LangCharVector functionStrings[6] = {{0}, {0}, {0}, {0}, {0}, {0}};
    LangCharVector memberString{0};
    LangCharVector variableString{0};
    LangCharVector indentStrings{0};
    LangCharVector unindentStrings{0};
    LangCharVector ignoreStringsSOL{0};
    LangCharVector indentStringsSOL{0};
    LangCharVector openBraceStrings{0};
    LangCharVector closeBraceStrings{0};
    LangCharVector openFoldStrings{0};
    LangCharVector closeFoldStrings{0};
    LangCharVector ignoreFoldStrings{0};
    int32_t wordListCount = 0;
    std::vector<LanguageColourGroup> colourGroups;
    std::vector<FindTemplateGroup> findGroups;

    LanguageDefinition();
    // Every field to its default (see the wordfile parser); false only when
    // memory for the vectors cannot be had (logged).
    bool Reset();
};

// The process-wide table: one snapshot of the languages of one folder.
struct LanguageTable {
    std::deque<LanguageDefinition> languages;  // deque: records never move while the parser fills them
    std::vector<int32_t> languageKinds;         // read and written through KindAt/SetKindAt
    uint32_t languageCount = 0;
    int32_t kindLanguage[kLanguageKindCount];
    int32_t hostsEmbeddedLanguages[kLanguageKindCount];

    LanguageTable();
};

// What the line scanners need of a language, filled by GetSyntaxInfo.
struct SyntaxInfo {
    int32_t scanState[2] = {0, 0};
    wchar_t escapeChar = 0;
    wchar_t stringLiteralPrefix = 0;
    wchar_t lineContinuationChar = 0;
    const wchar_t* lineComment = nullptr;
    const wchar_t* lineCommentAlt = nullptr;
    const wchar_t* blockCommentOn = nullptr;
    const wchar_t* blockCommentOff = nullptr;
    const wchar_t* blockCommentOnAlt = nullptr;
    const wchar_t* blockCommentOffAlt = nullptr;
    int32_t blockCommentOnLength = 0;
    int32_t blockCommentOffLength = 0;
    int32_t blockCommentOnAltLength = 0;
    int32_t blockCommentOffAltLength = 0;
    const uint8_t* lineCommentPrecedingChars = nullptr;
    const uint8_t* lineCommentPrecedingCharsAlt = nullptr;
    const ColumnRange* lineCommentColumns = nullptr;
    const ColumnRange* lineCommentColumnsAlt = nullptr;
    const wchar_t* strings = nullptr;
};

// Lists that GetStringListItem walks.
enum StringListKind : int32_t {
    StringListFold = 0,
    StringListCommentFold = 1,
    StringListIgnoreFold = 2,
    StringListIndent = 3,
};

// One entry of the colour-group copy that the settings dialog edits.
struct ColourGroupSnapshot {
    wxString name;
    wxColour foreground;
    wxColour background;
    bool autoBackground = false;
    int64_t fontStyle = 0;
};

class zvLangSyntax {
public:
    // ---- the table (lifetime, snapshots) -----------------------------------
    // Keeps the current table alive for this thread while it lives: queries
    // made on this thread read the pinned table even when the GUI thread
    // reloads the wordfiles meanwhile. Worker threads hold one per run.
    class TablePin {
    public:
        TablePin();
        ~TablePin();
        TablePin(const TablePin&) = delete;
        TablePin& operator=(const TablePin&) = delete;

    private:
        std::shared_ptr<const LanguageTable> m_table;
        const LanguageTable* m_previous;
    };

    // The table this thread reads: the table being built by a load running
    // on this thread, else its pinned table, else the current one.
    static const LanguageTable& Table();
    // The table that the parser appends to: the one being built by a load
    // on this thread, else the current one (tests parse files directly).
    static LanguageTable& WritableTable();
    // The current table as a shared snapshot.
    static std::shared_ptr<const LanguageTable> Snapshot();
    // Kind of language i, read and written atomically: the language pick
    // fills kinds in while workers read them.
    static int32_t KindAt(const LanguageTable& table, uint32_t index);
    static void SetKindAt(LanguageTable& table, uint32_t index, int32_t kind);
    // A load on this thread builds a fresh table (WritableTable() and
    // Table() answer with it) and publishes it at the end in one swap.
    static void BeginTableBuild();
    static void PublishTableBuild();

    // ---- language table ------------------------------------------------------
    static void ClearLanguages();
    static void ReadSettings();
    static void Init();
    static bool IsValidLanguage(int32_t language);
    // The record of a language, null for an index that names none; valid
    // while this thread reads the same table.
    static const LanguageDefinition* LanguageAt(int32_t language);
    static int32_t FindLanguage(const wxString& name);
    static wxString GetLanguageName(int32_t language);
    static wxString GetWordfilePath(int32_t language);
    static const std::deque<LanguageDefinition>& GetLanguageTable();
    static wxString GetTemplateFileName(const LanguageDefinition& language);
    static TemplateGroup* FindLanguageTemplates(TemplateManager* manager, int32_t language);
    // One line of a wordfile held in memory (bytes ended by a 0): -1 at the
    // end, else the line's length; offset moves past the line and its end.
    // output must hold kWordfileLineBytes + 2 characters.
    static int64_t ReadWordfileLine(const char* text, wchar_t* output, int64_t& offset);
    static void ReadCharacterSet(const wchar_t* text, uint8_t table[256]);
    static bool GetDisableMultiLineStrings();

    // ---- record defaults ------------------------------------------------------
    static wxColour GetDefaultGroupColour(int32_t group);
    static wxString GetDefaultGroupName(int32_t group);

    // ---- wordfile parser ------------------------------------------------------
    static bool ParseWordfile(const wxString& path);
    static void ParseColumnRanges(const wchar_t* text, ColumnRange ranges[5]);
    static bool ParseTGLine(std::vector<FindTemplateGroup>& findGroups, const wchar_t* line);
    // Clears the stack of open function-list groups (at every language line
    // and file start, so that one unclosed group cannot leak into others).
    static void ResetTGStack();

    // ---- folder loading and language pick -------------------------------------
    static void LoadWordfiles(const wxString& folder);
    static int32_t PickLanguageForFile(const wxString& path);
    // Where LoadWordfiles reports a bad file; by default a message box. Tests
    // set a collector. Returns the previous reporter.
    using ErrorReporter = void (*)(const wxString& message);
    static ErrorReporter SetErrorReporter(ErrorReporter reporter);

    // ---- syntax queries --------------------------------------------------------
    static int32_t GetLanguageKind(int32_t language);
    static bool IsTagLanguage(int32_t language);
    static bool IsHTMLLanguage(int32_t language);
    static bool IsXMLLanguage(int32_t language);
    static bool IsPythonLanguage(int32_t language);
    static bool IsMarkdownLanguage(int32_t language);
    static bool IsJSONLanguage(int32_t language);
    static bool IsLatexLanguage(int32_t language);
    static bool IsCaseSensitive(int32_t language);
    static bool HasNestedBlockComments(int32_t language);
    static bool IsFoldByIndent(int32_t language);
    static bool IsSpellAsYouType(int32_t language);
    static bool AllowsMultiLineStrings(int32_t language);
    static bool IsStringCharListed(int32_t selector, int32_t language);
    static int32_t GetStringCharGroup(int32_t selector, int32_t language);
    static const wchar_t* GetDelimiters(int32_t language);
    static const wchar_t* GetLineComment(int32_t language);
    static const wchar_t* GetOpenCommentFoldStrings(int32_t language);
    static const wchar_t* GetCloseCommentFoldStrings(int32_t language);
    static const wchar_t* GetMarkerOpenChars(int32_t language);
    static const wchar_t* GetMarkerCloseChars(int32_t language);
    static const wchar_t* GetFunctionString(int32_t number, int32_t language);
    static const wchar_t* GetCommentStartChars(int32_t language);
    static int64_t GetCommentStartCharCount(int32_t language);
    static void GetBlockComments(int32_t language, const wchar_t** on = nullptr, int32_t* onLength = nullptr,
                                 const wchar_t** off = nullptr, int32_t* offLength = nullptr,
                                 const wchar_t** onAlt = nullptr, int32_t* onAltLength = nullptr,
                                 const wchar_t** offAlt = nullptr, int32_t* offAltLength = nullptr);
    static void GetSyntaxInfo(int32_t language, SyntaxInfo& info);
    // Buffers of at least 128 characters.
    static bool GetBracePair(int32_t language, int32_t pair, wchar_t* open, wchar_t* close);
    static bool GetStringListItem(int32_t language, int32_t item, wchar_t* output, bool open, StringListKind kind);
    static bool GetFindTemplateGroups(int32_t language, std::vector<FindTemplateGroup>& groups);
    static FindTemplateGroup& FindOrAddFindTemplateGroup(const std::vector<wxString>& path,
                                                         std::vector<FindTemplateGroup>& groups);

    // ---- colour groups --------------------------------------------------------
    static int32_t GetGroupCount(int32_t language);
    static wxColour GetGroupForeground(const qrlThemes::SyntaxColourSet* theme, int32_t language, int32_t group);
    static wxColour GetGroupBackground(const qrlThemes::SyntaxColourSet* theme, int32_t language, int32_t group);
    static int64_t GetGroupFontStyle(const qrlThemes::SyntaxColourSet* theme, int32_t language, int32_t group);
    static bool IsGroupAutoBackground(int32_t language, int32_t group);
    static bool HasExcludedGroups(int32_t language);
    static bool IsGroupExcluded(int32_t language, int32_t group);
    static wxString GetGroupName(int32_t language, int32_t group);
    static int32_t FindGroupByName(const qrlThemes::SyntaxColourSet* theme, int32_t language, const wchar_t* name);
    static bool SnapshotColourGroups(std::vector<ColourGroupSnapshot>& groups);

    // ---- keyword lookups ------------------------------------------------------
    static const wchar_t* GetWordList(int32_t language, int32_t group, uint32_t key, bool lower);
    static bool GetWordStyle(const qrlThemes::SyntaxColourSet* theme, const wchar_t* token, int64_t length,
                             int32_t language, wxColour& foreground, wxColour& background, int64_t& fontStyle);
    static int32_t FindWordGroup(const wchar_t* token, int64_t length, int32_t language);
    static const wchar_t* FindWordSpelling(const wchar_t* token, int64_t length, int32_t language);
    static bool CollectWords(int32_t language, const wchar_t* select, std::vector<wchar_t>& output);

    // ---- kept for callers of the document model ----------------------------
    // The language of a file by its path (the pick, under the name the
    // document model calls it by).
    static int32_t DetectLanguageForPath(const wxString& path) { return PickLanguageForFile(path); }
};
