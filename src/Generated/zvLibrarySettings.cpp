#include "Generated/zvLibrarySettings.h"

#include "Generated/zvConfig.h"
#include "common/CharCase.h"

const wxString kScramblerKeySection = wxS("GITSettings");
const wxString kScramblerKeyName = wxS("Password scrambler key");

namespace qrl_util {

int GetTempFolderInto(wchar_t* buffer, int capacity)
{
    zvConfig::Get();  // opens the store, which sets the folder up
    wxString folder = zvConfig::GetTempDir(true);
    if (folder.empty() || folder.Last() != '/')
        folder += '/';
    CopyToWideBuffer(folder, buffer, capacity);
    return 1;
}

}  // namespace qrl_util

qrl_util::ScramblerKey zvReadScramblerKey()
{
    qrl_util::ScramblerKey key = qrl_util::DefaultScramblerKey();
    zvConfig* config = zvConfig::Get();
    if (!config)
        return key;
    const wxString text = config->ReadValue(kScramblerKeySection, kScramblerKeyName,
                                            qrl_util::ScramblerKeyToHex(key), false);
    qrl_util::ScramblerKeyFromHex(text, key);
    return key;
}
