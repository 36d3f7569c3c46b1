// The three images of an object node (bitmap, mask, full-colour bitmap) made anew for a part of
// it, all or none, and installed in its place.
#pragma once
#include "raster/rect.h"

struct DrawContext;
struct ImageHeader;
struct ObjectNode;

struct NodeImages {
  ImageHeader* bitmap = nullptr;
  ImageHeader* mask = nullptr;
  ImageHeader* fullColor = nullptr;
  void Free();
};

// Copies of the node's images over the rect (in the node's coordinates) through the context (or
// none); false, with nothing kept, when one cannot be made (reported).
bool NodeCopyImages(NodeImages* out, DrawContext* ctx, const ObjectNode* node, const RectL& local);

// Replaces the node's images by the new ones, which it takes; the old ones are freed (any mask
// image attached to them taken off first), a palette they own and the new ones share passing
// to the new ones.
void NodeInstallImages(ObjectNode* node, NodeImages& images);
