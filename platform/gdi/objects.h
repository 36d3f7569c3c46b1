// Drawing objects: pens, brushes, stock objects, selection into device contexts, deletion
// and their logical records. Objects are owned by the caller until DeleteObject; an object
// selected into a context (or into one of its saved states) is not deleted, and stock
// objects never are.
#pragma once
#include "platform/gdi/gdi_types.h"

// Stock objects
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

// Pen styles
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6

// Brush styles and hatches
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define BS_DIBPATTERN 5
#define BS_DIBPATTERNPT 6
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// Object types (GetCurrentObject, GetObjectType)
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10

HGDIOBJ GetStockObject(int object);

// For tests of the callers' failure paths: asked with the OBJ_ type before each drawing object
// but the stock ones is made; FALSE refuses it as if memory ran out. Null for none; answers the
// hook it replaces.
typedef BOOL (*GdiCreateHook)(DWORD objectType);
GdiCreateHook GdiSetCreateHook(GdiCreateHook hook);

// Selects a pen, brush, font or bitmap and returns the one it replaces (0 on failure: a
// bitmap already selected elsewhere or of another format than the context's). A region is
// copied as the clip region and its kind returned (NULLREGION ...), RGN_ERROR on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// TRUE for a deleted object and for a stock object (left alone); FALSE for a stale handle
// and for an object still selected into a context.
BOOL DeleteObject(HGDIOBJ object);
// Copies the logical record (LOGPEN, LOGBRUSH, LOGFONTA, BITMAP or DIBSECTION, WORD entry
// count of a palette) and returns the bytes written; with a null buffer, the bytes needed.
int GetObjectA(HGDIOBJ object, int bytes, LPVOID buffer);
DWORD GetObjectType(HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
// Brushes and palettes: TRUE; the brush origin already applies at each use.
BOOL UnrealizeObject(HGDIOBJ object);

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
// A copy of the bitmap; a monochrome pattern draws its 0 bits in the text colour and its 1
// bits in the background colour of the context it paints.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
// A packed DIB (header, colour table or palette indices, rows); 0 when it is not one we take.
HBRUSH CreateDIBPatternBrushPt(LPCVOID packedDib, UINT usage);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
