// The font engine under the font and text calls: a logical font resolved to an installed face,
// sized in device pixels and turned by its escapement, with its metrics and a cache of
// rendered glyphs. Every call that touches the engine holds FontLock().
#pragma once
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/gdi_internal.h"

struct GlyphImage {
  int advance = 0;        // along the baseline, in device pixels
  int left = 0, top = 0;  // the bitmap's corner from the pen: right of it, above the baseline
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;  // width x height, 0..255
  int abcA = 0, abcC = 0;         // bearings of the upright glyph
  unsigned abcB = 0;
};

struct FontInstance {
  int height = 0;      // device lfHeight and lfWidth the instance was made for
  int width = 0;
  int escapement = 0;  // tenths of a degree
  void* face = nullptr;  // FT_Face
  bool grey = false;
  bool emboldened = false, slanted = false;  // styles the face lacks, made up
  double angle = 0;  // radians, counter-clockwise
  TEXTMETRICA metrics = {};  // device units
  std::string family;
  int underlinePosition = 0, underlineThickness = 1;  // below the baseline
  int strikePosition = 0, strikeThickness = 1;        // above the baseline
  std::unordered_map<uint32_t, GlyphImage> glyphs;
};

std::mutex& FontLock();

// The instance for the context's selected font at its mapping's scale; null when no face
// can be loaded. Call with FontLock() held.
FontInstance* FontFor(DeviceContext* dc);
// An instance for a logical font in device units (owned by `font`).
FontInstance* FontInstanceOf(FontObject* font, int height, int width);
const GlyphImage& FontGlyph(FontInstance* instance, uint32_t code);

// Loads the outline of `code` (or of glyph `code` with `byIndex`) into the face's slot,
// unrendered; false when the face has no such glyph outline.
bool FontLoadOutline(FontInstance* instance, uint32_t code, bool byIndex);

// The installed scalable families, sorted by name, and the styles of one family.
std::vector<std::string> FontFamilies();
struct FontStyle {
  int weight;
  bool italic;
};
std::vector<FontStyle> FontFamilyStyles(const char* family);

// The next code point of UTF-8 text (malformed bytes stand for themselves).
uint32_t Utf8Next(const char*& p, const char* end);
