// Records the settings store keeps per file and per file dialog, with their
// stored text forms: bookmarks, the state of a pane, folded line ranges and
// file-dialog filters. Parsers never fail: missing or malformed tokens leave
// a field at its default.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <wx/string.h>

// One remembered bookmark: "hex(name):hex(text):line:column".
struct Bookmark {
    // The line text kept with a bookmark is cut to this many characters when
    // stored and when read: a bookmark in a huge line must not bloat the
    // volatile settings file.
    static constexpr size_t kMaxTextChars = 256;

    int64_t line = 0;
    int64_t column = 0;
    wxString name;
    wxString text;

    // Fills the fields from one stored item; fields without a token keep
    // their value.
    void Parse(const wxString& item);

    bool operator==(const Bookmark& o) const
    {
        return line == o.line && column == o.column && name == o.name && text == o.text;
    }
};

// The state of one pane of one document: thirteen "|"-terminated fields.
struct FileState {
    FileState() = default;

    bool wordWrap = false;
    bool columnMode = false;
    bool hexMode = false;
    int32_t encoding = 4;        // code-page id, 4 is UTF-8
    int32_t lineTerminator = 1;  // 0 CR LF, 1 LF, 2 CR
    int64_t caretOffset = 0;
    int64_t caretColumn = 0;     // counted from 1
    wxString language;
    int64_t fileLength = 0;      // -1 without a file
    int64_t caretLine = 0;       // counted from 1
    int32_t previewMode = 0;     // 0 none, 1 live preview beside, 2 other window
    int32_t splitMode = 0;       // 0 not split

    // Fills the fields from a stored value; fields without a token keep
    // their value.
    void Parse(const wxString& text);

    bool operator==(const FileState& o) const;
    bool operator!=(const FileState& o) const { return !(*this == o); }
};

// One collapsed line range: "first:last".
struct HiddenRange {
    int64_t first = 0;
    int64_t last = 0;
    bool operator==(const HiddenRange& o) const { return first == o.first && last == o.last; }
};

// One file-dialog filter: "hex(description):hex(patterns)".
struct FileDialogFilter {
    wxString description;
    wxString patterns;  // ";" between patterns

    void Parse(const wxString& text);
    // The stored text and its reader under the names the file-type code uses.
    wxString ToStoredText() const;
    void FromStoredText(const wxString& text) { Parse(text); }

    bool operator==(const FileDialogFilter& o) const
    {
        return description == o.description && patterns == o.patterns;
    }
};

using BookmarkList = std::vector<Bookmark>;
using HiddenRangeList = std::vector<HiddenRange>;

wxString BookmarkToText(const Bookmark& bookmark);
// Bookmarks joined by "|"; an empty list gives an empty text.
wxString BookmarkListToText(const BookmarkList& bookmarks);
void ParseBookmarkList(BookmarkList& bookmarks, const wxString& text);

// Never empty: every field is followed by "|".
wxString FileStateToText(const FileState& state);

// Ranges as "first:last" joined by "|"; an empty list gives an empty text.
wxString FoldRangesToText(const HiddenRangeList& ranges);
void ParseHiddenRangeList(HiddenRangeList& ranges, const wxString& text);

// Never empty: at least the ":" between the two fields.
wxString FileFilterToText(const FileDialogFilter& filter);
