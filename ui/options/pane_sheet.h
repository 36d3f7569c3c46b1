// The options sheet a document-frame pane shows, without an Apply button, and its ruler page
// (template 21707). The sheet stores what the pane hands it and reaches the five settings of
// its ruler page through ten accessors that only forward to the page object it owns, whether
// or not that page is in the sheet and whether or not its window exists. The page moves its
// settings into its controls when they are made and back when it applies. GUI thread only.
#pragma once
#include <cmath>
#include <cstdint>

#include "ui/controls/help_sheet.h"

inline constexpr UINT PANE_RULER_PAGE = 21707;
inline constexpr UINT PANE_STR_SCALE = 21992;       // the scale button's text
inline constexpr UINT PANE_STR_RESOLUTION = 21993;  // ... while a field shows pixels
inline constexpr UINT PANE_STR_SUBDIVISIONS = 21994;

// Construction flags and option word of the sheet.
inline constexpr uint32_t PANE_NO_RULER_PAGE = 0x1;
inline constexpr uint32_t PANE_NO_GRID_PAGE = 0x2;
inline constexpr uint32_t PANE_USE_RESOLUTIONS = 0x4;  // pixel units go by the held resolutions
inline constexpr uint32_t PANE_HIDE_SUBDIVISIONS = 0x10;

class CSettingsPage21707 : public CHelpPage {
  DECLARE_DYNAMIC(CSettingsPage21707)
 public:
  CSettingsPage21707();

  static constexpr int ID_X = 1050, ID_Y = 1049, ID_X_LABEL = 1054, ID_Y_LABEL = 1055,
                       ID_X_UNITS = 2036, ID_Y_UNITS = 2037, ID_SCALE_BUTTON = 2040,
                       ID_SUBDIVISIONS = 2082, ID_SUBDIVISIONS_LABEL = 1010,
                       ID_FRACTIONS = 1009, ID_SCALE_IN_USE = 1008;

  virtual void GetRatioUnit(int32_t* unit);
  virtual void SetRatioUnit(int32_t unit);
  virtual double GetRatio();
  virtual void SetRatio(double ratio);
  virtual void SetCheck1009(int32_t state);
  virtual int32_t GetCheck1009();
  virtual void SetCheck1008(int32_t state);
  virtual int32_t GetCheck1008();
  virtual void SetChoice2082(int32_t number);
  virtual int32_t GetChoice2082();

  BOOL OnInitDialog() override;
  // The controls back into the settings.
  void OnOK() override;

  double m_originX = 0, m_originY = 0;
  double m_minX = -457200000, m_maxX = 457200000, m_minY = -457200000, m_maxY = 457200000;
  int32_t m_decimals = 3;
  int32_t m_unitX = 1, m_unitY = 1;
  int32_t m_unchanged = 1;
  double m_scale = 1.0;
  int32_t m_scaleUnit = 1;
  int32_t m_fractions = 2;
  int32_t m_scaleInUse = 1;
  int32_t m_subdivisions = 0;  // 0: the default of the horizontal unit
  int32_t m_shownDefault = 0;  // the default the list showed for the opening unit

 protected:
  void FillSubdivisions(bool shown);
};

class CPaneSheet : public CHelpSheet {
  DECLARE_DYNAMIC(CPaneSheet)
 public:
  // The ruler page joins unless PANE_NO_RULER_PAGE is given; the sheet has no Apply button.
  CPaneSheet(LPCSTR caption, uint32_t flags, CWnd* parent, int startPage);

  virtual void GetRatioUnit(int32_t* unit);
  virtual void SetRatioUnit(int32_t unit);
  virtual double GetRatio();
  virtual void SetRatio(double ratio);
  virtual void SetCheck1009(int32_t state);
  virtual int32_t GetCheck1009();
  virtual void SetCheck1008(int32_t state);
  virtual int32_t GetCheck1008();
  virtual void SetChoice2082(int32_t number);
  virtual int32_t GetChoice2082();

  // The ruler page's units, its origin (whole internal length units, rounded), its unchanged
  // flag (cleared when the page saves its values) and the units its selectors offer (-1 ends
  // it).
  void SetUnits(int32_t x, int32_t y) {
    m_rulerPage.m_unitX = x;
    m_rulerPage.m_unitY = y;
  }
  void GetUnits(int32_t* x, int32_t* y) const {
    *x = m_rulerPage.m_unitX;
    *y = m_rulerPage.m_unitY;
  }
  void SetOrigin(int32_t x, int32_t y) {
    m_rulerPage.m_originX = x;
    m_rulerPage.m_originY = y;
  }
  void GetOrigin(int32_t* x, int32_t* y) const {
    *x = int32_t(std::lround(m_rulerPage.m_originX));
    *y = int32_t(std::lround(m_rulerPage.m_originY));
  }
  void SetUnchanged(int32_t value) { m_rulerPage.m_unchanged = value; }
  int32_t GetUnchanged() const { return m_rulerPage.m_unchanged; }
  void SetUnitList(const int* list) { m_unitList = list; }
  const int* GetUnitList() const { return m_unitList; }
  void SetResolutions(int32_t x, int32_t y) {
    m_xResolution = x;
    m_yResolution = y;
  }
  void GetResolutions(int32_t* x, int32_t* y) const {
    *x = m_xResolution;
    *y = m_yResolution;
  }

  uint32_t m_flags;
  bool m_showScaleButton;
  bool m_showSubdivisions;
  CSettingsPage21707 m_rulerPage;
  int32_t m_xResolution = 0, m_yResolution = 0;
  const int* m_unitList;

 protected:
  void AddPagesByFlags(uint32_t flags);
};
