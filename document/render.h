// Drawing the objects of a record into an image: the one routine behind the composite, the
// output image, clipboard and export renderings and the object masks. Render flags choose the
// nodes, background flags what lies where the base node is not drawn and how masked nodes are
// drawn. Every rendering works on the part of the request that each node's box covers.
#pragma once
#include <cstdint>

#include "raster/rect.h"

struct DocRecord;
struct ImageHeader;
struct ObjectNode;

// Render flags: which nodes are drawn.
enum : uint32_t {
  DOC_RENDER_VISIBLE = 1,
  DOC_RENDER_EDITABLE = 2,
  DOC_RENDER_SELECTED = 4,
  DOC_RENDER_FULL_COLOR = 8,  // while one channel is shown: the full-colour bitmaps (only)
  DOC_RENDER_ALL = 0x10,
  DOC_RENDER_SKIP_TOP = 0x20,  // not the topmost editable node (already in the destination)
  DOC_RENDER_SKIP_BASE = 0x40,
};

// Background flags.
enum : uint32_t {
  DOC_BACK_OPAQUE_OTHERS = 1,    // masked nodes that are not editable: opaque through the mask
  DOC_BACK_OPAQUE_EDITABLE = 2,  // the same for masked editable nodes
  DOC_BACK_BLACK = 4,
  DOC_BACK_NONE = 8,  // the destination keeps its pixels
  DOC_BACK_PAPER = 0x10,
  // none of 4, 8 and 0x10: the transparency checkerboard, anchored at the rect's corner
};

// A node's opacity in percent as a drawing opacity, rounded.
inline int DocOpacityByte(int percent) { return (percent * 255 + 50) / 100; }

// Draws the nodes the render flags choose over the document rect (null: the whole image) into
// the destination, the rect's (left, bottom) at (x, y); where the base node is not drawn the
// background comes first. 0 when the drawing context cannot be made or a composite fails
// (reported unless the user cancelled).
int DocRenderNodes(ImageHeader* dst, int32_t x, int32_t y, DocRecord* record, const RectL* rect,
                   uint32_t renderFlags, uint32_t backFlags);
// DocRenderNodes, then the floating object over them.
int DocRender(ImageHeader* dst, int32_t x, int32_t y, DocRecord* record, const RectL* rect,
              uint32_t renderFlags, uint32_t backFlags);
// The part of the floating object inside the document rect (null: the whole image) into the
// destination, the rect's (left, bottom) at (x, y), through the object's own mask; the second
// form lays it over a destination with an 8-bit alpha mask of its size, as DocRenderObjectsEx
// leaves it. 1, also without floating object or when it lies outside; 0 when the composite
// fails (reported).
int DocRenderFloating(ImageHeader* dst, int32_t x, int32_t y, DocRecord* record, const RectL* rect);
int DocRenderFloatingMasked(ImageHeader* dst, ImageHeader* mask, int32_t x, int32_t y,
                            DocRecord* record, const RectL* rect);

// The chosen nodes into the destination and their coverage into `mask`, an 8-bit image of the
// destination's size. When every pixel is covered (render flag 0x10, or the base node drawn)
// the mask's area is 255 and DocRenderNodes does the work; else the area gets its background
// (unless flag 8) and mask 0, and each node is laid over both.
int DocRenderObjectsEx(ImageHeader* dst, ImageHeader* mask, int32_t x, int32_t y, DocRecord* record,
                       const RectL* rect, uint32_t renderFlags, uint32_t backFlags);
// DocRenderObjectsEx, then the floating object into both images.
int DocRenderWithMask(ImageHeader* dst, ImageHeader* mask, int32_t x, int32_t y, DocRecord* record,
                      const RectL* rect, uint32_t renderFlags, uint32_t backFlags);

// The union of the masks of the objects above the base node that the kind chooses (render
// flags: 0x10 all, 1 visible, 2 editable), each weighed by its opacity, into the 8-bit image
// over the rect; a node without mask covers its whole rect. The last composite's result; 0
// when the drawing context cannot be made (reported).
int DocRenderMaskUnion(ImageHeader* mask, int32_t x, int32_t y, DocRecord* record,
                       const RectL* rect, uint32_t kind);
int DocRenderMask(ImageHeader* mask, int32_t x, int32_t y, DocRecord* record, const RectL* rect,
                  uint32_t kind);

// Whether the render flags choose the node.
bool DocRenderChooses(uint32_t renderFlags, const ObjectNode* node);
