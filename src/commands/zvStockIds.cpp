#include "commands/zvStockIds.h"

#include <wx/defs.h>

#include "commands/zvCommandIds.h"

int32_t MapCommandIdToStockId(int32_t commandId)
{
    static const struct {
        int32_t command;
        int32_t stock;
    } kStock[] = {
        {ID_APP_ABOUT, wxID_ABOUT},
        {ID_APP_EXIT, wxID_EXIT},
        {ID_CONTEXT_HELP, wxID_HELP_CONTEXT},
        {ID_EDIT_COPY, wxID_COPY},
        {ID_EDIT_CUT, wxID_CUT},
        {ID_FIND, wxID_FIND},
        {ID_EDIT_PASTE, wxID_PASTE},
        {ID_REPLACE, wxID_REPLACE},
        {ID_FILE_CLOSE, wxID_CLOSE},
        {ID_FILE_CLOSEALL, wxID_CLOSE_ALL},
        {ID_FILE_MRU_FILE1, wxID_FILE1},
        {ID_FILE_NEW, wxID_NEW},
        {ID_FILE_OPEN, wxID_OPEN},
        {ID_FILE_REVERT, wxID_REVERT},
        {ID_FILE_SAVE, wxID_SAVE},
        {ID_FILE_SAVE_AS, wxID_SAVEAS},
        {ID_HELP_INDEX, wxID_HELP_CONTENTS},
        {ID_ZVXOPTIONS, wxID_PREFERENCES},
    };
    for (const auto& m : kStock) {
        if (m.command == commandId)
            return m.stock;
    }
    return commandId;
}
