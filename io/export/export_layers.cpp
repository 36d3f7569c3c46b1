/*
 * Decides from the capability bits in flags2 which parts of a record go out as separate images,
 * and counts those images. The counting calls the same two checks that ExportRun uses, so the page
 * count follows the same decisions. The record and request are only read, so flags2 must be filled
 * before any check that depends on it.
 */
#include "io/export/export_layers.h"

#include "document/doc_types.h"
#include "document/image_like.h"
#include "document/mask_channel_list.h"
#include "io/filter/filter_request.h"
#include "io/filter/native_blocks.h"
#include "raster/palettes/palette.h"

namespace {

constexpr int32_t FORMAT_EPS = 1289;
constexpr int32_t FORMAT_NO_CMYK_OBJECTS = 788;
constexpr int32_t PREVIEW_SIDE = 480;
constexpr int PALETTE_16 = 16;

// The capability bit of the record's colour mode; 0 for a mode no format stores.
uint32_t ModeBit(const DocRecord* record) {
  switch (record->colorMode) {
    case DOC_MODE_RGB: return FWC_RGB;
    case DOC_MODE_GRAY: return FWC_GREY;
    case DOC_MODE_BITS: return FWC_BW;
    // Only a palette of exactly 16 entries asks for the 16-colour capability; a missing palette or
    // another count falls to 256.
    case DOC_MODE_PALETTED: return record->palette && record->palette->count == PALETTE_16 ? FWC_PAL16 : FWC_PAL256;
    case DOC_MODE_CMYK: return FWC_CMYK;
    case DOC_MODE_INKS: return FWC_PAL256;
    case DOC_MODE_LAB: return FWC_LAB;
    default: return 0;
  }
}

int NodeCount(const DocRecord* record) {
  int n = 0;
  for (const ObjectNode* node = record->objects; node; node = node->next) ++n;
  return n;
}

bool HasToneCurves(const DocRecord* record) { return record->toneCurves || record->colorMode == DOC_MODE_INKS; }

}  // namespace

void ExportCheckLayers(const DocRecord* record, const FilterRequest* r, int* keepMask,
                       int* keepChannels) {
  *keepMask = *keepChannels = 0;
  if (record->linkedImage) return;
  // A mode without a bit gives 0 here, so neither mask nor channels pass the test.
  const bool mode = (ModeBit(record) & r->flags2) != 0;
  *keepMask = mode && (r->flags2 & (FWC_MASK | FWC_CHANNELS)) ? 1 : 0;
  *keepChannels = mode && (r->flags2 & FWC_CHANNELS) ? 1 : 0;
  // EPS overrides the capability test, because ExportFormatKeeps asks about it with flags2 still
  // 0. A linked record has already returned with neither.
  if (r->formatId == FORMAT_EPS) {
    *keepMask = 1;
    *keepChannels = 0;
  }
}

int ExportCanKeepObjects(const DocRecord* record, const FilterRequest* r) {
  const bool cmykFor788 = r->formatId == FORMAT_NO_CMYK_OBJECTS && record->colorMode == DOC_MODE_CMYK;
  return (r->flags2 & FWC_OBJECTS) && !record->linkedImage && !cmykFor788 ? 1 : 0;
}

int ExportCountImages(const DocRecord* record, const FilterRequest* r, int* preview) {
  const int nodes = NodeCount(record);
  // The base gives one image and each further object two, itself and its mask: 3 nodes make 5.
  int count = ExportCanKeepObjects(record, r) ? 2 * nodes - 1 : 1;
  int keepMask = 0, keepChannels = 0;
  ExportCheckLayers(record, r, &keepMask, &keepChannels);
  // keepMask is only permission; a record without a mask adds nothing.
  if (keepMask && record->mask) ++count;
  if (keepChannels) count += MaskChannelCount(record);
  const bool nativeFormat = r->formatId == NB_FORMAT_NATIVE || r->formatId == NB_FORMAT_OWN_TIFF;
  *preview = (r->flags2 & FWC_PREVIEW) && (nativeFormat || record->mask == nullptr) &&
             (record->width > PREVIEW_SIDE || record->height > PREVIEW_SIDE || nodes > 1);
  // Tone curves force the preview whatever the capability and size tests gave.
  if (HasToneCurves(record)) *preview = 1;
  if (*preview) ++count;
  if (r->flags2 & FWC_COMPOSITE) ++count;
  return count;
}

int HasObjectLinks(const DocRecord* record) {
  if (record->objects == nullptr) return 0;
  for (const ObjectNode* node = record->objects->next; node; node = node->next)
    if (node->linkUrl && node->linkUrl[0]) return 1;
  return 0;
}
