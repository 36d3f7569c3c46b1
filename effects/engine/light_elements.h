// The placed elements of the lighting effect: the element and shared records that the effect,
// its dialog and the preset file carry, the defaults of each kind and of a whole setup, and an
// element's line in the preset file (17 numbers) written and read back.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

inline constexpr int FX_MAX_ELEMENTS = 20;
// The element kinds: ambient, spot, point, directional.
enum : int32_t {
  FX_LIGHT_AMBIENT = 0,
  FX_LIGHT_SPOT = 1,
  FX_LIGHT_POINT = 2,
  FX_LIGHT_DIRECTIONAL = 3
};

// What every element shares: the texture source (0 none, -2 - n mask channel n, 1..4 the
// image's own channels) and the texture amount, texture smoothing and surface level.
struct FxElementShared {
  int32_t source;
  int32_t sharedLevel1;
  int32_t sharedLevel2;
  int32_t sharedLevel3;
};

// One element: its kind, the height of a spot or point light (1..200), its colour, its
// direction in degrees clockwise from up, elevation, intensity, cone angle, cone focus and
// highlight, and its place as fractions of the image's width and height (rows downwards).
struct FxElementRec {
  int32_t kind;
  int32_t extent;
  ColorRec colour;
  int32_t angle;
  int32_t level1;
  int32_t level2;
  int32_t level3;
  int32_t level4;
  int32_t level5;
  const FxElementShared* sharedRef;
  float posX;
  float posY;
};

// The element set to the defaults of `kind`; the surface values of that kind into `shared`
// when it is given.
void FxElementDefaults(FxElementRec* element, int32_t kind, FxElementShared* shared);
// The element's colour as red, green and blue: a grey colour's level thrice, any other
// converted to RGB.
void FxElementRgb(const ColorRec& colour, int32_t rgb[3]);
// The default setup: two elements, of kind 0 and kind 1, the shared record at kind 1's surface.
void FxElementDefaultSetup(FxElementRec* elements, int32_t* count, FxElementShared* shared);

// The longest element line the file holds, terminator included.
inline constexpr int FX_ELEMENT_LINE_MAX = 400;
// The element and the shared values as one line: the 17 numbers separated by ", ", the two
// fractions with six decimals, the colour as red, green, blue (a grey colour as its level
// thrice). Answers the length, or 0 when it does not fit.
int FxElementFormat(const FxElementRec& element, const FxElementShared& shared, char* out,
                    int size);
// Reads a line back: false, with nothing changed, unless it holds exactly 17 numbers, whole ones
// where the line holds integers, the kind 0..3, the colour components 0..255 and the fractions
// finite. The colour becomes an RGB record, or with `grey` a grey one of level
// (299 R + 587 G + 114 B) / 1000.
bool FxElementParse(const char* line, bool grey, FxElementRec* element, FxElementShared* shared);
