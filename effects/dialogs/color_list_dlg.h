// Mask by Colour List (12020): a grid of up to 50 colours, each with its tolerances in one of
// five colour models, filled by picking with the mouse in the dialog's image view or the
// document window, from presets or from the colour dialog; the mask they give is shown in the
// image view a second after the last change. The dialog edits the mask command's list in place
// and owns its grid, its four images, its menus and its pick cursor, never the command, the
// view or the document.
#pragma once
#include <cstdint>
#include <memory>

#include "color/color_rec.h"
#include "document/commands/color_list_commands.h"
#include "foundation/ui/ui_kit.h"
#include "framework/wnd/menu.h"
#include "ui/controls/grid_wnd.h"
#include "ui/shell/app_dialog.h"

class CImageView;
struct DocRecord;
struct ImageHeader;

// Controls.
enum : int {
  CLD_VIEW = 91,
  CLD_PAN = 95,
  CLD_ZOOM = 97,
  CLD_SHOW_RESULT = 99,
  CLD_PICK = 101,
  CLD_DISPLAY = 202,
  CLD_PRESET = 205,
  CLD_GRID = 206,
  CLD_RANGE = 208,
  CLD_MENU = 209,
  CLD_CLEAR = 210,
};

// Menu commands: the five models, then the main and grid menus' items.
enum : UINT {
  CLD_MODEL_FIRST = 300,
  CLD_MODEL_LAST = 304,
  CLD_LOAD = 310,
  CLD_SAVE = 311,
  CLD_TO_CHANNEL = 312,
  CLD_SELECT_LISTED = 313,
  CLD_SELECT_OTHERS = 314,
  CLD_EDIT_COLOUR = 317,
  CLD_HELP = 318,
  CLD_DELETE_ENTRY = 319,
};

inline constexpr UINT_PTR CLD_TIMER = 115;
inline constexpr UINT CLD_DELAY = 1000;
inline constexpr int32_t CLD_PRESET_GAMUT = 10;
inline constexpr int CLD_TEMPLATE = 12020;

class CColorListDlg : public CAppDialog {
 public:
  CColorListDlg(CImageView* view, CColorListMaskCommand* command, CWnd* parent);
  ~CColorListDlg() override;

  // FALSE, ending the dialog, when its images cannot be made.
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  // The entry emptied (disabled white grey, every tolerance 10) or, for presets 1 to 9, enabled
  // with the preset's colour and tolerance.
  void ColorListSetEntry(int entry, bool empty, int presetNumber);
  // The row of the entry shows its state, its colour and the model's tolerances.
  void ColorListRefreshRow(int entry);
  // Every control from the command's list, the grid made anew, the view showing the copy.
  void ColorListRefreshAll();
  // The one-second timer restarted, or the view brought up to date now.
  void ColorListSchedule(bool now);
  // The range mask and the result image from the list; false when an image failed.
  bool ColorListComputeResult();
  // The list, range, model and select mode from the settings file, or a chosen file; and back.
  void ColorListLoadSettings();
  void ColorListSaveSettings();
  // The entries after `entry` moved up one, the last one emptied.
  void DeleteEntry(int entry);
  void SetPicking(bool on);
  // The colour of the copy under the screen point when the document's objects cover it there,
  // in the document window or in the image view.
  bool PickableAt(POINT screen, ColorRec* out);

  CImageView* view;
  CColorListMaskCommand* command;
  UiKit* uiKit = nullptr;
  HCURSOR pickCursor = 0;
  HCURSOR savedCursor = 0;
  CMenu mainMenu, modelMenu, gridMenu;
  std::unique_ptr<CGridWnd> grid;
  ImageHeader* composite = nullptr;  // the document's visible objects at document size
  ImageHeader* coverage = nullptr;   // where they cover it
  ImageHeader* result = nullptr;     // RGB, what the view shows with the result on
  ImageHeader* rangeMask = nullptr;
  int32_t currentEntry = 0;
  int32_t picking = 0;
  int32_t zoomMode = 1;
  int32_t displayMode = 0;  // 0 overlay, 1 the mask, 2 on black, 3 on white
  int32_t showResult = 0;
  int32_t resultCurrent = 0;
  int32_t floatingMerged = 0;
  int32_t pickArmed = 0;
  int32_t preset = 0;
  HWND menuOwner = 0;

 protected:
  void OnDestroy();
  void OnTimer(UINT_PTR id);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  void OnCancelMode();
  LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
  LRESULT OnCellEdited(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  DocRecord* Record() const;
  bool MakeImages();
  void BuildMenus();
  void RebuildGrid();
  void MarkChanged();
  void ShowPresetState();
  void ShowRowColour(int entry, const ColorRec& colour);
  void SetModel(int32_t model);
  void SetSelectMode(int32_t mode);
  void ShowMenu(CMenu& menu, HWND owner, POINT screen);
  void RepaintButtons();
  bool FileSettings(bool save);
};

// The dialog over the active view of the command's document: 1 for OK.
int ColorListDialogRun(CColorListMaskCommand* command);
