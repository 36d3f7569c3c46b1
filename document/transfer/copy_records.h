// The records that Cut and Copy hand to the clipboard, and the copy a paste takes of the
// program's own clipboard record: the selected objects, the floating object, the masked area,
// the whole image. Each is a new record without document that the caller owns (DocFree); null
// on failure (lack of memory reported).
#pragma once

struct DocRecord;
struct ImageHeader;

// The selected objects moved so that their joint bounds start at the origin. With `fullSize`
// the base image has the size of the bounds, else 2 x 2; `width` and `height` are the bounds'
// size either way. Null when nothing is selected.
DocRecord* DocFromSelectedObjects(DocRecord* record, int fullSize);
// A copy of the floating object at the origin, named as the floating object (string 267).
DocRecord* DocFromFloating(DocRecord* record, int fullSize);
// The editable image inside the mask's bounds as one selected object at the origin; warning
// 1309 when the area cannot be lifted or holds no pixel.
DocRecord* DocFromMaskArea(DocRecord* record, int fullSize);
// Every node of the record, base node included, as objects above a 2 x 2 base of a record of
// the source's size; a base node without mask gets a full one first.
DocRecord* DocCopyWholeImage(DocRecord* record);
// A copy of the whole record: its base node and objects (`overNewBase` clear), or, with it, a
// new base of the record's size with every node of the source, the base node included, as an
// object above it. Copies take new ids; a copy of the floating object's name keeps the name.
DocRecord* DocDuplicateRecord(DocRecord* record, int overNewBase);
// A new 8-bit mask (type 99) of the image's size with every pixel 255.
ImageHeader* MakeFullMask(const ImageHeader* image);
