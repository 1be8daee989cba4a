#include "commonui/qrlImageList.h"

wxBitmap qrlImageList::GetBitmap(int index) const
{
    if (index < 0 || index >= GetImageCount())
        return wxNullBitmap;
    return wxImageList::GetBitmap(index);
}
