// The ratio dialog (template 21709): two lengths, the first in a unit the user picks, the second
// in a unit the caller fixes, with thirty preset pairs; it gives the ratio second length ÷ first
// length in the internal unit. GUI thread only.
#pragma once
#include "ui/controls/help_dlg.h"

inline constexpr UINT RATIO_TEMPLATE = 21709;
inline constexpr UINT RATIO_STR_OTHER = 21920;  // the last preset entry: any other pair
inline constexpr int RATIO_PRESETS = 30;

struct RatioPreset {
  double first;
  double second;
};
extern const RatioPreset g_ratioPresets[RATIO_PRESETS];

class CPanelDlg21709 : public CHelpDlg {
  DECLARE_DYNAMIC(CPanelDlg21709)
 public:
  explicit CPanelDlg21709(CWnd* parent);

  // Controls of the template.
  static constexpr int ID_FIRST = 1055, ID_SECOND = 1054, ID_UNIT = 1015, ID_PRESETS = 1014,
                       ID_SECOND_UNIT = 1013;

  int GetUnit1() const { return m_unit1; }
  void SetUnit1(int unit) { m_unit1 = unit; }
  int GetUnit2() const { return m_unit2; }
  void SetUnit2(int unit) { m_unit2 = unit; }
  double GetRatio() const { return m_ratio; }
  void SetRatio(double ratio) { m_ratio = ratio; }
  // The units the first length may be given in (ended by -1; null: the built-in list). The
  // caller keeps the list.
  void SetUnitList(const int* list) { m_unitList = list; }

  // The ratio of the lengths the fields show.
  virtual double ComputeRatio();

  BOOL OnInitDialog() override;
  void OnOK() override;

  double m_length1 = 0;
  double m_length2 = 0;
  double m_ratio = 0;
  int m_unit1 = 1;
  int m_unit2 = 1;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The preset entry that equals the fields' pair when both lengths share a unit, else the
  // last entry, selected.
  void SelectMatchingPreset();
  void ReadControls();
  const int* UnitList() const;

  const int* m_unitList = nullptr;
};
