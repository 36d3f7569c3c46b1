// The common base of roll-up windows and roll-up pages: a modeless dialog from a template of
// the resource module, titled by the template's caption, with tool tips for its controls, and
// command routing that lets its controls send the program's command ids to the main frame and
// the application as a menu would. The object owns its tool-tip control.
#pragma once
#include <cstdint>

#include "framework/core/array.h"
#include "framework/core/fw_string.h"
#include "framework/wnd/dialog.h"
#include "framework/wnd/tooltip_ctrl.h"

// The text of a roll-up whose template has no caption.
inline constexpr UINT ROLLUP_STR_UNTITLED = 21941;

class CRollupPanel : public CDialog {
  DECLARE_DYNAMIC(CRollupPanel)
 public:
  CRollupPanel();
  ~CRollupPanel() override;

  // A modeless dialog from `templateId` (parent null: the main window); TRUE when a window
  // was made. `initParam` is kept for the initialisation.
  BOOL Create(UINT templateId, CWnd* parent, LPARAM initParam);
  // The caption of the template, string 21941 when it has none.
  void LoadTitleFromTemplate();
  // `control` gets a tool tip of string `stringId`; false without a tool-tip window or a
  // control.
  bool AddTip(CWnd* control, UINT stringId);
  // The module the template comes from; none: the framework's resource module.
  virtual HINSTANCE ResourceInstance() { return 0; }

  // Makes the tool-tip window; FALSE: a roll-up takes no keyboard focus when it is made.
  BOOL OnInitDialog() override;
  // Mouse messages are relayed to the tool tip first, addressed to the window under them.
  BOOL PreTranslateMessage(MSG* msg) override;
  // Commands the dialog leaves, with ids from 0x8000 to 0xEFFF, go on to the frame that holds
  // the panel and then the application.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, FwCmdHandlerInfo* pHandlerInfo) override;
  // A roll-up is never ended: Enter and Esc do nothing.
  void OnOK() override;
  void OnCancel() override;

  CString m_caption;
  CToolTipCtrl* m_toolTip;
  CStringArray m_tipTexts;
  UINT m_nIDHelp = 0;
  LPARAM m_initParam = 0;
  // Names the object in a drag: unique in the process, never reused.
  const uint64_t m_dragId;

 protected:
  void OnDestroy();
  DECLARE_MESSAGE_MAP()
};
