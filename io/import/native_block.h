// The document block of the native formats read back into a new record: the base node's name,
// the record's settings block, its tone curves (which make it multi-ink), and, when the owner's
// document is to take them, the ruler origin, measuring units, guides and object modes. Path
// collections are checked for their size and passed over.
#pragma once
#include <cstdint>
#include <string>

#include "io/filter/native_blocks.h"

struct DocRecord;
struct FilterRequest;

// What a document block holds, each section read only when the block holds it whole.
struct NativeDocBlock {
  uint32_t sections;  // the flags of the sections read whole
  double originX, originY;
  int32_t unitX, unitY;
  std::string baseName;
  uint8_t toolBlock[NB_SETTINGS_BYTES];
  int32_t objectModes;
  const uint8_t* toneCurves;  // the packed set inside the block
  const uint8_t* guides;      // the packed guides inside the block, `guideBytes` long
  uint32_t guideBytes;
  bool damaged;  // a section ran past the block: it and those after it were left out
};
// The sections of the block (null: none); false for no block at all.
bool NativeDocBlockRead(const void* block, NativeDocBlock* out);

// Applies the request's document block to the record; the document settings only with an
// owner that has a document and `applySettings`. 1, or 0 when the request holds no block or
// the record cannot take its tone curves.
int ImportApplyNativeBlock(DocRecord* owner, DocRecord* record, FilterRequest* request,
                           int applySettings);
