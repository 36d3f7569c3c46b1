// The drawing layer's own records behind its handles: drawing objects, device contexts and
// their state, and the helpers the modules share (object lookup, coordinate mapping, colour
// values, clipping, the realised pen and brush). Not for callers outside platform/gdi,
// except the window layer, which makes contexts over its own surfaces.
#pragma once
#include <atomic>
#include <memory>
#include <vector>

#include "platform/base/handles.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/pixel_region.h"
#include "platform/gdi/surface.h"

struct GdiObject {
  HandleKind kind = HK_NONE;
  HANDLE handle = 0;
  // References from device-context states, saved ones included; stock objects are shared by
  // the contexts of every thread.
  std::atomic<int> selectCount = 0;
  bool stock = false;
  virtual ~GdiObject() = default;
};

struct PenObject : GdiObject {
  LOGPEN pen = {};
};

struct BrushObject : GdiObject {
  UINT style = 0;
  COLORREF color = 0;
  ULONG_PTR hatch = 0;
  Surface pattern;                 // pattern brushes: a monochrome or colour bitmap copy
  std::vector<uint16_t> palIndex;  // DIB_PAL_COLORS patterns: logical palette index per pixel
};

// A DIB section's own bits and format; `aliased` when the surface lies on the bits directly.
struct DibSectionInfo {
  void* bits = nullptr;
  std::vector<uint8_t> storage;
  BITMAPINFOHEADER header = {};
  DWORD masks[3] = {0, 0, 0};
  uint32_t rowBytes = 0;
  DibLayout layout;  // of the bits
  bool aliased = false;
};

struct BitmapObject : GdiObject {
  Surface surface;
  HDC selectedInto = 0;
  std::unique_ptr<DibSectionInfo> dib;
};

struct RegionObject : GdiObject {
  PixelRegion region;
};

struct PaletteObject : GdiObject {
  std::vector<PALETTEENTRY> entries;
  std::vector<uint8_t> systemIndex;  // after realisation on the palette screen
};

// 0x00RRGGBB of a palette entry, and of every entry of a logical palette in order (none for
// a null palette).
inline uint32_t PaletteEntryRgb(const PALETTEENTRY& e) {
  return (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
}
std::vector<uint32_t> PaletteRgbs(const PaletteObject* palette);

struct FontInstance;
struct FontObject : GdiObject {
  LOGFONTA logFont = {};
  std::vector<FontInstance*> instances;  // one per device size and angle, made on first use
  ~FontObject() override;
};

struct DcState {
  HBITMAP bitmap = 0;
  HPEN pen = 0;
  HBRUSH brush = 0;
  HFONT font = 0;
  HPALETTE palette = 0;
  bool hasClip = false;
  PixelRegion clip;  // device coordinates
  COLORREF textColor = 0;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = 2;  // OPAQUE
  int rop2 = 13;   // R2_COPYPEN
  int polyFillMode = 1;  // ALTERNATE
  int stretchMode = 1;   // BLACKONWHITE
  int mapMode = 1;       // MM_TEXT
  int arcDirection = 1;  // AD_COUNTERCLOCKWISE
  UINT textAlign = 0;
  int charExtra = 0;
  int breakExtra = 0;
  int breakCount = 0;
  POINT windowOrg = {0, 0}, windowExt = {1, 1};
  POINT viewportOrg = {0, 0}, viewportExt = {1, 1};
  POINT brushOrg = {0, 0};
  POINT position = {0, 0};  // logical
};

// A printer context draws on the default bitmap, as a memory context starts, and its pages go to
// the printer through escapes; one whose pages the program renders draws on its page from
// StartPage to EndPage.
enum DcKind { DCK_MEMORY, DCK_DISPLAY, DCK_SURFACE, DCK_PRINTER };

struct DeviceContext {
  HDC handle = 0;
  DcKind kind = DCK_MEMORY;
  int deviceBits = 32;         // the screen format it is compatible with: 32, or 8 (palette)
  Surface* surface = nullptr;  // where it draws: the selected bitmap or the device surface
  POINT origin = {0, 0};       // device (0, 0) on the surface
  bool hasVisible = false;
  PixelRegion visible;  // surface coordinates
  DcState st;
  std::vector<DcState> saved;
  PixelRegion effective;  // clip, visible part and surface bounds, surface coordinates
  bool effectiveValid = false;
  // Set once the effective clip has been asked for: every drawing call finds the pixels it
  // may touch through DcClip, so a context without it has drawn nothing.
  bool clipUsed = false;
  int styleCounter = 0;  // position in a styled pen's dashes
  bool paletteBackground = false;  // the selected palette is realised in the background
  void* printer = nullptr;  // printer contexts: the driver's record
  bool information = false;  // an information context: no documents
  bool inDocument = false;
  // Printers whose pages the program renders: the page drawn on (kept for the document's next
  // pages), whether one is open, and whether the new-frame escape opened it.
  std::unique_ptr<Surface> page;
  bool pageOpen = false;
  bool pageFromFrame = false;
};

template <class T>
T* GdiGet(HANDLE handle, HandleKind kind) {
  return static_cast<T*>(HandleGet(handle, kind));
}
DeviceContext* DcGet(HDC dc);

// One field of a context's state: set, answering the previous value, or read; `invalid` for a
// handle that is not a context.
template <class T>
T DcSwapState(HDC dc, T DcState::*field, T value, T invalid) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr) return invalid;
  const T previous = d->st.*field;
  d->st.*field = value;
  return previous;
}
template <class T>
T DcStateOf(HDC dc, T DcState::*field, T invalid) {
  DeviceContext* d = DcGet(dc);
  return d ? d->st.*field : invalid;
}

void GdiEnsureStarted();
HANDLE GdiAddObject(GdiObject* object, HandleKind kind);

// The object of any drawing-object handle, or null.
GdiObject* GdiObjectOf(HGDIOBJ object);
// Counts a reference from a context state (or drops one); bitmaps note their context.
void GdiRetain(HGDIOBJ object, HDC dc);
void GdiRelease(HGDIOBJ object);

// Makes the context draw where its state says: the selected bitmap of a memory context, the open
// page of a printer context.
void DcUseSurface(DeviceContext* dc);

// The clip region, visible part and surface bounds combined, in surface coordinates.
const PixelRegion& DcClip(DeviceContext* dc);
inline void DcClipChanged(DeviceContext* dc) { dc->effectiveValid = false; }

// Logical to surface coordinates (origin included) and logical to device distances.
POINT DcToSurface(const DeviceContext* dc, int x, int y);
POINT DcToDevice(const DeviceContext* dc, int x, int y);
POINT DcToLogical(const DeviceContext* dc, int x, int y);
int DcScaleX(const DeviceContext* dc, int dx);
int DcScaleY(const DeviceContext* dc, int dy);
int DcUnscaleX(const DeviceContext* dc, int dx);
int DcUnscaleY(const DeviceContext* dc, int dy);
// A logical rectangle on the surface, corners put in order.
RECT DcRectToSurface(const DeviceContext* dc, const RECT& r);

// The pixel value on the context's surface for a colour reference (palette-relative values
// go through the selected palette; indexed surfaces take the nearest entry).
uint32_t DcColorValue(DeviceContext* dc, COLORREF color);
// The colour a value of the surface shows, as a colour reference.
COLORREF DcValueColor(const DeviceContext* dc, uint32_t value);
// The RGB colour (0x00RRGGBB) a colour reference names in the context.
uint32_t DcResolveColor(DeviceContext* dc, COLORREF color);

// A DIB section's bits are read into its surface before drawing and written back after.
void DibSectionPull(BitmapObject* bitmap);
void DibSectionPush(BitmapObject* bitmap);
BitmapObject* DcBitmap(DeviceContext* dc);

// Brings the surface of a DIB section up to date for a drawing call and writes it back.
class SurfaceUse {
 public:
  SurfaceUse(DeviceContext* dc, bool write);
  ~SurfaceUse();
  SurfaceUse(const SurfaceUse&) = delete;
  SurfaceUse& operator=(const SurfaceUse&) = delete;

 private:
  BitmapObject* bitmap_;
  bool write_;
};

// A pen or brush realised for one surface: a solid value or a tiled pattern of values, with
// pixels to leave alone (the background of a hatch in transparent mode).
struct DevPaint {
  bool null = true;
  bool solid = true;
  uint32_t value = 0;
  std::vector<uint32_t> pattern;
  std::vector<uint8_t> skip;  // empty: paint every pixel
  int width = 0, height = 0;
  int orgX = 0, orgY = 0;  // surface position of pattern pixel (0, 0)
};

void DcRealizeBrush(DeviceContext* dc, HBRUSH brush, DevPaint* out);
void DcSolidPaint(uint32_t value, DevPaint* out);

// Paints surface pixels with a realised paint under a ternary raster operation (the
// destination and pattern terms only), clipped by the context.
void PaintSpan(DeviceContext* dc, const DevPaint& paint, uint8_t rop3, int y, int x0, int x1);
// The pixels [y0, y1) of column x within the clip, in the same way.
void PaintColumn(DeviceContext* dc, const DevPaint& paint, uint8_t rop3, int x, int y0, int y1);
void PaintRegion(DeviceContext* dc, const DevPaint& paint, uint8_t rop3,
                 const PixelRegion& region);

// Paints spans as PaintSpan does, keeping its place in the clip: each row finds its clip band
// by walking from the last row's (for spans given row by row, up or down). The clip is asked
// for at the first span.
class SpanPainter {
 public:
  SpanPainter(DeviceContext* dc, const DevPaint& paint, uint8_t rop3);
  void operator()(int y, int x0, int x1);

 private:
  DeviceContext* dc_;
  const PixelRegion* clip_ = nullptr;
  const DevPaint& paint_;
  uint8_t rop3_;
  size_t band_ = 0;  // the first clip band below the last row painted
};

// The selected objects of a context.
PenObject* DcPen(DeviceContext* dc);
BrushObject* DcBrush(DeviceContext* dc);
FontObject* DcFont(DeviceContext* dc);
PaletteObject* DcPalette(DeviceContext* dc);

// A printer context of the registered driver for a device name and a device mode (null: the
// printer's defaults): 0 when there is no driver or no such printer. GdiCreatePrinterDC makes
// one over the driver's record, which the context closes when deleted.
HDC GdiOpenPrinter(LPCSTR device, const void* initData, bool information);
HDC GdiCreatePrinterDC(void* printer, bool information);
// The escape of a printer context, answered by its driver; 0 for other contexts.
int GdiPrinterEscape(HDC dc, int code, int inBytes, LPCSTR in, LPVOID out);
// GetDeviceCaps of a printer context as its driver answers it; false for the indices it leaves
// to the context.
bool GdiPrinterCaps(DeviceContext* dc, int index, int* value);
// Aborts a document still open on a printer context and closes its printer.
void GdiClosePrinter(DeviceContext* dc);

// Makes a device context over a surface; the window layer uses it for window contexts.
HDC GdiCreateSurfaceDC(Surface* surface, POINT origin, const PixelRegion* visible);
void GdiSetSurfaceDC(HDC dc, Surface* surface, POINT origin, const PixelRegion* visible);

// The virtual screen: its surface (made on first use), the system palette of the palette
// screen, and the open display contexts that keep it from changing.
Surface* GdiScreenSurface();
std::shared_ptr<SurfacePalette> GdiSystemPalette();
void GdiDisplayOpened(int delta);
// The 20 static colours of the palette screen: the first ten open its system palette, the
// last ten close it. The default palette holds them in this order.
inline constexpr uint32_t GDI_STATIC_COLORS[20] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
    0xC0C0C0, 0xC0DCC0, 0xA6CAF0, 0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000,
    0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
// The system-palette index of the static colour nearest to `rgb`.
uint32_t GdiNearestStatic(uint32_t rgb);
// Maps the entries of a logical palette into the system palette (in the foreground the free
// entries are given out afresh); returns the number of entries newly placed.
UINT GdiRealizePalette(PaletteObject* palette, bool background);

// The 1 x 1 monochrome bitmap a memory context starts with.
HBITMAP GdiDefaultBitmap();
