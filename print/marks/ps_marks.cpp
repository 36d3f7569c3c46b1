/*
 * Writes the printer marks as calls to short prolog procedures, with positions and texts taken
 * from the geometry and strip functions. Crop marks and page numbers each form a block of their
 * own, while registration marks, file information, colour bars and density patches go into the one
 * block that PsWriteSheetMarks opens. Operands are written ahead of the command that takes them,
 * as PostScript requires, so the order of the writes matters.
 */
#include "print/marks/ps_marks.h"

#include <cstdio>
#include <cstring>

#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "print/marks/mark_geometry.h"
#include "print/marks/mark_strips.h"
#include "print/postscript/ps_output.h"
#include "print/postscript/ps_texts.h"
#include "print/page_list.h"
#include "print/print_job.h"

namespace {

// The commands of the marks prolog (res/postscript/limner_marks.ps, the frame in
// limner_prolog.ps, the label text in limner_patterns.ps).
constexpr char kOpen[] = "Mko\n";
constexpr char kClose[] = "Mkx\n";
constexpr char kSetupCells[] = "Mkc 0.5 Mkw Mkn\n";
constexpr char kSetupSheet[] = "Mkc 0.25 Mkw Mkn\n";
constexpr char kCropEnd[] = "Mce\n";
constexpr char kSheetEnd[] = "Mse\n";
constexpr const char* kCropCommands[4] = {"Mcd", "Mcr", "Mcu", "Mcl"};  // by direction / 90
constexpr char kRegOpen[] = "Mro\n";
constexpr char kRegSwitch[] = "Mrw\n";
constexpr char kRegClose[] = "Mrx\n";
constexpr char kRegCorner[] = "Mrc";
constexpr char kRegUpright[] = "Mru";
constexpr char kRegSide[] = "Mrs";
// Indexed by the result of PrnRegMarkKind, so there must be an entry for each value from 0 to 4.
constexpr const char* kRegProcs[5] = {"Mr0", "Mr1", "Mr2", "Mr3", "Mr4"};
constexpr char kFmtLabelFont[] = "/%s Mlf\n";
constexpr char kLabelMove[] = "Mlm\n";
constexpr char kLabelShow[] = " Mls\n";
constexpr char kFmtLabelNarrowed[] = " %.4f Mlq\n";
// Courier's advance at the label size: 0.6 of 6.48 points.
constexpr int32_t kLabelAdvance = 13716;
constexpr char kFmtInk[] = "%d Mbi\n";
constexpr char kBarOpen[] = "Mbo\n";
constexpr char kFmtBarValue[] = "%.4f Mbv\n";
constexpr char kBarClose[] = "Mbc\n";
constexpr char kFmtBar[] = "%d Mbb\n";
constexpr char kDensity[] = "Mdp\n";
// A step's grey level: 1 for no ink, 0 for full ink.
constexpr double kGreyConstant = 1.0, kGreyFactor = -0.01;
constexpr UINT kStrLabelFont = 13129;

void Point(PrintJob* job, int32_t x, int32_t y) { PsWritePoint(job, POINT{x, y}, 1.0); }

bool InGroup(const PrintJob* job) { return job->outputState->procDepth > 0; }

// BlockEnd tests for a group again, so procDepth must be the same at both calls for the group
// commands to pair up.
void BlockBegin(PrintJob* job, const char* setup) {
  PsPrintf(job, "%s", kOpen);
  if (InGroup(job)) PsPrintf(job, "%s", PS_GROUP_OPEN);
  PsPrintf(job, "%s", setup);
}

void BlockEnd(PrintJob* job, const char* end) {
  PsPrintf(job, "%s%s", end, kClose);
  if (InGroup(job)) PsPrintf(job, "%s", PS_GROUP_CLOSE);
}

void LabelFont(PrintJob* job) { PsPrintf(job, kFmtLabelFont, ResLoadString(kStrLabelFont)); }

// One label line, its characters narrowed by the factor; every byte of the text inside the
// string is escaped as it needs.
void Label(PrintJob* job, int32_t x, int32_t y, const char* text, double narrowed = 1.0) {
  // The point comes before the move command and the string before the show command; a narrowed
  // label has its factor between string and command.
  Point(job, x, y);
  PsPrintf(job, "%s", kLabelMove);
  PsWriteString(job, text);
  if (narrowed < 1.0)
    PsPrintf(job, kFmtLabelNarrowed, narrowed);
  else
    PsPrintf(job, "%s", kLabelShow);
}

}  // namespace

// Returns 1 for the centre kind, which tells the caller to choose between the upright and side
// commands.
int PrnRegMarkProc(const PrintJob* job, char* out) {
  const int32_t kind = PrnRegMarkKind(job);
  lstrcpynA(out, kRegProcs[kind], MARK_PROC_NAME_BYTES);
  return kind == MARK_KIND_CENTRE;
}

void PsWriteCropMarks(PrintJob* job) {
  BlockBegin(job, kSetupCells);
  MarkCropLine lines[8];
  const int n = PrnCropMarkLines(job, lines);
  // 8 and 24 points, the lengths PrnCropMarkLength gives in job units; the two must change
  // together.
  const int tenths = PrnSmallCropMarks(job) ? 80 : 240;  // tenths of a point
  for (int i = 0; i < n; ++i) {
    Point(job, lines[i].x, lines[i].y);
    // Directions are multiples of 90, so MARK_UP, 180, picks entry 2.
    PsPrintf(job, "%d %s\n", tenths, kCropCommands[lines[i].direction / 90]);
  }
  BlockEnd(job, kCropEnd);
}

void PsWritePageNumber(PrintJob* job) {
  const int32_t number = PrnCellPageNumber(job);
  // Leaving before BlockBegin means a cell with a negative number adds nothing to the output.
  if (number < 0) return;
  int32_t x, y;
  PrnPageNumberPoint(job, &x, &y);
  char text[16];
  std::snprintf(text, sizeof text, "%d", int(number));
  BlockBegin(job, kSetupCells);
  LabelFont(job);
  Label(job, x, y, text);
  BlockEnd(job, kSheetEnd);
}

void PsWriteRegistrationMarks(PrintJob* job) {
  char proc[MARK_PROC_NAME_BYTES];
  const bool centre = PrnRegMarkProc(job, proc);
  MarkRegPoint points[8];
  const int n = PrnRegMarkPoints(job, points);
  PsPrintf(job, "%s", kRegOpen);
  for (int i = 0; i < n; ++i) {
    // Corner kinds have eight points, and the switch comes between the four positive and the four
    // negative ones. The centre kind has four and does not need it.
    if (!centre && i == 4) PsPrintf(job, "%s", kRegSwitch);
    const char* command = !centre ? kRegCorner : (points[i].style & MARK_STYLE_SIDE) ? kRegSide : kRegUpright;
    Point(job, points[i].x, points[i].y);
    PsPrintf(job, "/%s %s\n", proc, command);
  }
  PsPrintf(job, "%s", kRegClose);
}

// Sets no font itself, so LabelFont must have been written before, as PsWriteSheetMarks does.
void PsWriteFileInfo(PrintJob* job, int32_t pass) {
  MarkLabelLine lines[MARK_FILE_INFO_LINES];
  const int n = PrnFileInfoLines(job, pass, MARK_LABEL_BELOW_PS, lines);
  for (int i = 0; i < n; ++i) {
    // Each line stays in its room: narrowed, and at the narrowest cut.
    char* text = lines[i].text;
    const int count = int(std::strlen(text));
    double narrowed = 1.0;
    // 100 characters are 1371600 wide. A room of 1000000 narrows them to 0.7291 and shows them
    // all; a room of 500000 would need 0.3645, so the factor stays at 0.5 and 72 characters are
    // shown.
    const int shown = PrnLabelFit(count, int64_t(count) * kLabelAdvance, lines[i].room,
                                  [](int) { return kLabelAdvance; }, &narrowed);
    // Text with no room for even one character is dropped, while an empty line still goes out as
    // an empty string.
    if (count > 0 && shown == 0) continue;
    text[shown] = 0;
    Label(job, lines[i].x, lines[i].y, text, narrowed);
  }
}

void PsWriteColorBar(PrintJob* job, int plate) {
  int32_t x, y, orientation;
  PrnColorBarPlace(job, plate, &x, &y, &orientation);
  PsPrintf(job, "%s", kBarOpen);
  // Writes at most PRN_TINT_STEPS values, each turned into a grey level: a step of 40 becomes 1 -
  // 0.4 = 0.6000.
  for (int i = 0; i < job->tintStepCount && i < PRN_TINT_STEPS; ++i)
    PsPrintf(job, kFmtBarValue, kGreyConstant + kGreyFactor * job->tintSteps[i]);
  PsPrintf(job, "%s", kBarClose);
  Point(job, x, y);
  PsPrintf(job, kFmtBar, int(orientation));
}

void PsWriteDensityPatches(PrintJob* job) {
  int32_t x, y;
  PrnDensityPatchOrigin(job, &x, &y);
  // The origin is the patches' top edge, while the point written is one step lower, 50800 + 70612
  // = 121412 below the cell, which equals MARK_DENSITY_BOTTOM.
  Point(job, x, y - MARK_STRIP_STEP);
  PsPrintf(job, "%s", kDensity);
}

// Spells out the steps of BlockBegin instead of calling it, because the density patches go between
// the opening command and the group and setup commands.
void PsWriteSheetMarks(PrintJob* job, int32_t pass) {
  PsPrintf(job, "%s", kOpen);
  if (job->markFlags & MARK_DENSITY_PATCHES) PsWriteDensityPatches(job);
  if (InGroup(job)) PsPrintf(job, "%s", PS_GROUP_OPEN);
  PsPrintf(job, "%s", kSetupSheet);
  if (job->markFlags & MARK_REGISTRATION) PsWriteRegistrationMarks(job);
  if (job->markFlags & MARK_FILE_INFO) {
    // Written once here for all the label lines that follow.
    LabelFont(job);
    PsWriteFileInfo(job, pass);
  }
  if (job->markFlags & MARK_COLOR_BARS) {
    MarkBar bars[4];
    // With `printer` 0 a plate colour other than cyan, magenta or yellow comes back as black, so
    // MARK_INK_NONE does not reach the ink command.
    const int n = PrnColorBars(job, pass, 0, bars);
    for (int i = 0; i < n; ++i) {
      PsPrintf(job, kFmtInk, int(bars[i].ink));
      PsWriteColorBar(job, bars[i].plate);
    }
  }
  BlockEnd(job, kSheetEnd);
}
