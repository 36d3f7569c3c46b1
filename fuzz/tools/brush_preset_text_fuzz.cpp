// Applies a brush preset whose packed values are the input (its line breaks as blanks), for a
// brush family and for the image stamp tool, and checks that what lands in the record lies in
// the ranges the preset holds it to.
#include <cstdint>
#include <string>

#include "foundation/settings.h"
#include "fuzz/tools/fuzz_tools_env.h"
#include "tools/brush_presets.h"
#include "tools/tool_settings_io.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzToolsFolder folder;
  std::string text(reinterpret_cast<const char*>(data), size);
  for (char& c : text)
    if (c == '\r' || c == '\n' || c == 0) c = ' ';
  const ToolSection section("Preset");
  section.SetText(7153, text.c_str());
  for (int tool : {TOOL_PAINT_FAMILY, TOOL_IMAGE_STAMP}) {
    ToolState s{};
    s.toolId = tool;
    s.variantId = 6495;
    BrushPresetApply(section.name, &s);
    Check(ToolStateGetSize(&s) >= 1 && ToolStateGetSize(&s) <= 999);
    Check(ToolStateGetAttr7102(&s) >= 0 && ToolStateGetAttr7102(&s) <= 100);
    Check(s.nib.nibShape >= 0 && s.nib.nibShape <= 2);
    if (tool == TOOL_IMAGE_STAMP) {
      Check(s.stampRows >= 1 && s.stampColumns >= 1 && s.stampCount >= 1);
      Check(s.stampFirst >= 1 && s.stampFirst <= s.stampLast && s.stampLast <= s.stampCount);
    }
    ToolStateFreeImages(&s);
  }
  return 0;
}
