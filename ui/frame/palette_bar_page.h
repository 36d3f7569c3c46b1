// The palette bar page of the Customize sheet: how the cell-list bar shows its cells (rows while
// docked, large cells, the list's selection mode, an empty selection, right-button choosing).
// It starts from the bar's saved settings (from the live bar when none are saved); OK applies
// what changed to the bar and saves every setting under the bar's name. The bar stays the
// caller's. GUI thread only.
#pragma once
#include <cstdint>

#include "framework/wnd/controls.h"
#include "ui/menus/plain_page.h"

class CCellListBar;

class CDockedBarPage : public CPlainPage {
  DECLARE_DYNCREATE(CDockedBarPage)
 public:
  static constexpr UINT TEMPLATE = 21862;
  static constexpr int ID_MULTIPLE = 1005, ID_ALLOW_NONE = 1006, ID_LARGE = 1007,
                       ID_LEFT_ONLY = 1008, ID_RIGHT_TOO = 1009, ID_ROWS = 1010,
                       ID_RIGHT_NOTE = 1012;
  static constexpr int MIN_ROWS = 1, MAX_ROWS = 7;

  // A page made by dynamic creation has no bar: it shows its defaults and applies nothing.
  CDockedBarPage() : CDockedBarPage(nullptr) {}
  explicit CDockedBarPage(CCellListBar* bar);

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  int m_modified = 0;
  CCellListBar* m_bar;
  uint32_t m_style = 0;
  CButton m_largeCheck, m_allowNoneCheck, m_multipleCheck;
  int m_multiple = 0;
  int m_allowNone = 0;
  int m_large = 0;
  int m_rightSelect = 1;
  int m_rows = 1;

 protected:
  void OnLeftOnly();
  void OnRightToo();
  DECLARE_MESSAGE_MAP()

 private:
  void LoadSettings();
  void ShowSettings();
  void SaveSettings();
};
