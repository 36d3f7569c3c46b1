/*
 * Draws crop marks, registration marks, page numbers and file information on the job's printer
 * device, and runs the sheet marks that the job's flags ask for. A line or figure mark saves the
 * device state, moves the logical origin to its point, draws with stock objects and restores the
 * state, so its shapes are given as offsets from the centre. Text is first decoded into characters
 * with advances; each glyph outline is then moved into place, flattened and filled as polygons in
 * the mapping in force. Loops over marks test the job's cancel flag before each one.
 */
#include "print/marks/gdi_marks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "color/presets.h"
#include "foundation/memory/mem_block.h"
#include "platform/base/codepage.h"
#include "platform/gdi/objects.h"
#include "print/marks/gdi_mark_device.h"
#include "print/marks/mark_geometry.h"
#include "print/marks/mark_strips.h"
#include "print/page_list.h"
#include "print/print_job.h"
#include "render/dev/dev_calls.h"
#include "render/device_geometry.h"
#include "render/devices/dev_polygons.h"
#include "render/fill_desc.h"
#include "render/fonts/font_service.h"
#include "render/rp_engine.h"
#include "render/targets/gdi_target_data.h"

namespace {

constexpr char kLabelFace[] = "Courier New";
constexpr int32_t kRegUnits = 2880;  // a registration mark's units an inch
constexpr int32_t kCropUnits = 182880;
// In 1/2880 inch: the short arm is 1/9 inch and the long one 2/9 inch from the centre.
constexpr int32_t kRegRadius = 200, kRegArm = 320, kRegLongArm = 640;
constexpr int32_t kStarSquare = 240, kStarTickFrom = 160;
// A bar reaches from 40 to 160 units from the centre, where the ticks begin, and is 60 wide.
constexpr int32_t kStarBarFrom = 40, kStarBarLength = 120, kStarBarHalfWidth = 30;
constexpr double kStarBarStep = M_PI / 4;
constexpr int kFlattenLevel = 5;

// The mark's four stock objects: its foreground and background pens and brushes.
struct MarkPalette {
  HGDIOBJ foregroundPen, backgroundPen, foregroundBrush, backgroundBrush;
};

// Negative style swaps black and white throughout, so drawing code names only foreground and
// background. Stock objects need no deleting.
MarkPalette PaletteOf(uint32_t style) {
  const bool negative = style & MARK_STYLE_NEGATIVE;
  return {GetStockObject(negative ? WHITE_PEN : BLACK_PEN), GetStockObject(negative ? BLACK_PEN : WHITE_PEN),
          GetStockObject(negative ? WHITE_BRUSH : BLACK_BRUSH),
          GetStockObject(negative ? BLACK_BRUSH : WHITE_BRUSH)};
}

void Line(DevRecord* rec, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  DevMoveTo(rec, x0, y0, nullptr);
  DevLineTo(rec, x1, y1);
}

// Arms from the centre: `across` to each side along x, `up` along y.
void Arms(DevRecord* rec, int32_t across, int32_t up) {
  Line(rec, -across, 0, across, 0);
  Line(rec, 0, -up, 0, up);
}

// Takes its box in the mapping in force, so PrnMarkMapAround has to come first.
void Circle(const PrintJob* job, DevRecord* rec, int32_t r) {
  RECT box;
  PrnMarkBox(job, r, &box);
  DevEllipse(rec, box.left, box.top, box.right, box.bottom);
}

void Square(const PrintJob* job, DevRecord* rec, int32_t r) {
  RECT box;
  PrnMarkBox(job, r, &box);
  DevRectangle(rec, box.left, box.top, box.right, box.bottom);
}

// The star kind's bar k times the rotation step about the centre.
void StarBar(DevRecord* rec, int k) {
  // Plain rotation of the corners about the origin: for k = 2, a quarter turn, the corner (40,
  // -30) lands on (30, 40).
  const double a = k * kStarBarStep, c = std::cos(a), s = std::sin(a);
  const double corners[4][2] = {{double(kStarBarFrom), -kStarBarHalfWidth},
                                {double(kStarBarFrom + kStarBarLength), -kStarBarHalfWidth},
                                {double(kStarBarFrom + kStarBarLength), kStarBarHalfWidth},
                                {double(kStarBarFrom), kStarBarHalfWidth}};
  POINT points[4];
  for (int i = 0; i < 4; ++i)
    points[i] = {int(std::lround(corners[i][0] * c - corners[i][1] * s)),
                 int(std::lround(corners[i][0] * s + corners[i][1] * c))};
  DevPolygon(rec, points, 4);
}

}  // namespace

void PrnDrawCropMark(PrintJob* job, int32_t x, int32_t y, int32_t direction, int32_t length) {
  DevRecord* rec = PrnMarkDevice(job);
  if (!rec) return;
  DevSaveDC(rec);
  // The negative x extent mirrors the mark, and the negative y extent below makes logical y run up
  // the page.
  const int32_t across = PrnMarkMirrored(job) ? -kCropUnits : kCropUnits;
  PrnMarkMapAround(rec, x, y, across, -kCropUnits, job->dpiX, job->dpiX);
  HGDIOBJ pen = SelectObject(rec->dc, GetStockObject(PrnMarkNegative(job) ? WHITE_PEN : BLACK_PEN));
  SelectObject(rec->dc, GetStockObject(NULL_BRUSH));
  const POINT ends[4] = {{0, -length}, {length, 0}, {0, length}, {-length, 0}};
  // Directions are in degrees: 0 down, 90 right, 180 up, 270 left in the mark's own mapping. The
  // mask keeps the index within the four entries, so 360 is down again.
  const POINT& end = ends[(direction / 90) & 3];
  Line(rec, 0, 0, end.x, end.y);
  SelectObject(rec->dc, pen);
  DevRestoreDC(rec, -1);
}

void PrnDrawCropMarks(PrintJob* job) {
  MarkCropLine lines[8];
  const int n = PrnCropMarkLines(job, lines);
  const int32_t length = PrnSmallCropMarks(job) ? MARK_GDI_CROP_SHORT : MARK_GDI_CROP_LONG;
  for (int i = 0; i < n && !job->cancelled; ++i)
    PrnDrawCropMark(job, lines[i].x, lines[i].y, lines[i].direction, length);
}

// Needs a job with a device and the mark's mapping already set, because the snapping goes to
// pixels and back.
void PrnMarkBox(const PrintJob* job, int32_t r, RECT* out) {
  DevRecord* rec = PrnMarkDevice(job);
  POINT corners[2] = {{-r, r}, {r, -r}};
  DevLPtoDP(rec, corners, corners, 2);
  // Sorted in device space, since either axis may run backwards; with a mirrored mapping the
  // returned left is the larger logical x.
  const int left = std::min(corners[0].x, corners[1].x), right = std::max(corners[0].x, corners[1].x);
  const int top = std::min(corners[0].y, corners[1].y), bottom = std::max(corners[0].y, corners[1].y);
  // GDI leaves out a box's right and bottom edges. If r spans pixels -41 to 41 about the centre,
  // the box runs from -41 to 42 and the figure covers 83 pixels, the centre in the middle.
  POINT box[2] = {{left, top}, {right + 1, bottom + 1}};
  DevDPtoLP(rec, box, box, 2);
  *out = {box[0].x, box[0].y, box[1].x, box[1].y};
}

void PrnDrawRegistrationMark(PrintJob* job, int32_t x, int32_t y, uint32_t style) {
  DevRecord* rec = PrnMarkDevice(job);
  if (!rec) return;
  DevSaveDC(rec);
  const bool mirrored = style & MARK_STYLE_MIRRORED;
  PrnMarkMapAround(rec, x, y, mirrored ? -kRegUnits : kRegUnits, -kRegUnits, job->dpiX, job->dpiY);
  const MarkPalette p = PaletteOf(style);
  HDC dc = rec->dc;
  // Keeps the objects that were selected on entry; the cases below select others freely, and these
  // two go back at the end.
  HGDIOBJ pen = SelectObject(dc, p.foregroundPen), brush = SelectObject(dc, p.backgroundBrush);
  switch (PrnRegMarkKind(job)) {
    case MARK_KIND_TARGET: {
      Circle(job, rec, kRegRadius);
      // The lower-right and upper-left quarters as the output shows them. Pies run
      // counter-clockwise as the device shows them, which a mirrored mapping turns round.
      RECT box;
      PrnMarkBox(job, kRegRadius, &box);
      const int32_t r = kRegRadius;
      // Each row holds two pairs of start and end points. Unmirrored, bottom to right sweeps the
      // lower-right quarter and top to left the upper-left one.
      const POINT radials[2][4] = {{{0, -r}, {r, 0}, {0, r}, {-r, 0}},    // from bottom, from top
                                   {{r, 0}, {0, -r}, {-r, 0}, {0, r}}};  // mirrored: to them
      const POINT* p4 = radials[mirrored ? 1 : 0];
      SelectObject(dc, p.foregroundBrush);
      // Steps by pairs: k = 0 draws the first quarter, k = 2 the opposite one.
      for (int k = 0; k < 4; k += 2)
        DevPie(rec, box.left, box.top, box.right, box.bottom, p4[k].x, p4[k].y, p4[k + 1].x, p4[k + 1].y);
      Arms(rec, kRegArm, kRegArm);
      break;
    }
    case MARK_KIND_SQUARE:
      // The order matters, as each figure covers the one before: a solid square, a background disc
      // on it, then a cross that is foreground inside the disc and background outside it, so it
      // shows on both.
      SelectObject(dc, p.foregroundBrush);
      Square(job, rec, kRegArm);
      SelectObject(dc, p.backgroundPen);
      SelectObject(dc, p.backgroundBrush);
      Circle(job, rec, kRegRadius);
      SelectObject(dc, p.foregroundPen);
      Arms(rec, kRegRadius, kRegRadius);
      SelectObject(dc, p.backgroundPen);
      Line(rec, kRegRadius, 0, kRegArm, 0);
      Line(rec, -kRegRadius, 0, -kRegArm, 0);
      Line(rec, 0, kRegRadius, 0, kRegArm);
      Line(rec, 0, -kRegRadius, 0, -kRegArm);
      break;
    case MARK_KIND_CENTRE:
      Circle(job, rec, kRegRadius);
      // The side form has its long arms along y, the other form along x.
      if (style & MARK_STYLE_SIDE)
        Arms(rec, kRegArm, kRegLongArm);
      else
        Arms(rec, kRegLongArm, kRegArm);
      break;
    case MARK_KIND_STAR:
      Square(job, rec, kStarSquare);
      // Each tick runs from 160 to 320 units and so crosses the square's edge at 240.
      for (int32_t sign : {1, -1}) {
        Line(rec, sign * kStarTickFrom, 0, sign * kRegArm, 0);
        Line(rec, 0, sign * kStarTickFrom, 0, sign * kRegArm);
      }
      SelectObject(dc, p.foregroundBrush);
      // Starts at 1, which leaves out the bar at angle 0; the others stand 45 degrees apart.
      for (int k = 1; k <= 7; ++k) StarBar(rec, k);
      break;
    default:
      Circle(job, rec, kRegRadius);
      Arms(rec, kRegArm, kRegArm);
      break;
  }
  SelectObject(dc, pen);
  SelectObject(dc, brush);
  DevRestoreDC(rec, -1);
}

void PrnDrawRegistrationMarks(PrintJob* job) {
  MarkRegPoint points[8];
  const int n = PrnRegMarkPoints(job, points);
  // With negative output the two forms change places.
  const uint32_t swap = PrnMarkNegative(job) ? MARK_STYLE_NEGATIVE : 0;
  // The exclusive or flips each point's own style, so a point already marked negative is drawn in
  // the normal form when output is negative.
  for (int i = 0; i < n && !job->cancelled; ++i)
    PrnDrawRegistrationMark(job, points[i].x, points[i].y, points[i].style ^ swap);
}

FsFont* PrnLabelFontCreate(int32_t height) { return FsCreateFont(FsFaceId(kLabelFace), 0, height); }

namespace {

// The characters of a label line: each one's code and its advance in the font (a carriage
// return's with a space's added).
struct LabelChar {
  uint16_t code;
  int32_t advance;
};

// The length counts bytes of UTF-8 text, so the result can hold fewer entries than that.
std::vector<LabelChar> LabelChars(FsFont* font, const char* text, int length) {
  int32_t space = 0;
  FsCharAdvance(font, ' ', &space);
  const std::string_view chars(text, size_t(length));
  std::vector<LabelChar> out;
  for (size_t i = 0; i < chars.size();) {
    uint32_t code = 0;
    const size_t bytes = CharDecodeUtf8(chars, i, &code);
    // A byte that does not decode is stepped over singly, which keeps the loop moving.
    i += bytes ? bytes : 1;
    // Codes are kept in 16 bits; a character above that range gives one '?' for its whole byte
    // sequence.
    if (!bytes || code > 0xFFFF) code = '?';
    int32_t advance = 0;
    FsCharAdvance(font, uint16_t(code), &advance);
    if (code == '\r') advance += space;
    out.push_back({uint16_t(code), advance});
  }
  return out;
}

// The first `shown` characters drawn from the point (x, y), each narrowed by the factor.
void DrawLabelChars(PrintJob* job, FsFont* font, int32_t x, int32_t y, const std::vector<LabelChar>& chars,
                    size_t shown, double narrowed, const ColorRec* color) {
  GdiTargetData* target = PrnMarkTarget(job);
  if (!target || !target->device || !font) return;
  FillDesc fill = {};
  fill.kind = FILL_DESC_UNIFORM;
  if (color)
    fill.uniform.color = *color;
  else if (PrnMarkNegative(job))
    fill.uniform.color = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 0);
  else
    ClrSetCmykBlack(&fill.uniform.color);
  // The engine's buffers are shared and filled anew for each glyph, so a glyph has to be painted
  // before the next one is flattened.
  PolygonBuffers* buffers = &RpEngine()->polygons;
  // Kept as a double so that rounding does not add up: ten advances of 7 narrowed by 0.9 move 63
  // units, where rounding each to 6 would give 60.
  double at = x;
  for (size_t k = 0; k < shown && k < chars.size(); ++k) {
    const uint16_t code = chars[k].code;
    // A space has nothing to fill and only moves the position on.
    MemBlock* outline = code == ' ' ? nullptr : FsGlyphOutline(font, code);
    if (outline) {
      // The glyph's outline moved to its place on the line, flattened and filled.
      const auto* block = static_cast<const uint8_t*>(MemBlockLock(outline));
      // The block holds a 16-bit count, then the points, then one type byte a point. The points
      // start at offset 2, so they are copied out rather than read in place.
      uint16_t count = 0;
      std::memcpy(&count, block, sizeof count);
      std::vector<PointL> points(count);
      std::memcpy(points.data(), block + 2, count * sizeof(PointL));
      const uint8_t* typesIn = block + 2 + count * sizeof(PointL);
      // Every contour of an outline is closed, which its start tells the flattening.
      std::vector<uint8_t> types(typesIn, typesIn + count);
      for (uint8_t& type : types)
        if ((type & NODE_KIND_MASK) == NODE_MOVE) type |= NODE_CLOSED;
      // Only x is narrowed; the glyphs keep their height.
      for (PointL& p : points) p = {int32_t(std::lround(at + p.x * narrowed)), p.y + y};
      int32_t pointCount = 0, polygonCount = 0;
      PathToPolygons(nullptr, types.data(), points.data(), count, kFlattenLevel, buffers, &pointCount,
                     &polygonCount, nullptr);
      if (polygonCount > 0)
        DevFillPolygonsWithFill(target, buffers->points, buffers->counts, polygonCount, &fill, nullptr);
      // The outline block is released here for each glyph, after its points and types have been
      // copied.
      MemBlockUnlock(outline);
      MemBlockFree(outline);
    }
    at += chars[k].advance * narrowed;
  }
}

}  // namespace

void PrnDrawLabelText(PrintJob* job, FsFont* font, int32_t x, int32_t y, const char* text,
                      int length, const ColorRec* color) {
  if (!font) return;
  const std::vector<LabelChar> chars = LabelChars(font, text, length);
  DrawLabelChars(job, font, x, y, chars, chars.size(), 1.0, color);
}

void PrnDrawPageNumber(PrintJob* job) {
  const int32_t number = PrnCellPageNumber(job);
  // A negative number means the cell has none to print.
  if (number < 0) return;
  FsFont* font = PrnLabelFontCreate(MARK_LABEL_HEIGHT);
  if (!font) return;
  int32_t x, y;
  PrnPageNumberPoint(job, &x, &y);
  char text[16];
  const int n = std::snprintf(text, sizeof text, "%d", int(number));
  PrnDrawLabelText(job, font, x, y, text, n, nullptr);
  FsReleaseFont(font);
}

void PrnDrawFileInfo(PrintJob* job, int32_t pass) {
  FsFont* font = PrnLabelFontCreate(MARK_LABEL_HEIGHT);
  if (!font) return;
  MarkLabelLine lines[MARK_FILE_INFO_LINES];
  const int n = PrnFileInfoLines(job, pass, MARK_LABEL_BELOW_GDI, lines);
  for (int i = 0; i < n && !job->cancelled; ++i) {
    // Each line stays in its room: narrowed, and at the narrowest cut.
    const std::vector<LabelChar> chars = LabelChars(font, lines[i].text, int(std::strlen(lines[i].text)));
    // Summed in 64 bits, as a long line's advances could pass 32.
    int64_t width = 0;
    for (const LabelChar& c : chars) width += c.advance;
    double narrowed = 1.0;
    // The returned count and the factor belong together: the characters shown are drawn with that
    // narrowing.
    const int shown = PrnLabelFit(int(chars.size()), width, lines[i].room,
                                  [&chars](int k) { return chars[size_t(k)].advance; }, &narrowed);
    DrawLabelChars(job, font, lines[i].x, lines[i].y, chars, size_t(shown), narrowed, nullptr);
  }
  FsReleaseFont(font);
}

// The flags are independent, so several kinds may be drawn in one call; the pass matters only to
// the file information and the colour bars.
void PrnDrawSheetMarks(PrintJob* job, int32_t pass) {
  if (job->markFlags & MARK_REGISTRATION) PrnDrawRegistrationMarks(job);
  if (job->markFlags & MARK_FILE_INFO) PrnDrawFileInfo(job, pass);
  if (job->markFlags & MARK_COLOR_BARS) {
    MarkBar bars[4];
    const int n = PrnColorBars(job, pass, 1, bars);
    for (int i = 0; i < n && !job->cancelled; ++i) PrnDrawColorBar(job, bars[i].plate, bars[i].ink);
  }
  if (job->markFlags & MARK_DENSITY_PATCHES) {
    if (PrnMarksForPreview(job))
      PrnDrawDensityPatchesGdi(job);
    else
      PrnDrawDensityPatchesChain(job);
  }
}
