/*
 * Answers questions about a document record by walking its linked object list, and applies small
 * settings such as its name, modified flag and palette. What concerns the owning document goes
 * through the hook table, and only when the record has a document. The untitled counter is the one
 * piece of state kept here; the rest lives in the record. Both memory totals add up nodes through
 * NodeBytes, so a node weighs the same in each.
 */
#include "document/doc_info.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "document/doc_hooks.h"
#include "document/doc_strings.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "document/linked_image.h"
#include "foundation/file_path.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "raster/cache/tile.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"

namespace {

// The program-wide untitled counter; a new untitled name takes the number after it.
std::atomic<int> g_untitled{0};

// The part of a path after its last separator ('/', '\' or ':').
LPCSTR FileNamePart(LPCSTR path) {
  // The result points into the path itself: "C:\a\b.x" gives "b.x", a path without separators
  // gives all of it, and one that ends in a separator gives an empty string.
  LPCSTR name = path;
  for (LPCSTR p = path; *p; ++p) {
    if (*p == '/' || *p == '\\' || *p == ':') name = p + 1;
  }
  return name;
}

// A null image counts as 0 bytes, so optional images can be passed without a check.
int64_t ImageBytes(const ImageHeader* image, int countShared) {
  return image ? TileStorageBytes(image, countShared) : 0;
}

int64_t NodeBytes(const ObjectNode* node) {
  return ImageBytes(node->bitmap, 1) + ImageBytes(node->nodeMask, 1) +
         (node->bitmap ? ImageBytes(node->bitmap->mask, 1) : 0);
}

}  // namespace

// The name is put together in a local buffer and copied over the path only after the extension is
// on, so both early returns leave the path as it was. The counter moves last, so a failed call
// uses up no number.
int DocMakeUntitledName(LPSTR path) {
  char name[RES_STRING_MAX + 16];
  const int number = g_untitled.load() + 1;
  snprintf(name, sizeof name, ResLoadString(DOC_STR_UNTITLED), number);
  char made[DOC_NAME_BYTES];
  const size_t folder = size_t(FileNamePart(path) - path);
  // The sum has to stay below the buffer size to leave room for the terminating zero: a folder
  // part of 10 and a name of 9 characters take 20 bytes.
  if (folder + strlen(name) >= sizeof made) return 0;
  memcpy(made, path, folder);
  strcpy(made + folder, name);
  if (!FileSetExtension(made, ResLoadString(DOC_STR_NATIVE_EXTENSION))) return 0;
  strcpy(path, made);
  g_untitled.fetch_add(1);
  return 1;
}

void DocUndoUntitledNumber() { g_untitled.fetch_sub(1); }

void DocGetFileTitle(const DocRecord* record, LPSTR buffer, int size) {
  lstrcpynA(buffer, FileNamePart(record->fileName), size);
}

void DocSetFileName(DocRecord* record, LPCSTR name) {
  lstrcpynA(record->fileName, name, sizeof record->fileName);
}

void DocSetModified(DocRecord* record, int flag) {
  record->modified = flag;
  // A record without a document still keeps the flag; there is just nobody to tell.
  if (!record->document) return;
  // Changes written into a linked image stay unsaved until its file is written.
  DocHooksOf().setModified(record->document, DocIsModified(record));
  DocHooksOf().setPanelsStale(record->document, flag);
}

int DocIsModified(const DocRecord* record) {
  return record->modified || (record->linkedImage && record->linkedImage->modified);
}

int DocCountObjects(const DocRecord* record) {
  int n = 0;
  for (const ObjectNode* node = record->objects; node; node = node->next) ++n;
  return n;
}

int DocCountEditable(const DocRecord* record) {
  int n = 0;
  // The comparison adds 1 for a nonzero field whatever its value, so the sum stays a count.
  for (const ObjectNode* node = record->objects; node; node = node->next) n += node->editable != 0;
  return n;
}

int DocColorChannelCount(const DocRecord* record) {
  switch (record->colorMode) {
    case DOC_MODE_RGB:
    case DOC_MODE_LAB: return 3;
    case DOC_MODE_CMYK: return 4;
    case DOC_MODE_GRAY:
    case DOC_MODE_BITS:
    case DOC_MODE_PALETTED:
    case DOC_MODE_INKS: return 1;
    default: return -1;
  }
}

ObjectNode* DocFindNodeById(const DocRecord* record, int32_t id) {
  for (ObjectNode* node = record->objects; node; node = node->next) {
    if (node->id == id) return node;
  }
  return nullptr;
}

PaletteRec* DocSetPalette(DocRecord* record, PaletteRec* palette) {
  PaletteRec* previous = record->palette;
  record->palette = palette;
  for (ObjectNode* node = record->objects; node; node = node->next) {
    if (!node->bitmap) continue;
    node->bitmap->palette = palette;
    // The palette is shared between the record and the bitmaps; the flag marks it as not the
    // bitmap's own.
    node->bitmap->flags |= IMG_FLAG_PALETTE_NOT_OWNED;
  }
  if (palette) PalSetLookupMode(palette, PAL_LOOKUP_INVERSE_MAP);
  return previous;
}

int DocRefreshScreenPalette(DocRecord*) { return 0; }

int64_t DocMemoryUse(const DocRecord* record) {
  if (!record) return 0;
  int64_t bytes = 1000;
  for (const ObjectNode* node = record->objects; node; node = node->next) bytes += NodeBytes(node);
  return bytes + ImageBytes(record->mask, 1) + ImageBytes(record->composite, 0) +
         ImageBytes(record->compositeMask, 0);
}

int64_t DocObjectsMemoryUse(const DocRecord* record) {
  int64_t bytes = 0;
  if (!record || !record->objects) return 0;
  // Starts at the second node because the first is the base; a record with a base alone gives 0.
  for (const ObjectNode* node = record->objects->next; node; node = node->next) {
    bytes += NodeBytes(node);
  }
  return bytes;
}

int DocObjectModes(const DocRecord* record) {
  return record && record->document ? DocHooksOf().objectModeFlags(record->document) : 0;
}
