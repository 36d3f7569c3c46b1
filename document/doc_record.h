// The document record: everything of one image document that is not window or command state:
// the object list (base node first), the floating object, the 8-bit mask and its caches, the
// composite and its dirty rect, the preview, the file name and format, colour mode, size,
// resolution and palette, the edit and display modes, and the link to the owning document.
// Records also live without a document (clipboard and undo copies, records for export); every
// operation accepts such a record and skips what needs the document. The record owns every node
// of its lists, the mask and every cache image, the palette, the path collection list and all
// texts; it is made by DocCreate, DocCreateFromNode or DocFromBitmap (or zero-filled by the
// selection copies) and freed only by DocFree.
#pragma once
#include <cstdint>

#include "foundation/temp_storage.h"
#include "platform/base/types.h"
#include "raster/rect.h"

class CImageDocument;
class CImageView;
class CObList;
class CPathCollection;
struct DocDisplayState;
struct FrameSeq;
struct ImageHeader;
struct LinkedImage;
struct MaskChannel;
struct ObjectNode;
struct PaletteRec;
struct ToneCurves;

inline constexpr int DOC_NAME_BYTES = 260;
inline constexpr int16_t DOC_FORMAT_NATIVE = 1799;  // the program's own file format
inline constexpr int16_t DOC_FORMAT_DEFAULT = -2;   // the format flag that asks for it
inline constexpr int32_t DOC_PATHS_SHOWN = 351;     // the path display option
inline constexpr int DOC_TOOL_BLOCK_BYTES = 60;

// Bits of the owning document's object modes.
inline constexpr int DOC_OBJECTS_SELECT_VISIBLE = 1;  // visible objects selectable, one editable
inline constexpr int DOC_OBJECTS_WHOLE = 2;           // edits work on whole objects

// The undo checkpoint slot of the command layer: whether a checkpoint was saved, and the
// temporary-storage block that holds its file.
struct DocCheckpoint {
  int32_t used;
  TEMPID block;
};

struct DocRecord {
  ObjectNode* ownList;    // the real list; differs from `objects` in edit modes 1 and 4
  ObjectNode* objects;    // the base node, then the objects from bottom to top
  ObjectNode* spareList;  // duplicates made in place and replacement nodes
  ObjectNode* floating;   // a selection lifted off the image, outside `objects`
  ImageHeader* mask;      // 8-bit, document size; null: everything editable
  RectL maskBounds;       // holds the mask's non-zero pixels; empty: none
  ImageHeader* savedMask;
  RectL savedMaskBounds;
  ImageHeader* maskOutline;  // 1-bit: the mask at the display threshold
  MaskChannel* maskChannels;
  ImageHeader* composite;
  int32_t compositeScope;      // 1 the editable objects, 0 the visible ones
  ImageHeader* compositeMask;  // copy of the topmost editable object's mask in object mode
  RectL dirty;                 // what of the composite is out of date
  char fileName[DOC_NAME_BYTES];
  int16_t formatId;
  uint16_t formatOptions;
  int16_t colorMode;          // DOC_MODE_*
  int16_t originalColorMode;  // set with colorMode when the record is made
  int32_t width;
  int32_t height;
  int32_t xResolution;  // dots per 1000 m, as images keep them
  int32_t yResolution;
  int32_t rowBytes;
  int16_t bitsPerPixel;
  int16_t planes;
  PaletteRec* palette;   // colour modes 4 and 6 only
  int16_t editMode;      // DOC_EDIT_*
  int16_t displayMode;   // DOC_SHOW_* bits
  int16_t shownChannel;  // -1: all channels
  DocDisplayState* displayState;
  DocCheckpoint* checkpoint;
  LinkedImage* linkedImage;
  int32_t modified;
  int32_t savedToFile;
  int32_t saveFailed;
  CImageDocument* document;  // null for a free record
  PaletteRec* screenPalette;
  HPALETTE screenPaletteHandle;
  FrameSeq* frames;
  CObList* pathCollections;
  CPathCollection* currentPaths;
  int32_t currentPathIndex;  // -1: none
  int32_t pathDisplayMode;
  char* formatDetailText;  // MemAlloc texts
  char* formatNameText;
  char* formatText3;
  char* formatText4;
  ToneCurves* toneCurves;
  int32_t printBlock;
  uint8_t toolBlock[DOC_TOOL_BLOCK_BYTES];
  ImageHeader* parkedMask;
  ImageHeader* parkedOutline;
  ImageHeader* preview;  // at most 160 pixels on its longer side
  RectL previewDirty;
  int32_t freeing;  // set while DocFree runs on the record
};

// Creation and freeing.

// A new record of a new base image in the paper colour, or null (reported). `name` may be null;
// a format flag of DOC_FORMAT_DEFAULT gives the native format, any other flag is the format id.
// The palette is kept (and owned) only for colour modes 4 and 6; the record takes no linked
// image yet.
DocRecord* DocCreate(LPCSTR name, int formatFlag, uint16_t formatOptions, int colorMode,
                     int originalColorMode, int32_t width, int32_t height, int bitsPerPixel,
                     int planes, int32_t rowBytes, int32_t xResolution, int32_t yResolution,
                     PaletteRec* palette, LinkedImage* linkedImage);

// A new record around the node, which becomes its base node; null for a missing node or bitmap.
// The colour mode follows the bitmap's type (1 -> 1, 3 -> 5, 5 -> 2, 6 -> 3, 10 and 99 -> 4,
// 11 -> 7); any other type frees the node and answers null.
DocRecord* DocCreateFromNode(ObjectNode* node);

// DocCreateFromNode of a node made for the image: the record takes the image over (on failure
// too, except when the node itself cannot be made).
DocRecord* DocFromBitmap(ImageHeader* image);

// Frees the record with everything it owns and nulls the pointer; 1. A DocFree of the same
// record reached while it runs (through the tool abort it starts with) returns at once.
int DocFree(DocRecord** record);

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

// Resident bytes of the record's images: 1000 plus every node's bitmap, mask and attached mask
// image (the record's mask counts again for each bitmap it is attached to), the record's mask,
// the composite and its mask; 0 for no record. The objects' share counts the nodes above the
// base only, without the 1000 and the record's own images.
int64_t DocMemoryUse(const DocRecord* record);
int64_t DocObjectsMemoryUse(const DocRecord* record);

// The object mode bits of the owning document; 0 without one.
int DocObjectModes(const DocRecord* record);
