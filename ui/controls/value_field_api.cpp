/*
 * Registers the window classes and lets dialog code reach a field by dialog handle and control id.
 * The first message to a window of the field class makes the class procedure attach a new
 * CValueField; VfFromItem later finds that object through the permanent handle map, and the other
 * field functions forward to it. VfRegisterClass therefore has to run before a dialog containing
 * such a control is created, and each successful call is paired with one VfUnregisterClass.
 */
#include "ui/controls/value_field_api.h"

#include "foundation/app_handles.h"
#include "foundation/ui/ui_classes.h"
#include "framework/wnd/wnd.h"
#include "platform/user/cursor.h"
#include "platform/user/metrics.h"

namespace {

int g_classUsers = 0;

void AddClientEdge(HWND window) {
  SetWindowLongA(window, GWL_EXSTYLE, GetWindowLongA(window, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
}

// A new window of the class gets its field, which takes every message from then on.
LRESULT CALLBACK FieldClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The field is attached before the message is passed on, so even this first message finds its
  // object. m_ownsSelf makes PostNcDestroy delete it, so dialog code must not.
  if (CWnd::FromHandlePermanent(window) == nullptr) {
    auto* field = new CValueField;
    field->Attach(window);
    field->m_ownsSelf = 1;
    AddClientEdge(window);
  }
  return FwWndProc(window, message, wParam, lParam);
}

LRESULT CALLBACK PlainClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE comes before the frame is first measured, so the edge already counts in the first
  // client area.
  if (message == WM_NCCREATE) AddClientEdge(window);
  return DefWindowProcA(window, message, wParam, lParam);
}

// hInstance stays zero here; RegisterTwice hands the module over separately.
WNDCLASSA ClassOf(LPCSTR name, WNDPROC proc) {
  WNDCLASSA wc = {};
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_PARENTDC;
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursorA(0, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  wc.lpszClassName = name;
  return wc;
}

// A class without CS_GLOBALCLASS is found only under the module that registered it, so windows
// made for either module need their own registration.
BOOL RegisterTwice(const WNDCLASSA& wc) {
  const HINSTANCE resources = AppGetResourceModule(), instance = AppGetInstance();
  BOOL ok = UiRegisterClassFor(wc, resources);
  // The call stands before "&& ok" so that the second module is tried even when the first one
  // failed.
  if (instance != resources) ok = UiRegisterClassFor(wc, instance) && ok;
  return ok;
}

void UnregisterTwice(LPCSTR name) {
  const HINSTANCE resources = AppGetResourceModule(), instance = AppGetInstance();
  UnregisterClassA(name, resources);
  if (instance != resources) UnregisterClassA(name, instance);
}

}  // namespace

BOOL VfRegisterClass() {
  // Three calls register once and count to 3; the third VfUnregisterClass removes the class. A
  // failed registration leaves the count at 0, so the next call tries again.
  if (g_classUsers > 0) {
    ++g_classUsers;
    return TRUE;
  }
  if (!RegisterTwice(ClassOf(VALUE_FIELD_CLASS, FieldClassProc))) return FALSE;
  g_classUsers = 1;
  return TRUE;
}

void VfUnregisterClass() {
  if (g_classUsers > 0 && --g_classUsers == 0) UnregisterTwice(VALUE_FIELD_CLASS);
}

BOOL VfRegisterPlainClass() { return RegisterTwice(ClassOf(CLIENT_EDGE_CLASS, PlainClassProc)); }

CValueField* VfFromItem(HWND dialog, int id) {
  // The permanent map holds only attached objects. The kind is checked before the cast because
  // another CWnd may be attached to that control.
  CWnd* wnd = CWnd::FromHandlePermanent(GetDlgItem(dialog, id));
  return wnd && wnd->IsKindOf(RUNTIME_CLASS(CValueField)) ? static_cast<CValueField*>(wnd)
                                                          : nullptr;
}

int VfAttach(HWND dialog, int id, uint32_t style, int labelId, int unitLabelId, int unitListId,
             VfValidateProc validate) {
  CValueField* f = VfFromItem(dialog, id);
  return f ? f->Create(style, labelId, unitLabelId, unitListId, validate) : 0;
}

int VfSetLimits(HWND dialog, int id, double min, double max, double value, const int* list,
                int unit, double d, double step, int inputUnit) {
  CValueField* f = VfFromItem(dialog, id);
  // 0 can also mean that the unit was refused, although the limits were stored.
  return f ? f->SetLimits(min, max, value, list, unit, d, step, inputUnit) : 0;
}

int VfSetValue(HWND dialog, int id, double value, int unit) {
  CValueField* f = VfFromItem(dialog, id);
  return f ? f->SetValue(value, unit) : 0;
}

double VfGetValue(HWND dialog, int id, int unit) {
  CValueField* f = VfFromItem(dialog, id);
  return f ? f->GetValue(unit) : 0.0;
}

int VfSetMin(HWND dialog, int id, double value, int unit) {
  CValueField* f = VfFromItem(dialog, id);
  return f ? f->SetMin(value, unit) : 0;
}

int VfSetMax(HWND dialog, int id, double value, int unit) {
  CValueField* f = VfFromItem(dialog, id);
  return f ? f->SetMax(value, unit) : 0;
}

int VfSetParam(HWND dialog, int id, int kind, double value) {
  CValueField* f = VfFromItem(dialog, id);
  return f ? f->SetParam(kind, value) : 0;
}

int VfSetUnitRes(HWND dialog, int id, int unit, double resolution) {
  CValueField* f = VfFromItem(dialog, id);
  if (f == nullptr) return 0;
  // Resolution first, because SetUnit shows the value with it. It stays changed even when the unit
  // is refused.
  f->SetParam(VF_PARAM_RESOLUTION, resolution);
  return f->SetUnit(unit);
}

int VfSetUnitResFromList(HWND dialog, int id, int listId, double resolution) {
  CValueField* f = VfFromItem(dialog, id);
  if (f == nullptr) return 0;
  f->SetParam(VF_PARAM_RESOLUTION, resolution);
  return f->SetUnitFromList(listId);
}

int VfGetUnit(HWND dialog, int id) {
  CValueField* f = VfFromItem(dialog, id);
  return f ? f->m_unit : 0;
}

int VfSetRounding(HWND dialog, int id, int decimals) {
  CValueField* f = VfFromItem(dialog, id);
  return f ? f->SetRounding(decimals) : 0;
}

void VfEnable(HWND dialog, int id, BOOL enable) {
  if (CValueField* f = VfFromItem(dialog, id)) f->Enable(enable);
}

BOOL VfShow(HWND dialog, int id, int command) {
  CValueField* f = VfFromItem(dialog, id);
  return f ? f->Show(command) : FALSE;
}

void VfLimitText(HWND dialog, int id, int count) {
  if (CValueField* f = VfFromItem(dialog, id)) f->LimitText(count);
}

void VfSetSelection(HWND dialog, int id, int start, int end, BOOL noScroll) {
  if (CValueField* f = VfFromItem(dialog, id)) f->SetSelection(start, end, noScroll);
}
