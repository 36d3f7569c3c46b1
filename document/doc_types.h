// The records of the document engine: the document record, its object nodes, its display state
// and its undo checkpoint slot, with the constants of their fields. Records only: what works on
// them is declared by doc_record.h, doc_info.h, object_node.h and the files they point to.
#pragma once
#include <cstdint>

#include "foundation/temp_storage.h"
#include "platform/base/types.h"
#include "raster/rect.h"

class CImageDocument;
class CObList;
class CPathCollection;
struct DocDisplayState;
struct FrameSeq;
struct ImageHeader;
struct LinkedImage;
struct MaskChannel;
struct ObjectNode;
struct PaletteRec;
struct ToneCurveSet;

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

// Everything of one image document that is not window or command state: the object list
// (base node first), the floating object, the 8-bit mask and its caches, the composite and its
// dirty rect, the preview, the file name and format, colour mode, size, resolution and palette,
// the edit and display modes, and the link to the owning document. It owns every node of its
// lists, the mask and every cache image, the palette, the path collection list and all texts.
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
  ToneCurveSet* toneCurves;  // the inks of colour mode 6
  int32_t printBlock;  // temporary storage id of the EPS body cached for one print job; 0 none
  uint8_t toolBlock[DOC_TOOL_BLOCK_BYTES];
  ImageHeader* parkedMask;
  ImageHeader* parkedOutline;
  ImageHeader* preview;  // at most 160 pixels on its longer side
  RectL previewDirty;
  int32_t freeing;  // set while DocFree runs on the record
};

inline constexpr int NODE_NAME_BYTES = 40;

// One layer of a record: a bitmap placed at a rect of the document with an optional 8-bit mask.
// The nodes of a record form a doubly linked list from the base node up; a group is a run of
// consecutive nodes with one group id. A node owns its bitmap, mask, full-colour bitmap,
// thumbnail and texts.
struct ObjectNode {
  ImageHeader* bitmap;
  ImageHeader* nodeMask;   // 8-bit, the bitmap's size: 0 outside the object; null: all inside
  RectL rect;              // where the bitmap lies in the document, of the bitmap's size
  ObjectNode* prev;        // the node below
  ObjectNode* next;        // the node above
  ImageHeader* fullColor;  // while one channel is shown alone: the colour bitmap
  int32_t id;              // unique in the program run
  int32_t groupId;         // the id of its own when alone
  int32_t editable;
  int32_t visible;
  int32_t selected;
  int32_t isOriginal;  // its copy is being dragged and will be merged back into it
  int16_t opacity;     // percent
  int32_t mergeMode;
  char name[NODE_NAME_BYTES];
  void* textStyle;  // text objects: the text tool's style block (MemAlloc), copied whole
  int32_t textStyleBytes;
  uint16_t* textCodes;  // the text, 0-terminated; present exactly when textStyle is
  int32_t textFlag;
  int32_t textValue1;
  int32_t textValue2;
  char* linkUrl;  // MemAlloc texts; no URL: no hot spot
  char* linkAltText;
  int32_t hotSpotShape;  // 1 rect, 3 circle, 0 or 2 polygon from the mask
  ImageHeader* thumbnail;
  RectL box;  // the visible pixels (mask non-zero) in the document, inside rect
};

// The record's display and iteration state, one per record.
struct DocDisplayState {
  int32_t coverageOff;  // editable objects carry no coverage records
  DocRecord* record;
  ObjectNode* iterNode;
  RectL iterArea;
  POINT savedImageOrigin;
  POINT savedDeviceOrigin;
  ObjectNode* currentObject;  // the node last made not editable, else the base node
  int32_t savedObjectModes;
};
