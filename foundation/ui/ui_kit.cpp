/*
 * Loads bitmap resources recoloured to the system colours and caches them per kit. A kit is a tag
 * list holding its bitmaps by resource id, beside a record of its module, six system colours and
 * the map mode. Loading first compares that record with the present colours; a difference empties
 * the cache, so pictures are remade on demand. The two memory contexts and the halftone brush are
 * shared by the kits and counted in g_uiKitRefs: the first kit makes them and the last one
 * destroyed frees them.
 */
#include "foundation/ui/ui_kit.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"
#include "foundation/memory/tag_list.h"
#include "foundation/ui/ui_internal.h"
#include "foundation/ui/window_data.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/objects.h"
#include "platform/resource/resource.h"
#include "platform/gdi/blit.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"

int g_uiKitMapMode = UI_KIT_KEEP_COLORS;

// Colours to replace are written 0xRRGGBB, as a colour table reads in memory. UiLoadMappedBitmap
// writes the replacements into the map at each load, so it can't be constant.
UiColorMapEntry g_uiKitSysColorMap[UI_KIT_SYS_MAP_COUNT] = {
    {0x000000, 0, COLOR_BTNTEXT},
    {0x808080, 0, COLOR_BTNSHADOW},
    {0xC0C0C0, 0, COLOR_BTNFACE},
    {0xFFFFFF, 0, COLOR_BTNHIGHLIGHT},
};

// 0x800080 is dark magenta and 0x800000 dark red, the two colours UIB_KEEPDARK saves from grey
// reduction.
UiColorMapEntry g_uiKitGlyphColorMap[UI_KIT_GLYPH_MAP_COUNT] = {
    {0x800080, 0, COLOR_BTNFACE},
    {0x800000, 0, COLOR_HIGHLIGHT},
};

// Shared by every kit: the contexts that hold glyph bitmaps and one-bit masks while they are
// drawn, and the halftone brush.
int g_uiKitRefs = 0;
HDC g_uiKitSrcDC = 0;
HDC g_uiKitMaskDC = 0;
HBRUSH g_uiHalftoneBrush = 0;

namespace {

// The record shares its number space with the bitmap ids, so 0 can't serve as a bitmap id.
constexpr UINT TAG_COLORS = 0;
constexpr int COLOR_TABLE_ENTRIES = 16;
constexpr int KIT_COLOR_INDICES[6] = {COLOR_BTNTEXT,      COLOR_BTNSHADOW, COLOR_BTNFACE,
                                      COLOR_BTNHIGHLIGHT, COLOR_HIGHLIGHT, COLOR_WINDOW};

// 0x00BBGGRR and 0x00RRGGBB into each other.
uint32_t SwapRedBlue(uint32_t c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

bool ReadColors(UiKit* kit, UiKitColors* colors) {
  // A record of another size counts as missing, so callers never work with a partly filled one.
  return kit && TagListGet(kit, TAG_COLORS, colors, sizeof *colors) == int32_t(sizeof *colors);
}

void Purge(UiKit* kit) { TagListEnum(kit, TagItemDeleteGdiObject, nullptr); }

}  // namespace

uint32_t UiReduceToGreys(uint32_t colour, UINT flags) {
  const uint32_t c = colour & 0xFFFFFF;
  if (c == 0x000000 || c == 0x808080 || c == 0xC0C0C0 || c == 0xFFFFFF) return c;
  if ((flags & UIB_KEEPDARK) && (c == 0x800000 || c == 0x800080)) return c;
  // Green counts double, giving 0 to 1020. Pure red (255) becomes grey, pure green (510) white,
  // and dark red (128) black unless UIB_KEEPDARK is set.
  const int s = int((c >> 16) & 0xFF) + 2 * int((c >> 8) & 0xFF) + int(c & 0xFF);
  if (s <= 254) return 0x000000;
  return s < 510 ? 0x808080 : 0xFFFFFF;
}

// Returns a new bitmap that the caller owns, or 0 when the resource is missing, malformed or can't
// be copied. The source field of a map entry is a system colour index, or a colour itself when
// literal is set.
HBITMAP UiLoadMappedBitmap(HINSTANCE module, UINT id, UiColorMapEntry* map, int count,
                           UINT reduceFlags, int literal) {
  const HRSRC res = FindResourceA(module, id & 0xFFFF, RT_BITMAP);
  const DWORD bytes = res ? SizeofResource(module, res) : 0;
  const void* data = res ? LockResource(LoadResource(module, res)) : nullptr;
  if (data == nullptr || bytes == 0) return 0;
  DibLayout layout;
  if (!DibCheckPacked(data, bytes, DIB_RGB_COLORS, &layout)) return 0;
  // Resource memory is read-only, so the colour table is changed in a copy.
  auto* copy = static_cast<uint8_t*>(MemAlloc(bytes));
  if (copy == nullptr) return 0;
  std::memcpy(copy, data, bytes);

  // The replacement colours, in colour-table order.
  for (int i = 0; i < count; ++i)
    map[i].to = SwapRedBlue(literal ? map[i].source : GetSysColor(int(map[i].source)));
  // Reduce and map the colour table.
  const int entries = std::min<int>(COLOR_TABLE_ENTRIES, int(layout.colorCount));
  for (int e = 0; e < entries; ++e) {
    uint8_t* slot = copy + layout.headerBytes + (layout.colorBytes - 4 * layout.colorCount) + 4 * e;
    uint32_t colour;
    std::memcpy(&colour, slot, 4);
    // Reducing comes before the lookup, so shades near a mapped grey are replaced along with it.
    if (g_uiKitMapMode == UI_KIT_REDUCE_GREYS) colour = UiReduceToGreys(colour, reduceFlags);
    for (int i = 0; i < count; ++i) {
      if (map[i].from == colour) {
        colour = map[i].to;
        // Stopping at the first match keeps a replacement from being mapped again when it equals a
        // later entry's from.
        break;
      }
    }
    std::memcpy(slot, &colour, 4);
  }

  // A screen bitmap of the picture, copied 1:1.
  const HDC screen = GetDC(0);
  const HDC mem = CreateCompatibleDC(screen);
  // Made for the screen, not for mem: a new memory context holds a one-bit bitmap, and a bitmap
  // compatible with it would be monochrome.
  HBITMAP bitmap = mem ? CreateCompatibleBitmap(screen, layout.width, layout.height) : 0;
  if (bitmap) {
    const HGDIOBJ old = SelectObject(mem, bitmap);
    StretchDIBits(mem, 0, 0, layout.width, layout.height, 0, 0, layout.width, layout.height,
                  copy + layout.headerBytes + layout.colorBytes,
                  reinterpret_cast<const BITMAPINFO*>(copy), DIB_RGB_COLORS, SRCCOPY);
    SelectObject(mem, old);
  }
  if (mem) DeleteDC(mem);
  ReleaseDC(0, screen);
  MemFree(copy);
  return bitmap;
}

HBITMAP UiMakeCheckerBitmap() {
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[2];
  } info = {};
  info.header = {sizeof(BITMAPINFOHEADER), 8, 8, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
  const COLORREF face = GetSysColor(COLOR_BTNFACE), light = GetSysColor(COLOR_BTNHIGHLIGHT);
  info.colors[0] = {GetBValue(face), GetGValue(face), GetRValue(face), 0};
  info.colors[1] = {GetBValue(light), GetGValue(light), GetRValue(light), 0};
  // Rows of 4 bytes, bottom-up, alternating from 0xAA.
  uint8_t rows[8 * 4] = {};
  // Bitmap rows are padded to 4 bytes, and 8 one-bit pixels need only the first. 0xAA and 0x55 are
  // opposite bit patterns, which makes the checkerboard.
  for (int y = 0; y < 8; ++y) rows[4 * y] = (y % 2) ? 0x55 : 0xAA;
  const HDC screen = GetDC(0);
  const HBITMAP bitmap = CreateDIBitmap(screen, &info.header, CBM_INIT, rows,
                                        reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS);
  ReleaseDC(0, screen);
  return bitmap;
}

// Overwrites the old handle, so a brush already there must be freed first, as UiKitSyncColors
// does.
void UiKitMakeHalftoneBrush() {
  const HBITMAP checker = UiMakeCheckerBitmap();
  g_uiHalftoneBrush = checker ? CreatePatternBrush(checker) : 0;
  // A pattern brush keeps its own copy of the pattern, so the bitmap can go.
  if (checker) DeleteObject(checker);
}

void UiKitFreeHalftoneBrush() {
  if (g_uiHalftoneBrush) DeleteObject(g_uiHalftoneBrush);
  g_uiHalftoneBrush = 0;
}

HBRUSH UiKitHalftoneBrush() { return g_uiHalftoneBrush; }

UiKit* UiKitCreate(HINSTANCE module) {
  if (g_uiKitRefs == 0) {
    g_uiKitSrcDC = CreateCompatibleDC(0);
    g_uiKitMaskDC = CreateCompatibleDC(0);
    if (g_uiKitSrcDC == 0 || g_uiKitMaskDC == 0) {
      if (g_uiKitSrcDC) DeleteDC(g_uiKitSrcDC);
      if (g_uiKitMaskDC) DeleteDC(g_uiKitMaskDC);
      g_uiKitSrcDC = g_uiKitMaskDC = 0;
      return nullptr;
    }
    UiKitMakeHalftoneBrush();
  }
  UiKit* kit = TagListCreate(0);
  if (kit == nullptr) {
    // With no kit counted yet, this frees the shared contexts and brush just made.
    if (g_uiKitRefs == 0) UiKitDestroy(nullptr);
    return nullptr;
  }
  ++g_uiKitRefs;
  UiKitColors colors = {module, {}, g_uiKitMapMode};
  // This snapshot is what UiKitSyncColors later compares with.
  for (int i = 0; i < 6; ++i) colors.colors[i] = GetSysColor(KIT_COLOR_INDICES[i]);
  TagListSet(kit, TAG_COLORS, &colors, sizeof colors);
  return kit;
}

// A null kit lowers no count; it only frees the shared objects when no kit is left.
int UiKitDestroy(UiKit* kit) {
  if (kit && g_uiKitRefs > 0) --g_uiKitRefs;
  if (g_uiKitRefs == 0) {
    if (g_uiKitSrcDC) DeleteDC(g_uiKitSrcDC);
    if (g_uiKitMaskDC) DeleteDC(g_uiKitMaskDC);
    g_uiKitSrcDC = g_uiKitMaskDC = 0;
    UiKitFreeHalftoneBrush();
  }
  if (kit) {
    TagListSet(kit, TAG_COLORS, nullptr, 0);
    Purge(kit);
    TagListDestroy(kit);
  }
  return 1;
}

bool UiKitIsValid(UiKit* kit) { return kit && UiKitGetInstance(kit) != 0; }

HINSTANCE UiKitGetInstance(UiKit* kit) {
  UiKitColors colors;
  return ReadColors(kit, &colors) ? colors.module : 0;
}

int UiKitLoadBitmap(UiKit* kit, UINT id) {
  if (kit == nullptr) return 0;
  // Must come before the cache lookup, or a bitmap in outdated colours would count as loaded.
  UiKitSyncColors(kit);
  HBITMAP cached = 0;
  if (TagListGet(kit, id, &cached, 4) == 4 && cached) return 1;
  const HBITMAP bitmap = UiLoadMappedBitmap(UiKitGetInstance(kit), id, g_uiKitSysColorMap,
                                            UI_KIT_SYS_MAP_COUNT, 0, 0);
  return bitmap && TagListSet(kit, id, &bitmap, 4) == 0;
}

void UiKitFreeBitmap(UiKit* kit, UINT id) {
  HBITMAP cached = 0;
  if (kit == nullptr || TagListGet(kit, id, &cached, 4) != 4) return;
  if (cached) DeleteObject(cached);
  TagListSet(kit, id, nullptr, 0);
}

// The cache knows only the id: map, flags and literal matter just when the bitmap is loaded, and
// later calls with others get the same picture. The kit owns the result, which stays valid until
// it is freed, the kit is destroyed, or a change of colours or map mode empties the cache.
HBITMAP UiKitGetBitmap(UiKit* kit, UINT id, UiColorMapEntry* map, int count, UINT reduceFlags,
                       int literal) {
  if (kit == nullptr) return 0;
  UiKitSyncColors(kit);
  UiKitSyncMapMode(kit);
  HBITMAP cached = 0;
  if (TagListFind(kit, id)) {
    if (TagListGet(kit, id, &cached, 4) != 4) return 0;
    if (cached) return cached;
  }
  const HBITMAP bitmap =
      UiLoadMappedBitmap(UiKitGetInstance(kit), id, map, count, reduceFlags, literal);
  if (bitmap) TagListSet(kit, id, &bitmap, 4);
  return bitmap;
}

void UiKitSyncColors(UiKit* kit) {
  UiKitColors colors;
  if (!ReadColors(kit, &colors)) return;
  bool same = true;
  for (int i = 0; i < 6; ++i) {
    const uint32_t now = GetSysColor(KIT_COLOR_INDICES[i]);
    same = same && colors.colors[i] == now;
    // Stored for all six even after a difference is found, so the saved record is complete.
    colors.colors[i] = now;
  }
  if (same) return;
  TagListSet(kit, TAG_COLORS, &colors, sizeof colors);
  // The brush is shared, but each kit has its own snapshot, so after a colour change each kit
  // remakes it at its first sync.
  UiKitFreeHalftoneBrush();
  UiKitMakeHalftoneBrush();
  Purge(kit);
}

int UiKitSyncMapMode(UiKit* kit) {
  UiKitColors colors;
  // Bitmaps cached under the other mode have differently reduced colours, so a changed mode
  // empties the cache through UiKitSetMapMode.
  if (!ReadColors(kit, &colors) || colors.mapMode == g_uiKitMapMode) return 0;
  UiKitSetMapMode(kit);
  return 1;
}

void UiKitSetMapMode(UiKit* kit) {
  UiKitColors colors;
  if (!ReadColors(kit, &colors)) return;
  colors.mapMode = g_uiKitMapMode;
  TagListSet(kit, TAG_COLORS, &colors, sizeof colors);
  Purge(kit);
}
