/*
 * Builds 1-bit outlines of the mask, the objects and a pending paste in window pixels and draws
 * them as moving dashes over one owner view at a time. ViewRebuildMarquee turns document shapes
 * into a slot's outline and marks it stale; MarqueeDraw makes a bitmap from it when needed and
 * copies it through a pattern brush. The timer serves one kind per tick, and shifting the brush
 * origin moves the dashes. The state is shared in g_marquee, so a view must be attached before its
 * outlines can be started, built or drawn. Drawing may pump messages, and the abort flags let code
 * run from them stop it.
 */
#include "document/interaction/marquee.h"

#include <algorithm>
#include <cstring>

#include "color/color_rec.h"
#include "document/commands/pending_paste.h"
#include "document/doc_hooks.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/interaction/interaction_hooks.h"
#include "foundation/memory/mem_helpers.h"
#include "foundation/memory/memory.h"
#include "foundation/res_module.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/ui/wait_cursor.h"
#include "framework/doc/view.h"
#include "platform/base/codepage.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/composite/flip.h"
#include "raster/convert/threshold.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/kernels/merge_codes.h"
#include "raster/masks/bit_morph.h"
#include "raster/painting/paint_rect.h"
#include "raster/screen/blit_geometry.h"
#include "raster/transfer.h"
#include "raster/view_map.h"

MarqueeState g_marquee = {};

namespace {

constexpr UINT STR_SECTION = 2604;
// The 0 belongs to the paste kind, whose flag is neither read nor saved: LoadMarqueeSettings sets
// it to 1.
constexpr UINT STR_SHOWN_KEY[MARQUEE_KINDS] = {2593, 2592, 0};
constexpr UINT STR_COLOR_KEY[MARQUEE_KINDS] = {2618, 2617, 2620};
constexpr int32_t PATTERN_SIZE = 8;
// Per bit the result is ((pattern ^ screen) & source) ^ screen: the brush where the source is set,
// the untouched screen where it is clear.
constexpr DWORD ROP_PATTERN_WHERE_SET = 0x00E20746;
constexpr int OUTLINED_FOR_WAIT = 10;

// The default colours of kinds 0, 1 and 2: black, blue, red (components blue, green, red).
const ColorRec kDefaultColor[MARQUEE_KINDS] = {ClrPlain(CLR_RGB, 0, 0, 0, 0),
                                               ClrPlain(CLR_RGB, 255, 0, 0, 0),
                                               ClrPlain(CLR_RGB, 0, 0, 255, 0)};

bool ValidKind(int kind) { return kind >= 0 && kind < MARQUEE_KINDS; }

bool Owns(const CView* view) { return view && view == g_marquee.owner; }

HWND WindowOf(const CView* view) { return view ? view->m_hWnd : 0; }

CImageDocument* DocumentOf(const CView* view) {
  CDocument* doc = view ? view->GetDocument() : nullptr;
  return doc && doc->IsKindOf(RUNTIME_CLASS(CImageDocument)) ? static_cast<CImageDocument*>(doc)
                                                              : nullptr;
}

DocRecord* RecordOf(const CView* view) {
  CImageDocument* doc = DocumentOf(view);
  return doc ? doc->record : nullptr;
}

void Section(char* out, size_t size) { lstrcpynA(out, ResLoadString(STR_SECTION), int(size)); }

COLORREF ScreenColor(const ColorRec& c) {
  // A COLORREF has red in its low byte, while comp[0] is blue: the default 255, 0, 0 becomes
  // 0x00FF0000, which is blue.
  return COLORREF(c.comp[2] | c.comp[1] << 8 | c.comp[0] << 16);
}

// The slot's outline, bitmap and context go; it stays started or stopped.
void SlotFree(MarqueeSlot* s) {
  ImgFree(s->outline);
  // The context goes first, because a bitmap still selected into one cannot be deleted. The brush
  // stays: it belongs to g_marquee.brushes.
  if (s->memDC) DeleteDC(s->memDC);
  if (s->bitmap) DeleteObject(s->bitmap);
  s->outline = nullptr;
  s->memDC = 0;
  s->bitmap = 0;
  s->hasOutline = 0;
}

// Makes the brushes of the kinds that have none from bitmap 300: its set bits in the kind's
// colour, its clear bits white.
void MakeBrushes() {
  HBITMAP pattern = LoadBitmapA(g_resModule, MARQUEE_PATTERN_BITMAP);
  if (!pattern) {
    DocNoMemory();
    return;
  }
  HDC screen = GetDC(0);
  HDC target = CreateCompatibleDC(screen), source = CreateCompatibleDC(screen);
  HBITMAP tile = CreateCompatibleBitmap(screen, PATTERN_SIZE, PATTERN_SIZE);
  if (target && source && tile) {
    const HGDIOBJ oldSource = SelectObject(source, pattern);
    for (int kind = 0; kind < MARQUEE_KINDS; ++kind) {
      // A brush that exists is kept, so MarqueeSetColor can free one kind's brush and have just
      // that one made again.
      if (g_marquee.brushes[kind]) continue;
      ColorRec color;
      MarqueeReadColor(kind, &color);
      // In a copy from a 1-bit bitmap, set bits take the background colour and clear bits the text
      // colour, hence the kind's colour goes to SetBkColor and white to SetTextColor.
      SetBkColor(target, ScreenColor(color));
      SetTextColor(target, RGB(255, 255, 255));
      const HGDIOBJ oldTarget = SelectObject(target, tile);
      BitBlt(target, 0, 0, PATTERN_SIZE, PATTERN_SIZE, source, 0, 0, SRCCOPY);
      // The tile leaves the context before a brush is made from it. The brush gets its own copy of
      // the pixels, so one tile serves the kinds in turn.
      SelectObject(target, oldTarget);
      g_marquee.brushes[kind] = CreatePatternBrush(tile);
    }
    SelectObject(source, oldSource);
  } else {
    DocNoMemory();
  }
  if (tile) DeleteObject(tile);
  if (target) DeleteDC(target);
  if (source) DeleteDC(source);
  ReleaseDC(0, screen);
  DeleteObject(pattern);
  for (int kind = 0; kind < MARQUEE_KINDS; ++kind) {
    g_marquee.slots[kind].brush = g_marquee.brushes[kind];
  }
}

// The slot holds a second copy of the handle; both are cleared so that MarqueeDraw cannot select a
// deleted brush.
void FreeBrush(int kind) {
  if (g_marquee.brushes[kind]) DeleteObject(g_marquee.brushes[kind]);
  g_marquee.brushes[kind] = 0;
  g_marquee.slots[kind].brush = 0;
}

// The client area as an inclusive rect of window rows (bottom the first row).
RectL ClientArea(CView* view) {
  RECT r = {};
  GetClientRect(WindowOf(view), &r);
  return {0, r.bottom - 1, r.right - 1, 0};
}

// The device pixels a document rect covers, grown by one on each side.
RectL DeviceCover(const DrawContext* ctx, const RectL& rect) {
  RectL device;
  CtxImageRectToDeviceCover(&device, ctx, &rect);
  RectNormalize(&device, &device);
  RectInflate(&device, 1, 1);
  return device;
}

// A device area grown by one and snapped to whole zoomed pixels (d), with the document pixels
// it shows (i).
struct MappedArea {
  RectL d;
  int32_t ix, iy, iw, ih;
  RectL image;  // the whole image on the device
};
MappedArea MapArea(const DrawContext* ctx, const DocRecord* record, RectL area) {
  BlitGeometry g;
  ImgBlitSetup(ctx, &g, &record->objects->rect, 0, 0);
  // The extra pixel gives the outlining step the real neighbours of the area's border pixels, so
  // the area's own border does not show up as an edge of the shape.
  RectInflate(&area, 1, 1);
  int32_t x = area.x0, y = area.bottom, w = RectWidth(area), h = RectHeight(area);
  ImgBlitSnapRectMin(&g, &x, &y, &w, &h, 0, 0);
  MappedArea m;
  m.d = RectOfBox(x, y, w, h);
  ImgBlitMapRect(&g, &m.ix, &m.iy, &m.iw, &m.ih, x, y, w, h);
  m.image = g.deviceRect;
  return m;
}

// The image's pixels in the shape of the device area m.d (x from the area's left, row 0 at the
// area's last window row); they may reach past the shape.
RectL ImageInShape(const MappedArea& m) {
  const RectL& e = m.image;
  // Window rows run down and shape rows up, so top and bottom change places. With m.d over rows 10
  // to 109 and the image over 20 to 99, the result is bottom 109 - 99 = 10 and top 109 - 20 = 89.
  return {e.x0 - m.d.x0, m.d.top - e.bottom, e.x1 - m.d.x0, m.d.top - e.top};
}

// Clears the pixels of the shape `a` that lie on the image's edges: the ring just outside a
// shape that reaches an edge then runs along the edge, inside the image, where it shows.
bool ClearImageEdges(ImageHeader* a, const MappedArea& m) {
  const RectL e = ImageInShape(m);
  const int32_t w = a->width, h = a->height;
  const int32_t left = e.x0, right = e.x1, lowest = e.bottom, highest = e.top;
  const ColorRec clear = ClrPlain(CLR_BW, 0, 0, 0, 0);
  DrawContext* paint = CtxCreate();
  bool ok = paint != nullptr;
  const auto box = [&](int32_t x, int32_t y, int32_t bw, int32_t bh) {
    // An edge that lies outside the shape gives a box that starts outside it or is empty, and is
    // skipped; after one failure no further box is painted.
    if (ok && bw > 0 && bh > 0 && x >= 0 && y >= 0 && x < w && y < h) {
      ok = ImgPaintBox(paint, a, x, y, bw, bh, &clear);
    }
  };
  // Columns are cut to the shape's rows: with h 100, lowest -5 and highest 120 the box starts at
  // row 0 and has 99 - 0 + 1 = 100 rows.
  box(left, std::max(lowest, 0), 1, std::min(highest, h - 1) - std::max(lowest, 0) + 1);
  box(right, std::max(lowest, 0), 1, std::min(highest, h - 1) - std::max(lowest, 0) + 1);
  box(std::max(left, 0), lowest, std::min(right, w - 1) - std::max(left, 0) + 1, 1);
  box(std::max(left, 0), highest, std::min(right, w - 1) - std::max(left, 0) + 1, 1);
  CtxFree(paint);
  return ok;
}

ImageHeader* NewBits(int32_t w, int32_t h) {
  const ColorRec clear = ClrPlain(CLR_BW, 0, 0, 0, 0);
  return ImgCreate(IMG_BITS1, std::max(1, w), std::max(1, h), 0, 0, IMG_STORE_TILES, &clear,
                   nullptr);
}

// The source's box (x, y, w, h) stretched over all of `out`; where the box reaches past the
// source, `out` keeps its pixels.
int Stretch(ImageHeader* out, ImageHeader* source, int32_t x, int32_t y, int32_t w, int32_t h) {
  const RectL dstMap = {0, out->height - 1, out->width - 1, 0};
  const RectL srcMap = RectOfBox(x, y, w, h);
  return ImgComposite(nullptr, out, 0, 0, out->width, out->height, &dstMap, source, x, y, w, h,
                      &srcMap, COMP_PLAIN);
}

int Into(ImageHeader* outline, int32_t x, int32_t y, ImageHeader* part, int32_t sx, int32_t sy,
         int32_t w, int32_t h, uint32_t mode) {
  return ImgComposite(nullptr, outline, x, y, w, h, nullptr, part, sx, sy, w, h, nullptr,
                      mode | COMP_PLAIN);
}

// A failed step: reported unless the user asked to stop.
bool Failed(const DocRecord* record) {
  if (!DocCheckCancel(record)) DocNoMemory();
  return false;
}

// Kinds 0 and 2: the source's outline over the area (the mask outline, or the pending paste's
// mask thresholded onto an image of the document's size).
bool BuildShape(MarqueeSlot* s, int kind, CView* view, const RectL& area, const MappedArea& m) {
  DocRecord* record = RecordOf(view);
  ImageHeader* source = record->maskOutline;
  ImageHeader* owned = nullptr;
  if (kind == MARQUEE_PASTE) {
    const ObjectNode* node = DocumentOf(view)->pendingPaste->node;
    if (!(owned = DocNewOutlineImage(record))) return Failed(record);
    if (node && node->nodeMask) {
      ImgThresholdToBits(owned, node->rect.x0, node->rect.bottom, node->nodeMask, 0, 0,
                         node->nodeMask->width, node->nodeMask->height,
                         uint8_t(InteractionHooksOf().maskThreshold()));
    } else if (node) {
      // An object without a mask counts as set over its whole rect.
      const ColorRec set = ClrPlain(CLR_BW, 1, 0, 0, 0);
      DrawContext* plain = CtxCreate();
      ImgPaintRect(plain, owned, &node->rect, &set);
      CtxFree(plain);
    }
    source = owned;
  }
  const int32_t w = RectWidth(m.d), h = RectHeight(m.d);
  ImageHeader* a = NewBits(w, h);
  ImageHeader* b = a ? NewBits(w, h) : nullptr;
  // The image edges are cleared before outlining, or a shape that reaches them would get its ring
  // outside the image. The copy takes only the area from the larger b: with area.bottom 12 and
  // m.d.bottom 8 it starts at row 4.
  bool ok = b && Stretch(a, source, m.ix, m.iy, m.iw, m.ih) && ClearImageEdges(a, m) &&
            ImgBitMorph(a, b, nullptr, 0, 0, BIT_MORPH_OUTLINE | BIT_MORPH_REVERSE) &&
            Into(s->outline, area.x0, area.bottom, b, area.x0 - m.d.x0, area.bottom - m.d.bottom,
                 RectWidth(area), RectHeight(area), MERGE_NORMAL);
  ImgFree(a);
  ImgFree(b);
  ImgFree(owned);
  return ok || Failed(record);
}

bool Counted(const ObjectNode* n, int choice) {
  return n->nodeMask && (choice ? n->editable : n->visible);
}

// Kind 1: over the area every counted object's interior is taken out of the outline and its
// outline ring put in, bottom to top.
bool BuildObjects(MarqueeSlot* s, CView* view, const DrawContext* ctx, const RectL& area) {
  DocRecord* record = RecordOf(view);
  const int count = DocCountOutlinedObjects(view);
  if (count == 0) return true;
  const bool wait = count > OUTLINED_FOR_WAIT;
  if (wait) WaitCursorBegin();
  DrawContext* paint = CtxCreate();
  const ColorRec clear = ClrPlain(CLR_BW, 0, 0, 0, 0);
  // The rings are merged into the outline, not written over it, so old pixels in the area must go
  // first.
  bool ok = paint && ImgPaintBox(paint, s->outline, area.x0, area.bottom, RectWidth(area),
                                 RectHeight(area), &clear);
  CtxFree(paint);
  const int choice = InteractionHooksOf().objectOutlineChoice();
  const uint8_t threshold = uint8_t(InteractionHooksOf().objectMaskThreshold());
  // The walk starts after the head of the list, whose rect MapArea uses as the whole image. Going
  // upwards lets each object's interior wipe out the rings of the lower ones it covers.
  for (ObjectNode* n = record->objects->next; ok && n; n = n->next) {
    if (!Counted(n, choice)) continue;
    RectL an = DeviceCover(ctx, n->rect);
    if (!RectIntersect(&an, &an, &area)) continue;
    const MappedArea m = MapArea(ctx, record, an);
    const int32_t w = RectWidth(m.d), h = RectHeight(m.d);
    // g holds document pixels, l and ring device pixels: thresholding comes before stretching. For
    // an object at x0 50 and an area starting at 48 the mask offset is -2, which puts the mask's
    // first column at column 2 of g. l itself is flipped because its interior is merged in window
    // row order too.
    ImageHeader* g = NewBits(m.iw, m.ih);
    ImageHeader* l = g ? NewBits(w, h) : nullptr;
    ImageHeader* ring = l ? NewBits(w, h) : nullptr;
    const bool made =
        ring &&
        ImgThresholdToBits(g, 0, 0, n->nodeMask, m.ix - n->rect.x0, m.iy - n->rect.bottom, m.iw,
                           m.ih, threshold) &&
        Stretch(l, g, 0, 0, m.iw, m.ih) && ImgFlipVertical(nullptr, l, nullptr) &&
        ImgBitMorph(l, ring, nullptr, 0, 0, BIT_MORPH_OUTLINE);
    if (made) {
      // A failed write into the outline ends the walk; other failures skip the object.
      ok = Into(s->outline, m.d.x0, m.d.bottom, l, 0, 0, w, h, MERGE_AND_NOT) &&
           Into(s->outline, m.d.x0, m.d.bottom, ring, 0, 0, w, h, MERGE_OR);
      if (!ok) Failed(record);
    } else {
      Failed(record);
    }
    ImgFree(g);
    ImgFree(l);
    ImgFree(ring);
    if (wait) WaitCursorAnimate();
  }
  if (wait) WaitCursorEnd();
  return ok;
}

// The box of the outline's set pixels within the area (and the old box when there was one).
void UpdateBounds(MarqueeSlot* s, const RectL& area, bool had) {
  RectL scan = area;
  // Pixels outside the rebuilt area keep their old state, so the old box is scanned as well.
  // bounds is meaningful only when hasOutline ends up non-zero.
  if (had) RectUnion(&scan, &scan, &s->bounds);
  RectL whole;
  RectOfImage(&whole, s->outline);
  s->hasOutline = 0;
  if (!RectIntersect(&scan, &scan, &whole)) return;
  const ColorRec none = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  s->hasOutline = ImgFindBounds(s->outline, &s->bounds, scan.x0, scan.bottom, RectWidth(scan),
                                RectHeight(scan), &none, &none);
}

bool HasContent(CView* view, int kind) {
  if (!g_marquee.shown[kind]) return false;
  switch (kind) {
    case MARQUEE_MASK: {
      const DocRecord* record = RecordOf(view);
      return record && record->maskOutline;
    }
    case MARQUEE_OBJECTS:
      return DocCountOutlinedObjects(view) > 0;
    default: {
      const CImageDocument* doc = DocumentOf(view);
      return doc && doc->record && doc->pendingPaste;
    }
  }
}

bool MayDraw(CView* view) {
  const CImageDocument* doc = DocumentOf(view);
  const DocRecord* record = doc ? doc->record : nullptr;
  if (!record || !record->objects) return false;
  // Bit 0 of displayMode keeps the dashes off, except in edit mode 1.
  if (record->editMode != 1 && (record->displayMode & 1)) return false;
  return !doc->IsBusy();
}

}  // namespace

void LoadMarqueeSettings() {
  char section[64];
  Section(section, sizeof section);
  g_marquee.shown[MARQUEE_OBJECTS] = IniGetInt(section, ResLoadString(STR_SHOWN_KEY[1]), 1);
  g_marquee.shown[MARQUEE_MASK] = IniGetInt(section, ResLoadString(STR_SHOWN_KEY[0]), 1);
  g_marquee.shown[MARQUEE_PASTE] = 1;
}

void SaveMarqueeSettings() {
  // The brushes go too, so after this call drawing has none until MakeBrushes runs again.
  for (int kind : {MARQUEE_OBJECTS, MARQUEE_MASK, MARQUEE_PASTE}) FreeBrush(kind);
  char section[64];
  Section(section, sizeof section);
  IniSetInt(section, ResLoadString(STR_SHOWN_KEY[1]), g_marquee.shown[MARQUEE_OBJECTS]);
  IniSetInt(section, ResLoadString(STR_SHOWN_KEY[0]), g_marquee.shown[MARQUEE_MASK]);
}

int MarqueeIsShown(int kind) { return ValidKind(kind) ? g_marquee.shown[kind] : 0; }

void MarqueeSetShown(int kind, int flag) {
  if (ValidKind(kind)) g_marquee.shown[kind] = flag ? 1 : 0;
}

void MarqueeReadColor(int kind, ColorRec* out) {
  char section[64];
  Section(section, sizeof section);
  IniGetRgb(section, ResLoadString(STR_COLOR_KEY[kind]), out, &kDefaultColor[kind]);
}

bool MarqueeAttachView(CView* view) {
  if (!view || Owns(view)) return false;
  MarqueeDetachView(g_marquee.owner);
  for (MarqueeSlot& s : g_marquee.slots) s = MarqueeSlot{};
  g_marquee.owner = view;
  g_marquee.phase = 0;
  g_marquee.current = MARQUEE_OBJECTS;
  g_marquee.band = 0;
  // The owner must be set before ViewShowMarquees, because MarqueeStart refuses other views. The
  // slots have no outline yet; dashes appear only after a rebuild.
  for (MarqueeSlot& s : g_marquee.slots) s.owner = view;
  MakeBrushes();
  ViewShowMarquees(view);
  return true;
}

void MarqueeDetachView(CView* view) {
  if (!Owns(view)) return;
  // Stops the kinds while the view is still the owner, or MarqueeStop would return early and leave
  // the timer running.
  ViewHideMarquees(view);
  for (MarqueeSlot& s : g_marquee.slots) {
    // The dashes drawn into the window go at its next paint.
    if (s.hasOutline) {
      // bounds is inclusive and RECT is not: columns 10 to 19 become left 10, right 20.
      const RECT drawn = {s.bounds.x0, s.bounds.bottom, s.bounds.x1 + 1, s.bounds.top + 1};
      InvalidateRect(WindowOf(view), &drawn, FALSE);
    }
    SlotFree(&s);
    s = MarqueeSlot{};
  }
  g_marquee.owner = nullptr;
}

void ViewShowMarquees(CView* view) {
  for (int kind : {MARQUEE_OBJECTS, MARQUEE_MASK, MARQUEE_PASTE}) MarqueeStart(view, kind);
}

void ViewHideMarquees(CView* view) {
  for (int kind : {MARQUEE_OBJECTS, MARQUEE_MASK, MARQUEE_PASTE}) MarqueeStop(view, kind);
}

// Stops a drawing in progress at its next band. MarqueeDraw clears the flag when it starts, so a
// later tick can draw again.
void ViewResetMarquees(CView* view) {
  if (!Owns(view)) return;
  for (int kind : {MARQUEE_OBJECTS, MARQUEE_MASK, MARQUEE_PASTE}) g_marquee.slots[kind].abort = 1;
}

void ViewRebuildMarquees(CView* view) {
  for (int kind : {MARQUEE_OBJECTS, MARQUEE_MASK, MARQUEE_PASTE}) {
    ViewRebuildMarquee(view, kind, nullptr);
  }
}

int ViewRebuildMarquee(CView* view, int kind, const RectL* rect) {
  if (!Owns(view) || !ValidKind(kind)) return 0;
  MarqueeSlot* s = &g_marquee.slots[kind];
  // Read before it is cleared: it says that dashes may be on the screen. While hasOutline is 0 a
  // tick draws nothing, and stale makes MarqueeDraw replace its bitmap.
  const bool had = s->hasOutline != 0;
  s->hasOutline = 0;
  s->stale = 1;
  HWND window = WindowOf(view);
  if (IsIconic(window)) return 1;
  const bool content = HasContent(view, kind);
  // Without content the call goes on, so that the old dashes still get repainted away below.
  if (!content) SlotFree(s);
  const RectL client = ClientArea(view);
  if (RectIsEmpty(&client)) return 1;
  const DrawContext* ctx = InteractionHooksOf().viewContext(view);
  // The outline has to match the client size, because MarqueeDraw copies it with the same
  // coordinates for source and target.
  if (content && (!s->outline || s->outline->width != RectWidth(client) ||
                  s->outline->height != RectHeight(client))) {
    ImgFree(s->outline);
    if (!(s->outline = NewBits(RectWidth(client), RectHeight(client)))) {
      DocNoMemory();
      return 0;
    }
    rect = nullptr;  // a new size: the whole client area
  }
  RectL area = rect && ctx ? DeviceCover(ctx, *rect) : client;
  if (!RectIntersect(&area, &area, &client)) return 1;
  if (content && s->outline && ctx) {
    const MappedArea m = MapArea(ctx, RecordOf(view), area);
    if (kind == MARQUEE_OBJECTS) {
      BuildObjects(s, view, ctx, area);
    } else {
      BuildShape(s, kind, view, area, m);
    }
    UpdateBounds(s, area, had);
  }
  // A repaint is needed only to remove old dashes; a first outline is drawn by the timer. The
  // abort stops a drawing that still uses the old bitmap.
  if (had) {
    s->abort = 1;
    const RECT dirty = {area.x0, area.bottom, area.x1 + 1, area.top + 1};
    InvalidateRect(window, &dirty, FALSE);
    s->abort = 1;
  }
  return 1;
}

void ViewDrawMarqueeNow(CView* view, int kind, const RectL* rect) {
  if (!Owns(view) || !ValidKind(kind)) return;
  RECT area = {};
  GetClientRect(WindowOf(view), &area);
  if (rect) {
    const DrawContext* ctx = InteractionHooksOf().viewContext(view);
    const RectL d = DeviceCover(ctx, *rect);
    area = {d.x0, d.bottom, d.x1 + 1, d.top + 1};
  }
  // MarqueeDraw takes its kind from current, so the timer's next tick goes on from this one.
  // Passing false draws the bands without pumping messages.
  g_marquee.current = kind;
  g_marquee.band = 0;
  MarqueeDraw(&g_marquee, &area, false);
}

void MarqueeSetColor(CView* view, int kind, const ColorRec* color) {
  if (!Owns(view) || !ValidKind(kind)) return;
  char section[64];
  Section(section, sizeof section);
  // Saved first, because MakeBrushes reads the colour back from the settings. The kind ends up
  // started even if it was stopped before.
  IniSetRgb(section, ResLoadString(STR_COLOR_KEY[kind]), color);
  MarqueeStop(view, kind);
  FreeBrush(kind);
  MakeBrushes();
  MarqueeStart(view, kind);
}

bool MarqueeStart(CView* view, int kind) {
  if (!Owns(view) || !ValidKind(kind)) return false;
  MarqueeSlot* s = &g_marquee.slots[kind];
  if (s->running) return true;
  // running counts the started kinds, which share one timer: the first start sets it. If that
  // fails, the count returns to 0 and the slot stays stopped.
  g_marquee.running = std::max(g_marquee.running, 0) + 1;
  if (g_marquee.running == 1) {
    g_marquee.timerId =
        SetTimer(WindowOf(view), MARQUEE_TIMER_ID, MARQUEE_TICK_MS, MarqueeTimerProc);
    if (!g_marquee.timerId) {
      g_marquee.running = 0;
      DocHooksOf().frameWarning(ResLoadString(MARQUEE_NO_TIMER_TEXT));
      return false;
    }
  }
  s->running = 1;
  return true;
}

void MarqueeStop(CView* view, int kind) {
  if (!Owns(view) || !ValidKind(kind)) return;
  MarqueeSlot* s = &g_marquee.slots[kind];
  if (!s->running) return;
  // With three kinds started, the third stop brings the count to 0 and kills the shared timer.
  if (--g_marquee.running <= 0) {
    g_marquee.running = 0;
    KillTimer(WindowOf(view), MARQUEE_TIMER_ID);
    g_marquee.timerId = 0;
  }
  s->running = 0;
  s->abort = 1;
}

int DocCountOutlinedObjects(CView* view) {
  const DocRecord* record = RecordOf(view);
  if (!record || !record->objects) return 0;
  const int choice = InteractionHooksOf().objectOutlineChoice();
  int n = 0;
  for (const ObjectNode* node = record->objects->next; node; node = node->next) {
    n += Counted(node, choice);
  }
  return n;
}

void MarqueeTimerProc(HWND, UINT, UINT_PTR, DWORD) {
  MarqueeState& m = g_marquee;
  // MarqueeDraw may pump messages, and a timer message among them would enter here again.
  if (m.inTick) return;
  m.inTick = 1;
  const MarqueeSlot& s = m.slots[m.current];
  HWND window = WindowOf(m.owner);
  // Nothing is drawn during a mouse capture or while a paint is pending, since the paint would
  // cover the dashes. The kind's turn passes all the same.
  if (s.running && window && IsWindowVisible(window) && m.shown[m.current] && !GetCapture() &&
      !GetUpdateRect(window, nullptr, FALSE) && MayDraw(m.owner)) {
    RECT client = {};
    GetClientRect(window, &client);
    // Behind a modal dialog (its loop keeps the main window disabled) the drawing pumps
    // nothing: a key taken here could end the dialog, and what followed it, the main window's
    // close, would then run before the loop returned to its caller, which still uses the
    // document.
    MarqueeDraw(&m, &client, IsWindowEnabled(GetAncestor(window, GA_ROOT)) != FALSE);
  }
  // The phase moves once per round of three kinds, so the 8-pixel pattern is back where it began
  // after 24 ticks.
  if (m.current == MARQUEE_MASK) m.phase = (m.phase + 1) % PATTERN_SIZE;
  m.current = (m.current + 1) % MARQUEE_KINDS;
  m.band = 0;
  m.inTick = 0;
}

bool MarqueeDraw(MarqueeState* state, const RECT* rect, bool interruptible) {
  MarqueeSlot* s = &state->slots[state->current];
  if (!s->hasOutline || !state->owner || !s->outline) return false;
  // Cleared at the start, so a request to stop made from a pumped message is seen after the
  // current band.
  s->abort = 0;
  HWND window = WindowOf(state->owner);
  HDC dc = GetDC(window);
  if (!dc) return false;
  UnrealizeObject(s->brush);
  POINT origin;
  // The origin applies to the next brush selected, so it comes before SelectObject. Phase 3 moves
  // the pattern 3 pixels to the right.
  SetBrushOrgEx(dc, state->phase, 0, &origin);
  const HGDIOBJ oldBrush = SelectObject(dc, s->brush);
  // These colours make the bitmap's set bits white, all ones, and its clear bits black, which the
  // raster operation needs to choose between brush and screen.
  const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0)), oldBack = SetBkColor(dc, RGB(255, 255, 255));
  const auto restore = [&] {
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    SelectObject(dc, oldBrush);
    SetBrushOrgEx(dc, origin.x, origin.y, nullptr);
    ReleaseDC(window, dc);
  };
  // The bitmap is made again here and not on each rebuild, so several rebuilds between two ticks
  // cost one conversion.
  if (s->stale) {
    s->stale = 0;
    if (s->bitmap) DeleteObject(s->bitmap);
    s->bitmap = 0;
  }
  if (!s->bitmap) {
    state->band = 0;
    if (!(s->bitmap = ImgToMonoBitmap(s->outline))) {
      restore();
      return false;
    }
  }
  if (!s->memDC && !(s->memDC = CreateCompatibleDC(0))) {
    DocNoMemory();
    restore();
    return false;
  }
  const HGDIOBJ oldBitmap = SelectObject(s->memDC, s->bitmap);
  const RectL area = {rect->left, rect->bottom - 1, rect->right - 1, rect->top};
  for (; state->band <= area.top; state->band += MARQUEE_BAND_ROWS) {
    RectL band = {area.x0, state->band + MARQUEE_BAND_ROWS - 1, area.x1, state->band};
    if (RectIntersect(&band, &band, &s->bounds) && RectIntersect(&band, &band, &area)) {
      BitBlt(dc, band.x0, band.bottom, RectWidth(band), RectHeight(band), s->memDC, band.x0,
             band.bottom, ROP_PATTERN_WHERE_SET);
    }
    if (interruptible && !InteractionHooksOf().pumpMessage()) break;
    if (s->abort) break;
  }
  state->band = 0;
  // Taken out of the context so that the bitmap can be deleted when it becomes stale.
  SelectObject(s->memDC, oldBitmap);
  restore();
  return true;
}

HBITMAP ImgToMonoBitmap(ImageHeader* image) {
  const size_t bytes = size_t(image->rowBytes) * size_t(image->height);
  auto* bits = static_cast<uint8_t*>(MemAllocZero(bytes));
  if (!bits) {
    DocNoMemory();
    return 0;
  }
  ImgReadRequest request = {image, 0, 0, image->width, image->height, bits};
  HBITMAP bitmap = 0;
  // The width is that of the stored row, not image->width: 80 bytes make 640 pixels. Spare columns
  // do not show, since MarqueeDraw stays within the outline's bounds. The caller owns the bitmap.
  if (ImgReadRect(&request)) bitmap = CreateBitmap(image->rowBytes * 8, image->height, 1, 1, bits);
  MemFree(bits);
  if (!bitmap) DocNoMemory();
  return bitmap;
}
