/*
 * Handles a node's bitmap, mask and full-colour bitmap as one set, so that they are copied,
 * replaced or dropped together.
 */
#include "document/node_images.h"

#include "document/doc_types.h"
#include "document/image_like.h"
#include "raster/image.h"

void NodeImages::Free() {
  ImgFree(bitmap);
  ImgFree(mask);
  ImgFree(fullColor);
  *this = NodeImages{};
}

bool NodeCopyImages(NodeImages* out, DrawContext* ctx, const ObjectNode* node, const RectL& local) {
  out->bitmap = ImageCopyPart(ctx, node->bitmap, local);
  bool ok = out->bitmap != nullptr;
  if (ok && node->nodeMask) {
    ok = (out->mask = ImageCopyPart(ctx, node->nodeMask, local)) != nullptr;
  }
  if (ok && node->fullColor) {
    ok = (out->fullColor = ImageCopyPart(ctx, node->fullColor, local)) != nullptr;
  }
  // A partial set is released here, so after a failure the caller has nothing to free.
  if (!ok) out->Free();
  return ok;
}

void NodeInstallImages(ObjectNode* node, NodeImages& images) {
  // Palettes are passed on while the old images still exist; they are freed next.
  ImagePassPalette(node->bitmap, images.bitmap);
  ImagePassPalette(node->fullColor, images.fullColor);
  ImageFreeKeepMask(&node->bitmap);
  ImgFree(node->nodeMask);
  ImageFreeKeepMask(&node->fullColor);
  node->bitmap = images.bitmap;
  node->nodeMask = images.mask;
  node->fullColor = images.fullColor;
  // The node owns the images now; emptying the set keeps a later Free from releasing them.
  images = NodeImages{};
}
