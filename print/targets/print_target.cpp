/*
 * Sits between a page's drawing calls and the GDI target: colours are replaced by what the current
 * plate carries, then the call goes on to the base class. Styles pass through Convert and single
 * colours through Converted, and both end in PrnPlateColor with the data Inks gathers. PlateColor
 * and PlateKind are virtual, so the preview can pick a plate from the plate list while the printer
 * takes the one in the job's output state. BeginBlend records two spot ends, DrawPath uses up the
 * steps, and EndBlend stops them.
 */
#include "print/targets/print_target.h"

#include <algorithm>
#include <cmath>

#include "foundation/memory/mem_block.h"
#include "print/plate_list.h"
#include "print/print_job.h"
#include "print/targets/plate_image.h"
#include "raster/image_rec.h"
#include "render/image_ref.h"
#include "render/pipeline.h"

namespace {

// deviceFlags: the printer paints text fills itself.
constexpr uint32_t kTextFillsNative = 1u << 0;
// outputFlags that move or mirror the page so that device text would not follow it.
constexpr uint32_t kOutlineTextFlags = (1u << 21) | OUT_FIT | OUT_TILING | OUT_MIRROR;
constexpr int32_t kPlateNumberPreview = 100;
// Image modes up to this one draw as they are; the others are separated.
constexpr int32_t kLastPlainImageMode = 2;
constexpr int32_t kSeparatedImageMode = 5;
// Plate kinds without an image channel: the orange and green inks and spot plates.
constexpr int32_t kFirstKindWithoutChannel = 8;
// The kinds whose plates take grey and one-bit images as they are: black and the black ink.
constexpr int32_t kBlackKind = 3, kBlackInkKind = 7;

bool IsSolidSpot(const FillDesc* fill) {
  return fill && fill->kind == FILL_DESC_UNIFORM && fill->uniform.color.model == CLR_CATALOG;
}

bool IsSpotPen(const PenDesc* pen) { return PenHasOutline(pen) && pen->color.model == CLR_CATALOG; }

// The fountain a fill-kind query asks about, or null.
const FountainDesc* FountainOf(intptr_t parameter) {
  const auto* fill = reinterpret_cast<const FillDesc*>(parameter);
  return fill && fill->kind == FILL_DESC_FOUNTAIN ? &fill->fountain : nullptr;
}

// A page rectangle without area tests nothing.
bool HasArea(const RectL& r) { return r.x0 < r.x1 && r.bottom < r.top; }

bool RectsMeet(const RectL& a, const RectL& b) {
  return a.x0 <= b.x1 && b.x0 <= a.x1 && a.bottom <= b.top && b.bottom <= a.top;
}

ColorRec EmptyInk() { return ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 0); }

}  // namespace

CPrintTarget::CPrintTarget(COutputDevice* owner, PrintJob* job, GdiTargetData* data, int32_t type)
    : CGdiTarget(owner, data), m_job(job), m_type(type) {}

PlateInks CPrintTarget::Inks() const {
  return {PlateColor(), m_job->colorContext, m_job->outputFlags, m_job->markFlags, m_blackPlates};
}

int32_t CPrintTarget::PlateFilter() const {
  return int32_t((m_job->deviceFlags & DEV_PLATE_FILTER_MASK) >> DEV_PLATE_FILTER_SHIFT);
}

// The plate the job's plate number names; with every plate shown in turn (filter 11) the one
// being painted, which the painter keeps in the job's plate state.
ColorRec CPrintTarget::PlateColor() const {
  // The output state's colour is the answer unless there is a plate list and the filter names one
  // kind. Then singlePlate indexes the list, and a number outside it keeps the state's colour.
  const PrintOutputState* state = m_job->outputState;
  if (state == nullptr) return EmptyInk();
  ColorRec plate = state->plateColor;
  if (state->plateList == nullptr || PlateFilter() == PLATE_SLOT_COMPOSITE) return plate;
  const auto* list = static_cast<const PlateListData*>(MemBlockLock(state->plateList));
  if (list && m_job->singlePlate >= 0 && uint32_t(m_job->singlePlate) < list->count)
    plate = list->entries[m_job->singlePlate].color;
  MemBlockUnlock(state->plateList);
  return plate;
}

// A filter other than 11 is itself the kind. With 11 the slot being painted is asked for, or 11,
// composite, is returned when there is no output state.
int32_t CPrintTarget::PlateKind() const {
  const int32_t filter = PlateFilter();
  if (filter != PLATE_SLOT_COMPOSITE || m_job->outputState == nullptr) return filter;
  return PrnCurrentPlateSlot(m_job, m_job->outputState);
}

ColorRec CPrintTarget::Converted(const ColorRec& color) const {
  return Converts() ? PrnPlateColor(Inks(), color) : color;
}

// The caller's style is left alone: out's style is pointed at out's own copies of the fill and
// pen. A converted out must therefore stay where it is, since a copy of it would still point into
// the first one.
void CPrintTarget::Convert(const StyleRec* style, PlateStyle* out, bool blend) {
  *out = {};
  if (style) out->style = *style;
  if (!Converts()) return;
  if (style && style->fill) {
    FillDescCopy(&out->fill, style->fill);
    out->style.fill = &out->fill;
  }
  // A missing outline becomes one that draws nothing.
  if (style && style->pen) out->pen = *style->pen;
  else out->pen.flags = PEN_NO_OUTLINE;
  out->style.pen = &out->pen;
  // Blend steps come before the plate conversion because BlendStep can give a spot colour, which
  // PrnPlateFill and PrnPlatePen still have to turn into ink. Fill and outline count their steps
  // separately.
  if (blend && m_fillBlend.on && out->fill.kind == FILL_DESC_UNIFORM)
    out->fill.uniform.color = BlendStep(&m_fillBlend);
  if (blend && m_penBlend.on && PenHasOutline(&out->pen)) out->pen.color = BlendStep(&m_penBlend);
  const PlateInks inks = Inks();
  PrnPlateFill(inks, &out->fill);
  PrnPlatePen(inks, &out->pen);
}

int32_t CPrintTarget::QueryCapability(int32_t capability, intptr_t parameter) {
  // Hue fountains are painted band by band in front of the target, each band converted here.
  const FountainDesc* fountain = capability == RP_CAP_FILL_KIND ? FountainOf(parameter) : nullptr;
  if (fountain)
    return fountain->blend == FILL_BLEND_HUE_DOWN || fountain->blend == FILL_BLEND_HUE_UP ? 0 : 1;
  return CGdiTarget::QueryCapability(capability, parameter);
}

// The converted style is a member, not a local, so that it and the fill and pen it points to stay
// valid until EndTextGroup.
int32_t CPrintTarget::BeginTextGroup(StyleRec* style, const Matrix2D* matrix, const RectL* rect) {
  Convert(style, &m_text, false);
  return CGdiTarget::BeginTextGroup(&m_text.style, matrix, rect);
}

int32_t CPrintTarget::EndTextGroup() {
  const int32_t result = CGdiTarget::EndTextGroup();
  m_text = {};
  return result;
}

int32_t CPrintTarget::DrawPath(StyleRec* style, uint16_t count, const PointL* points,
                               const uint8_t* types, const RectL* bounds, int32_t flag) {
  PlateStyle plate;
  Convert(style, &plate, true);
  return CGdiTarget::DrawPath(&plate.style, count, points, types, bounds, flag);
}

int32_t CPrintTarget::DrawImage(StyleRec* style, ImageRef* image, int32_t mode, const RectL* source,
                                const Matrix2D* placement, const RectL* destination, intptr_t a,
                                intptr_t b) {
  PlateStyle plate;
  Convert(style, &plate, false);
  const int32_t kind = Converts() ? PlateKind() : PLATE_SLOT_COMPOSITE;
  // Composite also covers a target that does not convert, so its images pass through whole. This
  // test has to precede the one for kinds from 8 up, which would drop composite, kind 11.
  if (mode <= kLastPlainImageMode || kind == PLATE_SLOT_COMPOSITE)
    return CGdiTarget::DrawImage(&plate.style, image, mode, source, placement, destination, a, b);
  if (kind < 0 || kind >= kFirstKindWithoutChannel) return RP_OK;
  ImgHandle* handle = image ? ImageRefBestHandle(image) : nullptr;
  const int32_t type = handle ? ImgHandleType(handle) : 0;
  if (type == IMG_GRAY8 || type == IMG_BITS1) {
    // Grey and one-bit images go unseparated onto the black plates alone; the other plates leave
    // them out.
    if (kind != kBlackKind && kind != kBlackInkKind) return RP_OK;
    return CGdiTarget::DrawImage(&plate.style, image, mode, source, placement, destination, a, b);
  }
  // Kinds 4 to 7 are the inks of channels 0 to 3.
  ImageRef* separated = PrnPlateImage(image, kind % 4, m_blackPlates != 0);
  if (separated == nullptr) return RP_FAILED;
  const int32_t result = CGdiTarget::DrawImage(&plate.style, separated, kSeparatedImageMode,
                                               source, placement, destination, a, b);
  // PrnPlateImage hands over a new object, released here whether or not the drawing worked.
  ImageRefRelease(separated);
  return result;
}

// The colour must not be null. A local copy is converted, so the caller's colour stays as it was;
// the three methods below work the same way.
int32_t CPrintTarget::FillPolygonColor(const PointL* points, int32_t count, const ColorRec* color) {
  const ColorRec c = Converted(*color);
  return CGdiTarget::FillPolygonColor(points, count, &c);
}

int32_t CPrintTarget::PolylineColor(const PointL* points, int32_t count, const ColorRec* color) {
  const ColorRec c = Converted(*color);
  return CGdiTarget::PolylineColor(points, count, &c);
}

int32_t CPrintTarget::FillPathColor(const PointL* points, const uint8_t* types, int32_t count,
                                    const ColorRec* color) {
  const ColorRec c = Converted(*color);
  return CGdiTarget::FillPathColor(points, types, count, &c);
}

int32_t CPrintTarget::StrokePathColor(const PointL* points, const uint8_t* types, int32_t count,
                                      const ColorRec* color) {
  const ColorRec c = Converted(*color);
  return CGdiTarget::StrokePathColor(points, types, count, &c);
}

// Type 20 may step tints when neither process plates nor six inks are in use; type 16 also needs
// the job to be separating.
bool CPrintTarget::BlendAllowed() const {
  if ((m_job->outputFlags & OUT_PROCESS_PLATES) || (m_job->markFlags & MARK_SIX_COLOUR)) return false;
  return m_type != PRN_TARGET_PRINTER || (m_job->outputFlags & OUT_SEPARATIONS);
}

int32_t CPrintTarget::BeginBlend(const FillDesc* fill1, const FillDesc* fill2, const PenDesc* pen1,
                                 const PenDesc* pen2, int32_t steps, int32_t flag) {
  // A refused blend still answers RP_OK but starts no stepping. Counts of 0 or less are turned
  // away, which also keeps the steps + 1 that BlendStep divides by above zero.
  if (!flag || steps <= 0 || !BlendAllowed()) return RP_OK;
  m_blendSteps = steps;
  m_fillBlend = {};
  m_penBlend = {};
  if (IsSolidSpot(fill1) && IsSolidSpot(fill2))
    m_fillBlend = {true, 0, fill1->uniform.color, fill2->uniform.color};
  if (IsSpotPen(pen1) && IsSpotPen(pen2)) m_penBlend = {true, 0, pen1->color, pen2->color};
  return RP_OK;
}

int32_t CPrintTarget::EndBlend() {
  m_fillBlend.on = false;
  m_penBlend.on = false;
  return RP_OK;
}

// Step s of n between the ends: s / (n + 1) of end A's tint and (n - s) / (n + 1) of end B's on
// their plates, the two added when both ends are the same spot, at most 100.
ColorRec CPrintTarget::BlendStep(BlendEnds* ends) {
  // Paths beyond the announced number repeat the last step. With 4 steps, end A at 100 and end B a
  // different spot, the paths print 20, 40, 60 and 80 percent on A's plate, and a fifth prints 80
  // again.
  ends->step = std::min(ends->step + 1, m_blendSteps);
  const ColorRec plate = PlateColor();
  if (plate.model != CLR_CATALOG) return EmptyInk();
  const int index = ClrGetWord(plate, 0);
  const double share = 1.0 / (m_blendSteps + 1);
  double tint = 0;
  bool onPlate = false;
  if (ClrGetWord(ends->a, 0) == index) {
    tint += ends->step * ClrGetWord(ends->a, 2) * share;
    onPlate = true;
  }
  if (ClrGetWord(ends->b, 0) == index) {
    tint += (m_blendSteps - ends->step) * ClrGetWord(ends->b, 2) * share;
    onPlate = true;
  }
  if (!onPlate) return EmptyInk();
  ColorRec spot = plate;
  ClrSetWord(&spot, 2, std::min(100, int(std::lround(tint))));
  return spot;
}

// The client draws through a new chain built on local copies of the job and its data, so changing
// the device and callbacks does not touch the originals. The copies are shallow: whatever their
// pointers lead to is still shared. The chain is deleted before the copies go out of scope, and
// without a draw callback the result is 0.
int32_t CPrintTarget::RunClientCallback(void* deviceRecord, intptr_t value) {
  PrintJob job = *m_job;
  GdiTargetData data = *m_data;
  data.callbacks = m_client;
  data.device = static_cast<DevRecord*>(deviceRecord);
  // Marks the copy as a sub-chain, for which the type 16 IsVisible answers 1 without testing
  // bounds.
  data.subChain = 1;
  job.targetData = reinterpret_cast<uint8_t*>(&data);
  PrintTargetPair pair = {&job, &data};
  void* targetData = m_type == PRN_TARGET_PRINTER ? static_cast<void*>(&pair) : &job;
  auto* chain = new CDevicePipeline(m_type, targetData);
  if (owner != nullptr) owner->SetCurrentChain(chain);
  const DeviceCallback draw = m_client.callbacks[0];
  const int32_t result = draw ? draw(reinterpret_cast<intptr_t>(chain), value, m_client.context) : 0;
  delete chain;
  return result;
}

CPrintTarget20::CPrintTarget20(COutputDevice* owner, PrintJob* job)
    : CPrintTarget(owner, job, reinterpret_cast<GdiTargetData*>(job->targetData), PRN_TARGET_PREVIEW) {
  // A colour job that is not negative prints in ink colours, and so does a negative job at plate
  // number 100, in colour or not. The rest print in black: a negative colour job at plate number 3
  // gets m_blackPlates 1.
  const bool colorOutput = job->markFlags & MARK_IN_COLOR;
  const bool negative = job->outputFlags & OUT_NEGATIVE;
  const bool preview = job->singlePlate == kPlateNumberPreview;
  m_blackPlates = (colorOutput && (!negative || preview)) || (negative && preview) ? 0 : 1;
}

CPrintTarget16::CPrintTarget16(COutputDevice* owner, const PrintTargetPair* pair)
    : CPrintTarget(owner, pair->job, pair->data, PRN_TARGET_PRINTER) {
  m_blackPlates = (pair->job->outputFlags & OUT_COLOR_OPTION) ? 0 : 1;
  m_outlineText = (pair->job->outputFlags & kOutlineTextFlags) || !PrnJobIsSinglePage(pair->job);
}

bool CPrintTarget16::Converts() const { return Job()->outputFlags & OUT_SEPARATIONS; }

// The printer uses neither the plate list nor the filter: it takes the output state's plate, or
// empty ink without a state.
ColorRec CPrintTarget16::PlateColor() const {
  return Job()->outputState ? Job()->outputState->plateColor : EmptyInk();
}

int32_t CPrintTarget16::PlateKind() const {
  return Job()->outputState ? PrnCurrentPlateSlot(Job(), Job()->outputState) : PLATE_SLOT_COMPOSITE;
}

int32_t CPrintTarget16::QueryCapability(int32_t capability, intptr_t parameter) {
  if (capability == RP_CAP_TEXT_FILLS) return (Job()->deviceFlags & kTextFillsNative) ? 1 : 0;
  // While nothing is separated, every fountain is reported as 1, hue blends included; the base
  // method's exception for them applies only when colours convert.
  if (capability == RP_CAP_FILL_KIND && !Converts() && FountainOf(parameter)) return 1;
  return CPrintTarget::QueryCapability(capability, parameter);
}

int32_t CPrintTarget16::BeginTextGroup(StyleRec* style, const Matrix2D* matrix, const RectL* rect) {
  m_textRotated = matrix && (matrix->m1 != 0 || matrix->m2 != 0);
  return CPrintTarget::BeginTextGroup(style, matrix, rect);
}

int32_t CPrintTarget16::SetCharAttributes(StyleRec* style, int32_t font, int32_t styleBits,
                                          int32_t size, int32_t angle) {
  const int32_t result = CGdiTarget::SetCharAttributes(style, font, styleBits, size, angle);
  // This raises the flag but never lowers it: upright text leaves it as the base call did.
  if (m_outlineText || m_textRotated || angle != 0) m_data->outlineText = 1;
  return result;
}

void CPrintTarget16::QueryCancel() {
  // The answer is the job's own business: a cancelled job stops at its next output step.
  if (PrnOutputMode(Job()) == PRN_MODE_DRIVER && m_data->queryCancel) m_data->queryCancel(Job());
}

int32_t CPrintTarget16::DrawCharCode(uint16_t code, const PointL* position) {
  const int32_t result = CGdiTarget::DrawCharCode(code, position);
  QueryCancel();
  return result;
}

int32_t CPrintTarget16::DrawCharCodes(int32_t count, const uint16_t* codes, const PointL* positions) {
  const int32_t result = CGdiTarget::DrawCharCodes(count, codes, positions);
  QueryCancel();
  return result;
}

int32_t CPrintTarget16::IsVisible(const RectL* bounds) {
  if (m_data->subChain || m_outlineText) return 1;
  if (HasArea(m_data->pageRect) && !RectsMeet(*bounds, m_data->pageRect)) return 0;
  return CGdiTarget::IsVisible(bounds);
}

int32_t CPrintTarget16::SetMapping(const int32_t* mapping) {
  RectL& page = m_data->pageRect;
  // The page rectangle is kept in the mapping's own units, so its corners go to device units under
  // the old mapping and back under the new one. If the scale doubles from 1 to 2, a page from 0 to
  // 1000 becomes 0 to 500 and still covers the same device area.
  PointL corners[2] = {{page.x0, page.top}, {page.x1, page.bottom}};
  MapPoints(2, corners, corners);
  const int32_t result = CGdiTarget::SetMapping(mapping);
  UnmapPoints(2, corners, corners);
  // A mapping that flips an axis swaps the corners, so min and max restore the order that HasArea
  // and RectsMeet rely on.
  page = {std::min(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y),
          std::max(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y)};
  return result;
}
