// The masked-area write-back: an image holding the processed pixels of an area goes into the
// edit targets of the area (the floating object when there is one, else every editable object
// that meets it), clipped by the mask attached to them; or, for undo, image and document
// exchange their pixels band by band, so that the same call undoes and redoes. Also the
// fill's composite into the edit targets, the exchange with the topmost editable object and its
// mask, and of two records' palettes.
// Callable from a worker thread of the record's document: window work happens only while the
// record is idle. Nothing here keeps or frees the caller's images.
#pragma once
#include <cstdint>

#include "raster/rect.h"

struct DocRecord;
struct ImageHeader;

// Pixels of an area and the mask of an object over it (or null).
struct ImageMaskPair {
  ImageHeader* image;
  ImageHeader* mask;
};

// `image` holds the pixels of `rect`, its lower-left pixel at the rect's lower-left corner.
// Without `swap` it is written into the edit targets; with it, image and document exchange
// their pixels (the document's as its editable objects show them), in bands of the memory
// budget from the bottom up. With `ignoreMask` the targets' clip masks are taken off for the
// writes. 1, or 0 when a drawing context, a band image or a write fails (reported, code 1000).
int DocApplyMasked(DocRecord* record, ImageHeader* image, const RectL* rect, int swap,
                   int ignoreMask);
// The image composited with the merge code (its low 16 bits) into the edit targets as
// DocApplyMasked writes it, through the clip mask attached to each but past the coverage: a
// target under another's partly transparent or hidden pixels takes it too, so that what shows
// through them is the new pixels and not the old. 1, or 0 as DocApplyMasked.
int DocCompositeIntoTargets(DocRecord* record, ImageHeader* image, const RectL* rect,
                            uint32_t code);
// In object mode (the owning document's whole-objects bit) with a mask in the pair:
// DocSwapObjectPixels; else DocApplyMasked with the pair's image.
int DocPutImage(DocRecord* record, const ImageMaskPair& pair, const RectL* rect, int swap,
                int ignoreMask);
// The topmost editable object's pixels and mask over `rect` are written from (with `swap`:
// exchanged with) the image and the mask, in bands of the budget that counts the image's bits
// and 8 for the mask, the document mask off the object meanwhile; then the document mask goes
// back onto it, its coverage and box are found again over the rect and the active view's
// outlines follow. 0 without such an object, or when a step fails (reported).
int DocSwapObjectPixels(DocRecord* record, ImageHeader* image, ImageHeader* mask,
                        const RectL* rect, int swap);
// The two records exchange their palettes.
void DocSwapPalettes(DocRecord* a, DocRecord* b);
