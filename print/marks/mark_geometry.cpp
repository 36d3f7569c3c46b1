/*
 * Computes where the printer marks of one cell go and what their labels say, and draws nothing
 * itself. The functions that place marks read the rectangle of job->cellCursor, so it must point
 * at the cell being marked before they are called. Gap and length of the crop marks follow from
 * the same test for a grid of several cells and so change together. PrnFileInfoLines brings most
 * of the helpers together: it collects the label texts and pairs each with a start point and the
 * room it may fill. Texts go into fixed buffers and are cut when they do not fit.
 */
#include "print/marks/mark_geometry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "color/cms_context.h"
#include "color/cms_state.h"
#include "foundation/file_path.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "platform/kernel/date_format.h"
#include "platform/kernel/locale.h"
#include "print/postscript/ps_plate_names.h"
#include "print/postscript/ps_state.h"
#include "print/print_job.h"
#include "print/sheet_layout.h"

namespace {

constexpr int32_t kBigGap = 38100, kSmallGap = 12700;  // 0.15 and 0.05 inch
constexpr int32_t kLabelInset = 38100;
constexpr int32_t kLabelInside = 76200;
constexpr int32_t kMarkRoom = PRN_UNITS_PER_INCH / 2;  // beside the cell, kept for the marks
// 1800 inches, low enough that adding insets and label lines to a clamped edge stays well inside
// int32_t.
constexpr int32_t kCoordinateLimit = 457200000;

constexpr UINT kStrPlateCount = 13131;  // plate pass and plate count (%d, %d)
constexpr UINT kStrColorMgmt = 13133;
constexpr UINT kStrScreen = 13134;  // frequency and angle (%g, %g)
constexpr UINT kStrPrinterScreen = 13136;
constexpr UINT kStrComposite = 13137;
constexpr UINT kStrNoProfile = 12300;
constexpr char kSeparator[] = " - ";

bool Separations(const PrintJob* job) { return job->outputFlags & OUT_SEPARATIONS; }

// The printable area's left, right, top and bottom edges, held inside the device coordinate
// range.
struct Edges {
  int32_t left, right, top, bottom;
};
// The sums run in 64 bits and are clamped before narrowing, so extreme offsets cannot wrap. A
// paper width of 2159000 with an offset of 63500 puts the left edge at 63500 - 1079500 = -1016000.
Edges PrintableEdges(const PrintJob* job) {
  const int64_t left = int64_t(job->printableOffsetX) - job->paperWidth / 2;
  const int64_t top = job->paperHeight / 2 - int64_t(job->printableOffsetY);
  return {int32_t(std::max<int64_t>(left, -kCoordinateLimit)),
          int32_t(std::min<int64_t>(left + job->printableWidth, kCoordinateLimit)),
          int32_t(std::min<int64_t>(top, kCoordinateLimit)),
          int32_t(std::max<int64_t>(top - job->printableHeight, -kCoordinateLimit))};
}

// Appends `text` to `out` (capacity `bytes`), cut to what fits.
void Append(char* out, int bytes, const char* text) {
  // `out` must already hold a terminated string. The limit of lstrcpynA includes the terminator,
  // so bytes - used is exactly the space left; a full buffer stays as it is.
  const int used = int(std::strlen(out));
  if (used < bytes - 1) lstrcpynA(out + used, text, bytes - used);
}

// The document name of the sheet's page when the job prints several documents, shortened for
// display, then the marks' file name.
void NameText(const PrintJob* job, char* out, int bytes) {
  out[0] = 0;
  const PrintRequest* request = job->request;
  if (request && (request->callerOptions & CALLER_DOCUMENTS)) {
    // Without a sheet cursor the index is -1, which fails the range test below and leaves just the
    // marks' file name.
    const int32_t sheet = job->sheetCursor ? job->sheetCursor->sheet : -1;
    if (PrnJobIsSinglePage(job) && request->documentCount >= 1 && request->documentNames &&
        job->pageList && sheet >= 0 && sheet < job->pageListCount) {
      // The page-list entry serves as an index into documentNames, hence its own range check.
      const int32_t document = job->pageList[sheet];
      if (document >= 0 && document < request->documentCount && request->documentNames[document]) {
        char name[MAX_PATH];
        // Shortening works on a local copy, so the request's name stays unchanged.
        lstrcpynA(name, request->documentNames[document], sizeof name);
        FileShortenForDisplay(name, PRN_MARKS_NAME_SHOWN);
        Append(out, bytes, name);
      }
    }
  }
  char file[PRN_MARKS_NAME_BYTES];
  lstrcpynA(file, job->marksFileName, sizeof file);
  if (!file[0]) return;
  // Written only between two names, so a lone file name does not start with a separator.
  if (out[0]) Append(out, bytes, kSeparator);
  Append(out, bytes, file);
}

// The user's long date and time.
void DateText(char* out, int bytes) {
  char date[80], clock[80];
  // Both calls return 0 on failure; the buffer is then emptied so that snprintf reads a terminated
  // string. The separator appears even if one part is empty.
  if (!GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, nullptr, nullptr, date, sizeof date))
    date[0] = 0;
  if (!GetTimeFormatA(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, clock, sizeof clock)) clock[0] = 0;
  std::snprintf(out, size_t(bytes), "%s%s%s", date, kSeparator, clock);
}

}  // namespace

// A job without an output state counts as not being a preview.
int PrnMarksForPreview(const PrintJob* job) {
  return job->outputState && (job->outputState->flags & OUTPUT_PREVIEW_ONLY) ? 1 : 0;
}

int PrnSmallCropMarks(const PrintJob* job) { return job->columns > 1 || job->rows > 1; }

int32_t PrnCropMarkGap(const PrintJob* job) { return PrnSmallCropMarks(job) ? kSmallGap : kBigGap; }

// 24 and 8 points.
int32_t PrnCropMarkLength(const PrintJob* job) {
  // Integer division drops the fraction: 254000 / 9 gives 28222 and 254000 / 3 gives 84666.
  return PrnSmallCropMarks(job) ? PRN_UNITS_PER_INCH / 9 : PRN_UNITS_PER_INCH / 3;
}

int PrnCropMarkLines(const PrintJob* job, MarkCropLine out[8]) {
  const PrnRect& r = job->cellCursor->rect;
  const int32_t g = PrnCropMarkGap(job);
  // Each pair belongs to one cell edge and starts one gap outside it. With r.bottom at 0 and the
  // large gap, the bottom pair starts at y = -38100 and runs down.
  const MarkCropLine bottomVerticals[2] = {{r.left, r.bottom - g, MARK_DOWN}, {r.right, r.bottom - g, MARK_DOWN}};
  const MarkCropLine leftHorizontals[2] = {{r.left - g, r.bottom, MARK_LEFT}, {r.left - g, r.top, MARK_LEFT}};
  const MarkCropLine topVerticals[2] = {{r.left, r.top + g, MARK_UP}, {r.right, r.top + g, MARK_UP}};
  const MarkCropLine rightHorizontals[2] = {{r.right + g, r.top, MARK_RIGHT}, {r.right + g, r.bottom, MARK_RIGHT}};
  int32_t edges = MARK_EDGE_TOP | MARK_EDGE_RIGHT | MARK_EDGE_BOTTOM | MARK_EDGE_LEFT;
  // The slot's edge bits replace the full set, so fewer than eight lines may result and callers
  // must go by the returned count.
  if (job->markFlags & MARK_OUTER_EDGES_ONLY)
    edges = PrnMarkSlotEdges(job->sheetLayout, job->rows, job->columns);
  int n = 0;
  // Each edge bit adds two lines, so the four bits can fill `out` but not overrun it.
  auto add = [&](const MarkCropLine* pair) {
    out[n++] = pair[0];
    out[n++] = pair[1];
  };
  if (edges & MARK_EDGE_BOTTOM) add(bottomVerticals);
  if (edges & MARK_EDGE_LEFT) add(leftHorizontals);
  if (edges & MARK_EDGE_RIGHT) add(rightHorizontals);
  if (edges & MARK_EDGE_TOP) add(topVerticals);
  return n;
}

int32_t PrnRegMarkKind(const PrintJob* job) {
  const int32_t kind = int32_t((job->markFlags & MARK_REG_KIND_MASK) >> MARK_REG_KIND_SHIFT);
  // Held to 0..4 because PrnRegMarkProc uses the result as an array index.
  return kind >= MARK_KIND_TARGET && kind <= MARK_KIND_STAR ? kind : MARK_KIND_DEFAULT;
}

int PrnRegMarkPoints(const PrintJob* job, MarkRegPoint out[8]) {
  const PrnRect& r = job->cellCursor->rect;
  const int32_t d = MARK_REG_DISTANCE;
  const uint32_t mirror = (job->outputFlags & OUT_MIRROR) ? MARK_STYLE_MIRRORED : 0;
  if (PrnRegMarkKind(job) == MARK_KIND_CENTRE) {
    const int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const uint32_t side = MARK_STYLE_SIDE | mirror;
    const MarkRegPoint points[4] = {
        {cx, r.top + d, mirror}, {cx, r.bottom - d, mirror}, {r.left - d, cy, side}, {r.right + d, cy, side}};
    std::copy(points, points + 4, out);
    return 4;
  }
  const uint32_t negative = MARK_STYLE_NEGATIVE | mirror;
  // The order matters: PsWriteRegistrationMarks switches form before the fifth entry, so the
  // positive points come first. For a lower-left corner at (0, 0) the positive mark lies at
  // (-50800, -50800) and its negative partner at (-50800, 50800).
  const MarkRegPoint points[8] = {
      {r.left - d, r.bottom - d, mirror},    {r.left - d, r.top + d, mirror},
      {r.right + d, r.top + d, mirror},      {r.right + d, r.bottom - d, mirror},
      {r.left - d, r.bottom + d, negative},  {r.left - d, r.top - d, negative},
      {r.right + d, r.top - d, negative},    {r.right + d, r.bottom + d, negative}};
  std::copy(points, points + 8, out);
  return 8;
}

// Takes the lower of top and bottom, so a turned cell still gets its number underneath.
void PrnPageNumberPoint(const PrintJob* job, int32_t* x, int32_t* y) {
  const PrnRect& r = job->cellCursor->rect;
  *x = (r.left + r.right) / 2;
  *y = std::min(r.top, r.bottom) - MARK_LABEL_LINE;
}

// Joins the plate name and the screen description; for a device without PostScript the label ends
// after the name.
void PrnPlateLabelText(const PrintJob* job, char* out, int bytes) {
  char name[PS_PLATE_NAME_BYTES + 1] = "";
  if (Separations(job))
    PrnPlateColorLabel(&job->outputState->plateColor, name);
  else
    lstrcpynA(name, ResLoadString(kStrComposite), sizeof name);
  lstrcpynA(out, name, bytes);
  if (!(job->deviceFlags & DEV_POSTSCRIPT)) return;
  Append(out, bytes, kSeparator);
  char screen[64];
  // Separations show the screen of the current plate's colour. Other jobs show their own frequency
  // at a fixed angle of 45, or the printer-screen text when the frequency is 0.
  if (Separations(job)) {
    PsScreenSpec plateScreen;
    PsScreenForColor(job, &job->outputState->plateColor, &plateScreen);
    std::snprintf(screen, sizeof screen, ResLoadString(kStrScreen), plateScreen.frequency, plateScreen.angle);
  } else if (job->screenFrequency) {
    std::snprintf(screen, sizeof screen, ResLoadString(kStrScreen), double(job->screenFrequency), 45.0);
  } else {
    lstrcpynA(screen, ResLoadString(kStrPrinterScreen), sizeof screen);
  }
  Append(out, bytes, screen);
}

// Builds the label part by part and stops at the first part that is not available, so a shorter
// label is a normal result.
void PrnColorMgmtLabel(const PrintJob* job, char* out, int bytes) {
  out[0] = 0;
  char file[MAX_PATH];
  if (!CmsProfileFileName(file)) return;
  lstrcpynA(out, ResLoadString(kStrColorMgmt), bytes);
  Append(out, bytes, kSeparator);
  // Asking the context whether it prints through the printer's profile changes nothing.
  const int alternate = CmsSetAltProfile(job->colorContext, 0);
  CmsSetAltProfile(job->colorContext, alternate);
  if (!alternate) {
    Append(out, bytes, ResLoadString(kStrNoProfile));
    return;
  }
  Append(out, bytes, file);
  char composite[CMS_INFO_BYTES], printer[CMS_INFO_BYTES];
  if (!CmsProfileInfo(nullptr, composite, printer, nullptr)) return;
  const char* profile = Separations(job) ? composite : printer;
  if (!profile[0]) return;
  Append(out, bytes, kSeparator);
  Append(out, bytes, profile);
}

// Name, date and plate label always take an entry, the name even when empty. The plate count needs
// separations and the colour-management line a non-empty text, which makes five at most, the size
// of `out`. `below` has no effect when the labels stay inside.
int PrnFileInfoLines(const PrintJob* job, int32_t pass, int32_t below,
                     MarkLabelLine out[MARK_FILE_INFO_LINES]) {
  const PrnRect& r = job->cellCursor->rect;
  const Edges printable = PrintableEdges(job);
  const bool inside = job->markFlags & MARK_LABELS_INSIDE;
  int32_t x0 = r.left + kLabelInset;
  if (inside && x0 < printable.left + kLabelInset) x0 = printable.left + kLabelInset;
  // Inside, the 76200 offset holds the whole block: the lowest line sits 76200 - 50800 = 25400
  // above the bottom edge, and the highest as far under the top one.
  const int32_t y0 = inside ? std::max(r.bottom, printable.bottom) + kLabelInside : r.bottom - below;
  const int32_t y1 = inside ? std::min(r.top, printable.top) - kLabelInside : r.top + 50800;
  // A turned cell may have its right edge left of its left one.
  const int64_t cellRight = std::max(r.left, r.right);
  const int64_t end = inside ? printable.right : std::min<int64_t>(printable.right, cellRight + kMarkRoom);

  int n = 0;
  // Claims the next entry and returns its text buffer, so each call counts a line. Room becomes 0
  // when x is at or past the end.
  auto line = [&](int32_t x, int32_t y) {
    out[n] = {x, y, int32_t(std::clamp<int64_t>(end - x, 0, INT32_MAX)), ""};
    return out[n++].text;
  };
  NameText(job, line(x0, y0), MARK_LABEL_BYTES);
  DateText(line(x0, y0 - MARK_LABEL_LINE), MARK_LABEL_BYTES);
  // Passes count from 0, so the first of four plates reads as 1 and 4.
  if (Separations(job))
    std::snprintf(line(x0, y0 - 2 * MARK_LABEL_LINE), MARK_LABEL_BYTES, ResLoadString(kStrPlateCount),
                  int(pass + 1), int(job->plateCount));
  char text[MARK_LABEL_BYTES];
  // Built in a local buffer first, because calling line() for an empty text would leave a blank
  // entry.
  PrnColorMgmtLabel(job, text, sizeof text);
  if (text[0]) lstrcpynA(line(x0, y1 + 2 * MARK_LABEL_LINE), text, MARK_LABEL_BYTES);
  // The plate labels of overlaid plates sit at four different points.
  const int32_t half = (r.right - r.left) / 2;
  // Pass 0 takes the upper left point, 1 the one below it, 2 the upper point half a cell to the
  // right and 3 the one below that. Later passes share the point of pass 3.
  const int32_t x = pass >= 2 ? x0 + half : x0;
  const int32_t y = (pass % 2 == 0 && pass < 3) ? y1 + MARK_LABEL_LINE : y1;
  PrnPlateLabelText(job, line(x, y), MARK_PLATE_LABEL_BYTES);
  return n;
}
