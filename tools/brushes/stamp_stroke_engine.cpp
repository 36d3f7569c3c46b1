/*
 * Stamps single cells of a picture sheet into the target. Setup loads and scales the sheet through
 * PrepareSheet, makes a full cell the nib and only then runs the base's Setup, which it skips when
 * the sheet or a mask cannot be had. For each dab ChooseFrame gives a frame number, and PaintDab
 * turns it into a cell of the sheet, joins the cell's mask with the dab's and composites the cell.
 * The scaled sheet may be the tool state's own image, which decides how it is freed and why its
 * mask is put back after use.
 */
#include "tools/brushes/stamp_stroke_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/merge_names.h"
#include "document/selection.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/masks/mask_utils.h"
#include "raster/nib_rec.h"
#include "tools/brushes/dab_paint.h"
#include "tools/brushes/nib_shapes.h"
#include "tools/tool_base.h"
#include "tools/tool_images.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CImageStampStrokeEngine, CDabStrokeEngine)

namespace {

inline constexpr UINT STR_STAMP_TOO_LARGE = 2080;
inline constexpr UINT STR_STAMP_SCALING = 34760;  // ID_STR_STAMP_SCALING
inline constexpr int RESAMPLE_SMOOTH = 2;

int Round(double value) { return int(std::lround(value)); }

}  // namespace

CImageStampStrokeEngine::~CImageStampStrokeEngine() {
  FreeScaledSheet();
  ImgFree(m_cellMask);
}

void CImageStampStrokeEngine::FreeScaledSheet() {
  // Unscaled, m_scaledSheet is the same pointer as m_sheet and belongs to the tool state. The test
  // needs the old m_sheet, so this must run before m_sheet is replaced.
  if (m_scaledSheet != m_sheet) ImgFree(m_scaledSheet);
  m_scaledSheet = nullptr;
}

void CImageStampStrokeEngine::Setup(ToolState* s) {
  if (s == nullptr || !PrepareSheet(s)) return;
  ImageHeader* cell = NibMaskCreate(m_scaledCellWidth, m_scaledCellHeight);
  if (cell == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return;
  }
  ImgFill(cell, 255);
  // The state takes the new cell and hands back the nib image it held, which is freed here.
  ImgFree(ToolStateSetNibImage(s, cell));
  ToolStateSetSize(s, std::max(m_scaledCellWidth, m_scaledCellHeight));
  m_mergeModeId = s->nib.mergeModeId;
  CDabStrokeEngine::Setup(s);
}

void CImageStampStrokeEngine::Release() {
  // The scaled sheet is kept, so a later Setup with the same sheet and size need not resample.
  ImgFree(m_cellMask);
  m_cellMask = nullptr;
  CDabStrokeEngine::Release();
}

int CImageStampStrokeEngine::PrepareSheet(ToolState* s) {
  if (s->image34531 == nullptr) Image34531Load(s, 0);
  if (s->image34531 == nullptr) return 0;
  if (s->presetChanged || m_sheet != s->image34531) {
    FreeScaledSheet();
    m_sheet = s->image34531;
    // Counts from a settings file: a sheet has at least one cell of at least a pixel.
    m_columns = std::clamp(s->stampColumns, 1, m_sheet->width);
    m_rows = std::clamp(s->stampRows, 1, m_sheet->height);
    // Integer division: 100 pixels in 3 columns give cells of 33 and leave one pixel unused.
    m_cellWidth = m_sheet->width / m_columns;
    m_cellHeight = m_sheet->height / m_rows;
    if (s->stampNoScaling) {
      m_scaledSheet = m_sheet;
      m_scaledCellWidth = m_cellWidth;
      m_scaledCellHeight = m_cellHeight;
    } else {
      ScaleSheet(s, 1);
    }
    s->nib.nibShape = NIB_IMAGE;
    s->nib.roundness = 100;
    s->nib.angle = 0;
    s->nib.antiAlias = 0;
    s->nib.softness = 0;
    s->nib.textureCoreDepth = s->nib.textureEdgeDepth = 0;
    s->presetChanged = 0;
  } else if (!s->stampNoScaling) {
    ScaleSheet(s, 0);
  }
  const int frames = m_rows * m_columns;
  m_firstFrame = std::clamp(s->stampFirst, 1, frames);
  // Held to at least the first frame, so the span in ChooseFrame is never negative: first 5 and
  // last 3 give 5..5.
  m_lastFrame = std::clamp(s->stampLast, m_firstFrame, frames);
  m_selectionMode = s->stampMode;
  m_nextFrame = m_firstFrame;
  ImgFree(m_cellMask);
  m_cellMask = NibMaskCreate(m_scaledCellWidth, m_scaledCellHeight);
  if (m_cellMask == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return 0;
  }
  return 1;
}

void CImageStampStrokeEngine::ScaleSheet(ToolState* s, int forced) {
  const int size = ToolStateGetSize(s);
  if (!forced && m_scaledSheet && size == std::max(m_scaledCellWidth, m_scaledCellHeight)) return;
  CToolView* view = m_owner ? static_cast<CToolView*>(m_owner->m_view) : nullptr;
  CImageDocument* doc = view ? view->GetImageDocument() : nullptr;
  const bool status = doc == nullptr || !doc->IsBusy();
  if (status) ToolShell().statusText(ResLoadString(STR_STAMP_SCALING));
  FreeScaledSheet();
  const int larger = std::max(m_cellWidth, m_cellHeight);
  // A cell of 100 x 40 at size 50 gets f = 0.5 and becomes 50 x 20. With f = 1 scaled stays false,
  // so the sheet itself is used, without the warning.
  const double f = double(size) / larger;
  bool scaled = false;
  if (f != 1) {
    m_scaledCellWidth = std::max(1, Round(m_cellWidth * f));
    m_scaledCellHeight = std::max(1, Round(m_cellHeight * f));
    scaled = MakeScaledSheet();
  }
  if (!scaled) {
    m_scaledSheet = m_sheet;
    m_scaledCellWidth = m_cellWidth;
    m_scaledCellHeight = m_cellHeight;
    if (f != 1) {
      ToolStateSetSize(s, larger);
      ToolStateNotify(1);
      FrameWarning(ResLoadString(STR_STAMP_TOO_LARGE));
    }
  }
  if (status) ToolShell().statusText("");
}

bool CImageStampStrokeEngine::MakeScaledSheet() {
  const int w = m_columns * m_scaledCellWidth, h = m_rows * m_scaledCellHeight;
  // 8 columns of 640 make 5120 and are refused; 4999 on a side still passes.
  if (w >= STAMP_SHEET_MOST || h >= STAMP_SHEET_MOST) return false;
  CToolView* view = m_owner ? static_cast<CToolView*>(m_owner->m_view) : nullptr;
  const DocRecord* record = view ? view->GetRecord() : nullptr;
  const ImageHeader* like =
      record && record->objects && record->objects->bitmap ? record->objects->bitmap : m_sheet;
  ImageHeader* sheet = CreateImageLike(like, w, h);
  ImageHeader* mask = NibMaskCreate(w, h);
  if (sheet == nullptr || mask == nullptr) {
    ImgFree(sheet);
    ImgFree(mask);
    ReportNoMemoryAt(__FILE__, __LINE__);
    return false;
  }
  // The cells lie from the bottom left of the sheet; what is left over at the top and right is
  // no cell's.
  const RectL from = RectOfBox(0, 0, m_columns * m_cellWidth, m_rows * m_cellHeight);
  // Both boxes hold whole cells only, so cell borders fall on multiples of the scaled cell size,
  // which is how PaintDab finds a cell.
  const RectL to = RectOfBox(0, 0, w, h);
  DrawContext* ctx = CtxCreate();
  if (ctx) CtxSetResampleMode(ctx, RESAMPLE_SMOOTH);
  ImgComposite(ctx, sheet, 0, 0, w, h, &to, m_sheet, 0, 0, m_sheet->width, m_sheet->height,
               &from, COMP_PLAIN);
  if (ImageHeader* sheetMask = ImgGetMask(m_sheet))
    ImgComposite(ctx, mask, 0, 0, w, h, &to, sheetMask, 0, 0, sheetMask->width,
                 sheetMask->height, &from, COMP_PLAIN);
  else
    ImgFill(mask, 255);
  if (ctx) CtxFree(ctx);
  ImgSetMask(nullptr, nullptr, sheet, mask, nullptr);
  m_scaledSheet = sheet;
  return true;
}

void CImageStampStrokeEngine::BeginStroke(CToolBase* tool, DocRecord* source, DocRecord* target) {
  // Otherwise the first dab would take its direction from where the last stroke ended.
  m_directionStarted = 0;
  CDabStrokeEngine::BeginStroke(tool, source, target);
}

int CImageStampStrokeEngine::ChooseFrame(POINT source) {
  const int span = m_lastFrame - m_firstFrame;
  int a = m_firstFrame;
  switch (m_selectionMode) {
    case STAMP_SEQUENCE:
      a = m_nextFrame;
      // With frames 2..4 the order is 2, 3, 4, 2. BeginStroke does not reset m_nextFrame, so the
      // sequence runs on into the next stroke until PrepareSheet sets it again.
      m_nextFrame = a >= m_lastFrame ? m_firstFrame : a + 1;
      break;
    case STAMP_DIRECTION: {
      double angle = std::atan2(double(source.y - m_directionY), double(source.x - m_directionX)) *
                     180 / M_PI;
      if (angle < 0) angle += 360;
      // Frames 1..9 have a span of 8, so 45 degrees a step: 90 degrees gives frame 3, and 350
      // rounds up to frame 9. The first and last frames thus share the direction around angle 0. A
      // point that has not moved counts as angle 0.
      if (span > 0) a = m_firstFrame + Round(angle / (360.0 / span));
      m_directionX = source.x;
      m_directionY = source.y;
      break;
    }
    default:
      if (span > 0) a = m_firstFrame + std::rand() % (span + 1);
      break;
  }
  return a;
}

void CImageStampStrokeEngine::PaintDab(POINT source, const RectL&, POINT, const RectL& targetRect,
                                       ImageHeader* mask, const RectL& maskRect, int) {
  if (m_scaledSheet == nullptr || m_cellMask == nullptr || m_target == nullptr) return;
  if (m_selectionMode == STAMP_DIRECTION && !m_directionStarted) {
    // The first position only sets where the direction is measured from.
    m_directionX = source.x;
    m_directionY = source.y;
    m_directionStarted = 1;
    return;
  }
  const int a = ChooseFrame(source);
  // Frames count from 1, left to right from the top row, while y counts from the bottom. With 4
  // columns and 3 rows, frame 5 is column 0 with y one cell up, and frame 4 is column 3 in the top
  // row, two cells up.
  const int column = a % m_columns == 0 ? m_columns - 1 : a % m_columns - 1;
  const int x = m_scaledCellWidth * column;
  const int y = (m_rows - 1 - (a - 1) / m_columns) * m_scaledCellHeight;
  const int w = m_scaledCellWidth, h = m_scaledCellHeight;
  MarkChanged(targetRect);
  // The cell's own mask where the dab mask lets it through.
  if (ImageHeader* sheetMask = ImgGetMask(m_scaledSheet))
    ImgComposite(nullptr, m_cellMask, 0, 0, w, h, nullptr, sheetMask, x, y, w, h, nullptr,
                 COMP_PLAIN);
  else
    ImgFill(m_cellMask, 255);
  ImgMergeRect(nullptr, m_cellMask, 0, 0, mask, maskRect.x0, maskRect.bottom, w, h, 0);
  ImageHeader* previous = nullptr;
  RectL previousRect;
  const RectL cell = RectOfBox(x, y, w, h);
  ImgSetMask(&previous, &previousRect, m_scaledSheet, m_cellMask, &cell);
  const uint32_t flags = DAB_COMPOSITE_FLAGS | uint32_t(MergeModeFromStringId(m_mergeModeId));
  const int dw = std::min(w, RectWidth(maskRect)), dh = std::min(h, RectHeight(maskRect));
  if (ObjectNode* node = DocActiveObjectNode(m_target)) {
    ImgCompositeMasked(m_ctx, node->bitmap, targetRect.x0 - node->rect.x0,
                       targetRect.bottom - node->rect.bottom, dw, dh, node->nodeMask, 0,
                       m_scaledSheet, x, y, flags);
  } else {
    // The origin is where the sheet's corner must lie for the cell to land on the target: target x
    // 100 and cell x 40 give 60.
    const POINT origin = {targetRect.x0 - x, targetRect.bottom - y};
    DabCompositeInto(m_ctx, m_target, m_scaledSheet, origin,
                     RectOfBox(targetRect.x0, targetRect.bottom, dw, dh), flags);
  }
  // Without this the next dab would read m_cellMask as the sheet's own mask, and an unscaled sheet
  // would leave the tool state's image with a mask this engine owns.
  ImgSetMask(nullptr, nullptr, m_scaledSheet, previous, &previousRect);
}
