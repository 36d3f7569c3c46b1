/*
 * Ties a page's three sliders to three values of the tool state through one table of getter and
 * setter pairs. Position in the caller's id array picks the pair, so the ids must come in the
 * table's order.
 */
#include "tools/settings/pages/jitter_sliders.h"

#include "foundation/ui/slider.h"
#include "platform/user/messages.h"
#include "tools/tool_state.h"

namespace {

struct Jitter {
  int (*get)(const ToolState*);
  void (*set)(ToolState*, int);
};
// The second slider takes value 3 and the third value 2; sorting these rows by number would swap
// two sliders.
const Jitter kJitters[3] = {{ToolStateGetValue1, ToolStateSetValue1},
                            {ToolStateGetValue3, ToolStateSetValue3},
                            {ToolStateGetValue2, ToolStateSetValue2}};

}  // namespace

void JitterSlidersAttach(HWND page, const JitterSliderIds& ids, const ToolState* state) {
  for (int i = 0; i < 3; ++i) SliderSetRange(page, ids[i], 0, 100, 1, kJitters[i].get(state));
}

void JitterSlidersRead(HWND page, const JitterSliderIds& ids, const ToolState* state) {
  for (int i = 0; i < 3; ++i) SliderSetValue(page, ids[i], kJitters[i].get(state));
}

bool JitterSlidersCommand(HWND page, const JitterSliderIds& ids, WPARAM wParam, ToolState* state,
                          bool* stored) {
  *stored = false;
  const int id = LOWORD(wParam);
  if (id != ids[0] && id != ids[1] && id != ids[2]) return false;
  for (int i = 0; i < 3; ++i) {
    const int value = SliderGetValue(page, ids[i]);
    // Equal values are skipped, so a notice that alters nothing leaves `*stored` false.
    if (value == kJitters[i].get(state)) continue;
    kJitters[i].set(state, value);
    *stored = true;
  }
  return true;
}
