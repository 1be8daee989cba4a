// The options record of every search and replacement, and the two small
// interfaces the searches talk to: Abortable (cancellation and message boxes)
// and Findable (receiver of found ranges).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "zvLegacyREFind.h"

class zvView;

// One function-list hit.
struct FUNCTIONLIST_ENTRY {
    std::wstring title;
    std::wstring name;
    std::wstring path;
    uint64_t firstLine = 0;
    uint64_t line = 0;
    int64_t startOffset = 0;
    int64_t lineStartOffset = 0;
    std::vector<FUNCTIONLIST_ENTRY> children;
};

// One search of a function-list group.
struct FUNCTIONLIST_PATTERN {
    std::wstring findString;
    std::wstring blockStart;
    std::wstring blockEnd;
};

// One function-list group of a language.
struct FUNCTIONLIST_GROUP {
    std::wstring title;
    std::vector<std::wstring> excludes;
    std::vector<FUNCTIONLIST_PATTERN> patterns;
    std::vector<FUNCTIONLIST_GROUP> groups;
};

// The flag word.
namespace FindFlags {
constexpr uint64_t Recursive = 0x1;
constexpr uint64_t OutputWin = 0x2;
constexpr uint64_t MatchCase = 0x4;
constexpr uint64_t RegExp = 0x8;
constexpr uint64_t MatchWord = 0x10;
constexpr uint64_t LogChanges = 0x20;
constexpr uint64_t Unicode = 0x40;
constexpr uint64_t PreserveCase = 0x80;
constexpr uint64_t FilesListed = 0x100;
constexpr uint64_t InOpenFiles = 0x200;
constexpr uint64_t ProjFiles = 0x400;
constexpr uint64_t SolFiles = 0x800;
constexpr uint64_t Rewind = 0x2000;
constexpr uint64_t FindInDoc = 0x4000;
constexpr uint64_t Select = 0x8000;
constexpr uint64_t ListLines = 0x10000;
constexpr uint64_t Up = 0x20000;
constexpr uint64_t CountAll = 0x40000;
constexpr uint64_t ReplaceFromTop = 0x80000;
constexpr uint64_t ReplaceOnce = 0x100000;
constexpr uint64_t All = 0x200000;
constexpr uint64_t FindInFiles = 0x400000;
constexpr uint64_t SelectText = 0x1000000;
constexpr uint64_t ReplaceInFiles = 0x2000000;
constexpr uint64_t PollAbort = 0x4000000;          // ask the abort source at every block end
constexpr uint64_t HighlightAll = 0x10000000;
constexpr uint64_t SearchAscii = 0x40000000;
constexpr uint64_t AutoUnhide = 0x80000000;
constexpr uint64_t AllFiles = 0x100000000;
constexpr uint64_t MatchFilesIfNotFound = 0x200000000;
constexpr uint64_t FavFiles = 0x400000000;
constexpr uint64_t CollectOnly = 0x800000000;
constexpr uint64_t AskBeforeAbort = 0x1000000000;  // ask before aborting a conversion
constexpr uint64_t BigTailBlocks = 0x2000000000;
constexpr uint64_t IgnoreHiddenSubDirs = 0x10000000000;
constexpr uint64_t SearchInColumn = 0x20000000000;
constexpr uint64_t FromSelectionStart = 0x100000000000;
constexpr uint64_t NoEndPrompt = 0x200000000000;
constexpr uint64_t DisplayLinesDoNotMatch = 0x400000000000;
constexpr uint64_t IgnoreDirs = 0x800000000000;
constexpr uint64_t FunctionList = 0x1000000000000;
constexpr uint64_t LineEndsAdapted = 0x2000000000000;
} // namespace FindFlags

// Regular-expression kinds (`regexType`).
enum : int32_t {
    REGEX_PERL = 0,
    REGEX_UNIX = 1,
    REGEX_LEGACY = 2,
};

class FindOptions {
public:
    FindOptions();
    FindOptions(const FindOptions& other);
    FindOptions& operator=(const FindOptions& other);
    ~FindOptions();

    // Back to a default-constructed record.
    void Reset();

    // Texts.
    void SetFindText(const wchar_t* text);
    void SetFindString(const wxString& text);
    void AssignFindString(const std::wstring& text);
    std::wstring GetFindString() const { return findText; }
    void SetReplaceText(const wchar_t* text);
    void SetReplaceString(const wxString& text);
    void AssignReplaceString(const std::wstring& text);
    std::wstring GetReplaceString() const { return replaceText; }
    void SetEncoding(int32_t id) { encoding = id; }
    int32_t GetEncoding() const { return encoding; }

    // The texts in the bytes of `encoding`, cached until the text or the
    // encoding changes. Empty when the text cannot be encoded.
    std::string GetFindBytes();
    std::string GetFindBytesIn(int32_t id);
    std::string GetReplaceBytes();
    std::string GetReplaceBytesIn(int32_t id);

    // The texts read as pairs of hexadecimal digits; a character that is not
    // a hexadecimal digit counts as 0, an odd last digit is the high nibble.
    std::vector<uint8_t> GetFindHexBytes();
    std::vector<uint8_t> GetReplaceHexBytes();
    std::vector<uint8_t> GetHexBytes() { return GetFindHexBytes(); }

    // Allocates the compiled arrays (kRegexElementCount elements and
    // kReplacementItemCount items) when the record has none.
    void AllocateCompiled();
    bool HasCompiledPattern() const { return elements != nullptr; }

    bool HasFlag(uint64_t flag) const { return (flags & flag) != 0; }
    void SetFlag(uint64_t flag, bool on = true) { flags = on ? (flags | flag) : (flags & ~flag); }

    // ---- fields, in the record's order ----
    uint8_t hex = 0;
    uint8_t replaceInFiles = 0;
    uint8_t noRewind = 0;
    uint64_t flags = 0;
    std::unique_ptr<RegexElement[]> elements;
    uint32_t elementCount = 0;
    std::unique_ptr<ReplacementItem[]> replacementItems;
    uint32_t replacementItemCount = 0;
    int32_t regexType = 0;
    uint8_t compileOnScan = 1;
    uint32_t matchLength = 0;
    uint32_t scope = 0;
    uint32_t columnFrom = 0;
    uint32_t columnTo = 0xFFFFFFFFu;
    std::wstring fileTypes;
    std::wstring directory;
    uint8_t reservedByte = 0;
    int32_t stepCount = 0;             // blocks per progress step; below 1: from the file length
    uint32_t fileCount = 0;
    uint32_t matchCount = 0;
    uint32_t nonMatchingLineCount = 0;
    uint8_t reservedByte2 = 0;
    std::wstring currentPath;
    int32_t searchId = -1;
    int64_t positionCount = 0;
    std::unique_ptr<int64_t[]> positions;
    uint64_t lineCount = 0;            // not copied
    uint32_t lineTerminator = 1;
    std::vector<FUNCTIONLIST_ENTRY> functionEntries;
    int64_t scanStart = 0;
    int64_t scanEnd = INT64_MAX;
    wxString extraText;
    std::wstring findText;
    std::string findBytes;             // cache, not copied
    std::wstring findBytesSource;      // cache, not copied
    std::wstring replaceText;
    std::string replaceBytes;          // cache, not copied
    std::wstring replaceBytesSource;   // cache, not copied
    int32_t encoding = 4;
    int32_t findBytesEncoding = 0;
    int32_t replaceBytesEncoding = 0;
    FUNCTIONLIST_GROUP functionGroup;
    std::vector<FUNCTIONLIST_GROUP> functionGroups;
    int64_t replacedBeforeCount = 0;   // replacements before the search start; not copied

    // The own engine's match state for searches that keep it in the record
    // (not copied: a copy starts a fresh search).
    RegexMatchState matchState;

private:
    void CopyFrom(const FindOptions& other);
};

// Cancellation source of a search, and the message box of its owner.
class Abortable {
public:
    virtual ~Abortable();

    virtual bool CanAbort() const { return true; }
    // Sets the stop request (full memory barrier).
    virtual void Abort();
    // The stop request.
    virtual bool IsAborted() const;
    // Shows a message box over the owner's window; the answer id (wxYES,
    // wxNO, wxOK, wxCANCEL). This library shows nothing and answers wxYES.
    virtual int MessageBox(const wxString& message, const wxString& caption, long style);
    virtual bool IsInteractive() const { return true; }
    // Clears the stop request.
    virtual void ResetAbort();

    // The names the working file's searches and replace use.
    void RequestStop() { Abort(); }
    bool IsStopRequested() const { return IsAborted(); }
    int ShowMessageBox(const wxString& message, long style);
    bool MayAsk() const { return IsInteractive(); }
    void ClearStop() { ResetAbort(); }

protected:
    std::atomic<bool> m_abortRequested{false};
};

// Receiver of found ranges (the view).
class Findable {
public:
    virtual ~Findable() = default;
    // Adds [start, end) to the active pane's found ranges; true when added.
    virtual bool AddFoundRange(zvView* view, int64_t start, int64_t end) = 0;
};
