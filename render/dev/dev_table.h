// The device layer: the record behind every device context the program draws on, and the
// table of device functions in use, swapped as a whole between the clipping table (the
// default: software mapping, coordinates held within 16-bit limits) and the direct table (the
// platform maps). Records come from the creating slots and go back through the releasing ones.
#pragma once
#include "platform/gdi/gdi_types.h"
#include "platform/user/paint.h"

// DevSelectTable takes one of these two kinds and returns the kind it replaced, so a caller can
// pass the result back later to restore the former table.
#define DEV_TABLE_CLIP 1
#define DEV_TABLE_DIRECT 2
// Length of a record's saved array: its indexes run from 0 to 9, and saveDepth from -1 to 9.
#define DEV_SAVED_STATES 10
// Slots are numbered 0 to 97. A member added to or taken from DevTable has to change this count
// too.
#define DEV_TABLE_SLOTS 98

// Declared ahead because the two types refer to each other: a record points to saved states, and a
// saved state holds a whole record by value.
struct DevSavedState;

// In the platform's mapping, device = (logical - window origin) * viewport extent / window extent
// + viewport origin. With window origin 100, window extent 200, viewport extent 50 and viewport
// origin 10, logical 300 maps to (300 - 100) * 50 / 200 + 10 = 60.
struct DevRecord {
  HDC dc;
  // Mode 8 is the platform's anisotropic mode, in which each axis takes its own window and
  // viewport extents as they are set.
  int mapMode;
  // Divides on the way from logical to device, while the viewport extent divides on the way back,
  // so neither may be 0.
  int winExtX, winExtY;
  int vpExtX, vpExtY;
  // The window origin is in logical units and the viewport origin in device units; the two can't
  // be exchanged unless the scale is 1.
  int winOrgX, winOrgY;
  int vpOrgX, vpOrgY;
  DevSavedState** saved;  // DEV_SAVED_STATES entries; null while nothing is saved
  int metafile;           // the DC records an old-format metafile
  int display;            // the DC is a display: the clipping table's limit is 6000
  // The number of states held is saveDepth + 1, so 0 already means one saved state.
  int saveDepth;          // index of the top saved state, -1 when none
  // Clamping the stored position would change the slope of the next line: one from (40000, 0) to
  // (0, 40000) is no longer at 45 degrees if it starts at 32767.
  int curX, curY;         // current position in device coordinates, unclamped
};

// The embedded record has its own saved and saveDepth members. Copying it back whole over a live
// record would overwrite those two as well, so a restore has to mind them.
struct DevSavedState {
  // The platform counts a DC's levels from 1 and includes states saved before the record was
  // attached. With two such states, the next save is level 3 though it sits at index 0.
  int level;  // the DC's own saved level
  DevRecord record;
};

// One slot a member, in slot order; the operations reached by no wrapper fill the free slots.
struct DevTable {
  int (*open)();                                                         // 0
  int (*close)();                                                        // 1
  int (*logToDevX)(DevRecord* rec, int dx);                              // 2
  int (*logToDevY)(DevRecord* rec, int dy);                              // 3
  int (*devToLogX)(DevRecord* rec, int dx);                              // 4
  int (*devToLogY)(DevRecord* rec, int dy);                              // 5
  // Slots that create a DC return a record, not a handle, and the record has to go back through
  // the slot that fits its origin: deleteDC for created DCs, releaseDC for getDC, endPaint for
  // beginPaint.
  DevRecord* (*createDC)(LPCSTR driver, LPCSTR device, LPCSTR output, const void* mode);  // 6
  DevRecord* (*createIC)(LPCSTR driver, LPCSTR device, LPCSTR output, const void* mode);  // 7
  DevRecord* (*createCompatibleDC)(DevRecord* rec);                      // 8
  int (*deleteDC)(DevRecord* rec);                                       // 9
  int (*saveDC)(DevRecord* rec);                                         // 10
  // The platform takes a positive level as a saved state's number and a negative one as a count
  // back from the newest. After saves 1, 2 and 3, level -2 restores state 2 and discards states 2
  // and 3.
  int (*restoreDC)(DevRecord* rec, int level);                           // 11
  int (*setMapMode)(DevRecord* rec, int mode);                           // 12
  int (*getMapMode)(DevRecord* rec);                                     // 13
  int (*setWindowOrg)(DevRecord* rec, int x, int y, POINT* prev);        // 14
  int (*getWindowOrg)(DevRecord* rec, POINT* out);                       // 15
  int (*setWindowExt)(DevRecord* rec, int x, int y, SIZE* prev);         // 16
  int (*getWindowExt)(DevRecord* rec, SIZE* out);                        // 17
  int (*offsetWindowOrg)(DevRecord* rec, int dx, int dy, POINT* prev);   // 18
  int (*setViewportExt)(DevRecord* rec, int x, int y, SIZE* prev);       // 19
  int (*getViewportExt)(DevRecord* rec, SIZE* out);                      // 20
  int (*setViewportOrg)(DevRecord* rec, int x, int y, POINT* prev);      // 21
  int (*getViewportOrg)(DevRecord* rec, POINT* out);                     // 22
  int (*offsetViewportOrg)(DevRecord* rec, int dx, int dy, POINT* prev);  // 23
  // On the platform each extent is multiplied by its numerator and then divided by its
  // denominator, so 3 over 4 turns 100 into 75. A denominator must not be 0.
  int (*scaleViewportExt)(DevRecord* rec, int xNum, int xDen, int yNum, int yDen, SIZE* prev);  // 24
  int (*scaleWindowExt)(DevRecord* rec, int xNum, int xDen, int yNum, int yDen, SIZE* prev);  // 25
  // The platform's own call converts in place; this one reads src and writes dst, which needs room
  // for count points.
  int (*dpToLp)(DevRecord* rec, const POINT* src, POINT* dst, int count);  // 26
  int (*lpToDp)(DevRecord* rec, const POINT* src, POINT* dst, int count);  // 27
  int (*lpToDpClamped)(DevRecord* rec, const POINT* src, POINT* dst, int count);  // 28
  // The count goes in by address, so the call can change it. Read it again afterwards before
  // walking the returned points.
  POINT* (*lpToDpCopy)(DevRecord* rec, const POINT* points, int* count);  // 29
  // Results are doubles, so they can hold fractions and positions outside the 16-bit range.
  int (*lpToDpDouble)(DevRecord* rec, const POINT* point, double* x, double* y);  // 30
  int (*setBrushOrg)(DevRecord* rec, int x, int y, POINT* prev);         // 31
  int (*selectClipRgn)(DevRecord* rec, HRGN region);                     // 32
  int (*getClipBox)(DevRecord* rec, RECT* out);                          // 33
  int (*intersectClipRect)(DevRecord* rec, int l, int t, int r, int b);  // 34
  int (*offsetClipRgn)(DevRecord* rec, int dx, int dy);                  // 35
  int (*excludeClipRect)(DevRecord* rec, int l, int t, int r, int b);    // 36
  int (*ptVisible)(DevRecord* rec, int x, int y);                        // 37
  int (*rectVisible)(DevRecord* rec, const RECT* rect);                  // 38
  int (*moveTo)(DevRecord* rec, int x, int y, POINT* prev);              // 39
  int (*getCurrentPosition)(DevRecord* rec, POINT* out);                 // 40
  int (*lineTo)(DevRecord* rec, int x, int y);                           // 41
  int (*polyline)(DevRecord* rec, const POINT* points, int count);       // 42
  int (*polylineBounded)(DevRecord* rec, const POINT* points, int count, const RECT* bounds);  // 43
  int (*rectangle)(DevRecord* rec, int l, int t, int r, int b);          // 44
  int (*frameRect)(DevRecord* rec, const RECT* rect, HBRUSH brush);      // 45
  int (*ellipse)(DevRecord* rec, int l, int t, int r, int b);            // 46
  // The platform draws the focus rectangle by exclusive or, so a second call with the same
  // rectangle removes it.
  int (*drawFocusRect)(DevRecord* rec, const RECT* rect);                // 47
  int (*roundRect)(DevRecord* rec, int l, int t, int r, int b, int w, int h);  // 48
  // The two extra points only set the directions of the radials from the centre; they need not lie
  // on the ellipse. The same holds for arc and chord.
  int (*pie)(DevRecord* rec, int l, int t, int r, int b, int x1, int y1, int x2, int y2);  // 49
  int (*polygon)(DevRecord* rec, const POINT* points, int count);        // 50
  // The points of the polygons follow one another in one array, and counts says how many belong to
  // each: counts of 3 and 4 use 7 points.
  int (*polyPolygon)(DevRecord* rec, const POINT* points, const INT* counts, int polygons);  // 51
  int (*polygonBounded)(DevRecord* rec, const POINT* points, int count, const RECT* bounds);  // 52
  int (*polyPolygonBounded)(DevRecord* rec, const POINT* points, const INT* counts, int polygons,
                            const RECT* bounds);                         // 53
  int (*arc)(DevRecord* rec, int l, int t, int r, int b, int x1, int y1, int x2, int y2);  // 54
  int (*chord)(DevRecord* rec, int l, int t, int r, int b, int x1, int y1, int x2, int y2);  // 55
  int (*fillRect)(DevRecord* rec, const RECT* rect, HBRUSH brush);       // 56
  // The counts are unsigned DWORDs here but signed INTs in polyPolygon, so one array type doesn't
  // serve both.
  int (*polyPolyline)(DevRecord* rec, const POINT* points, const DWORD* counts, int number);  // 57
  int (*invertRect)(DevRecord* rec, const RECT* rect);                   // 58
  int (*extFloodFill)(DevRecord* rec, int x, int y, COLORREF color, UINT type);  // 59
  int (*textOut)(DevRecord* rec, int x, int y, LPCSTR chars, int count);  // 60
  // The platform's result packs two sizes: text height in the high word, width in the low word.
  LONG (*tabbedTextOut)(DevRecord* rec, int x, int y, LPCSTR chars, int count, int tabs,
                        const INT* stops, int tabOrigin);                // 61
  int (*extTextOut)(DevRecord* rec, int x, int y, UINT options, const RECT* clip, LPCSTR chars,
                    int count, const INT* advances);                     // 62
  int (*extTextOutDeviceDx)(DevRecord* rec, int x, int y, UINT options, const RECT* clip,
                            LPCSTR chars, int count, const INT* advances);  // 63
  int (*getTextExtent)(DevRecord* rec, LPCSTR chars, int count, SIZE* out);  // 64
  // Both ends of the range are included, so widths needs last - first + 1 entries: 26 for
  // characters 65 to 90.
  int (*getCharWidth)(DevRecord* rec, UINT first, UINT last, INT* widths);  // 65
  int (*setTextCharacterExtra)(DevRecord* rec, int extra);               // 66
  int (*getTextCharacterExtra)(DevRecord* rec);                          // 67
  // The platform keeps this setting for later text output until it is called again with 0 and 0.
  int (*setTextJustification)(DevRecord* rec, int extra, int breaks);    // 68
  int (*bitBlt)(DevRecord* rec, int x, int y, int w, int h, DevRecord* src, int sx, int sy,
                DWORD rop);                                              // 69
  // The source is a bare handle with no record, so no software mapping is at hand for sx and sy,
  // unlike in bitBlt.
  int (*bitBltDC)(DevRecord* rec, int x, int y, int w, int h, HDC src, int sx, int sy,
                  DWORD rop);                                            // 70
  int (*patBlt)(DevRecord* rec, int x, int y, int w, int h, DWORD rop);  // 71
  int (*stretchBlt)(DevRecord* rec, int x, int y, int w, int h, DevRecord* src, int sx, int sy,
                    int sw, int sh, DWORD rop);                          // 72
  int (*stretchBltLimited)(DevRecord* rec, int x, int y, int w, int h, DevRecord* src, int sx,
                           int sy, int sw, int sh, DWORD rop, int lo, int hi);  // 73
  int (*stretchBltDC)(DevRecord* rec, int x, int y, int w, int h, HDC src, int sx, int sy,
                      int sw, int sh, DWORD rop);                        // 74
  int (*stretchDIBits)(DevRecord* rec, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                       LPCVOID bits, const BITMAPINFO* info, UINT usage, DWORD rop);  // 75
  COLORREF (*setPixel)(DevRecord* rec, int x, int y, COLORREF color);    // 76
  // The platform takes w and h in device pixels and doesn't stretch the image to the mapping.
  int (*setDIBitsToDevice)(DevRecord* rec, int x, int y, DWORD w, DWORD h, int sx, int sy,
                           UINT startScan, UINT lines, LPCVOID bits, const BITMAPINFO* info,
                           UINT usage);                                  // 77
  int (*maskBlt)(DevRecord* rec, int x, int y, int w, int h, DevRecord* src, int sx, int sy,
                 HBITMAP mask, int mx, int my, DWORD rop);               // 78
  // Three corners are given: upper left, upper right and lower left. The platform derives the
  // fourth as upper right + lower left - upper left.
  int (*plgBlt)(DevRecord* rec, const POINT* corners, DevRecord* src, int sx, int sy, int w,
                int h, HBITMAP mask, int mx, int my);                    // 79
  COLORREF (*getPixel)(DevRecord* rec, int x, int y);                    // 80
  DevRecord* (*attachMetaFileDC)(HDC dc);                                // 81
  int (*setRectEmpty)(RECT* rect);                                       // 82
  int (*isRectEmpty)(const RECT* rect);                                  // 83
  int (*offsetRect)(RECT* rect, int dx, int dy);                         // 84
  DevRecord* (*getDC)(HWND window);                                      // 85
  int (*releaseDC)(HWND window, DevRecord* rec);                         // 86
  DevRecord* (*beginPaint)(HWND window, PAINTSTRUCT* paint);             // 87
  int (*endPaint)(HWND window, const PAINTSTRUCT* paint, DevRecord* rec);  // 88
  DevRecord* (*attachDC)(HDC dc);                                        // 89
  int (*setRect)(RECT* rect, int l, int t, int r, int b);                // 90
  // Gives the handle back, so the caller has it to release afterwards.
  HDC (*detachDC)(DevRecord* rec);                                       // 91
  // To the platform, a null rectangle means the whole client area.
  int (*invalidateRect)(HWND window, const RECT* rect, BOOL erase);      // 92
  // Finish such a record with DevCloseMetaFile, since closing is what yields the metafile.
  DevRecord* (*createMetaFile)(LPCSTR file);                             // 93
  // The platform reads bounds in hundredths of a millimetre, and the description as two strings
  // with a null between them and two nulls at the end.
  DevRecord* (*createEnhMetaFile)(DevRecord* ref, LPCSTR file, const RECT* bounds,
                                  LPCSTR description);                   // 94
  int (*rectOutOfRange)(DevRecord* rec, const RECT* deviceRect);         // 95
  HPEN (*createPen)(DevRecord* rec, int style, int width, COLORREF color);  // 96
  int (*tableTrue)();                                                    // 97
};
// Catches a wrong number of members but not two that changed places, so check the slot numbers as
// well when editing the table.
static_assert(sizeof(DevTable) == DEV_TABLE_SLOTS * sizeof(void*), "one pointer a slot");

extern const DevTable g_devClipTable;
extern const DevTable g_devDirectTable;
// Switching changes this pointer for every record at once. A slot's function pointer kept across a
// switch would still lead into the former table.
extern const DevTable* DevFuncTable;  // the table in use

int DevOpen();
int DevClose();
// Switches every device to `kind`, bringing rec's DC into the mapping the new table expects;
// returns the kind that was in use.
int DevSelectTable(DevRecord* rec, int kind);
int DevGetTable();
// The platform's capability for rec's DC (a null DC for null); a technology of 11 answers 2.
int DevGetDeviceCaps(DevRecord* rec, int index);
// Close the metafile DC, free the record and return the metafile; no metafile DCs exist yet.
HANDLE DevCloseMetaFile(DevRecord* rec);
// Both closing functions return a plain HANDLE, so the compiler can't tell the results apart. The
// platform needs the enhanced call to delete this one and the old-format call to delete the other.
HANDLE DevCloseEnhMetaFile(DevRecord* rec);
