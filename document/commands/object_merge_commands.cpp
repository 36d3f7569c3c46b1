#include "document/commands/object_merge_commands.h"

#include <algorithm>
#include <new>
#include <vector>

#include "automation/recording_driver.h"
#include "document/commands/node_composite.h"
#include "document/commands/object_ids.h"
#include "document/commands/object_merge_undo.h"
#include "document/composite.h"
#include "document/coverage.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_modes.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/node_images.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/render.h"
#include "document/selection.h"
#include "foundation/res_string.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/masks/mask_bounds.h"
#include "raster/masks/mask_utils.h"
#include "raster/transfer.h"

IMPLEMENT_DYNAMIC(CCombineToNewObjectCommand, CObjectCommand)
IMPLEMENT_DYNAMIC(CClipObjectsToMaskCommand, CObjectCommand)
IMPLEMENT_DYNAMIC(CMergeIntoBaseCommand, CObjectCommand)

namespace {

std::vector<ObjectNode*> SelectedObjects(const DocRecord* record) {
  std::vector<ObjectNode*> nodes;
  for (ObjectNode* n = record->objects ? record->objects->next : nullptr; n; n = n->next) {
    if (n->selected) nodes.push_back(n);
  }
  return nodes;
}

// The report of a failed step, left out while a job runs and after a cancel.
void NoMemory(const DocRecord* record) {
  if (DocIsIdle(record) && !DocCheckCancel(record)) DocNoMemory();
}

// Equal progress phases, one for each of `count` objects, reported through the context; a
// caller that shows its own progress gets display mode 3 and no phases.
void BeginPhases(const CCommand& command, DocRecord* record, DrawContext* ctx, size_t count) {
  if (command.runFlags & RUN_CALLER_PROGRESS) {
    DocSetProgressMode(record, 3);
    return;
  }
  DocSetProgressBase(record, 0);
  DocSetProgressSpan(record, 100.0 / double(count ? count : 1));
  DocSetProgressMode(record, 2);
  ctx->progress = DocProgressCallbackPart;
  ctx->progressData = record;
}

void NextPhase(const CCommand& command, DocRecord* record) {
  if (!(command.runFlags & RUN_CALLER_PROGRESS))
    DocAdvanceProgress(record, DocGetProgressSpan(record));
}

void Record(CImageDocument* document, DISPID id) {
  AutoInvoke(&document->recorder, id, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

}  // namespace

// Combine to a new object.

bool CCombineToNewObjectCommand::CanRun(CImageDocument* doc) {
  return CanEditSelection(doc) && DocCountSelectedGroups(doc->record) > 1;
}

bool CCombineToNewObjectCommand::Prepare() {
  MakeUndo(OBJ_STR_COMBINE);
  return CObjectCommand::Prepare();
}

int CCombineToNewObjectCommand::Do() {
  DocRecord* record = document->record;
  const std::vector<ObjectNode*> nodes = SelectedObjects(record);
  if (nodes.empty()) return 0;
  if (!DocSelectionChannelsAgree(record)) {
    if (DocIsIdle(record)) DocHooksOf().frameWarning(ResLoadString(OBJ_STR_CANNOT_COMBINE));
    return 0;
  }
  RectL bounds;
  if (DocObjectModes(record) & DOC_OBJECTS_WHOLE) {
    bounds = {0, record->height - 1, record->width - 1, 0};
  } else {
    DocSelectionBounds(&bounds, record);
  }
  if (RectIsEmpty(&bounds)) return 0;
  changedArea = bounds;
  ObjectNode* top = nodes.back();
  const bool channels = DocGetShownChannel(record) != -1 && top->fullColor;
  const int32_t w = RectWidth(bounds), h = RectHeight(bounds);
  ImageHeader* image = CreateImageLike(channels ? top->fullColor : top->bitmap, w, h);
  if (!image) return 0;
  ObjectNode* made = NodeCreate(image);
  if (!made) {
    ImgFree(image);
    return 0;
  }
  if (!(made->nodeMask = ImageNewFilled(IMG_MASK8, w, h, 0))) {
    NodeFree(&made);
    NoMemory(record);
    return 0;
  }
  DrawContext* ctx = DocNewContext();
  if (!ctx) {
    NodeFree(&made);
    return 0;
  }
  made->rect = bounds;
  made->box = bounds;
  made->id = made->groupId = top->id;
  BeginPhases(*this, record, ctx, nodes.size());
  DocInsertAfter(record, top, made);
  // The objects leave the list only once all of them are in: a failure takes the new one out.
  auto fail = [&](bool report) {
    CtxFree(ctx);
    DocUnlinkObject(record, made);
    NodeFree(&made);
    if (report) NoMemory(record);
    return 0;
  };
  for (ObjectNode* n : nodes) {
    // A shown image that cannot be made is reported where it fails.
    ImageHeader* src = channels ? DocNodeShownImage(record, n) : n->bitmap;
    if (!src) return fail(false);
    if (!CompositeNode(ctx, made->bitmap, made->nodeMask, n->rect.x0 - bounds.x0,
                       n->rect.bottom - bounds.bottom, src, n, NodeOpacityCut(n), 0))
      return fail(true);
    NextPhase(*this, record);
  }
  if (channels) {
    ImageHeader* grey = ImageNewFilled(IMG_GRAY8, w, h, 0);
    if (!grey || !ImgChannelToGray(ctx, grey, 0, 0, w, h, made->bitmap, 0, 0,
                                   DocGetShownChannel(record), DocChannelInverted(record))) {
      ImgFree(grey);
      return fail(true);
    }
    made->fullColor = made->bitmap;
    made->bitmap = grey;
  }
  CtxFree(ctx);
  // The new object shows through the top object's palette: one that an object freed here owned
  // passes to it.
  for (ObjectNode* n : nodes) ImagePassPalette(channels ? n->fullColor : n->bitmap, image);
  for (ObjectNode* n : nodes) {
    ObjectNode* node = n;
    DocUnlinkObject(record, node);
    NodeFree(&node);
  }
  NodeMakeDefaultName(record, made, 1);
  DocSetModified(record, 1);
  DocSelectAll(record, 0);
  made->selected = 1;
  DocUpdateCoverage(record, &bounds);
  DocAttachMask(record, made);
  return 1;
}

void CCombineToNewObjectCommand::Done(int value) { DoneRedraw(value); }

void CCombineToNewObjectCommand::Commit() {
  RecordObjectSelection(this);
  Record(document, AUTO_ID_COMBINE_TO_NEW);
  CObjectCommand::Commit();
}

// Clip to the mask.

bool CClipObjectsToMaskCommand::CanRun(CImageDocument* doc) {
  return CanEditSelection(doc) && DocCountSelected(doc->record) > 0 && doc->record->mask;
}

bool CClipObjectsToMaskCommand::Prepare() {
  MakeUndo(OBJ_STR_CLIP_TO_MASK);
  return CObjectCommand::Prepare();
}

namespace {

// What the clip makes of one object before any is changed: nothing left (it goes), or its
// images of the part inside the mask's rect with the mask taken into its own.
struct ClipPlan {
  ObjectNode* node;
  NodeImages images;
  RectL rect;
  RectL box;
  bool goes;
};

// The node's images of the part inside `area`, the mask merged into the copy of its own (one
// over the whole part when it had none); false when a step failed (reported).
bool PlanClip(ClipPlan* plan, DrawContext* ctx, DocRecord* record, const RectL& area,
              int inverse) {
  ObjectNode* node = plan->node;
  RectL part;
  plan->goes = !RectIntersect(&part, &node->rect, &area);
  if (plan->goes) return true;
  RectL local = part;
  RectOffset(&local, -node->rect.x0, -node->rect.bottom);
  if (!NodeCopyImages(&plan->images, ctx, node, local)) return false;
  const int32_t w = RectWidth(part), h = RectHeight(part);
  if ((!plan->images.mask && !(plan->images.mask = ImageNewFilled(IMG_MASK8, w, h, 255))) ||
      !ImgMergeRect(ctx, plan->images.mask, 0, 0, record->mask, part.x0, part.bottom, w, h,
                    inverse)) {
    NoMemory(record);
    return false;
  }
  RectL shown;
  plan->goes = !ImgMaskBounds(&shown, plan->images.mask);
  RectOffset(&shown, part.x0, part.bottom);
  plan->rect = part;
  plan->box = shown;
  return true;
}

}  // namespace

int CClipObjectsToMaskCommand::Do() {
  DocRecord* record = document->record;
  if (!record) return 0;
  ImageHeader* mask = record->mask;
  const std::vector<ObjectNode*> nodes = SelectedObjects(record);
  if (!mask || nodes.empty()) return 0;
  DrawContext* ctx = DocNewContext();
  if (!ctx) return 0;
  DocSelectionBounds(&changedArea, record);
  const int inverse = mergeModeFlag ? 1 : 0;
  if (DocObjectModes(record) & DOC_OBJECTS_WHOLE) {
    // Only the topmost object takes the mask in, over the whole of its own.
    ObjectNode* top = nodes.back();
    const int32_t w = top->bitmap->width, h = top->bitmap->height;
    if (!top->nodeMask && !(top->nodeMask = ImageNewFilled(IMG_MASK8, w, h, 255))) {
      CtxFree(ctx);
      NoMemory(record);
      return 0;
    }
    if (!ImgMergeRect(ctx, top->nodeMask, 0, 0, mask, top->rect.x0, top->rect.bottom, w, h,
                      inverse)) {
      CtxFree(ctx);
      NoMemory(record);
      return 0;
    }
    CtxFree(ctx);
    DocUpdateCoverage(record, &changedArea);
    DocSetModified(record, 1);
    return 1;
  }
  // Every object is worked out first, so that a failure leaves them all as they were.
  std::vector<ClipPlan> plans;
  plans.reserve(nodes.size());
  BeginPhases(*this, record, ctx, nodes.size());
  for (ObjectNode* n : nodes) {
    plans.push_back({n, {}, {}, {}, false});
    if (!PlanClip(&plans.back(), ctx, record, record->maskBounds, inverse)) {
      for (ClipPlan& plan : plans) plan.images.Free();
      CtxFree(ctx);
      return 0;
    }
    NextPhase(*this, record);
  }
  CtxFree(ctx);
  for (ClipPlan& plan : plans) {
    ObjectNode* node = plan.node;
    if (plan.goes) {
      plan.images.Free();
      DocUnlinkObject(record, node);
      NodeFree(&node);
      continue;
    }
    NodeInstallImages(node, plan.images);
    node->rect = plan.rect;
    node->box = plan.box;
    DocAttachMask(record, node);
  }
  DocUpdateCoverage(record, &changedArea);
  DocSetModified(record, 1);
  return 1;
}

void CClipObjectsToMaskCommand::Done(int value) { DoneRedraw(value); }

void CClipObjectsToMaskCommand::Commit() {
  RecordObjectSelection(this);
  Record(document, AUTO_ID_CLIP_TO_MASK);
  CObjectCommand::Commit();
}

// Merge into the base image.

CMergeIntoBaseCommand::CMergeIntoBaseCommand(CImageDocument* doc, int32_t all)
    : CObjectCommand(doc), mergeAll(all) {}

bool CMergeIntoBaseCommand::CanRun(CImageDocument* doc) {
  return CanEditDocument(doc) && doc && doc->record && DocCountObjects(doc->record) > 1;
}

bool CMergeIntoBaseCommand::Prepare() {
  return mergeAll ? MergeFloating() : CObjectCommand::Prepare();
}

int CMergeIntoBaseCommand::Do() {
  DocRecord* record = document->record;
  DrawContext* ctx = DocNewContext();
  if (!ctx) return 0;
  // The record that keeps the base image's pixels: the undo record, or one of the run's own
  // when the command keeps no undo data, so that a failure can be taken back in either case.
  DocRecord* holder = DocNewNodeHolder();
  CObjectMergeUndo* keeper =
      holder ? new (std::nothrow) CObjectMergeUndo(
                   document, mergeAll ? OBJ_STR_MERGE_ALL : OBJ_STR_MERGE, holder, mergeAll)
             : nullptr;
  if (!keeper) {
    DocFree(&holder);
    CtxFree(ctx);
    NoMemory(record);
    return 0;
  }
  const bool undoable = ReleaseUndo();
  if (undoable) {
    undoRecord = keeper;
    if (!PrepareUndo()) keeper = nullptr;
  } else if (!keeper->Save()) {
    delete keeper;
    keeper = nullptr;
  }
  if (!keeper) {
    CtxFree(ctx);
    return 0;
  }
  m_unselectedIds.clear();
  if (mergeAll) {
    for (ObjectNode* n = record->objects->next; n; n = n->next) {
      if (!n->selected) m_unselectedIds.push_back(n->id);
      n->selected = 1;
    }
  }
  const std::vector<ObjectNode*> nodes = SelectedObjects(record);
  DocSelectionBounds(&changedArea, record);
  RectL objectArea;
  const bool objectMode = DocObjectModeDirtyRect(&objectArea, record);
  if (!nodes.empty()) BeginPhases(*this, record, ctx, nodes.size());
  // The base image takes the objects whole, past its own mask and coverage.
  ObjectNode* base = record->objects;
  const bool channelShown = DocGetShownChannel(record) != -1;
  const ImageItems items = ImageDetachItems(base->bitmap);
  const ImageItems colourItems = base->fullColor ? ImageDetachItems(base->fullColor) : ImageItems{};
  bool merged = !nodes.empty();
  for (ObjectNode* n : nodes) {
    // At the opacity the document is drawn with, so that the base takes the picture shown.
    const uint8_t opacity = uint8_t(DocOpacityByte(n->opacity));
    merged = CompositeNode(ctx, base->bitmap, nullptr, n->rect.x0, n->rect.bottom, n->bitmap, n,
                           opacity, 0);
    if (merged && channelShown && n->fullColor) {
      // The colour image follows, for when all channels are shown again.
      ImageHeader* src = DocNodeShownImage(record, n);
      ImageHeader* dst = src ? DocNodeShownImage(record, base) : nullptr;
      merged = dst && CompositeNode(ctx, dst, nullptr, n->rect.x0, n->rect.bottom, src, n,
                                    opacity, COMP_IGNORE_MASK);
    }
    if (!merged) break;
    NextPhase(*this, record);
  }
  ImageRestoreItems(base->bitmap, items);
  if (base->fullColor) ImageRestoreItems(base->fullColor, colourItems);
  CtxFree(ctx);
  if (!merged) {
    // Taken back: the base image's pixels as they were and the selection as it was.
    keeper->WriteBaseBack();
    for (int32_t id : m_unselectedIds) {
      if (ObjectNode* n = DocFindNodeById(record, id)) n->selected = 0;
    }
    m_unselectedIds.clear();
    if (!nodes.empty()) NoMemory(record);
    if (!undoable) delete keeper;
    return 0;
  }
  // Taken out bottom up, each noting its place; without undo they go with the run's record.
  for (ObjectNode* n : nodes) {
    ObjectNode* node = n;
    if (!keeper->Take(node) && DocUnlinkObject(record, node)) NodeFree(&node);
  }
  if (!undoable) delete keeper;
  if (objectMode) RectUnion(&changedArea, &changedArea, &objectArea);
  DocSetModified(record, 1);
  DocAddDirtyRect(record, &changedArea);
  DocUpdateCoverage(record, &changedArea);
  return 1;
}

void CMergeIntoBaseCommand::Done(int value) {
  // The objects the merge selected are kept unselected, as they come back on undo.
  auto* undo = dynamic_cast<CObjectMergeUndo*>(undoRecord);
  for (ObjectNode* n = undo && value ? undo->holder->objects : nullptr; n; n = n->next) {
    if (std::find(m_unselectedIds.begin(), m_unselectedIds.end(), n->id) != m_unselectedIds.end())
      n->selected = 0;
  }
  DoneRedraw(value);
}

void CMergeIntoBaseCommand::Commit() {
  if (!mergeAll) RecordObjectSelection(this);
  AutoInvoke(&document->recorder, AUTO_ID_MERGE_INTO_BASE, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4, mergeAll);
  CObjectCommand::Commit();
}
