// The outlines page of the preferences: the colours of the three selection outlines, the two
// thresholds of the mask outlines and which objects are outlined. GUI thread only.
#pragma once
#include "color/color_rec.h"
#include "ui/controls/unit_spin.h"
#include "ui/shell/app_sheet.h"

inline constexpr UINT PREFS_MARQUEE_PAGE = 12224;

class CPrefsMarqueePage : public CAppPropertyPage {
 public:
  CPrefsMarqueePage();

  static constexpr int ID_MASK_COLOR = 171, ID_OBJECTS_COLOR = 173, ID_PASTE_COLOR = 175,
                       ID_MASK_THRESHOLD = 177, ID_OBJECT_THRESHOLD = 179,
                       ID_OUTLINE_VISIBLE = 180;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  ColorRec m_colors[3];  // by outline kind: the mask, the objects' masks, the paste
  int m_maskThreshold;
  int m_objectThreshold;
  int m_outlineChoice;  // 0 the visible objects, 1 the editable ones

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

  CUnitSpinField m_maskField;
  CUnitSpinField m_objectField;
};
