// Small helpers every window of the program uses: bitmaps and cursors of the resource module,
// pending paint flushed, the sunken well around owner-drawn controls, images like the active
// document's or over a caller's buffer, and a few geometry, text and system helpers. No state;
// GUI thread only. Images and bitmaps returned are the caller's.
#pragma once
#include "platform/base/types.h"

struct DrawContext;
struct ImageHeader;
struct PaletteRec;

// Bitmap or cursor `id` of the resource module; 0 when missing.
HBITMAP LoadResBitmap(UINT id);
HCURSOR LoadResCursor(UINT id);
// Paints the window at once while it has anything to paint; 0.
int PaintWindowNow(HWND window);
// A sunken well three pixels deep around the control's client area; the rest goes to `inner`
// and is filled with `fill`. Monochrome: black and white only.
void Draw3dWell(HDC dc, HWND control, RECT* inner, HBRUSH fill, int monochrome);

// An image of the size like the active document's top image; without a document a tiled RGB
// image at resolution 0. Null (reported) when memory runs out.
ImageHeader* CreateImageLikeActive(int32_t width, int32_t height);
// An image over the caller's pixels at resolution 0 (type 10 with the palette); null
// (reported) when memory runs out. The buffer and the palette stay the caller's.
ImageHeader* ImgWrapBufferAny(int32_t type, int32_t width, int32_t height, int32_t bits,
                              void* pixels, PaletteRec* palette);
// True when the context maps 1:1 on at least one axis.
bool CtxIsUnitScaleAxis(const DrawContext* ctx);

// a gets the smaller and b the larger x and y.
void OrderCorners(POINT* a, POINT* b);
// The point turned about the origin by the whole degrees (modulo 360), truncated toward zero.
void RotatePointDeg(POINT* point, int degrees);
long double PointDistance(POINT a, POINT b);
// The first character that is not a blank (tab, line feed, return, space) with `skipBlanks`,
// else the first blank; the end of the text when there is none.
const char* SkipSpaces(const char* text, int skipBlanks);
// The free physical memory in bytes.
uint64_t AvailPhysMemory();
