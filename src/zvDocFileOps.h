// File-system helpers of opening and saving documents: rights checks, the
// private working copy, whole-file copies in large blocks and the in-place
// copy for targets that cannot be replaced by a rename.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>

namespace zvdocfs {

std::string ToFs(const wxString& path);
wxString FromFs(const std::string& path);

// The process's file-creation mask, read without changing it (022 when it
// cannot be read).
mode_t CurrentUmask();

// True when the file can be opened for reading and for appending; nothing
// is written and nothing waits (a FIFO or device counts as not writable).
bool IsUtf8FileWritable(const wxString& path);
bool IsFileReadable(const wxString& path);
// True when the path (links followed) exists and is no regular file: a
// FIFO, device, socket or folder, which the document never reads or writes.
bool IsSpecialFile(const wxString& path);

// Creates a new, uniquely named, owner-only (0600) file whose name starts
// with `prefix`; gives its path and an open descriptor.
bool CreatePrivateFile(const wxString& prefix, wxString* path, int* fd, std::string* error);

// Copies everything from `in` (from its current offset) to `out` (at its
// current offset) with copy_file_range, else through a large buffer; every
// write is checked.
bool CopyDescriptor(int in, int out, std::string* error);


// The file-system type of the longest mount point of `table` (a mount table
// such as "/etc/mtab") that holds `path`; empty when none is found.
std::string MountTypeOf(const std::string& path, const std::string& table);

// Changes only the write bits of a file's mode: kind 1 gives write access to
// the classes that may read it (as far as the umask allows, the owner always),
// kind 2 takes every write bit away. Other kinds do nothing (false).
bool ChangeWriteBits(const std::string& path, int kind);

} // namespace zvdocfs
