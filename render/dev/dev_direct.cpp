// The direct table: each record's mapping is also the DC's, and coordinates reach the platform
// as the caller gave them.
#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text.h"
#include "platform/user/rect.h"
#include "render/dev/dev_clip.h"
#include "render/dev/dev_records.h"

namespace {

// Opening is left to the clipping table, reached through its pointer at call time. The same
// function fills the first two slots of the table below.
int DirOpen() { return g_devClipTable.open(); }

// The DC is switched first and its extents are read back afterwards, because a fixed mode such as
// MM_LOMETRIC brings extents of its own. An extent that cannot be read leaves the record's old one
// standing. The result is the DC's previous mode.
int SetMode(DevRecord* rec, int mode) {
  const int previous = SetMapMode(rec->dc, mode);
  SIZE size;
  if (GetWindowExtEx(rec->dc, &size)) rec->winExtX = size.cx, rec->winExtY = size.cy;
  if (GetViewportExtEx(rec->dc, &size)) rec->vpExtX = size.cx, rec->vpExtY = size.cy;
  rec->mapMode = mode;
  return previous;
}

// Record and DC must move together: the platform draws by the DC's mapping, while the fallback in
// DirLPtoDP is handed the record. prev is filled from the DC.
int SetWinOrg(DevRecord* rec, int x, int y, POINT* prev) {
  rec->winOrgX = x, rec->winOrgY = y;
  return SetWindowOrgEx(rec->dc, x, y, prev);
}

// A zero extent is refused, so that no conversion divides by zero.
int SetWinExt(DevRecord* rec, int x, int y, SIZE* prev) {
  // The refusal comes before either side is touched, so record and DC still agree and prev stays
  // unwritten.
  if (rec == nullptr || x == 0 || y == 0) return 0;
  rec->winExtX = x, rec->winExtY = y;
  return SetWindowExtEx(rec->dc, x, y, prev);
}

// One zero refuses both axes: x = 200 with y = 0 returns 0 and leaves the old x extent in the
// record and in the DC.
int SetVpExt(DevRecord* rec, int x, int y, SIZE* prev) {
  if (x == 0 || y == 0) return 0;
  rec->vpExtX = x, rec->vpExtY = y;
  return SetViewportExtEx(rec->dc, x, y, prev);
}

int SetVpOrg(DevRecord* rec, int x, int y, POINT* prev) {
  rec->vpOrgX = x, rec->vpOrgY = y;
  return SetViewportOrgEx(rec->dc, x, y, prev);
}

// The record adds the offset itself rather than reading it back, so it matches the DC only if the
// two agreed before: from an origin of 10, a dx of -4 takes both to 6.
int OffsetWinOrg(DevRecord* rec, int dx, int dy, POINT* prev) {
  rec->winOrgX += dx, rec->winOrgY += dy;
  return OffsetWindowOrgEx(rec->dc, dx, dy, prev);
}

// Here the record takes the origin the DC reports after the move, so it follows the DC even if the
// platform refused the offset.
int OffsetVpOrg(DevRecord* rec, int dx, int dy, POINT* prev) {
  if (rec == nullptr) return 0;
  const int result = OffsetViewportOrgEx(rec->dc, dx, dy, prev);
  POINT org;
  if (GetViewportOrgEx(rec->dc, &org)) rec->vpOrgX = org.x, rec->vpOrgY = org.y;
  return result;
}

// The platform does the multiplication and division, and the record copies the outcome, so the two
// cannot differ by a rounding: an x extent of 100 with xn = 3 and xd = 2 is read back as 150. The
// result is nonzero only when both the scaling and the reading back succeeded.
int ScaleVpExt(DevRecord* rec, int xn, int xd, int yn, int yd, SIZE* prev) {
  const int scaled = ScaleViewportExtEx(rec->dc, xn, xd, yn, yd, prev);
  SIZE size;
  const int read = GetViewportExtEx(rec->dc, &size);
  if (read) rec->vpExtX = size.cx, rec->vpExtY = size.cy;
  return scaled && read;
}

// Works as ScaleVpExt does, on the window extents. A larger window extent makes drawing smaller,
// so scaling by 2/1 here halves the output.
int ScaleWinExt(DevRecord* rec, int xn, int xd, int yn, int yd, SIZE* prev) {
  const int scaled = ScaleWindowExtEx(rec->dc, xn, xd, yn, yd, prev);
  SIZE size;
  const int read = GetWindowExtEx(rec->dc, &size);
  if (read) rec->winExtX = size.cx, rec->winExtY = size.cy;
  return scaled && read;
}

// src and dst may be the same array or overlap, hence memmove. The count is held at 0 or above
// because a negative one, converted to an unsigned size, would ask for an enormous copy.
int DirDPtoLP(DevRecord* rec, const POINT* src, POINT* dst, int count) {
  if (src != dst) std::memmove(dst, src, sizeof(POINT) * std::max(count, 0));
  return DPtoLP(rec->dc, dst, count);
}

// Reports success in either case: when the platform call fails, DevPointsToDevice does the
// conversion from the record, which is one reason the record has to mirror the DC's mapping.
int DirLPtoDP(DevRecord* rec, const POINT* src, POINT* dst, int count) {
  if (src != dst) std::memmove(dst, src, sizeof(POINT) * std::max(count, 0));
  if (LPtoDP(rec->dc, dst, count)) return 1;
  DevPointsToDevice(rec, src, dst, count);
  return 1;
}

// Nothing is clamped in this table. Unlike DirLPtoDP there is no second attempt, and the
// platform's own result goes back to the caller.
int DirLPtoDPClamped(DevRecord* rec, const POINT* src, POINT* dst, int count) {
  if (src != dst) std::memmove(dst, src, sizeof(POINT) * std::max(count, 0));
  return LPtoDP(rec->dc, dst, count);
}

// The converted points go into a new block from MemAlloc that the caller owns; the input array is
// left as it was. At least one POINT is allocated, so a count of 0 still gives a block and null
// means that memory ran out. The count is only read, though it comes by pointer.
POINT* DirLPtoDPCopy(DevRecord* rec, const POINT* points, int* count) {
  auto* out = static_cast<POINT*>(MemAlloc(sizeof(POINT) * std::max(*count, 1)));
  if (out == nullptr) return nullptr;
  std::memcpy(out, points, sizeof(POINT) * std::max(*count, 0));
  LPtoDP(rec->dc, out, *count);
  return out;
}

// A rectangle the platform calls invisible gets a second, more generous test against the clip box.
// Both are in logical units, so they compare without conversion. Bounds are inclusive there: with
// a box of 0..100 on x, a rectangle at 100..120 that shares some y still counts as visible.
int DirRectVisible(DevRecord* rec, const RECT* rect) {
  if (int visible = RectVisible(rec->dc, rect)) return visible;
  RECT box;
  GetClipBox(rec->dc, &box);
  return DevRectsOverlap(*rect, box);
}

// Position and clip follow the current mapping, while the advances are device units. With a window
// extent of 100, a viewport extent of 200 and zero origins, x = 10 lands on device 20, but an
// advance of 8 moves 8 pixels, not 16. The record is not changed, since the DC's mapping is put
// back before returning.
int DirExtTextOutDeviceDx(DevRecord* rec, int x, int y, UINT options, const RECT* clip,
                          LPCSTR chars, int count, const INT* advances) {
  // Position and clip corners have to be converted before the mapping is replaced; afterwards
  // LPtoDP would return them unchanged.
  POINT at = {x, y};
  LPtoDP(rec->dc, &at, 1);
  RECT deviceClip;
  if (clip != nullptr) {
    POINT corners[2] = {{clip->left, clip->top}, {clip->right, clip->bottom}};
    LPtoDP(rec->dc, corners, 2);
    deviceClip = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  }
  // Draw at the identity mapping so that the advances act in device units.
  const int mode = SetMapMode(rec->dc, MM_ANISOTROPIC);
  POINT vpOrg, winOrg;
  SIZE vpExt, winExt;
  // Each setter hands back the value it replaces, and those four values are what the restoring
  // calls below rely on.
  SetViewportOrgEx(rec->dc, 0, 0, &vpOrg);
  SetWindowOrgEx(rec->dc, 0, 0, &winOrg);
  // Extents can be set only in a mode that lets them vary, so the switch to MM_ANISOTROPIC has to
  // come before these two calls.
  SetViewportExtEx(rec->dc, 1, 1, &vpExt);
  SetWindowExtEx(rec->dc, 1, 1, &winExt);
  const int result = ExtTextOutA(rec->dc, at.x, at.y, options, clip != nullptr ? &deviceClip : nullptr,
                                 chars, count, advances);
  SetViewportOrgEx(rec->dc, vpOrg.x, vpOrg.y, nullptr);
  SetWindowOrgEx(rec->dc, winOrg.x, winOrg.y, nullptr);
  // The extents go back while the DC is still anisotropic; under a fixed mode the platform would
  // ignore them.
  SetViewportExtEx(rec->dc, vpExt.cx, vpExt.cy, nullptr);
  SetWindowExtEx(rec->dc, winExt.cx, winExt.cy, nullptr);
  // The mode comes last for that reason.
  SetMapMode(rec->dc, mode);
  return result;
}

// Drawing and queries: the platform call of the same meaning, arguments unchanged.
int DirSetBrushOrg(DevRecord* rec, int x, int y, POINT* prev) { return SetBrushOrgEx(rec->dc, x, y, prev); }
// The region is in device units, unlike the rectangles of DirIntersect and DirExclude, which pass
// through the DC's mapping. A null region removes the clipping.
int DirSelectClip(DevRecord* rec, HRGN r) { return SelectClipRgn(rec->dc, r); }
int DirClipBox(DevRecord* rec, RECT* out) { return GetClipBox(rec->dc, out); }
int DirIntersect(DevRecord* rec, int l, int t, int r, int b) { return IntersectClipRect(rec->dc, l, t, r, b); }
int DirOffsetClip(DevRecord* rec, int dx, int dy) { return OffsetClipRgn(rec->dc, dx, dy); }
int DirExclude(DevRecord* rec, int l, int t, int r, int b) { return ExcludeClipRect(rec->dc, l, t, r, b); }
int DirPtVisible(DevRecord* rec, int x, int y) { return PtVisible(rec->dc, x, y); }
int DirMoveTo(DevRecord* rec, int x, int y, POINT* prev) { return MoveToEx(rec->dc, x, y, prev); }
int DirPosition(DevRecord* rec, POINT* out) { return GetCurrentPositionEx(rec->dc, out); }
int DirLineTo(DevRecord* rec, int x, int y) { return LineTo(rec->dc, x, y); }
int DirPolyline(DevRecord* rec, const POINT* p, int n) { return Polyline(rec->dc, p, n); }
// The rectangle is accepted and ignored, so this draws exactly as DirPolyline does.
int DirPolylineB(DevRecord* rec, const POINT* p, int n, const RECT*) { return Polyline(rec->dc, p, n); }
int DirRectangle(DevRecord* rec, int l, int t, int r, int b) { return Rectangle(rec->dc, l, t, r, b); }
int DirFrameRect(DevRecord* rec, const RECT* r, HBRUSH br) { return FrameRect(rec->dc, r, br); }
int DirEllipse(DevRecord* rec, int l, int t, int r, int b) { return Ellipse(rec->dc, l, t, r, b); }
// The platform draws this by XOR, so a second call with the same rectangle removes the frame.
int DirFocusRect(DevRecord* rec, const RECT* r) { return DrawFocusRect(rec->dc, r); }
int DirRoundRect(DevRecord* rec, int l, int t, int r, int b, int w, int h) {
  return RoundRect(rec->dc, l, t, r, b, w, h);
}
int DirPie(DevRecord* rec, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return Pie(rec->dc, l, t, r, b, x1, y1, x2, y2);
}
int DirArc(DevRecord* rec, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return Arc(rec->dc, l, t, r, b, x1, y1, x2, y2);
}
int DirChord(DevRecord* rec, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return Chord(rec->dc, l, t, r, b, x1, y1, x2, y2);
}
int DirPolygon(DevRecord* rec, const POINT* p, int n) { return Polygon(rec->dc, p, n); }
// The rectangle is ignored here too, as in DirPolylineB.
int DirPolygonB(DevRecord* rec, const POINT* p, int n, const RECT*) { return Polygon(rec->dc, p, n); }
int DirPolyPolygon(DevRecord* rec, const POINT* p, const INT* c, int n) { return PolyPolygon(rec->dc, p, c, n); }
int DirPolyPolygonB(DevRecord* rec, const POINT* p, const INT* c, int n, const RECT*) {
  return PolyPolygon(rec->dc, p, c, n);
}
int DirFillRect(DevRecord* rec, const RECT* r, HBRUSH br) { return FillRect(rec->dc, r, br); }
// The platform takes an unsigned count, so n must not be negative: the cast would turn -1 into
// 4294967295.
int DirPolyPolyline(DevRecord* rec, const POINT* p, const DWORD* c, int n) {
  return PolyPolyline(rec->dc, p, c, static_cast<DWORD>(n));
}
// Inverting the same rectangle twice restores the pixels.
int DirInvertRect(DevRecord* rec, const RECT* r) { return InvertRect(rec->dc, r); }
int DirFloodFill(DevRecord* rec, int x, int y, COLORREF c, UINT type) { return ExtFloodFill(rec->dc, x, y, c, type); }
int DirTextOut(DevRecord* rec, int x, int y, LPCSTR s, int n) { return TextOutA(rec->dc, x, y, s, n); }
// The result is no plain success flag: it packs the size of the text, with the width in the low
// word and the height in the high word.
LONG DirTabbed(DevRecord* rec, int x, int y, LPCSTR s, int n, int tabs, const INT* stops, int origin) {
  return TabbedTextOutA(rec->dc, x, y, s, n, tabs, stops, origin);
}
int DirExtTextOut(DevRecord* rec, int x, int y, UINT o, const RECT* r, LPCSTR s, int n, const INT* dx) {
  return ExtTextOutA(rec->dc, x, y, o, r, s, n, dx);
}
int DirTextExtent(DevRecord* rec, LPCSTR s, int n, SIZE* out) { return GetTextExtentPoint32A(rec->dc, s, n, out); }
int DirCharWidth(DevRecord* rec, UINT first, UINT last, INT* w) { return GetCharWidthA(rec->dc, first, last, w); }
int DirSetExtra(DevRecord* rec, int extra) { return SetTextCharacterExtra(rec->dc, extra); }
int DirGetExtra(DevRecord* rec) { return GetTextCharacterExtra(rec->dc); }
// The setting stays with the DC and also alters what later DirTextExtent calls measure, until it
// is set back to zero.
int DirJustify(DevRecord* rec, int extra, int breaks) { return SetTextJustification(rec->dc, extra, breaks); }
// src is dereferenced whatever rop says, so it must be a real record even for an operation that
// uses no source. DirBitBltDC takes a bare DC instead.
int DirBitBlt(DevRecord* rec, int x, int y, int w, int h, DevRecord* src, int sx, int sy, DWORD rop) {
  return BitBlt(rec->dc, x, y, w, h, src->dc, sx, sy, rop);
}
int DirBitBltDC(DevRecord* rec, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  return BitBlt(rec->dc, x, y, w, h, src, sx, sy, rop);
}
int DirPatBlt(DevRecord* rec, int x, int y, int w, int h, DWORD rop) { return PatBlt(rec->dc, x, y, w, h, rop); }
int DirStretchBlt(DevRecord* rec, int x, int y, int w, int h, DevRecord* src, int sx, int sy, int sw, int sh,
                  DWORD rop) {
  return StretchBlt(rec->dc, x, y, w, h, src->dc, sx, sy, sw, sh, rop);
}
// The two trailing numbers are ignored, which makes this the same transfer as DirStretchBlt.
int DirStretchBltLimited(DevRecord* rec, int x, int y, int w, int h, DevRecord* src, int sx, int sy, int sw,
                         int sh, DWORD rop, int, int) {
  return StretchBlt(rec->dc, x, y, w, h, src->dc, sx, sy, sw, sh, rop);
}
int DirStretchBltDC(DevRecord* rec, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                    DWORD rop) {
  return StretchBlt(rec->dc, x, y, w, h, src, sx, sy, sw, sh, rop);
}
int DirStretchDIBits(DevRecord* rec, int x, int y, int w, int h, int sx, int sy, int sw, int sh, LPCVOID bits,
                     const BITMAPINFO* info, UINT usage, DWORD rop) {
  return StretchDIBits(rec->dc, x, y, w, h, sx, sy, sw, sh, bits, info, usage, rop);
}
COLORREF DirSetPixel(DevRecord* rec, int x, int y, COLORREF c) { return SetPixel(rec->dc, x, y, c); }
int DirSetDIBits(DevRecord* rec, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT start, UINT lines,
                 LPCVOID bits, const BITMAPINFO* info, UINT usage) {
  return SetDIBitsToDevice(rec->dc, x, y, w, h, sx, sy, start, lines, bits, info, usage);
}
int DirMaskBlt(DevRecord* rec, int x, int y, int w, int h, DevRecord* src, int sx, int sy, HBITMAP mask,
               int mx, int my, DWORD rop) {
  return MaskBlt(rec->dc, x, y, w, h, src->dc, sx, sy, mask, mx, my, rop);
}
// corners must hold three points; the platform works out the fourth corner of the parallelogram
// from them.
int DirPlgBlt(DevRecord* rec, const POINT* corners, DevRecord* src, int sx, int sy, int w, int h,
              HBITMAP mask, int mx, int my) {
  return PlgBlt(rec->dc, corners, src->dc, sx, sy, w, h, mask, mx, my);
}
COLORREF DirGetPixel(DevRecord* rec, int x, int y) { return GetPixel(rec->dc, x, y); }
int DirSetRectEmpty(RECT* r) { return SetRectEmpty(r); }
int DirIsRectEmpty(const RECT* r) { return IsRectEmpty(r); }
// Passing false leaves the DC's mapping alone while the record copies it, so both start out equal,
// as this table needs.
DevRecord* DirAttachDC(HDC dc) { return DevRecAttach(dc, false); }
int DirInvalidate(HWND window, const RECT* r, BOOL erase) { return InvalidateRect(window, r, erase); }
// No coordinate limit applies here.
int DirRectOutOfRange(DevRecord*, const RECT*) { return DevTableTrue(); }
// The record is not consulted, and the pen belongs to the caller.
HPEN DirCreatePen(DevRecord*, int style, int width, COLORREF c) { return CreatePen(style, width, c); }

}  // namespace

// The entries are matched to the fields of DevTable by position alone. Several share a signature,
// such as DirPie, DirArc and DirChord, so a swapped pair would compile and draw the wrong shape.
const DevTable g_devDirectTable = {
    DirOpen, DirOpen, g_devClipTable.logToDevX, g_devClipTable.logToDevY, g_devClipTable.devToLogX,
    g_devClipTable.devToLogY, DevRecCreateDC, DevRecCreateIC, DevRecCreateCompatibleDC,
    DevRecDeleteDC, DevRecSaveDC, DevRecRestoreDC, SetMode, g_devClipTable.getMapMode, SetWinOrg,
    g_devClipTable.getWindowOrg, SetWinExt, g_devClipTable.getWindowExt, OffsetWinOrg, SetVpExt,
    g_devClipTable.getViewportExt, SetVpOrg, g_devClipTable.getViewportOrg, OffsetVpOrg, ScaleVpExt,
    ScaleWinExt, DirDPtoLP, DirLPtoDP, DirLPtoDPClamped, DirLPtoDPCopy, g_devClipTable.lpToDpDouble,
    DirSetBrushOrg, DirSelectClip, DirClipBox, DirIntersect, DirOffsetClip, DirExclude, DirPtVisible,
    DirRectVisible, DirMoveTo, DirPosition, DirLineTo, DirPolyline, DirPolylineB, DirRectangle,
    DirFrameRect, DirEllipse, DirFocusRect, DirRoundRect, DirPie, DirPolygon, DirPolyPolygon,
    DirPolygonB, DirPolyPolygonB, DirArc, DirChord, DirFillRect, DirPolyPolyline, DirInvertRect,
    DirFloodFill, DirTextOut, DirTabbed, DirExtTextOut, DirExtTextOutDeviceDx, DirTextExtent,
    DirCharWidth, DirSetExtra, DirGetExtra, DirJustify, DirBitBlt, DirBitBltDC, DirPatBlt,
    DirStretchBlt, DirStretchBltLimited, DirStretchBltDC, DirStretchDIBits, DirSetPixel, DirSetDIBits,
    DirMaskBlt, DirPlgBlt, DirGetPixel, g_devClipTable.attachMetaFileDC, DirSetRectEmpty,
    DirIsRectEmpty, DevRecOffsetRect, DevRecGetDC, DevRecReleaseDC, DevRecBeginPaint, DevRecEndPaint,
    DirAttachDC, DevRecSetRect, DevRecDetachDC, DirInvalidate, DevRecCreateMetaFile,
    DevRecCreateEnhMetaFile, DirRectOutOfRange,
    DirCreatePen, DevTableTrue,
};
