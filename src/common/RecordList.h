// The record-list file of remembered logins: records one after another,
// each a 256-byte block, then the text, U+0008, '1' or '0' and '\n', every
// character a 32-bit little-endian unit. No header, no count.
#pragma once

#include <wx/string.h>

#include <vector>

namespace qrl_util {

struct RecordListEntry {
    static constexpr size_t kBlockSize = 256;
    unsigned char block[kBlockSize + 1] = {};  // carried unchanged; one zero after it
    wxString text;
    bool flag = false;
};

// Writes the whole list; the file is private to the user (0600 in a folder
// made 0700) and replaced only whole. False when it could not be written.
bool WriteRecordList(const wchar_t* path, const std::vector<RecordListEntry>& records);
// Appends the records of the file to the list; a damaged file yields what
// can be cut from it, an unreadable one nothing.
void ReadRecordList(const wchar_t* path, std::vector<RecordListEntry>& records);

}  // namespace qrl_util
