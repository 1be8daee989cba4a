// Where a line of a pane's document ends, as document offsets, shared by
// the line commands and the clipboard commands that take a whole line.
#pragma once

#include <cstdint>

class zvView;

// For the line that starts at `start`: where its text ends (before the
// terminator) and where the next line starts (the document's end for the
// last line). The pane's loaded text answers where it holds the line's end;
// past it the working file is scanned.
void ViewLineEnds(zvView& view, int pane, int64_t start, int64_t& textEnd, int64_t& next);
