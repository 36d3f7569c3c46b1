// The history dialog (template 12026): the commands of a document's history listed oldest
// first, and the one the user takes back to (mode 1, the history itself: the chosen command and
// every later one move to the document's undone list) or brings back up to (mode 2, the undone
// list: it and every earlier one move back to the history). The history commands then play the
// history again. Its Save button saves the history shown as a recorded script.
#pragma once
#include "ui/shell/app_dialog.h"

class CCommandHistory;
class CImageDocument;

inline constexpr UINT DLG_HISTORY = 12026;
inline constexpr int HISTORY_MODE_TAKE_BACK = 1;
inline constexpr int HISTORY_MODE_BRING_BACK = 2;
// Controls of the template.
inline constexpr int ID_HISTORY_COUNT = 160;
inline constexpr int ID_HISTORY_LIST = 162;
inline constexpr int ID_HISTORY_SHORT = 163;
inline constexpr int ID_HISTORY_SAVE = 164;

class CHistoryDlg12026 : public CAppDialog {
 public:
  CHistoryDlg12026();

  // The short-texts choice from the settings; a dialog without a history ends at once with
  // Cancel; the list filled, the anchor selected and the count shown.
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  // Moves the records the caret chose (after asking, when that first one is an enabled
  // stroke's tool settings), notes that they may be brought back, keeps the short-texts choice
  // and ends with OK.
  void OnOK() override;
  // The selection always reaches from the caret to the anchor.
  void OnSelChange();
  // The list again with the first word of each text, or all of it.
  void OnShortTexts();
  void OnSaveScript();

  CCommandHistory* m_history = nullptr;  // the history shown, set by the caller
  CImageDocument* m_document = nullptr;  // whose lists OK changes
  int m_mode = HISTORY_MODE_TAKE_BACK;
  int m_anchor = 0;
  int m_detail = 1;
  int m_shortTexts = 0;
  int m_strokeWarning = 0;

 private:
  void FillList();
  void SelectRange();
  int Caret() const;
  // The history index of a list item: mode 1 does not list the first record.
  int RecordIndex(int item) const;

  DECLARE_MESSAGE_MAP()
};

// The dialog over the history in the mode for the document (the history commands' hook); 1 for
// OK.
int HistoryDialogRun(CImageDocument* doc, CCommandHistory* history, int mode);
