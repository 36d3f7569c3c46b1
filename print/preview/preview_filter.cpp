/*
 * Drops or recolours drawing calls on their way to the last device of a chain.
 * PrnInsertPreviewFilter links the filter in, the constructor turns the job's colour flags into
 * fields once, and the drawing methods consult those fields, so later changes to the flags have no
 * effect. Text is decided per group: BeginTextGroup sets textPasses, and the other text methods
 * follow it.
 */
#include "print/preview/preview_filter.h"

#include <algorithm>
#include <new>

#include "color/color_rec.h"
#include "foundation/memory/mem_block.h"
#include "print/print_job.h"
#include "render/fill_desc.h"

CPreviewFilterDevice::CPreviewFilterDevice(COutputDevice* owner, COutputDevice* nextDevice,
                                           const PrintJob* printJob)
    : CFilterDevice(owner, nextDevice), job(printJob) {
  const uint32_t flags = job->colorFlags;
  showImages = !(flags & COLOR_HIDE_IMAGES);
  showGraphics = !(flags & COLOR_HIDE_GRAPHICS);
  showText = !(flags & COLOR_HIDE_TEXT);
  textInBlack = (flags & COLOR_TEXT_IN_BLACK) ? 1 : 0;
  // Hidden text needs no black fill, so the block is made only when text is both shown and
  // blackened.
  if (!showText || !textInBlack) return;
  // Text in black needs its fill; without one the text keeps its own.
  void* data = nullptr;
  // The record is written through a FillDesc, so the block must hold at least that much even if
  // FillRecSize reports less.
  const size_t bytes = std::max<size_t>(FillRecSize(nullptr), sizeof(FillDesc));
  if (!MemBlockAllocLock(&blackFillBlock, &data, bytes)) {
    blackFillBlock = nullptr;
    textInBlack = 0;
    return;
  }
  auto* fill = static_cast<FillDesc*>(data);
  fill->kind = FILL_DESC_UNIFORM;
  fill->uniform.color = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  // This points into the locked block, which therefore has to stay allocated until the destructor.
  blackText.fill = fill;
}

CPreviewFilterDevice::~CPreviewFilterDevice() {
  if (blackFillBlock) MemBlockFree(blackFillBlock);
}

int32_t CPreviewFilterDevice::BeginTextGroup(StyleRec* style, const Matrix2D* matrix,
                                             const RectL* rect) {
  textPasses = 1;
  // Text without a fill is dropped in black mode, since handing on blackText would make it appear
  // as black text.
  if (!showText || (textInBlack && (!style || !style->fill))) {
    textPasses = 0;
    return 0;
  }
  return next->BeginTextGroup(textInBlack ? &blackText : style, matrix, rect);
}

// Forwarded only if the group's begin was, so the next device sees matching pairs.
int32_t CPreviewFilterDevice::EndTextGroup() { return textPasses ? next->EndTextGroup() : 0; }

int32_t CPreviewFilterDevice::SetCharAttributes(StyleRec* style, int32_t font, int32_t styleBits,
                                                int32_t size, int32_t angle) {
  if (!textPasses) return 0;
  // The style is replaced here as well, or a change of attributes inside the group would bring the
  // original colour back.
  return next->SetCharAttributes(textInBlack ? &blackText : style, font, styleBits, size, angle);
}

int32_t CPreviewFilterDevice::DrawCharCode(uint16_t code, const PointL* position) {
  return textPasses ? next->DrawCharCode(code, position) : 0;
}

int32_t CPreviewFilterDevice::DrawCharCodes(int32_t count, const uint16_t* codes,
                                            const PointL* positions) {
  return textPasses ? next->DrawCharCodes(count, codes, positions) : 0;
}

int32_t CPreviewFilterDevice::DrawPath(StyleRec* style, uint16_t count, const PointL* points,
                                       const uint8_t* types, const RectL* bounds, int32_t flag) {
  // Paths, polygons and polylines all hang on showGraphics; a dropped call returns 0.
  return showGraphics ? next->DrawPath(style, count, points, types, bounds, flag) : 0;
}

int32_t CPreviewFilterDevice::DrawImage(StyleRec* style, ImageRef* image, int32_t mode,
                                        const RectL* source, const Matrix2D* placement,
                                        const RectL* destination, intptr_t a, intptr_t b) {
  if (!showImages) return 0;
  return next->DrawImage(style, image, mode, source, placement, destination, a, b);
}

int32_t CPreviewFilterDevice::FillPolygonColor(const PointL* points, int32_t count,
                                               const ColorRec* color) {
  return showGraphics ? next->FillPolygonColor(points, count, color) : 0;
}

int32_t CPreviewFilterDevice::PolylineColor(const PointL* points, int32_t count,
                                            const ColorRec* color) {
  return showGraphics ? next->PolylineColor(points, count, color) : 0;
}

int32_t CPreviewFilterDevice::FillPathColor(const PointL* points, const uint8_t* types,
                                            int32_t count, const ColorRec* color) {
  return showGraphics ? next->FillPathColor(points, types, count, color) : 0;
}

int32_t CPreviewFilterDevice::StrokePathColor(const PointL* points, const uint8_t* types,
                                              int32_t count, const ColorRec* color) {
  return showGraphics ? next->StrokePathColor(points, types, count, color) : 0;
}

int PrnInsertPreviewFilter(COutputDevice* chain, const PrintJob* job) {
  COutputDevice* last = chain ? chain->DevPipelineLast() : nullptr;
  // For a chain A, B, T the filter goes between B and T. With T alone there is no previous device
  // to link from, and the result is 0.
  COutputDevice* before = last ? last->FindPrev() : nullptr;
  if (!before) return 0;
  auto* filter = new (std::nothrow) CPreviewFilterDevice(before, last, job);
  if (!filter) return 0;
  before->InsertAfter(filter);
  return 1;
}
