/*
 * Makes shadows for a document's selected objects, either to keep or as a preview. ShadowRender
 * drives it: it takes the last shadows away, notes the selected nodes, saves the object list in an
 * undo record, then builds one shadow per object and links it in behind. A shadow is a plain
 * colour image whose mask carries the shape. The undo record in the params is the shared state:
 * while it stays there, the next rendering or a failure restores the list through it, so a caller
 * that keeps the shadows must take it out first.
 */
#include "document/commands/object_shadow_render.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "document/commands/object_ids.h"
#include "document/commands/object_list_undo.h"
#include "document/composite.h"
#include "document/coverage.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_modes.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "document/node_fit.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/render.h"
#include "document/selection.h"
#include "foundation/res_string.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_color.h"
#include "raster/masks/mask_bounds.h"
#include "raster/masks/mask_feather.h"
#include "raster/masks/mask_region_utils.h"

namespace {

constexpr uint32_t RENDER_FLAGS = 1;
constexpr size_t NAME_CHARACTERS = NODE_NAME_BYTES - 1;

// The part of the object its shadow copies: in object mode an editable object's mask bounds,
// else its rect.
RectL ShapeRect(const DocRecord* record, const ObjectNode* node) {
  RectL shape = node->rect;
  if ((DocObjectModes(record) & DOC_OBJECTS_WHOLE) && node->editable && node->nodeMask) {
    RectL bounds;
    if (ImgMaskBounds(&bounds, node->nodeMask)) {
      // Mask bounds count from the mask's own corner, so the node's left and bottom edges are
      // added: a mask starting at 5 in a node at x 100 gives 105. If no bounds are found, the
      // node's rect stands.
      RectOffset(&bounds, node->rect.x0, node->rect.bottom);
      shape = bounds;
    }
  }
  return shape;
}

// The shadow's mask over a rect `margin` wider than the shape on each side: the object's mask
// over the shape (all set without one), feathered when asked. Null (reported) on failure.
ImageHeader* ShadowMask(DrawContext* ctx, const ObjectNode* node, const RectL& shape,
                        int32_t margin, const ShadowParams* p) {
  const int32_t w = RectWidth(shape), h = RectHeight(shape);
  // Starts all clear so that the margin lies outside the shape until feathering spreads into it. A
  // 100 by 50 shape with margin 10 gives a 120 by 70 mask.
  ImageHeader* mask = ImageNewFilled(IMG_MASK8, w + 2 * margin, h + 2 * margin, 0);
  if (!mask) {
    DocNoMemory();
    return nullptr;
  }
  const int32_t sx = shape.x0 - node->rect.x0, sy = shape.bottom - node->rect.bottom;
  bool ok = node->nodeMask ? ImgCompositeOp(nullptr, mask, margin, margin, w, h, node->nodeMask,
                                            sx, sy, w, h, 0) != 0
                           : ImgMaskFillRect(mask, margin, margin, w, h, 255) != 0;
  if (ok && p->featherWidth > 0) {
    ok = ImgFeatherMask(ctx, mask, p->featherWidth, p->featherKind, p->featherMode,
                        p->featherKind == MASK_FEATHER_SHRINK ? 1 : 0, nullptr) != 0;
  }
  if (!ok) {
    ImgFree(mask);
    DocNoMemory();
    return nullptr;
  }
  return mask;
}

// The shadow of one object, not yet linked: a solid image of the colour over the shape grown and
// moved, with the object's group, merge mode and visibility. Null (reported) on failure.
ObjectNode* ShadowNode(DrawContext* ctx, DocRecord* record, const ObjectNode* node,
                       const ShadowParams* p, int32_t dx, int32_t dy) {
  const RectL shape = ShapeRect(record, node);
  // The shrinking feather needs no room outside the shape; the other kinds get their width on each
  // side. The mask and `place` must use the same margin, or the node's image and mask would differ
  // in size.
  const int32_t margin = p->featherKind != MASK_FEATHER_SHRINK ? p->featherWidth : 0;
  RectL place = shape;
  RectInflate(&place, margin, margin);
  RectOffset(&place, dx, dy);
  ImageHeader* mask = ShadowMask(ctx, node, shape, margin, p);
  if (!mask) return nullptr;
  ImageHeader* image = CreateImageLike(node->bitmap, RectWidth(place), RectHeight(place));
  ColorRec pixel;
  const ColorRec colour = ShadowColorOf(p);
  if (image) ClrToPixelColor(&pixel, image, &colour);
  ObjectNode* shadow = image && ImgFillColor(image, &pixel) ? NodeCreate(image) : nullptr;
  if (!shadow) {
    // A failed CreateImageLike has reported already, so only a failed fill or node creation is
    // reported here.
    if (image) DocNoMemory();
    ImgFree(image);
    ImgFree(mask);
    return nullptr;
  }
  shadow->nodeMask = mask;
  shadow->rect = shadow->box = place;
  shadow->selected = 1;
  // In the mode with one editable object, a shadow must not become a second one.
  shadow->editable = (DocObjectModes(record) & DOC_OBJECTS_SELECT_VISIBLE) ? 0 : 1;
  shadow->visible = node->visible;
  shadow->opacity = int16_t(std::clamp(p->opacity, 0, 100));
  shadow->groupId = node->groupId;
  shadow->mergeMode = node->mergeMode;
  char name[NODE_NAME_BYTES];
  ShadowName(name, node->name);
  NodeSetName(shadow, name);
  return shadow;
}

// A shadow linked in: fitted to what its mask shows when it was grown, made to cover the
// document in object mode, its box found and the document's mask attached. 0 (reported) when
// an image cannot be made.
int PlaceShadow(DocRecord* record, ObjectNode* node, ObjectNode* shadow, int32_t featherKind) {
  // Linked before the steps that can fail: on 0 the shadow stays in the list, and ShadowRender
  // removes it by restoring the undo record.
  DocInsertBefore(record, node, shadow);
  if (featherKind != MASK_FEATHER_SHRINK && !NodeFitMask(record, shadow)) return 0;
  if ((DocObjectModes(record) & DOC_OBJECTS_WHOLE) &&
      !NodeExpandToDocument(shadow, record->width, record->height))
    return 0;
  return DocRefreshNodeBox(record, shadow);
}

bool IsInksView(const DocRecord* record) {
  return record->colorMode == DOC_MODE_INKS && DocGetEditMode(record) == 2;
}

// The preview: the area around the selection rendered into the preview image, made the first
// time at the area's size.
int RenderPreview(ShadowParams* p, const RectL& area) {
  DocRecord* record = p->record;
  // Kept between renderings. ShadowRender measures the area with the old shadows gone, so its size
  // holds as long as the selection does.
  if (!p->preview) {
    p->preview = CreateImageLike(record->objects->bitmap, RectWidth(area), RectHeight(area));
    if (!p->preview) return 0;  // reported
  }
  const bool inks = IsInksView(record);
  if (inks) ImageDetachPalette(p->preview);
  const int done = DocRender(p->preview, 0, 0, record, &area, RENDER_FLAGS, 0);
  if (inks) ImageAttachPalette(p->preview, record->palette);
  return done;
}

}  // namespace

ShadowParams ShadowDefaults(DocRecord* record) {
  ShadowParams p = {};
  p.record = record;
  p.offsetX = p.offsetY = 15;
  p.direction = SHADOW_LEFT_UP;
  p.opacity = 100;
  p.featherWidth = 10;
  p.colorChoice = SHADOW_BLACK;
  p.shadowColor = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  p.linkXY = 1;
  p.livePreview = 0;
  p.featherKind = SHADOW_FEATHER_SMOOTH;
  p.featherMode = 1;
  return p;
}

void ShadowOffsets(const ShadowParams* p, int32_t* dx, int32_t* dy) {
  // Example: both distances 15 with SHADOW_RIGHT_DOWN give dx 15 and dy -15.
  const bool right = p->direction == SHADOW_RIGHT_UP || p->direction == SHADOW_RIGHT_DOWN;
  const bool down = p->direction == SHADOW_LEFT_DOWN || p->direction == SHADOW_RIGHT_DOWN;
  *dx = right ? p->offsetX : -p->offsetX;
  *dy = down ? -p->offsetY : p->offsetY;
}

ColorRec ShadowColorOf(const ShadowParams* p) {
  switch (p->colorChoice) {
    case SHADOW_WHITE: return ClrPlain(CLR_RGB, 255, 255, 255, 0);
    case SHADOW_CUSTOM: return p->shadowColor;
    default: return ClrPlain(CLR_RGB, 0, 0, 0, 0);
  }
}

void ShadowName(char* out, const char* objectName) {
  const std::string suffix = ResLoadString(OBJ_STR_SHADOW_NAME);
  std::string name = std::string(objectName) + " " + suffix;
  // With a limit of 39 and a suffix of 6 characters, an object name of 32 still fits beside the
  // blank; one of 33 leaves the suffix alone.
  if (objectName[0] == '\0' || name.size() > NAME_CHARACTERS) name = suffix;
  name.resize(std::min(name.size(), NAME_CHARACTERS));
  std::memcpy(out, name.c_str(), name.size() + 1);
}

// Does nothing without a record; clearing the pointer keeps a second call from restoring the list
// twice.
void ShadowDropPreview(ShadowParams* p) {
  if (!p->previewUndo) return;
  p->previewUndo->Restore(UNDO_STATE_DONE);
  delete p->previewUndo;
  p->previewUndo = nullptr;
}

int ShadowRender(ShadowParams* p, int preview) {
  // Must come first: the old shadows are selected too, so they would otherwise widen the bounds
  // and be given shadows of their own.
  ShadowDropPreview(p);
  DocRecord* record = p->record;
  RectL bounds, area = {0, 0, -1, 0};
  if (!record || !record->document || !record->objects || !DocSelectionBounds(&bounds, record))
    return 0;
  if (preview) {
    // Bounds 300 wide grow by 100 on each side to 500, then are cut to the image. When nothing of
    // them lies within it, the call ends before any new shadow is made.
    RectL grown = bounds, image;
    RectInflate(&grown, RectWidth(bounds) / 3, RectHeight(bounds) / 3);
    RectOfImage(&image, record->objects->bitmap);
    if (!RectIntersect(&area, &grown, &image)) return 0;
  }
  // Taken down before any shadow is linked in, since shadows are selected as well. The base node
  // is passed over.
  std::vector<ObjectNode*> nodes;
  try {
    for (ObjectNode* n = record->objects->next; n; n = n->next)
      if (n->selected) nodes.push_back(n);
  } catch (const std::bad_alloc&) {
    DocNoMemory();
    return 0;
  }
  auto* undo = new (std::nothrow) CObjectListUndo(record->document, nullptr, OBJ_STR_SHADOW);
  if (!undo) {
    DocNoMemory();
    return 0;
  }
  if (!undo->Save()) {
    delete undo;
    return 0;
  }
  // From here every failure, a missing context included, ends in ShadowDropPreview below, which
  // needs the record in the params.
  p->previewUndo = undo;
  DrawContext* ctx = DocNewContext();
  bool done = ctx != nullptr;
  int32_t dx, dy;
  ShadowOffsets(p, &dx, &dy);
  for (ObjectNode* node : nodes) {
    if (!done) break;
    ObjectNode* shadow = ShadowNode(ctx, record, node, p, dx, dy);
    done = shadow && PlaceShadow(record, node, shadow, p->featherKind);
  }
  CtxFree(ctx);
  if (done) {
    RectL after, changed;
    // The new shadows are selected, so these bounds include them; the union covers the old extent
    // and the new.
    DocSelectionBounds(&after, record);
    RectUnion(&changed, &bounds, &after);
    DocAttachMask(record, nullptr);
    DocUpdateCoverage(record, &changed);
    DocAddDirtyRect(record, &changed);
    done = !preview || RenderPreview(p, area) != 0;
  }
  if (!done) {
    // Whatever was made goes again.
    ShadowDropPreview(p);
    return 0;
  }
  return 1;
}

void ShadowFreePreview(ShadowParams* p) {
  ImgFree(p->preview);
  p->preview = nullptr;
}
