#include "io/export/export_frames.h"

#include "document/doc_record.h"
#include "document/frame_seq.h"
#include "document/object_node.h"
#include "document/render.h"
#include "document/temp_image.h"
#include "foundation/memory/memory.h"
#include "io/export/export_serialize.h"
#include "io/filter/filter_api.h"
#include "io/filter/filter_request.h"
#include "io/import/import_run.h"
#include "io/import/import_steps.h"
#include "platform/base/codepage.h"
#include "platform/base/types.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"

namespace {

// The frame with the record's objects drawn over it, into a work image like the frame (made at
// the first call and reused): the base node shows the frame while the record is drawn. Null
// when the image cannot be made or drawn.
ImageHeader* WithObjects(DocRecord* record, ImageHeader* frame, ImageHeader** work) {
  if (*work == nullptr) {
    PaletteRec* palette = frame->palette ? PalCopy(frame->palette) : nullptr;
    if (frame->palette && palette == nullptr) return nullptr;
    *work = palette ? ImgCreatePaletted(palette, frame->width, frame->height, 8, 1, frame->resolutionX,
                                        frame->resolutionY, IMG_STORE_TILES, nullptr, nullptr)
                    : ImgCreate(frame->type, frame->width, frame->height, frame->resolutionX, frame->resolutionY,
                                IMG_STORE_TILES, nullptr, nullptr);
    if (*work == nullptr) {
      PalFree(palette);
      return nullptr;
    }
    if (palette) (*work)->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
  }
  ObjectNode* base = record->objects;
  ImageHeader* own = base->bitmap;
  base->bitmap = frame;
  const int drawn = DocRender(*work, 0, 0, record, nullptr, DOC_RENDER_VISIBLE | DOC_RENDER_FULL_COLOR, DOC_BACK_PAPER);
  base->bitmap = own;
  return drawn ? *work : nullptr;
}

}  // namespace

int ExportFrames(DocRecord* record, FilterRequest* r, ImageHeader* shown) {
  FrameSeq* seq = record->frames;
  const int32_t first = seq->firstNumber, held = seq->frameCount;
  const int32_t end = seq->rangeMark, total = seq->rangeTotal;
  // The held frames stand for the file's frames first .. end.
  if (first < 1 || end < first - 1 || end > total) {
    r->errorCode = FLT_ERR_NO_FORMAT;
    return 0;
  }
  r->pageCount = total + first - end + held - 1;
  r->frameDelay = seq->frameDelay;
  if (seq->info) {
    r->flags |= FRQ_FRAME_INFO;
    r->frameInfo = seq->info;
  }
  DocRecord* owner = record->document ? record : nullptr;
  const double span = 100.0 / r->pageCount;
  // The frames not held come from the record's file, as it stays until the new one is whole.
  char name[sizeof record->fileName];
  lstrcpynA(name, record->fileName, sizeof name);
  FilterRequest source = {};
  source.size = sizeof source;
  source.fileName = name;
  source.flags = IMPORT_FLAGS;
  ImportState reading = {nullptr, &source, nullptr, nullptr};
  const bool whole = first == 1 && end == total;
  int32_t page = 1;
  auto fromFile = [&](int32_t number) {
    ExportProgress progress = {owner, span * (page - 1), span, span};
    ImageHeader* frame = ImportBeginPage(&source, number) ? ImportReadImage(&reading) : nullptr;
    if (frame == nullptr) {
      // Told as the read of the record's file that failed.
      if (source.errorCode == 0) source.errorCode = FLT_ERR_MEMORY;
      r->errorCode = source.errorCode;
      MemFree(r->errorText);
      r->errorText = FilterErrorText(&source, 1);
      return 0;
    }
    const int written = ExportWriteImage(r, &progress, frame, FPK_IMAGE, page++);
    ImgFree(frame);
    return written;
  };

  ImageHeader* current = shown ? shown : record->objects->bitmap;
  // Objects lie over every frame, as over the one shown.
  const bool objects = record->objects->next != nullptr;
  ImageHeader* work = nullptr;
  int ok = 1;
  for (int32_t number = 1; ok && number < first; ++number) ok = fromFile(number);
  for (int32_t index = 0; ok && index < held; ++index) {
    ExportProgress progress = {owner, span * (page - 1), span, span};
    if (index == seq->current) {
      ok = ExportWriteImage(r, &progress, current, FPK_IMAGE, page++);
      continue;
    }
    // The other frames are read from their stores beside the one the record shows.
    HANDLE file = 0;
    void* view = nullptr;
    ImageHeader* frame = nullptr;
    ok = TempImageRead(nullptr, seq->frameBlocks[index], &file, &view, &frame);
    ImageHeader* written = ok && objects ? WithObjects(record, frame, &work) : frame;
    if (!ok || written == nullptr) {
      r->errorCode = FLT_ERR_MEMORY;
      ok = 0;
    }
    ok = ok && ExportWriteImage(r, &progress, written, FPK_IMAGE, page++);
    TempImageFree(&frame, &file, &view);
  }
  for (int32_t number = end + 1; ok && number <= total; ++number) ok = fromFile(number);
  if (!whole) FltEnd(&source);
  FreeRequestBlocks(&source);
  ImgFree(work);
  r->frameInfo = nullptr;
  return ok;
}

void ExportFramesSaved(FrameSeq* seq, int32_t pageCount) {
  seq->rangeMark = seq->firstNumber + seq->frameCount - 1;
  seq->rangeTotal = pageCount;
}
