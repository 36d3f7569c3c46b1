// Questions the user can stop from being asked: a message with a check box whose state is kept
// under a settings key. While the key reads 0 the question is not shown and answers at once as
// it was answered when it was turned off (Yes or No; OK for the OK form); otherwise the dialog
// runs and gives its answer, the check box's state (and, turned off, the answer) stored by every
// answer but Cancel.
#pragma once
#include <string>

#include "framework/wnd/dialog.h"

inline constexpr UINT DLG_ASK_AGAIN_YES_NO = 12215;
inline constexpr UINT DLG_ASK_AGAIN_OK = 12216;
inline constexpr UINT DLG_ASK_AGAIN_YES_NO_CANCEL = 12217;

class CAskAgainDlg : public CDialog {
 public:
  // The message is `text`, else string `textId`, else none. `section` and `key` name the
  // setting that keeps the check box.
  CAskAgainDlg(const char* text, UINT textId, const char* section, const char* key, CWnd* parent,
               UINT templateId);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;

  int m_askAgain = 1;  // the check box
  std::string m_section;
  std::string m_key;
  std::string m_message;
  char m_caption[80] = {};

 protected:
  void OnYes();
  void OnNo();
  // Reads the check box, stores it and ends the dialog with `answer`.
  void StoreAndEnd(int answer);
  // Centres the message beside the icon over as many lines as its width needs.
  void LayOutMessage();
  DECLARE_MESSAGE_MAP()
};

// The OK form (dialog 12216).
class CAskAgainDlg12216 : public CAskAgainDlg {
 public:
  CAskAgainDlg12216(const char* text, UINT textId, const char* section, const char* key,
                    CWnd* parent)
      : CAskAgainDlg(text, textId, section, key, parent, DLG_ASK_AGAIN_OK) {}
};

// IDYES, IDNO or IDCANCEL (the kept answer at once while the key reads 0). Section and key are
// texts.
int AskAgainYesNo(const char* text, UINT textId, const char* section, const char* key);
int AskAgainYesNoCancel(const char* text, UINT textId, const char* section, const char* key);
// IDOK, at once while the key reads 0.
int AskAgainOk(const char* text, UINT textId, const char* section, const char* key);
