/*
 * Builds bitmaps as a BitmapObject around a surface that is read and written as one 32-bit value
 * per pixel, holding a colour or, at low depths, an index. The makers fill the surface first and
 * register it with AddBitmap last, so a failure before that has no handle to undo. A DIB section
 * also has bits in the caller's own format. Where the surface cannot share that memory,
 * DibSectionPull copies the caller's bits in before drawing and DibSectionPush writes the result
 * back afterwards.
 */
#include "platform/gdi/bitmap.h"

#include <cstring>
#include <new>

#include "platform/base/lasterror.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/screen.h"
#include "platform/resource/images.h"

namespace {

// From here on the handle stands for the object and DeleteObject ends it; until then a failing
// caller must delete the object itself.
HBITMAP AddBitmap(BitmapObject* bitmap) {
  GdiEnsureStarted();
  return GdiAddObject(bitmap, HK_BITMAP);
}

// A new bitmap of the screen's format (32 bits, or 8 on the system palette).
BitmapObject* NewScreenBitmap(int width, int height, int bits) {
  auto* bitmap = new BitmapObject;
  // Any depth other than 1 and 8 gets a 32-bit surface. The 8-bit one is tied to the system
  // palette, so its pixels are indices into that.
  const bool ok = bits == 1   ? SurfaceInit(&bitmap->surface, width, height, 1)
                  : bits == 8 ? SurfaceInit(&bitmap->surface, width, height, 8, GdiSystemPalette())
                              : SurfaceInit(&bitmap->surface, width, height, 32);
  if (!ok) {
    delete bitmap;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return bitmap;
}

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, LPCVOID bits) {
  const int screenBits = GdiScreenBits();
  // Monochrome and the screen's own depth are the two formats taken, so 24 bits on a 32-bit screen
  // returns 0.
  if (planes != 1 || (bitsPerPixel != 1 && static_cast<int>(bitsPerPixel) != screenBits))
    return 0;
  // One zero extent resets both: 0 x 50 becomes 1 x 1.
  if (width == 0 || height == 0) width = height = 1;
  BitmapObject* bitmap = NewScreenBitmap(width, height, static_cast<int>(bitsPerPixel));
  if (bitmap == nullptr) return 0;
  if (bits) {
    const auto* from = static_cast<const uint8_t*>(bits);
    // Rounds a row up to whole 16-bit words: 17 monochrome pixels give (17 + 15) / 16 * 2 = 4
    // bytes.
    const int rowBytes = (width * static_cast<int>(bitsPerPixel) + 15) / 16 * 2;
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = from + static_cast<size_t>(y) * rowBytes;
      uint32_t* to = SurfaceRow(bitmap->surface, y);
      for (int x = 0; x < width; ++x) {
        if (bitsPerPixel == 1) {
          // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
          to[x] = (row[x / 8] >> (7 - x % 8)) & 1;
        } else if (bitsPerPixel == 8) {
          to[x] = row[x];
        } else {
          const uint8_t* p = row + 4 * x;
          // Bytes lie as blue, green, red, unused: 10 20 30 in hex becomes 0x302010, and the
          // fourth byte is dropped.
          to[x] = (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
        }
      }
    }
  }
  return AddBitmap(bitmap);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || width < 0 || height < 0) return 0;
  if (width == 0 || height == 0) return CreateBitmap(1, 1, 1, 1, nullptr);
  // Monochrome is the one format taken from the selected bitmap. With a DIB section of another
  // depth in the dc, the device's depth is used.
  const int bits = d->surface->bits == 1 ? 1 : d->deviceBits;
  BitmapObject* bitmap = NewScreenBitmap(width, height, bits);
  return bitmap ? AddBitmap(bitmap) : 0;
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, LPCVOID bits,
                       const BITMAPINFO* info, UINT usage) {
  DibLayout layout;
  // This header supplies just the size. The format comes from dc, and the pixel data is described
  // by `info`.
  if (!DibReadHeader(header, DIB_RGB_COLORS, &layout)) return 0;
  const HBITMAP bitmap = CreateCompatibleBitmap(dc, layout.width, layout.height);
  if (bitmap == 0) return 0;
  if ((init & CBM_INIT) && bits && info &&
      SetDIBits(dc, bitmap, 0, static_cast<UINT>(layout.height), bits, info, usage) == 0) {
    // No rows copied counts as failure. The bitmap is already registered by now, so it goes
    // through DeleteObject.
    DeleteObject(bitmap);
    return 0;
  }
  return bitmap;
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                         HANDLE section, DWORD offset) {
  // Cleared first, so that a failing call leaves the caller a null pointer rather than an old one.
  if (bits) *bits = nullptr;
  DibLayout layout;
  if (info == nullptr || section != 0 || offset != 0 ||
      !DibReadHeader(&info->bmiHeader, usage, &layout))
    return 0;
  DeviceContext* d = dc ? DcGet(dc) : nullptr;
  // Palette indices mean nothing without a dc whose palette resolves them; with DIB_RGB_COLORS the
  // dc may be 0.
  if (usage == DIB_PAL_COLORS && d == nullptr) return 0;
  auto dib = std::make_unique<DibSectionInfo>();
  auto* bitmap = new BitmapObject;
  try {
    dib->storage.assign(layout.imageBytes, 0);
  } catch (const std::bad_alloc&) {
    // The unique_ptr frees `dib` by itself, but `bitmap` is a plain pointer and has to be deleted
    // on each failing path.
    delete bitmap;
    return 0;
  }
  // The caller and an aliased surface both keep pointers into this vector, so it must not be
  // resized while the bitmap lives.
  dib->bits = dib->storage.data();
  dib->header = info->bmiHeader;
  dib->header.biSize = sizeof(BITMAPINFOHEADER);
  dib->header.biSizeImage = layout.imageBytes;
  dib->rowBytes = layout.rowBytes;
  std::memcpy(dib->masks, layout.masks, sizeof dib->masks);
  dib->layout = layout;
  // The colour table becomes the surface's; palette indices are resolved now.
  bool ok;
  if (layout.bits <= 8) {
    auto table = std::make_shared<SurfacePalette>(size_t{1} << layout.bits, 0);
    const std::vector<uint32_t> palette =
        layout.palIndices ? PaletteRgbs(DcPalette(d)) : std::vector<uint32_t>();
    DibColorTable(info, layout, palette.data(), static_cast<int>(palette.size()), table->data());
    // Zero means a full table, which matches the one built above with 1 << bits entries.
    dib->header.biClrUsed = 0;
    ok = SurfaceInit(&bitmap->surface, layout.width, layout.height, layout.bits, table);
  } else if (layout.bits == 32 && layout.masks[0] == 0xFF0000 && layout.masks[1] == 0xFF00 &&
             layout.masks[2] == 0xFF) {
    // 32-bit rows are the surface itself.
    auto* first = reinterpret_cast<uint32_t*>(dib->storage.data());
    const ptrdiff_t stride = layout.width;
    if (layout.topDown) {
      SurfaceAlias(&bitmap->surface, layout.width, layout.height, first, stride);
    } else {
      // Bottom-up rows are walked backwards: at width 4 and height 3, surface row 0 starts at
      // pixel 8 and the stride is -4, so the rows start at 8, 4 and 0.
      SurfaceAlias(&bitmap->surface, layout.width, layout.height,
                   first + static_cast<ptrdiff_t>(layout.height - 1) * stride, -stride);
    }
    // Bits and surface are one memory, so DibSectionPull and DibSectionPush have nothing to copy
    // and return at once.
    dib->aliased = true;
    ok = true;
  } else {
    // 16 and 24 bits, and 32 bits with other masks, get a separate surface that has to be kept in
    // step by copying.
    ok = SurfaceInit(&bitmap->surface, layout.width, layout.height, 32);
  }
  if (!ok) {
    delete bitmap;
    return 0;
  }
  if (bits) *bits = dib->bits;
  bitmap->dib = std::move(dib);
  return AddBitmap(bitmap);
}

// The null table leaves low-depth pixels as indices, which is what the surface holds, since its
// own palette has the colours.
void DibSectionPull(BitmapObject* bitmap) {
  if (bitmap->dib == nullptr || bitmap->dib->aliased) return;
  const DibLayout& layout = bitmap->dib->layout;
  const auto* bits = static_cast<const uint8_t*>(bitmap->dib->bits);
  for (int y = 0; y < layout.height; ++y)
    DibDecodeRow(layout, DibRow(layout, bits, y), 0, layout.width, nullptr,
                 SurfaceRow(bitmap->surface, y));
}

// Rewrites the rows in full, so a pull must come before the drawing; otherwise bits the caller has
// changed meanwhile would be overwritten with old pixels.
void DibSectionPush(BitmapObject* bitmap) {
  if (bitmap->dib == nullptr || bitmap->dib->aliased) return;
  const DibLayout& layout = bitmap->dib->layout;
  auto* bits = static_cast<uint8_t*>(bitmap->dib->bits);
  for (int y = 0; y < layout.height; ++y)
    DibEncodeRow(layout, const_cast<uint8_t*>(DibRow(layout, bits, y)), 0, layout.width,
                 SurfaceRow(bitmap->surface, y));
}

HBITMAP LoadBitmapA(HMODULE module, UINT id) {
  ResImage image;
  if (!ResGetBitmap(module, id, &image)) return 0;
  const auto* info = reinterpret_cast<const BITMAPINFO*>(image.dib);
  DibLayout layout;
  // The sizes in `layout` steer all reads below, so damaged data has to be turned away before the
  // first one.
  if (!DibCheckPacked(image.dib, image.dibBytes, DIB_RGB_COLORS, &layout)) return 0;
  const uint8_t* bits = image.dib + layout.headerBytes + layout.colorBytes;
  uint32_t table[256];
  if (layout.bits <= 8) DibColorTable(info, layout, nullptr, 0, table);
  // The order counts, because the bits are kept as they are: black must be entry 0 and white entry
  // 1. The depth test comes first, as `table` is unset above 8 bits.
  const bool mono = layout.bits == 1 && table[0] == 0 && table[1] == 0xFFFFFF;
  BitmapObject* bitmap = NewScreenBitmap(layout.width, layout.height, mono ? 1 : GdiScreenBits());
  if (bitmap == nullptr) return 0;
  std::vector<uint32_t> row(static_cast<size_t>(layout.width));
  for (int y = 0; y < layout.height; ++y) {
    // Without a table a monochrome row yields its raw 0 and 1; with one, indices come out as RGB,
    // which is then turned into the surface's own values.
    DibDecodeRow(layout, DibRow(layout, bits, y), 0, layout.width,
                 mono || layout.bits > 8 ? nullptr : table, row.data());
    uint32_t* to = SurfaceRow(bitmap->surface, y);
    for (int x = 0; x < layout.width; ++x)
      to[x] = mono ? row[x] : SurfaceRgbToValue(bitmap->surface, row[x]);
  }
  return AddBitmap(bitmap);
}
