// Lines, shapes, fills and pixels with the platform's pixel rules, in logical coordinates:
// rectangles leave out their right and bottom edges (a shape drawn with the null pen is one
// pixel smaller still), LineTo and Polyline leave out their last point, outlines are drawn
// with the selected pen and interiors with the selected brush, both through the binary
// raster operation. Styled one-pixel pens carry their dashes from one line to the next until
// MoveToEx; in opaque background mode their gaps take the background colour.
#pragma once
#include "platform/gdi/gdi_types.h"

BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons);
// Cubic curves: a start point and three points for each curve (count = 3n + 1).
BOOL PolyBezier(HDC dc, const POINT* points, DWORD count);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
// The part of the ellipse in the box from the radial through (xs, ys) to the one through
// (xe, ye), counter-clockwise unless the arc direction is AD_CLOCKWISE.
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);

// Fills with a brush (pattern copy), frames one pixel wide with a brush, inverts, and draws
// the dotted focus frame (every other pixel inverted, so drawing it again erases it).
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
BOOL DrawFocusRect(HDC dc, const RECT* rect);
// The focus frame's dots painted with a brush instead of inverted, for a face on which
// inverting every other pixel would show next to nothing (a mid-grey one).
BOOL DrawFocusDots(HDC dc, const RECT* rect, HBRUSH brush);

// The colour set (the nearest the surface shows), or CLR_INVALID outside the clip region.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
BOOL SetPixelV(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);

// Fills with the selected brush the 4-connected area from (x, y) bounded by `color`
// (FLOODFILLBORDER) or of `color` (FLOODFILLSURFACE); FALSE when (x, y) cannot start a fill.
#define FLOODFILLBORDER 0
#define FLOODFILLSURFACE 1
BOOL ExtFloodFill(HDC dc, int x, int y, COLORREF color, UINT type);
BOOL FloodFill(HDC dc, int x, int y, COLORREF color);
