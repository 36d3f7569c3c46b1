// The resolution dialog (template 21762): the two pixel resolutions of the ruler page, shown in
// dots per inch, with a box that keeps the vertical one equal to the horizontal one. GUI thread
// only.
#pragma once
#include <cstdint>

#include "ui/controls/help_dlg.h"

inline constexpr UINT RESOLUTION_TEMPLATE = 21762;

class CResolutionDlg : public CHelpDlg {
  DECLARE_DYNAMIC(CResolutionDlg)
 public:
  explicit CResolutionDlg(CWnd* parent);

  static constexpr int ID_X = 2083, ID_Y = 2084, ID_EQUAL = 1011;

  // The resolutions as records hold them (dots per 1000 metres).
  void SetValues(int32_t x, int32_t y) {
    m_x = x;
    m_y = y;
  }
  void GetValues(int32_t* x, int32_t* y) const {
    *x = m_x;
    *y = m_y;
  }

  BOOL OnInitDialog() override;
  void OnOK() override;

  int32_t m_x = 0, m_y = 0;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The vertical field off and following the horizontal one, or on its own again.
  void KeepEqual(bool equal);
};
