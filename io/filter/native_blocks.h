// The serialised blocks that travel with the pages of the native formats: their kinds, section
// flags, fixed sizes and field offsets, shared by the side that writes them and the side that
// reads them back. Every integer in a block is little-endian; a block begins with its total
// size and its kind (32 bits each).
#pragma once
#include <cstdint>

#include "color/tone_curve_files.h"

inline constexpr int32_t NB_FORMAT_NATIVE = 1799;
inline constexpr int32_t NB_FORMAT_OWN_TIFF = 1792;

// The common head; a bare block is the head alone, with the page kind as its kind.
inline constexpr uint32_t NB_HEAD_BYTES = 8;
inline constexpr uint32_t NB_SIZE_AT = 0;
inline constexpr uint32_t NB_KIND_AT = 4;
inline constexpr uint32_t NB_KIND_DOCUMENT = 1;
inline constexpr uint32_t NB_KIND_CHANNEL = 2;
inline constexpr uint32_t NB_KIND_OBJECT = 8;

// Document block: the section flags at 8, then the sections of the set flags in this order:
// paths, tone curves, layout (native), guides (native), layout (own TIFF), base name,
// settings, object modes.
inline constexpr uint32_t NB_DOC_FLAGS_AT = 8;
inline constexpr uint32_t NB_DOC_PATHS = 0x1;          // u32 count, u32 text length, text + 0
inline constexpr uint32_t NB_DOC_TONE_CURVES = 0x2;    // NB_TONE_BYTES
inline constexpr uint32_t NB_DOC_SETTINGS = 0x8;       // NB_SETTINGS_BYTES
inline constexpr uint32_t NB_DOC_BASE_NAME = 0x10;     // text + 0
inline constexpr uint32_t NB_DOC_LAYOUT_TIFF = 0x20;   // i32 0, f64 x, f64 y, i32 unit, i32 0
inline constexpr uint32_t NB_DOC_LAYOUT = 0x40;        // f64 x, f64 y, i32 unit x, i32 unit y
inline constexpr uint32_t NB_DOC_GUIDES = 0x80;        // u32 byte count, the packed guides
inline constexpr uint32_t NB_DOC_OBJECT_MODES = 0x100;  // i32 8, i32 modes & 1, i32 modes & 2
inline constexpr uint32_t NB_LAYOUT_BYTES = 24;
inline constexpr uint32_t NB_LAYOUT_TIFF_BYTES = 28;
inline constexpr uint32_t NB_OBJECT_MODES_BYTES = 12;
inline constexpr uint32_t NB_SETTINGS_BYTES = 60;
inline constexpr uint32_t NB_SETTINGS_IN_USE_AT = 24;  // the settings' word that says they are set
inline constexpr uint32_t NB_GUIDE_RECORD_BYTES = 16;  // after the packed guides' u32 count

// Channel block: 0 the document mask (12 bytes), 1 a mask channel followed by its name + 0.
inline constexpr uint32_t NB_CHANNEL_WHICH_AT = 8;
inline constexpr uint32_t NB_CHANNEL_NAME_AT = 12;
inline constexpr uint32_t NB_CHANNEL_MASK = 0;
inline constexpr uint32_t NB_CHANNEL_NAMED = 1;

// Object block: the 92-byte descriptor from 8, the section flags (not in the own TIFF's blocks),
// then the text, link and tone-curve sections of the set flags.
inline constexpr uint32_t NB_OBJ_RECT_AT = 8;  // left, top, right, bottom (top the larger y)
inline constexpr uint32_t NB_OBJ_GROUP_AT = 24;
inline constexpr uint32_t NB_OBJ_EDITABLE_AT = 28;
inline constexpr uint32_t NB_OBJ_VISIBLE_AT = 32;
inline constexpr uint32_t NB_OBJ_SELECTED_AT = 36;
inline constexpr uint32_t NB_OBJ_OPACITY_AT = 40;
inline constexpr uint32_t NB_OBJ_MERGE_AT = 44;
inline constexpr uint32_t NB_OBJ_NAME_AT = 48;
inline constexpr uint32_t NB_OBJ_NAME_BYTES = 44;
inline constexpr uint32_t NB_OBJ_HAS_TEXT_AT = 92;
inline constexpr uint32_t NB_OBJ_FEATHER_AT = 96;
inline constexpr uint32_t NB_OBJ_FLAGS_AT = 100;
inline constexpr uint32_t NB_OBJ_DESCRIPTOR_BYTES = 92;
inline constexpr uint32_t NB_OBJ_HEAD_BYTES = 104;
inline constexpr uint32_t NB_OBJ_HEAD_TIFF_BYTES = 100;
inline constexpr uint32_t NB_OBJ_TONE_CURVES = 0x1;
inline constexpr uint32_t NB_OBJ_LINKS = 0x2;  // i32 hot-spot shape, URL + 0, alternative + 0
inline constexpr uint32_t NB_OBJ_TEXT = 0x4;   // the text record, then the 16-bit codes
// The text section: the text record, then the text's 16-bit codes with the terminating zero.
inline constexpr uint32_t NB_TEXT_RECORD_BYTES = 140;
inline constexpr uint32_t NB_TEXT_RECORD_TIFF_BYTES = 76;
inline constexpr uint32_t NB_TEXT_WORD_SECOND_AT = 88;  // the record's words taken from the node
inline constexpr uint32_t NB_TEXT_WORD_THIRD_AT = 92;
inline constexpr uint32_t NB_TEXT_WORD_FIRST_AT = 96;

// The tone-curve block (its layout in color/tone_curve_files.h).
inline constexpr uint32_t NB_TONE_BYTES = TONE_BLOCK_BYTES;
