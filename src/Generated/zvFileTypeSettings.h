// Editing settings per kind of file (tab stops, indent, wrap, fonts, the
// auto-complete word file), their text forms, the list that finds the entry
// for a file-name extension, and the filter text of the file dialogs.
//
// Nothing here caches a list: users build a FileTypeSettingsList from the
// stored lines, change it and write all lines back.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "Generated/zvFileState.h"

struct FileTypeSettings;

// The sixteen texts of one record, in field order: name, auto-complete file,
// use spaces, tab stops, indent spaces, word wrap, font face, font size, font
// weight, font family, wrap method, wrap column, two reserved flags, hex
// font, column font. Booleans are "1"/"0"; fonts are the toolkit's native
// font description, empty for none.
struct FileTypeSettingsStrings {
    enum Index {
        Name, AutoCompleteFile, UseSpaces, TabStops, IndentSpaces, WordWrapOn, FontFace, FontSize,
        FontWeight, FontFamily, WrapMethod, WrapColumn, ReservedFlag1, ReservedFlag2, HexFont,
        ColumnFont, Count
    };

    // The text defaults of a fresh record.
    FileTypeSettingsStrings();

    static FileTypeSettingsStrings FromSettings(const FileTypeSettings& settings);
    // The texts joined by ":", the auto-complete path in hex so that a path
    // holding ":" cannot break the line.
    wxString ToStoredLine() const;

    wxString& operator[](size_t i) { return texts[i]; }
    const wxString& operator[](size_t i) const { return texts[i]; }
    bool operator==(const FileTypeSettingsStrings& o) const { return texts == o.texts; }

    std::array<wxString, Count> texts;
};

struct FileTypeSettings {
    FileTypeSettings() = default;

    // Extensions without dots, separated by blanks; "Default" is the
    // fallback entry.
    wxString name;
    wxString autoCompleteFile;
    bool useSpaces = false;
    wxString tabStops = wxS("2");  // as entered: numbers separated by ","
    int32_t indentSpaces = 2;
    bool wordWrapOn = false;
    wxString fontFace = wxS("Monospace");
    int32_t fontSize = 12;
    uint32_t fontWeight = 90;  // the toolkit's older code of a normal weight
    uint32_t fontFamily = 76;  // the toolkit's teletype (fixed-pitch) family
    int32_t wrapMethod = 0;    // 0 at the window edge, 1 after the wrap column
    int32_t wrapColumn = 80;
    bool reservedFlag1 = false;
    bool reservedFlag2 = false;
    // Native font descriptions, empty when the text font is used. The
    // settings store runs without a display, so the fonts travel as their
    // descriptions; the views make the font objects.
    wxString hexFont;
    wxString columnFont;

    static FileTypeSettings FromStrings(const FileTypeSettingsStrings& strings);
    // Missing fields keep their defaults, surplus ones are ignored.
    static FileTypeSettings ParseStoredLine(const wxString& line);
    wxString ToStoredLine() const;

    bool operator==(const FileTypeSettings& o) const;
    bool operator!=(const FileTypeSettings& o) const { return !(*this == o); }
};

// Indexes count from 0; a false (or -1) result changes nothing.
class FileTypeSettingsList {
public:
    FileTypeSettingsList() = default;

    size_t GetCount() const { return m_items.size(); }

    bool GetAt(FileTypeSettings& out, size_t index) const;
    bool SetAt(const FileTypeSettings& settings, size_t index);
    bool GetStringsAt(FileTypeSettingsStrings& out, size_t index) const;
    bool SetStringsAt(const FileTypeSettingsStrings& strings, size_t index);
    bool RemoveAt(size_t index);

    // First record whose name equals the text exactly, else -1.
    int IndexOfName(const wxString& name) const;
    bool GetByName(FileTypeSettings& out, const wxString& name) const;
    bool SetByName(const FileTypeSettings& settings, const wxString& name);
    bool GetStringsByName(FileTypeSettingsStrings& out, const wxString& name) const;
    bool SetStringsByName(const FileTypeSettingsStrings& strings, const wxString& name);
    bool RemoveByName(const wxString& name);

    void Append(const FileTypeSettings& settings);
    void InsertAtFront(const FileTypeSettings& settings);
    void AppendStrings(const FileTypeSettingsStrings& strings);
    void InsertStringsAtFront(const FileTypeSettingsStrings& strings);

    // The first record with a name part equal to the extension ignoring
    // case; else the record named exactly "Default"; else -1. Callers pass
    // "Default" for a file name without extension.
    int FindByExtension(const wxString& extension) const;

    // Empties the array first.
    void FillNameArray(wxArrayString& names) const;
    // Appends one stored line per record (the array is not emptied).
    void SaveToStored(wxArrayString& lines) const;
    static FileTypeSettingsList LoadFromStored(const wxArrayString& lines);

private:
    std::vector<FileTypeSettings> m_items;
};

// The file-dialog filter under the name the file-type code uses.
using FileFilter = FileDialogFilter;

// The stored line of the built-in "Default" file type.
wxString DefaultFileTypeLine();

// The program-wide built-in filter list (the nine defaults, descriptions
// translated when the list is first made); a copy each call.
std::vector<FileDialogFilter> GetFileFilters();

// "Description (patterns) |patterns" per filter, joined by "|", from the
// settings object's filters or, when it holds none, the built-in ones.
wxString BuildFileTypeFilterString();
// The same from a given list (an empty list gives the empty text).
wxString BuildFileTypeFilterString(const std::vector<FileDialogFilter>& filters);
