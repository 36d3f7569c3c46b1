/*
 * Answers a record's questions about its owning document by testing that there is one and then
 * calling through the table from DocHooksOf. A raster progress callback scales its value by the
 * base and span the document holds and hands it to Report, which picks the job found for that
 * document or else the status bar. Base and span are read anew at each callback, so they must be
 * set before the phase they describe begins.
 */
#include "document/doc_owner.h"

#include <cmath>
#include <cstdint>

#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_types.h"
#include "raster/cache/tile.h"
#include "raster/cache/tile_codec.h"
#include "raster/cache/tile_entry.h"
#include "raster/image_rec.h"

namespace {

int Report(const DocRecord* record, double value) {
  // Halves round away from zero: 42.5 is reported as 43.
  const int percent = int(std::lround(value));
  const DocHooks& hooks = DocHooksOf();
  if (record && record->document) {
    if (CBackgroundJob* job = hooks.findJob(record->document)) {
      return hooks.jobReport(job, percent, 0);
    }
  }
  return hooks.statusProgressStep(percent);
}

}  // namespace

int DocIsIdle(const DocRecord* record) {
  if (!record) return 0;
  if (!record->document) return 1;
  const DocHooks& hooks = DocHooksOf();
  CBackgroundJob* job = hooks.findJob(record->document);
  // A job that is found but does not run in a worker leaves the record idle.
  return job && hooks.jobInWorker(job) ? 0 : 1;
}

int DocIsBusy(const DocRecord* record) {
  return record && record->document ? DocHooksOf().isBusy(record->document) : 0;
}

int DocCheckCancel(const DocRecord* record) {
  const DocHooks& hooks = DocHooksOf();
  // A null record is not idle, so it skips the status bar and gets 0 from the next test.
  if (DocIsIdle(record) && hooks.statusProgressCancelled()) return 1;
  if (!record || !record->document) return 0;
  CBackgroundJob* job = hooks.findJob(record->document);
  return job && hooks.jobCancelled(job) ? 1 : 0;
}

CImageView* DocGetActiveView(const DocRecord* record) {
  // A record without document counts as idle too, hence the second test; for a null record the
  // first one already ends the expression.
  if (!DocIsIdle(record) || !record->document) return nullptr;
  return DocHooksOf().activeView(record->document);
}

void DocSetViewsState(const DocRecord* record, int value) {
  if (record && record->document) DocHooksOf().setViewsState(record->document, value);
}

void DocSetProgressBase(const DocRecord* record, double percent) {
  if (record && record->document) DocHooksOf().setProgressBase(record->document, percent);
}

double DocGetProgressBase(const DocRecord* record) {
  return record && record->document ? DocHooksOf().getProgressBase(record->document) : 0;
}

void DocSetProgressSpan(const DocRecord* record, double percent) {
  if (record && record->document) DocHooksOf().setProgressSpan(record->document, percent);
}

double DocGetProgressSpan(const DocRecord* record) {
  return record && record->document ? DocHooksOf().getProgressSpan(record->document) : 0;
}

void DocAdvanceProgress(const DocRecord* record, double percent) {
  // Moves the start only and leaves the span: base 20 advanced by 5 becomes 25.
  DocSetProgressBase(record, DocGetProgressBase(record) + percent);
}

void DocSetProgressMode(const DocRecord* record, int mode) {
  if (record && record->document) DocHooksOf().setProgressMode(record->document, mode);
}

int DocProgressCallback(int percent, void* data) {
  const auto* record = static_cast<const DocRecord*>(data);
  // With base 30 and span 40, a percent of 50 gives 30 + 40 * 50 / 100 = 50.
  return Report(record, DocGetProgressBase(record) + DocGetProgressSpan(record) * percent / 100);
}

int DocProgressCallbackPart(uint32_t done, uint32_t total, void* data) {
  const auto* record = static_cast<const DocRecord*>(data);
  // The cast keeps the fraction: 1 of 4 is 0.25, where integer division would give 0.
  const double part = total == 0 ? 1.0 : double(done) / total;
  return Report(record, DocGetProgressBase(record) + DocGetProgressSpan(record) * part);
}

void DocProgressShares(const DocRecord* record, double* baseShare, double* perObject,
                       double* perMask) {
  // The base node is not counted. Three nodes and a mask give two objects at 15 each, 10 for the
  // mask and 60 for the base.
  const int objects = DocCountObjects(record) - 1;
  const int masks = record->mask ? 1 : 0;
  // The objects share 30 percent, the masks 10; the base takes what they leave.
  const double objectsShare = objects > 0 ? 30 : 0;
  const double masksShare = masks > 0 ? 10 : 0;
  *baseShare = 100 - objectsShare - masksShare;
  *perObject = objects > 0 ? objectsShare / objects : 0;
  *perMask = masks > 0 ? masksShare / masks : 0;
}

DocTileLoad* DocGetTileLoad(const DocRecord* record) {
  return record && record->document ? DocHooksOf().tileLoad(record->document) : nullptr;
}

void DocTileLoadFree(DocTileLoad* load) {
  if (load == nullptr) return;
  TileCodecFree(load->tileCodec);
  load->tileCodec = nullptr;
  load->pendingTiles = 0;
  // The field is cleared before the release call, so code reached from it finds no request to
  // release again.
  FilterRequest* request = load->openRequest;
  load->openRequest = nullptr;
  if (request && load->release) load->release(request);
}

namespace {

void LoadSharedTiles(const ImageHeader* image) {
  if (image == nullptr || !ImgIsTiled(image) || image->tileRows == nullptr) return;
  for (int32_t r = 0; r < image->tilesDown; ++r)
    for (int32_t c = 0; c < image->tilesAcross; ++c) {
      TileRec* tile = &image->tileRows[r][c];
      const TileEntry* entry = tile->entry;
      // Skips tiles that do not come from the source or that no other image shares.
      if (entry == nullptr || !(entry->flags & TILE_FROM_SOURCE) || entry->shareCount == 0)
        continue;
      // The read lock brings the pixels in and is dropped at once; a tile whose lock fails is
      // passed over.
      if (TileLockForRead(tile)) TileUnlock(tile);
    }
}

}  // namespace

// Call it while the request is still open. It needs only the record's nodes, so DeleteContents can
// call it after clearing record->document.
void DocTileLoadKeepShared(const DocRecord* record) {
  if (record == nullptr) return;
  for (const ObjectNode* node = record->objects; node; node = node->next) {
    LoadSharedTiles(node->bitmap);
    LoadSharedTiles(node->nodeMask);
  }
}
