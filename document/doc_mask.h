// The document mask: one 8-bit image of the document's size (0 protects a pixel, 255 exposes
// it to edits), attached to every node bitmap so that the raster core clips each edit to it,
// with its bounds, its one-bit outline at the display threshold, a saved copy, and a parked
// pair that the next mask of the same size reuses. The record owns all of them.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "raster/rect.h"

class CImageView;
struct DocRecord;
struct DrawContext;
struct ImageHeader;
struct ObjectNode;

// The mask, made when missing (from the parked images when they have the document's size, the
// parked outline then cleared; else new, filled with `level` when `fill` is set); with `fill`
// an existing or reused mask is filled with `level`. Null when out of memory (reported).
ImageHeader* DocGetMask(DocRecord* record, int fill, int level);
// The mask, made cleared when missing.
ImageHeader* DocEnsureMask(DocRecord* record);
// The image becomes the mask; the old one (or, without one, the parked mask) is freed; the
// outline is kept only at the document's size, else a parked one of that size is taken. 1.
int DocReplaceMask(DocRecord* record, ImageHeader* image);
// The whole 8-bit image (a mask) inverted in place through the context (null: none); 0 when
// out of memory.
int DocInvertImage(DrawContext* ctx, ImageHeader* image);
// DocRedrawMask over the whole mask with its bounds found anew from every pixel.
int DocRedrawMaskAnew(CImageView* view, DocRecord* record, int flag);
// DocReplaceMask, then the outline and the bounds made anew from the whole mask; 1, 0 when the
// outline image cannot be made.
int DocPrepareMaskOutline(DocRecord* record, ImageHeader* image);
// Parks the mask with its outline for reuse and detaches it from the nodes; 0 without mask.
int DocParkMask(DocRecord* record);
// Attaches the mask to the node's bitmap (to every node's with no node), placed at the
// document's origin as seen from the node; without mask the bitmaps lose their mask images. 1.
int DocAttachMask(DocRecord* record, ObjectNode* node);
// Drops the mask display bit when there is no mask (outside mask editing) and attaches the
// mask to every node; 1.
int DocMaskChanged(DocRecord* record);
// Tells that the mask changed over a rect; nothing listens yet. 1.
inline int DocMaskAreaChanged(DocRecord*, const RectL*) { return 1; }
// Brings the outline and the mask bounds up to date after the mask changed over a rect (null:
// everywhere) and redraws the view's mask outline: the bounds are the changed rect when they
// were empty, else found again over their union with it. The record defaults to the view's.
// 1, 0 when the outline image cannot be made.
int DocRedrawMask(CImageView* view, DocRecord* record, const RectL* rect, int flag);

// A new image like the given one holding its pixels over a cleared background; null when out
// of memory (reported).
ImageHeader* DocCopyMaskImage(DrawContext* ctx, ImageHeader* image);
// A new zero-filled record holding only a copy of the mask and its bounds; null without mask
// or when out of memory.
DocRecord* DocCopyMaskAsRecord(DrawContext* ctx, const DocRecord* record);
// The mask becomes a copy of the source record's (with its bounds); 0 without source mask or
// when the copy fails.
int DocSetMaskFrom(DrawContext* ctx, DocRecord* record, const DocRecord* source);
// Keeps a copy of the mask and its bounds aside, and puts it back; 0 without mask (or saved
// mask) or when the copy fails.
int DocSaveMask(DrawContext* ctx, DocRecord* record);
int DocRestoreMask(DrawContext* ctx, DocRecord* record);
void DocFreeSavedMask(DocRecord* record);

// The one-bit outline image of the document's size, cleared; null when out of memory.
ImageHeader* DocNewOutlineImage(const DocRecord* record);

// The path of the last mask file loaded or saved (cut on a character boundary to 259 bytes);
// the setter answers its length + 1.
int SetMaskFilePath(LPCSTR path);
LPCSTR GetMaskFilePath();
