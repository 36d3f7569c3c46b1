/*
 * Turns a fill description into the PostScript that sets up the paint, before the shape's path is
 * written. PsWriteFill picks the writer by kind: colours and fountains are preceded by a screen,
 * while patterns and tiles are written as a procedure plus the text that paints with it. The
 * shared state is the procedure depth in the job's output state, which PsBeginTileProc raises and
 * PsEndTileProc lowers. At a depth above zero a fill is wrapped in a group of its own, so each
 * writer reads the depth before it opens anything. Fountains and textures also depend on the
 * current plate.
 */
#include "print/postscript/ps_fill.h"

#include <cstring>
#include <string>

#include "color/color_rec.h"
#include "foundation/memory/mem_block.h"
#include "foundation/memory/memory.h"
#include "geometry/matrix.h"
#include "platform/base/bytes.h"
#include "print/plate_list.h"
#include "print/postscript/ps_encode.h"
#include "print/postscript/ps_output.h"
#include "print/postscript/ps_state.h"
#include "print/postscript/ps_texts.h"
#include "print/postscript/tex_file.h"
#include "print/print_job.h"
#include "render/fill_desc.h"

namespace {

// Lengths are held at 254000 units to the inch, so 127000 units become 36 points.
constexpr double kToPoints = 72.0 / 254000.0;
constexpr uint32_t kSpotAllTint = 1u << 8;  // colorFlags: several spot inks never tint

bool ProcessOnly(const PrintJob* job) { return job->outputFlags & OUT_PROCESS_PLATES; }

int Screen(PrintJob* job, const ScreenSpec* settings, char letter) {
  PsScreenSpec spec;
  PsScreenFromSettings(settings, &spec);
  PsPrintf(job, PS_FMT_FLAG, settings->wordB & 1);
  return PsWriteScreen(job, &spec, letter);
}

int SpotIndex(const ColorRec& color) { return ClrGetWord(color, 0); }

// Kinds 9 and 10, and kind 11 inside a procedure: a tile procedure body. Its content comes from
// the caller's drawing callback, which the job runner provides.
int TileFill(PrintJob* job, const FillDesc* fill) {
  // Packing is switched off only for an outermost tile, and only if the flag was set. The bit is
  // put back with an OR after the procedure closes; at an inner depth it was never cleared, so
  // that OR changes nothing.
  const uint32_t saved = job->colorFlags & COLOR_EXT_49;
  if (job->outputState->procDepth == 0 && saved) {
    job->colorFlags &= ~COLOR_EXT_49;
    PsPrintf(job, "%s", PS_TILE_NO_PACKING);
  }
  const RectL& r = fill->texture.rect;
  PsBeginTileProc(job, &fill->texture.tile, &r);
  PsEndTileProc(job);
  job->colorFlags |= saved;
  PsPrintf(job, "%s", PS_TILE_PAINT);
  const PsScreenSpec printer{PS_SCREEN_PRINTER, 0, 0, 0};
  PsWriteScreen(job, &printer, 'g');
  // The depth is read after PsEndTileProc has lowered it again, so this tests whether the tile
  // itself sits inside another procedure, not whether its own body was open.
  const bool group = job->outputState->procDepth != 0;
  if (group) PsPrintf(job, "%s", PS_GROUP_OPEN);
  PsPrintf(job, "%s", PS_TILE_END);
  if (group) PsPrintf(job, "%s", PS_GROUP_CLOSE);
  return !job->cancelled;
}

// The tile's origin and row (column) offset as lengths of `w` and `h`, then its size: as their
// fraction, or in points with `sizeInPoints`.
void WriteTilePlacement(PrintJob* job, const TileSpec* tile, double w, double h, int sizeInPoints) {
  const bool columns = tile->flags & TILE_SHIFT_COLUMNS;
  // Percentages are cut to whole units before the conversion to points: 50 percent of 1001 units
  // is 500, not 500.5.
  auto part = [](double length, int percent) { return double(int64_t(length * percent / 100.0)); };
  double sx, sy;
  if (sizeInPoints) {
    sx = tile->width * kToPoints;
    sy = tile->height * kToPoints;
  } else {
    // As a fraction, a tile 50000 wide in bounds 200000 wide gives 0.25. Bounds without width or
    // height give 0 instead of a division by zero.
    sx = float(w != 0 ? tile->width / w : 0);
    sy = float(h != 0 ? tile->height / h : 0);
  }
  // The shift goes to one axis only and the other gets 0: along the height when columns are
  // shifted, along the width when rows are.
  PsPrintf(job, PS_FMT_TILE_PLACE, part(w, tile->originX) * kToPoints,
           part(h, tile->originY) * kToPoints, columns ? 0.0 : part(w, tile->shift) * kToPoints,
           columns ? part(h, tile->shift) * kToPoints : 0.0, sx, sy);
}

}  // namespace

// A result of `unchanged` means that nothing was written for the kind. Inside a procedure the
// result is that of the group's closing write for uniform and fountain fills, but that of the
// paint write for patterns.
int PsWriteFill(PrintJob* job, const FillDesc* fill, int unchanged) {
  const int depth = job->outputState->procDepth;
  switch (fill->kind) {
    case FILL_DESC_UNIFORM:
    case FILL_DESC_FOUNTAIN: {
      if (depth) PsPrintf(job, "%s", PS_GROUP_OPEN);
      int result;
      if (fill->kind == FILL_DESC_UNIFORM) {
        Screen(job, &fill->uniform.screen, 'g');
        result = PsWriteColor(job, &fill->uniform.color, 1, 1);
      } else {
        Screen(job, &fill->fountain.screen, 'g');
        // A fountain with 0 steps of its own takes the job's step count.
        const int steps = fill->fountain.steps ? fill->fountain.steps : job->fountainSteps;
        result = PsWriteFountain(job, steps, &fill->fountain);
      }
      if (depth) result = PsPrintf(job, "%s", PS_FILL_GROUP_CLOSE);
      return result;
    }
    case FILL_DESC_POSTSCRIPT: return PsWriteTextureFill(job, fill);
    case FILL_DESC_PATTERN:
    case FILL_DESC_PATTERN_FIXED: {
      // The pattern is defined before the group opens, so the group encloses only the paint
      // operator. The definition's own answer is always 0 and is not used.
      PsWritePatternFill(job, fill);
      if (depth) PsPrintf(job, "%s", PS_GROUP_OPEN);
      const int result = PsPrintf(job, "%s", PS_PATTERN_PAINT);
      if (depth) PsPrintf(job, "%s", PS_GROUP_CLOSE);
      return result;
    }
    case FILL_DESC_TEXTURE:
    case FILL_DESC_TEXTURE_OPAQUE: return TileFill(job, fill);
    // Outside a procedure this kind writes nothing here and leaves the result to the caller.
    case FILL_DESC_TEXTURE_WHOLE: return depth ? TileFill(job, fill) : unchanged;
    default: return unchanged;
  }
}

int PsWriteFountain(PrintJob* job, int steps, const FountainDesc* f) {
  // The stop count is held to the size of `chosen`, which the loops below fill without a further
  // check.
  int count = f->stopCount;
  if (count < 0) count = 0;
  if (count > FOUNTAIN_MAX_STOPS) count = FOUNTAIN_MAX_STOPS;
  const bool separations = job->outputFlags & OUT_SEPARATIONS;
  const int plate = PrnCurrentPlateSlot(job, job->outputState);
  const ColorRec& plateColor = job->outputState->plateColor;

  // Spot tinting: the fountain runs within one spot ink (or within spot inks only).
  bool tint = false, touches = false;
  if (!ProcessOnly(job) && count > 0) {
    bool allSpot = true, single = true;
    for (int i = 0; i < count; ++i) {
      // `single` holds while the stops so far are catalogue colours with the index of the first
      // stop. Stops with indexes 12, 12, 12 keep both flags; 12, 12, 15 keep only `allSpot`.
      allSpot = allSpot && f->stops[i].color.model == CLR_CATALOG;
      single = single && allSpot && SpotIndex(f->stops[i].color) == SpotIndex(f->stops[0].color);
    }
    // Different spot inks can tint only in separations, where each plate carries one ink. In
    // composite output only a single ink qualifies.
    if (!separations && !single) allSpot = false;
    tint = (single || (allSpot && !(job->colorFlags & kSpotAllTint))) && f->blend != 1 &&
           f->blend != 2;
    // With several inks, `touches` records that at least one stop uses this plate's ink. Only then
    // are the other stops replaced below.
    if (tint && !single && plate == PLATE_SLOT_SPOT)
      for (int i = 0; i < count; ++i)
        touches = touches || SpotIndex(f->stops[i].color) == SpotIndex(plateColor);
  }

  // The stops written: all of them through every stop, else the first and the last.
  int chosen[FOUNTAIN_MAX_STOPS];
  int n = 0;
  if (f->blend != FILL_BLEND_STOPS && count > 2) {
    chosen[n++] = 0;
    chosen[n++] = count - 1;
  } else {
    for (int i = 0; i < count; ++i) chosen[n++] = i;
  }
  PsPrintf(job, "%s", PS_STOPS_OPEN);
  int written = 0, left = steps;
  for (int j = 0; j < n; ++j) {
    const FountainStop& stop = f->stops[chosen[j]];
    int share = 0;
    if (j > 0) {
      // The last stop takes what is left, so rounding cannot lose steps. With 10 steps and stops
      // at 0, 34, 67 and 100, the shares are 3, 3 and 4.
      share = j + 1 == n ? left
                         : MulDiv(steps, stop.position - f->stops[chosen[j - 1]].position, 100);
      // A stop without a share, such as one at the same position as its predecessor, is left out.
      // `written` counts the stops really sent, because the fountain operator is given that
      // number.
      if (share <= 0) continue;
      left -= share;
    }
    ColorRec color = stop.color;
    // A stop of another ink becomes this plate's own ink with word 2 set to 0, so all stops on the
    // plate name the same ink and the fountain can run within it.
    if (touches && SpotIndex(color) != SpotIndex(plateColor)) {
      color = plateColor;
      ClrSetWord(&color, 2, 0);
    }
    PsWriteColor(job, &color, 0, 1);
    if (!tint && color.model == CLR_CATALOG && !ProcessOnly(job)) PsPrintf(job, "%s", PS_SPOT_STOP);
    if (j == 0)
      PsPrintf(job, "%s", PS_FIRST_STOP);
    else
      PsPrintf(job, PS_FMT_SHARE, share);
    ++written;
  }
  PsPrintf(job, PS_FMT_FOUNTAIN, written, steps, int(f->blend));
  // The angle is stored in millionths: 45000000 is written as 45. A radial fountain has a fixed
  // text in its place, and the centre follows for every type but the linear one.
  const double angle = f->angle / 1000000.0;
  if (f->type == FOUNTAIN_RADIAL)
    PsPrintf(job, "%s", PS_RADIAL);
  else
    PsPrintf(job, PS_FMT_REAL, angle);
  PsPrintf(job, PS_FMT_REAL, f->edgePad * PS_COLOR_FACTOR);
  if (f->type != FOUNTAIN_LINEAR)
    PsPrintf(job, "%.4f %.4f ", f->centerX * PS_COLOR_FACTOR, f->centerY * PS_COLOR_FACTOR);
  return PsPrintf(job, PS_FMT_MIDPOINT, f->midpointOn == 1 ? int(f->midpoint) : 50,
                  tint ? 'x' : 'k');
}

// This is a plain substring search, so a mark inside a longer word or a PostScript comment counts
// as well. The text must end in a zero byte.
int PsTextureUsesColour(const char* text) {
  for (const char* mark : PS_TEXTURE_COLOUR_MARKS)
    if (std::strstr(text, mark)) return 1;
  return 0;
}

int PsWriteTextureFill(PrintJob* job, const FillDesc* fill) {
  const ATOM atom = fill->postscript.texture;
  uint8_t* text = TexReadDefinition(atom);
  char name[TEX_NAME_BYTES + 2];
  // The name goes into the stream as a bare token, so one that is not plain refuses the whole
  // texture before anything is written. Its first character is skipped here and at the end.
  if (!text || !TexDefinitionName(atom, name, sizeof name) || !PsIsPlainName(name + 1)) {
    MemFree(text);
    return 0;
  }
  // The definition starts with its length as a 16-bit number and the text follows. The copy gives
  // the search a terminated string; the block itself still belongs to this function and is freed
  // on each way out.
  const std::string body(reinterpret_cast<const char*>(text) + 2, LeGetU16(text));
  const int colourful = PsTextureUsesColour(body.c_str());
  // On six-ink plates a texture without colours of its own prints only on the black ink.
  const int plate = PrnCurrentPlateSlot(job, job->outputState);
  if ((job->outputFlags & OUT_SEPARATIONS) && (job->markFlags & MARK_SIX_COLOUR) &&
      (colourful ? (plate == 8 || plate == 9) : plate != 7)) {
    MemFree(text);
    return 0;
  }
  const bool group = job->outputState->procDepth != 0;
  if (group) PsPrintf(job, "%s", PS_GROUP_OPEN);
  PsWriteBlock(job, text);
  MemFree(text);
  PsPrintf(job, "%s", PS_TEXTURE_AFTER_TEXT);
  ColorRec registration;
  PsCurrentPlateColor(job, &registration);
  PsWriteColor(job, &registration, 1, 1);
  // At most five parameters are written, and the clamped count follows them, so that the number
  // announced matches the numbers on the stack.
  int count = fill->postscript.paramCount;
  if (count < 0) count = 0;
  if (count > 5) count = 5;
  for (int p = 0; p < count; ++p) PsPrintf(job, "%d ", int(fill->postscript.params[p]));
  PsPrintf(job, PS_FMT_TEXTURE_END, count, colourful, name + 1);
  if (group) PsPrintf(job, "%s", PS_FILL_GROUP_CLOSE);
  return 1;
}

int PsWritePatternFill(PrintJob* job, const FillDesc* fill) {
  const FillPattern& f = fill->pattern;
  // A block that cannot be locked or does not hold its rows is written as a pattern without
  // bits, which paints the background colour alone.
  const uint8_t* bits = static_cast<const uint8_t*>(MemBlockLock(f.pattern));
  const size_t size = MemBlockSize(f.pattern);
  int width = 0, height = 0;
  if (bits && size >= PS_PATTERN_HEADER) {
    width = LeGetU16(bits);
    height = LeGetU16(bits + 2);
  }
  // Rows are stored in 16-bit units but sent in whole bytes: a width of 17 has a stride of 4 and
  // sends 3 bytes, leaving the padding byte out.
  const size_t stride = (size_t(width) + 15) / 16 * 2;
  // The sizes come from the block itself, so they are checked against its real length before the
  // row loop reads by them. Zero sizes make that loop run no times.
  if (!bits || size < PS_PATTERN_HEADER + stride * size_t(height)) width = height = 0;
  const int rowBytes = (width + 7) / 8;

  // The pattern's screen settings are the 16 bytes after its colours.
  static_assert(sizeof(ScreenSpec) == sizeof f.tail);
  ScreenSpec screen;
  std::memcpy(&screen, f.tail, sizeof screen);
  PsPrintf(job, "%s", PS_PATTERN_OPEN);
  PsPrintf(job, "%s", PS_PATTERN_RESOLUTION);
  PsPrintf(job, "%s", PS_PATTERN_STROKE);
  Screen(job, &screen, 'G');
  PsWriteColor(job, &f.color1, 1, 0);
  Screen(job, &screen, 'g');
  WriteTilePlacement(job, &f.tile, f.tile.width, f.tile.height, 1);
  PsWriteColor(job, &f.color1, 0, 1);
  PsPrintf(job, "%s", PS_PATTERN_FOREGROUND);
  PsWriteColor(job, &f.color0, 0, 1);
  PsPrintf(job, "%s", PS_PATTERN_BACKGROUND);
  PsPrintf(job, "%s", PS_PATTERN_SETUP_END);

  PsPrintf(job, "%s", PS_PATTERN_BITS);
  PsPrintf(job, "%s", PS_PATTERN_PROC);
  PsPrintf(job, "%s", PS_PATTERN_ROWS_OPEN);
  // Cancelling ends only the rows. The closing texts and the unlock below still run, so the
  // procedure stays balanced and the block does not stay locked.
  for (int y = 0; y < height && !job->cancelled; ++y) {
    PsPrintf(job, "%s", PS_PATTERN_ROW_OPEN);
    PsWriteHexRow(job, bits + PS_PATTERN_HEADER + size_t(y) * stride, rowBytes);
    PsPrintf(job, "%s", PS_PATTERN_ROW_END);
    if ((y + 1) % 30 == 0) PsPrintf(job, "%s", PS_PATTERN_ROW_BREAK);
  }
  PsPrintf(job, "%s", PS_PATTERN_ROWS_CLOSE);
  PsPrintf(job, PS_FMT_PATTERN_SIZE, width, -height);
  PsPrintf(job, "%s", PS_PATTERN_RESOLUTION);
  PsPrintf(job, "%s", PS_PATTERN_RESOLUTION);
  Matrix2D identity;
  MtxIdentity(&identity);
  PsWriteMatrix(job, &identity, 0);
  PsPrintf(job, "%s", PS_PATTERN_PAINT_TILES);
  PsPrintf(job, "%s", PS_TILE_CLOSE);
  MemBlockUnlock(f.pattern);
  return 0;
}

void PsBeginTileProc(PrintJob* job, const TileSpec* tile, const RectL* bounds) {
  // The depth rises before anything is written, so fills written inside the body see that they are
  // in a procedure. Each call needs its PsEndTileProc.
  ++job->outputState->procDepth;
  PsPrintf(job, "%s", PS_TILE_OPEN);
  PsWritePoint(job, POINT{bounds->x0, bounds->bottom}, 1.0);
  PsWritePoint(job, POINT{bounds->x1, bounds->top}, 1.0);
  PsPrintf(job, "%s", PS_TILE_BOUNDS);
  WriteTilePlacement(job, tile, double(bounds->x1) - bounds->x0,
                     double(bounds->top) - bounds->bottom, 0);
  PsPrintf(job, "%s", PS_TILE_BODY);
}

void PsEndTileProc(PrintJob* job) {
  // The depth never falls below zero, even when an end comes without its begin.
  if (job->outputState->procDepth > 0) --job->outputState->procDepth;
  PsPrintf(job, "%s", PS_TILE_CLOSE);
}
