#include "io/export/export_frames.h"

#include "document/doc_record.h"
#include "document/frame_seq.h"
#include "document/object_node.h"
#include "document/temp_image.h"
#include "io/export/export_serialize.h"
#include "io/filter/filter_request.h"
#include "platform/base/types.h"
#include "raster/image.h"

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
    if (!ok) r->errorCode = FLT_ERR_MEMORY;
    ok = ok && ExportWriteImage(r, &progress, frame, FPK_IMAGE, page);
    TempImageFree(&frame, &file, &view);
  }
  r->frameInfo = nullptr;
  return ok;
}
