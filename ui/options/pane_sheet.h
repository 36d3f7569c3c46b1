// The options sheet a document-frame pane shows, without an Apply button, its ruler page
// (template 21707) and its grid page (ui/options/grid_page.h). The sheet stores what the pane hands it and reaches the five settings of
// its ruler page through ten accessors that only forward to the page object it owns, whether
// or not that page is in the sheet and whether or not its window exists. The page moves its
// settings into its controls when they are made and back when it applies. GUI thread only.
#pragma once
#include <cmath>
#include <cstdint>

#include "ui/controls/help_sheet.h"
#include "ui/options/grid_page.h"

inline constexpr UINT PANE_RULER_PAGE = 21707;
inline constexpr UINT PANE_STR_SCALE = 21992;       // the scale button's text
inline constexpr UINT PANE_STR_RESOLUTION = 21993;  // ... while a field shows pixels
inline constexpr UINT PANE_STR_SUBDIVISIONS = 21994;
inline constexpr UINT PANE_STR_DROP_SCALE = 21997;  // asked before the same-unit box drops a scale

// Construction flags and option word of the sheet.
inline constexpr uint32_t PANE_NO_RULER_PAGE = 0x1;
inline constexpr uint32_t PANE_NO_GRID_PAGE = 0x2;
inline constexpr uint32_t PANE_USE_RESOLUTIONS = 0x4;  // pixel units go by the held resolutions
inline constexpr uint32_t PANE_EXTRA_GRID_BOXES = 0x8;  // the grid page shows three more boxes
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
  // Live handlers: a unit picked for either field, the same-unit box, the scale button.
  void OnXUnitChanged();
  void OnScaleInUse();
  void OnScaleButton();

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
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void FillSubdivisions(bool shown);
  // The choice whose number is `number` selected in the subdivisions list.
  void SelectSubdivisions(int number);
  // The scale button reads "Resolution..." while a field shows pixels, else "Drawing Scale...".
  void RenewScaleButton();
  // The vertical field in the horizontal unit, its unit list off; or the list on again.
  void LockVerticalUnit(bool lock);
  // The drawing scale the sheet holds (the page's own outside a sheet), and setting it anew.
  double Ratio();
  void TakeRatio(double ratio);
};

class CPaneSheet : public CHelpSheet {
  DECLARE_DYNAMIC(CPaneSheet)
 public:
  // The ruler page joins unless PANE_NO_RULER_PAGE is given, then the grid page unless
  // PANE_NO_GRID_PAGE is; the sheet has no Apply button.
  CPaneSheet(LPCSTR caption, uint32_t flags, CWnd* parent, int startPage);

  // The flags; a page they leave out goes when it is in its place (the ruler page first, the
  // grid page second).
  void SetFlags(uint32_t flags);
  void GetFlags(uint32_t* flags) const { *flags = m_flags; }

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

  // The grid page's spacing on each axis, in the units' plain numbers.
  void SetSpacing(double x, double y) {
    m_gridPage.m_spacingX = x;
    m_gridPage.m_spacingY = y;
  }
  void GetSpacing(double* x, double* y) const {
    *x = m_gridPage.m_spacingX;
    *y = m_gridPage.m_spacingY;
  }
  // Options 1 to 6, the grid page's check boxes; option 3 has none and shows the scale button
  // (0 hides it and makes pixel units go by the held resolutions). Other numbers do nothing
  // and give 0.
  void SetOption(int n, int32_t value);
  int32_t GetOption(int n) const;

  uint32_t m_flags;
  bool m_showScaleButton;
  bool m_showSubdivisions;
  CSettingsPage21707 m_rulerPage;
  CSettingsPage21708 m_gridPage;
  int32_t m_xResolution = 0, m_yResolution = 0;
  const int* m_unitList;

 protected:
  void AddPagesByFlags(uint32_t flags);
};

// The pane sheet a page window sits in; null outside one.
CPaneSheet* PaneSheetOf(HWND page);
