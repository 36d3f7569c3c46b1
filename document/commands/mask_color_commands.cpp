#include "document/commands/mask_color_commands.h"

#include <memory>
#include <new>

#include "color/convert.h"
#include "document/composite.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/render.h"
#include "document/selection.h"
#include "foundation/report.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/image_rec.h"
#include "raster/masks/edge_similarity.h"
#include "raster/masks/mask_bounds.h"
#include "raster/masks/mask_region_utils.h"
#include "raster/masks/wand.h"
#include "raster/painting/mask_stamp.h"
#include "raster/runs/mask_rec.h"
#include "tools/tool_state.h"
#include "tools/tool_tolerance.h"

IMPLEMENT_DYNAMIC(CMaskColorCommand, CMaskCommand)
IMPLEMENT_DYNAMIC(CMaskColorCommand5158, CMaskColorCommand)
IMPLEMENT_DYNAMIC(CMaskColorCommand5159, CMaskColorCommand)

namespace {

constexpr UINT STR_MASK_BY_COLOR = 5158, STR_MASK_SIMILAR = 5159;
constexpr uint32_t MERGE_AND = 1, MERGE_INVERTED_SOURCE = 6;
// The share of the progress that the selection takes when the spread follows it.
constexpr double SELECT_SHARE = 60;

// What Select answers: nothing to select is no failure, but the mask stays as it was.
enum : int { SELECT_FAILED = 0, SELECT_DONE = 1, SELECT_NOTHING = 2 };

struct ImageFree {
  void operator()(ImageHeader* image) const { ImgFree(image); }
};
struct RecFree {
  void operator()(MaskRec* record) const { MaskRecFree(record); }
};
using ImagePtr = std::unique_ptr<ImageHeader, ImageFree>;
using RecPtr = std::unique_ptr<MaskRec, RecFree>;

RectL WholeOf(const ImageHeader* image) { return {0, image->height - 1, image->width - 1, 0}; }

bool Inside(const RectL& inner, const RectL& outer) {
  return inner.x0 >= outer.x0 && inner.x1 <= outer.x1 && inner.bottom >= outer.bottom &&
         inner.top <= outer.top;
}

// The source into the mask over the rect (the mask itself for a null source).
int Merge(DrawContext* ctx, ImageHeader* mask, const RectL& rect, ImageHeader* source,
          uint32_t code) {
  const int32_t w = RectWidth(rect), h = RectHeight(rect);
  return ImgComposite(ctx, mask, rect.x0, rect.bottom, w, h, nullptr, source, rect.x0,
                      rect.bottom, w, h, nullptr, code | COMP_PLAIN);
}

// What the objects being edited cover, of the composite's size: in object mode the active
// object's mask at its place (everything without one), else the visible and editable objects'
// masks. Null when memory runs out.
ImagePtr NewCoverage(DocRecord* record, const ImageHeader* composite) {
  const bool objectMode = (DocObjectModes(record) & DOC_OBJECTS_WHOLE) != 0;
  ObjectNode* active = objectMode ? DocActiveObjectNode(record) : nullptr;
  ImagePtr cover(ImageNewFilled(IMG_MASK8, composite->width, composite->height,
                                objectMode && !active ? 255 : 0));
  if (!cover || (objectMode && !active)) return cover;
  if (active) {
    const RectL at = active->rect;
    const int32_t w = RectWidth(at), h = RectHeight(at);
    if (!ImgComposite(nullptr, cover.get(), at.x0, at.bottom, w, h, nullptr, active->nodeMask, 0,
                      0, w, h, nullptr, COMP_PLAIN))
      return nullptr;
    return cover;
  }
  if (!DocRenderMask(cover.get(), 0, 0, record, nullptr, DOC_RENDER_VISIBLE | DOC_RENDER_EDITABLE))
    return nullptr;
  DocAddDirtyRect(record, nullptr);
  return cover;
}

// The wand's tolerances as the context's fill; false when memory runs out.
bool SetTolerance(DrawContext* ctx, const ToolState* wand, const ImageHeader* image) {
  ColorRec below, above;
  ToolStateWandTolerance(wand, image->type, &below, &above);
  FillRec* fill = ImgFillCreate(FILL_UNIFORM, 0, 1, &below, nullptr, &below, &above, 0, 0, 0, 0,
                                nullptr, nullptr, 0);
  if (!fill) return false;
  ImgFillFree(CtxSetFill(ctx, fill));
  return true;
}

// How far the anti-aliasing spread reaches: 255 less the grey of the wand's tolerance colour.
int32_t SpreadStrength(const ToolState* wand, const ImageHeader* image) {
  ColorRec below, above, grey;
  ToolStateWandTolerance(wand, image->type, &below, &above);
  ClrConvert(&grey, CLR_GRAY, &below);
  return 255 - grey.comp[0];
}

// Whether the anti-aliasing spread reads the composite's colours: RGB, CMYK, grey, Lab and mask
// pixels; over 1-bit and paletted pixels the wand's selection stays as it is.
bool SpreadReads(const ImageHeader* composite) {
  switch (composite->type) {
    case IMG_RGB24:
    case IMG_CMYK32:
    case IMG_GRAY8:
    case IMG_LAB24:
    case IMG_MASK8: return true;
    default: return false;
  }
}

// The kept mask's pixels and bounds back in the record's mask; false when memory runs out. The
// views hear nothing here: Done redraws the mask.
bool PutBack(DocRecord* record, ImageHeader* kept, const RectL& bounds) {
  if (!Merge(nullptr, record->mask, WholeOf(record->mask), kept, 0)) return false;
  record->maskBounds = bounds;
  return true;
}

// The composite's mask image and clip rect for a while.
class CCompositeLimits {
 public:
  explicit CCompositeLimits(ImageHeader* composite) : m_image(composite) {}
  ~CCompositeLimits() { Restore(); }
  void Attach(ImageHeader* mask, const RectL& clip) {
    const RectL whole = WholeOf(m_image);
    ImgSetMask(&m_mask, &m_maskRect, m_image, mask, &whole);
    m_attached = true;
    Clip(clip);
  }
  void Clip(const RectL& clip) {
    ImgSetClipRect(&m_clip, m_image, &clip);
    m_clipped = true;
  }
  void Restore() {
    if (m_attached) {
      ImageHeader* ours = nullptr;
      RectL rect;
      ImgSetMask(&ours, &rect, m_image, m_mask, &m_maskRect);
      m_attached = false;
    }
    if (m_clipped) {
      RectL ours;
      ImgSetClipRect(&ours, m_image, &m_clip);
      m_clipped = false;
    }
  }

 private:
  ImageHeader* m_image;
  ImageHeader* m_mask = nullptr;
  RectL m_maskRect = {0, 0, -1, 0};
  RectL m_clip = {0, 0, -1, 0};
  bool m_attached = false, m_clipped = false;
};

}  // namespace

CMaskColorCommand::CMaskColorCommand(CImageDocument* doc, CImageView* target, UINT textId,
                                     DISPID id)
    : CMaskCommand(doc, target), undoTextId(textId), dispatchId(id) {}

bool CMaskColorCommand::Prepare() {
  ToolState stored{};
  wand = *ToolStateWand(&stored);
  return CMaskCommand::Prepare();
}

void CMaskColorCommand::Commit() {
  MaskRecordCall(document, dispatchId);
  CMaskCommand::Commit();
}

int CMaskColorCommand::Do() {
  DocRecord* record = Record();
  if (!record || !record->mask) return 0;
  // The mask as it was, put back when the run fails or is cancelled.
  const ImagePtr kept(ImgDuplicate(record->mask));
  const RectL keptBounds = record->maskBounds;
  if (!kept) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return 0;
  }
  const int scope = record->compositeScope;
  if (!DocBuildComposite(record, 0)) return 0;
  ImageHeader* composite = record->composite;
  MakeMaskUndo(undoTextId, false);
  DrawContext* ctx = DocNewContext();
  if (!ctx) {
    DocBuildComposite(record, scope);
    return 0;
  }
  const bool spread = ToolStateGetAntiAlias(&wand) != 0 && SpreadReads(composite);
  DocSetProgressMode(record, 2);
  DocSetProgressBase(record, 0);
  DocSetProgressSpan(record, spread ? SELECT_SHARE : 100);
  ctx->progress = DocProgressCallbackPart;
  ctx->progressData = record;
  int result = Select(ctx, record, composite);
  if (result == SELECT_DONE && spread) {
    DocAdvanceProgress(record, SELECT_SHARE);
    DocSetProgressSpan(record, 100 - SELECT_SHARE);
    result = ImgMaskEdgeSimilarity(ctx, record->mask, nullptr, composite, 0, 0, record->width,
                                   record->height, SpreadStrength(&wand, composite));
  }
  ctx->progress = nullptr;
  CtxFree(ctx);
  DocBuildComposite(record, scope);
  if (result == SELECT_FAILED) {
    if (!DocCheckCancel(record)) ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    if (PutBack(record, kept.get(), keptBounds)) return 0;
    // A mask that cannot be put back stays changed as a step that Undo takes back.
  }
  if (result == SELECT_NOTHING) return 0;
  DocMaskAreaChanged(record, nullptr);
  DocSetModified(record, 1);
  return 1;
}

void CMaskColorCommand::Done(int value) {
  QueueMaskRedraw(view, Record(), nullptr, 0);
  if (value) MaskTellChanged(Record());
  CImageCommand::Done(value);
  FlushRefreshes();
}

CMaskColorCommand5158::CMaskColorCommand5158(CImageDocument* doc, CImageView* target)
    : CMaskColorCommand(doc, target, STR_MASK_BY_COLOR, AUTO_ID_MASK_BY_COLOR) {}

int CMaskColorCommand5158::Select(DrawContext* ctx, DocRecord* record, ImageHeader* composite) {
  ImageHeader* mask = record->mask;
  const RectL before = record->maskBounds, whole = WholeOf(mask);
  // Outside object mode with the base edited the whole composite counts.
  const bool baseOnly = !(DocObjectModes(record) & DOC_OBJECTS_WHOLE) && record->objects &&
                        record->objects->editable;
  ImagePtr cover;
  RecPtr outline;
  CCompositeLimits limits(composite);
  if (!baseOnly) {
    cover = NewCoverage(record, composite);
    if (!cover) return SELECT_FAILED;
    RectL bounds, both;
    if (!ImgMaskBounds(&bounds, cover.get())) return SELECT_NOTHING;
    // Objects apart from the mask: the mask becomes what they leave uncovered.
    if (!RectIntersect(&both, &bounds, &before) ||
        !ImgRegionsOverlap(mask, &whole, cover.get(), &whole, &both))
      return Merge(ctx, mask, whole, cover.get(), MERGE_INVERTED_SOURCE) ? SELECT_DONE
                                                                        : SELECT_FAILED;
    // Objects wholly inside the masked area: everything is masked.
    if (Inside(bounds, before)) {
      if (!Merge(nullptr, mask, bounds, nullptr, MERGE_INVERTED_SOURCE)) return SELECT_FAILED;
      if (!ImgRegionsOverlap(mask, &whole, cover.get(), &whole, &bounds))
        return ImgFill(mask, 255) ? SELECT_DONE : SELECT_FAILED;
      if (!Merge(nullptr, mask, bounds, nullptr, MERGE_INVERTED_SOURCE)) return SELECT_FAILED;
    }
    if (record->maskOutline && !(outline = RecPtr(MaskRecFromImage(record->maskOutline))))
      return SELECT_FAILED;
    if (!Merge(ctx, mask, whole, cover.get(), MERGE_AND)) return SELECT_FAILED;
    limits.Attach(cover.get(), bounds);
  }
  RecPtr selection(MaskRecFromImage(mask));
  if (!selection || !SetTolerance(ctx, &wand, composite) ||
      !ImgWandSelect(ctx, composite, selection.get()) ||
      !ImgStampMaskRec(mask, selection.get(), 0, 0, mask->width, mask->height, 255, 0))
    return SELECT_FAILED;
  limits.Restore();
  // What was masked before comes back where the objects' coverage cut it.
  if (outline && !ImgStampMaskRec(mask, outline.get(), before.x0, before.bottom,
                                  RectWidth(before), RectHeight(before), 255, 0))
    return SELECT_FAILED;
  return SELECT_DONE;
}

CMaskColorCommand5159::CMaskColorCommand5159(CImageDocument* doc, CImageView* target)
    : CMaskColorCommand(doc, target, STR_MASK_SIMILAR, AUTO_ID_MASK_SIMILAR) {}

int CMaskColorCommand5159::Select(DrawContext* ctx, DocRecord* record, ImageHeader* composite) {
  ImageHeader* mask = record->mask;
  if (!record->maskOutline) return SELECT_NOTHING;
  RecPtr outline(MaskRecFromImage(record->maskOutline));
  if (!outline) return SELECT_FAILED;
  // Over a base that is not edited only the objects' pixels count.
  ImagePtr cover;
  RectL bounds = WholeOf(composite);
  CCompositeLimits limits(composite);
  if (record->objects && !record->objects->editable) {
    cover = NewCoverage(record, composite);
    if (!cover) return SELECT_FAILED;
    ImgMaskBounds(&bounds, cover.get());
    if (RectIsEmpty(&bounds)) return SELECT_DONE;
    limits.Clip(bounds);
  }
  std::unique_ptr<WandTables> tables(new (std::nothrow) WandTables{});
  if (!tables || !SetTolerance(ctx, &wand, composite)) return SELECT_FAILED;
  ImgWandLearnColors(composite, outline.get(), ctx, tables.get());
  RecPtr grown(ImgWandGrowBits(ctx, composite, tables.get()));
  if (!grown || !ImgStampMaskRec(mask, grown.get(), 0, 0, mask->width, mask->height, 255, 0))
    return SELECT_FAILED;
  limits.Restore();
  if (cover && (!Merge(ctx, mask, bounds, cover.get(), MERGE_AND) ||
                !ImgStampMaskRec(mask, outline.get(), bounds.x0, bounds.bottom, RectWidth(bounds),
                                 RectHeight(bounds), 255, 0)))
    return SELECT_FAILED;
  return SELECT_DONE;
}
