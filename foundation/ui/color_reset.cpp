/*
 * Resets the module first and adjusts the context's table afterwards, so the reset cannot undo
 * those settings; without a context only the reset and the repaint happen.
 */
#include "foundation/ui/color_reset.h"

#include "color/cms_context.h"
#include "color/cms_module.h"
#include "platform/user/paint.h"

void UiResetColorCorrection() {
  CmsReset();
  if (ColorContext* context = CmsCurrentContext()) {
    CmsSetTableFlag(context->table, 1);
    if (CmsIsCorrecting(context) == 0) {
      CmsSetSlotMode(context->table, 15, CMS_MODE_FAST);
      CmsSetSlotMode(context->table, 14, CMS_MODE_FAST);
    }
  }
  InvalidateRect(0, nullptr, FALSE);
}
