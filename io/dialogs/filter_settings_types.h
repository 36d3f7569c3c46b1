// The file types page of the filter settings: one check box a file extension that the open
// dialog offers, ticked when the classes root of the registry store sends files of that
// extension to the program (its document type id), and at OK the store changed to match the
// ticks. Nothing is written outside the store. GUI thread only.
#pragma once
#include <string>

#include "platform/comctl/imagelist.h"
#include "ui/menus/plain_page.h"

inline constexpr UINT FLT_TYPES_PAGE = 273;
inline constexpr UINT FLT_CHECKS_BITMAP = 274;
inline constexpr int ID_TYPES_LIST = 275, ID_TYPES_APP = 276;
// State images of the list's items.
inline constexpr int ASSOC_UNCHECKED = 1, ASSOC_CHECKED = 2;
// The first column's width.
inline constexpr int ASSOC_COLUMN_WIDTH = 240;

// The document type id the program registers its files under: the type id of the application's
// first document template; empty without one.
std::string AppFileTypeId();

// The list of the page: items whose text is the extension, a blank and a description, sorted,
// each with a check box (its state image). A click on the box toggles it. The list owns the
// state images it is given and destroys them with its window.
class CAssociationList : public CWnd {
 public:
  void SetStateImages(HIMAGELIST images);
  int GetItemCount() const;
  std::string GetItemText(int index) const;
  bool IsChecked(int index) const;
  void SetChecked(int index, bool checked);
  // Inserts a sorted item with its check box; its index, -1 when it could not be made.
  int AddItem(const std::string& text, bool checked);
  // The item whose first word is `word` (without regard to case), -1 when none.
  int Find(const std::string& word) const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HIMAGELIST m_states = 0;
};

// Sets the store's extension keys from the ticks: a ticked extension whose key names another
// type gets the program's type id; an unticked one whose key names the program's id loses its
// default value. Others stay. Nothing when the filter manager's association switch is off.
void AssociationsApply(CAssociationList* list);

class CAssociationPage : public CPlainPage {
 public:
  CAssociationPage();

  // Without the filter manager's settings file the list stays empty and the answer is 0.
  BOOL OnInitDialog() override;
  void OnOK() override;

  CAssociationList m_list;

 protected:
  // The sheet's Help button.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
