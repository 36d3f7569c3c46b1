/*
 * Reads and sets a record's edit and display modes and chooses the image that shows a node. The
 * modes are bit sets tested against each other. DocNodeShownImage makes the view of a single
 * channel anew on each call, in the node's fullColor image.
 */
#include "document/doc_modes.h"

#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/transfer.h"

int DocGetEditMode(const DocRecord* record) { return record ? record->editMode : 0; }

int DocGetDisplayMode(const DocRecord* record) { return record->displayMode; }

int DocSetDisplayMode(DocRecord* record, int bits) {
  // The new display mode must share a bit with the edit mode: with edit mode 1, a value of 3 is
  // taken and 2 is refused, leaving the old mode.
  if (!(bits & record->editMode)) return 0;
  record->displayMode = int16_t(bits);
  return 1;
}

int DocShowsMaskOverImage(const DocRecord* record) {
  // The whole word is compared, so a further bit makes the answer 0.
  return record->displayMode == DOC_SHOW_MASK_OVER_IMAGE;
}

int DocGetShownChannel(const DocRecord* record) { return record->shownChannel; }

int DocChannelInverted(const DocRecord* record) { return record->colorMode == DOC_MODE_CMYK; }

ImageHeader* DocNodeShownImage(DocRecord* record, ObjectNode* node) {
  // A channel of -1, or a node without a fullColor image, shows the bitmap itself. The result
  // still belongs to the node, so the caller must not free it.
  if (record->shownChannel == -1 || !node->fullColor) return node->bitmap;
  DrawContext* ctx = DocNewContext();
  if (!ctx) return nullptr;
  ImageHeader* grey = node->bitmap;
  ImgGrayToChannel(ctx, node->fullColor, 0, 0, grey->width, grey->height, grey, 0, 0,
                   record->shownChannel, DocChannelInverted(record));
  CtxFree(ctx);
  return node->fullColor;
}
