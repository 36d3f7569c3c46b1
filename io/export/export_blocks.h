// The serialised blocks an export hands to the format module with each image: the bare block,
// the document block of the native formats, the channel block and the object block, written
// field by field in little-endian order, and the channel table of the base image. Each block
// is a new zero-filled MemAlloc block that the caller frees; null (reported, code 1000) when
// memory runs out.
#pragma once
#include <cstdint>

struct DocRecord;
struct FilterSubItem;
struct ObjectNode;

// What the owning document adds to the document block: ruler origin, measuring units and
// object modes.
struct ExportDocumentLayout {
  double origin[2];
  int32_t units[2];
  int32_t objectModes;
};

// The document block's sections that do not come from the record itself.
struct ExportDocumentSections {
  uint32_t pathCount;
  const char* pathText;             // the path collections as text; null as ""
  const uint8_t* toneCurves;        // the packed tone-curve set (NB_TONE_BYTES), or null
  const uint8_t* guides;            // the packed guides (a count, then the records), or null
  uint32_t guideBytes;              // null guides are packed as a count of 0
  const ExportDocumentLayout* document;  // null without an owning document
};

// {8, kind}.
void* ExportBareBlock(uint32_t kind);
// The document block of the record for format 1792 or 1799.
void* ExportDocumentBlock(int32_t formatId, const DocRecord* record,
                          const ExportDocumentSections& sections);
// The channel block of the document mask (name null) or of a named mask channel.
void* ExportChannelBlock(const char* name);
// The object block of the node for the format; `toneCurves` (NB_TONE_BYTES or null) goes with
// the first object of a node list.
void* ExportObjectBlock(int32_t formatId, const ObjectNode* node, const uint8_t* toneCurves);
// `count` entries {page, 2} for the extra channels, numbered from `firstPage` as they go out.
FilterSubItem* ExportChannelTable(int32_t count, int32_t firstPage);
