// The encoding menus: one sub-menu per group of code pages.
#pragma once

class wxMenu;

// Appends a sub-menu per non-empty group, its items' command ids being the
// base plus the code-page id, so a handler subtracts the base to get the id.
void BuildEncodingMenu(wxMenu* menu, int baseId);
