// A small backtracking regular-expression matcher over wide characters.
// A pattern is compiled once into a flat program of 32-bit words; the program
// then runs against any text reachable through a CharacterIndexer. The project
// folder scan uses it for the wildcards of project file filters.
//
// Grammar: . ^ $ [set] * + \( \) (or ( ) in POSIX mode) \1-\9 \< \> and the
// escapes \a \b \f \n \r \t \v. Repeats apply to one character item only, so
// there is no nesting of closures.
//
// Matching is protected against pattern-driven blow-up: without
// back-references, failed repeat states are remembered, so a search costs
// about (items x text length); with back-references the work is bounded and a
// search that runs out of it fails (HasFailed() then reports it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include <wx/string.h>

// The text a search reads; a position outside the text must read as 0.
class CharacterIndexer {
public:
    virtual ~CharacterIndexer() = default;
    virtual wchar_t GetCharAt(int position) const = 0;
};

// Reads a wide string: character i for 0 <= i < length, 0 elsewhere.
class wxCharIndex : public CharacterIndexer {
public:
    explicit wxCharIndex(const wxString& text) : text_(text.ToStdWstring()) {}
    wxCharIndex(const wchar_t* text, size_t length) : text_(text ? std::wstring(text, length) : std::wstring()) {}
    wchar_t GetCharAt(int position) const override
    {
        return position >= 0 && static_cast<size_t>(position) < text_.size() ? text_[position] : 0;
    }
    int GetLength() const { return static_cast<int>(text_.size()); }

private:
    std::wstring text_;
};

class wxRESearch {
public:
    enum Opcode : int32_t {
        END = 0,
        CHAR = 1,
        ANY = 2,
        SET = 3,
        AT_START = 4,
        AT_END = 5,
        GROUP_OPEN = 6,
        GROUP_CLOSE = 7,
        WORD_START = 8,
        WORD_END = 9,
        BACKREF = 10,
        REPEAT = 11,
    };
    static constexpr int kGroups = 10;
    static constexpr int kProgramWords = 2048;
    static constexpr int kSetWords = 32;

    wxRESearch();
    ~wxRESearch();
    wxRESearch(const wxRESearch&) = default;
    wxRESearch& operator=(const wxRESearch&) = default;

    // Null on success, else the error text. A null or empty pattern keeps a
    // program that is present. A negative length means "up to the 0".
    const wchar_t* Compile(const wchar_t* pattern, int length, bool caseSensitive, bool posix);
    // 1 when the program matches at a position from start up to end.
    int Search(const CharacterIndexer& text, int start, int end);
    void ClearMatches();
    // Copies the matched text of every set group (after a search).
    void CopyGroups(const CharacterIndexer& text);
    // Expands "&" (whole match) and "\d" (group d) into out, which holds
    // capacity characters; 0 when there is no match, the template is empty,
    // a group cannot be copied whole, or the result does not fit.
    int ExpandTemplate(const CharacterIndexer& text, const wchar_t* templ, wchar_t* out, size_t capacity);

    // Marks characters as word characters for every object; null or empty
    // unmarks all but 0-9, A-Z, "_" and a-z.
    static void SetWordChars(const wchar_t* chars);
    static bool IsWordChar(wchar_t c);
    // Adds a character to the set being compiled (with its other case when
    // caseSensitive is false and it is an ASCII letter).
    void AddToSet(wchar_t c, bool caseSensitive);

    int GetGroupStart(int n) const { return n >= 0 && n < kGroups ? groupStart[n] : -1; }
    int GetGroupEnd(int n) const { return n >= 0 && n < kGroups ? groupEnd[n] : -1; }
    // The text CopyGroups took for group n, or null.
    const wchar_t* GetGroupText(int n) const;
    bool IsCompiled() const { return compiled != 0; }
    bool HasFailed() const { return failed != 0; }
    const int32_t* GetProgram() const { return program; }

private:
    // Characters above 255 of one set: sorted, merged ranges; negated sets
    // match every such character outside them.
    struct WideSet {
        bool negated = false;
        std::vector<std::pair<uint32_t, uint32_t>> ranges;
    };
    struct RepeatMemo {
        std::unordered_map<int, int> far;      // start position -> end of the item's run
        std::unordered_map<int, int> lowFail;  // end of run -> lowest start known to fail
    };

    int MatchHere(const CharacterIndexer& text, int pos, int end, int pc);
    int MatchRepeat(const CharacterIndexer& text, int pos, int end, int pc);
    int ItemWords(int pc) const;  // length of the item at pc, 0 when malformed
    bool InSet(int pc, wchar_t c) const;
    void AddRangeToSet(uint32_t lo, uint32_t hi, bool caseSensitive);
    int FinishSet(bool negated);  // index of the wide part, or -1
    const wchar_t* Fail(const wchar_t* message);

    int32_t groupStart[kGroups];
    int32_t groupEnd[kGroups];
    std::vector<wchar_t> groupText[kGroups];
    int32_t searchStart = 0;
    int32_t groupStack[kGroups];
    int32_t program[kProgramWords];
    uint32_t compiled = 0;
    uint32_t setUnderConstruction[kSetWords];
    uint32_t failed = 0;

    std::vector<std::pair<uint32_t, uint32_t>> pendingWide_;
    std::vector<WideSet> wideSets_;
    bool hasBackref_ = false;
    // per search
    std::unordered_map<int, RepeatMemo> memo_;
    long long budget_ = 0;
};
