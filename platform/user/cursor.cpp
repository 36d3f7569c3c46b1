// Cursors and icons: system shapes (icons drawn here, cursors by id for the display), pictures
// of resource modules, the shown cursor and its display count, and drawing icons.
#include "platform/user/cursor.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/base/handles.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/draw.h"
#include "platform/resource/images.h"
#include "platform/user/user_internal.h"

namespace {

constexpr int SYSTEM_SIZE = 32;

// One picture for both handle kinds. After Register, `backend` points at this object's own `image`
// and `mask`, so the object must stay at its address while the backend may show it. A system
// cursor has no surfaces, only an id. Mask rows are addressed as one uint32_t per pixel, holding 0
// or 1.
struct CursorObject {
  bool system = false;
  UINT systemId = 0;
  int width = SYSTEM_SIZE, height = SYSTEM_SIZE;
  POINT hotSpot = {0, 0};
  Surface image;  // 0x00RRGGBB
  Surface mask;   // 1 bit: 1 where the screen shows through (or is inverted)
  BackendCursor backend;
};

// Reads the colour rows and the AND mask of a packed icon-form DIB.
bool DecodeIconForm(const ResImage& res, CursorObject* c) {
  const ResDibLayout& l = res.layout;
  if (l.width <= 0 || l.height <= 0 || l.width > 256 || l.height > 256) return false;
  // The header describes both parts; the colour part alone has half its height.
  std::vector<uint8_t> info(l.headerBytes + l.colorBytes);
  // The header is edited in a copy, so the resource's bytes stay as they are.
  std::memcpy(info.data(), res.dib, info.size());
  BITMAPINFOHEADER header;
  std::memcpy(&header, info.data(), sizeof header);
  // A 32 by 32 icon has 64 in its header, colour rows plus mask rows; with 32 the layout covers
  // the colour rows alone. The positive height means bottom-up rows.
  header.biHeight = l.height;
  header.biSizeImage = 0;
  std::memcpy(info.data(), &header, sizeof header);
  DibLayout layout;
  if (!DibReadHeader(&header, DIB_RGB_COLORS, &layout)) return false;
  uint32_t table[256];
  DibColorTable(reinterpret_cast<const BITMAPINFO*>(info.data()), layout, nullptr, 0, table);
  if (!SurfaceInit(&c->image, l.width, l.height, 32) || !SurfaceInit(&c->mask, l.width, l.height, 1))
    return false;
  const uint8_t* bits = res.dib + l.bitsOffset;
  for (int y = 0; y < l.height; ++y)
    DibDecodeRow(layout, DibRow(layout, bits, y), 0, l.width, table, SurfaceRow(c->image, y));
  // Mask rows hold 1 bit per pixel, padded to 4 bytes: width 48 gives (48 + 31) / 32 * 4 = 8
  // bytes, 6 of them used.
  const uint32_t maskRow = ((uint32_t)l.width + 31) / 32 * 4;
  for (int y = 0; y < l.height; ++y) {
    // The mask is stored bottom-up, so the last stored row is the top one.
    const uint8_t* row = res.dib + l.maskOffset + (size_t)(l.height - 1 - y) * maskRow;
    uint32_t* out = SurfaceRow(c->mask, y);
    // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
    for (int x = 0; x < l.width; ++x) out[x] = (row[x / 8] >> (7 - x % 8)) & 1;
  }
  c->width = l.width;
  c->height = l.height;
  return true;
}

// Glyphs of the system icons: '#' marks the symbol's pixels.
constexpr const char* QUESTION[12] = {
    "..####..", ".######.", "##....##", "......##", ".....##.", "....##..",
    "...##...", "...##...", "........", "...##...", "...##...", "........",
};
constexpr const char* EXCLAIM[12] = {
    "...##...", "...##...", "...##...", "...##...", "...##...", "...##...",
    "...##...", "........", "...##...", "...##...", "........", "........",
};
constexpr const char* INFO[12] = {
    "...##...", "...##...", "........", "..###...", "...##...", "...##...",
    "...##...", "...##...", "...##...", "..####..", "........", "........",
};

// Each glyph pixel becomes a 2 by 2 block, so 8 by 12 glyphs cover 16 by 24 pixels. Only the
// colour is written, not the mask, so a glyph must lie on pixels the shape has already made
// opaque.
void PutGlyph(CursorObject* c, const char* const* rows, int x0, int y0, uint32_t color) {
  for (int j = 0; j < 12; ++j)
    for (int i = 0; rows[j][i]; ++i)
      if (rows[j][i] == '#') {
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) SurfaceRow(c->image, y0 + 2 * j + dy)[x0 + 2 * i + dx] = color;
      }
}

// The system icons, drawn as simple shapes: a red disc with a cross (hand), blue discs with a
// question mark or an "i", a yellow triangle with an exclamation mark, a window.
void DrawSystemIcon(CursorObject* c, UINT id) {
  SurfaceInit(&c->image, SYSTEM_SIZE, SYSTEM_SIZE, 32);
  SurfaceInit(&c->mask, SYSTEM_SIZE, SYSTEM_SIZE, 1);
  // Everything starts transparent; `put` makes a pixel opaque as it colours it.
  for (int y = 0; y < SYSTEM_SIZE; ++y)
    for (int x = 0; x < SYSTEM_SIZE; ++x) SurfaceRow(c->mask, y)[x] = 1;
  auto put = [c](int x, int y, uint32_t color) {
    SurfaceRow(c->image, y)[x] = color;
    SurfaceRow(c->mask, y)[x] = 0;
  };
  // 15.5 lies between pixels 15 and 16, which makes the shapes symmetrical.
  const double centre = (SYSTEM_SIZE - 1) / 2.0;
  for (int y = 0; y < SYSTEM_SIZE; ++y) {
    for (int x = 0; x < SYSTEM_SIZE; ++x) {
      const double dx = x - centre, dy = y - centre;
      const double r = std::sqrt(dx * dx + dy * dy);
      switch (id) {
        case 32513:  // hand
          if (r <= 15.0) put(x, y, r > 14.0 ? 0x800000 : 0xFF0000);
          // The cross is two diagonal bands, cut off at radius 11 so that it stays within the
          // disc.
          if (r <= 11.0 && (std::fabs(dx - dy) < 2.0 || std::fabs(dx + dy) < 2.0)) put(x, y, 0xFFFFFF);
          break;
        case 32514:  // question
        case 32516:  // asterisk
          if (r <= 15.0) put(x, y, r > 14.0 ? 0x000080 : 0x0000FF);
          break;
        case 32515: {  // exclamation: a triangle with its point at the top
          // The half width grows from 0 at row 2 to 15.5 at row 29. Row 2 stays empty, as the
          // smallest |dx| is 0.5; row 3 allows 0.57 and gets two pixels.
          const bool inside = y >= 2 && y <= 29 && std::fabs(dx) <= (y - 2) * 15.5 / 27.0;
          const bool edge = inside && (y == 29 || std::fabs(dx) > (y - 2) * 15.5 / 27.0 - 1.5);
          if (inside) put(x, y, edge ? 0x000000 : 0xFFFF00);
          break;
        }
        default:  // application: a window with a caption
          if (x >= 2 && x <= 29 && y >= 4 && y <= 27) {
            const bool border = x == 2 || x == 29 || y == 4 || y == 27;
            put(x, y, border ? 0x000000 : (y <= 8 ? 0x000080 : 0xFFFFFF));
          }
          break;
      }
    }
  }
  // Glyphs come last, as the shape loop would paint over them.
  if (id == 32514) PutGlyph(c, QUESTION, 8, 4, 0xFFFFFF);
  if (id == 32516) PutGlyph(c, INFO, 8, 4, 0xFFFFFF);
  if (id == 32515) PutGlyph(c, EXCLAIM, 8, 7, 0x000000);
}

// The system shapes made so far, by id. `lock` guards both lists.
struct SystemShapes {
  std::mutex lock;
  std::vector<std::pair<UINT, HANDLE>> cursors, icons;
};

SystemShapes& Shapes() {
  // Never deleted, so it stays usable in code that runs while static objects are destroyed.
  static SystemShapes* s = new SystemShapes;
  return *s;
}

// Takes ownership of `c`: when no handle can be had, `c` is deleted and 0 returned, so callers
// must not touch it afterwards.
HANDLE Register(CursorObject* c, HandleKind kind) {
  // Only system cursors go to the backend by id; an icon used as a cursor is shown from its
  // surfaces.
  c->backend.systemId = c->system && kind == HK_CURSOR ? c->systemId : 0;
  c->backend.image = c->image.width ? &c->image : nullptr;
  c->backend.mask = c->mask.width ? &c->mask : nullptr;
  c->backend.hotSpot = c->hotSpot;
  const HANDLE h = HandleAlloc(kind, c);
  if (h == 0) delete c;
  return h;
}

// Made on first request and then shared, so the same id and kind give the same handle again. The
// lock is held from the search to the insertion, or two threads could each create the shape.
HANDLE SystemShape(UINT id, HandleKind kind) {
  SystemShapes& s = Shapes();
  std::lock_guard<std::mutex> guard(s.lock);
  auto& list = kind == HK_CURSOR ? s.cursors : s.icons;
  for (const auto& e : list)
    if (e.first == id) return e.second;
  auto* c = new CursorObject;
  c->system = true;
  c->systemId = id;
  if (kind == HK_ICON) {
    if (id < 32512 || id > 32517) {
      delete c;
      return 0;
    }
    DrawSystemIcon(c, id);
    c->hotSpot = {SYSTEM_SIZE / 2, SYSTEM_SIZE / 2};
  } else {
    static const UINT KNOWN[] = {32512, 32513, 32514, 32515, 32516, 32642, 32643,
                                 32644, 32645, 32646, 32648, 32649, 32650, 32651};
    bool known = false;
    for (UINT k : KNOWN) known = known || k == id;
    if (!known) {
      delete c;
      return 0;
    }
    // The arrow, hand, app-starting and help cursors point with their top left corner, the others
    // with their centre (16, 16).
    const bool centred = id != 32512 && id != 32649 && id != 32650 && id != 32651;
    c->hotSpot = centred ? POINT{SYSTEM_SIZE / 2, SYSTEM_SIZE / 2} : POINT{0, 0};
  }
  const HANDLE h = Register(c, kind);
  // A failure is not recorded, so the next request tries again.
  if (h) list.emplace_back(id, h);
  return h;
}

// Accepts either kind, which lets SetCursor take an icon and DrawIconEx a loaded cursor.
CursorObject* Get(HANDLE h) {
  if (auto* c = static_cast<CursorObject*>(HandleGet(h, HK_CURSOR))) return c;
  return static_cast<CursorObject*>(HandleGet(h, HK_ICON));
}

// Unlike a system shape, a module's picture is decoded into a new object on each call, and each
// handle needs its own destroy call.
HANDLE LoadShape(HINSTANCE module, LPCSTR id, HandleKind kind) {
  if (!IS_INTRESOURCE(id)) return 0;
  const UINT number = (UINT)(ULONG_PTR)id;
  if (module == 0) return SystemShape(number, kind);
  ResImage res;
  if (!(kind == HK_CURSOR ? ResGetCursor(module, number, &res) : ResGetIcon(module, number, &res)))
    return 0;
  auto* c = new CursorObject;
  if (!DecodeIconForm(res, c)) {
    delete c;
    return 0;
  }
  // Icons carry no hot spot of their own and get their centre: (24, 24) for 48 by 48.
  c->hotSpot = kind == HK_CURSOR ? res.hotSpot : POINT{c->width / 2, c->height / 2};
  return Register(c, kind);
}

BOOL Destroy(HANDLE h, HandleKind kind) {
  auto* c = static_cast<CursorObject*>(HandleGet(h, kind));
  if (c == nullptr) return FALSE;
  // System shapes are shared by all callers, so destroying one succeeds without doing anything.
  if (c->system) return TRUE;
  {
    UserGuard lk = UserLock();
    // The backend may still hold a pointer into this object, so a shown cursor is taken down
    // before the memory goes.
    if (UserStateGet().cursor == h) {
      UserStateGet().cursor = 0;
      BackendGet()->SetCursor(nullptr);
    }
  }
  HandleFree(h, kind);
  delete c;
  return TRUE;
}

// Gives the backend the picture, or null when the count is negative or the handle names no cursor
// or icon. Both callers hold the user lock.
void ShowShape(HCURSOR cursor, int count) {
  CursorObject* c = cursor ? Get(cursor) : nullptr;
  BackendGet()->SetCursor(count >= 0 && c ? &c->backend : nullptr);
}

}  // namespace

HCURSOR LoadCursorA(HINSTANCE module, LPCSTR id) { return LoadShape(module, id, HK_CURSOR); }
HICON LoadIconA(HINSTANCE module, LPCSTR id) { return LoadShape(module, id, HK_ICON); }
BOOL DestroyCursor(HCURSOR cursor) { return Destroy(cursor, HK_CURSOR); }
BOOL DestroyIcon(HICON icon) { return Destroy(icon, HK_ICON); }

HCURSOR SetCursor(HCURSOR cursor) {
  UserGuard lk = UserLock();
  UserState& u = UserStateGet();
  const HCURSOR old = u.cursor;
  // A handle that names nothing leaves the shown cursor in place.
  if (cursor && Get(cursor) == nullptr) return old;
  u.cursor = cursor;
  // While the count is negative the new cursor is only remembered; ShowCursor brings it up later.
  if (cursor != old) ShowShape(cursor, u.cursorCount);
  return old;
}

HCURSOR GetCursor() {
  UserGuard lk = UserLock();
  return UserStateGet().cursor;
}

int ShowCursor(BOOL show) {
  UserGuard lk = UserLock();
  UserState& u = UserStateGet();
  const int before = u.cursorCount;
  u.cursorCount += show ? 1 : -1;
  // The backend hears only of a crossing between -1 and 0: going from 0 to -1 hides, -1 to -2
  // changes nothing, -1 to 0 shows again.
  if ((before >= 0) != (u.cursorCount >= 0)) ShowShape(u.cursor, u.cursorCount);
  return u.cursorCount;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  return DrawIconEx(dc, x, y, icon, 0, 0, 0, 0, DI_NORMAL);
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT flags) {
  CursorObject* c = Get(icon);
  // System cursors fail here, as they have no picture to draw.
  if (c == nullptr || c->image.width == 0 || (flags & DI_NORMAL) != DI_NORMAL) return FALSE;
  if (width <= 0) width = c->width;
  if (height <= 0) height = c->height;
  for (int j = 0; j < height; ++j) {
    // Nearest source row: a 32-pixel icon drawn 48 high takes row 47 * 32 / 48 = 31 for its last
    // line, so the index stays inside the picture.
    const uint32_t* color = SurfaceRow(c->image, j * c->height / height);
    const uint32_t* mask = SurfaceRow(c->mask, j * c->height / height);
    for (int i = 0; i < width; ++i) {
      const int from = i * c->width / width;
      const COLORREF rgb = RgbToColorRef(color[from]);
      if (mask[from] == 0) {
        SetPixelV(dc, x + i, y + j, rgb);
      } else if (color[from] != 0) {
        // Mask 1 with a colour other than black inverts the screen through XOR; with black the
        // pixel is left alone. Pixels that cannot be read, such as clipped ones, are skipped.
        const COLORREF under = GetPixel(dc, x + i, y + j);
        if (under != CLR_INVALID) SetPixelV(dc, x + i, y + j, under ^ rgb);
      }
    }
  }
  return TRUE;
}

BOOL CursorGetInfo(HCURSOR cursor, SIZE* size, POINT* hotSpot) {
  CursorObject* c = Get(cursor);
  if (c == nullptr) return FALSE;
  if (size) *size = {c->width, c->height};
  if (hotSpot) *hotSpot = c->hotSpot;
  return TRUE;
}
