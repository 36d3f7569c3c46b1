/*
 * Creates and frees fill contexts and ties the module's lifetime to their count. The first context
 * starts the rendering engine and makes one drawing kit, which the contexts borrow; the last
 * destroy closes the fill resources, frees the kit and stops the engine. Setters hand back the
 * context they were given, so calls can be chained.
 */
#include "tools/settings/fill_context.h"

#include <cstdlib>
#include <cstring>

#include "foundation/app_handles.h"
#include "foundation/ui/ui_kit.h"
#include "platform/user/cursor.h"
#include "render/rp_engine.h"
#include "tools/settings/fill_module.h"

namespace {

int g_users = 0;
UiKit* g_moduleKit = nullptr;

void ReleaseKept(FillKeptPreview* kept) {
  if (kept == nullptr) return;
  std::free(kept->patternSource);
  std::free(kept->vectorSource);
  std::free(kept);
}

void ShutDownModule() {
  FillResourcesClose();
  if (g_moduleKit) UiKitDestroy(g_moduleKit);
  g_moduleKit = nullptr;
  RpEngineStop();
}

}  // namespace

FillContext* FillContextCreate(ColorContext* colors) {
  // Zeroed memory leaves the kept previews and the scratch block null, so a context that never
  // used them can be destroyed. When memory runs out, the return comes before a user is counted.
  auto* context = static_cast<FillContext*>(std::calloc(1, sizeof(FillContext)));
  if (context == nullptr) return nullptr;
  if (g_users == 0) {
    RpEngineStart();
    g_moduleKit = UiKitCreate(AppGetInstance());
  }
  ++g_users;
  context->colors = colors;
  context->angleSnap = FILL_DEFAULT_ANGLE_SNAP;
  context->defaultSteps = FILL_DEFAULT_STEPS;
  context->maxSteps = FILL_DEFAULT_STEPS;
  context->flag = 1;
  context->kit = g_moduleKit;
  context->waitCursor = LoadCursorA(0, IDC_WAIT);
  std::memcpy(context->name, FILL_BUILTIN_NAME, sizeof FILL_BUILTIN_NAME);
  return context;
}

void FillContextDestroy(FillContext* context) {
  if (context) {
    ReleaseKept(context->keptPreview1);
    ReleaseKept(context->keptPreview2);
    std::free(context->scratch);
    std::free(context);
  }
  // The test for a positive count keeps an extra call from counting below zero or shutting the
  // module down twice.
  if (g_users > 0 && --g_users == 0) ShutDownModule();
}

int FillContextUsers() { return g_users; }

FillContext* FillContextSetName(FillContext* context, const char* name) {
  if (context == nullptr) return nullptr;
  std::memset(context->name, 0, sizeof context->name);
  // At most 31 characters are copied over 32 zeroed bytes, so a longer name is cut and still ends
  // in a zero; a null name leaves it empty.
  if (name) std::strncpy(context->name, name, sizeof context->name - 1);
  return context;
}

#define FILL_CONTEXT_SETTER(Name, field)                        \
  FillContext* FillContextSet##Name(FillContext* context, int32_t value) { \
    if (context) context->field = value;                        \
    return context;                                             \
  }
FILL_CONTEXT_SETTER(AngleSnap, angleSnap)
FILL_CONTEXT_SETTER(DefaultSteps, defaultSteps)
FILL_CONTEXT_SETTER(MaxSteps, maxSteps)
FILL_CONTEXT_SETTER(Option, option)
FILL_CONTEXT_SETTER(RasterPreviews, rasterPreviews)
#undef FILL_CONTEXT_SETTER
