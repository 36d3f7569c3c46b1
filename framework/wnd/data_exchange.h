// Data exchange between a dialog's members and its controls, and validation. Each DDX_ call
// moves one value: from the member into the control when loading, from the control into the
// member when saving (m_bSaveAndValidate). Text that is no number, or a number its member
// cannot hold, and each DDV_ check that fails, show a box, put the focus back on the control
// (an edit's text selected) and raise CUserException, which UpdateData catches.
#pragma once
#include "framework/core/fw_string.h"
#include "framework/wnd/wnd.h"

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate)
      : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;

  // The control `id`, which becomes the one a failure returns to.
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  // Shows `text` in a box, then fails.
  [[noreturn]] void FailWith(const CString& text);
  [[noreturn]] void Fail();

  HWND m_hWndLastControl = 0;
  BOOL m_bEditLastControl = FALSE;
};

void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, UINT& value);
void DDX_Text(CDataExchange* pDX, int id, long& value);
void DDX_Text(CDataExchange* pDX, int id, double& value);
void DDX_Text(CDataExchange* pDX, int id, float& value);
void DDX_Text(CDataExchange* pDX, int id, CString& value);
// A check box: 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* pDX, int id, int& value);
// A group of radio buttons from `id` (the group's first, WS_GROUP) to the next WS_GROUP: the
// index of the checked one, -1 for none.
void DDX_Radio(CDataExchange* pDX, int id, int& value);
// Selections of list and combo boxes: the index (-1 none), or the text; the exact forms
// select only an item equal to the text, the others the first that begins with it.
void DDX_LBIndex(CDataExchange* pDX, int id, int& index);
void DDX_LBString(CDataExchange* pDX, int id, CString& value);
void DDX_LBStringExact(CDataExchange* pDX, int id, CString& value);
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
void DDX_CBString(CDataExchange* pDX, int id, CString& value);
void DDX_CBStringExact(CDataExchange* pDX, int id, CString& value);
// Subclasses the control into `control` on the first exchange.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

// Checks of the value the last DDX_ call saved (nothing when loading, but DDV_MaxChars sets
// the edit's limit then).
void DDV_MinMaxInt(CDataExchange* pDX, int value, int min, int max);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT min, UINT max);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long min, long max);
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double min, double max);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars);
