// Chains of at most CLR_FILTER_CHAIN_MAX colour filters, applied in order to pixel rows, to
// single RGB values and to colour records. A chain owns its filters.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "color/filter.h"

inline constexpr int CLR_FILTER_CHAIN_MAX = 10;

struct ClrFilterChain {
  ClrFilter* filters[CLR_FILTER_CHAIN_MAX];
  int32_t count;
};

ClrFilterChain* ClrFilterChainCreate();     // empty; null when out of memory
void ClrFilterChainFree(ClrFilterChain* chain);  // frees the filters too; null accepted
ClrFilterChain* ClrFilterChainClone(const ClrFilterChain* src);  // null for null

// 1 when the chain took the filter; 0 (the caller keeps it) when the chain is full or null.
int ClrFilterChainAdd(ClrFilterChain* chain, ClrFilter* filter);
ClrFilter* ClrFilterChainPop(ClrFilterChain* chain);  // the last filter, now the caller's
void ClrFilterChainClear(ClrFilterChain* chain);
int ClrFilterChainCount(const ClrFilterChain* chain);  // 0 for null
// Appends a copy of each filter of src as far as dest has room; nothing when either is null.
void ClrFilterChainAppendCopies(ClrFilterChain* dest, const ClrFilterChain* src);
// Frees every filter whose key is key; the others keep their order.
void ClrFilterChainRemoveKey(ClrFilterChain* chain, int key);

// The filters applied in order. Each returns 1, or 0 for a null chain or when a filter failed.
// ApplyColor answers in the colour's own model for CMYK (models 2, 3 and 13), CMY and YIQ,
// else in RGB.
int ClrFilterChainApplyColor(ClrFilterChain* chain, const ColorRec* color, ColorRec* out);
int ClrFilterChainApplyRgb(ClrFilterChain* chain, int32_t* red, int32_t* green, int32_t* blue);
int ClrFilterChainApplyRow(ClrFilterChain* chain, uint8_t* pixels, int count);

// 1 when every filter works on each colour channel by itself (none mixes the channels or maps
// brightness); 0 for a null chain.
int ClrFilterChainIsLinear(const ClrFilterChain* chain);
