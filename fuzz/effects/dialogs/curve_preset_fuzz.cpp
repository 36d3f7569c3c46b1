// Puts the input, as the body of a curve shift preset, into a curve with a few points: a body
// taken leaves a sound point list (the two ends at 0 and 255, x rising, the count it names)
// and table levels of one byte; a refused one leaves the curve as it was.
#include <cstdint>
#include <vector>

#include "effects/dialogs/curve_preset.h"
#include "effects/dialogs/preset_file.h"
#include "foundation/curve.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CurveRec* curve = CurveCreate(256, nullptr, 100, CURVE_SMOOTH, 1);
  if (!curve) return 0;
  for (int x : {50, 100, 150}) CurveInsertPoint(curve, POINT{x, x});
  int32_t direction = 7;
  const std::vector<uint8_t> body(data, data + size);
  const int result = CurvePresetApply(body, curve, &direction);
  int count = 0, lastX = -1;
  for (const CurveNode* p = curve->first; p; p = p->next, ++count) {
    if (p->x <= lastX || p->y < 0 || p->y > 255) __builtin_trap();
    lastX = p->x;
  }
  if (count != curve->pointCount || curve->first->x != 0 || curve->last->x != 255) __builtin_trap();
  if (result == PRESET_OK) {
    if (size < 2 || count != data[2] || direction != data[0] || curve->kind > 2) __builtin_trap();
    for (int i = 0; i < 256; ++i)
      if (curve->table[i] < 0 || curve->table[i] > 255) __builtin_trap();
  } else if (count != 5 || direction != 7) {
    __builtin_trap();
  }
  CurveFree(curve);
  return 0;
}
