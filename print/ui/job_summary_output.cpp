/*
 * Prints a job's summary and, once the job's sheets are done, runs the two summary outputs, text
 * file and page. Printing opens a device context, makes the fonts, pen and brush, and passes them
 * around in one canvas; a running y then moves down the page with each heading and line. Shapes
 * and text take one of two routes, fixed per context: GDI calls, or PostScript text written in the
 * same logical units. Text is measured through GDI on both routes, so the wanted font must be
 * selected before measuring or showing. A device page must be open for drawing and is ended before
 * the next begins.
 */
#include "print/ui/job_summary_output.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "foundation/memory/mem_block.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "platform/base/paths.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/text.h"
#include "print/print_job.h"
#include "print/ui/job_summary_build.h"
#include "print/ui/print_run.h"
#include "print/ui/text_page_ps.h"
#include "print/ui/text_printer.h"

namespace {

constexpr UINT STR_DOCUMENT_NAME = 12561;
constexpr UINT STR_CONTINUED = 13666;

// The page in 2540 units an inch from the printable area's corner, y down.
constexpr int UNITS_PER_INCH = 2540;
constexpr int BAND_BOTTOM = 2250, BODY_TOP = 2750, FIRST_LINE = 3250;
// A line is started only while y is above the page height less this 15 mm; its own height may
// reach into that room.
constexpr int BOTTOM_ROOM = 1500;
constexpr int FRAME_PEN = 20;
constexpr COLORREF BAND_GREY = RGB(240, 240, 240);
constexpr int LOGO_X = 1100, LOGO_Y = 1125, LOGO_SIZE = 350;
// Eight steps of 45 degrees make a full turn, so turns 1 to 7 cover 45 to 315 degrees.
constexpr double LOGO_STEP = std::numbers::pi / 4;
constexpr int LOGO_TURNS = 7;
// The centre lies 2000 in from the right and bottom edges, so arms of 1500 stop 500 short of them.
constexpr int TARGET_FROM_CORNER = 2000, TARGET_RADIUS = 800, TARGET_ARM = 1500;
constexpr int TITLE_X = 2150;
constexpr int TITLE_POINTS = 22, HEADING_POINTS = 10, LINE_POINTS = 8;
constexpr char FACE[] = "DejaVu Sans";
constexpr double LINE_SPACING = 1.2;
constexpr char LABEL_SUFFIX[] = "  ";

// 72 points make an inch: 22 points become 776 units and 8 points 282.
int PointsToUnits(int points) { return int(std::lround(points * double(UNITS_PER_INCH) / 72)); }

// What the page draws on: the context's own drawing, or PostScript in its logical units.
struct SummaryCanvas {
  HDC dc;
  bool postScript;
  // Zero until StartSummaryPage raises it, so the first page is number 1.
  int page;
  // The printable area in logical units, worked out again by each StartSummaryPage.
  int width, height;
  // JobSummaryPrintPage makes these drawing objects and deletes them; the drawing functions only
  // select them.
  HFONT title, heading, line;
  HPEN framePen;
  HBRUSH bandBrush;
};

// Builds a closed path but paints nothing; the caller adds the fill or stroke. Points (0,0) and
// (100,0) give "newpath 0 0 moveto 100 0 lineto closepath".
std::string PsPath(const POINT* points, int count) {
  std::string path = "newpath";
  for (int i = 0; i < count; ++i)
    path += " " + std::to_string(points[i].x) + " " + std::to_string(points[i].y) + (i ? " lineto" : " moveto");
  return path + " closepath";
}

// The leading blank parts it from the operator before it, and the line end closes the run of
// operators.
std::string PsStroke() { return " " + std::to_string(FRAME_PEN) + " setlinewidth 0 setgray stroke\n"; }

// A rectangle framed by the frame's pen, filled with the band's grey or the paper's white.
bool Box(const SummaryCanvas& c, const RECT& r, bool band) {
  if (c.postScript) {
    const POINT corners[] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    // A PostScript fill uses up the current path, so gsave and grestore bring it back for the
    // stroke that follows. The grey 0.9412 is 240/255, the same as BAND_GREY.
    return PsTextWrite(c.dc, PsPath(corners, 4) + (band ? " gsave 0.9412 setgray fill grestore" : " gsave 1 setgray fill grestore") + PsStroke());
  }
  const HGDIOBJ pen = SelectObject(c.dc, c.framePen);
  const HGDIOBJ brush = SelectObject(c.dc, band ? HGDIOBJ(c.bandBrush) : GetStockObject(WHITE_BRUSH));
  const bool drawn = Rectangle(c.dc, r.left, r.top, r.right, r.bottom);
  // The old brush and pen go back because the canvas objects are deleted later, and a GDI object
  // must not be deleted while a context has it selected.
  SelectObject(c.dc, brush);
  SelectObject(c.dc, pen);
  return drawn;
}

// The GDI route also outlines the shape with the stock black pen; the PostScript route only fills
// it.
bool BlackPolygon(const SummaryCanvas& c, const POINT* points, int count) {
  if (c.postScript) return PsTextWrite(c.dc, PsPath(points, count) + " 0 setgray fill\n");
  const HGDIOBJ pen = SelectObject(c.dc, GetStockObject(BLACK_PEN));
  const HGDIOBJ brush = SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
  const bool drawn = Polygon(c.dc, points, count);
  SelectObject(c.dc, brush);
  SelectObject(c.dc, pen);
  return drawn;
}

// The target: a circle with four arms from its centre.
bool Target(const SummaryCanvas& c, POINT at) {
  const POINT ends[] = {{at.x + TARGET_ARM, at.y}, {at.x - TARGET_ARM, at.y}, {at.x, at.y + TARGET_ARM}, {at.x, at.y - TARGET_ARM}};
  if (c.postScript) {
    std::string ps = "newpath " + std::to_string(at.x) + " " + std::to_string(at.y) + " " +
                     std::to_string(TARGET_RADIUS) + " 0 360 arc closepath";
    // Each arm starts with its own moveto, so no stroke joins it to the circle or to the arm
    // before.
    for (const POINT& end : ends)
      ps += " " + std::to_string(at.x) + " " + std::to_string(at.y) + " moveto " + std::to_string(end.x) + " " +
            std::to_string(end.y) + " lineto";
    return PsTextWrite(c.dc, ps + PsStroke());
  }
  const HGDIOBJ pen = SelectObject(c.dc, c.framePen);
  // GDI fills an ellipse with the selected brush; the hollow one keeps what lies beneath visible.
  const HGDIOBJ brush = SelectObject(c.dc, GetStockObject(NULL_BRUSH));
  bool drawn = Ellipse(c.dc, at.x - TARGET_RADIUS, at.y - TARGET_RADIUS, at.x + TARGET_RADIUS, at.y + TARGET_RADIUS);
  // With drawn as the last operand, the remaining arms are still tried after a failure, and the
  // failure is kept.
  for (const POINT& end : ends) drawn = MoveToEx(c.dc, at.x, at.y, nullptr) && LineTo(c.dc, end.x, end.y) && drawn;
  SelectObject(c.dc, brush);
  SelectObject(c.dc, pen);
  return drawn;
}

// The mark: seven squares turned about its centre, the square at the start left out.
bool Logo(const SummaryCanvas& c) {
  const int h = LOGO_SIZE / 2;
  // The squares sit on the sides of a regular octagon with sides of 350: its centre is 175 +
  // 247.49 = 422.49 from each side. At that distance neighbouring squares meet at their inner
  // corners.
  const double inner = h + std::sqrt(LOGO_SIZE * LOGO_SIZE / 2.0);
  const double square[4][2] = {{inner, -h}, {inner + LOGO_SIZE, -h}, {inner + LOGO_SIZE, h}, {inner, h}};
  bool drawn = true;
  for (int turn = 1; turn <= LOGO_TURNS && drawn; ++turn) {
    // A plain rotation about the mark's centre, clockwise to the eye because y runs down. Turn 2,
    // 90 degrees, puts the square straight below the centre; the undrawn one would lie to the
    // right, towards the title.
    const double cs = std::cos(turn * LOGO_STEP), sn = std::sin(turn * LOGO_STEP);
    POINT points[4];
    for (int i = 0; i < 4; ++i)
      points[i] = {LOGO_X + int(std::lround(square[i][0] * cs - square[i][1] * sn)),
                   LOGO_Y + int(std::lround(square[i][0] * sn + square[i][1] * cs))};
    drawn = BlackPolygon(c, points, 4);
  }
  return drawn;
}

// Shows the text with the left of its baseline at (x, baseline) in the selected font.
bool Show(const SummaryCanvas& c, int x, int baseline, const std::string& text) {
  // Empty text counts as drawn, so a missing title or a blank line does not fail the page.
  if (text.empty()) return true;
  if (c.postScript) return PsTextShow(c.dc, x, baseline, text.data(), int(text.size()));
  // The callers give a baseline, while a context's default alignment takes y as the top of the
  // text.
  SetTextAlign(c.dc, TA_BASELINE | TA_LEFT);
  return TextOutA(c.dc, x, baseline, text.data(), int(text.size()));
}

// Measures with the font now selected. Empty text is measured as one blank to get a height, then
// given no width, so a blank line still moves y down.
SIZE Extent(const SummaryCanvas& c, const std::string& text) {
  SIZE size = {0, 0};
  GetTextExtentPoint32A(c.dc, text.empty() ? " " : text.c_str(), text.empty() ? 1 : int(text.size()), &size);
  if (text.empty()) size.cx = 0;
  return size;
}

// The distance from the top of a line to its baseline; callers add it to y, which holds the line's
// top.
int Ascent(const SummaryCanvas& c) {
  TEXTMETRICA metrics = {};
  GetTextMetricsA(c.dc, &metrics);
  return metrics.tmAscent;
}

bool DrawTitle(const SummaryCanvas& c, const char* title) {
  SelectObject(c.dc, c.title);
  // In opaque mode TextOut paints the background behind the letters, so it takes the band's grey
  // for the title and is put back for the body.
  const COLORREF background = SetBkColor(c.dc, BAND_GREY);
  // Half an ascent below the mark's centre sets the title about level with the mark.
  const bool drawn = Show(c, TITLE_X, LOGO_Y + Ascent(c) / 2, title ? title : "");
  SetBkColor(c.dc, background);
  return drawn;
}

// Opens a page in the page's units with its frame, mark, target and title.
bool StartSummaryPage(SummaryCanvas& c, const char* title) {
  if (StartPage(c.dc) <= 0) return false;
  // The mapping is set on each page after StartPage and does not rely on what the page before
  // left.
  SetMapMode(c.dc, MM_ANISOTROPIC);
  SetWindowExtEx(c.dc, UNITS_PER_INCH, UNITS_PER_INCH, nullptr);
  // One inch of device pixels stands for 2540 units on each axis, so at 600 dpi 2540 units cover
  // 600 pixels. Both extents are positive, which makes y run down.
  SetViewportExtEx(c.dc, GetDeviceCaps(c.dc, LOGPIXELSX), GetDeviceCaps(c.dc, LOGPIXELSY), nullptr);
  SetWindowOrgEx(c.dc, 0, 0, nullptr);
  // Pixels to units: 4800 pixels at 600 dpi are 8 inches, or 20320 units.
  c.width = int(std::lround(double(GetDeviceCaps(c.dc, HORZRES)) * UNITS_PER_INCH / GetDeviceCaps(c.dc, LOGPIXELSX)));
  c.height = int(std::lround(double(GetDeviceCaps(c.dc, VERTRES)) * UNITS_PER_INCH / GetDeviceCaps(c.dc, LOGPIXELSY)));
  ++c.page;
  // The PostScript page begins here because it takes the page number and size just set, and must
  // come before any shape.
  if (c.postScript && !PsTextPageBegin(c.dc, c.page, RECT{0, 0, c.width, c.height})) return false;
  return Box(c, RECT{0, 0, c.width, BAND_BOTTOM}, true) && Box(c, RECT{0, BODY_TOP, c.width, c.height}, false) &&
         Logo(c) && Target(c, POINT{c.width - TARGET_FROM_CORNER, c.height - TARGET_FROM_CORNER}) &&
         DrawTitle(c, title);
}

bool EndSummaryPage(const SummaryCanvas& c) {
  // The PostScript page is closed first, while the device page is still open to take the text.
  if (c.postScript && !PsTextPageEnd(c.dc)) return false;
  return EndPage(c.dc) > 0;
}

// A section title centred on the page, a spaced line's height above and below it.
bool DrawHeading(const SummaryCanvas& c, const std::string& text, int& y) {
  SelectObject(c.dc, c.heading);
  const SIZE size = Extent(c, text);
  // For text 400 units high y moves 480 before the heading and 480 after it, 960 in all.
  y += int(std::lround(size.cy * LINE_SPACING));
  const bool drawn = Show(c, c.width / 2 - size.cx / 2, y + Ascent(c), text);
  y += int(std::lround(size.cy * LINE_SPACING));
  return drawn;
}

// A line parted at its tab: the label ends at the page's middle, the value begins there; a
// line without a tab is centred.
bool DrawLine(const SummaryCanvas& c, const char* text, int& y) {
  SelectObject(c.dc, c.line);
  const std::string line = text;
  const int middle = c.width / 2;
  const int baseline = y + Ascent(c);
  bool drawn;
  SIZE size;
  // Only the first tab parts the line; a later one stays in the value. "Pages   \t12" shows
  // "Pages" and two blanks ending at the middle, then a blank and "12" starting there.
  const size_t tab = line.find('\t');
  if (tab == std::string::npos) {
    size = Extent(c, line);
    drawn = Show(c, middle - size.cx / 2, baseline, line);
  } else {
    std::string label = line.substr(0, tab);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    label += LABEL_SUFFIX;
    const std::string value = " " + line.substr(tab + 1);
    // The value alone sets the line's height; its leading blank means it is never empty.
    size = Extent(c, value);
    drawn = Show(c, middle - Extent(c, label).cx, baseline, label) && Show(c, middle, baseline, value);
  }
  y += int(std::lround(size.cy * LINE_SPACING));
  return drawn;
}

// Draws every shown section in order, opening pages as y runs out. On a failure it returns with
// the page possibly still open, and the caller ends the document in either case.
bool DrawPages(SummaryCanvas& c, const PrintJob* job, const JobSummary* summary) {
  // The option block is not tested here, as JobSummaryPrintPage has already returned when it is
  // null.
  const uint32_t bits = job->optionBlock->optionBits;
  if (!StartSummaryPage(c, summary->title)) return false;
  int y = FIRST_LINE, titleBlock = 0;
  for (int s = 0; s < SUMMARY_SECTIONS; ++s) {
    const SummarySection& section = summary->sections[s];
    if (!section.title || !JobSummaryShows(job, bits, s)) continue;
    // titleBlock is the height of the last heading, 0 before the first. On a page 28000 high with
    // headings of 960, a section starts only above 25540; its heading then ends above 26500, where
    // a first line may still go, so a heading is not left alone at the foot.
    if (y >= c.height - titleBlock - BOTTOM_ROOM) {
      if (!EndSummaryPage(c) || !StartSummaryPage(c, summary->title)) return false;
      y = FIRST_LINE;
    }
    const int before = y;
    if (!DrawHeading(c, section.title, y)) return false;
    titleBlock = y - before;
    for (int i = 0; i < section.count; ++i) {
      if (y >= c.height - BOTTOM_ROOM) {
        char continued[SUMMARY_TEXT_BYTES];
        // The loaded string is the format and the section's title its argument, so a translation
        // must keep that placeholder. A longer result is cut to the buffer.
        std::snprintf(continued, sizeof continued, ResLoadString(STR_CONTINUED), section.title);
        if (!EndSummaryPage(c) || !StartSummaryPage(c, summary->title)) return false;
        y = FIRST_LINE;
        if (!DrawHeading(c, continued, y)) return false;
      }
      if (!DrawLine(c, section.lines[i], y)) return false;
    }
  }
  return EndSummaryPage(c);
}

HFONT SummaryFont(int points, int weight, bool italic) {
  LOGFONTA font = {};
  // A negative height asks for the letters' height without the internal leading. It is in logical
  // units, so it takes its size from the page's mapping.
  font.lfHeight = -PointsToUnits(points);
  font.lfWeight = weight;
  font.lfItalic = italic ? 1 : 0;
  font.lfPitchAndFamily = VARIABLE_PITCH | (1 << 4);
  lstrcpynA(font.lfFaceName, FACE, LF_FACESIZE);
  return CreateFontIndirectA(&font);
}

}  // namespace

int JobSummaryPrintPage(PrintJob* job, const JobSummary* summary) {
  const JobOptionBlock* block = job->optionBlock;
  if (!block || !summary) {
    ReportError(REPORT_CODE_BLOCK_LOCK, __FILE__, __LINE__, nullptr, 1);
    return 0;
  }
  // The summary's printer when one was chosen for it, else the job's without its settings.
  const char* device = block->texts[SUMMARY_DEVICE];
  const char* driver = block->texts[SUMMARY_DRIVER];
  // Both names are needed; with only one of them filled the job's own printer is used.
  const bool chosen = device && *device && driver && *driver;
  const HDC dc = chosen ? PrnTextPrinterDC(driver, device, block->deviceMode)
                        : PrnTextPrinterDC(job->driverName, job->deviceName, nullptr);
  if (!dc) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 1);
    return 0;
  }
  // The print file of the summary's printer, in its folder when the name is bare.
  char output[PRN_PATH_BYTES] = "";
  // A print file counts only together with a chosen printer; on the job's own printer the page
  // goes to the device.
  const char* file = chosen ? block->texts[SUMMARY_PRINT_FILE] : nullptr;
  const char* folder = block->texts[SUMMARY_FOLDER];
  // Turns false when the path cannot be built. StartDocA is then skipped, so the page does not go
  // to the printer in place of the file.
  bool named = true;
  if (file && *file)
    named = folder && *folder && !PathIsSeparator(file[0]) ? PathJoin(output, sizeof output, folder, file)
                                                           : PathCopy(output, sizeof output, file);
  SummaryCanvas canvas = {dc, PsTextPrinter(dc), 0, 0, 0, 0, 0, 0, 0, 0};
  const std::string name = ResLoadString(STR_DOCUMENT_NAME);
  // A null output sends the document to the printer itself. The "raw" type has the spooler pass
  // the PostScript on unchanged.
  const DOCINFOA info = {sizeof(DOCINFOA), name.c_str(), output[0] ? output : nullptr,
                         canvas.postScript ? "raw" : nullptr, 0};
  bool printed = false;
  if (named && StartDocA(dc, &info) > 0) {
    canvas.title = SummaryFont(TITLE_POINTS, FW_BOLD, true);
    canvas.heading = SummaryFont(HEADING_POINTS, FW_BOLD, false);
    canvas.line = SummaryFont(LINE_POINTS, FW_NORMAL, false);
    canvas.framePen = CreatePen(PS_SOLID, FRAME_PEN, RGB(0, 0, 0));
    canvas.bandBrush = CreateSolidBrush(BAND_GREY);
    // Selecting a stock font returns the context's own font. That one is put back before the
    // deletions, because DrawPages leaves one of the fonts made here selected.
    const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    // If any object could not be made no page is drawn, but the document is still ended and the
    // others are deleted.
    printed = canvas.title && canvas.heading && canvas.line && canvas.framePen && canvas.bandBrush &&
              DrawPages(canvas, job, summary);
    SelectObject(dc, oldFont);
    // Runs after a failed page too, since StartDocA succeeded; a failure here also makes the
    // result 0.
    if (EndDoc(dc) <= 0) printed = false;
    for (HGDIOBJ object : {HGDIOBJ(canvas.title), HGDIOBJ(canvas.heading), HGDIOBJ(canvas.line),
                           HGDIOBJ(canvas.framePen), HGDIOBJ(canvas.bandBrush)})
      if (object) DeleteObject(object);
  }
  DeleteDC(dc);
  // A page that reached neither its printer nor its print file says so to the user.
  if (!printed) PrnReportNotPrinted(job->request, chosen ? device : job->deviceName, job->title);
  return printed ? 1 : 0;
}

int PrnJobSummaryOutput(PrintJob* job) {
  JobOptionBlock* block = job->optionBlock;
  if (!block) return 0;
  JobSummary summary = {};
  // 1 when each output asked for was made; a failed file is not made good by a printed page.
  bool asked = false, made = true;
  if (JobSummaryBuild(&summary, job)) {
    if (block->optionBits & SUMMARY_OPT_WRITE_FILE) {
      asked = true;
      char folder[PRN_PATH_BYTES], name[PRN_PATH_BYTES];
      const char* path = block->texts[SUMMARY_FILE_PATH];
      const char* where = block->texts[SUMMARY_FOLDER];
      // A missing or empty path, or a missing folder, brings in the default for both, so path and
      // folder stay a pair.
      if (!path || !*path || !where) {
        JobSummaryDefaultFile(job, folder, name);
        path = name;
        where = folder;
      }
      made = JobSummaryWriteFile(job, &summary, path, where) != 0;
    }
    if (block->optionBits & SUMMARY_OPT_PRINT_PAGE) {
      asked = true;
      // The print call stands before "&& made", so the page is still printed after the file has
      // failed; the result stays 0 in that case.
      made = JobSummaryPrintPage(job, &summary) != 0 && made;
    }
  }
  // Runs whether or not the build succeeded, which is why the summary starts out zeroed.
  JobSummaryFree(&summary);
  return asked && made ? 1 : 0;
}
