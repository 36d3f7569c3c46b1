/*
 * Edits the masks or bitmaps of the selected objects, either all of them or none. The shared run
 * in CObjectMaskCommand::Do copies the image that ChangesBitmap picks, lets the subclass's Change
 * work on the copy, and swaps the copies in once the last has succeeded. Three of the commands
 * also load their parameters from the settings, ask for them in a dialog and store them again.
 * Each subclass's Commit records the object selection before its own call, so that a replay works
 * on the same objects.
 */
#include "document/commands/object_mask_commands.h"

#include <algorithm>
#include <new>
#include <vector>

#include "automation/recording_driver.h"
#include "document/commands/mask_command.h"
#include "document/commands/object_ids.h"
#include "document/composite.h"
#include "document/coverage.h"
#include "document/dialogs/mask_dialogs.h"
#include "document/dialogs/object_mask_dialogs.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/node_fit.h"
#include "document/selection.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/shell_services.h"
#include "framework/core/fw_string.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/composite/channel_copy.h"
#include "raster/masks/mask_feather.h"
#include "raster/masks/edge_colors.h"
#include "raster/masks/mask_region_utils.h"
#include "raster/runs/mask_rec.h"
#include "raster/runs/mask_runs.h"

IMPLEMENT_DYNAMIC(CObjectMaskCommand, CObjectCommand)
IMPLEMENT_DYNAMIC(CFeatherObjectsCommand, CObjectMaskCommand)
IMPLEMENT_DYNAMIC(CThresholdObjectMasksCommand, CObjectMaskCommand)
IMPLEMENT_DYNAMIC(CMaskToImageCommand, CObjectMaskCommand)
IMPLEMENT_DYNAMIC(CRepairObjectAreasCommand, CObjectMaskCommand)

namespace {

constexpr UINT SETTINGS_SECTION = 6440;

struct SettingRow {
  UINT key;
  // A value missing from the settings reads as the default, and one outside the limits moves to
  // the nearest: a stored feather count of 900 loads as 300.
  int32_t defaultValue, minimum, maximum;
};
constexpr SettingRow kFeatherCount = {OBJ_KEY_FEATHER_COUNT, 20, 1, 300};
constexpr SettingRow kFeatherMode = {OBJ_KEY_FEATHER_MODE, 0, 0, 1};
constexpr SettingRow kThresholdLevel = {OBJ_KEY_THRESHOLD_LEVEL, 1, 1, 255};
constexpr SettingRow kRepairStrength = {OBJ_KEY_REPAIR_STRENGTH, 10, 1, 100};

int32_t SettingLoad(const SettingRow& row) {
  const CString section(ResLoadString(SETTINGS_SECTION));
  const CString name(ResLoadString(row.key));
  return std::clamp<int32_t>(IniGetInt(section, name, row.defaultValue), row.minimum, row.maximum);
}

void SettingSave(const SettingRow& row, int32_t value) {
  const CString section(ResLoadString(SETTINGS_SECTION));
  const CString name(ResLoadString(row.key));
  IniSetInt(section, name, value);
}

std::vector<ObjectNode*> SelectedObjects(const DocRecord* record) {
  std::vector<ObjectNode*> nodes;
  // The walk starts after the base image, so the base is left out even when it is flagged as
  // selected.
  for (ObjectNode* n = record->objects ? record->objects->next : nullptr; n; n = n->next) {
    if (n->selected) nodes.push_back(n);
  }
  return nodes;
}

// A node and the copy of its image that the run changes.
struct NodeCopy {
  ObjectNode* node;
  // The changed image until the swap in Do, and the node's old one after it, so FreeCopies drops
  // the right images on failure and on success alike.
  ImageHeader* copy;
};

void FreeCopies(std::vector<NodeCopy>& changes) {
  for (NodeCopy& c : changes) ImgFree(c.copy);
}

}  // namespace

bool CanEditObjectMasks(CImageDocument* doc) {
  return CObjectCommand::CanEditSelection(doc) && doc->record->colorMode != DOC_MODE_BITS;
}

CObjectMaskCommand::CObjectMaskCommand(CImageDocument* doc, UINT textId)
    : CObjectCommand(doc), undoTextId(textId) {}

int CObjectMaskCommand::Do() {
  DocRecord* record = document->record;
  if (!record) return 0;
  std::vector<ObjectNode*> nodes;
  std::vector<NodeCopy> changes;
  try {
    nodes = SelectedObjects(record);
    // With the room set aside here, the push_back in the loop below cannot throw and lose a copy
    // just made.
    changes.reserve(nodes.size());
  } catch (const std::bad_alloc&) {
    if (DocIsIdle(record)) DocNoMemory();
    return 0;
  }
  if (nodes.empty()) return 0;
  DrawContext* ctx = DocNewContext();
  if (!ctx) return 0;
  DocSetProgressBase(record, 0);
  DocSetProgressSpan(record, double(100 / int(nodes.size())));
  DocSetProgressMode(record, 2);
  ctx->progress = DocProgressCallbackPart;
  ctx->progressData = record;
  // Made before any swap, while the nodes still have the images an undo has to bring back.
  MakeUndo(undoTextId);
  // Every object is worked out on a copy first, so that a failure leaves them all as they were.
  bool done = true;
  for (ObjectNode* n : nodes) {
    // An object without a mask has nothing to change.
    if (n->nodeMask) {
      ImageHeader* copy = ImgDuplicate(ChangesBitmap() ? n->bitmap : n->nodeMask);
      if (!copy) {
        if (DocIsIdle(record)) DocNoMemory();
        done = false;
        break;
      }
      // Listed before Change runs, so that a copy left half changed is freed with the others.
      changes.push_back({n, copy});
      if (!Change(ctx, n, copy)) {
        done = false;
        break;
      }
    }
    // Objects without a mask use up their phase too, since the span was divided among all the
    // selected objects.
    DocAdvanceProgress(record, DocGetProgressSpan(record));
  }
  ctx->progress = nullptr;
  CtxFree(ctx);
  if (!done) {
    FreeCopies(changes);
    return 0;
  }
  for (NodeCopy& c : changes) {
    if (ChangesBitmap()) {
      // The document's mask is attached to the bitmap, not owned by it: the old bitmap goes
      // without it, and the changed one drops the copy it was made with and takes the mask.
      ImgSetMask(nullptr, nullptr, c.node->bitmap, nullptr, nullptr);
      // Kept aside because the detaching call below would leave no pointer to free this mask by.
      ImageHeader* madeWith = c.copy->mask;
      ImgSetMask(nullptr, nullptr, c.copy, nullptr, nullptr);
      ImgFree(madeWith);
      std::swap(c.node->bitmap, c.copy);
      DocAttachMask(record, c.node);
    } else {
      std::swap(c.node->nodeMask, c.copy);
    }
    // A changed mask can show more or less of the object, so the box is worked out again before
    // the selection's bounds are taken below.
    DocRefreshNodeBox(record, c.node);
  }
  FreeCopies(changes);
  DocSetModified(record, 1);
  DocSelectionBounds(&changedArea, record);
  DocUpdateCoverage(record, &changedArea);
  DocAddDirtyRect(record, &changedArea);
  return 1;
}

void CObjectMaskCommand::Done(int value) { DoneRedraw(value); }

CFeatherObjectsCommand::CFeatherObjectsCommand(CImageDocument* doc)
    : CObjectMaskCommand(doc, OBJ_STR_FEATHER_MASKS) {}

void CFeatherObjectsCommand::LoadSettings() {
  featherCount = SettingLoad(kFeatherCount);
  featherMode = SettingLoad(kFeatherMode);
}

bool CFeatherObjectsCommand::AskParameters() {
  // The dialog works on a separate struct, so a cancel leaves the command's own values as they
  // were.
  FeatherObjectsParams params = {document->record, featherCount, 0, featherMode};
  if (!RunFeatherObjectsDialog(&params)) return false;
  featherCount = params.amount;
  featherMode = params.method;
  return true;
}

void CFeatherObjectsCommand::ApplyArguments() {
  // The scaled count replaces the given one, so a Commit or SaveSettings after this sees the
  // scaled value.
  featherCount = MaskScaledLength(document, featherCount);
}

void CFeatherObjectsCommand::Commit() {
  RecordObjectSelection(this);
  AutoInvoke(&document->recorder, AUTO_ID_FEATHER_OBJECTS, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4, featherCount, featherMode);
  CObjectCommand::Commit();
}

void CFeatherObjectsCommand::SaveSettings() {
  SettingSave(kFeatherCount, featherCount);
  SettingSave(kFeatherMode, featherMode);
}

int CFeatherObjectsCommand::Change(DrawContext* ctx, ObjectNode*, ImageHeader* copy) {
  return ImgFeatherMask(ctx, copy, featherCount, MASK_FEATHER_SHRINK, featherMode, 1, nullptr);
}

CThresholdObjectMasksCommand::CThresholdObjectMasksCommand(CImageDocument* doc)
    : CObjectMaskCommand(doc, OBJ_STR_THRESHOLD_MASKS) {}

void CThresholdObjectMasksCommand::LoadSettings() { thresholdLevel = SettingLoad(kThresholdLevel); }

bool CThresholdObjectMasksCommand::AskParameters() {
  return MaskNumberDialog(DLG_MASK_THRESHOLD, &thresholdLevel) != 0;
}

void CThresholdObjectMasksCommand::Commit() {
  RecordObjectSelection(this);
  AutoInvoke(&document->recorder, AUTO_ID_THRESHOLD_OBJECT_MASKS, DISPATCH_METHOD, VT_EMPTY,
             nullptr, VTS_I4, thresholdLevel);
  CObjectCommand::Commit();
}

void CThresholdObjectMasksCommand::SaveSettings() { SettingSave(kThresholdLevel, thresholdLevel); }

// The rectangle starts at 0, 0 because the mask is addressed from the object's own corner, and its
// size comes from inclusive edges: 10 to 19 is 10 wide. At level 1 the zero bytes stay 0 and the
// others become 255; at level 0, which the automation method admits, no byte lies below the level
// and all become 255.
int CThresholdObjectMasksCommand::Change(DrawContext* ctx, ObjectNode* node, ImageHeader* copy) {
  return ImgMaskThresholdRect(ctx, copy, 0, 0, RectWidth(node->rect), RectHeight(node->rect),
                              thresholdLevel);
}

CMaskToImageCommand::CMaskToImageCommand(CImageDocument* doc, int value)
    : CObjectMaskCommand(doc, OBJ_STR_MASK_TO_IMAGE), polarity(value) {}

bool CMaskToImageCommand::CanRun(CImageDocument* doc) {
  // Paletted pixels are indices into a colour table, so scaling them by the mask's levels would
  // pick unrelated colours.
  return CanEditSelection(doc) && doc->record->colorMode != DOC_MODE_BITS &&
         doc->record->colorMode != DOC_MODE_PALETTED;
}

void CMaskToImageCommand::Commit() {
  RecordObjectSelection(this);
  AutoInvoke(&document->recorder, AUTO_ID_MASK_TO_IMAGE, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4, polarity);
  CObjectCommand::Commit();
}

// Reads the mask from the node and writes to the bitmap's copy. Do passes over objects without a
// mask, so nodeMask is not null here. The flag passed on is the reverse of `polarity`: 0 gives 1
// and any other value gives 0, so 5 acts like 1.
int CMaskToImageCommand::Change(DrawContext* ctx, ObjectNode* node, ImageHeader* copy) {
  // Polarity 0 divides light by the mask (multiplies ink), 1 multiplies light.
  return ImgChannelExtract(ctx, copy, node->nodeMask, polarity == 0 ? 1 : 0);
}

CRepairObjectAreasCommand::CRepairObjectAreasCommand(CImageDocument* doc)
    : CObjectMaskCommand(doc, OBJ_STR_REPAIR_AREAS) {}

void CRepairObjectAreasCommand::LoadSettings() { repairStrength = SettingLoad(kRepairStrength); }

bool CRepairObjectAreasCommand::AskParameters() {
  return RunRepairDialog(&repairStrength) != 0;
}

void CRepairObjectAreasCommand::Commit() {
  RecordObjectSelection(this);
  AutoInvoke(&document->recorder, AUTO_ID_REPAIR_OBJECT_AREAS, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4, repairStrength);
  CObjectCommand::Commit();
}

void CRepairObjectAreasCommand::SaveSettings() { SettingSave(kRepairStrength, repairStrength); }

int CRepairObjectAreasCommand::Change(DrawContext*, ObjectNode* node, ImageHeader* copy) {
  // Every pixel the mask sets at all belongs to the area.
  ImageHeader* mask = node->nodeMask;
  MaskRec* area = MaskRecCreate(mask->width, mask->height);
  // The limit 1 puts level 0 outside the area and 1 to 255 inside. When the creation failed, the
  // free below gets a null area.
  if (!area || !MaskRecFromLevels(area, mask, 1, nullptr)) {
    MaskRecFree(area);
    if (DocIsIdle(document->record)) DocNoMemory();
    return 0;
  }
  const int done = ImgReplaceEdgeColors(copy, area, repairStrength);
  MaskRecFree(area);
  // A failure here ends the run in Do, so objects repaired before this one keep their old bitmaps
  // as well.
  if (!done && DocIsIdle(document->record)) FrameError(ResLoadString(OBJ_STR_CANNOT_REPAIR));
  return done;
}
