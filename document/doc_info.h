// What a record answers of itself and its small settings: names, the modified flag, counts of
// its objects, its palette, the memory its images take and the owning document's object modes.
// Below the record's creation (doc_record.h): every part of the engine may call them.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct DocRecord;
struct ObjectNode;
struct PaletteRec;

// Naming.

// Replaces the file-name part of `path` (a DOC_NAME_BYTES buffer) with the next untitled name
// and the native extension; 0, with the path unchanged and no number taken, when it does not fit.
int DocMakeUntitledName(LPSTR path);
// Steps the untitled counter back once: the document that took the number was not kept.
void DocUndoUntitledNumber();
// The file-name part of the record's file name as it stands (names differ by case here), cut
// to `size`.
void DocGetFileTitle(const DocRecord* record, LPSTR buffer, int size);
// Copies the name into the record's file name, cut on a character boundary when too long.
void DocSetFileName(DocRecord* record, LPCSTR name);

// The modified flag: stored, and handed to the owning document's modified flag and its
// panel refresh.
void DocSetModified(DocRecord* record, int flag);
int DocIsModified(const DocRecord* record);

// Counts and simple queries.
int DocCountObjects(const DocRecord* record);  // base node included
int DocCountEditable(const DocRecord* record);
// 3 for colour modes 1 and 7, 4 for 5, 1 for 2, 3, 4 and 6, -1 for any other.
int DocColorChannelCount(const DocRecord* record);
ObjectNode* DocFindNodeById(const DocRecord* record, int32_t id);
// Makes the palette the record's and every node bitmap's (not owned by them), with its inverse
// colour map; answers the previous one, which the caller frees.
PaletteRec* DocSetPalette(DocRecord* record, PaletteRec* palette);
// After the palette changed: the display palette of a palette screen made anew. The screens of
// this system show true colour, so there is nothing to do: 0.
int DocRefreshScreenPalette(DocRecord* record);

// Resident bytes of the record's images: 1000 plus every node's bitmap, mask and attached mask
// image (the record's mask counts again for each bitmap it is attached to), the record's mask,
// the composite and its mask; 0 for no record. The objects' share counts the nodes above the
// base only, without the 1000 and the record's own images.
int64_t DocMemoryUse(const DocRecord* record);
int64_t DocObjectsMemoryUse(const DocRecord* record);

// The object mode bits of the owning document; 0 without one.
int DocObjectModes(const DocRecord* record);
