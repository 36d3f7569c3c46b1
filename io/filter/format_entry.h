// The format table's entries: one a format that a module reads or writes, with its names,
// patterns, capability flags and options, as the filter list file describes it. Copies handed
// to callers share the entry's texts, which callers never free.
#pragma once
#include <cstdint>

#include "io/filter/filter_request.h"

// Capability flags (`flags`).
inline constexpr uint32_t FMT_MODE_BW = 0x1;        // colour mode 3
inline constexpr uint32_t FMT_WRITES_PAL16 = 0x2;   // 16-colour images go out as 4 bits
inline constexpr uint32_t FMT_MODE_PALETTE = 0x4;   // colour mode 4
inline constexpr uint32_t FMT_MODE_MULTI_INK = 0x8;  // colour mode 6
inline constexpr uint32_t FMT_MODE_RGB = 0x10;      // colour mode 1
inline constexpr uint32_t FMT_MODE_CMYK = 0x40;     // colour mode 5
inline constexpr uint32_t FMT_MODE_GREY = 0x80;     // colour mode 2
inline constexpr uint32_t FMT_MODE_LAB = 0x100;     // colour mode 7
inline constexpr uint32_t FMT_READABLE = 0x1000;
inline constexpr uint32_t FMT_WRITABLE = 0x2000;
inline constexpr uint32_t FMT_CAT_RASTER = 0x4000;
inline constexpr uint32_t FMT_CAT_DRAWING = 0x8000;
inline constexpr uint32_t FMT_CAT_10000 = 0x10000;
inline constexpr uint32_t FMT_CAT_20000 = 0x20000;
inline constexpr uint32_t FMT_CAT_40000 = 0x40000;
inline constexpr uint32_t FMT_OFFER_ON_REQUEST = 0x20000000;

// The category bits, in the order that picks an entry's category.
inline constexpr uint32_t FMT_CATEGORIES[] = {FMT_CAT_RASTER, FMT_CAT_DRAWING, FMT_CAT_10000,
                                              FMT_CAT_20000, FMT_CAT_40000};

// Ids the layer treats by number.
inline constexpr int32_t FMT_ID_NATIVE = 1799;
inline constexpr int32_t FMT_ID_EPS_SCAN = 0x509;
inline constexpr int32_t FMT_ID_PS_RENDERED = 0x520;
inline constexpr int32_t FMT_ID_PLUGIN_FIRST = 0x3001;

// An option buffer: a 16-bit word (the option's number with FMT_OPTION_BIT set), then the text.
inline constexpr int FMT_OPTION_BYTES = 260;
inline constexpr uint16_t FMT_OPTION_BIT = 0x8000;

struct FormatEntry {
  char* folder;      // of the module path, with its last separator; null without one
  char* modulePath;
  char* openName;
  char* saveName;
  char* infoText[4];
  char* openPatterns;  // patterns separated by ';'
  char* savePattern;
  int32_t index;  // of the format inside its module, 0 to 99
  int32_t formatId;
  int32_t listed;  // 1 listed, 0 hidden
  uint32_t category;
  uint32_t flags;
  int32_t extra;
  int32_t optionCount;
  char** options;  // optionCount buffers of FMT_OPTION_BYTES
  int32_t reserved72;
  FltEntryProc entry;  // while a cache slot holds the module
  char* moduleText;
};

struct FormatList {
  int32_t count;
  FormatEntry** entries;
};

// The first category bit set in `flags`, else 0.
uint32_t FormatCategoryOf(uint32_t flags);
