/*
 * Paints buttons in layers: UiDrawButton and UiDrawTextButton call UiDrawButtonFace, which calls
 * UiDrawBorder3D, and the inner rectangle handed back places the next layer. One state word steers
 * them, its latched and pushed bits choosing sunken edges and its glyph bits the arrow. Small
 * arrows are built by ArrowPass and flyout marks by UiDrawLargeGlyph. A fill takes whichever
 * background colour was set last, so the order of colour changes and fills matters.
 * UiDrawMaskedCell stands apart, combining a prepared picture strip with the target and the
 * current brush.
 */
#include "foundation/ui/ui_draw.h"

#include <algorithm>
#include <cstring>

#include "foundation/ui/ui_resources.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/text.h"
#include "platform/user/metrics.h"
#include "platform/user/rect.h"

namespace {

// Restores the context's background colour when it goes.
class KeepBkColor {
 public:
  // Guards may nest, as when UiDrawButtonFace calls UiDrawBorder3D: each puts back the colour it
  // found, so the caller's colour returns last.
  explicit KeepBkColor(HDC dc) : dc_(dc), colour_(GetBkColor(dc)) {}
  ~KeepBkColor() { SetBkColor(dc_, colour_); }

 private:
  HDC dc_;
  COLORREF colour_;
};

void Fill(HDC dc, int x, int y, int width, int height, COLORREF colour) {
  SetBkColor(dc, colour);
  UiFillSolidRect(dc, x, y, width, height);
}

// Disabled latched states count as sunken too, since UiNormalizeState turns them into pushed ones.
bool Sunken(UINT state) { return (state & (UIB_LATCHED | UIB_PUSHED)) != 0; }

// The face and inner-shadow colours of the dark-latched rule.
void FaceColors(HDC dc, UINT state, COLORREF* face, COLORREF* innerShadow) {
  if (UiIsDarkLatched(dc, state)) {
    *face = GetSysColor(COLOR_BTNSHADOW);
    *innerShadow = GetSysColor(COLOR_WINDOWFRAME);
  } else {
    *face = GetSysColor(COLOR_BTNFACE);
    *innerShadow = GetSysColor(COLOR_BTNSHADOW);
  }
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// One pass of a small arrow with offset d.
void ArrowPass(HDC dc, UINT kind, const RECT& r, int n, int d, bool bar, COLORREF colour) {
  // d moves the arrow along both axes, so a pass with d = 1 lies one pixel right of and below a
  // pass with d = 0.
  SetBkColor(dc, colour);
  const int w = Width(r), h = Height(r);
  const int cy = r.top + (h + 1) / 2, cx = r.left + (w + 1) / 2;
  // A column or row of 2k - 1 pixels centred on the arrow's axis.
  auto column = [&](int x, int k) { UiFillSolidRect(dc, x, cy - k + d, 1, 2 * k - 1); };
  auto row = [&](int y, int k) { UiFillSolidRect(dc, cx - k + d, y, 2 * k - 1, 1); };
  switch (kind) {
    case UIB_GLYPH_RIGHT: {
      // x0 is the tip's column, with the n columns centred in the width. For w = 8 and n = 4 it is
      // r.right - 3, so the arrow covers columns 2 to 5 from the left, 7, 5, 3 and 1 pixels high.
      const int x0 = r.right - 1 - (w - n) / 2;
      for (int k = n; k >= 1; --k) column(x0 - k + 1 + d, k);
      // One empty column stays between tip and bar, and the bar is as long as the arrow's base.
      if (bar) column(x0 + 2 + d, n);
      break;
    }
    case UIB_GLYPH_LEFT: {
      const int x0 = r.left + (w - n) / 2;
      for (int k = 1; k <= n; ++k) column(x0 + k - 1 + d, k);
      if (bar) column(x0 - 2 + d, n);
      break;
    }
    case UIB_GLYPH_DOWN: {
      const int y0 = r.bottom - 1 - (h - n) / 2;
      for (int k = n; k >= 1; --k) row(y0 - k + 1 + d, k);
      if (bar) row(y0 + 2 + d, n);
      break;
    }
    case UIB_GLYPH_UP: {
      const int y0 = r.top + (h - n) / 2;
      for (int k = 1; k <= n; ++k) row(y0 + k - 1 + d, k);
      if (bar) row(y0 - 2 + d, n);
      break;
    }
    default: break;
  }
}

}  // namespace

UINT UiNormalizeState(UINT state) {
  // This gives a disabled toggle that is on the sunken edges but the normal face, because the dark
  // face needs UIB_LATCHED.
  if ((state & UIB_DISABLED) && (state & UIB_LATCHED)) state = (state & ~UIB_LATCHED) | UIB_PUSHED;
  return state;
}

bool UiIsDarkLatched(HDC dc, UINT state) {
  state = UiNormalizeState(state);
  // Where the device shows shadow and text in the same nearest colour, a glyph in the text colour
  // would vanish on a shadow face, so the face then stays light.
  return (state & UIB_LATCHED) && !(state & UIB_PLAINFACE) &&
         GetNearestColor(dc, GetSysColor(COLOR_BTNSHADOW)) !=
             GetNearestColor(dc, GetSysColor(COLOR_BTNTEXT));
}

void UiDrawMaskedCell(HDC dc, int x, int y, int width, int height, HDC cells, int row) {
  constexpr DWORD ROP_BRUSH_WHERE_BLACK = 0xBA0B09;
  constexpr int EDGES = 16, COVER = 32;
  // Blackens the covered pixels and leaves the rest, where the strip is white.
  BitBlt(dc, x, y, width, height, cells, COVER, row, SRCAND);
  // The raster operation computes D | (P & ~S). Covered pixels were just made black, so they
  // become the brush; elsewhere the white source leaves the target alone.
  BitBlt(dc, x, y, width, height, cells, COVER, row, ROP_BRUSH_WHERE_BLACK);
  // The dark pixels must be cut out before the light ones are added, since SRCPAINT can only set
  // bits on top of what is there.
  BitBlt(dc, x, y, width, height, cells, EDGES, row, SRCAND);
  BitBlt(dc, x, y, width, height, cells, 0, row, SRCPAINT);
}

void UiFillSolidRect(HDC dc, int x, int y, int width, int height) {
  const RECT r = {x, y, x + width, y + height};
  // ETO_OPAQUE fills the rectangle with the background colour even though the text has no
  // characters, so no brush needs to be made or selected.
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, "", 0, nullptr);
}

void UiDrawBorder3D(HDC dc, const RECT* rect, RECT* innerOut, UINT state) {
  KeepBkColor keep(dc);
  state = UiNormalizeState(state);
  COLORREF face, innerShadow;
  FaceColors(dc, state, &face, &innerShadow);
  const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  RECT r = *rect;
  Fill(dc, r.left, r.top, Width(r), Height(r), face);
  // The default frame, its corners open unless square.
  if (state & UIB_DEFAULT) {
    const int c = (state & UIB_SQUARE) ? 0 : 1;
    const int w = Width(r), h = Height(r);
    Fill(dc, r.left + c, r.top, w - 2 * c, 1, frame);
    Fill(dc, r.left + c, r.bottom - 1, w - 2 * c, 1, frame);
    Fill(dc, r.left, r.top + c, 1, h - 2 * c, frame);
    Fill(dc, r.right - 1, r.top + c, 1, h - 2 * c, frame);
    // The 3D edges and innerOut are now worked out inside the frame, so a default button's inside
    // is one pixel smaller on each side.
    InflateRect(&r, -1, -1);
  }
  const bool sunken = Sunken(state);
  const COLORREF outerTL = sunken ? frame : highlight;
  const COLORREF innerTL = sunken ? innerShadow : face;
  const COLORREF outerBR = sunken ? highlight : frame;
  const COLORREF innerBR = sunken ? face : innerShadow;
  const int w = Width(r), h = Height(r);
  // The top and left lines come first. The inner ones run into the corners they share with the
  // inner bottom and right lines, which are drawn later and win there.
  Fill(dc, r.left, r.top, 1, h - 1, outerTL);
  Fill(dc, r.left, r.top, w - 1, 1, outerTL);
  Fill(dc, r.left + 1, r.top + 1, 1, h - 2, innerTL);
  Fill(dc, r.left + 1, r.top + 1, w - 2, 1, innerTL);
  Fill(dc, r.right - 1, r.top, 1, h, outerBR);
  Fill(dc, r.left, r.bottom - 1, w, 1, outerBR);
  Fill(dc, r.right - 2, r.top + 1, 1, h - 2, innerBR);
  Fill(dc, r.left + 1, r.bottom - 2, w - 2, 1, innerBR);
  if (innerOut) {
    *innerOut = r;
    InflateRect(innerOut, -2, -2);
    // Shifts the contents down and right to look pressed: a 20 x 20 button without a default frame
    // has its inside at 2 to 18 raised and 3 to 19 sunken. The shifted inside covers the inner
    // bottom and right lines, which have the normal face colour when sunken.
    if (sunken) OffsetRect(innerOut, 1, 1);
  }
}

void UiDrawButtonFace(HDC dc, const RECT* rect, RECT* innerOut, UINT state) {
  KeepBkColor keep(dc);
  RECT inner;
  UiDrawBorder3D(dc, rect, &inner, state);
  COLORREF face, innerShadow;
  // The state is normalized again because the border worked on its own copy; otherwise the two
  // could choose different faces.
  FaceColors(dc, UiNormalizeState(state), &face, &innerShadow);
  Fill(dc, inner.left, inner.top, Width(inner), Height(inner), face);
  if (innerOut) *innerOut = inner;
}

void UiDrawButton(HDC dc, const RECT* rect, UINT state) {
  RECT inner;
  UiDrawButtonFace(dc, rect, &inner, state);
  UiDrawButtonGlyph(dc, &inner, state);
}

void UiDrawTextButton(HDC dc, const RECT* rect, UINT state, LPCSTR text) {
  KeepBkColor keep(dc);
  RECT inner;
  UiDrawButtonFace(dc, rect, &inner, state);
  // DrawTextA places its text by the left and top alignment. This alignment, the text colour and
  // the font stay set in the context afterwards; only the background colour is restored.
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  SelectObject(dc, UiGetFont());
  RECT textRect = inner;
  textRect.left += 4;
  if (text) DrawTextA(dc, text, -1, &textRect, DT_SINGLELINE | DT_VCENTER);
  const int top = inner.top + (Height(inner) - 8) / 2;
  const RECT box = {inner.right - 12, top, inner.right - 4, top + 8};
  UiDrawButtonGlyph(dc, &box, state);
}

void UiDrawButtonGlyph(HDC dc, const RECT* rect, UINT state) {
  const UINT kind = state & UIB_GLYPH_MASK;
  if (kind != UIB_GLYPH_RIGHT && kind != UIB_GLYPH_DOWN && kind != UIB_GLYPH_LEFT &&
      kind != UIB_GLYPH_UP)
    return;
  KeepBkColor keep(dc);
  RECT r = *rect;
  // Arrows keep to the size of a half caption across their axis.
  const int c = GetSystemMetrics(SM_CYCAPTION) / 2;
  const bool horizontal = kind == UIB_GLYPH_RIGHT || kind == UIB_GLYPH_LEFT;
  const int across = horizontal ? Height(r) : Width(r);
  // Shrinks the rectangle evenly about its middle. With a caption of 18, c is 9; an arrow space of
  // 16 across gives shrink = 1 - (-7 / 2) = 4 and leaves 8.
  if (c - across < 1) {
    const int shrink = 1 - (c - across) / 2;
    if (horizontal) InflateRect(&r, 0, -shrink);
    else InflateRect(&r, -shrink, 0);
  }
  // n counts the arrow's bars from base to tip. The base is 2n - 1 pixels, so half the space
  // across limits n: an 8 x 8 box gives n = 4 and a base of 7.
  const int n = horizontal ? std::min(Width(r), Height(r) / 2) : std::min(Height(r), Width(r) / 2);
  const bool bar = (state & UIB_GLYPH_BAR) != 0;
  if (state & UIB_DISABLED) {
    // The light copy goes first, one pixel down and right, so that the shadow arrow over it leaves
    // only a bright rim.
    ArrowPass(dc, kind, r, n, 1, bar, GetSysColor(COLOR_BTNHIGHLIGHT));
    ArrowPass(dc, kind, r, n, 0, bar, GetSysColor(COLOR_BTNSHADOW));
  } else {
    ArrowPass(dc, kind, r, n, 0, bar, GetSysColor(COLOR_BTNTEXT));
  }
}

void UiDrawArrowGlyph(HDC dc, const RECT* rect, UINT state) {
  int e = 2 * UiGetCharHeight() / 3;
  // Keeps the wanted side even, matching the large arrows' steps of two pixels.
  if (e % 2) ++e;
  const int b = std::min(Width(*rect), Height(*rect)) - 2;
  int side, inset;
  // If the wanted side plus a third reaches the room available, the mark takes all of it. With a
  // character height of 13, e is 8: a 12 x 12 rectangle has b = 10 and gives side 10, a 20 x 20
  // one keeps side 8.
  if (4 * e / 3 >= b) {
    side = b;
    inset = 1;
  } else {
    side = e;
    inset = std::min(e / 3, 1);
  }
  const RECT square = {rect->right - inset - side, rect->bottom - inset - side,
                       rect->right - inset, rect->bottom - inset};
  UiDrawLargeGlyph(dc, &square, state);
}

void UiDrawLargeGlyph(HDC dc, const RECT* square, UINT state) {
  KeepBkColor keep(dc);
  const RECT& s = *square;
  const int W = Width(s), H = Height(s);
  const bool disabled = (state & UIB_DISABLED) != 0;
  // Across the arrow's axis, 1 centres the ink in the highlight shape and leaves a rim on both
  // sides. With 0, for a disabled glyph, the rim lies on one side only and looks embossed.
  const int e = disabled ? 0 : 1;
  const COLORREF ink = GetSysColor(disabled ? COLOR_BTNSHADOW : COLOR_BTNTEXT);
  const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  // Each kind is an outer shape in the highlight colour with an inner one in the ink over it,
  // built of the bars of steps i.
  auto fill = [dc](int x, int y, int w, int h) { UiFillSolidRect(dc, x, y, w, h); };
  // Outer bars for i from 0 below outerEnd, inner ones from innerFirst below innerEnd.
  auto shapes = [&](int step, int outerEnd, int innerFirst, int innerEnd, auto outer, auto inner) {
    SetBkColor(dc, highlight);
    for (int i = 0; i < outerEnd; i += step) outer(i);
    SetBkColor(dc, ink);
    for (int i = innerFirst; i < innerEnd; i += step) inner(i);
  };
  switch (state & UIB_GLYPH_MASK) {
    case UIB_GLYPH_RIGHT:
      // Bars two pixels wide lose one pixel at each end per step: for W = 8 they are 8, 6, 4 and 2
      // high. The bar lengths come from W alone, so the rectangle must be square.
      shapes(2, W, 0, W - 2, [&](int i) { fill(s.left + i, s.top + i / 2, 2, W - i); },
             [&](int i) { fill(s.left + i + 1, s.top + i / 2 + e, 2, W - i - 2); });
      break;
    case UIB_GLYPH_DOWN:
      shapes(2, H, 0, H - 2, [&](int i) { fill(s.left + i / 2, s.top + i, H - i, 2); },
             [&](int i) { fill(s.left + i / 2 + e, s.top + i + 1, H - i - 2, 2); });
      break;
    case UIB_GLYPH_LEFT:
      shapes(2, W, 0, W - 2, [&](int i) { fill(s.right - i, s.top + i / 2, 2, W - i); },
             [&](int i) { fill(s.right - i - 1, s.top + i / 2 + e, 2, W - i - 2); });
      break;
    case UIB_GLYPH_UP:
      shapes(2, H, 0, H - 2, [&](int i) { fill(s.left + i / 2, s.bottom - i, H - i, 2); },
             [&](int i) { fill(s.left + i / 2 + e, s.bottom - i - 1, H - i - 2, 2); });
      break;
    case UIB_GLYPH_CORNER:
      shapes(1, W, 1, W - 1, [&](int i) { fill(s.left + i, s.bottom - i, 1, i + 1); },
             [&](int i) { fill(s.left + i, s.bottom - i + 1, 1, i - 1); });
      break;
    default: break;
  }
}
