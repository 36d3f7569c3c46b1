// Object nodes: one layer of a document record, a bitmap placed at a rect of the document with
// an optional 8-bit mask, flags, ids, opacity, merge mode, name, text data and image-map link.
// The nodes of a record form a doubly linked list from the base node up; a group is a run of
// consecutive nodes with one group id. A node owns its bitmap, mask, full-colour bitmap,
// thumbnail and texts, and is freed only by NodeFree. Failures for lack of memory are reported
// and answered with null, with nothing of the node left.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "raster/rect.h"

struct DocRecord;
struct ImageHeader;
struct PaletteRec;

inline constexpr int NODE_NAME_BYTES = 40;

struct ObjectNode {
  ImageHeader* bitmap;
  ImageHeader* nodeMask;   // 8-bit, the bitmap's size: 0 outside the object; null: all inside
  RectL rect;              // where the bitmap lies in the document, of the bitmap's size
  ObjectNode* prev;        // the node below
  ObjectNode* next;        // the node above
  ImageHeader* fullColor;  // while one channel is shown alone: the colour bitmap
  int32_t id;              // unique in the program run
  int32_t groupId;         // the id of its own when alone
  int32_t editable;
  int32_t visible;
  int32_t selected;
  int32_t isOriginal;  // its copy is being dragged and will be merged back into it
  int16_t opacity;     // percent
  int32_t mergeMode;
  char name[NODE_NAME_BYTES];
  void* textStyle;  // text objects: the text tool's style block (MemAlloc), copied whole
  int32_t textStyleBytes;
  uint16_t* textCodes;  // the text, 0-terminated; present exactly when textStyle is
  int32_t textFlag;
  int32_t textValue1;
  int32_t textValue2;
  char* linkUrl;  // MemAlloc texts; no URL: no hot spot
  char* linkAltText;
  int32_t hotSpotShape;  // 1 rect, 3 circle, 0 or 2 polygon from the mask
  ImageHeader* thumbnail;
  RectL box;  // the visible pixels (mask non-zero) in the document, inside rect
};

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

// Copies editable, visible, selected, group id, opacity, isOriginal, merge mode and name, the
// text data and, when `from` has a link, the link texts and hot-spot shape. 0 when a copy of
// a text could not be made (the text data and link of `to` are then left null).
int NodeCopyAttributes(ObjectNode* to, const ObjectNode* from);
// The union of the rects of the node and of every node above it; 1.
int NodeListBounds(const ObjectNode* node, RectL* rect);
// One channel is shown alone and the node has no full-colour bitmap yet.
int DocNodeNeedsChannelCache(const DocRecord* record, const ObjectNode* node);
