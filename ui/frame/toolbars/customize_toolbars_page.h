// The toolbars page of the Customize dialog: the command groups that offer toolbar buttons as a
// tree, the buttons of the chosen group in a preview bar from which they are dragged onto the
// main frame's toolbars (or off them into a new floating toolbar), the caption the toolbars show
// while customising, and the way to the Toolbars dialog. While the page is shown, toolbar
// buttons are customised without Alt and the main frame behind the sheet takes the mouse.
// GUI thread only.
#pragma once
#include "framework/core/fw_string.h"
#include "ui/controls/help_sheet.h"
#include "ui/frame/toolbars/button_preview_bar.h"
#include "ui/frame/toolbars/toolbar_command_tree.h"

class CCustomizeToolbarsPage : public CHelpPage {
  DECLARE_DYNAMIC(CCustomizeToolbarsPage)
 public:
  static constexpr UINT TEMPLATE = 21786;
  static constexpr int ID_DESCRIPTION = CButtonPreviewBar::ID_DESCRIPTION, ID_PREVIEW_BOX = 1001,
                       ID_TREE = 1002, ID_NO_BUTTONS = 1003, ID_CAPTIONS = 1038,
                       ID_CAPTIONS_LABEL = 1039, ID_OPTIONS = 1040;

  // `caption` (null or empty: the template's) labels the captions' box.
  explicit CCustomizeToolbarsPage(const char* caption = nullptr);

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Customising without Alt, the main frame enabled behind the sheet; both only when needed.
  void EnterCustomizeMode();
  // With `restore` the main frame is disabled again and the sheet enabled.
  void LeaveCustomizeMode(bool restore);

  CToolbarCommandTree m_tree;
  CButtonPreviewBar m_preview;
  int m_firstShow = 1;
  CString m_caption;

 protected:
  void OnTreeSelChanged(NMHDR* header, LRESULT* result);
  void OnCaptionChosen();
  void OnOptions();
  DECLARE_MESSAGE_MAP()

 private:
  // The main frame behind the sheet takes the mouse again.
  void EnableFrame();
  // The note 1003 in the preview's place, or the preview.
  void ShowNoButtons(bool show);
};
