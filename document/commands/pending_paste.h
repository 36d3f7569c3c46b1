// The pending paste: a pasted object shown only inside the floating selection, through the
// selection's mask, until the floating object is merged. A document holds at most one
// (CImageDocument::pendingPaste, owned by the document, which owns everything in it). GUI thread
// only.
#pragma once
#include <cstdint>

#include "raster/rect.h"

class CImageDocument;
struct DocRecord;
struct ImageHeader;
struct ObjectNode;

struct PendingPaste {
  ObjectNode* node;         // the pasted object; its rect is where it lies in the document
  ImageHeader* savedImage;  // the floating bitmap before the pasted pixels went in
  ImageHeader* visibleMask;  // of the floating object's size: where the pasted object shows
  int32_t srcX, srcY;       // the shown part's corner inside the pasted node
  int32_t dstX, dstY;       // and inside the floating object
  int32_t width, height;    // the shown part's size
};

// Frees the node, both images and the record, and nulls the pointer; 0 when there was none.
int PendingPasteFree(PendingPaste** pending);
// The active view's paste outline rebuilt, the pending node's rect invalidated in every view.
void DocRedrawPendingPaste(CImageDocument* document);
// The shown part goes back: into the pasted node (edits made to it stay with it), and the
// floating object gets its pixels from before. 1 also without anything shown; 0 when memory runs
// out (reported).
int DocTakeBackPendingPaste(CImageDocument* document);
// Moves the pasted node by (dx, dy) and shows it anew inside the floating object: the shown
// part of a move first goes back into the node (edits made to it stay with it) and the floating
// object gets its pixels from before; then the part of the node inside the mask's bounds is
// laid into the floating bitmap through the floating object's mask. 0 without record, pending
// paste, node or floating object, or when an image cannot be made (reported).
int DocPlacePendingPaste(CImageDocument* document, int32_t dx, int32_t dy);
// The rect of a w x h node centred on the bounds and held inside the document with its own
// size (at the left or bottom edge when it is larger than the document).
RectL PendingPasteCentreRect(const RectL& bounds, const RectL& nodeRect, int32_t width,
                             int32_t height);
// Cuts a move of the node short so that it keeps one column and one row inside the mask's
// bounds; nothing without mask or when the moved rect still meets them.
void PendingPasteClampMove(const DocRecord* record, const RectL& nodeRect, int32_t* dx,
                           int32_t* dy);
