// Command icons: the icon position of a command and the image lists that
// hold the icons in each size, normal and disabled. The pictures are the
// desktop's stock art until the program's own icon strips exist.
#pragma once

#include <cstdint>

class wxImageList;

// Icon size in pixels of a size kind: 0 16, 1 24, 2 32, 3 48, 4 64; any
// other kind gives 0.
int GetIconSizeByIndex(int sizeKind);
// Size kinds of toolbar icons with the small and the large icon setting.
inline int GetSmallToolbarSizeKind() { return 1; }
inline int GetLargeToolbarSizeKind() { return 2; }

// The icon position of a command, -1 when it has none.
int32_t GetCommandBitmapIndex(int32_t commandId);

// The image list of an icon set (0 normal, 1 disabled) and a size kind,
// made on first use and kept to the end; null for a set or size kind out of
// range. Image i is the icon of position i.
wxImageList* GetCommandImageListFor(int iconSet, int sizeKind);
