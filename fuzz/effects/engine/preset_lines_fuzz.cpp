// Reads every line of the input as an element line of a lighting preset, in the RGB and the
// grey form; a line that reads back is written again and must read back to the same numbers.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "effects/engine/light_elements.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

bool Same(const FxElementRec& a, const FxElementShared& s, const FxElementRec& b,
          const FxElementShared& t) {
  return a.kind == b.kind && a.extent == b.extent && a.angle == b.angle && a.level1 == b.level1 &&
         a.level2 == b.level2 && a.level3 == b.level3 && a.level4 == b.level4 &&
         a.level5 == b.level5 && std::fabs(a.posX - b.posX) <= 1e-6f * (1 + std::fabs(a.posX)) &&
         std::fabs(a.posY - b.posY) <= 1e-6f * (1 + std::fabs(a.posY)) &&
         std::memcmp(a.colour.comp, b.colour.comp, 4) == 0 && s.source == t.source &&
         s.sharedLevel1 == t.sharedLevel1 && s.sharedLevel2 == t.sharedLevel2 &&
         s.sharedLevel3 == t.sharedLevel3;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (size_t at = 0; at <= text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, std::min(end - at, size_t(FX_ELEMENT_LINE_MAX - 1)));
    at = end + 1;
    for (const bool grey : {false, true}) {
      FxElementRec e;
      FxElementShared s = {};
      FxElementDefaults(&e, 0, &s);
      if (!FxElementParse(line.c_str(), grey, &e, &s)) continue;
      char again[FX_ELEMENT_LINE_MAX];
      Check(FxElementFormat(e, s, again, sizeof again) > 0);
      FxElementRec f;
      FxElementShared t = {};
      FxElementDefaults(&f, 0, &t);
      Check(FxElementParse(again, grey, &f, &t));
      Check(Same(e, s, f, t));
    }
  }
  return 0;
}
