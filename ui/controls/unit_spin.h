// Spin fields with units: a spin field holding a double in the internal length unit (254000 to
// the inch) with limits, a step, a display unit from a list, a resolution for the pixel unit
// and a display scale. It shows the value with the unit's name, reads typed numbers (with an
// optional unit name, matched without regard to case), clamps to its limits silently, and
// offers a pop-up menu (menu 21761: the units, the value dialog, help). A field attached to a
// dialog item by UnitSpinAttach belongs to its window and deletes itself after it; every other
// field belongs to its maker. GUI thread only.
#pragma once
#include "ui/controls/spin_edit.h"

// A unit argument of -1: the internal unit, no conversion.
inline constexpr int SPIN_INTERNAL = -1;
inline constexpr UINT SPIN_MENU = 21761;
inline constexpr int SPIN_MENU_UNITS = 2;  // the units sub-menu's position
inline constexpr UINT SPIN_CMD_D000 = 0xD000;

class CUnitSpinWnd : public CSpinEditWnd {
  DECLARE_DYNAMIC(CUnitSpinWnd)
 public:
  // The value held to the limits; `outOfRange` says whether it had to be. 0 refuses it.
  virtual int Clamp(double* value, int unit);
  virtual void ShowUnitMenu(int x, int y);
  virtual void UnitChanged() {}
  // Limits, value and step in `inUnit`; a null list is UnitGetList(4); a zero step follows the
  // display unit. Shows the value. 1.
  virtual int SetParams(double min, double max, double value, const int* list, int unit,
                        double step, int inUnit, double resolution, double scale);
  virtual double GetStep(int unit) const;
  virtual void SetStep(double v, int unit);
  virtual double GetMax(int unit) const;
  virtual void SetMax(double v, int unit);
  virtual double GetMin(int unit) const;
  virtual void SetMin(double v, int unit);
  virtual double GetValue(int unit) const;
  // 1, or 0 when Clamp refused. An unchanged value is shown again only with `forceDisplay`.
  virtual int SetValue(double v, int unit);

  int IsInRange(double v) const { return minValue <= v && v <= maxValue; }
  // Reads the text; when it had to be clamped and `show` asks, says so in a box.
  int ReportOutOfRange(int show);
  // 0 gives no decimals (10000).
  void SetDecimals(int n);
  // Units 1..22 other than the current one; 0 for the others, which change nothing.
  int SetUnit(int u);
  void SetResolution(double r);
  void Redisplay();

  void StepUp(int count) override { StepBy(count); }
  void StepDown(int count) override { StepBy(-count); }
  // Typed text as a value; 0 when a unit name was not understood.
  int CommitText() override;
  void RevertText() override { Redisplay(); }
  void SetStyle(uint32_t s) override;
  // The base's, then the value shown.
  void OnCreated() override;

  // Menu 21761's first pop-up made up for this field (its bar in `bar`, which the caller
  // destroys), or null without the menu.
  HMENU BuildUnitMenu(HMENU* bar);
  // The value dialog over the field; its value text becomes the field's typed text.
  void OpenValueDialog();
  // A number shown as the field shows it (times the scale), without the unit.
  CString FormatNumber(double internal) const;
  // Number, blank and unit name, or the number alone.
  CString JoinUnit(const CString& number) const;
  // The step variant of the style: 0, 1 or 2.
  int StepVariant() const;

  double minValue = 0;
  double maxValue = 0;
  double value = 0;
  double step = 0;
  int32_t decimals = 0;
  double resolution = 0;
  double scale = 1.0;
  const int* unitList = nullptr;
  int32_t unit = 0;
  int32_t forceDisplay = 0;
  int32_t outOfRange = 0;
  int32_t autoStep = 0;

 protected:
  double In(double v, int u) const;
  double Out(double v, int u) const;
  void StepBy(int signedCount);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnUnitCommand(UINT id);
  LRESULT OnHelp(HELPINFO* info);
};

class CUnitSpinField : public CUnitSpinWnd {
  DECLARE_DYNAMIC(CUnitSpinField)
 public:
  // The base's, then the style applied to the window.
  int SetParams(double min, double max, double value, const int* list, int unit, double step,
                int inUnit, double resolution, double scale) override;

  int32_t ownsSelf = 0;

 protected:
  void PostNcDestroy() override;
};

// A field over dialog item `itemId` that owns itself; `style` -1 keeps the default style.
// SetParams' answer, or 0 when the item cannot be taken over.
int UnitSpinAttach(HWND dialog, int itemId, double min, double max, double value,
                   const int* unitList, int unit, double step, int inUnit, double resolution,
                   double scale, int style);
// The framework object attached to the dialog item, or null.
CWnd* DlgItemWndObject(HWND dialog, int itemId);
