// The guide lines sheet: a page of horizontal guides and a page of vertical ones, each a list
// of positions in a unit of the user's choice with Add, Move, Delete and Delete all, beside
// check boxes for showing and snapping to guides and a button that deletes every guide. The
// sheet keeps only its lists; each change goes to the owner at once through OnGuideChange,
// which a derived sheet turns into edits of a document. Pages are owned by the sheet. GUI
// thread only.
#pragma once
#include <cstdint>

#include "framework/wnd/controls.h"
#include "ui/controls/help_sheet.h"
#include "ui/options/guide_list.h"

inline constexpr UINT GUIDE_VERT_PAGE = 21700;
inline constexpr UINT GUIDE_HORZ_PAGE = 21702;
inline constexpr UINT GUIDE_STR_CAPTION = 21928;
inline constexpr UINT GUIDE_STR_SHOW = 21929;
inline constexpr UINT GUIDE_STR_SNAP = 21930;
inline constexpr UINT GUIDE_STR_CLEAR_ALL = 21931;

// The owner's notifications.
enum : int {
  GUIDE_ADDED = 1,
  GUIDE_REMOVED = 2,
  GUIDE_SHOW_ON = 3,
  GUIDE_SHOW_OFF = 4,
  GUIDE_SNAP_ON = 5,
  GUIDE_SNAP_OFF = 6,
  GUIDE_PAGE_CLEARED = 7,
  GUIDE_ALL_CLEARED = 8,
  GUIDE_CANCELLED = 9,
};

class CGuideListPage;
class COptionsSheet;

// The position field of a guide page: Add and Move are enabled while its text reads as a
// number.
class CGuidePosEdit : public CEdit {
  DECLARE_DYNAMIC(CGuidePosEdit)
 public:
  explicit CGuidePosEdit(CGuideListPage* page) : m_page(page) {}
  void OnTextChanged();

  CGuidePosEdit(const CGuidePosEdit&) = delete;
  CGuidePosEdit& operator=(const CGuidePosEdit&) = delete;

 private:
  CGuideListPage* m_page;
};

class CGuideListPage : public CHelpPage {
  DECLARE_DYNAMIC(CGuideListPage)
 public:
  static constexpr int ID_LIST = 1013, ID_POSITION = 1014, ID_UNITS = 1005, ID_ADD = 1001,
                       ID_MOVE = 1002, ID_DELETE = 1003, ID_DELETE_ALL = 1004, ID_SAMPLE = 1006;

  CGuideListPage(UINT templateId, COptionsSheet* sheet);
  ~CGuideListPage() override;

  virtual int GetKind() const = 0;
  // The kind's fields of the guide filled from its position, then the sheet's OnGuideChange.
  virtual void Notify(int action, GuideRec* guide);
  void SetResolution(int32_t resolution) { m_resolution = resolution; }
  // The index the guide went to (-1: the list could not grow); `select` makes it the selected.
  int AddToList(const GuideRec& guide, bool select);
  void RemoveFromList(const GuideRec& guide) { GuideListRemove(&m_list, guide); }
  void SetUnits(const int* unitList, int unit);
  // Every guide deleted as Delete all does, once the page is up.
  void ClearPage();
  int Unit() const;
  const GuideList& List() const { return m_list; }
  int Selected() const { return m_selected; }

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;

  GuideList m_list = {};
  const int* m_unitList = nullptr;
  int m_unitIndex = 0;
  int32_t m_resolution = 0;
  int m_initialised = 0;
  int m_selected = 0;
  CGuidePosEdit m_edit;

 protected:
  void Refill();
  void Select(int index);
  // The typed position as a guide of this page's kind; false when it is no length.
  bool TypedGuide(GuideRec* guide);
  void EnableItem(int id, bool enable);
  void FocusEdit();
  void OnAdd();
  void OnMove();
  void OnDelete();
  void OnDeleteAll();
  void OnListChange();
  void OnUnitChange();
  void OnPositionChange();

  COptionsSheet* m_sheet;

  DECLARE_MESSAGE_MAP()
};

class CHorzGuidePage : public CGuideListPage {
  DECLARE_DYNAMIC(CHorzGuidePage)
 public:
  explicit CHorzGuidePage(COptionsSheet* sheet) : CGuideListPage(GUIDE_HORZ_PAGE, sheet) {}
  int GetKind() const override { return GUIDE_HORIZONTAL; }
};

class CVertGuidePage : public CGuideListPage {
  DECLARE_DYNAMIC(CVertGuidePage)
 public:
  explicit CVertGuidePage(COptionsSheet* sheet) : CGuideListPage(GUIDE_VERT_PAGE, sheet) {}
  int GetKind() const override { return GUIDE_VERTICAL; }
};

class COptionsSheet : public CHelpSheet {
  DECLARE_DYNAMIC(COptionsSheet)
 public:
  static constexpr int ID_SHOW = 6661, ID_SNAP = 6662, ID_CLEAR_ALL = 6663;

  // The horizontal page measures in the y unit at the y resolution, the vertical page in the x
  // unit at the x resolution. The page of slanted guides is not built: `thirdPage` is unused.
  COptionsSheet(CWnd* view, const int* unitList, int unitX, int unitY, int showGuides,
                int snapGuides, CWnd* parent, int thirdPage, int32_t resolutionX,
                int32_t resolutionY);

  virtual void OnGuideChange(int action, const GuideRec* guide);
  // Into the page of its orientation (none for a slanted guide at another angle).
  void AddGuide(GuideRec guide, bool select);
  void RemoveGuide(const GuideRec& guide);

  BOOL OnInitDialog() override;

  CWnd* m_view;
  const int* m_unitList;
  int m_unitX, m_unitY;
  CHorzGuidePage m_horzPage;
  CVertGuidePage m_vertPage;
  int m_showGuides, m_snapGuides;
  double m_displayScale = 1.0;
  HWND m_clearAll = 0, m_showBox = 0, m_snapBox = 0;

 protected:
  CGuideListPage* PageFor(const GuideRec& guide);
  void OnShow();
  void OnSnap();
  void OnClearAll();
  void OnCancel();

  DECLARE_MESSAGE_MAP()
};
