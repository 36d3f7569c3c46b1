// The value field: the program's numeric entry field, a window of its own class
// ("LimnerValueField") that dialog templates place like any control. It shows a value kept as a
// double in the internal unit (254000 to the inch) in a display unit, in an edit part that
// refuses keys which would make its text unreadable, with a spin column painted at its right
// (up arrow, drag bar, down arrow), up to three buddy controls of its dialog (a label, a unit
// name and a unit list), limits it clamps to, a context menu (menu 21761: a larger editor, the
// range dialog, the units) and notifications to its parent as WM_COMMAND (the field's id in
// the low word, VFN_* in the high word, the field's window as lParam), sent at once.
//
// A field made by its window class belongs to its window and deletes itself after it; a field
// made by code (constructed, its window made with a framework-registered class, then Create)
// belongs to its maker. The field owns its buddy objects (the controls stay with the dialog),
// its edit part and the pop-up editor. Plain dialog procedures use the Vf* functions of
// value_field_api.h. GUI thread only.
#pragma once
#include <cstdint>

#include "framework/wnd/controls.h"

// Style bits.
inline constexpr uint32_t VF_HIDE_D000 = 0x0001;         // the menu loses its command 0xD000
inline constexpr uint32_t VF_UNIT_NAME_ALT = 0x0002;     // the unit label shows name variant 4
inline constexpr uint32_t VF_NO_ARROW_KEYS = 0x0004;     // Up and Down do not step
inline constexpr uint32_t VF_NO_AUTOSCROLL = 0x0008;     // the edit part does not scroll
inline constexpr uint32_t VF_NO_UNIT_MENU = 0x0010;      // the menu has no units
inline constexpr uint32_t VF_RES_PARAM = 0x0020;         // SetLimits' double is the resolution
inline constexpr uint32_t VF_DISPLAY_FACTOR = 0x0040;    // shown times the display factor
inline constexpr uint32_t VF_STEP_SET1 = 0x0100;         // steps from column 1 of the unit table
inline constexpr uint32_t VF_STEP_SET2 = 0x0200;         // ... column 2 (else column 0)
inline constexpr uint32_t VF_CLAMP_SILENT = 0x0400;      // clamps without a message (default)
inline constexpr uint32_t VF_RANGE_MESSAGE = 0x0800;     // a clamped value is reported
inline constexpr uint32_t VF_NO_CLAMP = 0x1000;          // no validation at all
inline constexpr uint32_t VF_DEFAULT_UNIT_ITEM = 0x2000;  // the units begin with "default"
inline constexpr uint32_t VF_NO_CONTEXT_MENU = 0x4000;
inline constexpr uint32_t VF_KEEP_ZEROS = 0x8000;  // trailing zeros of the fraction stay

// Notification codes.
inline constexpr UINT VFN_COMMITTED = 15;     // typed text taken over, or a value set by the user
inline constexpr UINT VFN_STEPPED = 16;       // one arrow or key step (not drag steps)
inline constexpr UINT VFN_STEP_END = 17;      // stepping ended
inline constexpr UINT VFN_UNIT_CHANGED = 18;  // a unit was chosen from the menu or unit list
inline constexpr UINT VFN_EDITED = 19;        // an accepted key, Delete or Insert changed the text
inline constexpr UINT VFN_FOCUS_LEFT = 20;    // WM_CANCELMODE while the edit part had the focus

// SetParam kinds.
inline constexpr int VF_PARAM_FACTOR = 30;
inline constexpr int VF_PARAM_RESOLUTION = 31;

// The step floor of SetStep, the no-step value (one increment of the display unit) and the
// threshold below which a minimum lets a minus sign be typed.
inline constexpr double VF_NO_STEP = 0.0;
// Units: -1 is the internal unit wherever an operation takes or gives one.
inline constexpr int VF_INTERNAL = -1;

// Timers of the field and the resources it loads.
inline constexpr UINT_PTR VF_TIMER_DELAY = 1013;   // 500 ms before the repeat begins
inline constexpr UINT_PTR VF_TIMER_REPEAT = 1014;  // the repeat
inline constexpr UINT VF_MENU = 21761;
inline constexpr UINT VF_CURSOR_SPEED = 21761;
inline constexpr UINT VF_CURSOR_DIRECT = 21762;
inline constexpr UINT VF_STR_DEFAULT_UNIT = 21764;
inline constexpr UINT VF_CMD_DEFAULT_UNIT = 50;
// Commands of menu 21761.
inline constexpr UINT VF_CMD_POPUP_EDIT = 34450;
inline constexpr UINT VF_CMD_RANGE = 34451;
inline constexpr UINT VF_CMD_HELP = 34452;
inline constexpr UINT VF_CMD_D000 = 0xD000;

class CValueField;

// The validation callback: the value (internal unit) may be changed; the integer is the
// display factor with VF_DISPLAY_FACTOR, else the resolution with VF_RES_PARAM, else 0.
// Nonzero when the value is acceptable.
typedef int (*VfValidateProc)(CValueField* field, double* value, int unit, int param);

// An edit that belongs to a value field: it refuses typed characters that would make its text
// unreadable in the owner's display unit (or a minus sign the minimum does not allow), with a
// beep, and reads its text as a value.
class CValueEdit : public CEdit {
  DECLARE_DYNAMIC(CValueEdit)
 public:
  explicit CValueEdit(CValueField* owner = nullptr, bool notify = false)
      : m_owner(owner), m_notify(notify) {}

  // The text read in the owner's display unit and converted to the internal unit (divided by
  // the display factor when one is shown); false when it cannot be read.
  bool ReadValue(double* internal) const;
  // The font of the owner's parent.
  void SetOwnerFont();

  CValueField* m_owner;
  bool m_notify;  // an accepted key tells the owner VFN_EDITED

 protected:
  void OnChar(UINT ch, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()
};

// The edit part inside the field (control id 1).
class CValueFieldEdit : public CValueEdit {
  DECLARE_DYNAMIC(CValueFieldEdit)
 public:
  explicit CValueFieldEdit(CValueField* owner) : CValueEdit(owner, true) {}

 protected:
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  void OnKillFocus(CWnd* newWnd);
  void OnContextMenu(CWnd* window, CPoint point);
  LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
  LRESULT OnHelpInfo(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

// The larger editor: an edit (id 4) filling a bordered pop-up window owned by the field's
// parent, armed when made. Enter or the loss of the focus while armed gives the field the
// value; Esc closes it unchanged. It and its frame delete themselves when the frame goes.
class CValuePopupEdit : public CValueEdit {
  DECLARE_DYNAMIC(CValuePopupEdit)
 public:
  // The editor over `screen` with the owner's text, font and text limit, holding the focus;
  // null when its windows cannot be made.
  static CValuePopupEdit* Open(CValueField* owner, const RECT& screen);
  // Destroys the frame with the edit, which then deletes itself.
  void Close();
  HWND Frame() const { return m_frame; }

 protected:
  explicit CValuePopupEdit(CValueField* owner) : CValueEdit(owner, false) {}
  void Commit();
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKillFocus(CWnd* newWnd);
  LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

  HWND m_frame = 0;
  bool m_armed = false;
};

// The buddy unit list: a change of its selection gives the owner field the unit.
class CUnitListCtrl : public CComboBox {
  DECLARE_DYNAMIC(CUnitListCtrl)
 public:
  explicit CUnitListCtrl(CValueField* owner) : m_owner(owner) {}
  CValueField* m_owner;

 protected:
  void OnSelChange();
  DECLARE_MESSAGE_MAP()
};

class CValueField : public CWnd {
  DECLARE_DYNAMIC(CValueField)
 public:
  CValueField();
  ~CValueField() override;

  // Stores the style (VF_CLAMP_SILENT added unless VF_RANGE_MESSAGE or VF_NO_CLAMP is
  // given), lays out, makes the edit part and takes over the buddies of the parent whose ids
  // are above 0. 0 when the edit part cannot be made.
  int Create(uint32_t style, int labelId, int unitLabelId, int unitListId,
             VfValidateProc validate);
  // Limits, value and step in `inputUnit` (-1: internal); `list` the offered units (ended by
  // -1; null: the default list, shown as a plain number, unit 22, unless 23 is asked); `d` the
  // display factor (VF_DISPLAY_FACTOR, when not 0) or the resolution (VF_RES_PARAM). Shows
  // `unit` (1..23); 0 for another unit, which stays as it was.
  int SetLimits(double min, double max, double value, const int* list, int unit, double d,
                double step, int inputUnit);
  int SetValue(double value, int unit);
  // The text read again and held between the limits, without a message (unless
  // VF_NO_CLAMP); the value in `unit`.
  double GetValue(int unit);
  int SetMin(double value, int unit);
  int SetMax(double value, int unit);
  double GetMin(int unit) const;
  double GetMax(int unit) const;
  // The step held between the no-step value and the maximum.
  void SetStep(double value, int unit);
  // The step in `unit`; for the no-step value one increment of the display unit, internal.
  double GetStep(int unit) const;
  // 0 gives no rounding (10000).
  int SetRounding(int decimals);
  // VF_PARAM_FACTOR (0 gives 1.0) or VF_PARAM_RESOLUTION; shows the value again.
  int SetParam(int kind, double value);
  double GetParam(int kind) const;
  // Units 1..22; 0 for another, which leaves the unit as it was.
  int SetUnit(int unit);
  // The unit selected in combo box `listId` of the parent (the buddy list for 0).
  int SetUnitFromList(int listId);
  // The display unit (1..23): the value shown in it, its name in the unit label, the list
  // selecting it.
  int ApplyUnit(int unit);
  void Enable(BOOL enable);
  BOOL Show(int command);
  void LimitText(int count);
  void SetSelection(int start, int end, BOOL noScroll);
  uint32_t GetStyle() const { return m_style; }
  void GetText(CString& text) const;
  // The label's text without its first '&' and first ':'; 0 without a label.
  int GetLabelText(CString& text) const;
  void Notify(UINT code);

  // Shows `value` (internal unit), validated unless VF_NO_CLAMP.
  int Display(double value);
  // Clamps (or asks the callback), with the range message when VF_RANGE_MESSAGE asks for it
  // and no stepping is going on.
  void Validate();
  // The edit part's text in the display unit, with `convert` in the internal unit (and
  // divided by a shown display factor); the current value when the text cannot be read.
  double ParseText(BOOL convert) const;
  // A number in the display unit as the internal value (divided by a shown display factor).
  double FromDisplay(double shown) const;
  // One step: by the arrows and keys in the held direction (ten at a time once the repeat has
  // run 3000 ms), by the speed drag five at a time in its fastest band, by the direct drag
  // `count` steps.
  void Step(int count);
  // The value's text in the display unit.
  LPCSTR FormatValue(double internal) const;
  // The display factor when one is shown, else 1.
  double ShownFactor() const;
  // Menu 21761's first pop-up made up for this field (its bar in `bar`, which the caller
  // destroys), or null without the menu.
  HMENU LoadContextMenu(HMENU* bar);
  // The pop-up editor below the field (above where it does not fit).
  void OpenPopupEditor();
  void OpenRangeDialog();
  // Up arrow, drag bar and down arrow of the spin column (client coordinates).
  void SpinParts(RECT* up, RECT* bar, RECT* down) const;

  // Lays the edit area and the spin column (the system's scroll-bar width) out in the client
  // area.
  virtual void ComputeLayout();
  // Makes the edit part; FALSE when it cannot be made.
  virtual BOOL CreateEdit(DWORD style);

  CWnd* m_label = nullptr;
  CWnd* m_unitLabel = nullptr;
  CUnitListCtrl* m_unitCtrl = nullptr;
  CValueFieldEdit m_editPart;
  CValuePopupEdit* m_popup = nullptr;
  int32_t m_mouseStepping = 0;
  int32_t m_keyStepping = 0;
  int32_t m_dragDirect = 0;
  int32_t m_dragSpeed = 0;
  int32_t m_outside = 0;
  int32_t m_followDefault = 1;
  int32_t m_inMessage = 0;
  int32_t m_ownsSelf = 0;
  int32_t m_direction = 0;
  int32_t m_speedBand = 0;
  int32_t m_repeatInterval = 0;
  uint32_t m_style = 0;
  int32_t m_textLimit = 0;
  int32_t m_liveStep = 1;
  int32_t m_outOfRange = 0;
  double m_value = 0;
  double m_min = 0;
  double m_max = 0;
  double m_resolution = 0;
  double m_factor = 1.0;
  double m_step = VF_NO_STEP;
  int32_t m_unit = 1;
  const int* m_units = nullptr;
  int32_t m_rounding = 0;
  int32_t m_defaultUnit = 1;
  POINT m_dragStart = {0, 0};
  int32_t m_repeatTime = 0;
  RECT m_editRect = {0, 0, 0, 0};
  RECT m_spinRect = {0, 0, 0, 0};
  VfValidateProc m_validate = nullptr;
  CValueEdit* m_edit;

  // The drag bar's mode, one setting for the program: the speed drag (true) or the direct drag.
  static bool s_speedDrag;

 protected:
  friend class CValueFieldEdit;
  friend class CValuePopupEdit;

  void StopStepping();
  void StartStepping(int direction);
  void OnRepeatTick();
  void OnSpeedDrag(CPoint point);
  void OnDirectDrag(CPoint point);
  bool OnUnitCommand(UINT id);
  void RedrawSpin();
  int StepColumn() const;

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
  void OnPaint();
  void OnSize(UINT type, int cx, int cy);
  void OnSetFocus(CWnd* oldWnd);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  void OnCancelMode();
  LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnContextMenu(CWnd* window, CPoint point);
  void OnShowWindow(BOOL show, UINT status);
  void OnEnable(BOOL enable);
  LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  LRESULT OnHelpInfo(WPARAM wParam, LPARAM lParam);
  void OnHelpCommand();
  DECLARE_MESSAGE_MAP()
};
