/*
 * Records the owner window in an existing context and flags its table, if any; a null context
 * yields null.
 */
#include "color/ui/clr_context.h"

#include "color/cms_context.h"
#include "color/cms_table.h"

ColorContext* ClrContextAttachWindow(ColorContext* context, HWND window) {
  if (context == nullptr) return nullptr;
  context->owner = window;
  if (context->table) CmsSetTableFlag(context->table, 1);
  return context;
}
