/*
 * Draws the parts of the preview that surround the slots, on the painter's current device. The
 * background and paper painters work from the same outline and shadow points and turn them into
 * clip regions in device pixels. The paper leaves its own outline as the clip and the printable
 * area narrows it further, so these run in that order before content that must stay on the paper.
 * Item frames, the crop rectangle and tracked outlines are drawn by inverting, so a second drawing
 * at the same place removes them. The sheet rectangle, the zoom rectangles and the device's
 * mapping must be set beforehand.
 */
#include "print/preview/paint/sheet_parts.h"

#include <algorithm>

#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "print/page_list.h"
#include "print/preview/paint/sheet_common.h"
#include "print/sheet_layout.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
// Combined by R2_NOTXORPEN this stays blue on white and turns yellow on black, so an outline shows
// on both.
constexpr COLORREF kFrameBlue = RGB(0, 0, 255);
constexpr COLORREF kCropGrey = RGB(192, 192, 192);

// The line from the pen's place to (x, y), or only the move there when `skip`.
void EdgeTo(DevRecord* dev, int32_t x, int32_t y, bool skip) {
  // A skipped edge still moves the pen, so the next edge starts from the right corner.
  if (skip) DevMoveTo(dev, x, y, nullptr);
  else DevLineTo(dev, x, y);
}

// The paper's outline in sheet units: five points, or six with the top-right corner folded.
int PaperOutline(const PreviewPainter* p, POINT out[6]) {
  // With or without the fold, the first four points are the right edge's top end, bottom right,
  // bottom left and top left. PaperShadow relies on that order. The last point repeats the first.
  const PrnRect& s = p->sheetRect;
  if (p->job->markFlags & MARK_FOLDED_CORNER) {
    const POINT folded[6] = {{s.right, s.top - PREVIEW_FOLD}, {s.right, s.bottom},
                             {s.left, s.bottom},              {s.left, s.top},
                             {s.right - PREVIEW_FOLD, s.top},  {s.right, s.top - PREVIEW_FOLD}};
    std::copy(folded, folded + 6, out);
    return 6;
  }
  const POINT plain[5] = {{s.right, s.top}, {s.right, s.bottom}, {s.left, s.bottom},
                          {s.left, s.top}, {s.right, s.top}};
  std::copy(plain, plain + 5, out);
  return 5;
}

// The shadow right of and below the paper as the screen shows it, in sheet units.
void PaperShadow(PreviewPainter* p, const POINT outline[6], POINT out[7]) {
  POINT d[4];
  // The offsets are added in device pixels, so the shadow keeps its thickness at every zoom.
  DevLPtoDP(p->device, outline, d, 4);
  const bool m = PreviewMirrored(p->job);
  // When mirrored, the sheet's left edge is the one shown on the right, so the corners swap sides.
  // a and b are then the top and bottom of the screen's right edge, and c is the bottom of its
  // left edge.
  const POINT a = m ? d[3] : d[0], b = m ? d[2] : d[1], c = m ? d[1] : d[2];
  // With a = (500, 100), b = (500, 800) and c = (100, 800), the shape runs (501, 102), (501, 801),
  // (102, 801), (102, 802), (502, 802), (502, 102): a thin L that starts two pixels in from the
  // paper's ends.
  const POINT shadow[7] = {{a.x + 1, a.y + 2}, {b.x + 1, b.y + 1}, {c.x + 2, c.y + 1},
                           {c.x + 2, c.y + 2}, {b.x + 2, b.y + 2}, {a.x + 2, a.y + 2},
                           {a.x + 1, a.y + 2}};
  DevDPtoLP(p->device, shadow, out, 7);
}

// GDI regions are in device units, hence the conversion. At most seven points fit, and the caller
// must delete the region.
HRGN PolygonRegion(DevRecord* dev, const POINT* points, int count) {
  POINT d[7];
  DevLPtoDP(dev, points, d, count);
  return CreatePolygonRgn(d, count, ALTERNATE);
}

}  // namespace

void PreviewPaintBackground(PreviewPainter* p) {
  DevRecord* dev = p->device;
  POINT outline[6], shadow[7];
  const int n = PaperOutline(p, outline);
  PaperShadow(p, outline, shadow);
  const RECT& r = p->paperRect;
  const HRGN around = CreateRectRgn(r.left, r.top, r.right, r.bottom);
  const HRGN paper = PolygonRegion(dev, outline, n);
  const HRGN shade = PolygonRegion(dev, shadow, 7);
  // What remains is the window's sheet area without paper and shadow, so the grey never covers
  // either of them. This clip stays selected on return, and PreviewPaintPaper replaces it.
  CombineRgn(around, around, paper, RGN_DIFF);
  CombineRgn(around, around, shade, RGN_DIFF);
  // SelectClipRgn keeps a copy, so the regions can be deleted at once.
  SelectClipRgn(dev->dc, around);
  DeleteObject(shade);
  DeleteObject(paper);
  DeleteObject(around);
  const HGDIOBJ brush = SelectObject(dev->dc, GetStockObject(GRAY_BRUSH));
  const RECT& w = p->logicalRect;
  DevPatBlt(dev, w.left, w.top, w.right - w.left, w.bottom - w.top, PATCOPY);
  SelectObject(dev->dc, brush);
}

void PreviewPaintPaper(PreviewPainter* p) {
  DevRecord* dev = p->device;
  const PrnRect& s = p->sheetRect;
  const bool folded = p->job->markFlags & MARK_FOLDED_CORNER;
  POINT outline[6], shadow[7];
  const int n = PaperOutline(p, outline);
  PaperShadow(p, outline, shadow);
  const RECT& r = p->paperRect;
  const HRGN clip = CreateRectRgn(r.left, r.top, r.right, r.bottom);
  // The shadow lies outside the paper's outline, so paper and shadow are drawn under the wider
  // clip of the whole paper rectangle, and the narrower one is set last.
  SelectClipRgn(dev->dc, clip);
  DeleteObject(clip);

  const HGDIOBJ pen = SelectObject(dev->dc, GetStockObject(BLACK_PEN));
  const HGDIOBJ brush = SelectObject(dev->dc, GetStockObject(WHITE_BRUSH));
  DevPolygon(dev, outline, n);
  if (folded) {
    DevMoveTo(dev, s.right, s.top - PREVIEW_FOLD, nullptr);
    DevLineTo(dev, s.right - PREVIEW_FOLD, s.top - PREVIEW_FOLD);
    DevLineTo(dev, s.right - PREVIEW_FOLD, s.top);
  }
  SelectObject(dev->dc, GetStockObject(BLACK_BRUSH));
  DevPolygon(dev, shadow, 7);
  SelectObject(dev->dc, brush);
  SelectObject(dev->dc, pen);

  // Everything after draws on the paper only.
  POINT d[6];
  DevLPtoDP(dev, outline, d, n);
  if (folded) {
    // The first and last points are the same corner, the fold's lower end, so both move down a
    // pixel together to keep the outline closed.
    d[0].y += 1;
    d[n - 1].y += 1;
  }
  const HRGN sheet = CreatePolygonRgn(d, n, ALTERNATE);
  SelectClipRgn(dev->dc, sheet);
  DeleteObject(sheet);
}

void PreviewPaintPrintableArea(PreviewPainter* p) {
  const PrintJob* job = p->job;
  DevRecord* dev = p->device;
  const PrnRect& s = p->sheetRect;
  // The right and bottom margins are what the offset and the printable size leave. A paper 2159000
  // wide with 2032000 printable and an offset of 50800 has 76200 left on the right. Mirroring
  // exchanges the two side margins in sheet units, so each keeps its side on the screen.
  const int32_t rightMargin = job->paperWidth - job->printableWidth - job->printableOffsetX;
  const int32_t bottomMargin = job->paperHeight - job->printableHeight - job->printableOffsetY;
  const bool mirror = PreviewMirrored(job);
  const int32_t xl = mirror ? s.left + rightMargin : s.left + job->printableOffsetX;
  const int32_t xr = mirror ? s.right - job->printableOffsetX : s.right - rightMargin;
  const int32_t yt = s.top - job->printableOffsetY, yb = s.bottom + bottomMargin;
  if (job->markFlags & MARK_PRINTABLE_OUTLINE) {
    const PreviewPen pen(dev, PS_DOT, 1, kBlack);
    DevMoveTo(dev, xl, yt, nullptr);
    // An edge with no margin lies on the paper's own outline and is skipped.
    EdgeTo(dev, xl, yb, xl == s.left);
    EdgeTo(dev, xr, yb, yb == s.bottom);
    EdgeTo(dev, xr, yt, xr == s.right);
    EdgeTo(dev, xl, yt, yt == s.top);
  }
  // The clip starts a pixel inside the outline's top-left corner on the screen.
  POINT corner = {mirror ? xr : xl, yt};
  DevLPtoDP(dev, &corner, &corner, 1);
  corner.x += 1;
  corner.y += 1;
  DevDPtoLP(dev, &corner, &corner, 1);
  DevIntersectClipRect(dev, corner.x, corner.y, mirror ? xl : xr, yb);
}

void PreviewPaintTileLines(PreviewPainter* p) {
  const PrintJob* job = p->job;
  DevRecord* dev = p->device;
  const PrnRect& s = p->sheetRect;
  const int32_t across = job->tilesAcross;
  // This also guards the division that follows.
  if (across < 1) return;
  const int32_t rows = job->tileCount / across;
  const int32_t overlap = job->tileOverlap;
  const PreviewPen pen(dev, PS_DOT, 1, kBlack);
  // The first tile starts the inset before the image's corner, as the printed tiles do.
  const PrnRect image = PreviewPagePlacement(job, PrnCurrentPagePosition(job));
  const int32_t inset = PrnTileImageInset(job);
  // With no overlap, lines are one printable width apart; with one, a paper width less the
  // overlap: 2159000 - 254000 = 1905000. Six tiles at three across make two rows, so two vertical
  // lines and one horizontal.
  int32_t x = image.left - inset + job->printableWidth;
  for (int32_t i = 1; i < across; ++i) {
    DevMoveTo(dev, x, s.top - PREVIEW_TILE_LINE_INSET, nullptr);
    DevLineTo(dev, x, s.bottom + PREVIEW_TILE_LINE_INSET);
    x += overlap ? job->paperWidth - overlap : job->printableWidth;
  }
  int32_t y = image.top + inset - job->printableHeight;
  for (int32_t j = 1; j < rows; ++j) {
    DevMoveTo(dev, s.left + PREVIEW_TILE_LINE_INSET, y, nullptr);
    DevLineTo(dev, s.right - PREVIEW_TILE_LINE_INSET, y);
    // y points up, so both steps are negative and the lines go down the sheet.
    y += overlap ? overlap - job->paperHeight : -job->printableHeight;
  }
}

void PreviewPaintCropRect(PreviewPainter* p) {
  PrintJob* job = p->job;
  DevRecord* dev = p->device;
  PrnRect c = {};
  PrnCropRect(job, &c);
  const PrnRect& s = p->sheetRect;
  // Edges on the sheet's own edges are the paper's outline already, unless the sheet is fitted.
  const bool keep = job->markFlags & MARK_FIT_SHEET;
  const PreviewPen pen(dev, PS_DOT, 0, kCropGrey);
  // Drawing the same rectangle again under the same mapping restores the pixels. The old mode is
  // put back because later drawing shares the device context.
  const int rop = SetROP2(dev->dc, R2_NOTXORPEN);
  DevMoveTo(dev, c.left, c.top, nullptr);
  EdgeTo(dev, c.right, c.top, !keep && c.top == s.top);
  EdgeTo(dev, c.right, c.bottom, !keep && c.right == s.right);
  EdgeTo(dev, c.left, c.bottom, !keep && c.bottom == s.bottom);
  EdgeTo(dev, c.left, c.top, !keep && c.left == s.left);
  SetROP2(dev->dc, rop);
}

void PreviewPaintFrames(PreviewPainter* p) {
  PreviewEditState* edit = PreviewEdit(p);
  if (!edit) return;
  // PreviewPaintFrame reads the enabled flags of the handles, so they are brought up to date
  // first. A direct call to it uses them as they stand.
  UpdateHandleStates(edit, p->job);
  for (int32_t i = 0; i < edit->count; ++i)
    if (edit->items[i].selected) PreviewPaintFrame(p, i);
}

void PreviewPaintFrame(PreviewPainter* p, int index) {
  PrintJob* job = p->job;
  PreviewEditState* edit = PreviewEdit(p);
  if (!edit || index < 0 || index >= edit->count) return;
  if (!(job->markFlags & MARK_FRAMES_SHOWN) || !p->framesShown) return;
  const PlacedItemRec& item = edit->items[index];
  DevRecord* dev = p->device;
  // The handle rectangles are in window pixels, so mapping and origins are reset, and the clip is
  // dropped so that handles beyond the printable area still show. The restore at the end undoes
  // all of it.
  DevSaveDC(dev);
  SelectClipRgn(dev->dc, 0);
  DevSetMapMode(dev, PREVIEW_MAP_TEXT);
  DevSetWindowOrg(dev, 0, 0, nullptr);
  DevSetViewportOrg(dev, 0, 0, nullptr);
  SetROP2(dev->dc, R2_NOTXORPEN);
  if (!PrnJobIsSinglePage(job) && !PreviewOwnRects(job) && item.kind != ITEM_COLOUR_BAR) {
    const PreviewPen pen(dev, PS_DOT, 1, kFrameBlue);
    const HGDIOBJ brush = SelectObject(dev->dc, GetStockObject(NULL_BRUSH));
    SetBkMode(dev->dc, TRANSPARENT);
    // Handle 0 is the item's whole outline, and the grips start at 1.
    const RECT& r = item.handles[0].rect;
    DevRectangle(dev, r.left, r.top, r.right, r.bottom);
    SelectObject(dev->dc, brush);
  }
  for (int k = 1; k < ITEM_HANDLES; ++k) {
    const ItemHandle& h = item.handles[k];
    if (h.enabled)
      DevPatBlt(dev, h.rect.left, h.rect.top, h.rect.right - h.rect.left,
                h.rect.bottom - h.rect.top, DSTINVERT);
  }
  DevRestoreDC(dev, -1);
}

void PreviewDrawTrackedFrames(PreviewPainter* p) {
  PreviewEditState* edit = PreviewEdit(p);
  if (!edit) return;
  for (int32_t i = 0; i < edit->count; ++i) {
    PlacedItemRec& item = edit->items[i];
    if (!item.selected) continue;
    const PrnRect& r = item.layoutRect;
    // Corners are put in order first, so a rectangle flipped during tracking compares equal to the
    // same area unflipped.
    const PrnRect now = {std::min(r.left, r.right), std::max(r.top, r.bottom),
                         std::max(r.left, r.right), std::min(r.top, r.bottom)};
    const PrnRect& last = item.lastOutline;
    if (now.left == last.left && now.top == last.top && now.right == last.right &&
        now.bottom == last.bottom)
      continue;
    // lastOutline must be exactly what is on the screen, since drawing it again is what erases it.
    // All zeros means nothing has been drawn yet.
    if (!RectIsZero(&last)) PreviewDrawFrameOutline(p, last);
    PreviewDrawFrameOutline(p, now);
    item.lastOutline = now;
  }
}

void PreviewDrawFrameOutline(PreviewPainter* p, const PrnRect& r) {
  DevRecord* dev = p->device;
  const PreviewPen pen(dev, PS_DOT, 1, kFrameBlue);
  // The empty brush leaves the inside alone, and the transparent background does the same for the
  // gaps between the dots.
  const HGDIOBJ brush = SelectObject(dev->dc, GetStockObject(NULL_BRUSH));
  const int rop = SetROP2(dev->dc, R2_NOTXORPEN);
  const int mode = SetBkMode(dev->dc, TRANSPARENT);
  DevRectangle(dev, r.left, r.top, r.right, r.bottom);
  SetBkMode(dev->dc, mode);
  SetROP2(dev->dc, rop);
  SelectObject(dev->dc, brush);
}
