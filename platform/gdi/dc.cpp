/*
 * Creates and deletes device contexts, keeps their drawing state and supplies the clip and
 * selected objects that drawing code needs. NewDc builds every context here, and DcGet turns a
 * handle back into its object for the public calls. The live state and each saved state hold their
 * own references to the selected objects, so SaveDC, RestoreDC and DeleteDC must keep retains and
 * releases in balance. A change of surface has to be followed by DcClipChanged, because DcClip
 * caches a region cut to the surface's bounds.
 */
#include "platform/gdi/dc.h"

#include <cstring>

#include "platform/base/lasterror.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/screen.h"

namespace {

// Every object of a state gets (or loses) one reference.
void RetainState(const DcState& st, HDC dc) {
  // Retains belong to a state, not to a context: a context with two saved levels holds three sets,
  // even if the same pen is in all of them.
  for (HGDIOBJ o : {st.bitmap, st.pen, st.brush, st.font, st.palette}) GdiRetain(o, dc);
}

void ReleaseState(const DcState& st) {
  for (HGDIOBJ o : {st.bitmap, st.pen, st.brush, st.font, st.palette}) GdiRelease(o);
}

// A printer context draws on its selected bitmap until a page is open, then on the page surface.
bool DrawsOnBitmap(const DeviceContext* d) {
  return d->kind == DCK_MEMORY || (d->kind == DCK_PRINTER && !d->pageOpen);
}

// The surface argument is replaced by the default bitmap's surface when the new context draws on a
// bitmap, which is why memory and printer callers pass null.
HDC NewDc(DcKind kind, int deviceBits, Surface* surface) {
  GdiEnsureStarted();
  auto* d = new DeviceContext;
  d->kind = kind;
  d->deviceBits = deviceBits;
  d->surface = surface;
  d->st.pen = GetStockObject(BLACK_PEN);
  d->st.brush = GetStockObject(WHITE_BRUSH);
  d->st.font = GetStockObject(SYSTEM_FONT);
  d->st.palette = GetStockObject(DEFAULT_PALETTE);
  if (DrawsOnBitmap(d)) {
    d->st.bitmap = GdiDefaultBitmap();
    d->surface = &GdiGet<BitmapObject>(d->st.bitmap, HK_BITMAP)->surface;
  }
  const HDC handle = HandleAlloc(HK_DC, d);
  if (handle == 0) {
    // No references have been taken yet, so deleting the object is the whole cleanup.
    delete d;
    return 0;
  }
  d->handle = handle;
  RetainState(d->st, handle);
  // Balanced by the -1 in DeleteDC.
  if (kind == DCK_DISPLAY) GdiDisplayOpened(1);
  return handle;
}

}  // namespace

DeviceContext* DcGet(HDC dc) { return GdiGet<DeviceContext>(dc, HK_DC); }

// Points the context at the surface its state calls for; needed after the selected bitmap or the
// open page changes. Display and surface contexts keep the surface they have, but their clip is
// still renewed.
void DcUseSurface(DeviceContext* d) {
  if (DrawsOnBitmap(d)) {
    auto* bitmap = GdiGet<BitmapObject>(d->st.bitmap, HK_BITMAP);
    d->surface = &bitmap->surface;
  } else if (d->kind == DCK_PRINTER) {
    d->surface = d->page.get();
  }
  DcClipChanged(d);
}

HDC CreateCompatibleDC(HDC dc) {
  int bits = GdiScreenBits();
  if (dc != 0) {
    DeviceContext* d = DcGet(dc);
    if (d == nullptr) return 0;
    bits = d->deviceBits;
  }
  return NewDc(DCK_MEMORY, bits, nullptr);
}

HDC GdiCreatePrinterDC(void* printer, bool information) {
  const HDC dc = NewDc(DCK_PRINTER, 32, nullptr);
  if (dc == 0) return 0;
  DeviceContext* d = DcGet(dc);
  // Attached only after creation succeeds; when 0 is returned, no context refers to the printer
  // and DeleteDC will not close it.
  d->printer = printer;
  d->information = information;
  return dc;
}

namespace {

// The display, or a printer context of the registered driver.
HDC CreateContext(LPCSTR driver, LPCSTR device, const void* initData, bool information) {
  if (driver == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The comparison is case-sensitive, so "display" is taken as a printer name. A non-empty device
  // name wins over the driver name.
  if (std::strcmp(driver, "DISPLAY") != 0)
    return GdiOpenPrinter(device != nullptr && device[0] != 0 ? device : driver, initData,
                          information);
  Surface* screen = GdiScreenSurface();
  if (screen == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  return NewDc(DCK_DISPLAY, GdiScreenBits(), screen);
}

}  // namespace

HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR, const void* initData) {
  return CreateContext(driver, device, initData, false);
}

HDC CreateICA(LPCSTR driver, LPCSTR device, LPCSTR, const void* initData) {
  // The information flag matters to printers only; for "DISPLAY" the result is the same as from
  // CreateDCA.
  return CreateContext(driver, device, initData, true);
}

HDC GdiCreateSurfaceDC(Surface* surface, POINT origin, const PixelRegion* visible) {
  // Any depth other than 8, including 1, is reported as a 32-bit device.
  const HDC dc = NewDc(DCK_SURFACE, surface->bits == 8 ? 8 : 32, surface);
  if (dc != 0) GdiSetSurfaceDC(dc, surface, origin, visible);
  return dc;
}

// Aims an existing surface context at another surface, and ignores other kinds. The visible region
// is copied, but the surface is kept by pointer and must outlive its use here.
void GdiSetSurfaceDC(HDC dc, Surface* surface, POINT origin, const PixelRegion* visible) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || d->kind != DCK_SURFACE) return;
  d->surface = surface;
  d->origin = origin;
  // Without a visible region an older one may remain stored, but DcClip ignores it.
  d->hasVisible = visible != nullptr;
  if (visible) d->visible = *visible;
  DcClipChanged(d);
}

BOOL DeleteDC(HDC dc) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  HandleFree(dc, HK_DC);
  if (d->kind == DCK_PRINTER) GdiClosePrinter(d);
  ReleaseState(d->st);
  // Saved levels never restored still own the references SaveDC took.
  for (const DcState& saved : d->saved) ReleaseState(saved);
  if (d->kind == DCK_DISPLAY) GdiDisplayOpened(-1);
  delete d;
  return TRUE;
}

int SaveDC(HDC dc) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr) return 0;
  d->saved.push_back(d->st);
  // The pushed copy shares the live state's handles, so it needs a second set of references.
  RetainState(d->st, dc);
  return static_cast<int>(d->saved.size());
}

BOOL RestoreDC(HDC dc, int saved) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr) return FALSE;
  const int count = static_cast<int>(d->saved.size());
  // Negative values count back from the newest: with 3 levels saved, -1 gives level 3 and -3 gives
  // level 1. Zero and anything out of range fail before the state is touched.
  const int level = saved < 0 ? count + 1 + saved : saved;
  if (level < 1 || level > count) return FALSE;
  ReleaseState(d->st);
  // Drops the levels above the wanted one. With 3 saved and level 2 asked for, saved[2] is
  // released, saved[1] becomes live and one level remains.
  for (int i = count - 1; i >= level; --i) ReleaseState(d->saved[i]);
  // The references move along with the state, so nothing is retained here.
  d->st = std::move(d->saved[level - 1]);
  d->saved.resize(level - 1);
  // The restored state may have another bitmap and clip region.
  DcUseSurface(d);
  return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr) return 0;
  int answer = 0;
  // The printer answers first; indices it declines get the general answers below.
  if (d->kind == DCK_PRINTER && GdiPrinterCaps(d, index, &answer)) return answer;
  const bool palette = d->deviceBits == 8;
  const SIZE screen = GdiScreenSize();
  // A context drawing on a bitmap reports the screen's size, not the bitmap's.
  const int width = DrawsOnBitmap(d) || d->kind == DCK_DISPLAY ? screen.cx : d->surface->width;
  const int height = DrawsOnBitmap(d) || d->kind == DCK_DISPLAY ? screen.cy : d->surface->height;
  switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return d->kind == DCK_PRINTER ? DT_RASPRINTER : DT_RASDISPLAY;
    // Millimetres from pixels at 96 per inch: 1920 * 254 / 960 = 508.
    case HORZSIZE: return MulDiv(width, 254, SCREEN_LOGPIXELS * 10);
    case VERTSIZE: return MulDiv(height, 254, SCREEN_LOGPIXELS * 10);
    case HORZRES: return width;
    case VERTRES: return height;
    case BITSPIXEL: return d->deviceBits;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS: return -1;
    case NUMFONTS: return 0;
    case NUMCOLORS: return palette ? 20 : -1;
    case CURVECAPS: return 0xFF;
    case LINECAPS: return 0xFE;
    case POLYGONALCAPS: return 0xFF;
    case TEXTCAPS: return 0x7E00;
    case CLIPCAPS: return 1;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT |
             RC_FLOODFILL | RC_STRETCHDIB | (palette ? RC_PALETTE : 0);
    case ASPECTX:
    case ASPECTY: return 36;
    // The diagonal of a 36 by 36 pixel, about 50.9, rounded.
    case ASPECTXY: return 51;
    case LOGPIXELSX:
    case LOGPIXELSY: return SCREEN_LOGPIXELS;
    case SIZEPALETTE: return palette ? 256 : 0;
    case NUMRESERVED: return palette ? 20 : 0;
    case COLORRES: return palette ? 18 : 24;
    default: return 0;
  }
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  return DcSwapState(dc, &DcState::textColor, color, CLR_INVALID);
}
COLORREF GetTextColor(HDC dc) { return DcStateOf(dc, &DcState::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC dc, COLORREF color) {
  // In transfers from a monochrome source, set pixels take the destination context's background
  // colour. From colour to monochrome, pixels equal to the source context's background colour
  // become 1.
  return DcSwapState(dc, &DcState::bkColor, color, CLR_INVALID);
}
COLORREF GetBkColor(HDC dc) { return DcStateOf(dc, &DcState::bkColor, CLR_INVALID); }

namespace {

// Sets one integer of the state within [low, high]; the previous value, or 0.
int SetMode(HDC dc, int DcState::*field, int value, int low, int high) {
  // Every range passed in starts at 1, so 0 cannot be mistaken for a previous value. A value out
  // of range leaves the state alone.
  return value < low || value > high ? 0 : DcSwapState(dc, field, value, 0);
}

int GetMode(HDC dc, int DcState::*field) { return DcStateOf(dc, field, 0); }

}  // namespace

int SetBkMode(HDC dc, int mode) { return SetMode(dc, &DcState::bkMode, mode, TRANSPARENT, OPAQUE); }
int GetBkMode(HDC dc) { return GetMode(dc, &DcState::bkMode); }
int SetROP2(HDC dc, int rop2) { return SetMode(dc, &DcState::rop2, rop2, R2_BLACK, R2_WHITE); }
int GetROP2(HDC dc) { return GetMode(dc, &DcState::rop2); }
int SetPolyFillMode(HDC dc, int mode) {
  return SetMode(dc, &DcState::polyFillMode, mode, ALTERNATE, WINDING);
}
int GetPolyFillMode(HDC dc) { return GetMode(dc, &DcState::polyFillMode); }
int SetStretchBltMode(HDC dc, int mode) {
  // BlitRun acts on this when shrinking: mode 1 ANDs the grouped pixels, 2 ORs them, 3 takes one,
  // and 4 averages 32-bit sources.
  return SetMode(dc, &DcState::stretchMode, mode, BLACKONWHITE, HALFTONE);
}
int GetStretchBltMode(HDC dc) { return GetMode(dc, &DcState::stretchMode); }
int SetArcDirection(HDC dc, int direction) {
  return SetMode(dc, &DcState::arcDirection, direction, AD_COUNTERCLOCKWISE, AD_CLOCKWISE);
}
int GetArcDirection(HDC dc) { return GetMode(dc, &DcState::arcDirection); }

BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr) return FALSE;
  if (previous) *previous = d->st.brushOrg;
  d->st.brushOrg = {x, y};
  return TRUE;
}

BOOL GetBrushOrgEx(HDC dc, LPPOINT origin) {
  DeviceContext* d = DcGet(dc);
  // Here a null pointer is a failure, while the setter accepts one.
  if (d == nullptr || origin == nullptr) return FALSE;
  *origin = d->st.brushOrg;
  return TRUE;
}

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr) return FALSE;
  if (previous) *previous = d->st.position;
  d->st.position = {x, y};
  // This counter lies outside DcState, so SaveDC does not record it.
  d->styleCounter = 0;
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, LPPOINT position) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || position == nullptr) return FALSE;
  *position = d->st.position;
  return TRUE;
}

// Returns the drawable region in surface coordinates: the surface's bounds, cut by the visible
// region and the state's clip. It is rebuilt only when marked invalid. The reference is to the
// context's own region, so a later rebuild changes what the caller sees.
const PixelRegion& DcClip(DeviceContext* dc) {
  dc->clipUsed = true;
  if (!dc->effectiveValid) {
    RgnSetRect(&dc->effective, {0, 0, dc->surface->width, dc->surface->height});
    if (dc->hasVisible) RgnCombine(&dc->effective, dc->effective, dc->visible, RGN_AND);
    if (dc->st.hasClip) {
      // The stored clip is relative to the origin and must stay so; a copy is shifted. With origin
      // (10, 20), a clip starting at (0, 0) lands at (10, 20).
      PixelRegion clip = dc->st.clip;
      RgnOffset(&clip, dc->origin.x, dc->origin.y);
      RgnCombine(&dc->effective, dc->effective, clip, RGN_AND);
    }
    dc->effectiveValid = true;
  }
  return dc->effective;
}

BitmapObject* DcBitmap(DeviceContext* dc) {
  return dc->kind == DCK_MEMORY ? GdiGet<BitmapObject>(dc->st.bitmap, HK_BITMAP) : nullptr;
}

// Brackets access to a DIB section whose pixels are kept apart from its surface: pulled in here,
// pushed back by the destructor after writing. The object must therefore live until the last pixel
// is drawn. Aliased sections, other bitmaps and a null context need no copying.
SurfaceUse::SurfaceUse(DeviceContext* dc, bool write) : bitmap_(nullptr), write_(write) {
  BitmapObject* bitmap = dc ? DcBitmap(dc) : nullptr;
  if (bitmap && bitmap->dib && !bitmap->dib->aliased) {
    bitmap_ = bitmap;
    DibSectionPull(bitmap);
  }
}

SurfaceUse::~SurfaceUse() {
  if (bitmap_ && write_) DibSectionPush(bitmap_);
}

PenObject* DcPen(DeviceContext* dc) { return GdiGet<PenObject>(dc->st.pen, HK_PEN); }
BrushObject* DcBrush(DeviceContext* dc) { return GdiGet<BrushObject>(dc->st.brush, HK_BRUSH); }
FontObject* DcFont(DeviceContext* dc) { return GdiGet<FontObject>(dc->st.font, HK_FONT); }
PaletteObject* DcPalette(DeviceContext* dc) {
  return GdiGet<PaletteObject>(dc->st.palette, HK_PALETTE);
}
