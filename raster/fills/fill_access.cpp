/*
 * Copies fill records, gives checked access to single stops, and builds a context that paints
 * white. Access to a stop or position goes through one index test, which also covers a null fill.
 * Copies are shallow: image and texture data are shared with the source fill and must outlive
 * both.
 */
#include "raster/fills/fill_access.h"

#include <algorithm>

#include "raster/draw_context.h"
#include "raster/fill.h"

namespace {

constexpr ColorRec kWhite = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {255, 255, 255, 0}};
constexpr ColorRec kBlack = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 0, 0, 0}};

bool InRange(const FillRec* fill, uint32_t index) { return fill && index < fill->stopCount; }

}  // namespace

FillRec* ImgFillCopy(const FillRec* fill) {
  if (!fill) return nullptr;
  // Only the first stopCount stops and positions are carried over; the rest of the copy's arrays
  // stay zero.
  FillRec* copy = ImgFillCreate(fill->kind, fill->steps, fill->stopCount, fill->stops,
                                fill->positions, &fill->color1, &fill->color2, fill->angle,
                                fill->centerX, fill->centerY, fill->edgePad, fill->image,
                                fill->textureProc, fill->fillRule);
  if (!copy) return nullptr;
  // The setter stores only what the kind uses; a copy keeps the rest as well.
  copy->angle = fill->angle;
  // For example, a linear fill may still hold an image from an earlier kind; creation alone would
  // leave the copy's image null.
  copy->edgePad = fill->edgePad;
  copy->centerX = fill->centerX;
  copy->centerY = fill->centerY;
  copy->image = fill->image;
  copy->midpoint = fill->midpoint;
  copy->textureData = fill->textureData;
  return copy;
}

void ImgFillGetStop(ColorRec* out, const FillRec* fill, uint32_t index) {
  if (out && InRange(fill, index)) *out = fill->stops[index];
}

void ImgFillSetStop(ColorRec* previous, FillRec* fill, const ColorRec* color, uint32_t index) {
  // `previous` and `color` must be different records: if they were one, the old stop would be
  // written over the new colour and then stored back.
  if (previous) previous->model = CLR_NONE;
  if (!color || !InRange(fill, index)) return;
  if (previous) *previous = fill->stops[index];
  fill->stops[index] = *color;
}

int64_t ImgFillGetStopPos(const FillRec* fill, uint32_t index) {
  // The wider result keeps -1 apart from each 32-bit position, 4294967295 included.
  return InRange(fill, index) ? int64_t{fill->positions[index]} : -1;
}

int64_t ImgFillSetStopPos(FillRec* fill, uint32_t position, uint32_t index) {
  if (!InRange(fill, index)) return -1;
  const int64_t old = fill->positions[index];
  fill->positions[index] = position;
  return old;
}

int32_t ImgFillSetMidpoint(FillRec* fill, int32_t value) {
  // The same value that a new fill starts with.
  if (!fill) return 50;
  const int32_t old = fill->midpoint;
  fill->midpoint = std::clamp(value, 0, 100);
  return old;
}

DrawContext* CtxCreateWhiteFill(const DrawContext* context) {
  if (!context) return nullptr;
  DrawContext* white = CtxCreate();
  if (!white) return nullptr;
  const FillRec* own = CtxGetFill(context);
  // One stop without a positions array gets position 0. Both tolerances are black.
  FillRec* fill = ImgFillCreate(FILL_UNIFORM, 1, 1, &kWhite, nullptr, &kBlack, &kBlack, 0, 0, 0,
                                0, nullptr, nullptr, own ? own->fillRule : 0);
  if (!fill) {
    CtxFree(white);
    return nullptr;
  }
  // The context came with a default fill, which the setter hands back; it is freed here, and the
  // new fill now belongs to the context.
  ImgFillFree(CtxSetFill(white, fill));
  return white;
}
