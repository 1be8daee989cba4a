// The common library's few questions to the settings store, kept here
// because the library itself knows nothing of the store.
#pragma once

#include <wx/string.h>

#include "common/ScramblerKey.h"

namespace qrl_util {
// The instance's temporary folder with a trailing '/', copied into the
// buffer (at most capacity - 1 characters and a zero). Always 1.
int GetTempFolderInto(wchar_t* buffer, int capacity);
}  // namespace qrl_util

// Where the password scrambler's key is kept: 32 hexadecimal digits in the
// main settings file; absent or malformed means the built-in key.
extern const wxString kScramblerKeySection;  // "GITSettings"
extern const wxString kScramblerKeyName;     // "Password scrambler key"
qrl_util::ScramblerKey zvReadScramblerKey();
