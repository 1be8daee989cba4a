// The image list of the program's trees and lists: hands out a copy of one of
// its images through a virtual call, or the null bitmap for a bad index.
#pragma once

#include <wx/bitmap.h>
#include <wx/imaglist.h>

class qrlImageList : public wxImageList {
public:
    qrlImageList(int width, int height, bool mask = true, int initialCount = 1)
        : wxImageList(width, height, mask, initialCount)
    {
    }
    virtual wxBitmap GetBitmap(int index) const;
};
