// The fill kind dialog (12194): four picture buttons choose the current fill's kind, Edit opens
// that kind's own dialog, the colour buttons make the fill a uniform fill of the paint or paper
// colour, and a swatch shows the fill. OK keeps the changes; Cancel gives the fill back as it was
// when the dialog opened. GUI thread only.
#pragma once
#include "foundation/ui/ui_kit.h"
#include "ui/shell/app_dialog.h"

inline constexpr UINT DLG_FILL_KIND = 12194;

// The dialog's controls: the kind buttons run from texture (1054) down to uniform (1057).
enum : int {
  FKD_TEXTURE = 1054,
  FKD_PATTERN = 1055,
  FKD_FOUNTAIN = 1056,
  FKD_UNIFORM = 1057,
  FKD_SWATCH = 1058,
  FKD_EDIT = 1059,
  FKD_PAINT = 1060,
  FKD_PAPER = 1061,
};

class CFillKindDlg : public CAppDialog {
 public:
  explicit CFillKindDlg(CWnd* parent);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;

  // The kind button shown pushed.
  int m_pushed = FKD_UNIFORM;
  // Set once a colour button made the fill uniform.
  int m_colorUsed = 0;

 protected:
  LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  static LRESULT SwatchWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Invalidate(int id);
  // The pushed button becomes `id`; both old and new are drawn again.
  void Push(int id);

  UiKit* m_kit = nullptr;
  WNDPROC m_swatchProc = nullptr;
};

// Runs the dialog modally without a parent; 1 for OK.
int RunFillKindDialog();
