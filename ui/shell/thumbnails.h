// Image thumbnails in a rectangle of a device context: the image (one channel of it, shown
// through a palette, or cut by a mask) fitted into the rectangle less the border of a frame
// style, centred, framed, and the rest filled with a background system colour; and the nine
// frame styles. Rectangles here count their right and bottom edges as inside. GUI thread only.
#pragma once
#include "platform/base/types.h"

struct ImageHeader;
struct PaletteRec;

// The frame styles 0..8 and the border each keeps free around the image: 0 for 0 and 1, 3 for
// 7, 2 for the others.
int ThumbFrameBorder(int style);

// The size an image of iw x ih is drawn at in a W x H box with border b: its own when it fits
// and no mask is given, else scaled to the box's inside keeping its proportions (at least 1).
void ThumbFitSize(int iw, int ih, int boxW, int boxH, int border, bool masked, int* w, int* h);

// DrawImageThumbnailEx with channel -1, no palette and option 0.
int DrawImageThumbnail(HDC dc, const RECT* rect, ImageHeader* image, ImageHeader* mask,
                       int background, int style, int inset);
// 1 when drawn, 0 when memory ran out (reported; nothing drawn, everything made freed). The
// option word is the screen display's channel tint for this drawing (a grey channel shows in
// that tint's ramp); the display's tint is 0 afterwards.
int DrawImageThumbnailEx(HDC dc, const RECT* rect, int channel, ImageHeader* image,
                         ImageHeader* mask, PaletteRec* palette, int background, int style,
                         int inset, int option);
// The style's rings on the rectangle's outer pixels; pen, brush and mix mode are put back.
void DrawThumbFrame(HDC dc, const RECT* rect, int style);
