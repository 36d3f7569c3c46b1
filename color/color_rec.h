// The colour record: a colour model, the palette kind it came from, an optional name and four
// component bytes. A plain value with no owner; its stored form is the 12-byte record written and
// read by ClrRecordWrite and ClrRecordRead, the only code that lays it out in files and tiles.
#pragma once
#include <cstdint>

#include "platform/base/bytes.h"

// Colour models (the model field).
enum : int16_t {
  CLR_NONE = 0,
  CLR_CATALOG = 1,
  CLR_CMYK_PERCENT = 2,
  CLR_CMYK = 3,
  CLR_CMY = 4,
  CLR_RGB = 5,
  CLR_HSB = 6,
  CLR_HLS = 7,
  CLR_BW = 8,
  CLR_GRAY = 9,
  CLR_YIQ = 11,
  CLR_LAB = 12,
  CLR_CMYK_ALT = 13,
  CLR_SPOT_LAB = 14,
  CLR_SIX_INK = 15,
  CLR_PALETTE_INDEX = 17,
  CLR_LAB_OFFSET = 18,
  CLR_XYZ = 19,
  CLR_REGISTRATION = 20,
  CLR_RGB_TINT = 21,
  CLR_TINT_ENTRY = 22,
};

// Reference colours stand for a colour that a catalogue or the tint list holds, or for a tint of
// an RGB colour.
inline bool ClrIsReference(int model) {
  return model == CLR_CATALOG || model == CLR_SPOT_LAB || model == CLR_RGB_TINT ||
         model == CLR_TINT_ENTRY;
}

// Palette kinds a colour names as its origin (the low byte of the kind field).
enum : int16_t {
  CLR_KIND_CATALOG = 3,
  CLR_KIND_PLAIN = 5,
  CLR_KIND_SPOT_LAB = 12,
  CLR_KIND_TINT_LIST = 16,
};

// comp holds blue, green, red for RGB; C, M, Y, K for CMYK; 16-bit fields (hue, index, tint)
// are little-endian over two component bytes.
struct ColorRec {
  int16_t model;
  int16_t kind;
  const char* name;  // not owned; never stored
  uint8_t comp[4];
};

inline constexpr int CLR_RECORD_BYTES = 12;

// A colour of `model` with no origin and no name, its components cut to bytes.
inline ColorRec ClrPlain(int model, int c0, int c1, int c2, int c3) {
  return ColorRec{static_cast<int16_t>(model),
                  CLR_KIND_PLAIN,
                  nullptr,
                  {static_cast<uint8_t>(c0), static_cast<uint8_t>(c1), static_cast<uint8_t>(c2),
                   static_cast<uint8_t>(c3)}};
}

inline int ClrGetWord(const ColorRec& color, int at) { return LeGetU16(color.comp + at); }

inline void ClrSetWord(ColorRec* color, int at, int value) {
  LePutU16(color->comp + at, static_cast<uint32_t>(value));
}

// Stored form: model and kind as little-endian 16-bit words, a 4-byte name field written as 0,
// then the four components.
inline void ClrRecordWrite(const ColorRec& color, uint8_t* out) {
  LePutU16(out, static_cast<uint16_t>(color.model));
  LePutU16(out + 2, static_cast<uint16_t>(color.kind));
  LePutU32(out + 4, 0);
  for (int i = 0; i < 4; ++i) out[8 + i] = color.comp[i];
}

// The stored name field carries nothing: the record read back has no name.
inline ColorRec ClrRecordRead(const uint8_t* in) {
  ColorRec color;
  color.model = static_cast<int16_t>(LeGetU16(in));
  color.kind = static_cast<int16_t>(LeGetU16(in + 2));
  color.name = nullptr;
  for (int i = 0; i < 4; ++i) color.comp[i] = in[8 + i];
  return color;
}
