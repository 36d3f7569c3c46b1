/*
 * Keeps image lists as plain pixel arrays behind handles and draws them through GDI. Adding reads
 * a bitmap into 32-bit rows, cuts it into cells of the list's size, reduces the colours to the
 * list's depth and appends one entry to the pixels and one to the masks, so a single index serves
 * both vectors. Drawing builds what bitmaps it needs from those arrays and deletes them again, so
 * a list holds no GDI object between calls.
 */
#include "platform/comctl/imagelist.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "platform/base/handles.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/palette.h"
#include "platform/user/paint.h"

namespace {

struct ImageList {
  int cx = 0, cy = 0;
  UINT flags = 0;
  int grow = 1;
  // One entry a pixel, images side by side in rows of cx: 0x00RRGGBB, and 1 where transparent.
  std::vector<std::vector<uint32_t>> pixels;
  std::vector<std::vector<uint8_t>> masks;
};

ImageList* Get(HIMAGELIST list) { return static_cast<ImageList*>(HandleGet(list, HK_IMAGELIST)); }

// The negative height puts the top row first, so callers find a pixel at y * width + x. At 32 bits
// a pixel the rows need no padding.
BITMAPINFO TopDown32(int width, int height) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// The bitmap's rows as 0x00RRGGBB, top first; empty when it cannot be read.
std::vector<uint32_t> ReadBitmap(HBITMAP bitmap, int* width, int* height) {
  BITMAP bm = {};
  if (bitmap == 0 || GetObjectA(bitmap, sizeof bm, &bm) == 0 || bm.bmWidth <= 0 ||
      bm.bmHeight <= 0)
    return {};
  *width = bm.bmWidth;
  *height = bm.bmHeight;
  std::vector<uint32_t> rows(size_t(bm.bmWidth) * size_t(bm.bmHeight));
  BITMAPINFO info = TopDown32(bm.bmWidth, bm.bmHeight);
  const HDC screen = GetDC(0);
  const int got = GetDIBits(screen, bitmap, 0, UINT(bm.bmHeight), rows.data(), &info,
                            DIB_RGB_COLORS);
  ReleaseDC(0, screen);
  if (got != bm.bmHeight) return {};
  // The fourth byte of such a pixel carries no colour. Clearing it lets ImageList_AddMasked
  // compare whole values with its key.
  for (uint32_t& p : rows) p &= 0xFFFFFF;
  return rows;
}

// The colour as the list's depth keeps it.
uint32_t KeepDepth(uint32_t rgb, UINT depth, const std::vector<PALETTEENTRY>& palette) {
  if (depth == ILC_COLOR16) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      // Keeps the channel's top five bits and repeats its top three below them, so that white
      // stays white: 0xFF gives 0xF8 | 0x07 = 0xFF, and 0x87 gives 0x80 | 0x04 = 0x84.
      const uint32_t c = (rgb >> shift) & 0xF8;
      out |= (c | c >> 5) << shift;
    }
    return out;
  }
  if (depth != ILC_COLOR8 || palette.empty()) return rgb;
  const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
  uint32_t best = 0;
  long bestDistance = -1;
  for (const PALETTEENTRY& e : palette) {
    const long dr = r - e.peRed, dg = g - e.peGreen, db = b - e.peBlue;
    const long distance = dr * dr + dg * dg + db * db;
    // Squared distances order the same way as real ones. The strict comparison keeps the first of
    // equally near entries, and -1 means none was measured yet.
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      best = uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue;
    }
  }
  return best;
}

std::vector<PALETTEENTRY> SystemPalette() {
  std::vector<PALETTEENTRY> palette(256);
  const HDC screen = GetDC(0);
  const UINT count = GetSystemPaletteEntries(screen, 0, 256, palette.data());
  ReleaseDC(0, screen);
  // A screen without a system palette answers 0, which empties the vector; KeepDepth then passes
  // 8-bit colours through unchanged.
  palette.resize(count);
  return palette;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
  if (cx < 1 || cy < 1) return 0;
  auto* list = new (std::nothrow) ImageList;
  if (list == nullptr) return 0;
  list->cx = cx;
  list->cy = cy;
  list->flags = flags;
  list->grow = std::max(1, grow);
  list->pixels.reserve(size_t(std::max(0, initial)));
  const HIMAGELIST handle = HandleAlloc(HK_IMAGELIST, list);
  // Without a handle nobody else can reach the object, so it is deleted here.
  if (handle == 0) delete list;
  return handle;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  // When HandleFree gives back null, the delete does nothing and the answer is FALSE.
  auto* object = static_cast<ImageList*>(HandleFree(list, HK_IMAGELIST));
  delete object;
  return object != nullptr;
}

int ImageList_GetImageCount(HIMAGELIST list) {
  const ImageList* l = Get(list);
  return l ? int(l->pixels.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  const ImageList* l = Get(list);
  if (l == nullptr || cx == nullptr || cy == nullptr) return FALSE;
  *cx = l->cx;
  *cy = l->cy;
  return TRUE;
}

BOOL ImageList_IsMasked(HIMAGELIST list) {
  const ImageList* l = Get(list);
  return l && (l->flags & ILC_MASK) != 0;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
  ImageList* l = Get(list);
  if (l == nullptr) return -1;
  int width = 0, height = 0;
  const std::vector<uint32_t> source = ReadBitmap(image, &width, &height);
  // Rounds down: a bitmap 70 pixels wide gives 4 images of 16, and its last 6 columns are dropped.
  const int count = width / l->cx;
  if (source.empty() || count == 0) return -1;
  int maskWidth = 0, maskHeight = 0;
  const std::vector<uint32_t> maskRows =
      (l->flags & ILC_MASK) ? ReadBitmap(mask, &maskWidth, &maskHeight) : std::vector<uint32_t>();
  const UINT depth = l->flags & ILC_COLORMASK;
  const std::vector<PALETTEENTRY> palette =
      depth == ILC_COLOR8 ? SystemPalette() : std::vector<PALETTEENTRY>();
  const int first = int(l->pixels.size());
  // Makes room for at least `grow` images when the vector is full: with 10 held, 1 to add and a
  // grow of 4, room for 14.
  if (l->pixels.capacity() < size_t(first + count))
    l->pixels.reserve(size_t(first + std::max(count, l->grow)));
  for (int n = 0; n < count; ++n) {
    // Zeros are black and opaque, so rows that a bitmap shorter than cy doesn't reach come out
    // that way. Rows beyond cy are cut off.
    std::vector<uint32_t> pixels(size_t(l->cx) * size_t(l->cy), 0);
    std::vector<uint8_t> transparent(pixels.size(), 0);
    for (int y = 0; y < std::min(l->cy, height); ++y) {
      for (int x = 0; x < l->cx; ++x) {
        const int sx = n * l->cx + x;
        const size_t at = size_t(y) * size_t(l->cx) + size_t(x);
        pixels[at] = KeepDepth(source[size_t(y) * size_t(width) + size_t(sx)], depth, palette);
        if (sx < maskWidth && y < maskHeight)
          transparent[at] = maskRows[size_t(y) * size_t(maskWidth) + size_t(sx)] != 0;
      }
    }
    l->pixels.push_back(std::move(pixels));
    // An unmasked list gets an all-opaque entry too, because ImageList_Draw indexes the masks
    // whatever the flags.
    l->masks.push_back(std::move(transparent));
  }
  return first;
}

// Turns the key colour into a monochrome mask and lets ImageList_Add do the rest. The key is
// compared with the bitmap's own colours, before KeepDepth rounds them, so near colours don't
// become transparent by rounding.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF key) {
  int width = 0, height = 0;
  const std::vector<uint32_t> source = ReadBitmap(image, &width, &height);
  if (source.empty()) return -1;
  // A COLORREF has red in its low byte, the pixels from ReadBitmap have blue there, hence the
  // swap.
  const uint32_t rgb = uint32_t(GetRValue(key)) << 16 | uint32_t(GetGValue(key)) << 8 | GetBValue(key);
  // CreateBitmap wants rows padded to 16 bits: 17 pixels take (17 + 15) / 16 * 2 = 4 bytes. The
  // leftmost pixel is the high bit, so x = 10 sets 0x20 in byte 1.
  const int rowBytes = (width + 15) / 16 * 2;
  std::vector<uint8_t> bits(size_t(rowBytes) * size_t(height), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (source[size_t(y) * size_t(width) + size_t(x)] == rgb)
        bits[size_t(y) * size_t(rowBytes) + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
  const HBITMAP mask = CreateBitmap(width, height, 1, 1, bits.data());
  const int first = ImageList_Add(list, image, mask);
  // ImageList_Add has copied the mask into the list's own array by now.
  if (mask) DeleteObject(mask);
  return first;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
  const ImageList* l = Get(list);
  if (l == nullptr || index < 0 || index >= int(l->pixels.size())) return FALSE;
  const bool masked = (l->flags & ILC_MASK) != 0;
  const std::vector<uint8_t>& transparent = l->masks[size_t(index)];
  // A copy, because ILD_MASK overwrites the pixels with black and white below.
  std::vector<uint32_t> pixels = l->pixels[size_t(index)];
  if (style & ILD_MASK) {
    for (size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = masked && transparent[i] ? 0xFFFFFF : 0;
  }
  BITMAPINFO info = TopDown32(l->cx, l->cy);
  if (!masked || (style & ILD_MASK))
    return SetDIBitsToDevice(dc, x, y, DWORD(l->cx), DWORD(l->cy), 0, 0, 0, UINT(l->cy),
                             pixels.data(), &info, DIB_RGB_COLORS) != 0;
  // The opaque pixels only: a monochrome mask (rows of 16-bit aligned bytes) picks them.
  const int rowBytes = (l->cx + 15) / 16 * 2;
  std::vector<uint8_t> bits(size_t(rowBytes) * size_t(l->cy), 0);
  for (int row = 0; row < l->cy; ++row)
    for (int col = 0; col < l->cx; ++col)
      if (transparent[size_t(row) * size_t(l->cx) + size_t(col)])
        bits[size_t(row) * size_t(rowBytes) + size_t(col / 8)] |= uint8_t(0x80 >> (col % 8));
  const HBITMAP maskBitmap = CreateBitmap(l->cx, l->cy, 1, 1, bits.data());
  void* colourBits = nullptr;
  const HBITMAP colour = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &colourBits, 0, 0);
  const HDC memory = CreateCompatibleDC(dc);
  BOOL ok = FALSE;
  if (maskBitmap && colour && colourBits && memory) {
    std::memcpy(colourBits, pixels.data(), pixels.size() * sizeof(uint32_t));
    const HGDIOBJ old = SelectObject(memory, colour);
    // Mask bit 1 keeps the destination, bit 0 copies the image.
    ok = MaskBlt(dc, x, y, l->cx, l->cy, memory, 0, 0, maskBitmap, 0, 0,
                 MAKEROP4(0x00AA0029, SRCCOPY));
    // A bitmap can't be deleted while a DC has it selected, so the old one goes back before the
    // clean-up.
    SelectObject(memory, old);
  }
  if (memory) DeleteDC(memory);
  if (colour) DeleteObject(colour);
  if (maskBitmap) DeleteObject(maskBitmap);
  return ok;
}
