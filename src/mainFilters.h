// File-dialog filters of the main frame's initialisation.
#pragma once

// Fills the program's built-in filter list (once) and, when the user's
// "File Filters" list is empty, gives it the built-in filters; a list that
// is not empty stays as it is.
void InitializeFileFilters();
