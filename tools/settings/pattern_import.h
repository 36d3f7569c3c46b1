// Full-colour pattern images: files read through the filter layer into image objects, the
// images kept in temporary storage for the pattern source records, the records' copy and free,
// and the loads of the full-colour pattern list's entries.
#pragma once
#include <cstdint>

#include "foundation/temp_storage.h"
#include "platform/base/types.h"
#include "tools/settings/fill_records.h"

struct FillDesc;
struct ImageRef;

// A new temporary block holding the image (its one reference taken over); 0 when no block can
// be made, the reference then released.
TEMPID PatternImageStore(ImageRef* image);
// The image a block of PatternImageStore holds (not a new reference); null for any other block.
ImageRef* PatternImageOf(TEMPID block);
// One more reference to the block and its image; 0 for a block that holds no image.
TEMPID PatternImageAddRef(TEMPID block);
// Drops one reference to the block and its image.
void PatternImageFree(TEMPID block);

// A copy with a file record and image references of its own; 0 when memory runs out (the copy
// then holds no file and no image).
int BitmapFillParamsCopy(BitmapFillParams* dest, const BitmapFillParams* source);
// Releases the images and the file record; the tile values stay.
void BitmapFillParamsFree(BitmapFillParams* params);

// The file read as an image object through the filter layer, asking the format's questions
// when `interactive` is set; null when the file is missing or cannot be read.
ImageRef* BitmapImportFile(const char* path, int interactive);
// Reads the file quietly into a new temporary block that replaces the record's own. The new
// block, or 0 with the record unchanged.
TEMPID BitmapImportByName(BitmapFillParams* params, const char* fileName);

// The image of the list's entry, read quietly; null for an entry that is missing or unreadable.
ImageRef* PatternFileLoad(int index);
// The current entry's image into *image (null when it cannot be read) and its full path into
// `path` (`size` bytes; empty when there is none). Answers `path`.
char* PatternFileLoadCurrent(ImageRef** image, char* path, int size);
// Frees what the record held, sets its defaults and gives it the current entry's image in a
// new temporary block; the entry's path goes to `path` (`size` bytes).
void PatternSourceLoadCurrent(BitmapFillParams* params, char* path, int size);

// Import modes.
enum : int {
  PATTERN_IMPORT_PICTURE = 0,
  PATTERN_IMPORT_VECTOR = 1,  // into an exchange metafile: not offered yet
};

// Reads a file for a pattern of the description's kind. With `ask` 1 (or 2 and an empty path)
// the open dialog chooses the file first, from `path` (MAX_PATH bytes), which receives the
// choice. A picture goes to *image. 1, or 0 when nothing was chosen or read.
int PatternImportFile(int mode, const FillDesc* desc, char* path, int ask, HWND owner,
                      ImageRef** image);

// Stops the filter layer the imports started; the fill module's last user calls it.
void PatternImportShutdown();
