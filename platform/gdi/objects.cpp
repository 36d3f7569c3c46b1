/*
 * Makes drawing objects, hands them out as handles and tracks which contexts hold them. A creating
 * call fills in an object and passes it to GdiAddObject, which takes ownership and returns the
 * handle; GdiObjectOf turns a handle back into its object. SelectObject stores the handle in a
 * slot of the context's state and adjusts the select counts through GdiRetain and GdiRelease, and
 * DeleteObject refuses while that count is above zero. The stock objects and the default bitmap
 * are shared globals that GdiEnsureStarted builds once, before anything reads them.
 */
#include "platform/gdi/objects.h"

#include <cstring>
#include <mutex>

#include "platform/base/lasterror.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/region.h"

namespace {

constexpr int STOCK_COUNT = 18;
// Slot 9 has no stock object and keeps the zero of static initialisation, so GetStockObject(9)
// returns 0 just as an index out of range does.
HGDIOBJ g_stock[STOCK_COUNT];
HBITMAP g_defaultBitmap;

// The stock flag has to be set before GdiAddObject, which tests it to bypass the create hook.
// Later the same flag makes DeleteObject leave the object alone.
HGDIOBJ AddStock(GdiObject* object, HandleKind kind) {
  object->stock = true;
  return GdiAddObject(object, kind);
}

HGDIOBJ StockPen(int style, COLORREF color) {
  auto* pen = new PenObject;
  pen->pen = {static_cast<UINT>(style), {0, 0}, color};
  return AddStock(pen, HK_PEN);
}

HGDIOBJ StockBrush(UINT style, COLORREF color) {
  auto* brush = new BrushObject;
  brush->style = style;
  brush->color = color;
  return AddStock(brush, HK_BRUSH);
}

HGDIOBJ StockFont(int height, int weight, BYTE pitch, const char* face) {
  auto* font = new FontObject;
  font->logFont.lfHeight = height;
  font->logFont.lfWeight = weight;
  font->logFont.lfPitchAndFamily = pitch;
  std::strncpy(font->logFont.lfFaceName, face, LF_FACESIZE - 1);
  return AddStock(font, HK_FONT);
}

// Runs inside the call_once of GdiEnsureStarted, so nothing called from here may come back to
// GdiEnsureStarted: a nested call on the same flag would deadlock. CreatePen and CreateSolidBrush
// do make that call and cannot be used here.
void MakeStockObjects() {
  g_stock[WHITE_BRUSH] = StockBrush(BS_SOLID, RGB(255, 255, 255));
  g_stock[LTGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(192, 192, 192));
  g_stock[GRAY_BRUSH] = StockBrush(BS_SOLID, RGB(128, 128, 128));
  g_stock[DKGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(64, 64, 64));
  g_stock[BLACK_BRUSH] = StockBrush(BS_SOLID, RGB(0, 0, 0));
  g_stock[NULL_BRUSH] = StockBrush(BS_NULL, 0);
  g_stock[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
  g_stock[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
  g_stock[NULL_PEN] = StockPen(PS_NULL, 0);
  g_stock[OEM_FIXED_FONT] = StockFont(12, 400, 0x31, "Terminal");
  g_stock[ANSI_FIXED_FONT] = StockFont(13, 400, 0x31, "Courier");
  g_stock[ANSI_VAR_FONT] = StockFont(13, 400, 0x22, "MS Sans Serif");
  g_stock[SYSTEM_FONT] = StockFont(16, 700, 0x22, "System");
  g_stock[DEVICE_DEFAULT_FONT] = StockFont(16, 700, 0x22, "System");
  g_stock[SYSTEM_FIXED_FONT] = StockFont(15, 400, 0x31, "Fixedsys");
  g_stock[DEFAULT_GUI_FONT] = StockFont(-11, 400, 0x22, "MS Shell Dlg");
  auto* palette = new PaletteObject;
  for (uint32_t rgb : GDI_STATIC_COLORS) {
    // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0x0080FF becomes the
    // entry {0x00, 0x80, 0xFF, 0}.
    palette->entries.push_back({static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8),
                                static_cast<BYTE>(rgb), 0});
  }
  g_stock[DEFAULT_PALETTE] = AddStock(palette, HK_PALETTE);
  auto* bitmap = new BitmapObject;
  SurfaceInit(&bitmap->surface, 1, 1, 1);
  g_defaultBitmap = AddStock(bitmap, HK_BITMAP);
}

}  // namespace

// A thread that arrives while another is still building waits in call_once, so the stock table and
// the default bitmap are complete when this returns.
void GdiEnsureStarted() {
  static std::once_flag once;
  std::call_once(once, MakeStockObjects);
}

namespace {

std::atomic<GdiCreateHook> g_createHook = nullptr;

DWORD ObjectTypeOf(HandleKind kind) {
  switch (kind) {
    case HK_PEN: return OBJ_PEN;
    case HK_BRUSH: return OBJ_BRUSH;
    case HK_FONT: return OBJ_FONT;
    case HK_BITMAP: return OBJ_BITMAP;
    case HK_REGION: return OBJ_REGION;
    case HK_PALETTE: return OBJ_PAL;
    default: return 0;
  }
}

}  // namespace

GdiCreateHook GdiSetCreateHook(GdiCreateHook hook) { return g_createHook.exchange(hook); }

// Takes ownership of the object in every outcome: on failure it is deleted here and 0 comes back,
// so a caller must not touch its pointer after a zero result.
HANDLE GdiAddObject(GdiObject* object, HandleKind kind) {
  object->kind = kind;
  const GdiCreateHook hook = g_createHook.load();
  if (hook != nullptr && !object->stock && !hook(ObjectTypeOf(kind))) {
    delete object;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  const HANDLE handle = HandleAlloc(kind, object);
  if (handle == 0) {
    delete object;
    return 0;
  }
  object->handle = handle;
  return handle;
}

// The kind read from the handle's bits picks the type to ask HandleGet for. A device context
// handle ends in the default case, so SelectObject and DeleteObject report it as
// ERROR_INVALID_HANDLE.
GdiObject* GdiObjectOf(HGDIOBJ object) {
  const HandleKind kind = HandleKindBits(object);  // HandleGet refuses it unless it is live
  switch (kind) {
    case HK_PEN:
    case HK_BRUSH:
    case HK_FONT:
    case HK_BITMAP:
    case HK_REGION:
    case HK_PALETTE:
      return static_cast<GdiObject*>(HandleGet(object, kind));
    default:
      return nullptr;
  }
}

// For a bitmap the context is remembered too, which is how SelectObject tells that it is already
// in use elsewhere. The shared default bitmap just remembers the latest context, hence its
// exemption there.
void GdiRetain(HGDIOBJ object, HDC dc) {
  GdiObject* o = GdiObjectOf(object);
  if (o == nullptr) return;
  ++o->selectCount;
  if (o->kind == HK_BITMAP) static_cast<BitmapObject*>(o)->selectedInto = dc;
}

void GdiRelease(HGDIOBJ object) {
  GdiObject* o = GdiObjectOf(object);
  // The zero test keeps an unmatched release from taking the count below zero.
  if (o == nullptr || o->selectCount.load() == 0) return;
  if (--o->selectCount == 0 && o->kind == HK_BITMAP)
    static_cast<BitmapObject*>(o)->selectedInto = 0;
}

HBITMAP GdiDefaultBitmap() {
  GdiEnsureStarted();
  return g_defaultBitmap;
}

HGDIOBJ GetStockObject(int object) {
  GdiEnsureStarted();
  if (object < 0 || object >= STOCK_COUNT) return 0;
  return g_stock[object];
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContext* d = DcGet(dc);
  GdiObject* o = GdiObjectOf(object);
  if (d == nullptr || o == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  HGDIOBJ* slot = nullptr;
  switch (o->kind) {
    case HK_PEN: slot = &d->st.pen; break;
    case HK_BRUSH: slot = &d->st.brush; break;
    case HK_FONT: slot = &d->st.font; break;
    // A region takes no slot and no select count: SelectClipRgn does the work and its result is
    // returned in the shape of a handle.
    case HK_REGION:
      return static_cast<HGDIOBJ>(SelectClipRgn(dc, object));
    case HK_BITMAP: {
      auto* bitmap = static_cast<BitmapObject*>(o);
      if (d->kind != DCK_MEMORY) return 0;
      // A bitmap is in one context at a time; the default one, which every new memory context
      // starts with, is in all of them and goes back into any.
      if (!o->stock && bitmap->selectedInto != 0 && bitmap->selectedInto != dc) return 0;
      const int bits = bitmap->surface.bits;
      // A 1-bit bitmap fits any memory context and one with a DIB section may have any depth; the
      // others must match the device. With deviceBits at 32, a plain 8-bit bitmap is refused but
      // an 8-bit DIB section is accepted.
      if (bits != 1 && bits != d->deviceBits && bitmap->dib == nullptr) return 0;
      slot = &d->st.bitmap;
      break;
    }
    default:
      return 0;
  }
  const HGDIOBJ previous = *slot;
  // Selecting what is already in the slot changes no count and skips DcUseSurface.
  if (previous == object) return previous;
  GdiRetain(object, dc);
  GdiRelease(previous);
  *slot = object;
  // Comes after the slot is written, so the context already names the new bitmap when its surface
  // is set up.
  if (o->kind == HK_BITMAP) DcUseSurface(d);
  return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
  GdiObject* o = GdiObjectOf(object);
  if (o == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (o->stock) return TRUE;
  if (o->selectCount > 0) return FALSE;
  // The handle is retired before the object is destroyed, so a lookup cannot reach freed memory
  // through it.
  HandleFree(object, o->kind);
  delete o;
  return TRUE;
}

int GetObjectA(HGDIOBJ object, int bytes, LPVOID buffer) {
  GdiObject* o = GdiObjectOf(object);
  if (o == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // Copies as much of the record as fits and returns that length. A null buffer gets the full
  // size, and a zero or negative byte count writes nothing and returns 0.
  auto put = [&](const void* record, int size) {
    if (buffer == nullptr) return size;
    const int n = bytes < size ? bytes : size;
    if (n <= 0) return 0;
    std::memcpy(buffer, record, static_cast<size_t>(n));
    return n;
  };
  switch (o->kind) {
    case HK_PEN:
      return put(&static_cast<PenObject*>(o)->pen, sizeof(LOGPEN));
    case HK_BRUSH: {
      auto* b = static_cast<BrushObject*>(o);
      const LOGBRUSH record = {b->style, b->color, b->hatch};
      return put(&record, sizeof record);
    }
    case HK_FONT:
      return put(&static_cast<FontObject*>(o)->logFont, sizeof(LOGFONTA));
    case HK_PALETTE: {
      const WORD count = static_cast<WORD>(static_cast<PaletteObject*>(o)->entries.size());
      return put(&count, sizeof count);
    }
    case HK_BITMAP: {
      auto* b = static_cast<BitmapObject*>(o);
      DIBSECTION section = {};
      BITMAP& bm = section.dsBm;
      const int bits = b->dib ? b->dib->header.biBitCount : b->surface.bits;
      bm.bmWidth = b->surface.width;
      bm.bmHeight = b->surface.height;
      bm.bmPlanes = 1;
      bm.bmBitsPixel = static_cast<WORD>(bits);
      if (b->dib) {
        bm.bmWidthBytes = static_cast<LONG>(b->dib->rowBytes);
        bm.bmBits = b->dib->bits;
        section.dsBmih = b->dib->header;
        std::memcpy(section.dsBitfields, b->dib->masks, sizeof section.dsBitfields);
        // A DIB section yields the full record for a size query or a large enough buffer. A
        // smaller buffer falls through to the plain BITMAP record below.
        if (buffer == nullptr || bytes >= static_cast<int>(sizeof section))
          return put(&section, sizeof section);
      } else {
        // Rows of a plain bitmap are reported as padded to 16 bits: 17 pixels at 1 bit give (17 +
        // 15) / 16 * 2 = 4 bytes.
        bm.bmWidthBytes = (b->surface.width * bits + 15) / 16 * 2;
      }
      return put(&bm, sizeof bm);
    }
    default:
      return 0;
  }
}

DWORD GetObjectType(HGDIOBJ object) {
  const HandleKind kind = HandleKindOf(object);
  if (kind != HK_DC) return ObjectTypeOf(kind);
  DeviceContext* d = DcGet(object);
  return d && d->kind == DCK_MEMORY ? OBJ_MEMDC : OBJ_DC;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr) return 0;
  switch (type) {
    case OBJ_PEN: return d->st.pen;
    case OBJ_BRUSH: return d->st.brush;
    case OBJ_FONT: return d->st.font;
    case OBJ_BITMAP: return d->st.bitmap;
    case OBJ_PAL: return d->st.palette;
    default: return 0;
  }
}

BOOL UnrealizeObject(HGDIOBJ object) {
  const HandleKind kind = HandleKindOf(object);
  if (kind == HK_PALETTE) {
    // With the index map empty, DcColorValue falls back to the nearest static colour for this
    // palette's entries until the map is filled again.
    GdiGet<PaletteObject>(object, kind)->systemIndex.clear();
    return TRUE;
  }
  return kind == HK_BRUSH ? TRUE : FALSE;
}

HPEN CreatePen(int style, int width, COLORREF color) {
  GdiEnsureStarted();
  const int s = style & 0x0F;
  if (s > PS_INSIDEFRAME) return 0;
  auto* pen = new PenObject;
  // Only the low four bits of the style survive, and a negative width is taken by its size: -3 is
  // stored as 3.
  pen->pen = {static_cast<UINT>(s), {width < 0 ? -width : width, 0}, color};
  return GdiAddObject(pen, HK_PEN);
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (pen == nullptr) return 0;
  return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  GdiEnsureStarted();
  auto* brush = new BrushObject;
  brush->style = BS_SOLID;
  brush->color = color;
  return GdiAddObject(brush, HK_BRUSH);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  GdiEnsureStarted();
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return 0;
  auto* brush = new BrushObject;
  brush->style = BS_HATCHED;
  brush->color = color;
  brush->hatch = static_cast<ULONG_PTR>(hatch);
  return GdiAddObject(brush, HK_BRUSH);
}

// The pixels are copied into the brush, so the bitmap can change or be deleted afterwards. The
// handle kept in hatch is what GetObjectA reports; it adds no select count and gives no ownership.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  GdiEnsureStarted();
  auto* source = GdiGet<BitmapObject>(bitmap, HK_BITMAP);
  if (source == nullptr) return 0;
  DibSectionPull(source);
  const Surface& s = source->surface;
  auto* brush = new BrushObject;
  brush->style = BS_PATTERN;
  brush->hatch = bitmap;
  // A monochrome source stays at 1 bit because its colours are chosen in DcRealizeBrush from the
  // context being painted. Other depths are turned into RGB values now.
  const bool mono = s.bits == 1;
  if (!SurfaceInit(&brush->pattern, s.width, s.height, mono ? 1 : 32)) {
    delete brush;
    return 0;
  }
  for (int y = 0; y < s.height; ++y) {
    const uint32_t* from = SurfaceRow(s, y);
    uint32_t* to = SurfaceRow(brush->pattern, y);
    for (int x = 0; x < s.width; ++x) to[x] = mono ? from[x] & 1 : SurfaceValueToRgb(s, from[x]);
  }
  return GdiAddObject(brush, HK_BRUSH);
}

HBRUSH CreateDIBPatternBrushPt(LPCVOID packedDib, UINT usage) {
  GdiEnsureStarted();
  DibLayout layout;
  const auto* info = static_cast<const BITMAPINFO*>(packedDib);
  if (!DibReadHeader(info ? &info->bmiHeader : nullptr, usage, &layout)) return 0;
  auto* brush = new BrushObject;
  brush->style = BS_DIBPATTERN;
  brush->hatch = usage;
  if (!SurfaceInit(&brush->pattern, layout.width, layout.height, 32)) {
    delete brush;
    return 0;
  }
  // The packed form has no separate pixel pointer: the rows start right after the header and the
  // colour table.
  const auto* bits = static_cast<const uint8_t*>(packedDib) + layout.headerBytes + layout.colorBytes;
  // Palette-index patterns keep their indices (resolved in the context they paint); the
  // others keep their colours.
  uint32_t table[256];
  const bool indices = layout.palIndices;
  std::vector<uint16_t> palette;
  if (indices) {
    const auto* words = reinterpret_cast<const uint8_t*>(packedDib) + layout.headerBytes;
    for (uint32_t i = 0; i < layout.colorCount; ++i)
      palette.push_back(static_cast<uint16_t>(words[2 * i] | (words[2 * i + 1] << 8)));
    // One entry per pixel, row by row with no padding. A non-empty palIndex is also what tells
    // DcRealizeBrush to resolve indices instead of reading the pattern surface.
    brush->palIndex.resize(static_cast<size_t>(layout.width) * layout.height);
  } else if (layout.bits <= 8) {
    DibColorTable(info, layout, nullptr, 0, table);
  }
  std::vector<uint32_t> row(static_cast<size_t>(layout.width));
  for (int y = 0; y < layout.height; ++y) {
    // No table is passed for index patterns, so row receives raw pixel values, which then
    // subscript the 16-bit palette words. A pixel value beyond those words becomes palette index
    // 0.
    DibDecodeRow(layout, DibRow(layout, bits, y), 0, layout.width,
                 indices || layout.bits > 8 ? nullptr : table, row.data());
    uint32_t* to = SurfaceRow(brush->pattern, y);
    for (int x = 0; x < layout.width; ++x) {
      if (indices) {
        brush->palIndex[static_cast<size_t>(y) * layout.width + x] =
            row[x] < palette.size() ? palette[row[x]] : 0;
      } else {
        to[x] = row[x];
      }
    }
  }
  return GdiAddObject(brush, HK_BRUSH);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (brush == nullptr) return 0;
  switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    // Returns the shared stock brush and not a new object, so a later DeleteObject on it answers
    // TRUE and changes nothing.
    case BS_NULL: return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    case BS_PATTERN: return CreatePatternBrush(static_cast<HBITMAP>(brush->lbHatch));
    default: return 0;
  }
}
