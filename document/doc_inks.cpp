#include "document/doc_inks.h"

#include "color/tone_curves.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "foundation/report.h"
#include "raster/image_rec.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/tone_palette.h"

int DocSetToneCurves(DocRecord* record, ToneCurveSet* set) {
  // Inks print the levels of a grey image.
  const ObjectNode* base = record->objects;
  if (base == nullptr || base->bitmap == nullptr || base->bitmap->type != IMG_GRAY8) {
    ToneCurvesFree(set);
    return 0;
  }
  if (set == nullptr) set = ToneCurvesCreate();
  PaletteRec* palette = set ? PalCreate(PAL_COLORS, TONE_LEVELS) : nullptr;
  if (palette == nullptr) {
    if (set) ReportNoMemoryAt(__FILE__, __LINE__);
    ToneCurvesFree(set);
    return 0;
  }
  ToneCurvesApplyToPalette(set, palette);
  ToneCurvesFree(record->toneCurves);
  record->toneCurves = set;
  PalFree(record->palette);
  record->palette = palette;
  record->colorMode = DOC_MODE_INKS;
  record->originalColorMode = DOC_MODE_INKS;
  return 1;
}
