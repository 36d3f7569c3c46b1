// Cursors: the layer's system shapes as the cursor theme's shapes (the core cursor font when
// the theme has none), pictures with an AND mask as ARGB cursors, and the hidden cursor.
#include <X11/Xcursor/Xcursor.h>
#include <X11/cursorfont.h>

#include <algorithm>

#include "platform/backend/x11/x11_internal.h"

namespace {

struct SystemShape {
  UINT id;
  const char* name;   // in the cursor theme
  unsigned int font;  // in the core cursor font
};

constexpr SystemShape SHAPES[] = {
    {32512, "left_ptr", XC_left_ptr},          {32513, "xterm", XC_xterm},
    {32514, "watch", XC_watch},                {32515, "crosshair", XC_crosshair},
    {32516, "sb_up_arrow", XC_sb_up_arrow},
    {32642, "bottom_right_corner", XC_bottom_right_corner},
    {32643, "bottom_left_corner", XC_bottom_left_corner},
    {32644, "sb_h_double_arrow", XC_sb_h_double_arrow},
    {32645, "sb_v_double_arrow", XC_sb_v_double_arrow}, {32646, "fleur", XC_fleur},
    {32648, "circle", XC_X_cursor},            {32649, "hand2", XC_hand2},
    {32650, "left_ptr_watch", XC_watch},       {32651, "question_arrow", XC_question_arrow},
};

// A digest of a picture cursor's pixels, mask and hot spot.
uint64_t Digest(const BackendCursor& c) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  mix((uint64_t)c.hotSpot.x << 32 | (uint32_t)c.hotSpot.y);
  for (const Surface* s : {c.image, c.mask}) {
    if (s == nullptr) continue;
    mix((uint64_t)s->width << 32 | (uint32_t)s->height);
    for (int y = 0; y < s->height; ++y)
      for (int x = 0; x < s->width; ++x) mix(SurfaceRow(*s, y)[x]);
  }
  return h;
}

}  // namespace

Cursor X11Cursors::Get(const BackendCursor* cursor) {
  if (cursor == nullptr) {
    if (hidden_ == 0) {
      XcursorImage* blank = XcursorImageCreate(1, 1);
      if (blank) {
        // The image comes with its hot spot unset: one outside the picture makes the server
        // refuse the cursor, and every window later made with it.
        blank->xhot = blank->yhot = 0;
        blank->pixels[0] = 0;
        hidden_ = XcursorImageLoadCursor(display_, blank);
        XcursorImageDestroy(blank);
      }
    }
    return hidden_;
  }
  return cursor->systemId ? System(cursor->systemId) : Picture(*cursor);
}

Cursor X11Cursors::System(UINT id) {
  auto it = system_.find(id);
  if (it != system_.end()) return it->second;
  const SystemShape* shape = &SHAPES[0];
  for (const SystemShape& s : SHAPES)
    if (s.id == id) shape = &s;
  Cursor made = XcursorLibraryLoadCursor(display_, shape->name);
  if (made == 0) made = XCreateFontCursor(display_, shape->font);
  system_[id] = made;
  return made;
}

Cursor X11Cursors::Picture(const BackendCursor& c) {
  if (c.image == nullptr || c.image->width <= 0 || c.image->height <= 0) return System(32512);
  const uint64_t key = Digest(c);
  auto it = pictures_.find(key);
  if (it != pictures_.end()) return it->second;
  const int w = c.image->width, h = c.image->height;
  XcursorImage* image = XcursorImageCreate(w, h);
  if (image == nullptr) return System(32512);
  image->xhot = (XcursorDim)std::clamp<LONG>(c.hotSpot.x, 0, w - 1);
  image->yhot = (XcursorDim)std::clamp<LONG>(c.hotSpot.y, 0, h - 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t colour = SurfaceRow(*c.image, y)[x] & 0xFFFFFF;
      const bool screen =
          c.mask && y < c.mask->height && x < c.mask->width && SurfaceRow(*c.mask, y)[x] != 0;
      // Where the screen shows through, the picture is clear; where it would be inverted,
      // black stands in (an X cursor cannot invert).
      XcursorPixel p = 0xFF000000u | colour;
      if (screen) p = colour == 0 ? 0 : 0xFF000000u;
      image->pixels[(size_t)y * w + x] = p;
    }
  const Cursor made = XcursorImageLoadCursor(display_, image);
  XcursorImageDestroy(image);
  if (pictures_.size() > 64) pictures_.clear();  // the old ones stay valid on the server
  pictures_[key] = made;
  return made;
}
