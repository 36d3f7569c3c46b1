// Colour filters: each rewrites runs of 24-bit pixels (blue, green, red) in place, tinting them
// toward its colour, filtering or adding colour, inverting, brightening, or mapping their
// brightness through a gradient. A filter belongs to whoever made it until a chain takes it.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

// Filter kinds; every kind not named here adds colour, as CLR_FILTER_ADD does.
enum : uint8_t {
  CLR_FILTER_TINT = 0,
  CLR_FILTER_SUBTRACT = 1,
  CLR_FILTER_ADD = 2,
  CLR_FILTER_INVERT = 3,
  CLR_FILTER_BRIGHTEN = 4,
  CLR_FILTER_MONOCHROME = 5,
  CLR_FILTER_GRADIENT_MAP = 7,
  CLR_FILTER_DUOTONE_MAP = 8,
  CLR_FILTER_HUE_MAP_DOWN = 9,
  CLR_FILTER_HUE_MAP_UP = 10,
};

inline constexpr int CLR_FILTER_TABLE_ENTRIES = 257;

struct ClrFilter;
// Rewrites count pixels; 1 when done, 0 with the pixels unchanged.
typedef int (*ClrFilterProc)(ClrFilter* filter, uint8_t* pixels, int count);

struct ClrFilter {
  int32_t key;  // the caller's, for ClrFilterChainRemoveKey; 0 when made
  uint8_t kind;
  int32_t red, green, blue;     // the filter colour, 0..255 each
  int32_t red2, green2, blue2;  // the second colour of the map kinds 8 to 10
  int32_t amount;               // strength, -1000..1000
  int32_t factor;               // from amount: +-256 at +-1000 and beyond, else amount / 4
  int32_t rest;                 // 256 - factor
  ClrFilterProc apply;
  uint32_t* table;  // the packed colour map of kinds 8 to 10, made on first use; owned
};

// A new filter, or null. A null colour is grey 128, a null second colour black; colours of
// any model are taken in RGB.
ClrFilter* ClrFilterCreate(const ColorRec* color, int amount, int kind);
ClrFilter* ClrFilterCreate2(const ColorRec* color, int amount, int kind, const ColorRec* color2);
void ClrFilterInit(ClrFilter* filter, const ColorRec* color, int amount, int kind,
                   const ColorRec* color2);

// Recomputes factor and rest from amount and picks the pixel routine of kind; whoever changes
// amount or kind calls it.
void ClrFilterUpdate(ClrFilter* filter);

// A copy that makes its own table; null when out of memory.
ClrFilter* ClrFilterClone(const ClrFilter* filter);
void ClrFilterFree(ClrFilter* filter);               // null accepted
void ClrFilterFreeTable(ClrFilter* filter);

// Replaces each pixel by the table entry (packed 0x00BBGGRR) at its mean brightness plus
// offset, modulo 256.
void ClrFilterMapTable(const uint32_t* table, int offset, uint8_t* pixels, int count);
