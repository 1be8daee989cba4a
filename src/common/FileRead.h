// Whole-buffer transfers on C streams and wxFile objects that succeed only
// when every byte moved, a capped file reader, line readers over text in
// memory, and the small file operations of saving: can a path be read or
// written, copy one file's bytes over another, the date text of file times,
// and a text stream that also hands out raw bytes.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>
#include <wx/txtstrm.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

class wxFile;

namespace qrl_util {

bool WriteBytes(FILE* stream, const void* data, size_t count);
bool ReadBytes(FILE* stream, void* buffer, const size_t* count);
// A count of 0 is true without writing; missing data with a count is false.
bool WriteToFile(wxFile* file, const void* data, size_t count);
// As WriteToFile, but a count of 0 is false.
bool WriteToFileStrict(wxFile* file, const void* data, size_t count);
// rewind: read from the start and go back to the start afterwards.
bool ReadFromFile(wxFile* file, void* buffer, const size_t* count, bool rewind);
bool ReadFromFileN(wxFile* file, void* buffer, size_t count, bool rewind);

// Reads the file (at most cap bytes, cap 0: all) into out, up to its first
// NUL byte. False for a missing or unreadable file and for a failed read,
// which leaves out unchanged.
bool ReadFileToString(const wxString& path, std::string& out, size_t cap);
// The same with the path given as US-ASCII bytes.
bool ReadFileToStringA(const std::string& path, std::string& out, size_t cap);

// Skips CR and LF at *cursor, then takes the text up to the next CR, LF or
// NUL, leaving the cursor there. True when the output is not empty.
// NextLine empties its output first; NextLineA appends to it.
bool NextLine(const wchar_t** cursor, wxString& out);
bool NextLineA(const char** cursor, std::string& out);

// The file opens for reading (a folder does too).
bool FileCanBeRead(const wxString& path);
// The file opens for reading and then for appending (its content untouched).
bool IsUtf8FileWritable(const wxString& path);
// Writes every byte of source over target (an existing target keeps its
// inode, owner and links). False leaves target with its old content when
// the copy could not even start, and is reported for any failed step.
bool CopyFileContents(const wxString& source, const wxString& target);
// The local date, a blank and the local time, both in the locale's form.
wxString FormatLocalDateTime(const wxDateTime& when);

class ByteInputStream : public wxTextInputStream {
public:
    ByteInputStream(wxInputStream& stream, const wxString& separators = wxS(" \t"),
                    const wxMBConv& conv = wxConvAuto());
    // The next byte, 0 when none arrived (it can be pushed back like a
    // character read by the text stream).
    unsigned char ReadByte();
    // Replaces bytes with the rest of the stream. False when the stream
    // failed before its end (bytes then holds what arrived).
    bool ReadAllBytes(std::vector<unsigned char>& bytes);
};

}  // namespace qrl_util
