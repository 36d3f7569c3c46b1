/*
 * Draws an image as a thumbnail centred in a rectangle, with a frame around it and the background
 * colour over the rest. DrawImageThumbnailEx gets its geometry from ThumbFrameBorder and
 * ThumbFitSize, then scales, picks a channel and applies a mask, each step working on a private
 * copy so the caller's pixels stay as they are. Rectangles here include their right and bottom
 * pixels, unlike GDI's, which explains the many additions of 1.
 */
#include "ui/shell/thumbnails.h"

#include <algorithm>

#include "color/color_rec.h"
#include "document/image_like.h"
#include "foundation/report.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/metrics.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"
#include "raster/painting/paint_rect.h"
#include "raster/screen/display_context.h"
#include "raster/screen/display_draw.h"
#include "raster/transfer.h"
#include "ui/shell/image_view.h"

namespace {

// Fails a step of the thumbnail: reported as out of memory unless asked not to.
int Failed(int line, bool report = true) {
  if (report) ReportError(REPORT_CODE_GENERAL, __FILE__, line, nullptr, 0);
  return 0;
}

// The cast cuts toward zero, so this rounds properly only for values from 0 up, such as the sizes
// passed here: 2.5 gives 3.
int RoundHalfUp(double v) { return (int)(v + 0.5); }

// One ring: the top-left path (right, top) -> (left, top) -> (left, bottom) in one colour and
// the bottom-right path (right, top) -> (right, bottom) -> (left - 1, bottom) in another.
void Bevel(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
  // LineTo leaves out its end point, so the bottom line runs to left - 1 to colour the pixel at
  // left. The top-left path is drawn second and takes the top right corner; the bottom left corner
  // keeps the other colour.
  const HGDIOBJ old = ::GetCurrentObject(dc, OBJ_PEN);
  const HPEN tl = ::CreatePen(PS_SOLID, 1, topLeft), br = ::CreatePen(PS_SOLID, 1, bottomRight);
  ::SelectObject(dc, br);
  ::MoveToEx(dc, r.right, r.top, nullptr);
  ::LineTo(dc, r.right, r.bottom);
  ::LineTo(dc, r.left - 1, r.bottom);
  ::SelectObject(dc, tl);
  ::MoveToEx(dc, r.right, r.top, nullptr);
  ::LineTo(dc, r.left, r.top);
  ::LineTo(dc, r.left, r.bottom);
  ::SelectObject(dc, old);
  ::DeleteObject(tl);
  ::DeleteObject(br);
}

// The outline of the inclusive rect `in` pixels inside, in the pen given.
void Outline(HDC dc, const RECT& r, int in, HGDIOBJ pen) {
  // Rectangle excludes its right and bottom edges: for 0..9 and `in` 1 it gets 1 and 9 and
  // outlines pixels 1..8. It also fills with the DC's brush, so the caller selects a null brush to
  // keep the inside.
  const HGDIOBJ old = ::SelectObject(dc, pen);
  ::Rectangle(dc, r.left + in, r.top + in, r.right + 1 - in, r.bottom + 1 - in);
  ::SelectObject(dc, old);
}

void ColouredOutlines(HDC dc, const RECT& r, COLORREF outer, COLORREF inner) {
  const HPEN a = ::CreatePen(PS_SOLID, 1, outer), b = ::CreatePen(PS_SOLID, 1, inner);
  Outline(dc, r, 0, a);
  Outline(dc, r, 1, b);
  ::DeleteObject(a);
  ::DeleteObject(b);
}

}  // namespace

int ThumbFrameBorder(int style) {
  // Style 1 needs no room because its rings are drawn over the image's own edge.
  if (style == 0 || style == 1) return 0;
  return style == 7 ? 3 : 2;
}

void ThumbFitSize(int iw, int ih, int boxW, int boxH, int border, bool masked, int* w, int* h) {
  const int availW = boxW - 2 * border, availH = boxH - 2 * border;
  *w = iw;
  *h = ih;
  // An image that fits keeps its size, but a masked one is fitted to the box even if that enlarges
  // it.
  if (!masked && iw <= availW && ih <= availH) return;
  *w = availW;
  *h = std::max(1, RoundHalfUp((double)availW * ih / iw));
  // Width is tried first, then height. In a 64 by 64 box with border 2, 200 by 100 becomes 60 by
  // 30; 100 by 200 would be 60 by 120, so it becomes 30 by 60. The lower bound of 1 keeps very
  // thin images visible.
  if (*h > availH) {
    *h = availH;
    *w = std::max(1, RoundHalfUp((double)availH * iw / ih));
  }
}

void DrawThumbFrame(HDC dc, const RECT* rect, int style) {
  const RECT r = *rect;
  const HGDIOBJ oldPen = ::GetCurrentObject(dc, OBJ_PEN);
  const HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
  const int oldMix = ::GetROP2(dc);
  const RECT in = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  switch (style) {
    case 1:
      ::SetROP2(dc, R2_XORPEN);
      // White in XOR mode inverts the pixels beneath, so drawing the same frame again restores
      // them.
      Outline(dc, r, 0, ::GetStockObject(WHITE_PEN));
      Outline(dc, r, 1, ::GetStockObject(WHITE_PEN));
      ::SetROP2(dc, R2_COPYPEN);
      break;
    case 2:
      Bevel(dc, r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
      Bevel(dc, in, ::GetSysColor(COLOR_WINDOWFRAME), ::GetSysColor(COLOR_BTNFACE));
      break;
    case 3:
      Bevel(dc, r, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_WINDOWFRAME));
      Bevel(dc, in, ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNSHADOW));
      break;
    case 4:
    case 5:
    case 6: {
      // Style 4 is blue, 5 green and 6 red.
      const COLORREF pure[3] = {RGB(0, 0, 255), RGB(0, 255, 0), RGB(255, 0, 0)};
      ColouredOutlines(dc, r, pure[style - 4], pure[style - 4]);
      break;
    }
    case 7:
      Outline(dc, r, 2, ::GetStockObject(BLACK_PEN));
      Outline(dc, r, 1, ::GetStockObject(WHITE_PEN));
      Outline(dc, r, 0, ::GetStockObject(BLACK_PEN));
      break;
    case 8:
      ColouredOutlines(dc, r, RGB(255, 0, 0), RGB(0, 0, 0));
      break;
    default:
      break;
  }
  ::SetROP2(dc, oldMix);
  ::SelectObject(dc, oldBrush);
  ::SelectObject(dc, oldPen);
}

int DrawImageThumbnail(HDC dc, const RECT* rect, ImageHeader* image, ImageHeader* mask,
                       int background, int style, int inset) {
  // Channel -1 means the whole image; there is no palette and no tint.
  return DrawImageThumbnailEx(dc, rect, -1, image, mask, nullptr, background, style, inset, 0);
}

int DrawImageThumbnailEx(HDC dc, const RECT* rect, int channel, ImageHeader* image,
                         ImageHeader* mask, PaletteRec* palette, int background, int style,
                         int inset, int option) {
  const RECT r = {rect->left + inset, rect->top + inset, rect->right - inset, rect->bottom - inset};
  const COLORREF backColour = ::GetSysColor(background);
  const HBRUSH brush = ::CreateSolidBrush(backColour);
  const HPEN pen = ::CreatePen(PS_SOLID, 1, backColour);
  const HGDIOBJ oldBrush = ::SelectObject(dc, brush);
  const HGDIOBJ oldPen = ::SelectObject(dc, pen);
  // Each return below goes through here, so the old pen and brush are back in the DC before ours
  // are deleted.
  auto done = [&](int result) {
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
    ::DeleteObject(pen);
    ::DeleteObject(brush);
    return result;
  };
  const int b = ThumbFrameBorder(style);
  const int W = r.right - r.left + 1, H = r.bottom - r.top + 1;
  // Without an image the inside is filled two pixels in from the edge, for 0..9 the pixels 2..7,
  // and the frame is drawn around it.
  if (image == nullptr) {
    ::Rectangle(dc, r.left + 2, r.top + 2, r.right - 1, r.bottom - 1);
    DrawThumbFrame(dc, &r, style);
    return done(1);
  }
  int w, h;
  ThumbFitSize(image->width, image->height, W, H, b, mask != nullptr, &w, &h);
  DrawContext* ctx = CtxCreate();
  if (ctx == nullptr) return done(Failed(__LINE__));
  ImageHeader* copy = nullptr;  // what is drawn when it is not the image itself
  // `report` is false where the failing call has already reported the error.
  auto fail = [&](int line, bool report = true) {
    ImgFree(copy);
    CtxFree(ctx);
    return done(Failed(line, report));
  };
  if (w != image->width || h != image->height) {
    copy = CreateImageLike(image, w, h);
    if (copy == nullptr) return fail(__LINE__, false);  // reported
    if (!ImgComposite(ctx, copy, 0, 0, w, h, nullptr, image, 0, 0, image->width, image->height,
                      nullptr, MERGE_NORMAL))
      return fail(__LINE__);
  }
  if (channel != -1) {
    ImageHeader* grey = ImgCreate(IMG_GRAY8, w, h, 0, 0, 1, nullptr, nullptr);
    if (grey == nullptr) return fail(__LINE__, false);
    // Reads the scaled copy if there is one, which may therefore be freed only afterwards.
    ImgChannelToGray(ctx, grey, 0, 0, w, h, copy ? copy : image, 0, 0, channel, 0);
    ImgFree(copy);
    copy = grey;
  }
  if (mask) {
    // Outside the mask the thumbnail shows the background.
    ImageHeader* cut = ImgCreate(IMG_MASK8, w, h, 0, 0, 1, nullptr, nullptr);
    if (cut == nullptr) return fail(__LINE__);
    // The mask is scaled to the thumbnail and then inverted, so that the painting below reaches
    // just the pixels outside it.
    if (!ImgComposite(ctx, cut, 0, 0, w, h, nullptr, mask, 0, 0, mask->width, mask->height,
                      nullptr, MERGE_NORMAL) ||
        !ImgComposite(ctx, cut, 0, 0, w, h, nullptr, nullptr, 0, 0, w, h, nullptr,
                      MERGE_INVERTED_SOURCE)) {
      ImgFree(cut);
      return fail(__LINE__);
    }
    if (copy == nullptr) {
      // The image fits as it is, but its own pixels stay untouched.
      copy = CreateImageLike(image, w, h);
      if (copy == nullptr || !ImgComposite(ctx, copy, 0, 0, w, h, nullptr, image, 0, 0, w, h,
                                           nullptr, MERGE_NORMAL)) {
        ImgFree(cut);
        return fail(__LINE__, copy == nullptr ? false : true);
      }
    }
    ImageHeader* previous = nullptr;
    RectL previousRect;
    // The copy's own mask is set aside in `previous` and put back after painting, before `cut` is
    // freed, so the copy is not left holding a freed mask.
    ImgSetMask(&previous, &previousRect, copy, cut, nullptr);
    const ColorRec colour = ClrPlain(CLR_RGB, GetBValue(backColour), GetGValue(backColour),
                                     GetRValue(backColour), 0);
    ImgPaintBox(ctx, copy, 0, 0, w, h, &colour);
    ImageHeader* ignored = nullptr;
    RectL ignoredRect;
    ImgSetMask(&ignored, &ignoredRect, copy, previous, &previousRect);
    ImgFree(cut);
  }
  ImageHeader* shown = copy ? copy : image;
  const int x0 = (W - w) / 2, y0 = (H - h) / 2;
  const RECT dest = {r.left + x0, r.top + y0, r.left + x0 + w - 1, r.top + y0 + h - 1};
  // Shown through the palette for this drawing only.
  const int32_t type = shown->type;
  // `shown` can be the caller's image itself, so the type, flags and palette that attaching
  // changes are saved here and restored after drawing.
  const uint32_t flags = shown->flags;
  PaletteRec* ownPalette = shown->palette;
  if (channel == -1 && palette) ImageAttachPalette(shown, palette);
  DisplayContext* display = ShellDisplay();
  if (display) display->channelTint = option;
  ImgDisplayDraw(display, dc, shown, &dest, nullptr);
  // The display context is shared, so the tint is cleared for later drawing.
  if (display) display->channelTint = 0;
  if (channel == -1 && palette) {
    shown->type = type;
    shown->palette = ownPalette;
    shown->flags = flags;
  }
  const RECT framed = {dest.left - b, dest.top - b, dest.right + b, dest.bottom + b};
  DrawThumbFrame(dc, &framed, style);
  ::SelectObject(dc, brush);
  // The rest of the caller's rectangle takes the background.
  const int X = framed.left, Y = framed.top, FW = w + 2 * b, FH = h + 2 * b;
  // Four strips around the frame, not one fill, leave the picture untouched. They start from the
  // caller's rectangle, so the inset margin is covered too, and the pen has the brush's colour, so
  // no edges show.
  const RECT& all = *rect;
  ::Rectangle(dc, all.left, all.top, X, all.bottom + 1);
  ::Rectangle(dc, X, Y + FH, all.right + 1, all.bottom + 1);
  ::Rectangle(dc, X + FW, all.top, all.right + 1, Y + FH);
  ::Rectangle(dc, X, all.top, X + FW, Y);
  ImgFree(copy);
  CtxFree(ctx);
  return done(1);
}
