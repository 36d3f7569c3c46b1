// The stroke command's preview: the stroke replayed by its private tool into a document of its
// own, which a view without a window shows at one image pixel per device pixel.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "color/convert.h"
#include "document/commands/command_tool.h"
#include "document/commands/stroke_command.h"
#include "document/doc_hooks.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "foundation/report.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/fills/pattern.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"
#include "raster/painting/paint_rect.h"
#include "raster/palettes/palette.h"
#include "tools/tool_base.h"
#include "tools/tool_settings.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

namespace {

// Paper within this much of the paint colour in every RGB component is inverted.
constexpr int PAPER_NEAR_PAINT = 3;
// An overlay that leaves no more than this on a side is stretched over the whole side.
constexpr int OVERLAY_SPAN_MARGIN = 2;

ImageHeader* NoMemory(int line) {
  ReportNoMemoryAt(__FILE__, line);
  return nullptr;
}

// The drawing view of the preview's document: image pixels one to one, y up, the current
// colours; it has no window.
class CPreviewView final : public CToolView {
 public:
  CPreviewView(DrawContext* ctx, int32_t height) {
    m_ctx = ctx;
    CtxSetScale(m_ctx, 1, 1, 1, -1);
    const POINT imageOrigin = {0, height - 1}, deviceOrigin = {0, 0};
    CtxSetImageOrigin(nullptr, m_ctx, &imageOrigin);
    CtxSetDeviceOrigin(nullptr, m_ctx, &deviceOrigin);
    ColorRec paint, paper;
    DocHooksOf().getCurrentColor(1, &paint);
    DocHooksOf().getCurrentColor(0, &paper);
    CtxSetForeColor(nullptr, m_ctx, &paint);
    CtxSetBackColor(nullptr, m_ctx, &paper);
  }
  ~CPreviewView() override { CtxFree(m_ctx); }
  void OnDraw(CDC*) override {}
  int ScrollBy(int, int, int, int) override { return 0; }
  void GetClientWithBars(RECT* rect) const override { *rect = {0, 0, 0, 0}; }
  int GetBarPos(int) const override { return 0; }
  void UpdateRulers() override {}
  int InvalidateDocRect(const RectL*, int) override { return 1; }
};

// A new image like the active document's base bitmap (24-bit RGB without one).
ImageHeader* ImageLikeActive(int32_t width, int32_t height) {
  CImageDocument* active = ShellHooksOf().activeDocument();
  if (const DocRecord* record = active ? active->record : nullptr)
    return CreateImageLike(NodeGetBitmap(record, record->objects), width, height);
  ImageHeader* image = ImgCreate(IMG_RGB24, width, height, 0, 0, 1, nullptr, nullptr);
  return image ? image : NoMemory(__LINE__);
}

// The paper colour, inverted when it lies too near the paint colour to show a stroke.
ColorRec PreviewPaper() {
  ColorRec paper, paint, paperRgb, paintRgb;
  DocHooksOf().getCurrentColor(0, &paper);
  DocHooksOf().getCurrentColor(1, &paint);
  ClrConvert(&paperRgb, CLR_RGB, &paper);
  ClrConvert(&paintRgb, CLR_RGB, &paint);
  for (int i = 0; i < 3; ++i)
    if (std::abs(paperRgb.comp[i] - paintRgb.comp[i]) >= PAPER_NEAR_PAINT) return paper;
  for (int i = 0; i < 3; ++i) paperRgb.comp[i] = uint8_t(~paperRgb.comp[i]);
  return paperRgb;
}

// The overlay laid over the image centred; a side it nearly fills it spans.
bool LayOverlay(ImageHeader* image, ImageHeader* overlay) {
  int32_t dx = (image->width - overlay->width) / 2, dy = (image->height - overlay->height) / 2;
  int32_t dw = overlay->width, dh = overlay->height;
  if (dx <= OVERLAY_SPAN_MARGIN) dx = 0, dw = image->width;
  if (dy <= OVERLAY_SPAN_MARGIN) dy = 0, dh = image->height;
  DrawContext* ctx = CtxCreate();
  if (ctx == nullptr) return NoMemory(__LINE__) != nullptr;
  const int ok = ImgComposite(ctx, image, dx, dy, dw, dh, nullptr, overlay, 0, 0, overlay->width,
                              overlay->height, nullptr, MERGE_NORMAL);
  CtxFree(ctx);
  return ok != 0;
}

}  // namespace

ImageHeader* CStrokeCommand::RenderPreview(const RectL* fitRect, ImageHeader* overlay,
                                           int checker) {
  if (!MakeTool()) return nullptr;
  const int makesUndo = tool->m_makesUndo;
  tool->m_makesUndo = 0;
  RectL bounds;
  GetBounds(&bounds, 1);
  const int32_t oldScale = scalePercent;
  ToolState* state = tool->m_toolState;
  const int oldSize = state ? ToolStateGetSize(state) : 0;
  bool resized = false;
  if (fitRect) {
    const int32_t fitW = std::abs(fitRect->x1 - fitRect->x0) + 1;
    const int32_t fitH = std::abs(fitRect->top - fitRect->bottom) + 1;
    const int32_t w = std::abs(bounds.x1 - bounds.x0) + 1;
    const int32_t h = std::abs(bounds.top - bounds.bottom) + 1;
    const double fx = fitW < w ? double(fitW) / w : 1.0, fy = fitH < h ? double(fitH) / h : 1.0;
    const double f = fx < fy ? fx : fy;
    scalePercent = std::max(1, ToolRoundHalfAway(oldScale * f));
    if (state) {
      const int size = std::max(1, ToolRoundHalfAway(NibSize() * f));
      if (size != oldSize) {
        ToolStateSetSize(state, size);
        tool->OnRefresh(state);
        resized = true;
      }
    }
    GetBounds(&bounds, 1);
  }
  const auto restore = [&] {
    scalePercent = oldScale;
    if (resized) {
      ToolStateSetSize(state, oldSize);
      tool->OnRefresh(state);
    }
    tool->m_makesUndo = makesUndo;
  };

  const int32_t width = std::abs(bounds.x1 - bounds.x0) + 1;
  const int32_t height = std::abs(bounds.top - bounds.bottom) + 1;
  ImageHeader* image = ImageLikeActive(width, height);
  bool ok = image != nullptr;
  if (ok && document && document->record) {
    const DocRecord* own = document->record;
    if (ShellHooksOf().activeDocument() && own->colorMode == DOC_MODE_INKS && own->palette) {
      PaletteRec* copy = PalCopy(own->palette);
      ok = copy != nullptr && ImageAttachPalette(image, copy);
      if (ok) image->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
    } else if (image->type == IMG_PALETTED) {
      ok = ImageOwnPalette(image);
    }
    if (!ok) ReportNoMemoryAt(__FILE__, __LINE__);
  }
  if (ok) {
    if (checker) {
      ColorRec first, second;
      DocHooksOf().getCheckerColors(&first, &second);
      ok = ImgFillPattern(image, 0, 0, width, height, 0, 0, &first, &second) != 0;
    } else {
      const ColorRec paper = PreviewPaper();
      const RectL all = RectOfBox(0, 0, width, height);
      DrawContext* ctx = CtxCreate();
      ok = ctx && ImgPaintRect(ctx, image, &all, &paper);
      CtxFree(ctx);
    }
    if (ok && overlay) ok = LayOverlay(image, overlay);
    if (!ok) ReportNoMemoryAt(__FILE__, __LINE__);
  }

  // The record takes the image's palette for a while; the image's own flag comes back after.
  const int32_t paletteFlag = image ? image->flags & IMG_FLAG_PALETTE_NOT_OWNED : 0;
  DocRecord* record = ok ? DocFromBitmap(image) : nullptr;
  if (ok && record == nullptr) {
    image = nullptr;  // the record took it
    ok = false;
    ReportNoMemoryAt(__FILE__, __LINE__);
  }
  CImageDocument* hidden = record ? new (std::nothrow) CImageDocument : nullptr;
  DrawContext* ctx = hidden ? CtxCreate() : nullptr;
  CPreviewView* view = ctx ? new (std::nothrow) CPreviewView(ctx, height) : nullptr;
  if (record && view == nullptr) {
    CtxFree(ctx);
    ok = false;
    ReportNoMemoryAt(__FILE__, __LINE__);
  }
  int ran = 0;
  if (view) {
    hidden->m_bAutoDelete = FALSE;
    hidden->AttachRecord(record);
    hidden->AddView(view);
    CImageDocument* oldDocument = document;
    tool->OnDetach();
    tool->OnAttachView(view);
    document = hidden;
    MoveTo({bounds.x0, bounds.bottom});
    ran = Run(RUN_NO_PUSH);
    tool->m_makesUndo = 0;
    // A run that went through left the view already.
    if (tool->m_view) tool->OnDetach();
    // The tool forgets the preview's view, which goes now; it goes onto the document's view
    // when it next runs.
    if (tool->IsKindOf(RUNTIME_CLASS(CToolBase))) static_cast<CToolBase*>(tool)->OnViewReleased();
    document = oldDocument;
    delete view;
  }
  restore();
  if (hidden) {
    hidden->record = nullptr;
    record->document = nullptr;
    delete hidden;
  }
  if (record) {
    // The image and its palette go back to the caller; the record frees the rest.
    if (record->palette == image->palette) {
      record->palette = nullptr;
      image->flags = (image->flags & ~IMG_FLAG_PALETTE_NOT_OWNED) | paletteFlag;
    }
    record->objects->bitmap = nullptr;
    DocFree(&record);
  }
  if (ran) return image;
  ImgFree(image);
  return nullptr;
}
