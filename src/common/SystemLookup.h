// Small questions to the operating system: where a program lives, which
// locales exist, the running executable's folder, fresh UUIDs, and the key
// option of the external sort command.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

namespace qrl_util {
wxString FindFirstExistingFile(const wxArrayString& paths);
wxString FindWhichProgram();
wxString FindProgramInPath(const wxString& program);
void ListLocales(wxArrayString& locales);
// Folder of the running executable ("/proc/self/exe"); empty when unknown.
wxString GetExecutablePath(bool withSeparator);
// A new random UUID in upper case (36 characters), or "" when none is had.
wxString GenerateUuid();
} // namespace qrl_util

wxString BuildSortKeyOption(const wxString& startField, const wxString& endField,
                            const wxString& startChar, const wxString& endChar,
                            bool ignoreCase, bool ignoreBlanks, int sortType);
