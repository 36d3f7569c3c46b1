// Image lists: a row of equal-sized images, each with an optional mask, drawn by index. The
// list keeps its own copies of what is added (the caller keeps its bitmaps) and keeps the
// colours its depth can hold: 16 bits keep five bits a channel, 8 bits the nearest colour of
// the palette screen's system palette, 24 bits and the default keep them as they are. The
// creator destroys the list.
#pragma once
#include "platform/base/types.h"
#include "platform/gdi/gdi_types.h"

typedef HANDLE HIMAGELIST;

#define ILC_MASK 0x0001
#define ILC_COLOR 0x0000
#define ILC_COLOR8 0x0008
#define ILC_COLOR16 0x0010
#define ILC_COLOR24 0x0018
#define ILC_COLORMASK 0x00FE

#define ILD_NORMAL 0x0000
#define ILD_TRANSPARENT 0x0001
#define ILD_MASK 0x0010

// `initial` images have room at once; the list grows by `grow` (at least 1) when full.
// 0 for a size below 1.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// Adds as many images as `image` is wide (whole images only, from its left); `mask` is a
// monochrome bitmap whose 1 bits are transparent, used by masked lists only (no mask: every
// pixel shows). The index of the first image added, or -1.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// ImageList_Add with the pixels of colour `key` transparent.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF key);
// Draws image `index` at (x, y): a masked list shows the image's opaque pixels only; ILD_MASK
// draws the mask itself (black opaque, white transparent).
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
// Whether the list was made with ILC_MASK; FALSE for a dead handle.
BOOL ImageList_IsMasked(HIMAGELIST list);
