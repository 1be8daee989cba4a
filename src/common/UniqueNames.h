// Free names in a folder: a numbered file name beside an existing file and
// a fresh numbered folder for temporary copies. Both try the numbers 0 to
// 999.
#pragma once

#include <wx/string.h>

namespace qrl_util {

// An existing file's path becomes the first free "<folder>/<name>_<n><.ext>";
// a path that names no file stays as it is. False when no number is free.
bool MakeUniqueFileName(wxString& path);
// Makes the folder <parent><name><n> (parent used as given; without one the
// instance's temporary folder), the name's ?|<>:\/ replaced by '_'. Returns
// its path, or empty. last receives every candidate tried. Without a parent
// it asks the settings store: a program that calls it links that library.
wxString CreateUniqueFolder(const wchar_t* parent, const wchar_t* name,
                            wxString* last = nullptr);

}  // namespace qrl_util
