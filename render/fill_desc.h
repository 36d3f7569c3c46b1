// The fill description every vector drawing operation carries: a kind and that kind's data, with
// the byte counts of its stored form and a copy that takes only the kind's fields. A plain value;
// the pattern block of kinds 7 and 8 stays owned by whoever made the fill (copies share it).
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "color/fill_desc.h"
#include "foundation/memory/mem_block.h"
#include "raster/rect.h"

enum : uint16_t {
  FILL_DESC_NONE = 0,
  FILL_DESC_UNIFORM = 1,
  FILL_DESC_FOUNTAIN = 2,
  FILL_DESC_POSTSCRIPT = 6,
  FILL_DESC_PATTERN = 7,
  FILL_DESC_PATTERN_FIXED = 8,
  FILL_DESC_TEXTURE = 9,
  FILL_DESC_TEXTURE_OPAQUE = 10,
  FILL_DESC_TEXTURE_WHOLE = 11,
};

// The largest stored fill: a fountain of FOUNTAIN_MAX_STOPS stops.
inline constexpr uint32_t FILL_DESC_MAX_BYTES = 1668;

// TileSpec flags.
enum : uint16_t {
  TILE_SHIFT_COLUMNS = 1,
  TILE_SNAP_8 = 2,
  TILE_RELATIVE = 4,
};

struct TileSpec {
  int32_t width;    // drawing units (percent of the object's box with TILE_RELATIVE); < 0 mirrors
  int32_t height;
  int16_t originX;  // percent of the tile; 0 and 100 mean none
  int16_t originY;
  int16_t shift;    // percent of the tile size every other row (column) moves
  uint16_t flags;   // TILE_*
};

struct FillUniform {
  ColorRec color;
  ScreenSpec screen;
};

struct FillPostScript {
  uint16_t texture;     // entry of the PostScript texture definition file
  int16_t paramCount;   // at most 5
  int16_t params[5];
};

struct FillPattern {
  MemBlock* pattern;  // packed 1-bit bitmap; not owned
  TileSpec tile;
  ColorRec color0;    // colour of the pattern's 0 bits
  ColorRec color1;    // colour of the pattern's 1 bits
  uint8_t tail[16];   // copied whole
};

struct FillTexture {
  uintptr_t texture;  // handed unchanged to the texture callback
  TileSpec tile;
  RectL rect;         // the texture's own logical rectangle
  uint8_t tail[212];  // copied whole: 8 bytes for kinds 9 and 10, all of it for kind 11
};

struct FillDesc {
  uint16_t kind;  // FILL_DESC_*
  union {
    FillUniform uniform;
    FountainDesc fountain;
    FillPostScript postscript;
    FillPattern pattern;
    FillTexture texture;
  };
};

// (stop count + 3) x 16.
int32_t FountainDescSize(const FountainDesc* fountain);
// 2 to FOUNTAIN_MAX_STOPS stops whose positions do not descend.
bool FountainDescIsValid(const FountainDesc* fountain);
// The stored byte count: FILL_DESC_MAX_BYTES for null, else by kind; a fountain that is not
// valid counts as kind 0.
uint32_t FillRecSize(const FillDesc* fill);
// Copies the kind and its fields; an invalid fountain arrives as kind 0.
void FillDescCopy(FillDesc* dest, const FillDesc* src);
