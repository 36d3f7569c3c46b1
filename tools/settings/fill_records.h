// The records of a texture fill and of a pattern fill's source, as the current fill keeps them.
#pragma once
#include <cstdint>

inline constexpr int TEXTURE_NAME_CHARS = 32;
inline constexpr int TEXTURE_MAX_PARAMS = 12;

// A texture: which library, texture and base texture, at what resolution and largest tile
// width, with the values of its parameters (four slots each, as many used as the kind has).
struct TextureSelection {
  int32_t word;
  uint16_t resolution;    // dots per inch; 0 or above 10000 counts as 120
  uint16_t maxTileWidth;  // pixels; 32 or less counts as 257
  char library[TEXTURE_NAME_CHARS];  // empty: the built-in library
  char texture[TEXTURE_NAME_CHARS];
  char base[TEXTURE_NAME_CHARS];
  uint16_t paramCount;
  int16_t values[TEXTURE_MAX_PARAMS][4];
};

// Pattern tile flags.
enum : uint16_t {
  PATTERN_SHIFT_COLUMNS = 1,
  PATTERN_WITH_OBJECT = 2,
  PATTERN_RELATIVE = 4,   // the image fills the area
  PATTERN_IMAGE_SIZE = 0x10,
  PATTERN_COVER = 0x20,   // with PATTERN_RELATIVE, proportions kept
};

inline constexpr int32_t PATTERN_ONE_INCH = 254000;

inline constexpr int PATTERN_NAME_CHARS = 256;

// A pattern source's file: its name, the temporary block of the image made from it (0 for
// none) and six values that travel with it.
struct PatternName {
  char fileName[PATTERN_NAME_CHARS];
  uint32_t image;
  int32_t values[6];
};

// Where a pattern comes from and how its tiles lie: its file (owned; null for none), size in
// 1/254000 inch, origin offsets and the row (or column) shift in percent of the tile, and the
// temporary block of its image (one reference owned; 0 for none).
struct BitmapFillParams {
  PatternName* name;
  int32_t tileWidth;
  int32_t tileHeight;
  int16_t offsetX;
  int16_t offsetY;
  int16_t shift;  // 100 or more: none
  uint16_t flags;
  int32_t rect[4];
  int32_t last;
  uint32_t tempBlock;
};

// Copies how a pattern's tiles lie (size, offsets, shift and flags) from one record holding
// them to another.
template <typename To, typename From>
void PatternTilesCopy(To* to, const From& from) {
  to->tileWidth = from.tileWidth;
  to->tileHeight = from.tileHeight;
  to->offsetX = from.offsetX;
  to->offsetY = from.offsetY;
  to->shift = from.shift;
  to->flags = from.flags;
}
