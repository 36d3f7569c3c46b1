#include "document/edit_modes.h"

#include <vector>

#include "document/composite.h"
#include "document/doc_hooks.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/floating.h"
#include "document/image_like.h"
#include "document/mask_channel_list.h"
#include "document/merge.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/outlines.h"
#include "document/render.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/runs/mask_rec.h"
#include "raster/transfer.h"

namespace {

// Leaving mask editing: what the temporary list got is flattened into the mask image, which
// becomes the record's mask again.
void LeaveMaskEditing(DocRecord* record) {
  ObjectNode* temp = record->objects;
  ImageHeader* mask = temp->bitmap;
  MaskRecFree(ImgSetTransparency(mask, nullptr));
  ImageHeader* attached = nullptr;
  ImgSetMask(&attached, nullptr, mask, nullptr, nullptr);
  ImgFree(attached);
  DocAttachMask(record, nullptr);
  // The mask is the temporary base: what lies above it is drawn into it.
  DocRender(mask, 0, 0, record, nullptr,
            DOC_RENDER_VISIBLE | DOC_RENDER_FULL_COLOR | DOC_RENDER_SKIP_BASE, DOC_BACK_NONE);
  record->mask = mask;
  temp->bitmap = nullptr;
  NodeFreeList(&record->objects);
  record->objects = record->ownList;
}

// Leaving the editing of a saved channel: what the temporary list got is drawn into the
// channel's image, which the channel keeps.
void LeaveChannelEditing(DocRecord* record) {
  ObjectNode* temp = record->objects;
  ImageHeader* image = temp->bitmap;
  DocRender(image, 0, 0, record, nullptr,
            DOC_RENDER_VISIBLE | DOC_RENDER_FULL_COLOR | DOC_RENDER_SKIP_BASE, DOC_BACK_NONE);
  // The record's mask and the coverage went onto the image while it was the temporary base.
  MaskRecFree(ImgSetTransparency(image, nullptr));
  ImgSetMask(nullptr, nullptr, image, nullptr, nullptr);
  temp->bitmap = nullptr;
  NodeFreeList(&record->objects);
  record->objects = record->ownList;
}

// The grey image of one channel of a node's colour bitmap, which moves aside with the node's
// attachments going over to the grey image.
bool ToChannel(DocRecord* record, DrawContext* ctx, ObjectNode* node, int channel) {
  ImageHeader* color = node->bitmap;
  ImageHeader* grey = ImgCreate(IMG_GRAY8, color->width, color->height, color->resolutionX,
                                color->resolutionY, IMG_STORE_TILES, nullptr, nullptr);
  if (!grey || !ImgChannelToGray(ctx, grey, 0, 0, color->width, color->height, color, 0, 0, channel,
                                 DocChannelInverted(record))) {
    ImgFree(grey);
    return false;
  }
  ImageItems items = ImageDetachItems(color);
  ImageRestoreItems(grey, items);
  node->fullColor = color;
  node->bitmap = grey;
  return true;
}

// The grey image's channel written back into the colour bitmap, which takes the attachments
// and its place again.
void FromChannel(DocRecord* record, DrawContext* ctx, ObjectNode* node) {
  ImageHeader* grey = node->bitmap;
  ImageHeader* color = node->fullColor;
  ImgGrayToChannel(ctx, color, 0, 0, grey->width, grey->height, grey, 0, 0, record->shownChannel,
                   DocChannelInverted(record));
  ImageRestoreItems(color, ImageDetachItems(grey));
  ImgFree(grey);
  node->bitmap = color;
  node->fullColor = nullptr;
}

// Nodes made while a channel was shown have no colour bitmap: they go into the editable
// objects below them, or are deleted when not editable.
bool DropChannelOnlyNodes(DocRecord* record) {
  std::vector<ObjectNode*> made;
  for (ObjectNode* n = record->ownList; n; n = n->next) {
    if (!n->fullColor) made.push_back(n);
  }
  for (ObjectNode* n : made) {
    if (n->editable) {
      DocMergeObjectDown(record, n, 1);
    } else if (record->document) {
      if (!DocHooksOf().deleteObject(record->document, n)) {
        DocNoMemory();
        return false;
      }
    } else if (DocUnlinkObject(record, n)) {
      NodeFree(&n);
    }
  }
  return true;
}

}  // namespace

int DocSetEditMode(DocRecord* record, int mode) {
  if (mode == record->editMode && mode != DOC_EDIT_CHANNEL) return 1;
  const DocHooks& hooks = DocHooksOf();
  // A floating object goes into what is edited now, so that it does not float over the other.
  if (!DocMergeFloating(record)) return 0;
  // Entering mask or channel editing needs the image and the temporary node that holds it;
  // both are made before anything changes. A channel is edited while it is the shown one.
  ObjectNode* temp = nullptr;
  if (mode == DOC_EDIT_MASK) {
    ImageHeader* mask = record->mask ? record->mask : DocGetMask(record, 1, 255);
    if (!mask || !(temp = NodeCreate(mask))) return 0;
  } else if (mode == DOC_EDIT_CHANNEL) {
    ImageHeader* channel = MaskChannelShownImage(record);
    if (!channel || !(temp = NodeCreate(channel))) return 0;
  }
  if (record->editMode == DOC_EDIT_MASK) {
    LeaveMaskEditing(record);
  } else if (record->editMode == DOC_EDIT_CHANNEL) {
    LeaveChannelEditing(record);
  } else if (record->editMode == DOC_EDIT_IMAGE && record->document) {
    record->displayState->savedObjectModes = hooks.objectModeFlags(record->document);
  }
  record->editMode = int16_t(mode);
  if (mode == DOC_EDIT_MASK) {
    record->displayMode |= DOC_SHOW_MASK;
    DocAttachMask(record, nullptr);
    record->objects = temp;
    record->mask = nullptr;
  } else if (mode == DOC_EDIT_CHANNEL) {
    record->displayMode |= DOC_SHOW_CHANNEL;
    record->objects = temp;
  } else {
    record->displayMode |= DOC_SHOW_IMAGE;
    if (record->document) {
      hooks.setObjectModeFlags(record->document, record->displayState->savedObjectModes);
    }
  }
  DocMaskChanged(record);
  DocAddDirtyRect(record, nullptr);
  if (DocIsIdle(record)) {
    CImageView* view = DocGetActiveView(record);
    DocRedrawMask(view, record, nullptr, 0);
    DocRefreshOutlines(view, record, nullptr);
    if (record->document) hooks.invalidateViews(record->document, nullptr, 0);
    hooks.toolAbort();
    hooks.toolFinish();
    hooks.toolApplyState();
    hooks.toolAttachView();
  }
  return 1;
}

int DocShowChannel(DocRecord* record, int channel) {
  if (channel == record->shownChannel) return 1;
  const DocHooks& hooks = DocHooksOf();
  hooks.toolAbort();
  hooks.toolFinish();
  DrawContext* ctx = DocNewContext();
  if (!ctx) return 0;
  int ok = 1;
  if (record->shownChannel != -1) {
    ok = DropChannelOnlyNodes(record);
    for (ObjectNode* n = record->ownList; ok && n; n = n->next) {
      if (n->fullColor) FromChannel(record, ctx, n);
    }
  }
  if (ok) {
    record->shownChannel = int16_t(channel);
    for (ObjectNode* n = record->ownList; channel != -1 && n; n = n->next) {
      if (!ToChannel(record, ctx, n, channel)) {
        DocNoMemory();
        ok = 0;
        break;
      }
    }
  }
  CtxFree(ctx);
  if (!ok) return 0;
  DocAddDirtyRect(record, nullptr);
  hooks.toolApplyState();
  if (DocIsIdle(record)) hooks.toolAttachView();
  return 1;
}
