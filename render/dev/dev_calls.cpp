/*
 * Forwards each drawing call to the matching slot of the table that DevFuncTable points to, with
 * arguments and result unchanged. Callers stay the same whichever table is in place, and the rules
 * on null, range and failure are those of the table's function. Nothing here tests DevFuncTable,
 * so it must be set before the first call. The remarks on single calls below describe
 * g_devClipTable.
 */
#include "render/dev/dev_calls.h"

int DevLogToDevX(DevRecord* rec, int dx) { return DevFuncTable->logToDevX(rec, dx); }
int DevLogToDevY(DevRecord* rec, int dy) { return DevFuncTable->logToDevY(rec, dy); }
int DevDevToLogX(DevRecord* rec, int dx) { return DevFuncTable->devToLogX(rec, dx); }
int DevDevToLogY(DevRecord* rec, int dy) { return DevFuncTable->devToLogY(rec, dy); }
DevRecord* DevCreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* mode) { return DevFuncTable->createDC(driver, device, output, mode); }
DevRecord* DevCreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* mode) { return DevFuncTable->createIC(driver, device, output, mode); }
DevRecord* DevCreateCompatibleDC(DevRecord* rec) { return DevFuncTable->createCompatibleDC(rec); }
int DevDeleteDC(DevRecord* rec) { return DevFuncTable->deleteDC(rec); }
int DevSaveDC(DevRecord* rec) { return DevFuncTable->saveDC(rec); }
int DevRestoreDC(DevRecord* rec, int level) { return DevFuncTable->restoreDC(rec, level); }
int DevSetMapMode(DevRecord* rec, int mode) { return DevFuncTable->setMapMode(rec, mode); }
int DevGetMapMode(DevRecord* rec) { return DevFuncTable->getMapMode(rec); }
// The new origin is kept in the record and the DC is not touched; prev may be null when the old
// origin is not wanted.
int DevSetWindowOrg(DevRecord* rec, int x, int y, POINT* prev) { return DevFuncTable->setWindowOrg(rec, x, y, prev); }
int DevGetWindowOrg(DevRecord* rec, POINT* out) { return DevFuncTable->getWindowOrg(rec, out); }
// Answers 0 and changes nothing when either extent is 0. On a metafile record it also replaces the
// viewport origin and extent, so a viewport set earlier is lost.
int DevSetWindowExt(DevRecord* rec, int x, int y, SIZE* prev) { return DevFuncTable->setWindowExt(rec, x, y, prev); }
int DevGetWindowExt(DevRecord* rec, SIZE* out) { return DevFuncTable->getWindowExt(rec, out); }
int DevOffsetWindowOrg(DevRecord* rec, int dx, int dy, POINT* prev) { return DevFuncTable->offsetWindowOrg(rec, dx, dy, prev); }
int DevSetViewportExt(DevRecord* rec, int x, int y, SIZE* prev) { return DevFuncTable->setViewportExt(rec, x, y, prev); }
int DevGetViewportExt(DevRecord* rec, SIZE* out) { return DevFuncTable->getViewportExt(rec, out); }
int DevSetViewportOrg(DevRecord* rec, int x, int y, POINT* prev) { return DevFuncTable->setViewportOrg(rec, x, y, prev); }
int DevGetViewportOrg(DevRecord* rec, POINT* out) { return DevFuncTable->getViewportOrg(rec, out); }
int DevOffsetViewportOrg(DevRecord* rec, int dx, int dy, POINT* prev) { return DevFuncTable->offsetViewportOrg(rec, dx, dy, prev); }
// Each extent becomes extent * num / den, cut toward zero: 100 by 2 / 3 gives 66. A zero
// denominator or a zero result on either axis is refused with 0, and both extents stay.
int DevScaleWindowExt(DevRecord* rec, int xNum, int xDen, int yNum, int yDen, SIZE* prev) { return DevFuncTable->scaleWindowExt(rec, xNum, xDen, yNum, yDen, prev); }
int DevDPtoLP(DevRecord* rec, const POINT* src, POINT* dst, int count) { return DevFuncTable->dpToLp(rec, src, dst, count); }
int DevLPtoDP(DevRecord* rec, const POINT* src, POINT* dst, int count) { return DevFuncTable->lpToDp(rec, src, dst, count); }
// count goes in as the number of points given and comes back as the number in the returned block,
// which is newly allocated and the caller's to free. With no points, or when memory runs out, the
// answer is null and count is 0.
POINT* DevLPtoDPCopy(DevRecord* rec, const POINT* points, int* count) { return DevFuncTable->lpToDpCopy(rec, points, count); }
int DevGetClipBox(DevRecord* rec, RECT* out) { return DevFuncTable->getClipBox(rec, out); }
int DevIntersectClipRect(DevRecord* rec, int l, int t, int r, int b) { return DevFuncTable->intersectClipRect(rec, l, t, r, b); }
int DevRectVisible(DevRecord* rec, const RECT* rect) { return DevFuncTable->rectVisible(rec, rect); }
int DevMoveTo(DevRecord* rec, int x, int y, POINT* prev) { return DevFuncTable->moveTo(rec, x, y, prev); }
int DevGetCurrentPosition(DevRecord* rec, POINT* out) { return DevFuncTable->getCurrentPosition(rec, out); }
int DevLineTo(DevRecord* rec, int x, int y) { return DevFuncTable->lineTo(rec, x, y); }
int DevPolyline(DevRecord* rec, const POINT* points, int count) { return DevFuncTable->polyline(rec, points, count); }
// bounds is in logical units and must cover all the points: when it lies in range, the points are
// drawn without clipping.
int DevPolylineBounded(DevRecord* rec, const POINT* points, int count, const RECT* bounds) { return DevFuncTable->polylineBounded(rec, points, count, bounds); }
int DevRectangle(DevRecord* rec, int l, int t, int r, int b) { return DevFuncTable->rectangle(rec, l, t, r, b); }
int DevEllipse(DevRecord* rec, int l, int t, int r, int b) { return DevFuncTable->ellipse(rec, l, t, r, b); }
int DevPie(DevRecord* rec, int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return DevFuncTable->pie(rec, l, t, r, b, x1, y1, x2, y2); }
int DevPolygon(DevRecord* rec, const POINT* points, int count) { return DevFuncTable->polygon(rec, points, count); }
// The points of all polygons follow one another in one run, with one entry in counts for each
// polygon. A negative entry makes the call answer 0 before anything is drawn.
int DevPolyPolygon(DevRecord* rec, const POINT* points, const INT* counts, int polygons) { return DevFuncTable->polyPolygon(rec, points, counts, polygons); }
int DevPolygonBounded(DevRecord* rec, const POINT* points, int count, const RECT* bounds) { return DevFuncTable->polygonBounded(rec, points, count, bounds); }
int DevPolyPolygonBounded(DevRecord* rec, const POINT* points, const INT* counts, int polygons, const RECT* bounds) { return DevFuncTable->polyPolygonBounded(rec, points, counts, polygons, bounds); }
int DevFillRect(DevRecord* rec, const RECT* rect, HBRUSH brush) { return DevFuncTable->fillRect(rec, rect, brush); }
int DevInvertRect(DevRecord* rec, const RECT* rect) { return DevFuncTable->invertRect(rec, rect); }
int DevTextOut(DevRecord* rec, int x, int y, LPCSTR chars, int count) { return DevFuncTable->textOut(rec, x, y, chars, count); }
int DevExtTextOut(DevRecord* rec, int x, int y, UINT options, const RECT* clip, LPCSTR chars, int count, const INT* advances) { return DevFuncTable->extTextOut(rec, x, y, options, clip, chars, count, advances); }
// The advances are device units and go to the platform unchanged, while DevExtTextOut takes
// logical ones and converts them.
int DevExtTextOutDeviceDx(DevRecord* rec, int x, int y, UINT options, const RECT* clip, LPCSTR chars, int count, const INT* advances) { return DevFuncTable->extTextOutDeviceDx(rec, x, y, options, clip, chars, count, advances); }
int DevBitBlt(DevRecord* rec, int x, int y, int w, int h, DevRecord* src, int sx, int sy, DWORD rop) { return DevFuncTable->bitBlt(rec, x, y, w, h, src, sx, sy, rop); }
int DevPatBlt(DevRecord* rec, int x, int y, int w, int h, DWORD rop) { return DevFuncTable->patBlt(rec, x, y, w, h, rop); }
int DevStretchBlt(DevRecord* rec, int x, int y, int w, int h, DevRecord* src, int sx, int sy, int sw, int sh, DWORD rop) { return DevFuncTable->stretchBlt(rec, x, y, w, h, src, sx, sy, sw, sh, rop); }
// lo and hi bound the device origins and sizes of both blocks. When the pair cannot be brought
// within them, the answer is 0 and nothing is drawn.
int DevStretchBltLimited(DevRecord* rec, int x, int y, int w, int h, DevRecord* src, int sx, int sy, int sw, int sh, DWORD rop, int lo, int hi) { return DevFuncTable->stretchBltLimited(rec, x, y, w, h, src, sx, sy, sw, sh, rop, lo, hi); }
int DevStretchDIBits(DevRecord* rec, int x, int y, int w, int h, int sx, int sy, int sw, int sh, LPCVOID bits, const BITMAPINFO* info, UINT usage, DWORD rop) { return DevFuncTable->stretchDIBits(rec, x, y, w, h, sx, sy, sw, sh, bits, info, usage, rop); }
COLORREF DevSetPixel(DevRecord* rec, int x, int y, COLORREF color) { return DevFuncTable->setPixel(rec, x, y, color); }
// Writes a rectangle with its sides reversed, not one of zeros, so test the result with
// DevIsRectEmpty.
int DevSetRectEmpty(RECT* rect) { return DevFuncTable->setRectEmpty(rect); }
// A rectangle has an area here when left < right and bottom < top: {0, 10, 10, 0} has one, while
// {0, 0, 10, 10} counts as empty.
int DevIsRectEmpty(const RECT* rect) { return DevFuncTable->isRectEmpty(rect); }
int DevOffsetRect(RECT* rect, int dx, int dy) { return DevFuncTable->offsetRect(rect, dx, dy); }
DevRecord* DevGetDC(HWND window) { return DevFuncTable->getDC(window); }
int DevReleaseDC(HWND window, DevRecord* rec) { return DevFuncTable->releaseDC(window, rec); }
DevRecord* DevBeginPaint(HWND window, PAINTSTRUCT* paint) { return DevFuncTable->beginPaint(window, paint); }
int DevEndPaint(HWND window, const PAINTSTRUCT* paint, DevRecord* rec) { return DevFuncTable->endPaint(window, paint, rec); }
DevRecord* DevAttachDC(HDC dc) { return DevFuncTable->attachDC(dc); }
HDC DevDetachDC(DevRecord* rec) { return DevFuncTable->detachDC(rec); }
DevRecord* DevCreateMetaFile(LPCSTR file) { return DevFuncTable->createMetaFile(file); }
DevRecord* DevCreateEnhMetaFile(DevRecord* ref, LPCSTR file, const RECT* bounds, LPCSTR description) { return DevFuncTable->createEnhMetaFile(ref, file, bounds, description); }
// The rectangle is already in device units, unlike those of the drawing calls. An edge exactly on
// the limit counts as out of range.
int DevRectOutOfRange(DevRecord* rec, const RECT* deviceRect) { return DevFuncTable->rectOutOfRange(rec, deviceRect); }
// The width is logical and scaled along x; one that comes to 0 gives the platform's one-pixel pen.
HPEN DevCreatePen(DevRecord* rec, int style, int width, COLORREF color) { return DevFuncTable->createPen(rec, style, width, color); }
