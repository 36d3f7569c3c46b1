// The control strips on the printer: colour bars drawn on the device, the density strip through
// the job's device chain (printing) or directly (the preview).
#include <cmath>
#include <cstdio>

#include "color/color_rec.h"
#include "color/pairwise.h"
#include "platform/gdi/objects.h"
#include "print/marks/gdi_mark_device.h"
#include "print/marks/gdi_marks.h"
#include "print/marks/mark_geometry.h"
#include "print/marks/mark_strips.h"
#include "print/print_job.h"
#include "render/dev/dev_calls.h"
#include "render/device_geometry.h"
#include "render/fill_desc.h"
#include "render/fonts/font_service.h"
#include "render/rp_calls.h"
#include "render/style_rec.h"
#include "render/targets/gdi_target_data.h"

namespace {

// Indexed by the ink number, so an ink above yellow must be tested for first.
constexpr COLORREF kInkColors[3] = {RGB(0, 255, 255), RGB(255, 0, 255), RGB(255, 255, 0)};

int32_t PlateFilter(const PrintJob* job) {
  return int32_t((job->deviceFlags & DEV_PLATE_FILTER_MASK) >> DEV_PLATE_FILTER_SHIFT);
}

// Goes through the colour module's grey conversion and back to RGB, because pens and brushes take
// a COLORREF.
COLORREF Grey(COLORREF c) {
  ColorRec rgb = ClrPlain(CLR_RGB, GetRValue(c), GetGValue(c), GetBValue(c), 0), grey;
  ClrRgbToGray(&grey, &rgb);
  ClrGrayToRgb(&rgb, &grey);
  return RGB(rgb.comp[0], rgb.comp[1], rgb.comp[2]);
}

ColorRec RgbColor(COLORREF c) { return ClrPlain(CLR_RGB, GetRValue(c), GetGValue(c), GetBValue(c), 0); }

// The step's colour: white with the ink's channel (or all three) at the level.
COLORREF StepColor(int32_t ink, bool inColor, int level) {
  // Level 0 is the full ink and 255 is white: cyan at 128 gives (128, 255, 255), while a bar
  // without colour gives (128, 128, 128).
  if (!inColor || ink > MARK_INK_YELLOW) return RGB(level, level, level);
  const int r = ink == MARK_INK_CYAN ? level : 255, g = ink == MARK_INK_MAGENTA ? level : 255;
  const int b = ink == MARK_INK_YELLOW ? level : 255;
  return RGB(r, g, b);
}

}  // namespace

void PrnDrawColorBar(PrintJob* job, int plate, int32_t ink) {
  DevRecord* rec = PrnMarkDevice(job);
  if (!rec) return;
  const bool preview = PrnMarksForPreview(job), negative = PrnMarkNegative(job);
  const int32_t filter = PlateFilter(job);
  const bool inColor = (job->markFlags & MARK_IN_COLOR) || filter == 11;
  // The preview decides by the mark flag and plate filter, printing by whether the device prints
  // colour and the output is separated.
  const bool grey = preview ? !(job->markFlags & MARK_IN_COLOR) && filter == 11
                            : !(job->deviceFlags & DEV_COLOR_PRINTER) && !(job->outputFlags & OUT_SEPARATIONS);
  COLORREF barColor = inColor && ink <= MARK_INK_YELLOW ? kInkColors[ink] : 0;
  if (grey) barColor = Grey(barColor);
  // The complement also sets the top byte, which the mask clears: cyan (0, 255, 255) becomes (255,
  // 0, 0).
  const COLORREF outline = negative ? (~barColor & 0xFFFFFF) : barColor;
  // For numbers on steps above 50: white on the dark fills, or black when negative output makes
  // those fills light.
  const ColorRec labelColor = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, negative ? 100 : 0);
  const ColorRec barLabelColor = RgbColor(barColor);

  int32_t x, y, orientation;
  PrnColorBarPlace(job, plate, &x, &y, &orientation);
  DevSaveDC(rec);
  FsFont* font = PrnLabelFontCreate(MARK_BAR_LABEL_HEIGHT);
  const int32_t across = PrnMarkMirrored(job) ? -PRN_UNITS_PER_INCH : PRN_UNITS_PER_INCH;
  PrnMarkMapAround(rec, x, y, across, -PRN_UNITS_PER_INCH, job->dpiX, job->dpiY);
  // The step is a whole number of device pixels.
  const double pixels = std::lround(double(MARK_STRIP_STEP) * job->dpiX / PRN_UNITS_PER_INCH);
  // The rounded pixel count turned back into job units, so neighbouring boxes are equally wide on
  // the device; a step of 104.2 pixels becomes 104.
  const int32_t t = int32_t(std::lround(pixels * PRN_UNITS_PER_INCH / job->dpiX));
  HPEN pen = DevCreatePen(rec, PS_SOLID, 0, outline);
  HGDIOBJ oldPen = SelectObject(rec->dc, pen), oldBrush = SelectObject(rec->dc, GetStockObject(NULL_BRUSH));
  int32_t left = 0, bottom = 0;
  for (int i = 0; i < PRN_TINT_STEPS && !job->cancelled; ++i) {
    const int32_t step = job->tintSteps[i];
    // The lightness in percent: step 25 gives 75 and level 191, or 25 and level 63 with negative
    // output.
    const int32_t v = negative ? step : 100 - step;
    COLORREF fill = StepColor(ink, inColor, v * 255 / 100);
    if (grey) fill = Grey(fill);
    HBRUSH brush = CreateSolidBrush(fill);
    SelectObject(rec->dc, brush);
    // From the fifth step on, the outline is drawn in the stock pen, which stays selected for the
    // remaining steps.
    if (i == 4) SelectObject(rec->dc, GetStockObject(negative ? BLACK_PEN : WHITE_PEN));
    DevRectangle(rec, left, bottom + t, left + t, bottom);
    // A brush cannot be deleted while it is selected, so the null brush takes its place first.
    SelectObject(rec->dc, GetStockObject(NULL_BRUSH));
    DeleteObject(brush);
    // The 50 step carries no number.
    if (step != 50) {
      char text[16];
      const int n = std::snprintf(text, sizeof text, "%d", int(step));
      PrnDrawLabelText(job, font, left + MARK_BAR_LABEL_INSET, bottom + MARK_BAR_LABEL_INSET, text, n,
                       step >= 50 ? &labelColor : &barLabelColor);
    }
    // Orientation 0 stacks the steps upwards, 1 sets them side by side along x.
    if (orientation == 0) bottom += t;
    if (orientation == 1) left += t;
  }
  // The created pen must be out of the device context before it is deleted.
  SelectObject(rec->dc, oldPen);
  SelectObject(rec->dc, oldBrush);
  DeleteObject(pen);
  // Without a font the bar is still drawn, as PrnDrawLabelText returns at once for a null one.
  if (font) FsReleaseFont(font);
  DevRestoreDC(rec, -1);
}

void PrnDrawDensityPatchesChain(PrintJob* job) {
  COutputDevice* chain = job->deviceChain;
  if (!chain) return;
  FillDesc fill = {};
  fill.kind = FILL_DESC_UNIFORM;
  // The style points at the fill, so setColor changes the colour of later draws without building
  // the style again.
  StyleRec style = {&fill, nullptr, nullptr, 0, nullptr, nullptr};
  auto setColor = [&](const uint8_t* cmyk) {
    fill.uniform.color = ClrPlain(CLR_CMYK_PERCENT, cmyk[0], cmyk[1], cmyk[2], cmyk[3]);
  };
  auto draw = [&](const PointL* points, const uint8_t* types, int count) {
    RectL bounds;
    BoundsOfPoints(points, count, &bounds);
    RpDrawPath(chain, &style, uint16_t(count), points, types, &bounds, 0);
  };
  int32_t x, top;
  PrnDensityStarOrigin(job, &x, &top);
  static const uint8_t kTriangle[3] = {NODE_MOVE | NODE_CLOSED, NODE_LINE, NODE_LINE | NODE_CLOSED};
  // x moves on with each star and carries over to the patches, so the two loops depend on this
  // order.
  for (int s = 0; s < MARK_STAR_COUNT && !job->cancelled; ++s) {
    PointL wedges[MARK_STAR_WEDGES][3];
    PrnStarTargetWedges(x, top, MARK_STRIP_STEP, MARK_STRIP_STEP, wedges);
    setColor(MARK_STAR_CMYK[s]);
    for (const auto& wedge : wedges) draw(wedge, kTriangle, 3);
    x += MARK_STRIP_STEP;
  }
  x += MARK_DENSITY_GAP;
  for (int p = 0; p < MARK_DENSITY_PATCH_COUNT && !job->cancelled; ++p) {
    PointL square[5];
    uint8_t types[5];
    // y runs upwards, so the square reaches down from top.
    RectToClosedPath(x, top, x + MARK_STRIP_STEP, top - MARK_STRIP_STEP, square, types);
    setColor(MARK_PATCH_CMYK[p]);
    draw(square, types, 5);
    x += MARK_STRIP_STEP;
  }
}

void PrnDrawDensityPatchesGdi(PrintJob* job) {
  DevRecord* rec = PrnMarkDevice(job);
  if (!rec) return;
  // Without a pen the wedges get no outline, which would thicken their fine points.
  HGDIOBJ oldPen = SelectObject(rec->dc, GetStockObject(NULL_PEN));
  int32_t x, top;
  PrnDensityPatchOrigin(job, &x, &top);
  for (int p = 0; p < MARK_DENSITY_PATCH_COUNT; ++p, x += MARK_STRIP_STEP) {
    HBRUSH brush = CreateSolidBrush(PrnPatchColor(job, MARK_PATCH_RGB[p], 1));
    const RECT r = {x, top, x + MARK_STRIP_STEP, top - MARK_STRIP_STEP};
    DevFillRect(rec, &r, brush);
    DeleteObject(brush);
  }
  // The stars have an origin of their own, so x and top are set afresh.
  PrnDensityStarOrigin(job, &x, &top);
  for (int s = 0; s < MARK_STAR_COUNT; ++s, x += MARK_STRIP_STEP) {
    PointL wedges[MARK_STAR_WEDGES][3];
    PrnStarTargetWedges(x, top, MARK_STRIP_STEP, MARK_STRIP_STEP, wedges);
    POINT points[MARK_STAR_WEDGES * 3];
    INT counts[MARK_STAR_WEDGES];
    for (int w = 0; w < MARK_STAR_WEDGES; ++w) {
      counts[w] = 3;
      // All wedges go into one array for a single call: wedge 2 takes points 6 to 8.
      for (int k = 0; k < 3; ++k) points[w * 3 + k] = {wedges[w][k].x, wedges[w][k].y};
    }
    HBRUSH brush = CreateSolidBrush(PrnPatchColor(job, MARK_STAR_RGB[s], 0));
    HGDIOBJ oldBrush = SelectObject(rec->dc, brush);
    DevPolyPolygon(rec, points, counts, MARK_STAR_WEDGES);
    // Puts the old brush back first, so that the star's brush is free to be deleted.
    SelectObject(rec->dc, oldBrush);
    DeleteObject(brush);
  }
  SelectObject(rec->dc, oldPen);
}
