/*
 * Paints window edges and the standard buttons, boxes, arrows and caption glyphs in system
 * colours. DrawFrameControl picks a painter by type, and the painters build their pictures from
 * filled strips, letter-coded glyphs and DrawEdge. DrawEdge lays an outer and an inner one-pixel
 * border, and with BF_ADJUST hands back the rectangle left inside, which the painters then fill.
 * Nothing is kept between calls; order matters only within a picture, where later parts cover
 * earlier ones.
 */
#include "platform/user/frame_draw.h"

#include <algorithm>

#include "platform/gdi/draw.h"
#include "platform/user/metrics.h"
#include "platform/user/rect.h"

namespace {

// Right and bottom are exclusive. Callers may pass strips that shrink to nothing in small
// rectangles; those draw nothing.
void Strip(HDC dc, int left, int top, int right, int bottom, int color) {
  const RECT r = {left, top, right, bottom};
  if (!IsRectEmpty(&r)) FillRect(dc, &r, GetSysColorBrush(color));
}

// One pixel wide border: top and left in `light`, bottom and right in `dark`.
void Border(HDC dc, RECT* r, UINT flags, int light, int dark) {
  // The top and left strips stop a pixel short where they meet a dark side, so the dark colour
  // owns the top right and bottom left corners. In a 10 by 10 rectangle with all sides, the top
  // covers columns 0 to 8 and the right side fills column 9.
  if (flags & BF_TOP) Strip(dc, r->left, r->top, r->right - ((flags & BF_RIGHT) ? 1 : 0), r->top + 1, light);
  if (flags & BF_LEFT) Strip(dc, r->left, r->top, r->left + 1, r->bottom - ((flags & BF_BOTTOM) ? 1 : 0), light);
  if (flags & BF_BOTTOM) Strip(dc, r->left, r->bottom - 1, r->right, r->bottom, dark);
  if (flags & BF_RIGHT) Strip(dc, r->right - 1, r->top, r->right, r->bottom, dark);
  // Only the sides drawn move inwards, so a second call with the same rectangle nests its border
  // inside the first.
  if (flags & BF_LEFT) ++r->left;
  if (flags & BF_TOP) ++r->top;
  if (flags & BF_RIGHT) --r->right;
  if (flags & BF_BOTTOM) --r->bottom;
}

// Glyphs as rows of colour letters: a light, h highlight, s shadow, d dark shadow, w window,
// f face, k text, g grey text, . nothing.
void Glyph(HDC dc, int x, int y, const char* const* rows, int count, bool inactive) {
  for (int j = 0; j < count; ++j) {
    for (int i = 0; rows[j][i]; ++i) {
      // A letter that sets no colour leaves the pixel as it was, which lets one glyph lie over
      // another.
      int color = -1;
      switch (rows[j][i]) {
        case 'a': color = COLOR_3DLIGHT; break;
        case 'h': color = COLOR_BTNHIGHLIGHT; break;
        case 's': color = COLOR_BTNSHADOW; break;
        case 'd': color = COLOR_3DDKSHADOW; break;
        // `inactive` changes only this letter and 'k'; the edge colours stay the same.
        case 'w': color = inactive ? COLOR_BTNFACE : COLOR_WINDOW; break;
        case 'f': color = COLOR_BTNFACE; break;
        case 'k': color = inactive ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT; break;
        default: break;
      }
      if (color >= 0) SetPixelV(dc, x + i, y + j, GetSysColor(color));
    }
  }
}

constexpr const char* CHECK_MARK[7] = {
    "......k", ".....kk", "k...kkk", "kk.kkk.", "kkkkk..", ".kkk...", "..k....",
};

constexpr const char* RADIO[12] = {
    "....ssss....", "..ssddddss..", ".sdd....ddh.", ".sd......ah.", "sd........ah",
    "sd........ah", "sd........ah", "sd........ah", ".sd......ah.", ".saa....aah.",
    "..hhaaaahh..", "....hhhh....",
};

// These pixels fill exactly the gap inside the RADIO ring, row by row; a change to one table needs
// the same change in the other.
constexpr const char* RADIO_FILL[12] = {
    "............", "............", "....wwww....", "...wwwwww...", "..wwwwwwww..",
    "..wwwwwwww..", "..wwwwwwww..", "..wwwwwwww..", "...wwwwww...", "....wwww....",
    "............", "............",
};

// Drawn 4 pixels in from the ring's corner, which centres it: 4 + 4 + 4 = 12.
constexpr const char* RADIO_DOT[4] = {".kk.", "kkkk", "kkkk", ".kk."};

void CheckBox(HDC dc, const RECT& r, UINT state) {
  // In a rectangle smaller than the box the margin is held at 0, so the box starts at the top left
  // corner and runs over the right or bottom.
  const int x = r.left + std::max<int>(0, (r.right - r.left - FRAME_CHECK_SIZE) / 2);
  const int y = r.top + std::max<int>(0, (r.bottom - r.top - FRAME_CHECK_SIZE) / 2);
  RECT box = {x, y, x + FRAME_CHECK_SIZE, y + FRAME_CHECK_SIZE};
  // BF_ADJUST shrinks `box` past the two borders, so the fill below leaves the edge intact.
  DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  const bool grey = (state & (DFCS_INACTIVE | DFCS_PUSHED)) != 0;
  FillRect(dc, &box, GetSysColorBrush(grey ? COLOR_BTNFACE : COLOR_WINDOW));
  // A pressed box gets a grey ground but keeps a dark mark; only an inactive one greys the mark.
  // The offset of 3 is the two-pixel edge and one pixel of space.
  if (state & DFCS_CHECKED) Glyph(dc, x + 3, y + 3, CHECK_MARK, 7, (state & DFCS_INACTIVE) != 0);
}

void RadioButton(HDC dc, const RECT& r, UINT state) {
  const int x = r.left + std::max<int>(0, (r.right - r.left - FRAME_RADIO_SIZE) / 2);
  const int y = r.top + std::max<int>(0, (r.bottom - r.top - FRAME_RADIO_SIZE) / 2);
  const bool grey = (state & (DFCS_INACTIVE | DFCS_PUSHED)) != 0;
  // `grey` goes in as the glyph's inactive flag, so a pressed button's inside takes the face
  // colour too.
  Glyph(dc, x, y, RADIO_FILL, 12, grey);
  Glyph(dc, x, y, RADIO, 12, false);
  if (state & DFCS_CHECKED) Glyph(dc, x + 4, y + 4, RADIO_DOT, 4, (state & DFCS_INACTIVE) != 0);
}

// `r` is a copy, so shrinking it here does not reach the caller. Flat and pushed buttons have a
// one-pixel frame, raised ones a two-pixel edge.
void Button(HDC dc, RECT r, UINT state) {
  if (state & (DFCS_FLAT | DFCS_PUSHED)) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    InflateRect(&r, -1, -1);
  } else {
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
  }
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
}

// A filled triangle pointing `dir` (0 up, 1 down, 2 left, 3 right) centred in `r`.
void Arrow(HDC dc, const RECT& r, int dir, int color, int dx, int dy) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  // In a 16 by 16 rectangle this is 16 / 3 = 5. The up arrow then covers rows 6 to 10, widening
  // from 1 pixel to 9 by two a row.
  const int size = std::max(2, std::min(w, h) / 3);  // rows of the triangle
  const int cx = r.left + w / 2 + dx, cy = r.top + h / 2 + dy;
  for (int i = 0; i < size; ++i) {
    const int half = i;
    // Each direction starts at the tip, where `half` is 0, and steps towards the base.
    switch (dir) {
      case 0: Strip(dc, cx - half, cy - size / 2 + i, cx + half + 1, cy - size / 2 + i + 1, color); break;
      case 1: Strip(dc, cx - half, cy + size / 2 - i, cx + half + 1, cy + size / 2 - i + 1, color); break;
      case 2: Strip(dc, cx - size / 2 + i, cy - half, cx - size / 2 + i + 1, cy + half + 1, color); break;
      default: Strip(dc, cx + size / 2 - i, cy - half, cx + size / 2 - i + 1, cy + half + 1, color); break;
    }
  }
}

void ScrollArrow(HDC dc, const RECT& r, UINT state) {
  Button(dc, r, state & (DFCS_PUSHED | DFCS_FLAT));
  // The low two bits are the direction in the numbering Arrow takes.
  const int dir = (int)(state & 0x3);
  const int shift = (state & DFCS_PUSHED) ? 1 : 0;
  if (state & DFCS_INACTIVE) {
    // The highlight copy goes first, one pixel down and right, so the shadow copy covers all but
    // its rim and the arrow looks engraved.
    Arrow(dc, r, dir, COLOR_BTNHIGHLIGHT, 1, 1);
    Arrow(dc, r, dir, COLOR_BTNSHADOW, 0, 0);
  } else {
    Arrow(dc, r, dir, COLOR_BTNTEXT, shift, shift);
  }
}

// The outline of a window: a frame with a title bar two pixels thick.
void WindowOutline(HDC dc, const RECT& box, int color) {
  FrameRect(dc, &box, GetSysColorBrush(color));
  Strip(dc, box.left, box.top + 1, box.right, box.top + 2, color);
}

void CaptionButton(HDC dc, const RECT& r, UINT state) {
  Button(dc, r, state & (DFCS_PUSHED | DFCS_FLAT));
  const int shift = (state & DFCS_PUSHED) ? 1 : 0;
  const int w = r.right - r.left, h = r.bottom - r.top;
  const int color = (state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT;
  // A 16 by 14 button gives 14 / 2 = 7, with the glyph starting 4 pixels in and 3 down.
  const int size = std::max(3, std::min(w, h) / 2);
  const int x0 = r.left + (w - size) / 2 + shift, y0 = r.top + (h - size) / 2 + shift;
  switch (state & 0xF) {
    case DFCS_CAPTIONCLOSE:
      // Two diagonals, two pixels wide in each row, so the cross is size + 1 columns wide, the
      // same as the maximise glyph.
      for (int i = 0; i < size; ++i) {
        Strip(dc, x0 + i, y0 + i, x0 + i + 2, y0 + i + 1, color);
        Strip(dc, x0 + size - 1 - i, y0 + i, x0 + size + 1 - i, y0 + i + 1, color);
      }
      break;
    case DFCS_CAPTIONMIN: Strip(dc, x0, y0 + size - 2, x0 + size, y0 + size, color); break;
    case DFCS_CAPTIONMAX: WindowOutline(dc, {x0, y0, x0 + size + 1, y0 + size}, color); break;
    case DFCS_CAPTIONRESTORE: {
      // Two windows in the maximise glyph's box: one behind at the top right, one in front at
      // the bottom left that hides what lies under it.
      const int d = std::max(2, size / 3);
      WindowOutline(dc, {x0 + d, y0, x0 + size + 1, y0 + size - d}, color);
      const RECT front = {x0, y0 + d, x0 + size + 1 - d, y0 + size};
      // Wipes the part of the back window under the front one, below its title bar; it has to come
      // between the two outlines.
      Strip(dc, front.left + 1, front.top + 2, front.right - 1, front.bottom - 1, COLOR_BTNFACE);
      WindowOutline(dc, front, color);
      break;
    }
    case DFCS_CAPTIONHELP: {
      // A question mark: arc, stem and dot.
      const int cx = r.left + w / 2 + shift, top = y0;
      Strip(dc, cx - 2, top, cx + 2, top + 1, color);
      Strip(dc, cx - 3, top + 1, cx - 1, top + 2, color);
      Strip(dc, cx + 1, top + 1, cx + 3, top + 3, color);
      Strip(dc, cx, top + 3, cx + 2, top + 4, color);
      // The stem takes up the height left over; under a size of 7 it is empty and Strip skips it.
      // One blank row parts it from the dot.
      Strip(dc, cx - 1, top + 4, cx + 1, top + size - 2, color);
      Strip(dc, cx - 1, top + size - 1, cx + 1, top + size + 1, color);
      break;
    }
    default: break;
  }
}

}  // namespace

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) {
  if (rect == nullptr) return FALSE;
  // The borders shrink this copy; the caller's rectangle changes only with BF_ADJUST.
  RECT r = *rect;
  const UINT sides = flags & BF_RECT;
  if (flags & (BF_FLAT | BF_MONO)) {
    const int color = (flags & BF_MONO) ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW;
    // Flat and mono edges use one colour all round, so raised and sunken look alike here. BF_MONO
    // wins when both flags are set.
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) Border(dc, &r, sides, color, color);
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
      const int inner = (flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE;
      Border(dc, &r, sides, inner, inner);
    }
  } else {
    // The outer border must come first, as the inner one is drawn in what it leaves of `r`. Raised
    // wins if an edge has both the raised and the sunken bit.
    if (edge & BDR_RAISEDOUTER) Border(dc, &r, sides, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
    else if (edge & BDR_SUNKENOUTER) Border(dc, &r, sides, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    if (edge & BDR_RAISEDINNER) Border(dc, &r, sides, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    else if (edge & BDR_SUNKENINNER) Border(dc, &r, sides, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
  }
  // Fills only what the borders left, so it cannot paint over them.
  if (flags & BF_MIDDLE) FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state) {
  if (rect == nullptr) return FALSE;
  switch (type) {
    case DFC_BUTTON:
      // The push bit is tested first, then radio; a state with neither is drawn as a check box.
      if (state & DFCS_BUTTONPUSH) Button(dc, *rect, state);
      else if (state & DFCS_BUTTONRADIO) RadioButton(dc, *rect, state);
      else CheckBox(dc, *rect, state);
      return TRUE;
    case DFC_SCROLL:
      // ScrollArrow knows four directions only, so the combo box kind becomes a down arrow here;
      // the bits above the low four, such as pushed and inactive, are kept.
      if ((state & 0xF) == DFCS_SCROLLCOMBOBOX) state = (state & ~0xFu) | DFCS_SCROLLDOWN;
      ScrollArrow(dc, *rect, state);
      return TRUE;
    case DFC_CAPTION: CaptionButton(dc, *rect, state); return TRUE;
    // An unknown type draws nothing, whereas an unknown caption kind still gets its blank button
    // and TRUE.
    default: return FALSE;
  }
}
