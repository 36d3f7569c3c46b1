// What a paste reads from the clipboard: the program's own clipboard record while its data owns
// the clipboard, else the objects another copy of the program offers in its own format, else
// the picture other programs offer as CF_DIB (a device bitmap given as
// CF_BITMAP reaches it as the CF_DIB the clipboard makes of it), else their text, which the
// text tool lays out, else an enhanced metafile the program holds, rasterised. Bitmaps, text
// and metafiles from outside are checked against the block they come in before anything is
// made of them. What the readers return is the caller's; none of them adds anything to the
// target record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/types.h"

class IDataObject;
struct DocRecord;
struct ImageHeader;
struct ObjectNode;
struct ToolState;

// The clipboard holds something a paste can read.
bool ClipHasImage();

// A new image of the packed DIB in its own type (1-bit, grey, paletted, 24-bit; 16- and 32-bit
// bitmaps as 24-bit), at its resolution. Null for a bitmap that is compressed, does not fit its
// `bytes` or has no such type; an image too large for memory shows error 2039, one that cannot
// be read error 2015, lack of memory is reported.
ImageHeader* ImageFromDib(const void* dib, size_t bytes);
// A node of the image (taken over) with a full mask and merge mode 0; null when the node or the
// mask cannot be made (the image freed).
ObjectNode* NodeFromPastedImage(ImageHeader* image);
// A node of the clipboard's CF_DIB; null when there is none or it cannot be read.
ObjectNode* PasteReadDib(const IDataObject& clip);

// Reads the first format that gives something, in the program's order: its own clipboard
// record while its data owns the clipboard and the data is not `dropped` (a copy of the record,
// over a new base with `whole`), else the objects in the program's own format, then CF_DIB, then CF_TEXT: a text object for the target, or without target a new
// record of the text's size holding it, laid out with the text tool's settings in
// `textState` (null: the program's), its codes into `textRead` when given; then
// CF_ENHMETAFILE. Sets exactly one
// of `record` and `node`, or neither when nothing could be read; 1.
int PasteFromDataObject(const IDataObject& clip, int dropped, DocRecord* target,
                        DocRecord** record, ObjectNode** node, int whole,
                        const ToolState* textState = nullptr,
                        std::vector<uint16_t>* textRead = nullptr);
