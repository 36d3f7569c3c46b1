/*
 * Turns characters into PostScript text: runs on one baseline share a show string, and fonts that
 * can't be used that way have their glyphs drawn as paths. PsBeginTextObject writes the set-up and
 * resets the text state, PsDrawCharacter is then called for each character, and PsEndTextObject
 * closes what is open. PsDrawCharacter selects a font when the key changes, then passes the
 * character to PsShowCharacter and, in outline mode, also to PsDrawGlyphOutline. They all share
 * the job's PrintOutputState, which holds the current font, the open string and the position its
 * next character is expected at.
 */
#include "print/postscript/ps_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/memory/mem_block.h"
#include "geometry/matrix.h"
#include "foundation/res_string.h"
#include "print/font_list.h"
#include "print/postscript/ps_fill.h"
#include "print/postscript/ps_path.h"
#include "print/postscript/ps_path_parts.h"
#include "print/postscript/ps_state.h"
#include "render/fill_desc.h"
#include "render/fonts/font_service.h"
#include "render/style_rec.h"

namespace {

inline constexpr uint32_t PS_STR_OUTLINE_SHOW = 13073;
// Compared with textOps, which goes up by one for each closed show string and each glyph outline;
// the break comes once the count has reached 101.
constexpr int kOpsBeforeBreak = 100;
constexpr int64_t kMaxGapSpaces = 32;

PrintOutputState* State(PrintJob* job) { return job->outputState; }

// Null when the job has no font usage list; PsSelectFont then falls back to outlines.
const FontUsageData* FontList(const PrintJob* job) {
  return job->outputState->fontUsage
             ? static_cast<const FontUsageData*>(MemBlockLock(job->outputState->fontUsage))
             : nullptr;
}

// The character as it stands in a show string.
void WriteStringChar(PrintJob* job, uint16_t code) {
  // Parentheses and the backslash (92) have a meaning inside a PostScript string, so they go out
  // as three octal digits, as do control codes and those above 122: "(" is 40 and becomes \050.
  if (code < 32 || code > 122 || code == '(' || code == ')' || (code >= 91 && code <= 93))
    PsPrintf(job, PS_FMT_TEXT_ESCAPE, code);
  else
    PsPrintf(job, "%c", char(code));
}

// The straight quote and the two curly ones of the Windows code page; PsShowCharacter starts a new
// string at each of them.
bool IsQuote(uint16_t code) { return code == 39 || code == 145 || code == 146; }

}  // namespace

int PsBeginTextObject(PrintJob* job, const Matrix2D* matrix, const FillDesc* fill,
                      const PenDesc* pen, const RectL* bounds) {
  PrintOutputState* state = State(job);
  PsPrintf(job, "%s", PS_TEXT_SAVE);
  if (PsInProc(job)) PsPrintf(job, "%s", PS_TEXT_IN_PROC);
  if (bounds) {
    PsWritePoint(job, POINT{bounds->x0, bounds->bottom}, 1.0);
    PsWritePoint(job, POINT{bounds->x1, bounds->top}, 1.0);
    PsPrintf(job, "%s", PS_BOUNDS);
  }
  Matrix2D m;
  if (matrix) m = *matrix;
  else MtxIdentity(&m);
  // Remembered for PsSelectFont, which refuses bitmap fonts while this flag is set.
  if (MtxHasLinearPart(&m)) state->psFlags |= PS_STATE_TEXT_MATRIX;
  else state->psFlags &= ~PS_STATE_TEXT_MATRIX;
  m.m2 += job->imageRect.right;
  m.m5 += job->imageRect.top;
  PsGroupOpen(job);
  PsWriteMatrix(job, &m, 1);
  PsPrintf(job, "%s", PS_TEXT_MATRIX);
  PsGroupClose(job);
  if (fill) PsWriteFill(job, fill);
  PsWritePen(job, pen);
  PsGroupOpen(job);
  PsPrintf(job, "%s%s", PsPaintOperator(fill, pen, 1, 1), PS_TEXT_PAINT_END);
  PsGroupClose(job);
  if (state->fontUsage) {
    state->fontMode = PS_FONT_OUTLINES;
    state->psFlags |= PS_STATE_SELECT_FONT;
    // The flag above only makes PsDrawCharacter call PsSelectFont, which returns early when the
    // key equals the remembered one. A size that no real key has defeats that comparison, so the
    // first character writes its selection even if the previous text object ended with the same
    // font.
    state->textSize = -1;
    state->stringOpen = 0;
    state->textOps = 0;
    state->textAngle = 0;
  }
  return 1;
}

int PsEndTextObject(PrintJob* job) {
  // An open string has to end first, or the closing text would become part of its characters.
  PsCloseShowString(job);
  PsGroupOpen(job);
  PsPrintf(job, "%s", PS_TEXT_END);
  PsGroupClose(job);
  return 1;
}

// Makes the next character go through PsSelectFont again even with an unchanged key. That matters
// when the fill or pen has changed, since the mode depends on them; if the mode comes out the
// same, no new selection is written.
int PsRequestFontSelection(PrintJob* job) {
  State(job)->psFlags |= PS_STATE_SELECT_FONT;
  return 1;
}

// Does nothing when no string is open, so callers needn't check. The group closed here is the one
// PsShowCharacter opened together with the string.
void PsCloseShowString(PrintJob* job) {
  PrintOutputState* state = State(job);
  if (!state->stringOpen) return;
  PsPrintf(job, "%s", PS_TEXT_STRING_CLOSE);
  PsGroupClose(job);
  state->stringOpen = 0;
  ++state->textOps;
}

int PsDrawCharacter(PrintJob* job, FsFont* font, const PsFontKey* key, const FillDesc* fill,
                    const PenDesc* pen, uint16_t code, const GeoPoint& position, int32_t angle) {
  // Spaces and control codes write nothing and count as success. The room of a space shows up as a
  // gap before the next character, which PsShowCharacter bridges from the positions.
  if (code <= 32) return 1;
  PrintOutputState* state = State(job);
  if (state->textOps > kOpsBeforeBreak) {
    // The break ends one procedure body and begins the next, so it must not fall inside a string.
    // Closing raises textOps, hence the reset comes last.
    PsCloseShowString(job);
    if (PsInProc(job)) PsPrintf(job, "%s", PS_POINT_BREAK);
    state->textOps = 0;
  }
  if (key->face != state->textFace || key->size != state->textSize ||
      (key->styleBits & FONT_STYLE_KEY_MASK) != state->textStyle ||
      (state->psFlags & PS_STATE_SELECT_FONT)) {
    // PsSelectFont compares the key and mode with the values still in the state, so these are
    // updated after the call; doing it before would make every font look already selected.
    const int mode = PsSelectFont(job, font, key, fill, pen);
    state->psFlags &= ~PS_STATE_SELECT_FONT;
    state->textFace = key->face;
    state->textSize = key->size;
    state->textStyle = key->styleBits & FONT_STYLE_KEY_MASK;
    state->fontMode = mode;
  }
  if (state->fontMode == PS_FONT_OUTLINES) {
    PsPrintf(job, "%s\n", ResLoadString(PS_STR_OUTLINE_SHOW));
    PsShowCharacter(job, font, code, position, angle);
    // Closed at once, since the glyph's path operators follow; in this mode a string therefore
    // holds a single character.
    PsCloseShowString(job);
    return PsDrawGlyphOutline(job, font, fill, pen, code, position, angle) && !job->cancelled;
  }
  return PsShowCharacter(job, font, code, position, angle) && !job->cancelled;
}

// Returns the mode for this key, fill and pen and writes the selection if font or mode changed.
// The list gives the preferred mode, which the paint can lower to outlines; a key that isn't
// listed gets outlines too. The caller stores the result.
int PsSelectFont(PrintJob* job, FsFont* font, const PsFontKey* key, const FillDesc* fill,
                 const PenDesc* pen) {
  PrintOutputState* state = State(job);
  PsCloseShowString(job);
  const FontUsageData* list = FontList(job);
  uint32_t index = 0;
  const PsFontEntry* entry = nullptr;
  int mode = PS_FONT_OUTLINES;
  if (list && PrnFontListFind(list, key, &index)) {
    entry = &list->entries[index];
    mode = entry->mode;
    if (mode == PS_FONT_BITMAP) {
      // A bitmap font serves just a uniform fill with no pen outline and no text matrix; anything
      // else needs the glyph's path.
      const bool plain = fill && fill->kind == FILL_DESC_UNIFORM && !PenHasOutline(pen) &&
                         !(state->psFlags & PS_STATE_TEXT_MATRIX);
      if (!plain) mode = PS_FONT_OUTLINES;
    } else if (mode == PS_FONT_BY_NAME) {
      // A whole texture is painted through the glyph's outline as a clip, which a font selected by
      // name doesn't give.
      if (fill && fill->kind == FILL_DESC_TEXTURE_WHOLE) mode = PS_FONT_OUTLINES;
    } else {
      mode = PS_FONT_OUTLINES;
    }
  }
  if (key->face == state->textFace && key->size == state->textSize &&
      (key->styleBits & FONT_STYLE_KEY_MASK) == state->textStyle && mode == state->fontMode)
    return mode;
  // Zero makes PsShowCharacter start a new string at each gap; a width is set again below for
  // fonts selected by name, where a gap can be filled with spaces.
  state->spaceWidth = 0;
  if (!entry) return mode;
  if (mode == PS_FONT_OUTLINES) {
    PsPrintf(job, "%s", PS_TEXT_OUTLINE_MODE);
    PsSelectFontByName(job, entry);
  } else if (mode == PS_FONT_BITMAP) {
    PsSelectBitmapFont(job, entry);
  } else {
    PsSelectFontByName(job, entry);
    int32_t space = 0;
    if (FsCharAdvance(font, ' ', &space)) state->spaceWidth = space;
  }
  return mode;
}

void PsSelectFontByName(PrintJob* job, const PsFontEntry* entry) {
  PsGroupOpen(job);
  PsPrintf(job, "%s", PS_TEXT_SELECT);
  // strncmp gives nonzero when the prefix is missing, so the re-encoding text is left out for
  // driver fonts and for names that already denote a re-encoded copy.
  if (!entry->driverFont &&
      std::strncmp(entry->selectionName, PS_REENCODED_PREFIX, std::strlen(PS_REENCODED_PREFIX)))
    PsPrintf(job, "%s", PS_TEXT_REENCODE);
  // The extra zero byte ends the name even when it fills the whole field of the entry.
  char name[FONT_RESOURCE_NAME_BYTES + 1] = {};
  std::memcpy(name, entry->selectionName, FONT_RESOURCE_NAME_BYTES);
  PsWriteString(job, name);
  PsPrintf(job, PS_FMT_TEXT_FONT, double(entry->size));
  PsGroupClose(job);
}

// Selects by the size the pixels really cover, not by the size asked for. At 600 dpi a size of
// 30000 gives 71 pixels, and 71 / 600 x 254000 is written as 30056, the fraction cut off.
void PsSelectBitmapFont(PrintJob* job, const PsFontEntry* entry) {
  const int p = PsFontPixelSize(job, entry->size);
  const double dpi = job->dpiX > 0 ? job->dpiX : 1;
  char name[FONT_RESOURCE_NAME_BYTES + 1] = {};
  std::memcpy(name, entry->selectionName, FONT_RESOURCE_NAME_BYTES);
  PsGroupOpen(job);
  PsPrintf(job, "%s", PS_TEXT_SELECT);
  PsWriteString(job, name);
  PsPrintf(job, PS_FMT_TEXT_BITMAP_FONT, unsigned(p / dpi * PS_BITMAP_FONT_FACTOR));
  PsGroupClose(job);
}

// Continues the open string if the character stands where the string's advances have led, or after
// a gap that whole spaces fill; otherwise it opens a new one at `position`.
int PsShowCharacter(PrintJob* job, FsFont* font, uint16_t code, const GeoPoint& position,
                    int32_t angle) {
  PrintOutputState* state = State(job);
  if (state->stringOpen) {
    // The last condition gives each rotated character its own string, as stringX follows advances
    // along the x axis alone.
    bool restart = IsQuote(code) || std::abs(position.y - state->stringY) > 1 ||
                   angle != state->textAngle || state->textAngle != 0;
    const int64_t gap = int64_t(position.x) - state->stringX;
    // A deviation of one unit is accepted without moving stringX, so small errors add up in later
    // gaps and end in a restart instead of drifting unnoticed.
    if (!restart && std::llabs(gap) > 1) {
      const int32_t space = state->spaceWidth;
      // A gap wider than a few words is bridged by a new string, not by a run of spaces.
      if (space <= 0 || gap < 0 || gap % space != 0 || gap / space > kMaxGapSpaces) {
        restart = true;
      } else {
        for (int64_t k = gap / space; k > 0; --k) WriteStringChar(job, ' ');
        state->stringX = position.x;
      }
    }
    if (restart) PsCloseShowString(job);
  }
  // A changed angle has closed the string above, so this text can't land inside one. The angle
  // goes out in degrees: 90000000 becomes 90.000000.
  if (angle != state->textAngle) {
    PsGroupOpen(job);
    PsPrintf(job, PS_FMT_TEXT_ANGLE, angle / 1e6);
    PsGroupClose(job);
    state->textAngle = angle;
  }
  if (!state->stringOpen) {
    // This group stays open until PsCloseShowString ends it with the string.
    PsGroupOpen(job);
    PsPrintf(job, PS_FMT_TEXT_STRING, position.x, position.y);
    state->stringOpen = 1;
    state->stringX = position.x;
    state->stringY = position.y;
  }
  // A one-byte string holds no code above 255: such a character keeps its room but no glyph.
  if (code <= 255) WriteStringChar(job, code);
  int32_t advance = 0;
  FsCharAdvance(font, code, &advance);
  state->stringX += advance;
  return !job->cancelled;
}

int PsDrawGlyphOutline(PrintJob* job, FsFont* font, const FillDesc* fill, const PenDesc* pen,
                       uint16_t code, const GeoPoint& position, int32_t angle) {
  MemBlock* block = FsGlyphOutline(font, code);
  const auto* data = static_cast<const uint8_t*>(MemBlockLock(block));
  if (!data) {
    MemBlockFree(block);
    return 0;
  }
  // The block holds a 2-byte count n, n pairs of 4-byte coordinates and n type bytes: for n = 3
  // the types start at offset 26. The coordinates begin at offset 2, hence the copies instead of a
  // cast pointer.
  uint16_t n;
  std::memcpy(&n, data, 2);
  std::vector<GeoPoint> points(n);
  std::vector<uint8_t> types(data + 2 + size_t(n) * 8, data + 2 + size_t(n) * 9);
  for (uint16_t i = 0; i < n; ++i) {
    std::memcpy(&points[i].x, data + 2 + i * 8, 4);
    std::memcpy(&points[i].y, data + 2 + i * 8 + 4, 4);
  }
  MemBlockFree(block);
  int count = n;
  // A move at the end starts a subpath without any nodes and is dropped.
  if (count > 0 && PsNodeRole(types[count - 1]) == NODE_MOVE) --count;
  Matrix2D place;
  MtxIdentity(&place);
  if (angle) MtxRotate(&place, angle);
  MtxTranslate(&place, position.x, position.y);
  MtxTransformPointsEx(points.data(), &place, count, true);

  PsGroupOpen(job);
  PsPrintf(job, "%s", PS_TEXT_GLYPH);
  if (fill && fill->kind == FILL_DESC_TEXTURE_WHOLE) {
    PsWritePathNormalized(job, count, points.data(), types.data(), fill, pen, 1);
    PsPrintf(job, "%s%s", PS_TEXT_GLYPH_PATH_END, PS_CLIP);
    // The content's drawing callback runs here once the job runner provides it.
    State(job)->psFlags |= PS_STATE_IN_FILL_PROC;
    State(job)->psFlags &= ~PS_STATE_IN_FILL_PROC;
    PsPrintf(job, "%s", PS_TEXT_GLYPH_CLIP_END);
  } else {
    const int closed = PsWritePathPoints(job, count, points.data(), types.data(), 1, 0, fill, pen);
    PsPrintf(job, "%s%s\n", PS_TEXT_GLYPH_PATH_END, PsPaintOperator(fill, pen, closed, 0));
  }
  PsGroupClose(job);
  ++State(job)->textOps;
  return !job->cancelled;
}

// Rounds a size in 1/254000 inch to whole device pixels: 42333 (12 points) at 600 dpi gives 100.
int PsFontPixelSize(const PrintJob* job, int32_t size) {
  return int(std::lround(double(size) * job->dpiX / 254000.0));
}

// Face 5 and the name "Sample" give "Lre-5-Sample"; the prefix is what PsSelectFontByName looks
// for. A name too long for `bytes` is cut but still terminated.
void PsDerivedFontName(const PsFontEntry* entry, const char* name, char* out, int bytes) {
  std::snprintf(out, size_t(bytes), PS_FMT_DERIVED_NAME, entry->face, name);
}

int32_t PsFontNameHash(const char* text) {
  int64_t sum = 0;
  // "AB" gives 65 x 1 + 66 x 2 = 197, so -197, while "BA" gives -196. The cast makes bytes above
  // 127 count as negative whatever the platform's char is; a null or empty text gives 0.
  for (int i = 0; text && text[i]; ++i) sum += int64_t(static_cast<signed char>(text[i])) * (i + 1);
  return int32_t(-std::llabs(sum));
}
