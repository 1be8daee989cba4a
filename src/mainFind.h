// The frame's search requests and the two find dialogs that the program
// keeps once: who owns them, and the record a search request carries.
#pragma once

#include <wx/clntdata.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

class dlgFindandReplace;
class dlgHexFindReplace;

// A search asked of the main frame by the find commands, the find dialogs,
// scripts and macros. It travels as the client object of an EVT_START_FIND
// event; the event owns it and the frame's handler frees it, so a queued
// request outlives its sender safely.
struct FIND_REQUEST : public wxClientData {
    int32_t operation = 0;  // 0 find, 1 find in files, 2 replace, 3 replace in files, others as the engine's
    bool select = false;    // extend the selection to the match
    int32_t scope = 1;      // 1 forward (next), 0 backward (previous), further values of the engine
    int32_t flags = 0;      // 1: a Find Next or Previous command
    std::vector<wxString> files;
};

// Find modes of zvMain::RunFind.
enum zvFindMode : int {
    zvFIND_MODE_FIND = 0,
    zvFIND_MODE_FIND_IN_FILES = 1,
    zvFIND_MODE_REPLACE = 2,
    zvFIND_MODE_REPLACE_IN_FILES = 3,
    zvFIND_MODE_HEX_FIND = 4,
    zvFIND_MODE_HEX_REPLACE = 5,
    zvFIND_MODE_HIDE = 999,
};

// The program's one hex find dialog and one find dialog, made on first use
// with the application's current main frame as parent; a later use from
// another frame makes that frame the parent.
dlgHexFindReplace* GetHexFindDialog();
dlgFindandReplace* GetFindReplaceDialog();
// True when the dialog exists and is shown.
bool IsHexFindDialogShown();
bool IsFindDialogShown();
// The dialogs as they are, without making them (null when none).
dlgHexFindReplace* PeekHexFindDialog();
dlgFindandReplace* PeekFindReplaceDialog();
