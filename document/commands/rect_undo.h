// The rectangle undo record that commands and effects make before they change an area: the
// area's pixels as the document shows them, or in object mode each edit target's own pixels
// (and there the mask of the object they change), exchanged with the document's at every
// toggle. Also what the pixel records share: the write of an area's image back into the
// document, the exchange of an object's mask over an area and the capture-flag rule. The record owns its images, also those given to it.
// GUI thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "document/commands/target_parts.h"
#include "document/commands/undo_record.h"
#include "raster/rect.h"

struct ObjectNode;

class CRectUndo : public CUndoRecord {
  DECLARE_DYNAMIC(CRectUndo)
 public:
  // The rect is marked dirty. `image` and `mask` (taken over when given) hold the area as the
  // maker captured it; Save keeps the rest.
  CRectUndo(CImageDocument* document, const char* description, UINT descriptionId,
            const RectL& rect, int captureFlags, ImageHeader* image, ImageHeader* mask);
  ~CRectUndo() override;

  // False for an empty area or a given image or mask of another size; else the area as the
  // document shows it (through every editable object with capture bit 4), in object mode or
  // with bit 8 the parts of its edit targets (without the floating object with bit 4), and, with
  // bit 1 in object mode, the mask of the object of the mask part. Out of memory:
  // UndoOutOfMemory.
  bool Save() override;
  bool CanCapture() override { return true; }
  // The kept area and mask exchanged with the document's present ones.
  bool Restore(int fromState) override;

  // The object whose mask the record keeps: with capture bit 2 in object mode the topmost
  // editable object, else the active object; null when it has no mask.
  ObjectNode* MaskObject() const;

  RectL area;
  ImageHeader* areaImage;
  ImageHeader* areaMask;
  bool byTarget = false;  // the pixels are kept in `parts`, not in `areaImage`
  std::vector<TargetPart> parts;
};

// The capture-flag rule of the pixel records: bit 1 goes when there is no object to take the
// mask from, and 2 alone becomes 1.
int UndoCaptureFlags(int flags, const ObjectNode* maskObject);

// A new image like `like` of the area's size holding the document's present area as the pixel
// records keep it: the editable objects, opaque through their masks (with `nodesOnly` without
// the floating object). Null after UndoOutOfMemory.
ImageHeader* UndoRenderArea(CImageDocument* document, const ImageHeader* like, const RectL& area,
                            bool nodesOnly);
// COMP_IGNORE_TRANSPARENCY when the bitmap's coverage record lets the whole part (bitmap
// coordinates) through, else 0: the write then gives the same pixels as a plain copy, which
// shares whole tiles.
uint32_t CoverageFlag(const ImageHeader* bitmap, const RectL& part);
// Writes the image of the rect into the document: into the floating object alone when there is
// one (unless `throughAll`), else into every editable object that meets the rect, base first,
// each through its coverage with its clip mask taken off. The rect is then marked dirty and
// invalidated in the views. False for an empty rect and when a copy fails (reported, 1000).
bool RectUndoWriteBack(CImageDocument* document, const RectL& rect, ImageHeader* image,
                       bool throughAll);

// A new image of the type and size holding the part of `source` at (x, y), copied as it is (a
// paletted copy of a paletted source in its bits, over its own copy of the source's palette);
// null when out of memory (not reported).
ImageHeader* UndoCopyPart(int32_t type, ImageHeader* source, int32_t x, int32_t y, int32_t width,
                          int32_t height);
// A new mask image of the area's size holding the part of `source` at (x, y); null after
// UndoOutOfMemory.
ImageHeader* UndoCopyMask(DocRecord* record, ImageHeader* source, int32_t x, int32_t y,
                          const RectL& area);
// The node's mask over the area (document coordinates) and `*kept`, a mask image of the area's
// size, change places; the node's box and the active view's outlines follow. False after
// UndoOutOfMemory when an image or a copy fails (nothing changed).
bool UndoExchangeNodeMask(CImageDocument* document, ObjectNode* node, const RectL& area,
                          ImageHeader** kept);
