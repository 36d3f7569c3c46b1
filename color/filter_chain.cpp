/*
 * Runs colours through an ordered list of filters that the chain owns: clearing, freeing or
 * removing by key frees them, while popping hands one back. ClrFilterChainApplyRow does the
 * filtering; the RGB and colour record forms build a single blue, green, red pixel, send it
 * through the same loop and write their result only when every filter succeeded.
 */
#include "color/filter_chain.h"

#include "color/cms_convert.h"
#include "foundation/memory/memory.h"

ClrFilterChain* ClrFilterChainCreate() {
  return static_cast<ClrFilterChain*>(MemCalloc(1, sizeof(ClrFilterChain)));
}

void ClrFilterChainClear(ClrFilterChain* chain) {
  if (!chain) return;
  for (int i = 0; i < chain->count; ++i) ClrFilterFree(chain->filters[i]);
  chain->count = 0;
}

void ClrFilterChainFree(ClrFilterChain* chain) {
  ClrFilterChainClear(chain);
  MemFree(chain);
}

// A filter goes into one chain, and only once, since every slot is freed on its own.
int ClrFilterChainAdd(ClrFilterChain* chain, ClrFilter* filter) {
  if (!chain || !filter || chain->count >= CLR_FILTER_CHAIN_MAX) return 0;
  chain->filters[chain->count++] = filter;
  return 1;
}

ClrFilter* ClrFilterChainPop(ClrFilterChain* chain) {
  if (!chain || chain->count == 0) return nullptr;
  return chain->filters[--chain->count];
}

int ClrFilterChainCount(const ClrFilterChain* chain) { return chain ? chain->count : 0; }

void ClrFilterChainAppendCopies(ClrFilterChain* dest, const ClrFilterChain* src) {
  if (!dest || !src) return;
  for (int i = 0; i < src->count && dest->count < CLR_FILTER_CHAIN_MAX; ++i) {
    ClrFilter* copy = ClrFilterClone(src->filters[i]);
    // A copy that cannot be made is skipped without notice, so dest may end up with fewer filters
    // than src.
    if (copy) dest->filters[dest->count++] = copy;
  }
}

// Closes the gaps in place; kept never passes i, so no unread slot is overwritten. Removing key 5
// from keys 5, 7, 5, 8 leaves 7, 8. Key 0 takes every filter whose key was never set.
void ClrFilterChainRemoveKey(ClrFilterChain* chain, int key) {
  if (!chain) return;
  int kept = 0;
  for (int i = 0; i < chain->count; ++i) {
    if (chain->filters[i]->key == key) {
      ClrFilterFree(chain->filters[i]);
    } else {
      chain->filters[kept++] = chain->filters[i];
    }
  }
  chain->count = kept;
}

ClrFilterChain* ClrFilterChainClone(const ClrFilterChain* src) {
  if (!src) return nullptr;
  ClrFilterChain* chain = ClrFilterChainCreate();
  if (chain) ClrFilterChainAppendCopies(chain, src);
  return chain;
}

int ClrFilterChainApplyRow(ClrFilterChain* chain, uint8_t* pixels, int count) {
  if (!chain) return 0;
  for (int i = 0; i < chain->count; ++i) {
    ClrFilter* filter = chain->filters[i];
    // Stops at the first failure, when the filters before it have already changed the pixels. An
    // empty chain succeeds and changes nothing.
    if (!filter->apply(filter, pixels, count)) return 0;
  }
  return 1;
}

int ClrFilterChainApplyRgb(ClrFilterChain* chain, int32_t* red, int32_t* green, int32_t* blue) {
  uint8_t pixel[3] = {static_cast<uint8_t>(*blue), static_cast<uint8_t>(*green),
                      static_cast<uint8_t>(*red)};
  if (!ClrFilterChainApplyRow(chain, pixel, 1)) return 0;
  *blue = pixel[0];
  *green = pixel[1];
  *red = pixel[2];
  return 1;
}

int ClrFilterChainApplyColor(ClrFilterChain* chain, const ColorRec* color, ColorRec* out) {
  // Read before out is written, so out may be the same record as color.
  const int model = color->model;
  const uint32_t packed = CmsMonitorColorRef(nullptr, color, 0);
  uint8_t pixel[3] = {static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 8),
                      static_cast<uint8_t>(packed)};
  if (!ClrFilterChainApplyRow(chain, pixel, 1)) return 0;
  const ColorRec rgb = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {pixel[0], pixel[1], pixel[2], 0}};
  *out = rgb;
  switch (model) {
    case CLR_CMYK_PERCENT:
    case CLR_CMYK:
    case CLR_CMY:
    case CLR_YIQ:
    case CLR_CMYK_ALT: CmsConvertColor(nullptr, out, model, &rgb); break;
  }
  return 1;
}

int ClrFilterChainIsLinear(const ClrFilterChain* chain) {
  if (!chain) return 0;
  for (int i = 0; i < chain->count; ++i) {
    switch (chain->filters[i]->kind) {
      case CLR_FILTER_MONOCHROME:
      case CLR_FILTER_GRADIENT_MAP:
      case CLR_FILTER_DUOTONE_MAP:
      case CLR_FILTER_HUE_MAP_DOWN:
      case CLR_FILTER_HUE_MAP_UP: return 0;
    }
  }
  return 1;
}
