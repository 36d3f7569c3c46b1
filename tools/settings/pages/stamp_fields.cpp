/*
 * Keeps the four stamp fields of a page in step with the tool state's nib through one table, which
 * attaching, reading and storing walk alike. Values are clamped on their way to the field and
 * written back only on a commit.
 */
#include "tools/settings/pages/stamp_fields.h"

#include <algorithm>

#include "platform/user/messages.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "tools/tool_state.h"
#include "ui/controls/value_field_api.h"

namespace {

struct StampField {
  int id;
  int min, max, chars;
  int (*get)(const ToolState*);
  void (*set)(ToolState*, int);
};

// The lambdas capture nothing, so they convert to the plain function pointers of StampField.
const StampField kStampFields[] = {
    {PAGE_STAMP_NUMBER, 1, 25, 2, [](const ToolState* s) { return s->nib.bristles; },
     [](ToolState* s, int v) { s->nib.bristles = v; }},
    {PAGE_STAMP_SPACING, 1, 999, 3, [](const ToolState* s) { return s->nib.spacing; },
     [](ToolState* s, int v) { s->nib.spacing = v; }},
    {PAGE_STAMP_SPREAD, 0, 999, 3, [](const ToolState* s) { return s->nib.scatter; },
     [](ToolState* s, int v) { s->nib.scatter = v; }},
    {PAGE_STAMP_FADE, 0, 100, 3, [](const ToolState* s) { return s->nib.fade; },
     [](ToolState* s, int v) { s->nib.fade = v; }},
};

// What the field shows of the state: a stored number of 0 is shown (and stored) as 1.
int ShownOf(const StampField& f, const ToolState* state) {
  // A stored spacing of 1200 is shown as 999; the state itself is not touched here.
  return std::clamp(f.get(state), f.min, f.max);
}

}  // namespace

void StampFieldsAttach(HWND page, const ToolState* state) {
  for (const StampField& f : kStampFields)
    ToolPageField(page, f.id, f.min, f.max, ShownOf(f, state), f.chars, 1);
}

void StampFieldsRead(HWND page, const ToolState* state) {
  for (const StampField& f : kStampFields) ToolPageShowValue(page, f.id, ShownOf(f, state));
}

bool StampFieldsCommand(HWND page, WPARAM wParam, ToolState* state, bool* stored) {
  *stored = false;
  const int id = LOWORD(wParam);
  for (const StampField& f : kStampFields) {
    if (f.id != id) continue;
    // Other notices of these fields return true with `*stored` false, so the caller neither
    // refreshes the tool nor offers them to another handler.
    if (HIWORD(wParam) == VFN_COMMITTED) {
      f.set(state, ToolPageFieldValue(page, id));
      *stored = true;
    }
    return true;
  }
  return false;
}
