#include "color/ui/clr_context.h"

#include "color/cms_context.h"
#include "color/cms_table.h"

ColorContext* ClrContextStartup(const char* settingsPath, int paletteKind) {
  return CmsContextCreate(settingsPath, 0, paletteKind);
}

ColorContext* ClrContextAttachWindow(ColorContext* context, HWND window) {
  if (context == nullptr) return nullptr;
  context->owner = window;
  if (context->table) CmsSetTableFlag(context->table, 1);
  return context;
}

void ClrContextShutdown(ColorContext* context) {
  if (context) CmsContextFree(context);
}
