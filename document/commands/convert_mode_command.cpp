/*
 * Converts a document to another colour mode by running the whole-image command with one transform
 * for images and another for masks. AskParameters fills the option fields that Do reads; Do makes
 * a missing palette, lets the base class build the new record and then gives it its inks. Commit
 * writes the same options as history calls. newPalette and editedCurves hold what a dialog or a
 * script has staged before Do runs.
 */
#include "document/commands/convert_mode_command.h"

#include <algorithm>

#include "color/tone_curves.h"
#include "document/composite.h"
#include "document/dialogs/conversion_dialogs.h"
#include "document/dialogs/palette_dialog.h"
#include "document/doc_hooks.h"
#include "document/doc_inks.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/units.h"
#include "platform/base/msgbox_codes.h"
#include "raster/composite/composite.h"
#include "raster/convert/convert.h"
#include "raster/convert/halftone.h"
#include "raster/convert/pal_builders.h"
#include "raster/convert/threshold.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"
#include "raster/palettes/tone_palette.h"

IMPLEMENT_DYNAMIC(CConvertModeCommand, CWholeImageCommand)

namespace {

constexpr DISPID AUTO_ID_CONVERT = 57;
constexpr DISPID AUTO_ID_BEGIN_PALETTE = 176;
constexpr UINT STR_UNDO_CONVERT = 5180;
constexpr UINT STR_FRAMES_ONE_PALETTE = 1321;
constexpr uint8_t PLAIN_THRESHOLD = 128;
constexpr int32_t DEFAULT_DOTS_PER_INCH = 72;
constexpr int32_t MIN_CELL = 2, MAX_CELL = 255;
constexpr int EDITED_PALETTE_ENTRIES = 256;

// The calls that stage the set for a replay: every ink, those beyond the count too, and every
// overprint, so that the replayed set is the one recorded.
void RecordInks(CImageDocument* doc, const ToneCurveSet* inks) {
  WholeImageRecord(doc, CONVERT_ID_BEGIN_INKS, {inks->inkCount, inks->useOverprints});
  for (int i = 0; i < TONE_MAX_INKS; ++i) {
    const ToneCurveChannel& ink = inks->channels[i];
    const ColorRec& c = ink.inkColor;
    WholeImageRecord(doc, CONVERT_ID_INK,
                     {i, c.model, c.kind, c.comp[0], c.comp[1], c.comp[2], c.comp[3]});
    WholeImageRecord(doc, CONVERT_ID_INK_CURVE,
                     {i, ink.first->x, ink.first->y, ink.last->x, ink.last->y});
    // The end points went out with the curve call, so only the points strictly between them are
    // sent; a curve of two points sends none.
    for (const ToneCurvePoint* p = ink.first->next; p != ink.last; p = p->next)
      WholeImageRecord(doc, CONVERT_ID_INK_POINT, {i, p->x, p->y});
  }
  for (int e = 0; e < TONE_OVERPRINTS; ++e) {
    const int32_t* cmyk = inks->overprints[e].cmyk;
    WholeImageRecord(doc, CONVERT_ID_INK_OVERPRINT, {e, cmyk[0], cmyk[1], cmyk[2], cmyk[3]});
  }
}

}  // namespace

int32_t ConvertCellSize(int32_t yResolution, int unit, int32_t frequency) {
  const double perInch =
      yResolution > 0 ? UnitConvertInverse(UNIT_INCH, UNIT_KILOMETRE, yResolution)
                      : DEFAULT_DOTS_PER_INCH;
  const double perUnit = UnitConvertInverse(unit, UNIT_INCH, perInch);
  const double cell = frequency > 0 ? perUnit / frequency : MAX_CELL;
  return std::clamp(int32_t(cell), MIN_CELL, MAX_CELL);
}

CConvertModeCommand::CConvertModeCommand(CImageDocument* doc, int target)
    : CWholeImageCommand(doc), targetMode(target) {
  newColorMode = target;
  newUserColorMode = target;
  undoTextId = STR_UNDO_CONVERT;
}

// Frees only a set the command still holds: Do clears the pointer when it passes the set on, which
// prevents a double free.
CConvertModeCommand::~CConvertModeCommand() { ToneCurvesFree(editedCurves); }

// Paletted and ink targets accept a document already in that mode, so its palette or inks can be
// changed. CMYK, ink and Lab targets refuse a document with frames. A Lab document can go to RGB,
// grey or CMYK, but not to black and white, palette or inks.
bool CConvertModeCommand::CanConvert(CImageDocument* doc, int target) {
  if (!CanRun(doc)) return false;
  const int mode = doc->record->colorMode;
  const bool frames = doc->record->frames != nullptr;
  switch (target) {
    case DOC_MODE_RGB: return mode != DOC_MODE_RGB;
    case DOC_MODE_GRAY: return mode != DOC_MODE_GRAY;
    case DOC_MODE_BITS: return mode != DOC_MODE_BITS && mode != DOC_MODE_LAB;
    case DOC_MODE_PALETTED: return mode != DOC_MODE_LAB;
    case DOC_MODE_CMYK: return mode != DOC_MODE_CMYK && !frames;
    case DOC_MODE_INKS: return (mode == DOC_MODE_GRAY || mode == DOC_MODE_INKS) && !frames;
    case DOC_MODE_LAB:
      return (mode == DOC_MODE_RGB || mode == DOC_MODE_GRAY || mode == DOC_MODE_CMYK) && !frames;
    default: return false;
  }
}

bool CConvertModeCommand::IsEnabled() { return CanConvert(document, targetMode); }

bool CConvertModeCommand::AskParameters() {
  if (!CWholeImageCommand::AskParameters()) return false;
  ditherMode = 1;
  if (targetMode == DOC_MODE_PALETTED) {
    PaletteConvertOptions options = {ditherMode, CONVERT_PALETTE_STANDARD, 256, 0};
    if (!RunPaletteOptionsDialog(&options)) return false;
    ditherMode = options.ditherMode;
    paletteKind = options.paletteChoice;
    colorCount = options.colorCount;
    // The palette has to be composed now: without one, Do would turn to MakeTargetPalette, which
    // copies the document's own palette for this kind.
    if (paletteKind == CONVERT_PALETTE_EDITED && !AskEditedPalette()) return false;
    // An optimised palette fits the frame shown; the user agrees first that the others take it.
    const bool optimised =
        paletteKind == CONVERT_PALETTE_OPTIMISED || paletteKind == CONVERT_PALETTE_OPTIMISED_ALT;
    if (optimised && document->record->frames &&
        DocHooksOf().msgOkCancel(ResLoadString(STR_FRAMES_ONE_PALETTE)) != IDOK)
      return false;
  } else if (targetMode == DOC_MODE_BITS) {
    BitmapConvertOptions options = {ditherMode, 0, 0, 0, 0, PLAIN_THRESHOLD};
    if (!RunBitmapOptionsDialog(document->record->yResolution, document->GetUnitY(), &options))
      return false;
    ditherMode = options.ditherMode;
    threshold = uint8_t(options.threshold);
    screenShape = options.screenKind;
    screenAngle = options.screenAngle;
    cellSize = options.screenCell;
  } else if (targetMode == DOC_MODE_INKS) {
    ToneCurveSet* edited = nullptr;
    const InksDialogRunner runInks = DocInksDialogRunner();
    if (!runInks || !runInks(document->record, &edited) || !edited) return false;
    ToneCurvesFree(editedCurves);
    editedCurves = edited;
    PalFree(newPalette);
    newPalette = PalCreate(PAL_COLORS, TONE_LEVELS);
    if (!newPalette) {
      ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
      return false;
    }
    ToneCurvesApplyToPalette(editedCurves, newPalette);
  }
  return true;
}

// Takes ownership and frees the palette held before, so the one already held must not be passed in
// again.
void CConvertModeCommand::SetTargetPalette(PaletteRec* palette) {
  PalFree(newPalette);
  newPalette = palette;
}

bool CConvertModeCommand::AskEditedPalette() {
  // The user composes the palette in the palette dialog, from the image's own when it has one.
  const DocRecord* record = document->record;
  const PaletteRec* own = record->colorMode == DOC_MODE_PALETTED ? record->palette : nullptr;
  // The dialog works on a copy, so a cancel leaves the document's palette untouched; an image that
  // is not paletted starts the dialog with null.
  PaletteRec* edited = own ? PalCopy(own) : nullptr;
  if (own && !edited) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
    return false;
  }
  if (!RunPaletteDialog(&edited, EDITED_PALETTE_ENTRIES, 1, document->record)) {
    PalFree(edited);
    return false;
  }
  PalSetLookupMode(edited, PAL_LOOKUP_INVERSE_MAP);
  SetTargetPalette(edited);
  return true;
}

bool CConvertModeCommand::RecordsPalette() const {
  return targetMode == DOC_MODE_INKS ||
         (targetMode == DOC_MODE_PALETTED && paletteKind == CONVERT_PALETTE_EDITED);
}

const ToneCurveSet* CConvertModeCommand::InksToConvertWith() const {
  if (targetMode != DOC_MODE_INKS) return nullptr;
  if (editedCurves) return editedCurves;
  const DocRecord* record = document->record;
  return record->colorMode == DOC_MODE_INKS ? record->toneCurves : nullptr;
}

void CConvertModeCommand::Commit() {
  // The palette and the inks go first, so that a replay converts with them.
  const PaletteRec* palette =
      newPalette || targetMode == DOC_MODE_INKS ? newPalette : document->record->palette;
  const ToneCurveSet* inks = InksToConvertWith();
  // When no edited palette was staged, the document's own is recorded, the one MakeTargetPalette
  // would copy. With neither palette nor inks this entry is left out, so no empty one precedes the
  // conversion.
  if (RecordsPalette() && (palette || inks)) {
    if (palette) WholeImageRecordPalette(document, AUTO_ID_BEGIN_PALETTE, palette);
    if (inks) RecordInks(document, inks);
    CCommand::Commit();
  }
  WholeImageRecord(document, AUTO_ID_CONVERT,
                   {targetMode, ditherMode, paletteKind, int32_t(threshold), screenShape,
                    screenAngle, cellSize, colorCount});
  CCommand::Commit();
}

bool CConvertModeCommand::MakeTargetPalette() {
  DocRecord* record = document->record;
  PalFree(newPalette);
  newPalette = nullptr;
  switch (paletteKind) {
    case CONVERT_PALETTE_STANDARD: newPalette = PalCreate(PAL_STD236, 0); break;
    case CONVERT_PALETTE_SIXTEEN: newPalette = PalCreate(PAL_STD16, 0); break;
    case CONVERT_PALETTE_EDITED:
      if (record->palette) newPalette = PalCopy(record->palette);
      break;
    case CONVERT_PALETTE_OPTIMISED:
    case CONVERT_PALETTE_OPTIMISED_ALT: {
      int compositeUsed = 0, callerFrees = 0;
      // Without an image the palette stays null and the failure is reported below. The image must
      // outlive PalOptimize; it is then freed only if the call left that to the caller, and the
      // composite is rebuilt if the call made use of it.
      ImageHeader* image = DocGetOutputImage(record, &compositeUsed, &callerFrees);
      if (!image) break;
      newPalette = PalOptimize(image, paletteKind == CONVERT_PALETTE_OPTIMISED ? 1 : 0,
                               std::clamp(colorCount, 1, 256));
      if (callerFrees) ImgFree(image);
      if (compositeUsed) DocBuildComposite(record, record->compositeScope);
      break;
    }
    default: break;
  }
  // An unknown kind, such as the initial 0, ends here too, like a failed allocation or the edited
  // kind on a document without a palette.
  if (!newPalette) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
    return false;
  }
  PalSetLookupMode(newPalette, PAL_LOOKUP_INVERSE_MAP);
  return true;
}

int CConvertModeCommand::Do() {
  if (targetMode < DOC_MODE_RGB || targetMode > DOC_MODE_LAB) return 0;
  // A palette that is already staged is used as it stands; one is built only when none was given,
  // and before the base run starts converting images.
  if (targetMode == DOC_MODE_PALETTED && !newPalette && !MakeTargetPalette()) return 0;
  if (targetMode != DOC_MODE_INKS) return CWholeImageCommand::Do();
  // A script's run without staged inks: the document's, else the default ones.
  if (!editedCurves && InksToConvertWith()) {
    // Copied because the document's record still owns its set, while the new record must own one
    // of its own.
    editedCurves = ToneCurvesCopy(InksToConvertWith());
    if (!editedCurves) return 0;
  }
  // Noted before the base run, so the choice below rests on what was staged and not on what the
  // run leaves in newPalette.
  const bool paletteGiven = newPalette != nullptr;
  if (!CWholeImageCommand::Do()) return 0;
  DocRecord* made = document->incomingRecord;
  ToneCurveSet* set = editedCurves;
  editedCurves = nullptr;
  if (!paletteGiven) return DocSetToneCurves(made, set);
  // A given palette is kept, so the curves and modes are set by hand here and not through
  // DocSetToneCurves. A null set becomes a default one; if that cannot be made, the result is 0.
  ToneCurvesFree(made->toneCurves);
  made->toneCurves = set ? set : ToneCurvesCreate();
  made->colorMode = DOC_MODE_INKS;
  made->originalColorMode = DOC_MODE_INKS;
  return made->toneCurves != nullptr;
}

void CConvertModeCommand::PrepareTarget() {}

bool CConvertModeCommand::TransformImage(ImageHeader* dst, ImageHeader* src) {
  CtxSetDitherMode(workContext, ditherMode);
  const int32_t w = src->width, h = src->height;
  bool done;
  // A screen wins over a threshold. Without a screen, dither mode 1 with threshold 100 goes
  // through grey, while threshold 128 or another dither mode takes one of the later routes, where
  // the threshold has no effect.
  const bool screen = targetMode == DOC_MODE_BITS && screenShape != 0;
  if (screen || (targetMode == DOC_MODE_BITS && ditherMode == 1 && threshold != PLAIN_THRESHOLD)) {
    // Through grey: screened, or set where the level reaches the threshold.
    ImageHeader* grey = ImgCreate(IMG_GRAY8, w, h, src->resolutionX, src->resolutionY,
                                  IMG_STORE_TILES, nullptr, nullptr);
    done = grey && ImgConvert(workContext, grey, 0, 0, src, 0, 0, w, h);
    if (done && screen) {
      // The cell is clamped because the field may still hold its initial 0, which becomes 2.
      const HalftoneRequest request = {dst, 0, 0, grey, 0, 0, w, h, screenShape, screenAngle,
                                       std::clamp(cellSize, MIN_CELL, MAX_CELL)};
      done = ImgHalftone(request) != 0;
    } else if (done) {
      done = ImgThresholdToBits(dst, 0, 0, grey, 0, 0, w, h, threshold) != 0;
    }
    ImgFree(grey);
  } else if (sourceRecord->colorMode == DOC_MODE_INKS && sourceRecord->palette &&
             src->type == IMG_GRAY8 && dst->type != IMG_GRAY8) {
    // Ink levels become the colours their display palette shows.
    ImageHeader* shown = ImgCloneHeader(src);
    if (shown) {
      // Relabelling a cloned header lets a level of 200 be read as palette entry 200, while src
      // itself stays marked as grey.
      shown->type = IMG_PALETTED;
      shown->palette = sourceRecord->palette;
    }
    done = shown && ImgConvert(workContext, dst, 0, 0, shown, 0, 0, w, h) != 0;
    ImgFree(shown);
  } else {
    done = ImgConvert(workContext, dst, 0, 0, src, 0, 0, w, h) != 0;
  }
  if (!done) NoteFailure();
  return done;
}

// Calls the base version by name: the override above would apply the threshold, screen or palette
// to the mask.
bool CConvertModeCommand::TransformMask(ImageHeader* dst, ImageHeader* src) {
  return CWholeImageCommand::TransformImage(dst, src);
}
