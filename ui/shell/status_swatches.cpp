/*
 * Draws the current paint colour, paper colour or fill as a small image in a toolbar pane and
 * opens the matching dialog on a press. Draw renders the image on first use and keeps it in
 * m_image; Refresh replaces it when the kind's dirty flag is up. Several swatches can show one
 * kind, so they share a dirty flag and a token that decides which of them lowers the flag.
 * SwatchRenderImage hands its caller a new image to free.
 */
#include "ui/shell/status_swatches.h"

#include "color/color_rec.h"
#include "color/ui/color_dialog.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/doc_report.h"
#include "document/image_like.h"
#include "foundation/res_string.h"
#include "platform/gdi/dc.h"
#include "platform/user/metrics.h"
#include "platform/user/rect.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/box_fill.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "raster/screen/display_draw.h"
#include "raster/shapes/lines.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/prop_bar_state.h"
#include "ui/options/app_globals.h"
#include "ui/shell/fill_kind_dialog.h"
#include "ui/shell/image_app.h"
#include "ui/shell/image_view.h"
#include "ui/shell/preferences.h"

int g_paintSwatchToken = 0, g_paperSwatchToken = 0, g_fillSwatchToken = 0;

namespace {

// Indexed by kind, so the order must follow SWATCH_PAINT, SWATCH_PAPER, SWATCH_FILL.
constexpr UINT SWATCH_LABELS[3] = {5795, 5796, 5797};
constexpr UINT STR_PAINT_CAPTION = 6166, STR_PAPER_CAPTION = 6165;
constexpr int COLOR_CONTEXT_NUMBER = 8586;

// Returns a reference, so Refresh and the destructor change the shared global itself. A kind other
// than paint or paper falls to the fill, as in Dirty.
int& Token(int kind) {
  return kind == SWATCH_PAINT ? g_paintSwatchToken
                              : kind == SWATCH_PAPER ? g_paperSwatchToken : g_fillSwatchToken;
}

int& Dirty(int kind) {
  return kind == SWATCH_PAINT ? g_propBarState.paintDirty
                              : kind == SWATCH_PAPER ? g_propBarState.paperDirty
                                                     : g_propBarState.fillDirty;
}

// No fill: a black box with a black cross on the face colour.
void RenderNoFill(DrawContext* ctx, ImageHeader* image, int w, int h) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // The components go in as blue, green, red, the storage order of an RGB colour.
  const ColorRec faceColor = ClrPlain(CLR_RGB, GetBValue(face), GetGValue(face), GetRValue(face), 0);
  ImgPaintBox(ctx, image, 0, 0, w, h, &faceColor);
  const ColorRec black = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  ColorRec old;
  CtxSetForeColor(&old, ctx, &black);
  // The last pixel is at w - 1 and h - 1: a 30 by 31 image has its far corner at (29, 30). The
  // modulo in the loop joins the fourth corner back to the first.
  const POINT corners[4] = {{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}};
  for (int i = 0; i < 4; ++i) ImgDrawLine(ctx, image, &corners[i], &corners[(i + 1) % 4]);
  ImgDrawLine(ctx, image, &corners[0], &corners[2]);
  ImgDrawLine(ctx, image, &corners[1], &corners[3]);
  CtxSetForeColor(nullptr, ctx, &old);
}

}  // namespace

CImageItem::~CImageItem() { ImgFree(m_image); }

CSwatchItem::CSwatchItem(int kind) : m_kind(kind) {
  enabled = 1;
  paneText = ResLoadString(SWATCH_LABELS[kind]);
  // A fill swatch that still holds the token then takes its next Refresh as a new change instead
  // of lowering the flag.
  if (kind == SWATCH_FILL) g_fillSwatchToken = 0;
}

CSwatchItem::~CSwatchItem() {
  // If a holder went away with the token set, no other swatch could take it, the flag would stay
  // up and the rest would render in every cycle.
  if (m_holdsToken) Token(m_kind) = 0;
}

void CSwatchItem::Attach(CAppToolbar* owner, HFONT font) { AttachFitText(owner, font); }

// The swatch is 31 high at the top or bottom end of an upright bar, and 30 wide at the right end
// otherwise.
RECT CSwatchItem::SwatchRect() const {
  RECT r;
  GetRect(&r, SIDE_OWN);
  switch (orientation) {
    case SIDE_LEFT: return {r.left + 2, r.top + 1, r.right - 2, r.top + 32};
    case SIDE_RIGHT: return {r.left + 2, r.bottom - 33, r.right - 2, r.bottom - 2};
    default: return {r.right - 32, r.top + 1, r.right - 2, r.bottom - 2};
  }
}

void CSwatchItem::Draw(CDC* dc) {
  if (!shown) return;
  DrawLeftText(dc);
  const int saved = SaveDC(dc->m_hDC);
  const RECT s = SwatchRect();
  // A failed rendering leaves m_image null, so the next Draw tries again.
  if (m_image == nullptr) m_image = SwatchRenderImage(m_kind, s.left, s.top, s.right, s.bottom);
  if (m_image) {
    const RECT dest = {s.left, s.top, s.right - 1, s.bottom - 1};
    ImgDisplayDraw(ShellDisplay(), dc->m_hDC, m_image, &dest, nullptr);
  }
  RestoreDC(dc->m_hDC, saved);
}

int CSwatchItem::OnButtonDown(UINT, int, int) {
  // While the bars are being customized a press must not open a dialog.
  if (IsCustomizeDrag()) return 0;
  SwatchPickColor(m_kind);
  return 1;
}

void CSwatchItem::Refresh() {
  int& token = Token(m_kind);
  int& dirty = Dirty(m_kind);
  // With two swatches and a raised flag, the first renders and takes the token, then the second
  // renders because the flag is still up. In the next cycle the first lowers both, and the second
  // finds nothing to do. Lowering the flag at once would leave the second with its old image.
  if (m_holdsToken) {
    m_holdsToken = 0;
    // A change since this swatch's last rendering took the token back: render it.
    if (token) {
      dirty = 0;
      token = 0;
      return;
    }
  }
  RECT own;
  GetRect(&own, SIDE_OWN);
  const bool moved = m_kind == SWATCH_FILL && !EqualRect(&own, &m_lastRect);
  if (!dirty && !moved) return;
  // Returning before the token and m_lastRect change keeps the request alive until the document is
  // free.
  if (const DocRecord* record = CurrentDocRecord(); record && DocIsBusy(record)) return;
  // A swatch not yet drawn has no image to replace; invalidating it is enough, as Draw renders it.
  if (m_image) {
    ImgFree(m_image);
    const RECT s = SwatchRect();
    m_image = SwatchRenderImage(m_kind, s.left, s.top, s.right, s.bottom);
  }
  Invalidate(TRUE);
  if (!token) {
    m_holdsToken = 1;
    token = 1;
  }
  if (m_kind == SWATCH_FILL) m_lastRect = own;
}

ImageHeader* SwatchRenderImage(int kind, int left, int top, int right, int bottom) {
  const int w = right - left, h = bottom - top;
  if (w <= 0 || h <= 0) return nullptr;
  ImageHeader* image = nullptr;
  const DocRecord* record = CurrentDocRecord();
  if (record && record->objects && record->objects->bitmap) {
    image = CreateImageLike(record->objects->bitmap, w, h);
    // The swatch outlives no palette: it keeps a copy of its own.
    if (image && image->palette && !ImageOwnPalette(image)) {
      ImgFree(image);
      image = nullptr;
    }
  }
  // Reached without a document bitmap, or when the matching image or its own palette could not be
  // made.
  if (image == nullptr) image = ImgCreate(IMG_RGB24, w, h, 0, 0, 1, nullptr, nullptr);
  DrawContext* ctx = image ? DocNewContext() : nullptr;
  if (ctx == nullptr) {
    if (image) ImgFree(image);
    else DocNoMemory();
    return nullptr;
  }
  if (kind == SWATCH_PAINT || kind == SWATCH_PAPER) {
    ColorRec colour;
    // The colour functions take 1 for paint and 0 for paper, the reverse of the swatch kinds.
    GetCurrentColor(kind == SWATCH_PAINT ? 1 : 0, &colour);
    ImgPaintBox(ctx, image, 0, 0, w, h, &colour);
  } else {
    FillRec* fill = GetCurrentFill();
    if (fill == nullptr || fill->kind == FILL_NONE) {
      RenderNoFill(ctx, image, w, h);
    } else {
      // The current fill is only lent to the context: the previous fill and quality mode are put
      // back before the context is freed.
      FillRec* oldFill = CtxSetFill(ctx, fill);
      const int32_t quality = ctx->qualityMode;
      ctx->qualityMode = 1;
      const POINT origin = {0, 0};
      ImgFillBox(ctx, image, &origin, w, h);
      ctx->qualityMode = quality;
      CtxSetFill(ctx, oldFill);
    }
  }
  CtxFree(ctx);
  return image;
}

void SwatchPickColor(int kind) {
  if (kind == SWATCH_FILL) {
    RunFillKindDialog();
    return;
  }
  if (kind != SWATCH_PAINT && kind != SWATCH_PAPER) return;
  const int which = kind == SWATCH_PAINT ? 1 : 0;
  ColorRec colour;
  GetCurrentColor(which, &colour);
  // The colour as the active document's image holds it.
  if (const DocRecord* record = CurrentDocRecord(); record && record->objects && record->objects->bitmap)
    ClrToImageModel(&colour, record->objects->bitmap->type, &colour);
  const UINT caption = kind == SWATCH_PAINT ? STR_PAINT_CAPTION : STR_PAPER_CAPTION;
  // Cancelling leaves the current colour alone, because the dialog works on a local copy.
  if (ColorDialogRun(g_colorContext, g_hwndMain, ResLoadString(caption), &colour, nullptr,
                     COLOR_CONTEXT_NUMBER))
    SelectCurrentColor(which, &colour);
}
