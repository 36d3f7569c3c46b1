/*
 * Pairs the controls of a dialog page with framework window objects so that the roll-up panel can
 * show tips for them, and undoes this later. Attaching makes a CRollupTipWnd only for a control
 * without an object, and by that class detaching knows which objects it must delete.
 */
#include "tools/settings/rollup_tips.h"

#include <new>

#include "foundation/report.h"
#include "framework/wnd/wnd.h"
#include "platform/user/dialog.h"
#include "ui/frame/rollups/rollup_manager.h"

namespace {

// A wrapper made for a control that had no object of its own.
class CRollupTipWnd : public CWnd {
  DECLARE_DYNAMIC(CRollupTipWnd)
};

IMPLEMENT_DYNAMIC(CRollupTipWnd, CWnd)

}  // namespace

void RollUpAttachControls(HWND panelWindow, HWND page, CWnd** slots, const int* controlIds,
                          const UINT* tipIds) {
  CRollupManager* manager = RollupManagerOf(g_rollupHost);
  CRollupPanel* panel = manager ? manager->RollUpFindByWindow(panelWindow) : nullptr;
  if (panel == nullptr || slots == nullptr || controlIds == nullptr || tipIds == nullptr) return;
  for (int i = 0; controlIds[i] != 0; ++i) {
    const HWND control = GetDlgItem(page, controlIds[i]);
    CWnd* object = CWnd::FromHandlePermanent(control);
    if (object == nullptr) {
      auto* made = new (std::nothrow) CRollupTipWnd;
      if (made == nullptr) {
        ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
        // The slots from here on keep what they held; since detaching takes any non-null slot for
        // an object, the array has to start out null.
        return;
      }
      made->Attach(control);
      object = made;
    }
    slots[i] = object;
    panel->AddTip(object, tipIds[i]);
  }
}

void RollUpDetachControls(CWnd** slots, int count) {
  for (int i = 0; slots && i < count; ++i) {
    if (slots[i] == nullptr) continue;
    if (slots[i]->IsKindOf(RUNTIME_CLASS(CRollupTipWnd))) {
      // A CWnd deleted while still attached destroys its window, so the handle is released first
      // and the control lives on.
      slots[i]->Detach();
      delete slots[i];
    }
    slots[i] = nullptr;
  }
}
