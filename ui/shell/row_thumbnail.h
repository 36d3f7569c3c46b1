// The picture cell of a panel's list row as one bitmap of w x (2h - 2): the upper half shown
// while the row is selected, the lower one while it is not, each the image's thumbnail on its
// own background and inset, or plain grey without an image.
#pragma once
#include "platform/base/types.h"

struct ImageHeader;

struct RowThumbnailHalf {
  int background;  // a system colour
  int inset;
};

HBITMAP RowThumbnailBitmap(int w, int h, ImageHeader* image, int channel, ImageHeader* mask,
                           const RowThumbnailHalf halves[2], int option);
