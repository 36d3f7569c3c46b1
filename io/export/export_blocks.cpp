/*
 * Lays out the native blocks that carry a document's, a channel's or an object's data, and the
 * table that lists channel pages. Each block function works in two passes: it first adds up the
 * size and flags of the sections present, then NewBlock allocates that size and a BlockWriter
 * fills it in the same order. Both passes must agree, section by section, since the writer has no
 * end to check against. The caller owns what is returned; null means that memory ran out.
 */
#include "io/export/export_blocks.h"

#include <algorithm>
#include <cstring>

#include "document/doc_types.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "io/filter/filter_request.h"
#include "io/filter/native_blocks.h"
#include "platform/base/bytes.h"

namespace {

// Fields written one after another into a zero-filled block.
struct BlockWriter {
  uint8_t* block;
  uint32_t at;
  void U32(uint32_t value) {
    LePutU32(block + at, value);
    at += 4;
  }
  void I32(int32_t value) { U32(uint32_t(value)); }
  // The low half goes first, so the eight bytes are little-endian throughout: 1.0 is written as
  // the word 0, then 0x3FF00000.
  void F64(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    U32(uint32_t(bits));
    U32(uint32_t(bits >> 32));
  }
  void Bytes(const void* bytes, uint32_t count) {
    // With a count of 0 the source may be null, which memcpy does not allow.
    if (count) std::memcpy(block + at, bytes, count);
    at += count;
  }
  void Text(const char* text) { Bytes(text, uint32_t(std::strlen(text)) + 1); }
  void Codes(const uint16_t* codes, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i, at += 2) LePutU16(block + at, codes[i]);
  }
};

// The block starts out zeroed, and the writers rely on it: bytes they skip, such as the rest of a
// name field, read as zero.
uint8_t* NewBlock(uint32_t size, uint32_t kind) {
  auto* block = static_cast<uint8_t*>(MemCalloc(1, size));
  if (block == nullptr) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return nullptr;
  }
  LePutU32(block + NB_SIZE_AT, size);
  LePutU32(block + NB_KIND_AT, kind);
  return block;
}

uint32_t TextBytes(const char* text) { return uint32_t(std::strlen(text)) + 1; }

// The number of codes of a node's text with its terminating zero.
uint32_t CodeCount(const uint16_t* codes) {
  uint32_t n = 0;
  while (codes[n]) ++n;
  return n + 1;
}

bool HasText(const ObjectNode* node) { return node->textStyle && node->textCodes; }
bool HasLink(const ObjectNode* node) { return node->linkUrl && node->linkUrl[0]; }

// The node's text record as the block carries it: the style block, cut or zero-padded, with
// the three text words the node keeps beside it.
void TextRecord(const ObjectNode* node, uint8_t out[NB_TEXT_RECORD_BYTES]) {
  std::memset(out, 0, NB_TEXT_RECORD_BYTES);
  const uint32_t kept = uint32_t(std::clamp<int32_t>(node->textStyleBytes, 0, NB_TEXT_RECORD_BYTES));
  std::memcpy(out, node->textStyle, kept);
  // These words go in after the style copy, so they replace whatever the style block held at their
  // places.
  LePutU32(out + NB_TEXT_WORD_SECOND_AT, uint32_t(node->textValue1));
  LePutU32(out + NB_TEXT_WORD_THIRD_AT, uint32_t(node->textValue2));
  LePutU32(out + NB_TEXT_WORD_FIRST_AT, uint32_t(node->textFlag));
}

}  // namespace

void* ExportBareBlock(uint32_t kind) { return NewBlock(NB_HEAD_BYTES, kind); }

void* ExportDocumentBlock(int32_t formatId, const DocRecord* record,
                          const ExportDocumentSections& s) {
  const bool native = formatId == NB_FORMAT_NATIVE;
  const char* paths = s.pathText ? s.pathText : "";
  const ExportDocumentLayout* doc = s.document;
  const char* baseName = record->objects ? record->objects->name : "";
  const uint8_t noGuides[4] = {};
  const uint8_t* guides = s.guides ? s.guides : noGuides;
  // Without guides the section still carries four zero bytes, so its length word is 4, not 0.
  const uint32_t guideBytes = s.guides ? s.guideBytes : sizeof noGuides;
  const bool settings = LeGetU32(record->toolBlock + NB_SETTINGS_IN_USE_AT) != 0;

  // The sections present and the size they take.
  uint32_t flags = NB_DOC_PATHS | NB_DOC_BASE_NAME;
  // The 4 is the flags word and the 8 the path count and path text length. Both texts are present
  // even when empty, each then taking one byte for its zero.
  uint32_t size = NB_DOC_FLAGS_AT + 4 + 8 + TextBytes(paths) + TextBytes(baseName);
  if (s.toneCurves) {
    flags |= NB_DOC_TONE_CURVES;
    size += NB_TONE_BYTES;
  }
  // Only these two formats carry a layout, each in its own shape; for any other format the
  // document adds just its object modes.
  if (doc && native) {
    flags |= NB_DOC_LAYOUT | NB_DOC_GUIDES;
    size += NB_LAYOUT_BYTES + 4 + guideBytes;
  } else if (doc && formatId == NB_FORMAT_OWN_TIFF) {
    flags |= NB_DOC_LAYOUT_TIFF;
    size += NB_LAYOUT_TIFF_BYTES;
  }
  if (settings) {
    flags |= NB_DOC_SETTINGS;
    size += NB_SETTINGS_BYTES;
  }
  if (doc) {
    flags |= NB_DOC_OBJECT_MODES;
    size += NB_OBJECT_MODES_BYTES;
  }

  uint8_t* block = NewBlock(size, NB_KIND_DOCUMENT);
  if (block == nullptr) return nullptr;
  BlockWriter w{block, NB_DOC_FLAGS_AT};
  w.U32(flags);
  w.U32(s.pathCount);
  w.U32(TextBytes(paths));
  w.Text(paths);
  // From here the flags decide what is written, so a section appears exactly when its size was
  // counted; the layout and mode flags also imply that doc is not null.
  if (flags & NB_DOC_TONE_CURVES) w.Bytes(s.toneCurves, NB_TONE_BYTES);
  if (flags & NB_DOC_LAYOUT) {
    w.F64(doc->origin[0]);
    w.F64(doc->origin[1]);
    w.I32(doc->units[0]);
    w.I32(doc->units[1]);
    w.U32(guideBytes);
    w.Bytes(guides, guideBytes);
  }
  if (flags & NB_DOC_LAYOUT_TIFF) {
    w.I32(0);
    w.F64(doc->origin[0]);
    w.F64(doc->origin[1]);
    w.I32(doc->units[0]);
    w.I32(0);
  }
  w.Text(baseName);
  if (flags & NB_DOC_SETTINGS) w.Bytes(record->toolBlock, NB_SETTINGS_BYTES);
  if (flags & NB_DOC_OBJECT_MODES) {
    w.I32(8);
    w.I32(doc->objectModes & DOC_OBJECTS_SELECT_VISIBLE);
    w.I32(doc->objectModes & DOC_OBJECTS_WHOLE);
  }
  return block;
}

void* ExportChannelBlock(const char* name) {
  // A null name stands for the mask and adds no text; an empty name is still a named channel, with
  // one byte of text.
  const uint32_t size = NB_CHANNEL_NAME_AT + (name ? TextBytes(name) : 0);
  uint8_t* block = NewBlock(size, NB_KIND_CHANNEL);
  if (block == nullptr) return nullptr;
  BlockWriter w{block, NB_CHANNEL_WHICH_AT};
  w.U32(name ? NB_CHANNEL_NAMED : NB_CHANNEL_MASK);
  if (name) w.Text(name);
  return block;
}

void* ExportObjectBlock(int32_t formatId, const ObjectNode* node, const uint8_t* toneCurves) {
  const bool tiff = formatId == NB_FORMAT_OWN_TIFF;
  // The own TIFF takes a text record of its own length, cut from the start of the full one that
  // TextRecord builds.
  const uint32_t recordBytes = tiff ? NB_TEXT_RECORD_TIFF_BYTES : NB_TEXT_RECORD_BYTES;
  const uint32_t codes = HasText(node) ? CodeCount(node->textCodes) : 0;
  const char* alt = node->linkAltText ? node->linkAltText : "";

  // The sections present and the size they take; the own TIFF's size counts the links and
  // curves it does not write.
  uint32_t flags = 0;
  uint32_t size = tiff ? NB_OBJ_HEAD_TIFF_BYTES : NB_OBJ_HEAD_BYTES;
  if (HasText(node)) {
    flags |= NB_OBJ_TEXT;
    size += recordBytes + 2 * codes;
  }
  if (HasLink(node)) {
    flags |= NB_OBJ_LINKS;
    size += 4 + TextBytes(node->linkUrl) + TextBytes(alt);
  }
  if (toneCurves) {
    flags |= NB_OBJ_TONE_CURVES;
    size += NB_TONE_BYTES;
  }

  uint8_t* block = NewBlock(size, NB_KIND_OBJECT);
  if (block == nullptr) return nullptr;
  BlockWriter w{block, NB_OBJ_RECT_AT};
  w.I32(node->rect.x0);
  w.I32(node->rect.top);
  w.I32(node->rect.x1);
  w.I32(node->rect.bottom);
  w.I32(node->groupId);
  w.I32(node->editable);
  w.I32(node->visible);
  w.I32(node->selected);
  w.I32(node->opacity);
  w.I32(node->mergeMode);
  // Copies at most one byte less than the smaller of the two name sizes, so a zero from the
  // cleared block always ends the name.
  w.Bytes(node->name, uint32_t(strnlen(node->name, std::min<size_t>(NODE_NAME_BYTES, NB_OBJ_NAME_BYTES) - 1)));
  // The name field has a fixed width: whatever the name's length, the next field starts at its set
  // place.
  w.at = NB_OBJ_HAS_TEXT_AT;
  w.I32(HasText(node) ? 1 : 0);
  w.I32(0);  // the feather width of the mask
  // The own TIFF's head has no flags word; there the has-text word alone tells whether a text
  // record follows.
  if (!tiff) w.U32(flags);
  if (flags & NB_OBJ_TEXT) {
    uint8_t record[NB_TEXT_RECORD_BYTES];
    TextRecord(node, record);
    w.Bytes(record, recordBytes);
    w.Codes(node->textCodes, codes);
  }
  // Bytes counted for links and curves stay zero at the end of the block, and its size word
  // includes them.
  if (tiff) return block;
  if (flags & NB_OBJ_LINKS) {
    w.I32(node->hotSpotShape);
    w.Text(node->linkUrl);
    w.Text(alt);
  }
  if (flags & NB_OBJ_TONE_CURVES) w.Bytes(toneCurves, NB_TONE_BYTES);
  return block;
}

FilterSubItem* ExportChannelTable(int32_t count, int32_t firstPage) {
  // At least one entry is allocated, so a count of 0 still gives a table and null is left to mean
  // failure.
  auto* table = static_cast<FilterSubItem*>(MemCalloc(size_t(std::max(count, 1)), sizeof(FilterSubItem)));
  if (table == nullptr) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return nullptr;
  }
  // Pages run on from the first: a count of 3 from page 2 lists pages 2, 3 and 4.
  for (int32_t i = 0; i < count; ++i) table[i] = {firstPage + i, int32_t(NB_KIND_CHANNEL)};
  return table;
}
