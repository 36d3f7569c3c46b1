/*
 * Measures, checks and copies a fill according to its kind, which selects the union member in use.
 * Both the size and the copy depend on the fountain check, because a fountain's stop count decides
 * how many bytes are involved.
 */
#include "render/fill_desc.h"

#include <cstring>

int32_t FountainDescSize(const FountainDesc* fountain) {
  // Two stops give (2 + 3) * 16 = 80 bytes, to which FillRecSize adds 4.
  return (int32_t{fountain->stopCount} + 3) * 16;
}

bool FountainDescIsValid(const FountainDesc* fountain) {
  if (fountain->stopCount < 2 || fountain->stopCount > FOUNTAIN_MAX_STOPS) return false;
  for (int i = 1; i < fountain->stopCount; ++i)
    if (fountain->stops[i].position < fountain->stops[i - 1].position) return false;
  return true;
}

uint32_t FillRecSize(const FillDesc* fill) {
  if (!fill) return FILL_DESC_MAX_BYTES;
  switch (fill->kind) {
    case FILL_DESC_UNIFORM: return 32;
    case FILL_DESC_FOUNTAIN:
      return FountainDescIsValid(&fill->fountain) ? 4 + uint32_t(FountainDescSize(&fill->fountain))
                                                  : 4;
    case FILL_DESC_POSTSCRIPT: return 18;
    case FILL_DESC_PATTERN:
    case FILL_DESC_PATTERN_FIXED: return 64;
    case FILL_DESC_TEXTURE:
    case FILL_DESC_TEXTURE_OPAQUE: return 48;
    case FILL_DESC_TEXTURE_WHOLE: return 252;
    default: return 4;
  }
}

void FillDescCopy(FillDesc* dest, const FillDesc* src) {
  dest->kind = src->kind;
  switch (src->kind) {
    case FILL_DESC_UNIFORM: dest->uniform = src->uniform; return;
    case FILL_DESC_FOUNTAIN:
      // Checked before copying, since the stop count sets the length of the second memcpy; the
      // kind already written above has to be taken back.
      if (!FountainDescIsValid(&src->fountain)) {
        dest->kind = FILL_DESC_NONE;
        return;
      }
      // The head, then only the stops in use.
      std::memcpy(&dest->fountain, &src->fountain, offsetof(FountainDesc, stops));
      // Stops beyond the count keep whatever dest held before.
      std::memcpy(dest->fountain.stops, src->fountain.stops,
                  sizeof(FountainStop) * size_t(src->fountain.stopCount));
      return;
    case FILL_DESC_POSTSCRIPT: dest->postscript = src->postscript; return;
    case FILL_DESC_PATTERN:
    case FILL_DESC_PATTERN_FIXED: dest->pattern = src->pattern; return;
    case FILL_DESC_TEXTURE:
    case FILL_DESC_TEXTURE_OPAQUE:
    case FILL_DESC_TEXTURE_WHOLE: dest->texture = src->texture; return;
    // Other kinds carry over only their number, and the union in dest stays untouched.
    default: return;
  }
}
