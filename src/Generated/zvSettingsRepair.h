// Repairs the text of a settings file before the toolkit's INI class reads
// it. That class asserts (and, at exit, traps) on a group whose header is
// given twice, reads a key given twice but keeps the stale line, and cuts
// lines at NUL bytes; files edited by hand, merged or cut short hold all of
// these. The repaired text gives every group (named as the toolkit compares
// names: path components, letter case aside) one header and every key one
// line, and keeps every key the file held under a unique name.
#pragma once

#include <cstddef>
#include <string>

struct SettingsRepairReport {
    size_t mergedHeaders = 0;   // headers of a group already seen, or of the top level
    size_t duplicateKeys = 0;   // earlier lines of a key given again in its group
    size_t namelessEntries = 0; // "=value" lines, which the class cannot hold: made comments
    size_t nulBytes = 0;        // removed
    size_t invalidBytes = 0;    // not UTF-8: each read as the ISO-8859-1 character
    size_t unreadableLines = 0; // neither header, entry, comment nor blank: kept as they are
    bool wideText = false;      // UTF-16 or UTF-32 with a byte-order mark, written back as UTF-8

    // True when the repaired text differs from the file in what it means.
    bool Changed() const
    {
        return mergedHeaders || duplicateKeys || namelessEntries || nulBytes || invalidBytes || wideText;
    }
    // One line for the log, e.g. "2 repeated group headers merged, 1 key
    // given twice (the later value kept)".
    std::string Describe() const;
};

// A line of UTF-8 text read as the toolkit's INI class reads it: true for a
// group header, with the group's path (components joined by "/", letter
// case folded, "" for the top level); false for any other line.
bool SettingsHeaderPath(const char* line, size_t length, std::wstring& foldedPath);

// Text that begins with U+FEFF gets a byte-order mark of its own in front,
// so that a reader taking the first one for the mark keeps the character.
// Every settings text written goes through it.
void KeepLeadingFeff(std::string& utf8);

// UTF-8 text with lines ended by "\n". A file that needs no repair comes
// back byte for byte. Linear in the size of the file.
std::string RepairSettingsText(const std::string& bytes, SettingsRepairReport* report = nullptr);
