// The built-in list images and button images, least form: until the
// program's own image strips exist, each position is a plain coloured mark
// of its size, drawn on first use. Overlay positions 0 to 5 are small marks
// in the bottom-left corner on a transparent ground, so they can be drawn
// over a file icon.
#pragma once

#include <wx/bitmap.h>

// A list image in size class 0, 1 or 2 (16, 32, 64 pixels); null for any
// other class or a negative index.
wxBitmap GetBuiltinListBitmap(int index, int sizeClass);
// A button image in size set 0 (16 pixels), variant 0 normal or 1 disabled;
// null for any other set or variant.
wxBitmap GetBuiltinBitmap(int index, int sizeSet, int variant);
// The icon of a command in a size kind (0: 16 pixels) and variant.
wxBitmap GetCommandBitmap(int commandId, int sizeKind, int variant);
