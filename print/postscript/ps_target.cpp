/*
 * Receives the drawing calls at the end of a device chain and writes them into a print job's
 * PostScript stream, after fitting colours and pens to overprinting, trapping and the plate being
 * printed. Text runs from BeginTextGroup through SetCharAttributes, which opens a text object and
 * a font, to the character calls; EndFont closes both before the next attributes or group. Clips,
 * view maps, screens and blends are pairs of calls that bracket the drawing between them. The
 * bounds of an active clip also serve visibility tests and image cropping, and a blend's step
 * counters advance with the paths drawn.
 */
#include "print/postscript/ps_target.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/temp_storage.h"
#include "geometry/matrix.h"
#include "geometry/plane.h"
#include "platform/base/bytes.h"
#include "print/font_list.h"
#include "print/plate_list.h"
#include "print/postscript/ps_eps.h"
#include "print/postscript/ps_image.h"
#include "print/postscript/ps_limit_check.h"
#include "print/postscript/ps_output.h"
#include "print/postscript/ps_overprint.h"
#include "print/postscript/ps_path.h"
#include "print/postscript/ps_state.h"
#include "print/postscript/ps_text.h"
#include "print/postscript/ps_texts.h"
#include "print/print_job.h"
#include "render/devices/clip_shape.h"
#include "render/fonts/font_service.h"
#include "render/image_crop.h"
#include "render/image_handle.h"
#include "render/image_ref.h"
#include "render/pipeline.h"
#include "render/targets/gdi_target_data.h"

namespace {

// Drawing units are 1/254000 inch, so 254000 of them make 72 points and 10 mm (100000 units) come
// to about 28.35 points.
constexpr double kToPoints = 72.0 / 254000.0;
constexpr uint32_t kNoImageCrop = 1u << 6;  // colorFlags: images go out whole

// Without a job there is no target: the constructor reads the job at once, and the other methods
// use m_job unchecked.
COutputDevice* MakeTarget(COutputDevice* owner, void* job) {
  return job ? new CPsTarget(owner, static_cast<PrintJob*>(job)) : nullptr;
}

// Asked before any target exists, so it works from the raw target data, which is the job here; the
// angle comes from the job's own target data if it has some.
int32_t DefaultAngle(const void* data) {
  const auto* job = static_cast<const PrintJob*>(data);
  const auto* gdi = job ? reinterpret_cast<const GdiTargetData*>(job->targetData) : nullptr;
  return gdi ? gdi->defaultAngle : RP_DEFAULT_ANGLE;
}

// A style's fill and pen as the writers take them: kind 0 for no fill, the no-outline kind for
// no pen.
struct WorkStyle {
  // Both are copies, so the blend tints and trap pens applied later stay out of the caller's
  // style.
  FillDesc fill{};
  PenDesc pen{};
  explicit WorkStyle(const StyleRec* style) {
    if (style && style->fill) FillDescCopy(&fill, style->fill);
    if (style && style->pen) pen = *style->pen;
    else pen.flags = PEN_NO_OUTLINE;
  }
  const FillDesc* Fill() const { return fill.kind ? &fill : nullptr; }
};

// Mapped values: half a unit away from zero, then the fraction dropped.
int32_t Round(double v) { return int32_t(v > 0 ? v + 0.5 : v - 0.5); }

// Rounds once, after the offset is added: v 103, from 100, ratio 0.5 and to 10 give 11.5, hence
// 12.
int32_t Mapped(int32_t v, int32_t from, double ratio, int32_t to) {
  return Round((double(v) - from) * ratio + to);
}

RectL BoundsOf(const GeoPoint* points, int count) {
  GeoRect box;
  GeoRectOfPoints(points, count, &box);
  return RectL{box.left, box.top, box.right, box.bottom};
}

// Word 0 of a catalogue colour holds the ink's id, which is compared with the plate's, and word 2
// its tint in percent.
void SpotColor(ColorRec* color, int id, int tint) {
  *color = ColorRec{CLR_CATALOG, CLR_KIND_CATALOG, nullptr, {0, 0, 0, 0}};
  ClrSetWord(color, 0, id);
  ClrSetWord(color, 2, tint);
}

}  // namespace

int PsRegisterTarget() { return RpRegisterTarget(PS_TARGET_TYPE, MakeTarget, DefaultAngle); }

// An empty comment still writes the closing line break. A cancelled job stops the loop after the
// current piece and counts as a failure.
int PsWriteComment(PrintJob* job, const uint8_t* data, size_t length) {
  // Two bytes in front of the data hold the piece's length, so a full block is 32766 + 2 = 32768
  // bytes.
  std::vector<uint8_t> block(PS_COMMENT_PIECE + 2);
  size_t at = 0;
  while (at < length) {
    size_t piece = std::min(PS_COMMENT_PIECE, length - at);
    size_t next = at + piece;
    std::memcpy(block.data() + 2, data + at, piece);
    // A word cut by the piece's end goes whole into the next piece; the piece is padded with
    // blanks after its last space. A piece without a space goes as it is.
    if (next < length && data[next] != ' ') {
      size_t space = piece;
      while (space > 0 && data[at + space - 1] != ' ') --space;
      if (space > 0) {
        std::memset(block.data() + 2 + space, ' ', piece - space);
        next = at + space - 1;
      }
    }
    // The count goes in low byte first. A piece that was padded keeps its full length, because the
    // blanks are sent as part of it.
    LePutU16(block.data(), uint32_t(piece));
    if (!PsWriteBlock(job, block.data()) || job->cancelled) return 0;
    at = next;
  }
  return PsPrintf(job, "\n");
}

CPsTarget::CPsTarget(COutputDevice* owner, PrintJob* job) : CTargetDevice(owner), m_job(job) {
  const auto* gdi = reinterpret_cast<const GdiTargetData*>(job->targetData);
  if (gdi) m_callerCallbacks = gdi->callbacks;
  // Both rectangles are one unit wide and high, so points map to themselves and MapPoints finds no
  // zero extent before the first PushViewMap.
  const ViewMap identity{0, 0, 1, 1, 0, 0, 1, 1};
  SetViewMap(&identity);
  // Either check is enough to ask for the limit checker. It can't be inserted yet, as it needs a
  // device before this one in the chain; StartChain does it.
  m_limitCheckPending = (job->colorFlags & (PS_COLOR_CHECK_PATHS | PS_COLOR_CHECK_FOUNTAINS)) &&
                        PrnOutputMode(job) != PRN_MODE_FILE;
}

int32_t CPsTarget::StartChain() {
  COutputDevice* prev = m_limitCheckPending ? FindPrev() : nullptr;
  // Inserting after the predecessor puts the checker directly ahead of this target. The request is
  // cleared with it, so a second StartChain adds no second checker; without a predecessor it stays
  // pending for a later call.
  if (prev) {
    prev->InsertAfter(new CPsLimitCheckDevice(owner, this, PsLimitParamsOf(m_job)));
    m_limitCheckPending = 0;
  }
  return CTargetDevice::StartChain();
}

// The device whose item count the drawing methods advance: the head of the job's own chain, or
// this target's owner if the job has none.
COutputDevice* CPsTarget::ItemChain() { return m_job->deviceChain ? m_job->deviceChain : owner; }

CPsTarget::~CPsTarget() { EndFont(); }

// Does nothing unless SetCharAttributes opened a text object, so it can be called from every place
// that might follow one, the destructor included.
void CPsTarget::EndFont() {
  if (!m_fontActive) return;
  PsEndTextObject(m_job);
  FsReleaseFont(m_fontHandle);
  m_fontHandle = nullptr;
  m_fontActive = 0;
}

// A null matrix or rectangle leaves the one of the previous group in force, whereas a null style
// clears the stored style.
int32_t CPsTarget::BeginTextGroup(StyleRec* style, const Matrix2D* matrix, const RectL* rect) {
  EndFont();
  m_textStyle = style ? *style : StyleRec{};
  m_groupHasStyle = m_textStyle.fill != nullptr;
  // A group that brings a fill is painted with the fill alone. Dropping the pen here makes
  // WorkStyle give the no-outline kind, which leaves room for a trap pen in SetCharAttributes.
  if (m_groupHasStyle) m_textStyle.pen = nullptr;
  if (matrix) m_textMatrix = *matrix;
  if (rect) m_textBounds = *rect;
  return RP_OK;
}

int32_t CPsTarget::EndTextGroup() {
  EndFont();
  return RP_OK;
}

// The characters are painted in the group's style, not in the one passed here, whose pen only
// helps decide about trapping. Each change of attributes closes the open text object and starts
// another.
int32_t CPsTarget::SetCharAttributes(StyleRec* style, int32_t font, int32_t styleBits, int32_t size,
                                     int32_t angle) {
  m_fontId = font;
  m_fontStyle = styleBits;
  m_fontSize = size;
  m_fontAngle = angle;
  EndFont();
  // Fill and pen are kept in members because the DrawCharCode calls that follow need them after
  // this method has returned.
  const WorkStyle work(&m_textStyle);
  FillDescCopy(&m_charFill, &work.fill);
  m_charPen = work.pen;
  const FillDesc* fill = m_charFill.kind ? &m_charFill : nullptr;
  const int overprint = PsApplyOverprint(m_job, fill, &m_charPen, 1);
  // Trapping is tried only for a group with its own fill whose characters carry no outline. The
  // font size is passed as the text matrix scales it, so the trap pen relates to the printed size.
  if (m_groupHasStyle && !PenHasOutline(style ? style->pen : nullptr))
    PsMakeTrapPen(m_job, fill, &m_charPen, overprint & PS_OVERPRINT_FILL, 1,
                  FsTransformSize(m_fontSize, &m_textMatrix));
  if (!PsBeginTextObject(m_job, &m_textMatrix, fill, &m_charPen, &m_textBounds) || m_job->cancelled)
    return RP_FAILED;
  // Set before the font is created, so that EndFont closes the text object even if no font can be
  // had.
  m_fontActive = 1;
  m_fontHandle = FsCreateFont(m_fontId, uint32_t(m_fontStyle), m_fontSize);
  if (!m_fontHandle) return RP_FAILED;
  if (FsIsOutlineFont(m_fontHandle)) {
    char face[FS_FACE_NAME_BYTES];
    FsGetFaceName(m_fontHandle, face, sizeof face);
    // From here on the id is a hash of the face name, which DrawCharCode puts in its font key. It
    // has to come after FsCreateFont, which takes the caller's id.
    m_fontId = PsFontNameHash(face);
  }
  // The new text object has not selected a font yet, so the selection is requested again even if
  // the font is the same as before.
  PsRequestFontSelection(m_job);
  return RP_OK;
}

int32_t CPsTarget::DrawCharCode(uint16_t code, const PointL* position) {
  // A missing font or position counts as success with nothing drawn, so one bad character doesn't
  // end the run.
  if (!m_fontHandle || !position) return RP_OK;
  const PsFontKey key{m_fontId, m_fontSize, uint32_t(m_fontStyle)};
  PsDrawCharacter(m_job, m_fontHandle, &key, m_charFill.kind ? &m_charFill : nullptr, &m_charPen,
                  code, *position, m_fontAngle);
  return RP_OK;
}

int32_t CPsTarget::DrawCharCodes(int32_t count, const uint16_t* codes, const PointL* positions) {
  COutputDevice* chain = ItemChain();
  // The count rises by one per character while the run is drawn and is then put back, so a run of
  // 20 characters leaves it where it was.
  const int32_t before = chain ? chain->GetItemCount() : 0;
  for (int32_t i = 0; i < count; ++i) {
    DrawCharCode(codes[i], positions ? positions + i : nullptr);
    if (chain) chain->SetItemCount(chain->GetItemCount() + 1);
  }
  if (chain) chain->SetItemCount(before);
  return RP_OK;
}

// Takes effect at the next SetCharAttributes; characters of the open text object keep the fill and
// pen already copied.
int32_t CPsTarget::SetTextStyle(const StyleRec* style) {
  m_textStyle = style ? *style : StyleRec{};
  return RP_OK;
}

int32_t CPsTarget::DrawPath(StyleRec* style, uint16_t count, const PointL* points,
                            const uint8_t* types, const RectL* bounds, int32_t) {
  WorkStyle work(style);
  // The blend tint comes first, since the overprint and trap decisions below are made from the
  // colours they are given.
  if (m_fillBlendOn) AdjustBlendFill(&work.fill);
  if (m_penBlendOn) AdjustBlendPen(&work.pen);
  const int overprint = PsApplyOverprint(m_job, work.Fill(), &work.pen, 0);
  PsMakeTrapPen(m_job, work.Fill(), &work.pen, overprint & PS_OVERPRINT_FILL, 0, 0);
  PrintOutputState* state = m_job->outputState;
  const bool texture = work.fill.kind == FILL_DESC_TEXTURE || work.fill.kind == FILL_DESC_TEXTURE_OPAQUE;
  // Raised while the texture's shape is written, so that paths and images drawn from within it see
  // a nesting above zero and count themselves as items. It is lowered before the test below, so an
  // outermost texture path does not count itself.
  if (texture) ++state->procFillNesting;
  // The shape writer gets arrays of its own, and the caller's points and node types stay as they
  // were.
  std::vector<GeoPoint> p(points, points + count);
  std::vector<uint8_t> t(types, types + count);
  const int ok = PsWriteShape(m_job, count, p.data(), t.data(), work.Fill(), &work.pen, bounds, 0);
  if (texture) --state->procFillNesting;
  if (state->procFillNesting > 0)
    if (COutputDevice* chain = ItemChain()) chain->SetItemCount(chain->GetItemCount() + 1);
  return ok && !m_job->cancelled ? RP_OK : RP_FAILED;
}

ImageRef* CPsTarget::CropImageToClip(ImageRef* image, RectL* source, Matrix2D* matrix,
                                     RectL* destination) {
  if (m_job->colorFlags & kNoImageCrop) return image;
  RectL visible;
  if (!RectIntersect(&visible, source, destination)) return nullptr;
  if (m_clipActive) {
    // The clip's corners in the image's own space.
    Matrix2D inverse = *matrix;
    // A matrix without an inverse squeezes the image to a line or a point; null tells DrawImage to
    // draw nothing.
    if (!MtxInvert(&inverse)) return nullptr;
    GeoPoint corners[5] = {{m_clipBounds.x0, m_clipBounds.top},
                           {m_clipBounds.x1, m_clipBounds.top},
                           {m_clipBounds.x1, m_clipBounds.bottom},
                           {m_clipBounds.x0, m_clipBounds.bottom},
                           {m_clipBounds.x0, m_clipBounds.top}};
    MtxTransformPoints(corners, &inverse, 5);
    // Under a rotation this box is larger than the clip: a square of side 100 turned by 45 degrees
    // gives one about 141 wide. The extra pixels are cut by the clip in the stream.
    const RectL clip = BoundsOf(corners, 5);
    if (!RectIntersect(&visible, &visible, &clip)) return nullptr;
  }
  // Returns the same pointer when nothing is cut off. DrawImage compares pointers to tell whether
  // it has a cropped image to release.
  if (RectEqual(&visible, source)) return image;
  ImageRef* part = CropImageToRect(image, source, matrix, &visible);
  if (part && part != image) *destination = visible;
  return part;
}

int32_t CPsTarget::DrawImage(StyleRec* style, ImageRef* image, int32_t mode, const RectL* source,
                             const Matrix2D* placement, const RectL* destination, intptr_t,
                             intptr_t) {
  if (!image || !source || !destination || !placement) return RP_MISSING;
  RectL src = *source, dst = *destination;
  Matrix2D matrix = *placement;
  // A placed file: the image's EPS body, else the file it links to. It is placed whole, the
  // stream's clip cutting it.
  char linkName[IMAGE_REF_NAME_BYTES] = {};
  int32_t link = 0;
  // Only mode 4 looks for EPS data. A block made from the linked file name is also held in
  // linkedEps, as that one is freed here while the image's own body is not.
  uint32_t eps = mode == 4 ? ImageRefGetEps(image) : 0;
  uint32_t linkedEps = 0;
  if (mode == 4 && !eps && ImageRefGetLink(image, &link, linkName, sizeof linkName) && linkName[0])
    eps = linkedEps = TempBlockFromFileName(linkName);
  ImageRef* drawn = eps ? image : CropImageToClip(image, &src, &matrix, &dst);
  // Nothing visible is a success. No linked block can be pending here, because with EPS data the
  // image itself is drawn, uncropped.
  if (!drawn) return RP_OK;
  // The image operator's size is the pixels' (the rectangles are drawing units here).
  RectL pixels{};
  ImgHandle* handle = ImageRefBestHandle(drawn);
  // Needs the same clean-up as the normal end: the cropped image and the linked file's block both
  // belong to this call.
  if (!handle || ImgHandleBounds(handle, &pixels) <= 0) {
    if (drawn != image) ImageRefRelease(drawn);
    if (linkedEps) TempBlockFree(linkedEps);
    return RP_FAILED;
  }
  const int a = RectWidth(pixels), b = -RectHeight(pixels);

  // The placement about the destination's corner, then moved to the source's origin.
  Matrix2D about, moved;
  MtxIdentity(&about);
  MtxTranslate(&about, -dst.x0, -dst.bottom);
  MtxConcat(&about, &matrix);
  MtxTranslate(&about, dst.x0, dst.bottom);
  MtxIdentity(&moved);
  MtxTranslate(&moved, src.x0, src.top);
  MtxConcat(&moved, &about);
  RectL rect;
  // The destination relative to the source's corner, with y pointing up: src.x0 100 and dst.x0 to
  // dst.x1 of 150 to 400 give 50 to 300. The sizes are taken as absolute values, so a mirrored
  // destination still yields an upright rectangle.
  rect.x0 = dst.x0 - src.x0;
  rect.top = dst.top - src.top;
  rect.x1 = rect.x0 + std::abs(dst.x1 - dst.x0);
  rect.bottom = rect.top - std::abs(dst.top - dst.bottom);

  WorkStyle work(style);
  int ok = 1;
  switch (mode) {
    case 0:
    case 2:
    case 1:
      PsApplyOverprint(m_job, work.Fill(), &work.pen, 0);
      ok = PsWriteBitmapImage(m_job, drawn, a, b, &rect, &moved, work.Fill(), &work.pen);
      break;
    case 4:
      if (eps) {
        char name[IMAGE_REF_NAME_BYTES] = {};
        ImageRefGetFileName(drawn, name, sizeof name);
        ok = PsPlaceEps(m_job, drawn, eps, a, b, &rect, &moved, work.Fill(), &work.pen,
                        name[0] ? name : nullptr);
        break;
      }
      // Mode 4 without EPS data is written as an ordinary image.
      [[fallthrough]];
    case 3:
    case 5:
    case 6: ok = PsWriteImage(m_job, drawn, a, b, &rect, &moved, work.Fill(), &work.pen); break;
    default: break;
  }
  if (linkedEps) TempBlockFree(linkedEps);
  if (m_job->outputState->procFillNesting > 0)
    if (COutputDevice* chain = ItemChain()) chain->SetItemCount(chain->GetItemCount() + 1);
  if (drawn != image) ImageRefRelease(drawn);
  return ok ? RP_OK : RP_FAILED;
}

// The callback gets the owner device rather than this target; without one the answer is 0.
int32_t CPsTarget::NotifyClientA(int32_t value) {
  DeviceCallback call = m_callerCallbacks.callbacks[1];
  return call ? call(intptr_t(owner), value, m_callerCallbacks.context) : 0;
}

int32_t CPsTarget::NotifyClientB(int32_t value) {
  DeviceCallback call = m_callerCallbacks.callbacks[2];
  return call ? call(intptr_t(owner), value, m_callerCallbacks.context) : 0;
}

// Edges that merely touch count as visible: with a clip from x 0 to 100, bounds starting at 100
// pass and those starting at 101 don't. Without a clip or bounds the answer is yes.
int32_t CPsTarget::IsVisible(const RectL* bounds) {
  if (!m_clipActive || !bounds) return 1;
  return bounds->x0 <= m_clipBounds.x1 && bounds->x1 >= m_clipBounds.x0 &&
         bounds->bottom <= m_clipBounds.top && bounds->top >= m_clipBounds.bottom;
}

int32_t CPsTarget::SetClipShape(ClipShape* shape) {
  if (!shape) return RP_NO_CLIP;
  GeoPoint corners[5];
  uint8_t cornerTypes[5] = {NODE_CLOSED, NODE_LINE, NODE_LINE, NODE_LINE, NODE_LINE | NODE_CLOSED};
  const GeoPoint* points;
  const uint8_t* types;
  int32_t count;
  // A polygon needs a positive count and both arrays; one that lacks them is refused like an
  // unknown state, before anything reaches the stream.
  if (shape->state == CLIP_POLYGON && shape->count > 0 && shape->points && shape->types) {
    points = shape->points;
    types = shape->types;
    count = shape->count;
  } else if (shape->state == CLIP_RECT) {
    // The first corner is repeated as the fifth point, so the outline ends where it began.
    corners[0] = corners[4] = GeoPoint{shape->left, shape->top};
    corners[1] = GeoPoint{shape->right, shape->top};
    corners[2] = GeoPoint{shape->right, shape->bottom};
    corners[3] = GeoPoint{shape->left, shape->bottom};
    points = corners;
    types = cornerTypes;
    count = 5;
  } else {
    return RP_NO_CLIP;
  }
  PsPrintf(m_job, PS_FMT_TARGET_CLIP, int(count));
  PsPrintf(m_job, "%s", PS_TARGET_SEPARATOR);
  PsPrintf(m_job, "%s", PS_TARGET_CLIP_BEGIN);
  m_clipActive = 1;
  // For a polygon this is only the surrounding box. IsVisible and CropImageToClip may therefore
  // keep something the real outline hides, which the stream's clip then removes.
  m_clipBounds = BoundsOf(points, count);
  PsWritePathPoints(m_job, count, points, types, 0, 0, nullptr, nullptr);
  PsPrintf(m_job, "%s", PS_TARGET_CLIP_SET);
  PsPrintf(m_job, "%s", PS_TARGET_CLOSING);
  return PsPrintf(m_job, "\n") ? RP_OK : RP_FAILED;
}

int32_t CPsTarget::ResetClipShape() {
  // The restore is written only if a clip was set, so a stray call can't undo some other saved
  // graphics state.
  if (!m_clipActive) return RP_OK;
  PsPrintf(m_job, "%s", PS_TARGET_UNCLIP);
  PsPrintf(m_job, "%s", PS_TARGET_SEPARATOR);
  PsPrintf(m_job, "%s", PS_TARGET_RESTORE);
  PsPrintf(m_job, "%s", PS_TARGET_NEW_PATH);
  PsPrintf(m_job, "%s", PS_TARGET_CLOSING);
  PsPrintf(m_job, "\n");
  m_clipActive = 0;
  return RP_OK;
}

int32_t CPsTarget::SetCallbacks(const CallbackBlock* block, CallbackBlock* old) {
  if (old) *old = m_callerCallbacks;
  if (block) m_callerCallbacks = *block;
  return 1;
}

int32_t CPsTarget::QueryCapability(int32_t capability, intptr_t parameter) {
  switch (capability) {
    case 3: case 5: case 7: case 8: case 9: case 10: case 12: case 16: case 18: return 1;
    case RP_CAP_IMAGE_TYPES:
      // The parameter is the address of a 32-bit value, not the value itself; a null address or a
      // zero there answers no.
      return parameter && *reinterpret_cast<const int32_t*>(parameter) != 0;
    default: return 0;
  }
}

// Tinting is switched on only for separations without the process-plates or six-colour options.
// Fill and pen are judged apart, and each needs catalogue colours at both ends. Nothing is
// switched off here, so EndBlend has to come between two blends.
int32_t CPsTarget::BeginBlend(const FillDesc* fill1, const FillDesc* fill2, const PenDesc* pen1,
                              const PenDesc* pen2, int32_t steps, int32_t flag) {
  if (!flag || !steps || !(m_job->outputFlags & OUT_SEPARATIONS) ||
      (m_job->outputFlags & OUT_PROCESS_PLATES) || (m_job->markFlags & MARK_SIX_COLOUR))
    return RP_OK;
  m_blendSteps = steps;
  // The first colour's multiplier climbs from 1 and the last one's falls from the step count, so
  // neither starts at zero.
  m_fillBlend.firstStep = m_penBlend.firstStep = 1;
  m_fillBlend.lastStep = m_penBlend.lastStep = 0;
  if (fill1 && fill2 && fill1->kind == FILL_DESC_UNIFORM && fill2->kind == FILL_DESC_UNIFORM &&
      fill1->uniform.color.model == CLR_CATALOG && fill2->uniform.color.model == CLR_CATALOG) {
    m_fillBlendOn = 1;
    m_fillBlend.first = fill1->uniform.color;
    m_fillBlend.last = fill2->uniform.color;
  }
  if (pen1 && pen2 && PenHasOutline(pen1) && PenHasOutline(pen2) &&
      pen1->color.model == CLR_CATALOG && pen2->color.model == CLR_CATALOG) {
    m_penBlendOn = 1;
    m_penBlend.first = pen1->color;
    m_penBlend.last = pen2->color;
  }
  return RP_OK;
}

int32_t CPsTarget::EndBlend() {
  m_fillBlendOn = m_penBlendOn = 0;
  return RP_OK;
}

// Works by counting calls, so the blend's paths must come once each and in order. A plate that
// belongs to neither end colour leaves the path's colour alone and the counters still.
void CPsTarget::AdjustBlendColor(ColorRec* color, BlendEnd* end) {
  if (PrnCurrentPlateSlot(m_job, m_job->outputState) != PLATE_SLOT_SPOT) {
    *color = ColorRec{CLR_CMYK_PERCENT, 5, nullptr, {0, 0, 0, 0}};
    return;
  }
  const int plate = ClrGetWord(m_job->outputState->plateColor, 0);
  const int n = m_blendSteps;
  bool onFirst = false;
  if (plate == ClrGetWord(end->first, 0)) {
    // The division comes first and drops its fraction: with 4 steps a tint of 100 gives 20, 40,
    // 60, 80, and with 3 steps a tint of 50 gives 12, 24, 36.
    SpotColor(color, plate, end->firstStep * (ClrGetWord(end->first, 2) / (n + 1)));
    ++end->firstStep;
    onFirst = true;
  }
  if (plate == ClrGetWord(end->last, 0)) {
    // Runs the other way: with 4 steps a tint of 50 gives 40, 30, 20, 10. If both ends use this
    // plate's ink the two are added, so 100 and 50 start at 20 + 40 = 60 and go on to 70, 80 and
    // 90, with 100 as the ceiling.
    const int tint = (n - end->lastStep) * (ClrGetWord(end->last, 2) / (n + 1));
    ++end->lastStep;
    if (onFirst)
      ClrSetWord(color, 2, std::min(100, ClrGetWord(*color, 2) + tint));
    else
      SpotColor(color, plate, tint);
  }
}

int32_t CPsTarget::AdjustBlendFill(FillDesc* fill) {
  AdjustBlendColor(&fill->uniform.color, &m_fillBlend);
  return RP_OK;
}

int32_t CPsTarget::AdjustBlendPen(PenDesc* pen) {
  AdjustBlendColor(&pen->color, &m_penBlend);
  return RP_OK;
}

// The 16-bit length allows up to 65535 bytes, which is more than two full pieces hold (65532).
int32_t CPsTarget::Comment(const void* data, uint16_t length) {
  if (data) PsWriteComment(m_job, static_cast<const uint8_t*>(data), length);
  return RP_OK;
}

int32_t CPsTarget::SetHalftoneScreen(const ScreenSpec* screen) {
  if (!screen) return RP_OK;
  PsScreenSpec spec;
  PsScreenFromSettings(screen, &spec);
  // Written as a negated range test so that a NaN angle or frequency is turned down too. A screen
  // out of range is skipped without an error, and the one in force stays.
  if (!(spec.angle >= 0 && spec.angle <= 360 && spec.frequency >= 1 && spec.frequency <= 1000))
    return RP_OK;
  PsPrintf(m_job, "%s", PS_TARGET_SCREEN);
  PsPrintf(m_job, "%s", PS_TARGET_SEPARATOR);
  PsPrintf(m_job, "%s", PS_TARGET_SCREEN_KEEP);
  PsWriteScreen(m_job, &spec, 'D');
  PsPrintf(m_job, "\n");
  PsPrintf(m_job, "%s", PS_TARGET_CLOSING);
  m_screenSet = 1;
  return RP_OK;
}

int32_t CPsTarget::ResetHalftoneScreen() {
  // Writes only if SetHalftoneScreen really put out a screen, so resetting after a skipped one
  // leaves the stream alone.
  if (!m_screenSet) return RP_OK;
  PsPrintf(m_job, "%s", PS_TARGET_UNSCREEN);
  PsPrintf(m_job, "%s", PS_TARGET_SEPARATOR);
  PsPrintf(m_job, "%s", PS_TARGET_SCREEN_BACK);
  PsPrintf(m_job, "%s", PS_TARGET_CLOSING);
  m_screenSet = 0;
  return RP_OK;
}

// Each point is computed in full before it is stored, so `in` and `out` may be the same array.
int32_t CPsTarget::MapPoints(int32_t count, const PointL* in, PointL* out) {
  ViewMap m;
  GetViewMap(&m);
  if (m.sourceWidth == 0 || m.sourceHeight == 0) return RP_MISSING;
  const double rx = double(m.destWidth) / m.sourceWidth, ry = double(m.destHeight) / m.sourceHeight;
  for (int32_t i = 0; i < count; ++i)
    out[i] = PointL{Mapped(in[i].x, m.sourceX, rx, m.destX), Mapped(in[i].y, m.sourceY, ry, m.destY)};
  return RP_OK;
}

// Undoes MapPoints only up to rounding: with a source 1000 wide and a destination 100 wide, 104
// maps to 10 and comes back as 100.
int32_t CPsTarget::UnmapPoints(int32_t count, const PointL* in, PointL* out) {
  ViewMap m;
  GetViewMap(&m);
  if (m.destWidth == 0 || m.destHeight == 0) return RP_MISSING;
  const double rx = double(m.sourceWidth) / m.destWidth, ry = double(m.sourceHeight) / m.destHeight;
  for (int32_t i = 0; i < count; ++i)
    out[i] = PointL{Mapped(in[i].x, m.destX, rx, m.sourceX), Mapped(in[i].y, m.destY, ry, m.sourceY)};
  return RP_OK;
}

int32_t CPsTarget::PushViewMap(const RectL* source, const RectL* destination) {
  if (!source || !destination || source->x1 == source->x0 || source->top == source->bottom)
    return RP_MISSING;
  // The base class goes first: if it refuses the map, nothing is written, and the saves in the
  // stream stay in step with its stack.
  const int32_t result = CTargetDevice::PushViewMap(source, destination);
  if (result != RP_OK) return result;
  // The page is scaled about the destination's corner, whose page position is that of
  // PsWritePoint, then moved from the source's corner to it.
  const double fx = (double(m_job->imageRect.right) + destination->x0) * kToPoints;
  const double fy = (double(m_job->imageRect.top) + destination->bottom) * kToPoints;
  const double dx = destination->x1 - destination->x0, dy = destination->bottom - destination->top;
  // A flat destination keeps the scale at 1, since a scale of 0 would give PostScript a matrix it
  // can't invert.
  const double sx = dx == 0 ? 1.0 : dx / (source->x1 - source->x0);
  const double sy = dy == 0 ? 1.0 : dy / (source->bottom - source->top);
  PsPrintf(m_job, "%s", PS_TARGET_VIEW_MAP);
  PsPrintf(m_job, "%s", PS_TARGET_SEPARATOR);
  PsPrintf(m_job, "%s", PS_TARGET_SAVE);
  PsPrintf(m_job, PS_FMT_TARGET_TRANSLATE, fx, fy);
  PsPrintf(m_job, PS_FMT_TARGET_SCALE, sx, sy);
  PsPrintf(m_job, PS_FMT_TARGET_TRANSLATE, -fx, -fy);
  // PostScript applies the transformation written last to the coordinates first. With source x 0
  // to 2000 and destination 500 to 1500, x 1000 is moved to 1500 and then halved about 500,
  // landing on 1000, the destination's middle.
  PsPrintf(m_job, PS_FMT_TARGET_TRANSLATE, (double(destination->x0) - source->x0) * kToPoints,
           (double(destination->bottom) - source->bottom) * kToPoints);
  PsPrintf(m_job, "%s", PS_TARGET_VIEW_MAP_SET);
  PsPrintf(m_job, "%s", PS_TARGET_CLOSING);
  PsPrintf(m_job, "\n");
  return RP_OK;
}

// The restore is written whether or not the base class has a map to pop, so call it only after a
// PushViewMap that succeeded.
int32_t CPsTarget::PopViewMap() {
  PsPrintf(m_job, "%s", PS_TARGET_VIEW_UNMAP);
  PsPrintf(m_job, "%s", PS_TARGET_SEPARATOR);
  PsPrintf(m_job, "%s", PS_TARGET_RESTORE);
  PsPrintf(m_job, "%s", PS_TARGET_CLOSING);
  PsPrintf(m_job, "\n");
  return CTargetDevice::PopViewMap() == RP_OK ? RP_OK : RP_FAILED;
}

void* CPsTarget::GetColorContext() { return m_job->colorContext; }
