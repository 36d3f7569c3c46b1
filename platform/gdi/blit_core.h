// The transfer engine under the block-transfer and DIB calls: source pixels mapped to the
// destination's values, stretched or mirrored, combined with pattern and destination by a
// ternary operation (or two, chosen by a mask), clipped by the destination context.
#pragma once
#include <unordered_map>

#include "platform/gdi/gdi_internal.h"

// Turns source values into destination values.
class SourceMap {
 public:
  // `source` null: a source of colours (0x00RRGGBB), as decoded DIB rows are; a colour
  // source context's background colour decides the monochrome value only for contexts.
  SourceMap(DeviceContext* dest, const Surface& src, DeviceContext* source);
  void Convert(const uint32_t* in, uint32_t* out, int count);
  bool Identity() const { return mode_ == IDENTITY; }

 private:
  enum Mode { IDENTITY, MONO_TO_COLOR, COLOR_TO_MONO, TABLE, NEAREST };
  Mode mode_ = IDENTITY;
  uint32_t text_ = 0, back_ = 0, key_ = 0;
  uint32_t table_[256];  // TABLE only; entries past the palette are 0
  const Surface* dest_ = nullptr;
  std::unordered_map<uint32_t, uint32_t> cache_;
};

struct BlitSpec {
  // Destination in surface coordinates; negative extents against positive source ones mirror.
  int x, y, width, height;
  const Surface* src = nullptr;  // null: no source term
  SourceMap* map = nullptr;
  int sx = 0, sy = 0, sw = 0, sh = 0;  // source rectangle on `src`
  uint8_t rop = 0xCC;
  uint8_t backRop = 0xCC;          // with a mask: the operation where the mask is 0
  const Surface* mask = nullptr;   // monochrome, addressed like the source
  int mx = 0, my = 0;
  const DevPaint* pattern = nullptr;
  int stretchMode = 1;
};

void BlitRun(DeviceContext* dest, const BlitSpec& spec);
