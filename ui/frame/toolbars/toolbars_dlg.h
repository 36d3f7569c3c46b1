// The Toolbars dialog (template 21789): the frame's toolbars with a check box each that shows or
// hides it, new toolbars of the user's, renaming and deleting them, resetting a built-in one to
// its default buttons (at once), the button size and margin of every toolbar, the floating
// caption, and the way on to the Customize sheet. Nothing but a reset changes before OK.
// GUI thread only.
#pragma once
#include <vector>

#include "framework/core/fw_string.h"
#include "platform/comctl/imagelist.h"
#include "ui/controls/help_dlg.h"

class CAppToolbar;
class CFrameWnd;

inline constexpr UINT TOOLBARS_TEMPLATE = 21789;

class CToolbarsDlg : public CHelpDlg {
  DECLARE_DYNAMIC(CToolbarsDlg)
 public:
  // The toolbars of `frame`, which is also the dialog's parent.
  explicit CToolbarsDlg(CFrameWnd* frame);

  // Controls of the template.
  static constexpr int ID_LIST = 1028, ID_NEW = 1032, ID_DELETE = 1033, ID_RENAME = 1034,
                       ID_MORE = 1040, ID_CAPTIONS = 1041, ID_SIZE = 1048, ID_MARGIN = 1049,
                       ID_CUSTOMIZE = 0xD066;
  // Entries' state images.
  static constexpr int STATE_HIDDEN = 1, STATE_SHOWN = 2;

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  // Applies every change of the dialog and ends it with IDOK.
  void OnOK() override;

  // Whether the dialog was left through its Customize button.
  bool CustomizeWanted() const { return m_customizeWanted; }

  // The entries.
  void FillList(bool setSize);
  int InsertEntry(const char* name, bool checked, CAppToolbar* bar);
  int FindEntryByName(const char* name, bool* checked, CAppToolbar** bar) const;
  int FindEntryOfToolbar(CAppToolbar* bar, CString* name, bool* checked) const;
  int GetSelected() const;
  // Whether no toolbar of the frame and no entry has the name; entry `except` (and its toolbar)
  // is left out, so that an entry may keep its own name.
  bool IsNameFree(const char* name, int except = -1) const;
  void MakeFreeName(CString& name) const;
  void SizeColumn();
  // The button takes the frame's command state of its id.
  void UpdateCommandButton(int id, BOOL disableIfNoHandler);
  // 1 the full form, 0 the short one without the size, margin and caption.
  void SetExpanded(int form);

  CString EntryText(int index) const;
  CAppToolbar* EntryToolbar(int index) const;
  bool EntryChecked(int index) const;

 protected:
  void OnCustomize();
  void OnNewToolbar();
  void OnDeleteOrReset();
  void OnRename();
  void OnMoreLess();
  void OnContextMenu(CWnd* window, CPoint point);
  void OnBeginLabelEdit(NMHDR* header, LRESULT* result);
  void OnEndLabelEdit(NMHDR* header, LRESULT* result);
  void OnListKeyDown(NMHDR* header, LRESULT* result);
  void OnListClick(NMHDR* header, LRESULT* result);
  void OnItemChanged(NMHDR* header, LRESULT* result);
  void OnDestroy();

  void ToggleEntry(int index);
  void SelectEntry(int index);
  // Whether the entry's toolbar may be renamed; says why not when it may not.
  bool MayRename(int index);
  void EditEntry(int index);

  HWND m_list = 0;
  HWND m_sizeSlider = 0;
  HWND m_marginSlider = 0;
  HWND m_deleteButton = 0;
  HIMAGELIST m_stateImages = 0;
  std::vector<CAppToolbar*> m_deleted;  // deleted at OK
  bool m_customizeWanted = false;
  CFrameWnd* m_frame;
  SIZE m_fullSize = {0, 0};
  int m_form = 1;

  DECLARE_MESSAGE_MAP()
};

// Runs the dialog for `frame` (null: the active dock frame); when it was left through its
// Customize button, the frame is sent the Customize command (0xD066) by a posted message.
void RunToolbarsDialog(CFrameWnd* frame);
