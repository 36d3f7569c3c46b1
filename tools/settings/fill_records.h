// The records of a texture fill and of a pattern fill's source, as the current fill keeps them.
#pragma once
#include <cstdint>

inline constexpr int TEXTURE_NAME_CHARS = 32;
inline constexpr int TEXTURE_MAX_PARAMS = 12;

// A texture: which library, texture and base texture, at what resolution and tile width, with
// the parameter values of its generation steps.
struct TextureSelection {
  int16_t word;
  int16_t resolution;    // dots per inch
  int16_t maxTileWidth;  // pixels
  char library[TEXTURE_NAME_CHARS];
  char texture[TEXTURE_NAME_CHARS];
  char base[TEXTURE_NAME_CHARS];
  int32_t paramCount;
  int32_t params[TEXTURE_MAX_PARAMS];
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

// Where a pattern comes from and how its tiles lie: size in 1/254000 inch, origin offsets and
// the row (or column) shift in percent of the tile, and the temporary block of its image.
struct BitmapFillParams {
  uint8_t name[32];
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
