/*
 * Sits in front of the PostScript target and decides for each path, image, clip and text group
 * whether to ask the user before passing it on. The check methods pick at most one warning per
 * object and PsWarn turns the dialog's button into print or leave out. Clip state recorded by
 * SetClipShape feeds the image check, and the bounds stored by BeginTextGroup feed the text
 * fountain check. Public drawing calls that can warn end in Leave, which may delete the device, so
 * nothing may touch its members afterwards.
 */
#include "print/postscript/ps_limit_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "color/cms_convert.h"
#include "print/plate_list.h"
#include "print/print_job.h"
#include "render/devices/clip_shape.h"

namespace {

// Shared by all checkers in the process; while it is null PsWarn prints everything without asking.
PsWarningDialog g_dialog = nullptr;

// A fountain step wider than about a millimetre shows as a band: the length of a fountain in
// steps that may still blend is 25 to the inch.
constexpr int kStepsPerInch = 25;
constexpr int kUnitsPerInch = 254000;
constexpr int kMaxLevels = 256;
constexpr int kMillionths = 1000000;

// A missing style or fill counts as no fill, so callers may pass null.
int FillKind(const StyleRec* style) { return style && style->fill ? int(style->fill->kind) : int(FILL_DESC_NONE); }

// More than one closed figure: the closed mark on more than one node after the first.
bool SeveralFigures(int count, const uint8_t* types) {
  // Counting stops at two, as the answer is then settled.
  int closed = 0;
  for (int i = 1; i < count && closed < 2; ++i)
    if (types[i] & NODE_CLOSED) ++closed;
  return closed > 1;
}

bool IsClipFill(int kind) { return kind == FILL_DESC_TEXTURE || kind == FILL_DESC_TEXTURE_WHOLE; }

// The largest difference of two colours' components as the plates get them, in percent; -1
// when they cannot be converted.
int ColourSpan(const ColorContext* context, int kind, const ColorRec& a, const ColorRec& b) {
  // Two catalogue colours with the same word 0 are compared directly by their word 2, without
  // conversion.
  if (a.model == CLR_CATALOG && b.model == CLR_CATALOG && ClrGetWord(a, 0) == ClrGetWord(b, 0))
    return std::abs(ClrGetWord(a, 2) - ClrGetWord(b, 2));
  ColorRec ca{}, cb{};
  if (!CmsConvertColor(context, &ca, kind, &a) || !CmsConvertColor(context, &cb, kind, &b)) return -1;
  // The widest single component decides: 0,100,0,0 against 0,40,20,0 gives 60.
  int span = 0;
  for (int k = 0; k < 4; ++k) span = std::max(span, std::abs(int(ca.comp[k]) - int(cb.comp[k])));
  return span;
}

}  // namespace

void PsSetWarningDialog(PsWarningDialog dialog) { g_dialog = dialog; }

PsLimitParams PsLimitParamsOf(PrintJob* job) {
  PsLimitParams p{};
  p.resolution = job->dpiX;
  // Separations take the highest frequency among the plates, composite output the job's own; a
  // zero from either falls back to the default for the resolution.
  p.frequency = (job->outputFlags & OUT_SEPARATIONS) ? int32_t(PrnPlateMaxFrequency(job)) : job->screenFrequency;
  if (p.frequency == 0) p.frequency = PrnDefaultScreenFrequency(job, job->dpiX);
  p.pathChecks = (job->colorFlags & PS_COLOR_CHECK_PATHS) && !(job->colorFlags & COLOR_EXT_49);
  p.fountainChecks = (job->colorFlags & PS_COLOR_CHECK_FOUNTAINS) != 0;
  p.colorContext = job->colorContext;
  p.job = job;
  return p;
}

CPsLimitCheckDevice::CPsLimitCheckDevice(COutputDevice* owner, COutputDevice* next, const PsLimitParams& params)
    : CFilterDevice(owner, next), m_params(params) {
  // A flag left from an earlier checker would make Leave remove this one after its first object.
  m_params.job->colorFlags &= ~PS_COLOR_NO_MORE_WARNINGS;
}

int CPsLimitCheckDevice::PsWarn(int code, int skipAllowed) {
  PsWarning warning{code, skipAllowed, m_params.job, 0, 0};
  const int32_t button = g_dialog ? g_dialog(&warning) : PS_WARN_PRINT;
  if (warning.doNotAsk) m_params.job->colorFlags |= PS_COLOR_NO_MORE_WARNINGS;
  // Skip and stop both leave the object out; any other answer prints it.
  return button == PS_WARN_SKIP || button == PS_WARN_STOP ? 0 : 1;
}

// Compares how many steps the fountain's length calls for with how many distinct levels the
// screen, the colour range and the step count can give. Only linear two-stop fountains without a
// blend, outside a procedure, are judged; for others the answer is 0.
int CPsLimitCheckDevice::PsFountainBands(const FountainDesc* f, const RectL* bounds) {
  const PrintJob* job = m_params.job;
  if (!m_params.fountainChecks || job->outputState->procDepth != 0 || f->type != FOUNTAIN_LINEAR ||
      f->blend != 0 || f->stopCount != 2)
    return 0;
  const double w = std::abs(double(bounds->x1) - bounds->x0), h = std::abs(double(bounds->top) - bounds->bottom);
  const int kind = (job->outputFlags & OUT_SEPARATIONS) ? CMS_KIND_SEPARATION : CMS_KIND_COMPOSITE_SEPARATION;
  // The result is -1 when a colour cannot be converted, which the test below treats like equal
  // colours: no warning.
  const int span = ColourSpan(m_params.colorContext, kind, f->stops[0].color, f->stops[1].color);
  // A fountain from a colour to itself has no steps to show.
  if (span <= 0) return 0;
  const int steps = f->steps > 0 ? f->steps : job->fountainSteps;
  // The angle is in millionths of a degree and may be negative: -90000000 becomes -90 and then
  // 270.
  const int degrees = (f->angle / kMillionths % 360 + 360) % 360;
  // Upright and level fountains run along one side; every other angle is measured by the diagonal,
  // the longest it could be.
  const double extent = degrees == 0 || degrees == 180 ? w : degrees == 90 || degrees == 270 ? h : std::hypot(w, h);
  // Counts whole inches only: 2540000 units are 10 inches and 250 steps, while anything under an
  // inch gives 0 and so cannot band.
  const int64_t length = int64_t(extent) / kUnitsPerInch * kStepsPerInch;
  // The grey levels a halftone cell of the screen holds, for the part of the range the
  // fountain spans.
  int64_t levels = kMaxLevels;
  // At 600 dpi and 60 lines the cell is 10 dots wide, and a span of 50 percent leaves 50 * 10 * 10
  // / 100 = 50 levels; a 10 inch fountain of 250 steps then bands. With no frequency the full 256
  // levels stand.
  if (m_params.frequency != 0) {
    const int64_t cell = m_params.resolution / m_params.frequency;
    levels = int64_t(span) * cell * cell / 100;
  }
  // Fewer drawn steps than levels are the tighter bound, unless the job asks for all grey levels.
  if (steps < levels && !(job->colorFlags & PS_COLOR_ALL_GREY_LEVELS)) levels = steps;
  levels = std::min<int64_t>(levels, kMaxLevels);
  return length > levels;
}

// The order of the tests is the order of priority: a long filled path hides the clip warning, and
// that hides banding.
int CPsLimitCheckDevice::PsCheckPath(const StyleRec* style, int count, const uint8_t* types,
                                     const RectL* bounds) {
  if (!m_params.pathChecks && !m_params.fountainChecks) return 1;
  const int kind = FillKind(style);
  const int32_t limit = m_params.job->psPathLimit;
  if (kind != FILL_DESC_NONE && kind != FILL_DESC_UNIFORM) {
    const bool figures = SeveralFigures(count, types);
    bool banding = false, complex = false;
    if (kind == FILL_DESC_FOUNTAIN) {
      banding = bounds && PsFountainBands(&style->fill->fountain, bounds);
      complex = true;
    } else if (kind == FILL_DESC_POSTSCRIPT || kind == FILL_DESC_PATTERN || kind == FILL_DESC_PATTERN_FIXED ||
               kind == FILL_DESC_TEXTURE_OPAQUE) {
      complex = true;
    }
    // Besides the point count, the job's path limit must let the path through whole or be above
    // 1500 itself: 1000 points warn at a limit of 1200 but not at 950.
    if (m_params.pathChecks && complex && count > PS_LONG_FILLED_PATH_POINTS &&
        (limit >= count || limit > PS_LONG_PATH_POINTS))
      return PsWarn(PS_WARN_LONG_FILLED_PATH, 1);
    if (m_params.pathChecks && IsClipFill(kind) && figures) return PsWarn(PS_WARN_CLIP_FILL_FIGURES, 1);
    if (banding) return PsWarn(PS_WARN_BANDING, 1);
    return 1;
  }
  // Plain paths get the higher threshold, and no warning when the limit is below their point
  // count.
  if (m_params.pathChecks && count >= PS_LONG_PATH_POINTS && limit >= count) return PsWarn(PS_WARN_LONG_PATH, 1);
  return 1;
}

// Relies on m_textBounds, so BeginTextGroup must store the group's rectangle first.
int CPsLimitCheckDevice::PsCheckTextFill(const StyleRec* style) {
  const int kind = FillKind(style);
  if (kind == FILL_DESC_FOUNTAIN && PsFountainBands(&style->fill->fountain, &m_textBounds)) {
    return PsWarn(PS_WARN_BANDING, 1);
  }
  if (IsClipFill(kind) && m_params.pathChecks) return PsWarn(PS_WARN_TEXT_CLIP_FILL, 1);
  return 1;
}

int CPsLimitCheckDevice::PsCheckImage() {
  if (m_params.pathChecks && m_clipActive && m_clipHasFigures) return PsWarn(PS_WARN_IMAGE_IN_CLIP, 1);
  return 1;
}

// Once the user asked for no more warnings the device leaves the chain, at the end of the
// operation that asked (of the text group, when that is being skipped): the device in front of
// it then talks to the target directly.
int32_t CPsLimitCheckDevice::Leave(int32_t answer) {
  // While a skipped group is still open the device has to stay, or the group's remaining
  // characters and its end would reach a target that never saw the beginning.
  if (!(m_params.job->colorFlags & PS_COLOR_NO_MORE_WARNINGS) || !m_groupOpen) return answer;
  COutputDevice* prev = FindPrev();
  if (!prev) return answer;
  // The unlinking comes before the delete, so that the device in front does not keep a pointer to
  // freed memory.
  prev->UnlinkNext();
  delete this;
  return answer;
}

int32_t CPsLimitCheckDevice::BeginTextGroup(StyleRec* style, const Matrix2D* matrix, const RectL* rect) {
  m_groupOpen = 1;
  // Without a rectangle the bounds are empty, the fountain length is 0 and no banding is reported.
  m_textBounds = rect ? *rect : RectL{};
  if (!PsCheckTextFill(style)) {
    // Marks the group as skipped: the character calls below answer RP_OK without forwarding, until
    // EndTextGroup reopens the flag.
    m_groupOpen = 0;
    return Leave(RP_OK);
  }
  return Leave(next->BeginTextGroup(style, matrix, rect));
}

int32_t CPsLimitCheckDevice::EndTextGroup() {
  const bool open = m_groupOpen;
  // Reset before Leave runs, so that a checker held back by a skipped group can go now.
  m_groupOpen = 1;
  return Leave(open ? next->EndTextGroup() : RP_OK);
}

int32_t CPsLimitCheckDevice::SetCharAttributes(StyleRec* style, int32_t font, int32_t styleBits, int32_t size,
                                               int32_t angle) {
  // No warning can arise from characters, so these calls need no Leave.
  return m_groupOpen ? next->SetCharAttributes(style, font, styleBits, size, angle) : RP_OK;
}

int32_t CPsLimitCheckDevice::DrawCharCode(uint16_t code, const PointL* position) {
  return m_groupOpen ? next->DrawCharCode(code, position) : RP_OK;
}

int32_t CPsLimitCheckDevice::DrawCharCodes(int32_t count, const uint16_t* codes, const PointL* positions) {
  return m_groupOpen ? next->DrawCharCodes(count, codes, positions) : RP_OK;
}

int32_t CPsLimitCheckDevice::DrawPath(StyleRec* style, uint16_t count, const PointL* points, const uint8_t* types,
                                      const RectL* bounds, int32_t flag) {
  if (!PsCheckPath(style, count, types, bounds)) return Leave(RP_OK);
  return Leave(next->DrawPath(style, count, points, types, bounds, flag));
}

int32_t CPsLimitCheckDevice::DrawImage(StyleRec* style, ImageRef* image, int32_t mode, const RectL* source,
                                       const Matrix2D* placement, const RectL* destination, intptr_t a,
                                       intptr_t b) {
  if (!PsCheckImage()) return Leave(RP_OK);
  return Leave(next->DrawImage(style, image, mode, source, placement, destination, a, b));
}

int32_t CPsLimitCheckDevice::SetClipShape(ClipShape* shape) {
  int32_t figures = m_clipHasFigures;
  if (m_params.pathChecks && shape && shape->state == CLIP_POLYGON) {
    // The answer is ignored: this warning offers no skip, and the clip goes to the target either
    // way.
    if (shape->count > PS_LONG_FILLED_PATH_POINTS)
      PsWarn(PS_WARN_LONG_CLIP, 0);
    else
      figures = SeveralFigures(shape->count, shape->types);
  }
  const int32_t answer = next->SetClipShape(shape);
  // The state follows the target's answer, so a clip it did not take cannot cause an image warning
  // later.
  m_clipActive = answer == RP_OK;
  m_clipHasFigures = answer == RP_OK ? figures : 0;
  return Leave(answer);
}

int32_t CPsLimitCheckDevice::ResetClipShape() {
  m_clipActive = 0;
  m_clipHasFigures = 0;
  return next->ResetClipShape();
}
