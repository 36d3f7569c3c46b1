// Object nodes (the record of doc_types.h, included here): one layer of a document record, a
// bitmap placed at a rect of the document with an optional 8-bit mask, flags, ids, opacity,
// merge mode, name, text data and image-map link, made and freed here. A node is freed only by
// NodeFree. Failures for lack of memory are reported and answered with null, with nothing of
// the node left.
#pragma once
#include <cstdint>

#include "document/doc_types.h"
#include "platform/base/types.h"
#include "raster/rect.h"

// Creation.

// A node for the image, which it takes over, at the origin with a new id; null (the image not
// freed) when out of memory.
ObjectNode* NodeCreate(ImageHeader* image);
// A node with a new image of the colour mode's type in the paper colour (paletted over the
// given palette for colour mode 4).
ObjectNode* NodeCreateBlank(int colorMode, int32_t width, int32_t height, int32_t xResolution,
                            int32_t yResolution, PaletteRec* palette);
// A node with a new image like the node's over the rect. Unless detached it is linked right
// above `node` and named by default, and in object mode its rect is the whole document; a
// detached one is linked nowhere and has no name. Null for a null rect.
ObjectNode* NodeCreateLike(DocRecord* record, ObjectNode* node, const RectL* rect, int detached);
// A complete copy, unlinked, visible, without thumbnail: with the same id and name, or with
// `newIdentity` a new id and no name. The images attached to the bitmaps are not copied.
ObjectNode* NodeCopy(const ObjectNode* node, int newIdentity);
ObjectNode* NodeDuplicate(const ObjectNode* node);  // NodeCopy (node, 0)
ObjectNode* NodeCopyNewId(const ObjectNode* node);  // NodeCopy (node, 1)
// A new detached node of the part of the node inside the rect (bitmaps and mask copied), with
// its id, name, flags and text but not its link; null when they do not meet.
ObjectNode* NodeCropToRect(const ObjectNode* node, const RectL* rect);
// Gives the node a new id, which is also its group id.
void NodeNewIdentity(ObjectNode* node);

// Freeing and lists.

// Unlinks the node (joining its neighbours), frees it with everything it owns and nulls the
// pointer; null is accepted.
void NodeFree(ObjectNode** node);
// Frees the node and every node above it; 1.
int NodeFreeList(ObjectNode** head);
// The node n places above (n <= 0: the node itself; at most the topmost).
ObjectNode* NodeNth(ObjectNode* node, int n);
ImageHeader* NodeGetBitmap(const DocRecord* record, const ObjectNode* node);
// The topmost node of the list the node is in.
ObjectNode* NodeTop(ObjectNode* node);

// Names: when forced or when the name is empty, the default name with the owning document's
// object number (then counted on), or without document the coming node id (not taken).
void NodeMakeDefaultName(DocRecord* record, ObjectNode* node, int forced);
void NodeSetName(ObjectNode* node, LPCSTR name);  // cut on a character boundary

// Moves the node's rect and box, and a text object's anchor with them, so that the text tool
// opens the text where the object now is.
void NodeMoveBy(ObjectNode* node, int32_t dx, int32_t dy);

// Copies editable, visible, selected, group id, opacity, isOriginal, merge mode and name, the
// text data and, when `from` has a link, the link texts and hot-spot shape. 0 when a copy of
// a text could not be made (the text data and link of `to` are then left null).
int NodeCopyAttributes(ObjectNode* to, const ObjectNode* from);
// The union of the rects of the node and of every node above it; 1.
int NodeListBounds(const ObjectNode* node, RectL* rect);
// One channel is shown alone and the node has no full-colour bitmap yet.
int DocNodeNeedsChannelCache(const DocRecord* record, const ObjectNode* node);
