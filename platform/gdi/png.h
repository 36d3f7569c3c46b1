// PNG pictures of surfaces, for golden tests and for looking at what was drawn: 8-bit RGB,
// written to a new file beside the target and renamed over it.
#pragma once
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/surface.h"

bool SurfaceWritePng(const Surface& surface, const char* path);
// The bitmap, or the surface a context draws on.
BOOL GdiWriteBitmapPng(HBITMAP bitmap, LPCSTR path);
BOOL GdiWriteDcPng(HDC dc, LPCSTR path);
