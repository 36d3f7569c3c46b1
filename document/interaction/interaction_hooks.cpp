/*
 * Keeps one table of callbacks that holds no null entry, so callers may call an entry without
 * testing it.
 */
#include "document/interaction/interaction_hooks.h"

namespace {

DrawContext* NoContext(CView*) { return nullptr; }
int Editable() { return 1; }
int AnyLevel() { return 1; }
int NoPump() { return 1; }

constexpr InteractionHooks kDefaults = {
    .viewContext = NoContext,
    .objectOutlineChoice = Editable,
    .maskThreshold = AnyLevel,
    .objectMaskThreshold = AnyLevel,
    .pumpMessage = NoPump,
};

InteractionHooks g_hooks = kDefaults;

}  // namespace

void InteractionSetHooks(const InteractionHooks* hooks) {
  const InteractionHooks& h = hooks ? *hooks : kDefaults;
// Each entry is taken on its own, so an omitted one goes back to its default, not to an earlier
// value.
#define TAKE(entry) g_hooks.entry = h.entry ? h.entry : kDefaults.entry
  TAKE(viewContext);
  TAKE(objectOutlineChoice);
  TAKE(maskThreshold);
  TAKE(objectMaskThreshold);
  TAKE(pumpMessage);
#undef TAKE
}

const InteractionHooks& InteractionHooksOf() { return g_hooks; }
