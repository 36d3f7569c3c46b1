/*
 * Turns a record over an 8-bit grey base into a multi-ink one by giving it a tone-curve set and a
 * palette computed from that set, and keeps the installed inks dialog runner. DocTakeToneCurves
 * checks whether a set applies and passes it on to DocSetToneCurves; both own the set from the
 * call on, whatever they return.
 */
#include "document/doc_inks.h"

#include "color/tone_curves.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "foundation/report.h"
#include "raster/image_rec.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/tone_palette.h"

namespace {

InksDialogRunner g_inksRunner = nullptr;

// Inks print the levels of a grey image.
bool BaseTakesInks(const DocRecord* record) {
  const ObjectNode* base = record->objects;
  return base != nullptr && base->bitmap != nullptr && base->bitmap->type == IMG_GRAY8;
}

}  // namespace

int DocSetToneCurves(DocRecord* record, ToneCurveSet* set) {
  if (!BaseTakesInks(record)) {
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
  // Everything that can fail has been done by now, so curves, palette and mode words change
  // together or not at all.
  ToneCurvesApplyToPalette(set, palette);
  // The old set is freed before the new one is stored, so the caller must not pass the record's
  // own current set.
  ToneCurvesFree(record->toneCurves);
  record->toneCurves = set;
  PalFree(record->palette);
  record->palette = palette;
  record->colorMode = DOC_MODE_INKS;
  record->originalColorMode = DOC_MODE_INKS;
  return 1;
}

int DocTakeToneCurves(DocRecord* record, ToneCurveSet* set) {
  if (set == nullptr) return 1;
  if (BaseTakesInks(record)) return DocSetToneCurves(record, set);
  ToneCurvesFree(set);
  return 1;
}

InksDialogRunner DocSetInksDialogRunner(InksDialogRunner runner) {
  const InksDialogRunner previous = g_inksRunner;
  g_inksRunner = runner;
  return previous;
}

InksDialogRunner DocInksDialogRunner() { return g_inksRunner; }
