// Built-in default shortcuts of the command table: per row a command id and
// one shortcut text for each key-mapping scheme (0 GNOME, 1 KDE, 2 Windows,
// 3 Emacs, 4 Mac). " " means no shortcut; a chord is two keystrokes joined by
// a comma ("Ctrl+X,Ctrl+S").
//
// This is the least table: a handful of the real rows, in command-table
// order, until the full command table with its 967 rows is built. Readers
// walk it from row 0 until GetDefaultShortcut answers false, so they work
// unchanged with the full table.
#pragma once

#include <cstdint>

constexpr int kKeyMapSchemeCount = 5;

struct DefaultShortcutRow {
    int32_t commandId;
    const char* identifier;                       // "ID_FILE_NEW"
    const wchar_t* shortcuts[kKeyMapSchemeCount]; // GNOME, KDE, Windows, Emacs, Mac
};

// Number of rows of the table.
int GetDefaultShortcutCount();

// The row's command id and the shortcut text of the scheme. False (outputs
// unchanged) for a row outside the table. A scheme outside 0 to 4 has no
// shortcuts: the text is " ".
bool GetDefaultShortcut(int row, int scheme, int32_t& commandId, const wchar_t*& shortcut);
