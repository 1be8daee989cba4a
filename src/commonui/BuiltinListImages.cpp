#include "commonui/BuiltinListImages.h"

#include <wx/colour.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace {

wxColour MarkColour(int index, bool disabled)
{
    if (disabled)
        return wxColour(160, 160, 160);
    static const unsigned char palette[8][3] = {
        {40, 160, 60}, {200, 40, 40}, {60, 100, 220}, {230, 150, 20},
        {150, 60, 200}, {120, 120, 120}, {20, 170, 170}, {200, 60, 140},
    };
    const unsigned char* c = palette[index % 8];
    return wxColour(c[0], c[1], c[2]);
}

// A transparent image of the size with a filled square of the given part.
wxBitmap MakeMark(int index, int size, int markSize, bool bottomLeft, bool disabled)
{
    wxImage image(size, size);
    image.InitAlpha();
    const wxColour colour = MarkColour(index, disabled);
    const int top = bottomLeft ? size - markSize : (size - markSize) / 2;
    const int left = bottomLeft ? 0 : (size - markSize) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool inside = x >= left && x < left + markSize && y >= top && y < top + markSize;
            image.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
            image.SetAlpha(x, y, inside ? 255 : 0);
        }
    return wxBitmap(image);
}

} // namespace

wxBitmap GetBuiltinListBitmap(int index, int sizeClass)
{
    if (index < 0 || sizeClass < 0 || sizeClass > 2)
        return wxNullBitmap;
    const int size = 16 << sizeClass;
    const bool overlay = index <= 5;
    return MakeMark(index, size, overlay ? size / 2 : size - size / 4, overlay, false);
}

wxBitmap GetBuiltinBitmap(int index, int sizeSet, int variant)
{
    if (index < 0 || sizeSet != 0 || variant < 0 || variant > 1)
        return wxNullBitmap;
    return MakeMark(index, 16, 12, false, variant == 1);
}

wxBitmap GetCommandBitmap(int commandId, int sizeKind, int variant)
{
    if (sizeKind != 0 || variant < 0 || variant > 1)
        return wxNullBitmap;
    return MakeMark(commandId, 16, 12, false, variant == 1);
}
