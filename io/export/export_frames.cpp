#include "io/export/export_frames.h"

#include "document/doc_record.h"
#include "document/frame_seq.h"
#include "document/object_node.h"
#include "document/render.h"
#include "document/temp_image.h"
#include "io/export/export_serialize.h"
#include "io/filter/filter_request.h"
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
  if (seq->partial) {
    r->errorCode = FLT_ERR_NO_FORMAT;
    return 0;
  }
  r->pageCount = seq->frameCount;
  if (seq->info) {
    r->flags |= FRQ_FRAME_INFO;
    r->frameInfo = seq->info;
  }
  DocRecord* owner = record->document ? record : nullptr;
  const double span = 100.0 / seq->frameCount;
  ImageHeader* current = shown ? shown : record->objects->bitmap;
  // Objects lie over every frame, as over the one shown.
  const bool objects = record->objects->next != nullptr;
  ImageHeader* work = nullptr;
  int ok = 1;
  for (int32_t index = 0; ok && index < seq->frameCount; ++index) {
    ExportProgress progress = {owner, span * index, span, span};
    const int32_t page = index + 1;
    if (index == seq->current) {
      ok = ExportWriteImage(r, &progress, current, FPK_IMAGE, page);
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
    ok = ok && ExportWriteImage(r, &progress, written, FPK_IMAGE, page);
    TempImageFree(&frame, &file, &view);
  }
  ImgFree(work);
  r->frameInfo = nullptr;
  return ok;
}
