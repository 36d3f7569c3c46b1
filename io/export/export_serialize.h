// The image sequence of an export: the base image with its document block and channel table,
// the mask and mask channels, each object with its block and mask, the preview and the
// composite, handed to the format module one after another (FltExport), each with its
// serialised block. The request's blocks, channel table and palette are freed after each image.
#pragma once
#include <cstdint>

struct DocRecord;
struct FilterRequest;
struct ImageHeader;
struct ObjectNode;
struct PaletteRec;
struct ToneCurveSet;

// The progress of one export: the record of the owning document (null: the status bar's
// progress), the running base, the share of each image and that of the preview.
struct ExportProgress {
  DocRecord* owner;
  double base;
  double span;
  double previewSpan;
};

// Hands every image of the record (its tone curves in the document block) or, record null, of
// the node list from `nodes` (the tone curves `toneCurves` going with the first object) to the
// module. `preview` adds the flattened preview,
// `mask` is the document mask to hand over (null: none); a `flattened` image stands for the
// record's objects as its base image. 1 when every image went out.
int ExportSerialize(FilterRequest* request, ExportProgress* progress, DocRecord* record,
                    ObjectNode* nodes, const ToneCurveSet* toneCurves, int preview, ImageHeader* mask,
                    ImageHeader* flattened);
// Hands one image to the module as the page of the kind (with a bare block unless the request
// holds one); a 16-colour image goes out as 4 bits to a format that writes them so (not the
// native one). 1 when written; the request's block, channel table and palette are freed.
int ExportWriteImage(FilterRequest* request, ExportProgress* progress, ImageHeader* image,
                     uint32_t kind, int32_t page);
// The palette the request carries for an image of the type: 256 greys for grey and mask
// images, black and white for 1-bit ones, else the image's own (none: count 0). 0 when memory
// runs out (reported).
int ExportSetPalette(int32_t imageType, const PaletteRec* palette, FilterRequest* request);
// Walks every tile of an image held in tiles once, so that what it holds is made; 1, or 0 when
// no walk can be made.
int ExportTouchImage(ImageHeader* image);
