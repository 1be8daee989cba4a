// Folder listing one entry at a time into fixed records, the test that
// tells a folder from a zip, rar or jar archive, and moving the content of
// one folder into another.
#pragma once

#include <wx/dir.h>
#include <wx/string.h>

#include <cstdint>

namespace qrl_util {

constexpr uint64_t kFindFolder = 0x10;
constexpr uint64_t kFindFile = 0x80;
// Modification time of a file whose time cannot be read.
constexpr int64_t kInvalidFindTime = INT64_MIN;

struct FindData {
    uint64_t attributes;        // kFindFolder, kFindFile; 0 for "." and ".."
    int64_t creationTime;       // not filled
    int64_t accessTime;         // not filled
    int64_t modificationTime;   // milliseconds since 1970-01-01 UTC
    uint64_t sizeHigh;          // always 0
    uint64_t sizeLow;           // whole size of a file
    uint64_t reserved0;
    uint64_t reserved1;
    wchar_t name[260];          // without its folder, cut to fit
    wchar_t alternateName[14];  // not filled
};

// pattern ending in "*" lists the folder before it ("." and ".." included);
// any other pattern is only tested. True when an entry was found.
bool FindFirst(const wchar_t* pattern, wxString& name, wxDir& handle, FindData* record);
bool FindNext(wxString& name, wxDir& handle, FindData* record);
// True for an existing folder; a file named .zip, .rar or .jar (any case)
// sets archive and gives false.
bool IsArchivePath(const wchar_t* path, bool& archive);
// Moves everything under sourceRoot + relative into destinationRoot +
// relative. Entries that cannot move stay in the source with the folders
// that hold them; links are moved as links, never entered.
void MoveFolderContent(const wxString& sourceRoot, const wxString& destinationRoot,
                       const wchar_t* relative = nullptr);

}  // namespace qrl_util
