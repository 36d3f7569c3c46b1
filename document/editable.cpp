/*
 * Switches nodes between editable and not, and walks a drawing context over the nodes an edit has
 * to touch. The two select-visible functions make their changes through DocSetNodeEditable, which
 * flips the flag and then brings dirty area, mask attachment and coverage in line with it. The
 * walk keeps its place in the DocDisplayState: DocFirstEditTarget stores the area and the origins,
 * DocNextEditTarget goes on from iterNode, and DocEndEditTargets restores the context. One state
 * therefore carries one walk at a time.
 */
#include "document/editable.h"

#include "document/composite.h"
#include "document/coverage.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_types.h"
#include "document/merge.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "raster/draw_context.h"

namespace {

// Redraws a rect of the composite, rebuilding it at once when the current tool works on it.
void Redraw(DocRecord* record, const RectL* rect) {
  DocAddDirtyRect(record, rect);
  const DocHooks& hooks = DocHooksOf();
  if (hooks.toolUsesComposite(hooks.currentToolId())) {
    DocBuildComposite(record, record->compositeScope);
  }
}

// Makes `node` the current target: the context's image origin moved onto it, the clip set.
int Target(ImageHeader** bitmap, RectL* clip, DocDisplayState* state, DrawContext* ctx,
           ObjectNode* node) {
  // Stored even when null, so a walk that has run out stays ended if it is asked for another
  // target.
  state->iterNode = node;
  if (!node) return 0;
  if (clip) {
    RectIntersect(clip, &state->iterArea, &node->rect);
    // With x0 = 40, document x 50 becomes 10 in the bitmap; vertically the offset counts from the
    // rect's bottom.
    RectOffset(clip, -node->rect.x0, -node->rect.bottom);
  }
  // Computed from the saved origin, not the current one, so the shifts of successive targets do
  // not add up.
  const POINT origin = {state->savedImageOrigin.x - node->rect.x0,
                        state->savedImageOrigin.y - node->rect.bottom};
  CtxSetImageOrigin(nullptr, ctx, &origin);
  *bitmap = node->bitmap;
  return 1;
}

// Visibility is not tested: a hidden node that is editable is a target too.
ObjectNode* NextEditable(ObjectNode* from, const RectL& area) {
  for (ObjectNode* n = from; n; n = n->next) {
    if (n->editable && RectIntersect(nullptr, &n->rect, &area)) return n;
  }
  return nullptr;
}

}  // namespace

int DocSetNodeEditable(DocRecord* record, ObjectNode* node, int value) {
  // Compared as truth values, so going from 1 to 2 is no change.
  if (!record || !node || (node->editable != 0) == (value != 0)) return 0;
  node->editable = value;
  if (value) {
    Redraw(record, &node->rect);
    DocAttachMask(record, node);
  } else {
    // DocEnsureEditable picks this node first when nothing is editable any more.
    if (record->displayState) record->displayState->currentObject = node;
    if (record->compositeScope == 1 || !node->visible) {
      Redraw(record, DocObjectModes(record) & DOC_OBJECTS_WHOLE ? &node->box : &node->rect);
    }
  }
  DocUpdateCoverage(record, &node->rect);
  return 1;
}

int DocMakeOnlyEditable(RectL* rect, DocRecord* record, ObjectNode* node) {
  const int modes = DocObjectModes(record);
  if (!(modes & DOC_OBJECTS_SELECT_VISIBLE) || !node || !node->editable) return 0;
  int changed = 0;
  for (ObjectNode* n = record->objects; n; n = n->next) {
    if (n == node || !n->editable) continue;
    if (modes & DOC_OBJECTS_WHOLE) DocFitNodeMask(record, n);
    DocSetNodeEditable(record, n, 0);
    if (rect) *rect = n->rect;
    changed = 1;
  }
  return changed;
}

int DocEnsureEditable(RectL* rect, DocRecord* record) {
  if (rect) *rect = {0, 0, -1, 0};
  const int modes = DocObjectModes(record);
  if (!(modes & DOC_OBJECTS_SELECT_VISIBLE) || DocCountEditable(record) > 0) return 0;
  ObjectNode* node = record->displayState ? record->displayState->currentObject : nullptr;
  if (!node || !DocListHolds(record, node)) {
    node = nullptr;
    // No break: the list runs from the base upwards, so the last match is the topmost.
    for (ObjectNode* n = record->objects; n; n = n->next) {
      if (n->visible) node = n;
    }
    if (!node) node = NodeTop(record->objects);
  }
  // Expansion comes before the flags change, so a failure leaves them as they were. The base is
  // exempt.
  if ((modes & DOC_OBJECTS_WHOLE) && node != record->objects && !DocExpandNode(record, node)) {
    return 0;
  }
  // Set first because the next call may rebuild the composite at once.
  node->visible = 1;
  DocSetNodeEditable(record, node, 1);
  if (rect) *rect = node->rect;
  return 1;
}

int DocFirstEditTarget(ImageHeader** bitmap, RectL* clip, DocDisplayState* state, DrawContext* ctx,
                       const RectL* area) {
  DocRecord* record = state->record;
  state->iterArea = *area;
  state->savedImageOrigin = state->savedDeviceOrigin = {0, 0};
  CtxGetImageOrigin(&state->savedImageOrigin, ctx);
  CtxGetDeviceOrigin(&state->savedDeviceOrigin, ctx);
  ObjectNode* floating = record->floating;
  if (floating && RectIntersect(nullptr, &floating->rect, area)) {
    return Target(bitmap, clip, state, ctx, floating);
  }
  return Target(bitmap, clip, state, ctx, NextEditable(record->objects, *area));
}

int DocNextEditTarget(ImageHeader** bitmap, RectL* clip, DocDisplayState* state, DrawContext* ctx) {
  ObjectNode* current = state->iterNode;
  // After a floating target this returns with the origins still moved, so DocEndEditTargets must
  // follow.
  if (!current || current == state->record->floating) return 0;
  DocEndEditTargets(state, ctx);
  return Target(bitmap, clip, state, ctx, NextEditable(current->next, state->iterArea));
}

void DocEndEditTargets(DocDisplayState* state, DrawContext* ctx) {
  CtxSetImageOrigin(nullptr, ctx, &state->savedImageOrigin);
  CtxSetDeviceOrigin(nullptr, ctx, &state->savedDeviceOrigin);
}
