/*
 * Writes the state that paths and text print with: screens, colours, pens and matrices, as
 * operands followed by short operators. A colour is first reduced, for the plate being printed, to
 * four percentages and perhaps a spot name and tint, and PsWriteColor then sends these out.
 * PsWritePen joins the parts in a fixed order, calling the screen, colour and matrix writers. The
 * outcome depends on the job's separation, six-colour and process-only flags and on its current
 * plate, so these must be set before a colour is written.
 */
#include "print/postscript/ps_state.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "color/catalog.h"
#include "color/cms_convert.h"
#include "color/color_rec.h"
#include "color/fill_desc.h"
#include "color/spot_lab.h"
#include "foundation/memory/mem_block.h"
#include "foundation/memory/memory.h"
#include "geometry/matrix.h"
#include "print/plate_list.h"
#include "print/postscript/ps_output.h"
#include "print/postscript/ps_plate_names.h"
#include "print/postscript/ps_texts.h"
#include "print/postscript/tex_file.h"
#include "print/print_job.h"
#include "render/style_rec.h"

namespace {

// 254000 drawing units make 72 points, which is one inch; 12700 units come out as 3.6 points.
constexpr double kToPoints = 72.0 / 254000.0;
constexpr int kSpotNameBytes = 33;

bool Separations(const PrintJob* job) { return job->outputFlags & OUT_SEPARATIONS; }
bool SixColour(const PrintJob* job) { return job->markFlags & MARK_SIX_COLOUR; }
bool ProcessOnly(const PrintJob* job) { return job->outputFlags & OUT_PROCESS_PLATES; }

// The plate record that prints `color`, -1 when none.
int PlateOfColor(const PlateListData* list, const ColorRec* color) {
  // A process colour goes by its first component that is not zero: {0, 40, 100, 0} gives plate 1,
  // and a colour without ink gives -1. This relies on the list starting with the process plates in
  // component order.
  if (color->model == CLR_CMYK_PERCENT) {
    for (int k = 0; k < 4; ++k)
      if (color->comp[k]) return uint32_t(k) < list->count ? k : -1;
    return -1;
  }
  // Ink colours are sought among the ink plates, other models from the first spot plate to the
  // end. The list's count bounds both searches, since a short list may end before the spot plates
  // begin.
  const int index = ClrGetWord(*color, 0);
  const uint32_t first = color->model == CLR_SPOT_LAB ? uint32_t(PLATE_FIRST_INK) : uint32_t(PLATE_FIRST_SPOT);
  const uint32_t end = color->model == CLR_SPOT_LAB ? uint32_t(PLATE_FIRST_SPOT) : list->count;
  for (uint32_t i = first; i < end && i < list->count; ++i)
    if (list->entries[i].color.model == color->model &&
        ClrGetWord(list->entries[i].color, 0) == index)
      return int(i);
  return -1;
}

// The colour as four percentages for the current plate, with a name when it is a named spot
// colour.
struct PlateColor {
  ColorRec cmyk;
  int tint;
  char name[kSpotNameBytes];
};

// The ink of the current ink plate as black.
void InkAsBlack(const ColorRec* color, int plate, PlateColor* out) {
  ClrSixInk inks{};
  PsInksOf(color, &inks);
  // The first ink plate takes comp[3], the second comp[2]. On a plate outside the ink range black
  // keeps the 0 that PsWriteColor started with.
  if (plate >= PLATE_FIRST_INK && plate < PLATE_FIRST_SPOT)
    out->cmyk.comp[3] = inks.comp[PS_PLATE_INKS[plate - PLATE_FIRST_INK]];
}

void Converted(const PrintJob* job, const ColorRec* color, PlateColor* out) {
  // The conversion works on a copy, so a failure or a result in another model leaves `out`
  // unchanged.
  ColorRec cmyk = out->cmyk;
  if (CmsConvertColor(job->colorContext, &cmyk,
                      Separations(job) ? CMS_KIND_SEPARATION : CMS_KIND_COMPOSITE_SEPARATION,
                      color) &&
      cmyk.model == CLR_CMYK_PERCENT)
    out->cmyk = cmyk;
}

// A spot colour with its name and tint; at tint 100 unless it prints on process plates.
void SpotColor(const PrintJob* job, const ColorRec* color, PlateColor* out) {
  ColorRec full = *color;
  // Colour and tint travel apart: a spot colour at tint 40 is converted at 100, and the 40 goes
  // into `tint`. On the process plates of a separation no tint is written, so there the 40 must go
  // through the conversion.
  if (!(Separations(job) && ProcessOnly(job))) ClrSetWord(&full, 2, 100);
  Converted(job, &full, out);
  SpotColorName(ClrGetWord(*color, 0), out->name, kSpotNameBytes);
  out->tint = ClrGetWord(*color, 2);
}

void ColorForPlate(const PrintJob* job, const ColorRec* color, PlateColor* out) {
  const int plate = PrnCurrentPlateSlot(job, job->outputState);
  const bool inks = Separations(job) && SixColour(job);
  switch (color->model) {
    case CLR_CATALOG:
      if (inks)
        InkAsBlack(color, plate, out);
      else
        SpotColor(job, color, out);
      return;
    case CLR_REGISTRATION:
      // Registration colour takes its ink from the plate: black at 100 on an ink plate, the
      // plate's own colour at tint 100 on a spot plate, otherwise the current plate's colour.
      // Without separations that last one is all four components at 100.
      if (plate >= PLATE_FIRST_INK && plate < PLATE_FIRST_SPOT) {
        out->cmyk.comp[3] = 100;
      } else if (plate == PLATE_SLOT_SPOT) {
        ColorRec spot = job->outputState->plateColor;
        ClrSetWord(&spot, 2, 100);
        SpotColor(job, &spot, out);
        out->tint = 100;
      } else {
        ColorRec current;
        PsCurrentPlateColor(job, &current);
        if (current.model == CLR_CMYK_PERCENT)
          out->cmyk = current;
        else
          Converted(job, &current, out);
      }
      return;
    default:
      if (inks)
        InkAsBlack(color, plate, out);
      else
        Converted(job, color, out);
  }
}

}  // namespace

void PsScreenFromSettings(const ScreenSpec* settings, PsScreenSpec* spec) {
  // The kind fills the low seven bits and the flag bit 7: wordA 3 with wordB 1 gives 0x83. The
  // angle is in tenths, so 450 becomes 45.0.
  spec->kindFlag = uint8_t((settings->wordA & 0x7f) | ((settings->wordB & 1) << 7));
  spec->angle = settings->angle / 10.0;
  spec->frequency = settings->frequency;
  spec->definition = settings->reserved;
}

void PsScreenForColor(const PrintJob* job, const ColorRec* color, PsScreenSpec* spec) {
  // The job's own screen is the fallback, kept when the plate list is absent or cannot be locked,
  // or when no plate prints the colour. Its angle is in millionths, while a plate record's angle
  // is taken unscaled.
  spec->kindFlag = PS_SCREEN_PRINTER;
  spec->angle = job->screenAngle2 / 1000000.0;
  spec->frequency = job->screenFrequency;
  spec->definition = 0;
  MemBlock* block = job->outputState ? job->outputState->plateList : nullptr;
  const auto* list = block ? static_cast<const PlateListData*>(MemBlockLock(block)) : nullptr;
  if (!list) return;
  const int plate = PlateOfColor(list, color);
  if (plate >= 0) {
    spec->angle = list->entries[plate].screenAngle;
    spec->frequency = list->entries[plate].screenFrequency;
  }
  MemBlockUnlock(block);
}

int PsWriteScreen(PrintJob* job, const PsScreenSpec* spec, char letter) {
  // The sign is turned except on mirrored output: 45 goes out as -45, and as 45 when mirrored.
  const double angle = (job->outputFlags & OUT_MIRROR) ? spec->angle : -spec->angle;
  switch (spec->kindFlag & 0x7f) {
    case PS_SCREEN_ROUND:
    case PS_SCREEN_LINE:
      PsPrintf(job, PS_FMT_SCREEN, spec->frequency, angle);
      PsPrintf(job, "%s", (spec->kindFlag & 0x7f) == PS_SCREEN_ROUND ? PS_SPOT_ROUND : PS_SPOT_LINE);
      if (letter != 'D') PsPrintf(job, "%s", PS_SCREEN_GIVEN);
      return PsPrintf(job, "%c\n", letter);
    case PS_SCREEN_FILE: {
      // The definition's text defines its procedure; without a usable name nothing follows.
      uint8_t* text = TexReadDefinition(ATOM(spec->definition));
      if (text) PsWriteBlock(job, text);
      MemFree(text);
      char name[TEX_NAME_BYTES + 2];
      if (!TexDefinitionName(ATOM(spec->definition), name, sizeof name) || !PsIsPlainName(name + 1))
        return !job->cancelled;
      PsPrintf(job, PS_FMT_SCREEN, spec->frequency, angle);
      PsPrintf(job, PS_FMT_DEFINITION_NAME, name + 1);
      if (letter != 'D') PsPrintf(job, "%s", PS_SCREEN_GIVEN);
      return PsPrintf(job, "%c\n", letter);
    }
    default:
      // The printer's own spot function.
      if (letter == 'D') PsPrintf(job, PS_FMT_SCREEN, spec->frequency, angle);
      return PsPrintf(job, "%c\n", letter);
  }
}

int PsCurrentPlateColor(const PrintJob* job, ColorRec* out) {
  if (Separations(job) && job->outputState)
    *out = job->outputState->plateColor;
  else
    *out = ClrPlain(CLR_CMYK_PERCENT, 100, 100, 100, 100);
  return 1;
}

int PsWriteColor(PrintJob* job, const ColorRec* color, int withOperator, int which) {
  // No ink, tint 100 and no name are what goes out when the steps below set nothing, for instance
  // after a failed conversion.
  PlateColor out{ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 0), 100, ""};
  ColorForPlate(job, color, &out);
  const uint8_t* c = out.cmyk.comp;
  PsPrintf(job, PS_FMT_CMYK, c[0] * PS_COLOR_FACTOR, c[1] * PS_COLOR_FACTOR,
           c[2] * PS_COLOR_FACTOR, c[3] * PS_COLOR_FACTOR);
  // A name selects the operators X and x, no name K and k, with lower case when `which` is set.
  // Name and tint have to follow the four values and precede the letter, because a PostScript
  // operator takes operands that are already on the stack.
  const bool named = out.name[0] && !ProcessOnly(job);
  if (named) {
    PsWriteString(job, out.name);
    PsPrintf(job, PS_FMT_TINT, out.tint * PS_COLOR_FACTOR);
  }
  if (!withOperator) return !job->cancelled;
  return PsPrintf(job, "%c\n", named ? (which ? 'x' : 'X') : (which ? 'k' : 'K'));
}

int PsWritePen(PrintJob* job, const PenDesc* pen) {
  if (!PenHasOutline(pen)) return 1;
  // The answer is kept so that the opening and closing texts are written as a pair.
  const bool group = job->outputState->procDepth != 0;
  if (group) PsPrintf(job, "%s", PS_GROUP_OPEN);
  PsPrintf(job, PS_FMT_PEN_STYLES, pen->style, pen->style2);
  const bool dashed = pen->flags & PEN_DASHED;
  if (dashed) {
    PsPrintf(job, "%s", PS_DASH_OPEN);
    // A dash count beyond the limit is cut, which keeps the loop inside `dashes`.
    const int count = pen->dashCount < PEN_MAX_DASHES ? pen->dashCount : PEN_MAX_DASHES;
    for (int i = 0; i < count; ++i) PsPrintf(job, PS_FMT_DASH, int(int16_t(pen->dashes[i])));
    PsPrintf(job, "%s", PS_DASH_CLOSE);
  } else {
    PsPrintf(job, "%s", PS_DASH_NONE);
  }
  // The pen carries no screen of its own: the printer's, with a clear flag.
  const PsScreenSpec screen{PS_SCREEN_PRINTER, 0, 0, 0};
  // For the printer's kind PsWriteScreen adds nothing but the letter G, so this flag stands
  // directly before it.
  PsPrintf(job, PS_FMT_FLAG, 0);
  PsWriteScreen(job, &screen, 'G');
  PsWriteColor(job, &pen->color, 1, 0);
  if (pen->flags & PEN_SCALED) {
    PsWriteMatrix(job, &pen->matrix, 0);
    PsPrintf(job, "%s", PS_PEN_MATRIX);
  } else {
    PsPrintf(job, "%s", PS_PEN_NO_MATRIX);
  }
  double width = pen->width;
  if (dashed && width < PS_DASH_MIN_WIDTH) width = PS_DASH_MIN_WIDTH;
  // The stretch is applied before the width gets its own floor of 1: an undashed pen of width 0
  // and stretch 200 gives 1 for both, not 2 and 1. Width 1000 at stretch 50 gives 500 and 1000
  // units.
  const double stretched = std::fmax(1.0, width * pen->stretch / 100.0);
  width = std::fmax(1.0, width);
  PsPrintf(job, PS_FMT_PEN_WIDTHS, stretched * kToPoints, width * kToPoints,
           pen->angle / 1000000.0);
  if (group) PsPrintf(job, "%s", PS_GROUP_CLOSE);
  return !job->cancelled;
}

namespace {

void Diagonal(double value, char* text, int size) {
  snprintf(text, size_t(size), PS_FMT_DIAGONAL, value);
  // The test is on the formatted text, so a value that merely rounds to that text is replaced too.
  if (std::strcmp(text, PS_DIAGONAL_INTEGER) == 0) snprintf(text, size_t(size), "%s", PS_DIAGONAL_REAL);
}

}  // namespace

int PsWriteMatrix(PrintJob* job, const Matrix2D* matrix, int toPoints) {
  const double k = toPoints ? kToPoints : 1.0;
  char a[32], d[32];
  Diagonal(matrix->m0 * k, a, sizeof a);
  Diagonal(matrix->m4 * k, d, sizeof d);
  // PostScript lists a matrix as the two factors of x, the two of y and then the offsets, hence
  // m0, m3, m1, m4, m2, m5. With `toPoints` set, factors and offsets are scaled alike.
  return PsPrintf(job, PS_FMT_MATRIX, a, matrix->m3 * k, matrix->m1 * k, d, matrix->m2 * k,
                  matrix->m5 * k);
}

int PsWriteLinear(PrintJob* job, const Matrix2D* matrix) {
  char a[32], d[32];
  Diagonal(matrix->m0, a, sizeof a);
  Diagonal(matrix->m4, d, sizeof d);
  // The same order without the offsets m2 and m5, and unscaled.
  return PsPrintf(job, PS_FMT_LINEAR, a, matrix->m3, matrix->m1, d);
}
