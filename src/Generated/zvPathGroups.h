// The groups of the volatile settings file that hold one entry per file:
// bookmarks, file states, folds and JSON keys. Someone who has opened tens
// of thousands of files has tens of thousands of such entries, each named by
// the long hex form of a path; the toolkit's INI class compares those names
// letter by letter without case and spends seconds on them. So their lines
// are taken out of the file's text before the toolkit reads it, kept here in
// the order of the file, and put back into the toolkit's text when the file
// is saved. Every other line (and every other entry of these groups, such as
// the bookmark panel's columns, whose group name differs only in case) stays
// with the toolkit.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

class wxFileConfig;

class zvPathGroups {
public:
    // Group names are not case-sensitive in the file, as for the toolkit.
    static bool IsGroup(const wxString& section);
    // The hex form of a name: a non-empty, even run of hex digits.
    static bool IsEntryName(const wxString& name);

    // Takes the groups' entry lines out of a file's bytes and returns the
    // rest, for the toolkit to read. Text that is not plain UTF-8 (another
    // byte order mark, invalid sequences, NUL bytes) is returned whole.
    std::string Take(const std::string& bytes);
    // The toolkit's text of the file (as its save wrote it) with the groups'
    // entries put back where they stood, new ones after the last entry of
    // their group, and groups the toolkit does not hold at the end.
    std::string Merge(const std::string& text) const;
    void Clear();
    // Moves the groups' entries the toolkit read anyway (from text that was
    // not split) out of its copy, so that each entry has one home.
    void TakeFrom(wxFileConfig& config);

    // Entries by group and name (names in any case).
    bool Read(const wxString& group, const wxString& name, wxString& value) const;
    void Write(const wxString& group, const wxString& name, const wxString& value);
    bool Delete(const wxString& group, const wxString& name);
    // Appends the names of a group's entries, in file order.
    void Names(const wxString& group, wxArrayString& names) const;

private:
    static constexpr size_t kNew = static_cast<size_t>(-1);
    struct Entry {
        std::string name;   // as it stands in the file
        std::string value;  // UTF-8, without the file's quoting and escapes
        std::string line;   // the line written for it
        size_t anchor;      // the group's other lines before it; kNew when added
        bool live;
    };
    struct Group {
        std::vector<Entry> entries;
        std::unordered_map<std::string, size_t> index;  // upper-case name
        size_t live = 0;
        bool deletedAny = false;
    };
    static constexpr int kGroups = 7;

    static int GroupOf(const wxString& section);
    void Put(int group, const std::string& name, std::string value, std::string line, size_t anchor);

    Group groups_[kGroups];
};
