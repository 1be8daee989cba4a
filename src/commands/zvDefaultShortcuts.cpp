#include "commands/zvDefaultShortcuts.h"

namespace {

// Rows in command-table order. The least table: first and last rows, the
// file commands, find and quick find (the key-map upgrade knows their ids),
// the two rows of Copy, and rows whose Emacs shortcut is a chord.
const DefaultShortcutRow kRows[] = {
    {29999, "ID_FIRST_COMMAND", {L" ", L" ", L" ", L" ", L" "}},
    {30015, "ID_APP_EXIT", {L"Ctrl+Q", L"Ctrl+Q", L"Ctrl+Q", L"Ctrl+X,Ctrl+C", L"Cmd+Q"}},
    {30060, "ID_EDIT_COPY", {L"Ctrl+C", L"Ctrl+C", L"Ctrl+C", L"Ctrl+C", L"Cmd+C"}},
    {30060, "ID_EDIT_COPY1", {L"Ctrl+INS", L"Ctrl+INS", L" ", L" ", L" "}},
    {30068, "ID_FIND", {L"Alt+F3", L"Alt+F3", L"Alt+F3", L"Alt+F3", L"Cmd+F3"}},
    {31654, "ID_QUICK_FIND", {L"Ctrl+F", L"Ctrl+F", L"Ctrl+F", L"Ctrl+F", L"Cmd+F"}},
    {30098, "ID_FILE_CLOSE", {L"Ctrl+W", L"Ctrl+W", L"Ctrl+F4", L"Ctrl+X,K", L"Cmd+W"}},
    {30115, "ID_FILE_NEW", {L"Ctrl+N", L"Ctrl+N", L"Ctrl+N", L"Ctrl+N", L"Cmd+N"}},
    {30116, "ID_FILE_OPEN", {L"Ctrl+O", L"Ctrl+O", L"Ctrl+O", L"Ctrl+X,Ctrl+F", L"Cmd+O"}},
    {30128, "ID_FILE_SAVE", {L"Ctrl+S", L"Ctrl+S", L"Ctrl+S", L"Ctrl+X,Ctrl+S", L"Cmd+S"}},
    {31319, "ID_FILE_NEW_WINDOW",
     {L"Shift+Ctrl+N", L"Shift+Ctrl+N", L"Shift+Ctrl+N", L"Shift+Ctrl+N", L"Shift+Cmd+N"}},
    {33000, "ID_LAST_COMMAND", {L" ", L" ", L" ", L" ", L" "}},
};

constexpr int kRowCount = int(sizeof(kRows) / sizeof(kRows[0]));

} // namespace

int GetDefaultShortcutCount()
{
    return kRowCount;
}

bool GetDefaultShortcut(int row, int scheme, int32_t& commandId, const wchar_t*& shortcut)
{
    if (row < 0 || row >= kRowCount)
        return false;
    commandId = kRows[row].commandId;
    shortcut = (scheme >= 0 && scheme < kKeyMapSchemeCount) ? kRows[row].shortcuts[scheme] : L" ";
    return true;
}
