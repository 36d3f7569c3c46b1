// The layout of the serialised blocks that go with each page of a file (the native formats keep
// them verbatim): the common head, the document block, the object block and the channel block,
// their kinds, section flags and fixed sizes. Integers little-endian, texts zero-terminated.
#pragma once
#include <cstdint>

// The head of every block: its total size, then its kind (a bare block is the head alone, its
// kind the page's).
inline constexpr uint32_t NB_HEAD_BYTES = 8;
inline constexpr uint32_t NB_KIND_DOCUMENT = 1;
inline constexpr uint32_t NB_KIND_CHANNEL = 2;
inline constexpr uint32_t NB_KIND_OBJECT = 8;

// The formats whose files keep the document block.
inline constexpr int32_t NB_FORMAT_TIFF_FLAVOUR = 1792;
inline constexpr int32_t NB_FORMAT_NATIVE = 1799;

// Document block: the section flags word at offset 8, then the sections of the flags set, in
// the order of this list.
enum : uint32_t {
  NB_DOC_PATHS = 0x1,         // u32 collection count, u32 text length (with its zero), text
  NB_DOC_TONE_CURVES = 0x2,   // the tone-curve block
  NB_DOC_ORIGIN_UNITS = 0x40, // f64 origin x, f64 origin y, i32 unit across, i32 unit down
  NB_DOC_GUIDES = 0x80,       // u32 byte count, the packed guides
  NB_DOC_ORIGIN_UNIT = 0x20,  // i32 0, f64 origin x, f64 origin y, i32 unit (both axes), i32 0
  NB_DOC_BASE_NAME = 0x10,    // the base node's name with its zero
  NB_DOC_TOOL_BLOCK = 0x8,    // the record's 60-byte settings block
  NB_DOC_OBJECT_MODES = 0x100,  // i32 8, i32 mode bit 1, i32 mode bit 2
};
inline constexpr uint32_t NB_DOC_FLAGS_AT = 8;
inline constexpr uint32_t NB_DOC_SECTIONS_AT = 12;
inline constexpr uint32_t NB_TONE_CURVE_BYTES = 8440;
inline constexpr uint32_t NB_ORIGIN_UNITS_BYTES = 24;
inline constexpr uint32_t NB_ORIGIN_UNIT_BYTES = 28;
inline constexpr uint32_t NB_TOOL_BLOCK_BYTES = 60;
inline constexpr uint32_t NB_OBJECT_MODES_BYTES = 12;

// Object block: the 92-byte descriptor from offset 8, then (all formats but the TIFF flavour)
// the section flags word, then the sections text, link texts, tone curves.
inline constexpr uint32_t NB_OBJ_DESCRIPTOR_AT = 8;
inline constexpr uint32_t NB_OBJ_DESCRIPTOR_BYTES = 92;
// Offsets inside the descriptor.
inline constexpr uint32_t NB_OBJ_RECT = 0;  // left, top, right, bottom (top the larger y)
inline constexpr uint32_t NB_OBJ_GROUP = 16;
inline constexpr uint32_t NB_OBJ_EDITABLE = 20;
inline constexpr uint32_t NB_OBJ_VISIBLE = 24;
inline constexpr uint32_t NB_OBJ_SELECTED = 28;
inline constexpr uint32_t NB_OBJ_OPACITY = 32;
inline constexpr uint32_t NB_OBJ_MERGE = 36;
inline constexpr uint32_t NB_OBJ_NAME = 40;
inline constexpr uint32_t NB_OBJ_NAME_BYTES = 44;
inline constexpr uint32_t NB_OBJ_HAS_TEXT = 84;
inline constexpr uint32_t NB_OBJ_FEATHER = 88;  // the mask's feather width (written as 0)
enum : uint32_t {
  NB_OBJ_TONE_CURVES = 0x1,
  NB_OBJ_LINK_TEXTS = 0x2,  // i32 hot-spot shape, link text, alternative text
  NB_OBJ_TEXT = 0x4,        // the text record, then the text as 16-bit codes ended by a 0 code
};
inline constexpr uint32_t NB_TEXT_RECORD_BYTES = 140;
inline constexpr uint32_t NB_TEXT_RECORD_BYTES_FLAVOUR = 76;  // the TIFF flavour's text record

// Channel block: u32 0 the document mask, 1 a mask channel, then the channel's name.
inline constexpr uint32_t NB_CHANNEL_FLAG_AT = 8;
inline constexpr uint32_t NB_CHANNEL_NAME_AT = 12;
