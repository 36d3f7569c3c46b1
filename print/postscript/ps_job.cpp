/*
 * Writes the frame of a PostScript job around its page contents: header comments, procedure sets,
 * setup, pages, tiles and trailer. PsBeginJob and PsEndJob bracket the job, PsBeginPage and
 * PsEndPage each page, PsBeginTile and PsEndTile each tile, and every opening call needs its
 * closing one because the saves and restores in the stream must nest. What is written depends on
 * the output mode, above all on whether the job goes to a file or passes through to a printer.
 * Some calls change the job as they write, such as its copy count, flags and orientation, so their
 * order matters beyond the text itself.
 */
#include "print/postscript/ps_job.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <ctime>

#include "color/color_rec.h"
#include "foundation/memory/mem_block.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "print/font_list.h"
#include "print/postscript/ps_fonts.h"
#include "print/plate_list.h"
#include "print/postscript/ps_output.h"
#include "print/postscript/ps_plate_names.h"
#include "print/postscript/ps_state.h"
#include "print/postscript/ps_target.h"
#include "print/postscript/ps_texts.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "print/sheet_layout.h"
#include "raster/rect.h"

namespace {

constexpr double kToPoints = 72.0 / 254000.0;
// Angles are in millionths of a degree: the accepted range is 10 to 170 degrees and the default
// 45.
constexpr int32_t kAngleLow = 10000000, kAngleHigh = 170000000, kAngleDefault = 45000000;
constexpr uint32_t kMarkRealBox = 1u << 5;
constexpr uint32_t kMarksProlog =
    MARK_CROP | MARK_FILE_INFO | MARK_REGISTRATION | MARK_COLOR_BARS | MARK_DENSITY_PATCHES;

bool Separations(const PrintJob* job) { return job->outputFlags & OUT_SEPARATIONS; }
// Unlike the helper of the same name in ps_image.cpp, this one also requires separations, so
// callers need not test for them.
bool SixColour(const PrintJob* job) { return Separations(job) && (job->markFlags & MARK_SIX_COLOUR); }
bool FileMode(const PrintJob* job) { return PrnOutputMode(job) == PRN_MODE_FILE; }

// The text goes through "%s", so percent signs in a resource string reach the stream unchanged.
int Line(PrintJob* job, UINT id) { return PsPrintf(job, "%s\n", ResLoadString(id)); }

double ImageWidth(const PrintJob* job) { return double(job->imageRect.right) - job->imageRect.left; }
double ImageHeight(const PrintJob* job) { return double(job->imageRect.top) - job->imageRect.bottom; }

// The translation that centres the image on the paper, in points.
void SetupTranslation(const PrintJob* job, double* x, double* y) {
  *x = (job->paperWidth / 2.0 - ImageWidth(job) / 2) * kToPoints;
  *y = (job->paperHeight / 2.0 - ImageHeight(job) / 2) * kToPoints;
}

const PlateListData* LockPlates(PrintJob* job) {
  // A null result means nothing was locked; UnlockPlates belongs only after a result that is not
  // null.
  MemBlock* block = job->outputState->plateList;
  return block ? static_cast<const PlateListData*>(MemBlockLock(block)) : nullptr;
}
void UnlockPlates(PrintJob* job) { MemBlockUnlock(job->outputState->plateList); }

void WriteHeaderComments(PrintJob* job) {
  Line(job, 13056);
  const double w = ImageWidth(job) * kToPoints, h = ImageHeight(job) * kToPoints;
  // The real box has exact sizes. The whole-number box is widened to enclose the page after
  // truncation: a width of 595.28 points gives -1 to 596.
  if (job->markFlags & kMarkRealBox)
    PsPrintf(job, "%s %.4f %.4f %.4f %.4f\n", ResLoadString(13057), 0.0, 0.0, w, h);
  else
    PsPrintf(job, "%s %d %d %d %d\n", ResLoadString(13057), -1, -1, int(w) + 1, int(h) + 1);
  PsWriteCommentLine(job, ResLoadString(13058), job->title);
  // Only the last path component is listed, and control characters become spaces so that the name
  // cannot break the comment line.
  const char* name = std::strrchr(job->outputName, '\\');
  if (!name) name = std::strrchr(job->outputName, '/');
  name = name ? name + 1 : job->outputName;
  char safe[PRN_PATH_BYTES];
  int n = 0;
  for (; name[n] && n < PRN_PATH_BYTES - 1; ++n)
    safe[n] = static_cast<unsigned char>(name[n]) < 32 ? ' ' : name[n];
  safe[n] = 0;
  // The resource string is itself the format here and must take exactly one string argument.
  PsPrintf(job, ResLoadString(13059), safe);
  PsPrintf(job, "\n");
  const time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  // Fixed English names keep the date independent of the locale.
  static const char* const kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  PsPrintf(job, "%s %s %s %2d %02d:%02d:%02d %d\n", ResLoadString(13060), kDays[local.tm_wday],
           kMonths[local.tm_mon], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
           local.tm_year + 1900);
  PsWriteColorComments(job);
  // The page count is not known yet. The same keyword 13087 comes again in PsEndJob with the
  // number.
  PsPrintf(job, "%s %s\n", ResLoadString(13087), ResLoadString(13089));
  Line(job, 13061);
}

const char* Bool(bool on) { return on ? "true" : "false"; }

void WriteProlog(PrintJob* job) {
  if (FileMode(job)) Line(job, 13062);
  // The variants the job's PostScript options choose.
  PsPrintf(job, PS_FMT_LEVEL, job->outputFlags & OUT_PS_OPTION_28 ? 2 : 1);
  PsPrintf(job, PS_FMT_PROLOG_OPTIONS, Bool(job->colorFlags & (1u << 18)), Bool(job->colorFlags & (1u << 19)));
  PsPrintf(job, PS_FMT_PACKED_IMAGES, Bool(job->colorFlags & COLOR_EXT_49));
  PsPrintf(job, "%s %s\n", ResLoadString(13077), ResLoadString(13080));
  // The procedure sets, each from the shared folder; a missing one cancels the job.
  if (!PsCopySharedFile(job, PS_STR_PROLOG)) return;
  // The optional sets are copied only for jobs that need them: this one for any of the marks in
  // kMarksProlog, the others by their own flag bits or marks.
  if ((job->markFlags & kMarksProlog) && !PsCopySharedFile(job, PS_STR_PROLOG_SEPARATIONS)) return;
  if ((job->colorFlags & (1u << 21)) && !PsCopySharedFile(job, PS_STR_PROLOG_FOUNTAINS)) return;
  if ((job->colorFlags & (1u << 23)) && !PsCopySharedFile(job, PS_STR_PROLOG_TEXT)) return;
  if (((job->colorFlags & (1u << 22)) || (job->markFlags & (MARK_FILE_INFO | MARK_PAGE_NUMBER))) &&
      !PsCopySharedFile(job, PS_STR_PROLOG_PATTERNS))
    return;
  Line(job, 13078);
  if (FileMode(job)) Line(job, 13063);
}

void WriteSetup(PrintJob* job) {
  if (FileMode(job)) Line(job, 13064);
  PsPrintf(job, "%s", PS_BEGIN_DICT);
  if (PrnOutputMode(job) == PRN_MODE_PASS_THROUGH && !(job->outputFlags & OUT_OWN_COPIES)) {
    PsPrintf(job, PS_FMT_COPIES, job->copies);
    // The count has been handed to the printer, so it drops to 1 and WriteJobParams does not
    // repeat it for separations of several copies.
    job->copies = 1;
  }
  if (PrnOutputMode(job) != PRN_MODE_PASS_THROUGH) return;
  // PostScript transforms build on each other, so the mirror and the rotation come first and the
  // centring is then measured along the axes they leave.
  if (job->outputFlags & OUT_MIRROR) PsPrintf(job, PS_FMT_MIRROR, job->paperWidth * kToPoints);
  if (job->outputFlags & OUT_NEGATIVE) PsPrintf(job, "%s", PS_NEGATIVE);
  if (job->paperWidth > job->paperHeight) PsPrintf(job, PS_FMT_LANDSCAPE, job->paperHeight * kToPoints);
  double x, y;
  SetupTranslation(job, &x, &y);
  PsPrintf(job, PS_FMT_TRANSLATE, x, y);
}

void WriteJobParams(PrintJob* job) {
  // The limits keep the sine below well away from zero: at 10 degrees it is about 0.17, while 0 or
  // 180 degrees would make the division blow up. The corrected angle stays in the job.
  if (job->screenAngle < kAngleLow || job->screenAngle > kAngleHigh) job->screenAngle = kAngleDefault;
  PsPrintf(job, PS_FMT_SCREEN_SCALE,
           PS_SCREEN_CONSTANT / std::sin(job->screenAngle / 1000000.0 * M_PI / 180.0));
  if (job->screenFrequency) PsPrintf(job, PS_FMT_USER_SCREEN, int(job->screenFrequency));
  PsPrintf(job, PS_FMT_JOB_PARAMS, job->jobParameter / 100.0, job->targetValue);
  if ((Separations(job) && job->copies > 1) || (job->outputFlags & OUT_TILING))
    PsPrintf(job, PS_FMT_COPIES, job->copies);
}

// One colour per line under `first`, the others after the continuation keyword.
void NameLines(PrintJob* job, const PlateListData* list, uint32_t from, uint32_t to, UINT first) {
  // Stopping at the list's own count lets callers name a fixed range of plates even when the list
  // is shorter. Nothing is written for an empty range.
  for (uint32_t i = from; i < to && i < list->count; ++i) {
    char name[PS_PLATE_NAME_BYTES + 1] = "";
    PsPlateColorName(&list->entries[i].color, name);
    char text[PS_PLATE_NAME_BYTES + 4];
    snprintf(text, sizeof text, "(%s)", name);
    PsWriteCommentLine(job, ResLoadString(i == from ? first : 13071), text);
  }
}

void CmykLines(PrintJob* job, const PlateListData* list, uint32_t from, uint32_t to) {
  for (uint32_t i = from; i < to && i < list->count; ++i) {
    char name[PS_PLATE_NAME_BYTES + 1] = "";
    ColorRec cmyk;
    PsPlateColorForDevice(job->colorContext, &list->entries[i].color, name, &cmyk);
    for (char* c = name; *c; ++c)
      if (static_cast<unsigned char>(*c) < 32) *c = ' ';
    // The components are percentages and are written as fractions, 35 as 0.35.
    PsPrintf(job, PS_FMT_CMYK_COMMENT, ResLoadString(i == from ? 13070 : 13071),
             cmyk.comp[0] / 100.0, cmyk.comp[1] / 100.0, cmyk.comp[2] / 100.0,
             cmyk.comp[3] / 100.0, name);
  }
}

void PlateName(PrintJob* job, char* name) {
  if (Separations(job)) {
    // The name starts empty, so it is still a valid string if the lookup leaves it untouched.
    name[0] = 0;
    PsPlateColorName(&job->outputState->plateColor, name);
  } else {
    lstrcpynA(name, PS_COMPOSITE_PLATE, PS_PLATE_NAME_BYTES);
  }
}

void RotatePage(PrintJob* job) {
  double x, y;
  SetupTranslation(job, &x, &y);
  // The centring from the setup is taken back before the rotation and applied again after it. All
  // of it uses the paper size and landscape flag from before PrnJobSwapOrientation, so this has to
  // run first.
  PsPrintf(job, PS_FMT_TRANSLATE, -x, -y);
  if (job->outputFlags & OUT_LANDSCAPE)
    PsPrintf(job, PS_FMT_ROTATE_LANDSCAPE, job->paperHeight * kToPoints);
  else
    PsPrintf(job, PS_FMT_ROTATE_PORTRAIT, job->paperWidth * kToPoints);
  PsPrintf(job, PS_FMT_TRANSLATE, x, y);
}

}  // namespace

int PsWriteColorComments(PrintJob* job) {
  const PlateListData* list = LockPlates(job);
  if (!list) return 0;
  // With six inks the ink plates are listed by name and CMYK value, whether or not they print.
  // Otherwise the process colours that print come on one line and the spot plates, if there are
  // any, follow by name and value.
  if (SixColour(job)) {
    NameLines(job, list, PLATE_FIRST_INK, PLATE_FIRST_SPOT, 13069);
    CmykLines(job, list, PLATE_FIRST_INK, PLATE_FIRST_SPOT);
  } else {
    char line[128];
    int n = snprintf(line, sizeof line, "%s", ResLoadString(13068));
    static const char* const kProcess[4] = {"Cyan", "Magenta", "Yellow", "Black"};
    for (uint32_t k = 0; k < 4 && k < list->count; ++k)
      if (list->entries[k].flags & PLATE_PRINT) n += snprintf(line + n, sizeof line - size_t(n), " %s", kProcess[k]);
    PsPrintf(job, "%s\n", line);
    if (list->count > uint32_t(PLATE_FIRST_SPOT)) {
      NameLines(job, list, PLATE_FIRST_SPOT, list->count, 13069);
      CmykLines(job, list, PLATE_FIRST_SPOT, list->count);
    }
  }
  UnlockPlates(job);
  return !job->cancelled;
}

int PsBeginJob(PrintJob* job) {
  PsRegisterTarget();  // the job's device chains end in the PostScript target
  PrintOutputState* state = job->outputState;
  state->bitmapFontLimit = PrnGetIntSetting(PRN_SET_BITMAP_FONTS, 8);
  state->bitmapFontSizeLimit = PrnGetIntSetting(PRN_SET_BITMAP_FONT_SIZE, 75);
  state->blackOverprintThreshold = PrnGetIntSetting(PRN_SET_OVERPRINT_BLACK, 95);
  // PsWriteImage and its helpers take a nonzero depth to mean a procedure body, so a job must
  // start at zero.
  state->procDepth = 0;
  // This is the bit ps_image.h calls PS_COLOR_GREY_IMAGES, so the setting also decides whether
  // composite pages on a printer without colour get grey images.
  if (PrnGetIntSetting(PRN_SET_PROLOG, 1))
    job->colorFlags |= 1u << 7;
  else
    job->colorFlags &= ~(1u << 7);
  // Without a plate list the header, prolog, setup and fonts are all left out, and just the
  // closing line below is written.
  if (state->plateList) {
    if (FileMode(job)) WriteHeaderComments(job);
    if (!job->cancelled && PrnOutputMode(job) == PRN_MODE_PASS_THROUGH) Line(job, 13093);
    WriteProlog(job);
    if (!job->cancelled) WriteSetup(job);
    if (!job->cancelled) WriteJobParams(job);
    if (!job->cancelled) PsDownloadFonts(job);
  }
  Line(job, FileMode(job) ? 13065 : 13094);
  return !job->cancelled;
}

namespace {

// An entry's name as a C string (the field need not be terminated).
std::string FontName(const PsFontEntry& entry) {
  return std::string(entry.resourceName, strnlen(entry.resourceName, sizeof entry.resourceName));
}

// True when no earlier entry has both the same kind and the same name. A font listed twice is thus
// written once, but a name that is both supplied and needed appears in both lists.
bool FontNameIsFirst(const FontUsageData* d, uint32_t index) {
  for (uint32_t i = 0; i < index; ++i)
    if (d->entries[i].nameKind == d->entries[index].nameKind &&
        FontName(d->entries[i]) == FontName(d->entries[index]))
      return false;
  return true;
}

}  // namespace

int PsWriteFontComments(PrintJob* job) {
  MemBlock* list = job->outputState->fontUsage;
  const auto* d = static_cast<const FontUsageData*>(MemBlockLock(list));
  // Only the entries the block holds are read.
  if (!d || MemBlockSize(list) < FontListBytes(0)) return !job->cancelled;
  // The stored count is capped by the number of entries that fit in the block, so a count of 50 in
  // a block with room for 20 reads 20.
  const uint32_t count =
      std::min<uint32_t>(d->count, uint32_t((MemBlockSize(list) - FontListBytes(0)) / sizeof(PsFontEntry)));
  const std::string more = std::string(ResLoadString(13071)) + " " + ResLoadString(13079);
  // Supplied fonts start straight away with the continuation keyword, because PsEndJob has just
  // written the line they continue.
  for (uint32_t i = 0; i < count; ++i)
    if (d->entries[i].nameKind == FONT_NAME_SUPPLIED && FontNameIsFirst(d, i))
      PsWriteCommentLine(job, more.c_str(), FontName(d->entries[i]).c_str());
  bool first = true;
  const std::string needed = std::string(ResLoadString(13088)) + " " + ResLoadString(13079);
  for (uint32_t i = 0; i < count; ++i) {
    if (d->entries[i].nameKind != FONT_NAME_NEEDED || !FontNameIsFirst(d, i)) continue;
    // The needed fonts have no such line before them, so the first one found opens the list and
    // the rest continue it.
    PsWriteCommentLine(job, first ? needed.c_str() : more.c_str(), FontName(d->entries[i]).c_str());
    first = false;
  }
  MemBlockUnlock(list);
  return !job->cancelled;
}

int PsEndJob(PrintJob* job) {
  if (PrnOutputMode(job) == PRN_MODE_PASS_THROUGH && (job->outputFlags & OUT_TO_FILE) &&
      PrnGetIntSetting(PRN_SET_POST_PASS, 0))
    Line(job, 13098);
  Line(job, 13066);
  PsPrintf(job, "%s", PS_END_DICT);
  // File jobs carry the colour comments in their header instead, written by WriteHeaderComments.
  if (PrnOutputMode(job) == PRN_MODE_PASS_THROUGH) PsWriteColorComments(job);
  PsPrintf(job, "%s %d\n", ResLoadString(13087), job->platePagesBegun);
  PsPrintf(job, "%s %s\n", ResLoadString(PS_STR_SUPPLIED_RESOURCES), ResLoadString(13080));
  PsWriteFontComments(job);
  Line(job, 13130);
  return !job->cancelled;
}

int PsBeginPage(PrintJob* job) {
  char name[PS_PLATE_NAME_BYTES + 1];
  PlateName(job, name);
  PsPrintf(job, "%s %d %d\n", ResLoadString(13083), job->sheetsBegun, job->platePagesBegun);
  if (Separations(job)) PsWriteCommentLine(job, ResLoadString(13092), name);
  PsPrintf(job, "%s %d\n", ResLoadString(13091), job->sheetsBegun);
  Line(job, 13085);
  // The save comes before any page transform, so the restore in PsEndPage removes them all
  // together.
  PsPrintf(job, "%s", PS_PAGE_SAVE);
  if (job->outputFlags & OUT_ROTATE_PAGE_PS) {
    RotatePage(job);
    // From here to PsEndPage the job holds the turned paper size, and page code in between works
    // with that.
    PrnJobSwapOrientation(job);
    if (job->paperWidth > job->paperHeight) PsPrintf(job, PS_FMT_LANDSCAPE, job->paperHeight * kToPoints);
  }
  if (job->outputFlags & OUT_NEGATIVE)
    PsPrintf(job, "%s", PrnOutputMode(job) == PRN_MODE_PASS_THROUGH ? PS_PAGE_NEGATIVE : PS_NEGATIVE);
  if (Separations(job)) {
    PsScreenSpec screen;
    PsScreenForColor(job, &job->outputState->plateColor, &screen);
    const int32_t slot = PrnCurrentPlateSlot(job, job->outputState);
    PsWriteString(job, SixColour(job) ? "Black" : name);
    // Slots up to black are passed as they are. Higher ones become 3 in a six-colour job, matching
    // the "Black" name given above, and -1 for a spot plate otherwise.
    PsPrintf(job, " %d Lpn\n", slot <= PLATE_BLACK ? int(slot) : SixColour(job) ? 3 : -1);
    PsWriteScreen(job, &screen, 'D');
  }
  Line(job, 13086);
  return 1;
}

int PsEndPage(PrintJob* job) {
  // A tiled page shows each tile as it ends; any other page is shown here, once.
  if (!(job->outputFlags & OUT_TILING)) PsPrintf(job, "%s", PS_SHOW_PAGE);
  Line(job, 13097);
  PsPrintf(job, "%s", PS_PAGE_RESTORE);
  // The second swap turns the paper size back for the next page; it must stay under the same flag
  // as the one in PsBeginPage.
  if (job->outputFlags & OUT_ROTATE_PAGE_PS) PrnJobSwapOrientation(job);
  return 1;
}

int PsBeginTile(PrintJob* job, int tile, RectL* out) {
  PsPrintf(job, "%s", PS_TILE_SAVE);
  const int across = job->tilesAcross > 0 ? job->tilesAcross : 1;
  // The tile's part of the image, moved in by the tiles' inset like the printer's tiles, and
  // nothing of the image beyond the printable area, which the next tile prints.
  const double inset = PrnTileImageInset(job);
  if (job->outputFlags & OUT_TILING) {
    // Positions are measured from the paper's centre with y upwards, while the printable offsets
    // count from its left and top. A width of 2100000 with an offset of 50000 puts the left edge
    // at -1000000.
    const double left = job->printableOffsetX - job->paperWidth / 2;
    const double bottom = job->paperHeight / 2 - job->printableOffsetY - double(job->printableHeight);
    const double width = job->printableWidth * kToPoints, height = job->printableHeight * kToPoints;
    // The clip is written before the translation below, so it stays fixed on the sheet while the
    // image moves under it.
    PsPrintf(job, PS_FMT_TILE_CLIP, (left + job->imageRect.right) * kToPoints,
             (bottom + job->imageRect.top) * kToPoints, width, height, -width);
    // Tiles are numbered row by row: with three across, tile 4 is in column 1 of row 1. The image
    // moves left by one step per column and up by one per row.
    PsPrintf(job, PS_FMT_TRANSLATE, (inset - double(job->tileStepX) * (tile % across)) * kToPoints,
             (double(job->tileStepY) * (tile / across) - inset) * kToPoints);
  }
  if (out) {
    if (FileMode(job)) {
      *out = RectL{job->placeRect.left, job->placeRect.top, job->placeRect.right,
                   job->placeRect.bottom};
    } else {
      // The paper is centred on zero. The far edges are the near ones plus the full size, so an
      // odd size loses nothing to the halving.
      const int32_t left = -job->paperWidth / 2, bottom = -job->paperHeight / 2;
      *out = RectL{left, bottom + job->paperHeight, left + job->paperWidth, bottom};
    }
  }
  return 1;
}

int PsEndTile(PrintJob* job, int tile) {
  const int across = job->tilesAcross > 0 ? job->tilesAcross : 1;
  const double inset = PrnTileImageInset(job);
  // These are the negated amounts of PsBeginTile, so a change to the tile offsets there has to be
  // made here as well.
  if (job->outputFlags & OUT_TILING)
    PsPrintf(job, PS_FMT_TRANSLATE, (double(job->tileStepX) * (tile % across) - inset) * kToPoints,
             (inset - double(job->tileStepY) * (tile / across)) * kToPoints);
  PsPrintf(job, "%s", PS_TILE_RESTORE);
  PsPrintf(job, "%s", PS_SHOW_PAGE);
  return 1;
}

int PsWritePageTransform(PrintJob* job, int32_t offsetX, int32_t offsetY, double scaleX,
                         double scaleY) {
  if (FileMode(job)) return 1;
  // A negative scale mirrors the page about its origin, so the page is first moved by twice the
  // right or top edge. With a right edge of 100 and a scale of -100 percent, x = 0 lands on 200
  // and x = 200 on 0.
  PsPrintf(job, PS_FMT_TRANSLATE, scaleX < 0 ? 2.0 * job->imageRect.right * kToPoints : 0.0,
           scaleY < 0 ? 2.0 * job->imageRect.top * kToPoints : 0.0);
  PsPrintf(job, "%.6f %.6f scale\n", scaleX / 100, scaleY / 100);
  PsPrintf(job, PS_FMT_TRANSLATE, offsetX * kToPoints, offsetY * kToPoints);
  return !job->cancelled;
}

void PrnJobSwapOrientation(PrintJob* job) {
  const PrnRect r = job->imageRect;
  job->imageRect = PrnRect{r.bottom, r.right, r.top, r.left};
  std::swap(job->paperWidth, job->paperHeight);
  // The landscape flag is derived afresh from the swapped size, so square paper counts as
  // portrait.
  if (job->paperWidth > job->paperHeight)
    job->outputFlags |= OUT_LANDSCAPE;
  else
    job->outputFlags &= ~OUT_LANDSCAPE;
  std::swap(job->printableWidth, job->printableHeight);
  std::swap(job->printableOffsetX, job->printableOffsetY);
  const PrnRect p = job->printableRect;
  job->printableRect.left = p.top;
  job->printableRect.right = p.bottom;
}
