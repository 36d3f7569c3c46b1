/*
 * Runs an effect from the document's composite into a separate result image and brings that back
 * into the document with undo data. Do decides between three ways: a result handed in already is
 * only written back, an exchange swaps tiles with the base bitmap and keeps the old ones for undo,
 * and otherwise PrepareArea comes first and each band is written through the mask. ForEachBand
 * cuts the area on the composite's tile rows and applies the effect once a band. sourceDesc lasts
 * for one run, and resultImage is gone when Do returns.
 */
#include "effects/source_effect.h"

#include <algorithm>
#include <new>

#include "document/commands/apply_masked.h"
#include "document/commands/effect_undo.h"
#include "document/commands/rect_undo.h"
#include "document/composite.h"
#include "document/doc_info.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "effects/effect_checks.h"
#include "effects/effect_progress.h"
#include "effects/engine/fx_run.h"
#include "raster/cache/tile.h"
#include "raster/cache/tile_exchange.h"
#include "raster/draw_context.h"
#include "raster/image.h"

IMPLEMENT_DYNAMIC(CSourceEffectCommand, CEffectCommand)

namespace {

// Whether the image is one CreateImageLike(like, width, height) could have made: tiled on the
// same grid, of the same type, bits, planes and resolution, sharing no palette and carrying no
// mask or coverage record.
bool FitsResult(const ImageHeader* image, const ImageHeader* like, int32_t width, int32_t height) {
  return ImgIsTiled(image) && image->width == width && image->height == height &&
         image->type == like->type && image->bitsPerPixel == like->bitsPerPixel &&
         image->planes == like->planes && image->resolutionX == like->resolutionX &&
         image->resolutionY == like->resolutionY && image->tileWidth == like->tileWidth &&
         image->tileHeight == like->tileHeight && !image->palette && !like->palette &&
         !image->mask && !image->transparency;
}

}  // namespace

CSourceEffectCommand::CSourceEffectCommand(CImageDocument* doc, UINT id)
    : CEffectCommand(doc, id), sourceType(EffectBaseType(doc)) {
  tiled = 1;
}

// Covers a command destroyed with a descriptor still set; EndApply clears the pointer after
// freeing, so a descriptor is not freed twice.
CSourceEffectCommand::~CSourceEffectCommand() { FxFree(sourceDesc); }

void CSourceEffectCommand::BlockSize(const RectL& area, int32_t* width, int32_t* height) const {
  *width = RectWidth(area);
  *height = RectHeight(area);
  const ImageHeader* composite = Record()->composite;
  // The image need be no higher than one band: with tiles 256 high and 4 rows a band, an area 3000
  // high gets 1024, while one 700 high keeps 700.
  if (tiled && composite && composite->tileHeight > 0) {
    *height = int32_t(std::min<int64_t>(*height,
                                        int64_t{composite->tileHeight} * TileRowsPerBand(area)));
  }
}

bool CSourceEffectCommand::ResultTilesHandedOver(const RectL& area) const {
  const DocRecord* record = Record();
  const ObjectNode* base = record->objects;
  const ImageHeader* bitmap = base->bitmap;
  const ImageHeader* composite = record->composite;
  // With one editable object and the base editable, the base is the sole target. Only the area's
  // start is tested against the grid; where it ends matters to ResultExchanged.
  return !record->floating && !record->mask && base->editable && DocCountEditable(record) == 1 &&
         ImgIsTiled(bitmap) && !bitmap->mask && !bitmap->transparency && bitmap->tileWidth > 0 &&
         bitmap->tileHeight > 0 && bitmap->tileWidth == composite->tileWidth &&
         bitmap->tileHeight == composite->tileHeight && area.x0 % bitmap->tileWidth == 0 &&
         area.bottom % bitmap->tileHeight == 0;
}

int32_t CSourceEffectCommand::TileRowsPerBand(const RectL& area) const {
  const DocRecord* record = Record();
  const ImageHeader* composite = record->composite;
  if (ResultTilesHandedOver(area)) return std::max(composite->tilesDown, 1);
  // Bits are rounded up to whole bytes, so a 1-bit pixel counts as one. An area 4096 wide at 32
  // bits with tiles 256 high gives 4096 * 4 * 256 = 4 MiB a row, so 16 rows a band; a row over the
  // limit still makes a band of one.
  const int64_t rowBytes = int64_t{RectWidth(area)} *
                           ((record->objects->bitmap->bitsPerPixel + 7) / 8) *
                           std::max(composite->tileHeight, 1);
  return int32_t(std::clamp<int64_t>(SOURCE_BAND_BYTES / std::max<int64_t>(rowBytes, 1), 1,
                                     std::max(composite->tilesDown, 1)));
}

bool CSourceEffectCommand::ResultExchanged(const RectL& area) const {
  if (!ResultTilesHandedOver(area) || !RectEqual(&area, &workRect)) return false;
  const ObjectNode* base = Record()->objects;
  const ImageHeader* bitmap = base->bitmap;
  // Coordinates are inclusive. In a bitmap 1000 wide with tiles of 256, an area may end at 511, a
  // tile's last column, or at 999, the bitmap's; one ending at 600 would take in part of a tile.
  const auto endsOnGrid = [](int32_t last, int32_t size, int32_t tile) {
    return last == size - 1 || (last + 1) % tile == 0;
  };
  return base->rect.x0 == 0 && base->rect.bottom == 0 &&
         endsOnGrid(area.x1, bitmap->width, bitmap->tileWidth) &&
         endsOnGrid(area.top, bitmap->height, bitmap->tileHeight);
}

ImageHeader* CSourceEffectCommand::ReleaseAreaUndo(const RectL& area, bool reuse) {
  CUndoRecord* released = nullptr;
  ReleaseUndo(reuse ? &released : nullptr);
  DocAddDirtyRect(Record(), &area);
  // The area's image of the base alone: an exchange's, or a capture's of its one target.
  ImageHeader** kept = nullptr;
  if (auto* exchanged = dynamic_cast<CRectUndo*>(released)) kept = &exchanged->areaImage;
  if (auto* captured = dynamic_cast<CTargetAreaUndo*>(released);
      captured && captured->parts.size() == 1 && !captured->parts[0].floating) {
    kept = &captured->parts[0].pixels;
  }
  ImageHeader* pixels = nullptr;
  if (kept && *kept &&
      FitsResult(*kept, Record()->objects->bitmap, RectWidth(area), RectHeight(area))) {
    // Ownership passes to the caller, so the record's pointer is cleared before the record is
    // deleted.
    pixels = *kept;
    *kept = nullptr;
  }
  delete released;
  return pixels;
}

int CSourceEffectCommand::ExchangeResult(const RectL& area) {
  ImageHeader* bitmap = Record()->objects->bitmap;
  if (!ImgExchangeTiles(bitmap, area, resultImage)) {
    // The capture has to come before PutResult writes, or undo would hold the new pixels.
    return MakeAreaUndo(nullptr, area) ? PutResult(area) : EFFECT_FAILED;
  }
  auto* kept = new (std::nothrow)
      CRectUndo(document, nullptr, UINT(textId), area, UNDO_CAPTURE_AREA, resultImage, nullptr);
  if (!kept) {
    // A second exchange reverses the first: the document gets its old tiles back when no record
    // can hold them.
    ImgExchangeTiles(bitmap, area, resultImage);
    DocNoMemory();
    return EFFECT_FAILED;
  }
  // The record owns the area's old pixels now; it keeps them, being of the area's size.
  resultImage = nullptr;
  return KeepPending(kept) ? EFFECT_DONE : EFFECT_FAILED;
}

bool CSourceEffectCommand::HandedResult(int32_t width, int32_t height) const {
  return resultImage && resultImage->width == width && resultImage->height == height;
}

int CSourceEffectCommand::PutResult(const RectL& rect) {
  return DocApplyMasked(Record(), resultImage, &rect, 0, 0) ? EFFECT_DONE : EFFECT_FAILED;
}

int CSourceEffectCommand::ForEachBand(const RectL& area,
                                      const std::function<int(const RectL& block)>& apply) {
  DocRecord* record = Record();
  const ImageHeader* composite = record->composite;
  if (RectIsEmpty(&area)) return EFFECT_DONE;
  const int32_t rowHeight = composite->tileHeight > 0 ? composite->tileHeight : composite->height;
  const int32_t bandRows = TileRowsPerBand(area);
  // Bands follow the composite's grid, not the area's start. An area from 100 to 999 with tiles
  // 256 high and 2 rows a band spans rows 0 to 3, which makes (3 - 0) / 2 + 1 = 2 bands, 100 to
  // 511 and 512 to 999, each with half of the progress.
  const int32_t first = area.bottom / rowHeight, last = area.top / rowHeight;
  DocSetProgressSpan(record, 100.0 / ((last - first) / bandRows + 1));
  for (int32_t row = first; row <= last; row += bandRows) {
    const RectL block = {area.x0, std::min(area.top, (row + bandRows) * rowHeight - 1), area.x1,
                         std::max(area.bottom, row * rowHeight)};
    const int result = apply(block);
    if (result != EFFECT_DONE) return result;
    DocAdvanceProgress(record, DocGetProgressSpan(record));
  }
  return EFFECT_DONE;
}

int CSourceEffectCommand::Do() {
  DocRecord* record = Record();
  DrawContext* ctx = CtxCreate();
  if (!ctx) return EndDo(EFFECT_NO_MEMORY);
  const int result = [&] {
    // The image and the composite report their own failures.
    if (!DocBuildComposite(record, 1) || !record->composite) return int(EFFECT_FAILED);
    ImageHeader* composite = record->composite;
    RectL area;
    RectIntersect(&area, &editBounds, &workRect);
    const bool handed = HandedResult(RectWidth(area), RectHeight(area));
    const bool exchange = !handed && ResultExchanged(area);
    ImageHeader* reused = exchange ? ReleaseAreaUndo(area, FillsTarget()) : nullptr;
    if (!exchange && !PrepareArea()) {
      return int(EFFECT_FAILED);
    }
    // A dialog hands the result of the whole area, also when the work goes by rows of tiles.
    if (handed) {
      EffectProgressBegin(ctx, record, 100);
      return PutResult(area);
    }
    ImgFree(resultImage);
    ImgFree(workMask);
    workMask = nullptr;
    int32_t width, height;
    BlockSize(area, &width, &height);
    resultImage = reused ? reused : CreateImageLike(record->objects->bitmap, width, height);
    if (!resultImage) return int(EFFECT_FAILED);
    const int began = BeginApply();
    if (began != EFFECT_DONE) return began;
    RectL composed;
    RectOfImage(&composed, composite);
    const auto apply = [&](const RectL& part) {
      if (part.bottom > area.bottom && !ImgRenewTiles(resultImage)) return int(EFFECT_NO_MEMORY);
      // The destination rect is sized by the part, so a last band 488 high fills rows 0 to 487 of
      // an image 512 high.
      EffectTarget target = {composite, part, workRect, composed, resultImage,
                             {0, RectHeight(part) - 1, RectWidth(part) - 1, 0}, {}, 0, {}, 0};
      const int applied = ApplyToTarget(ctx, &target);
      if (applied != EFFECT_DONE) return applied;
      // An exchange needs the whole area in one part. That holds because TileRowsPerBand answers
      // every tile row when ResultTilesHandedOver is true, which ResultExchanged requires.
      return exchange ? ExchangeResult(part) : PutResult(part);
    };
    EffectProgressBegin(ctx, record, 100);
    return tiled ? ForEachBand(area, apply) : apply(area);
  }();
  // Runs on every way out of the lambda, also when it returned before BeginApply, so an override
  // has to cope with a null sourceDesc.
  EndApply();
  const bool done = EndDo(result);
  DocBuildComposite(record, compositeMode);
  EffectProgressEnd(ctx);
  CtxFree(ctx);
  ImgFree(resultImage);
  resultImage = nullptr;
  return done;
}

bool CSourceEffectCommand::FillsTarget() { return false; }

int CSourceEffectCommand::EndApply() {
  FxFree(sourceDesc);
  sourceDesc = nullptr;
  return CEffectCommand::EndApply();
}

int CSourceEffectCommand::ApplyToTarget(DrawContext* ctx, EffectTarget* target) {
  // Nothing in this class makes the descriptor; a derived class that keeps this method has to set
  // it before the first part is applied.
  if (!sourceDesc) return EFFECT_FAILED;
  FxProgress progress;
  return StepResult(FxRun(target->destination, target->source, &target->destinationRect,
                          &target->sourceRect, &target->bounds, sourceDesc,
                          EffectEngineProgress(ctx, Record(), &progress)));
}
