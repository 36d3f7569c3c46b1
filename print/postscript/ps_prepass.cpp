/*
 * Collects, while a drawing is played through the device chain, what the real pass must know
 * beforehand. Draw calls grow one bounding box and pass their pens and fills to the Register
 * methods, which end in RegisterColor and the job's plate list. Text needs an order:
 * BeginTextGroup keeps the style, SetCharAttributes the font, and DrawCharCode records characters
 * under both. A clip shape or a texture's content freezes the box, and a blend between spot
 * colours holds back the colours of its steps. Plates and fonts reach the job at once, the box and
 * image count only on destruction.
 */
#include "print/postscript/ps_prepass.h"

#include <algorithm>
#include <vector>

#include "color/catalog.h"
#include "color/cms_convert.h"
#include "color/convert.h"
#include "color/hue.h"
#include "platform/base/codepage.h"
#include "print/font_list.h"
#include "print/plate_list.h"
#include "print/postscript/eps_colors.h"
#include "print/postscript/ps_text.h"
#include "print/print_job.h"
#include "raster/image_rec.h"
#include "render/devices/bounds.h"
#include "render/devices/clip_shape.h"
#include "render/device_geometry.h"
#include "render/image_ref.h"
#include "render/pipeline.h"
#include "render/targets/gdi_target_data.h"

static_assert(sizeof(GdiTargetData) <= PRN_TARGET_DATA_BYTES, "the job holds the target's data");

namespace {

// Extents that nothing has grown yet.
constexpr RectL kNoExtents = {536870911, -536870912, -536870912, 536870911};

COutputDevice* MakeTarget(COutputDevice* owner, void* job) {
  return job ? new CPsPrepassTarget(owner, static_cast<PrintJob*>(job)) : nullptr;
}

CallbackBlock* JobCallbacks(PrintJob* job) {
  return job->targetData ? &reinterpret_cast<GdiTargetData*>(job->targetData)->callbacks : nullptr;
}

int32_t Call(const CallbackBlock& block, int which, COutputDevice* chain, intptr_t value) {
  DeviceCallback call = block.callbacks[which];
  return call ? call(intptr_t(chain), value, block.context) : 0;
}

bool IsSpotFill(const FillDesc* fill) {
  return fill && fill->kind == FILL_DESC_UNIFORM && fill->uniform.color.model == CLR_CATALOG;
}

bool IsSpotPen(const PenDesc* pen) { return PenHasOutline(pen) && pen->color.model == CLR_CATALOG; }

// The model a hue fountain's colours are made in: that of its first stop, RGB for catalogue
// colours, the last stop's when the first is grey.
int RampModel(const ColorRec& first, const ColorRec& last) {
  // A grey first stop hands over to the last: grey to CMYK runs in CMYK, grey to a catalogue
  // colour in RGB.
  const int model = first.model == CLR_GRAY ? last.model : first.model;
  return model == CLR_CATALOG || model == CLR_SPOT_LAB ? CLR_RGB : model;
}

// Catalogue numbers of the custom colours of an EPS file.
int FindSpot(const char* name, void* user) {
  char copy[EPS_COLOR_NAME_BYTES];
  lstrcpynA(copy, name, sizeof copy);
  const int id = ClrCatalogFindName(copy, 0);
  // A name that the catalogue lacks is refused and adds nothing to the list.
  if (id <= 0) return 0;
  static_cast<std::vector<int>*>(user)->push_back(id);
  return 1;
}

}  // namespace

int PsPrepassRegister() {
  // The second type is registered only after the first succeeded, so a 0 can mean that type 14
  // alone is in place.
  return RpRegisterTarget(PS_PREPASS_DIALOG_TYPE, MakeTarget, nullptr) &&
         RpRegisterTarget(PS_PREPASS_PRINT_TYPE, MakeTarget, nullptr);
}

CPsPrepassTarget::CPsPrepassTarget(COutputDevice* owner, PrintJob* job)
    : CTargetDevice(owner),
      m_job(job),
      m_extents(kNoExtents),
      m_ignoreFonts((job->colorFlags & COLOR_FONTS_FROM_REQUEST) != 0) {
  // The client's drawing of texture contents runs through this chain while it lives.
  if (CallbackBlock* callbacks = JobCallbacks(job)) {
    // Both copies are taken before MakeCallbackRecord gets the job's record. One stays unchanged
    // and goes back to the job in the destructor; the other holds the callbacks this device calls,
    // and SetCallbacks may replace it.
    m_savedJobCallbacks = m_callerCallbacks = *callbacks;
    MakeCallbackRecord(callbacks);
  }
}

CPsPrepassTarget::~CPsPrepassTarget() {
  // The job's record must not go on naming a chain that is being torn down, so the callbacks found
  // at construction are put back.
  if (CallbackBlock* callbacks = JobCallbacks(m_job)) *callbacks = m_savedJobCallbacks;
  // A pass that drew nothing leaves an empty box rather than one turned inside out.
  if (m_extents.x0 > m_extents.x1 || m_extents.bottom > m_extents.top)
    m_job->placeRect = PrnRect{};
  else
    m_job->placeRect = PrnRect{m_extents.x0, m_extents.top, m_extents.x1, m_extents.bottom};
  // The count is added to what the job already holds, while the box above replaces any earlier
  // one.
  m_job->extraUnits += m_imageCount;
}

// The top is the larger y and takes the maximum, the bottom the minimum. From kNoExtents the first
// ordinary rectangle sets all four sides; if that was {10, 50, 40, 20}, then {0, 30, 20, 10} makes
// it {0, 50, 40, 10}.
void CPsPrepassTarget::Grow(const RectL& r) {
  if (m_extentsFrozen) return;
  m_extents.x0 = std::min(m_extents.x0, r.x0);
  m_extents.top = std::max(m_extents.top, r.top);
  m_extents.x1 = std::max(m_extents.x1, r.x1);
  m_extents.bottom = std::min(m_extents.bottom, r.bottom);
}

void CPsPrepassTarget::RegisterColor(const ColorRec& color) {
  // Once all four process plates print, process colours add nothing; spot and ink colours may.
  if (m_processSeen && color.model != CLR_CATALOG && color.model != CLR_SPOT_LAB) return;
  MemBlock* plates = m_job->outputState ? m_job->outputState->plateList : nullptr;
  if (!plates) return;
  int32_t allProcess = 0;
  PrnPlateListAddColor(plates, &color, m_job->colorContext, &allProcess);
  // Set here and never cleared, so the early return above holds for the rest of this device's
  // life.
  if (allProcess) m_processSeen = 1;
}

void CPsPrepassTarget::RegisterProcess(int c, int m, int y, int k) {
  RegisterColor(ClrPlain(CLR_CMYK_PERCENT, c, m, y, k));
}

void CPsPrepassTarget::RegisterPen(const PenDesc* pen) {
  if (PenHasOutline(pen)) RegisterColor(pen->color);
}

void CPsPrepassTarget::RegisterFill(const FillDesc* fill) {
  if (!fill) return;
  switch (fill->kind) {
    case FILL_DESC_UNIFORM: RegisterColor(fill->uniform.color); break;
    case FILL_DESC_FOUNTAIN: RegisterFountain(fill->fountain); break;
    // The colours inside these two kinds are not examined, so all four process plates are claimed.
    case FILL_DESC_POSTSCRIPT:
    case FILL_DESC_TEXTURE_WHOLE: RegisterProcess(100, 100, 100, 100); break;
    case FILL_DESC_PATTERN:
    case FILL_DESC_PATTERN_FIXED:
      RegisterColor(fill->pattern.color0);
      RegisterColor(fill->pattern.color1);
      break;
    case FILL_DESC_TEXTURE:
    case FILL_DESC_TEXTURE_OPAQUE: {
      // The texture's content is drawn through this chain for its colours, not its extent.
      const int32_t frozen = m_extentsFrozen;
      // The earlier state is put back afterwards rather than 0, since a clip shape may already
      // have frozen the box; clearing it would let later drawing widen the extents past the clip.
      m_extentsFrozen = 1;
      RunClientCallback(nullptr, intptr_t(fill->texture.texture));
      m_extentsFrozen = frozen;
      break;
    }
    default: break;
  }
}

void CPsPrepassTarget::RegisterFountain(const FountainDesc& f) {
  m_job->colorFlags |= COLOR_HAS_FOUNTAINS;
  // The count is held to the stops a fountain can have. One without stops has already marked the
  // job as having fountains but adds no colour, and `count - 1` below is a valid index only after
  // this check.
  const int count = std::clamp<int>(f.stopCount, 0, FOUNTAIN_MAX_STOPS);
  if (count == 0) return;
  const ColorRec& first = f.stops[0].color;
  const ColorRec& last = f.stops[count - 1].color;

  // Round the colour wheel: the two ends and the colour halfway round, the way the ramp walks,
  // all in the model the fountain is printed in.
  if (f.blend == FILL_BLEND_HUE_DOWN || f.blend == FILL_BLEND_HUE_UP) {
    ColorRec a, b;
    ClrConvert(&a, CLR_HSB, &first);
    ClrConvert(&b, CLR_HSB, &last);
    int hueA = ClrGetWord(a, 0), hueB = ClrGetWord(b, 0);
    ClrHueRunWay(&hueA, &hueB, f.blend);
    ColorRec middle =
        ClrPlain(CLR_HSB, 0, 0, (a.comp[2] + b.comp[2]) / 2, (a.comp[3] + b.comp[3]) / 2);
    // The halfway hue is brought back below 360: hues of 350 and 380 average to 365, which is
    // stored as 5.
    ClrSetWord(&middle, 0, ((hueA + hueB) / 2) % 360);
    const int model = RampModel(first, last);
    for (const ColorRec& color : {first, middle, last}) {
      ColorRec printed;
      ClrConvert(&printed, model, &color);
      RegisterColor(printed);
    }
    return;
  }

  // Spot stops print in process colours beside process stops, and between several spot colours
  // when the job asks for that.
  bool processStops = false, severalSpots = false;
  // Minus one means that no spot stop has been met yet. Later spot stops are compared with the
  // first by catalogue number alone, so two tints of one spot colour do not count as several.
  int spot = -1;
  for (int i = 0; i < count; ++i) {
    const ColorRec& c = f.stops[i].color;
    if (c.model != CLR_CATALOG) {
      processStops = true;
    } else if (spot < 0) {
      spot = ClrGetWord(c, 0);
    } else if (ClrGetWord(c, 0) != spot) {
      severalSpots = true;
    }
  }
  // A fountain from spot 12 to spot 30 registers both spot plates unless the job's flag is set;
  // one from spot 12 to a CMYK stop is converted whatever the flag says.
  const bool asProcess =
      processStops || (severalSpots && (m_job->colorFlags & COLOR_SPOT_FOUNTAINS_AS_PROCESS));
  for (int i = 0; i < count; ++i) {
    ColorRec color = f.stops[i].color;
    if (asProcess && color.model == CLR_CATALOG) {
      ColorRec cmyk = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 0);
      // When the conversion fails, the stop keeps its spot colour and is registered as that.
      if (CmsConvertColor(m_job->colorContext, &cmyk, CMS_KIND_SEPARATION, &color)) color = cmyk;
    }
    RegisterColor(color);
  }
}

void CPsPrepassTarget::RegisterEpsColors(uint32_t eps, const char* path) {
  std::vector<int> spots;
  EpsColors found;
  const int read = eps ? EpsReadBlockColors(eps, FindSpot, &spots, &found)
                       : EpsReadColors(path, FindSpot, &spots, &found);
  // A file that cannot be read, or that reports no colours at all, might print on any process
  // plate, so all four are claimed.
  if (!read ||
      (found.customColors == 0 && found.process == 0)) {
    RegisterProcess(100, 100, 100, 100);
    return;
  }
  for (int id : spots) RegisterColor(ClrCatalogReference(id));
  // Each process bit becomes a full component: cyan and black together register {100, 0, 0, 100}.
  // With custom colours alone no process plate is registered here.
  if (found.process)
    RegisterProcess(found.process & EPS_CYAN ? 100 : 0, found.process & EPS_MAGENTA ? 100 : 0,
                    found.process & EPS_YELLOW ? 100 : 0, found.process & EPS_BLACK ? 100 : 0);
}

int32_t CPsPrepassTarget::BeginTextGroup(StyleRec* style, const Matrix2D* matrix,
                                         const RectL* rect) {
  m_job->colorFlags |= COLOR_HAS_TEXT;
  // A group drawn with a fill or with an outline alone both need their font and plates.
  m_groupHasStyle = style && (style->fill || style->pen);
  if (m_groupHasStyle) {
    // The copy holds the caller's fill and pen pointers, not what they point to, so the fill must
    // stay alive until the group's last character.
    m_textStyle = *style;
    if (matrix) m_textMatrix = *matrix;
    if (rect) m_textBounds = *rect;
  }
  return RP_OK;
}

int32_t CPsPrepassTarget::EndTextGroup() { return RP_OK; }

int32_t CPsPrepassTarget::SetCharAttributes(StyleRec* style, int32_t font, int32_t styleBits,
                                            int32_t size, int32_t angle) {
  if (!m_groupHasStyle) return RP_OK;
  // The pen comes afresh with each call, and a null style means no outline; the fill stays the one
  // given to BeginTextGroup.
  m_textStyle.pen = style ? style->pen : nullptr;
  RectL covered;
  BoundsOutlinedRect(m_textStyle.pen, &m_textBounds, &covered);
  Grow(covered);

  if (!m_ignoreFonts) {
    m_fontId = font;
    m_fontStyle = int32_t(uint32_t(styleBits) & FONT_STYLE_KEY_MASK);
    m_fontSize = size;
    m_fontAngle = angle;
    FsFont* instance = FsCreateFont(font, uint32_t(styleBits), size);
    m_outlineFont = instance && FsIsOutlineFont(instance);
    // Emptied first, so that a font that is not an outline font does not carry the name of the one
    // before it.
    m_faceName[0] = 0;
    if (m_outlineFont) {
      // Listed under the hash of its name, as the real pass selects it.
      FsGetFaceName(instance, m_faceName, sizeof m_faceName);
      m_fontId = PsFontNameHash(m_faceName);
    }
    FsReleaseFont(instance);
  }
  RegisterFill(m_textStyle.fill);
  RegisterPen(m_textStyle.pen);
  return RP_OK;
}

// The character is listed under the font, size and style left by the last SetCharAttributes, so
// that call must come first.
int32_t CPsPrepassTarget::DrawCharCode(uint16_t code, const PointL*) {
  if (m_ignoreFonts || !m_groupHasStyle) return RP_OK;
  MemBlock* fonts = m_job->outputState ? m_job->outputState->fontUsage : nullptr;
  if (!fonts) return RP_FAILED;
  const FillDesc* fill = m_textStyle.fill;
  // Plain means a uniform fill, no outline, no angle and a matrix that is nearly a pure
  // translation. A text with a fountain fill, for example, lists its characters with 0 here.
  const int32_t plain = MtxIsNearTranslation(&m_textMatrix) && m_fontAngle == 0 &&
                        !PenHasOutline(m_textStyle.pen) && fill && fill->kind == FILL_DESC_UNIFORM;
  const PsFontKey key{m_fontId, m_fontSize, uint32_t(m_fontStyle)};
  return PrnFontListAddChar(fonts, &key, code, plain, m_outlineFont, m_faceName) ? RP_OK
                                                                                   : RP_FAILED;
}

int32_t CPsPrepassTarget::DrawPath(StyleRec* style, uint16_t count, const PointL* points,
                                   const uint8_t*, const RectL* bounds, int32_t) {
  const PenDesc* pen = style ? style->pen : nullptr;
  RectL covered;
  BoundsPath(pen, count, points, bounds, &covered);
  Grow(covered);
  // Fill and pen are held back separately: a blend between spot fills whose pens are process
  // colours still registers the pen of each step.
  if (!m_fillBlend) RegisterFill(style ? style->fill : nullptr);
  if (!m_penBlend) RegisterPen(pen);
  return RP_OK;
}

int32_t CPsPrepassTarget::DrawImage(StyleRec* style, ImageRef* image, int32_t mode,
                                    const RectL*, const Matrix2D* placement,
                                    const RectL* destination, intptr_t, intptr_t) {
  if (!image || !destination) return RP_MISSING;
  // The plates of a linked file come from its own colour comments, so the style's fill and pen are
  // passed over in these two modes.
  const bool linkedFile = mode == 1 || mode == 4;
  if (!linkedFile && style) {
    RegisterFill(style->fill);
    RegisterPen(style->pen);
  }
  RectL covered;
  BoundsPlacedRect(destination, placement, &covered);
  Grow(covered);
  // Counted before the lookups below, so an image that fails there is still part of the total.
  ++m_imageCount;

  char name[IMAGE_REF_NAME_BYTES] = {};
  if (linkedFile) {
    // An EPS body that comes with the image stands for its file.
    const uint32_t eps = mode == 4 ? ImageRefGetEps(image) : 0;
    int32_t link = 0;
    // Mode 1, and mode 4 without an EPS body, depend on the link's file name; without it there is
    // nothing to read colours from.
    if (!eps && !ImageRefGetLink(image, &link, name, sizeof name)) return RP_FAILED;
    RegisterEpsColors(eps, name);
    m_job->colorFlags |= COLOR_PLACES_EPS;
    return RP_OK;
  }
  // The file the image came from goes into the job's list of files.
  if (image->fileName[0]) {
    MemBlock* files = m_job->outputState ? m_job->outputState->fileList : nullptr;
    if (!ImageRefGetFileName(image, name, sizeof name) || !files || !PrnFileListAdd(files, name))
      return RP_FAILED;
  }
  // Images in mode 2 add no plates beyond those of their style. For the others an 8-bit grey image
  // needs black alone; any other type, or an image without a handle, claims all four. Once the
  // process plates are all listed, the handle need not be looked up.
  if (mode != 2 && !m_processSeen) {
    const ImgHandle* handle = ImageRefBestHandle(image);
    if (handle && ImgHandleType(handle) == IMG_GRAY8)
      RegisterProcess(0, 0, 0, 100);
    else
      RegisterProcess(100, 100, 100, 100);
  }
  return RP_OK;
}

int32_t CPsPrepassTarget::SetClipShape(ClipShape* shape) {
  RectL rect = {};
  if (shape && shape->state == CLIP_POLYGON) {
    if (shape->count > 0 && shape->points) BoundsOfPoints(shape->points, shape->count, &rect);
  } else if (shape && shape->state == CLIP_RECT) {
    const RectL given = {shape->left, shape->top, shape->right, shape->bottom};
    RectNormalize(&rect, &given);
  } else {
    return RP_NO_CLIP;
  }
  // An all-zero rectangle, as left by a polygon without points, must not pull the box to the
  // origin. The clip's own area is added before the freeze because Grow ignores everything after
  // it; a second clip without a reset in between therefore adds nothing.
  if (rect.x0 || rect.top || rect.x1 || rect.bottom) Grow(rect);
  m_extentsFrozen = 1;
  return RP_OK;
}

int32_t CPsPrepassTarget::ResetClipShape() {
  m_extentsFrozen = 0;
  return RP_OK;
}

int32_t CPsPrepassTarget::PushViewMap(const RectL*, const RectL*) { return RP_OK; }
int32_t CPsPrepassTarget::PopViewMap() { return RP_OK; }

int32_t CPsPrepassTarget::QueryCapability(int32_t capability, intptr_t) {
  switch (capability) {
    case 3: case 5: case 7: case 8: case 9: case 10: case 12: case 14: case 15: case 18: case 19:
    case 20:
      return 1;
    default: return 0;
  }
}

int32_t CPsPrepassTarget::BeginBlend(const FillDesc* fill1, const FillDesc* fill2,
                                     const PenDesc* pen1, const PenDesc* pen2, int32_t steps,
                                     int32_t flag) {
  // Without the flag or any steps neither hold is set here, and the paths that follow register
  // their colours themselves.
  if (!flag || !steps) return RP_OK;
  // The steps between two spot colours print as tints on those two plates only.
  m_fillBlend = IsSpotFill(fill1) && IsSpotFill(fill2);
  m_penBlend = IsSpotPen(pen1) && IsSpotPen(pen2);
  if (m_fillBlend) {
    RegisterColor(fill1->uniform.color);
    RegisterColor(fill2->uniform.color);
  }
  if (m_penBlend) {
    RegisterColor(pen1->color);
    RegisterColor(pen2->color);
  }
  return RP_OK;
}

int32_t CPsPrepassTarget::EndBlend() {
  m_fillBlend = m_penBlend = 0;
  return RP_OK;
}

// This changes only the callbacks that this device calls, not the job's record. A null `block`
// just reads the present set into `old`.
int32_t CPsPrepassTarget::SetCallbacks(const CallbackBlock* block, CallbackBlock* old) {
  if (old) *old = m_callerCallbacks;
  if (block) m_callerCallbacks = *block;
  return 1;
}

int32_t CPsPrepassTarget::NotifyClientA(int32_t value) {
  return Call(m_callerCallbacks, 1, owner, value);
}

int32_t CPsPrepassTarget::NotifyClientB(int32_t value) {
  return Call(m_callerCallbacks, 2, owner, value);
}

// The client is handed `owner`, the chain, rather than this end device, so that what it draws
// comes back here as ordinary draw calls. RegisterFill relies on this to collect a texture's
// colours.
int32_t CPsPrepassTarget::RunClientCallback(void*, intptr_t value) {
  return Call(m_callerCallbacks, 0, owner, value);
}
