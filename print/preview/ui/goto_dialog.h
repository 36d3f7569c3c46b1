// The preview's go-to dialog: the entries of the preview's navigation list (one a sheet side and
// plate, with the pages it holds) in a list, with a page-number field, front and back buttons and
// a plate list; on OK the preview shows the chosen entry. The dialog is resizable and keeps its
// size and column widths in the print settings. The preview runs it modally.
#pragma once
#include <cstdint>

#include "print/preview/ui/resizable_dlg.h"

class CPrintPreview;
class CPreviewItem;

inline constexpr UINT PREVIEW_GOTO_DIALOG = 12308;
enum : int {
  GOTO_ID_PAGE = 53504,
  GOTO_ID_FRONT = 53505,
  GOTO_ID_BACK = 53506,
  GOTO_ID_PLATES = 53507,
  GOTO_ID_LIST = 53508,
  GOTO_ID_PLATES_LABEL = 53514,
  GOTO_ID_HELP = 9,
};
// Print settings of the dialog: window size, view style, the widths of columns 0 to 3.
inline constexpr UINT GOTO_SET_WIDTH = 12528;
inline constexpr UINT GOTO_SET_HEIGHT = 12529;
inline constexpr UINT GOTO_SET_VIEW = 12530;
inline constexpr UINT GOTO_SET_COLUMN0 = 12532;
inline constexpr int GOTO_COLUMNS = 4;

class CPreviewDlg12308 : public CResizableDlg {
  DECLARE_DYNAMIC(CPreviewDlg12308)
 public:
  explicit CPreviewDlg12308(CPrintPreview* owner);

  // -1 when the list's window class cannot be registered.
  INT_PTR DoModal() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // The entry of the chosen sheet, plate and side; -1 when none.
  int CurrentEntry() const;
  void LoadValues();
  void FillPlates();
  void FillList();
  // The controls follow the chosen entry.
  void UpdateControls();
  void EnableOk();
  void SelectCurrent();
  // The page number typed: its entry becomes the chosen one.
  void OnPageTyped();
  void SaveSettings();

  CPrintPreview* preview;
  int32_t viewStyle;  // 1 report (the only view the list has)
  int32_t sheet = 0, plate = 0, side = 0;
  int32_t extraColumn = 0;
  int32_t initialised = 0;
  int32_t filling = 0;  // set while the list is refilled, so its changes are not the user's
  char helpPath[260] = "";

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
