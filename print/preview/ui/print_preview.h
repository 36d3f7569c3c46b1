// The print preview of a job: the object printing builds on the job, which opens a frame of its
// own in the main window's place (the main window and its owned windows hidden meanwhile) with
// a menu, two tool bars, a status bar, the client window and the print options dialog as a
// modeless dialog bar, answers every preview command, and gives the place back when it closes.
// Printing owns the object; the frame frees itself with its window.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/types.h"
#include "print/print_rect.h"

class CPreviewAuxList;
class CPreviewClientWnd;
class CPreviewFrameWnd;
class CPreviewLayout;
class CPreviewNavList;
class CPreviewMenu;
class CPreviewStatusBar;
class CPreviewToolBar;
class CPreviewToolBar5016;
class CWnd;
struct PrintJob;
struct PrintRequest;

// The preview's settings in the print settings section.
inline constexpr UINT PRV_SET_STATUS_BAR = 12522;
inline constexpr UINT PRV_SET_RULERS = 12523;
inline constexpr UINT PRV_SET_MARK_28 = 12524;
inline constexpr UINT PRV_SET_MARK_29 = 12525;
inline constexpr UINT PRV_SET_MARK_30 = 12526;
inline constexpr UINT PRV_SET_MARK_31 = 12527;
inline constexpr UINT PRV_SET_SPLIT = 12531;
inline constexpr UINT PRV_SET_MARGINS = 12536;
inline constexpr UINT PRV_SET_BAR_SHOWN = 12537;
inline constexpr UINT PRV_SET_BAR_LEFT = 12538;
inline constexpr UINT PRV_SET_BAR_TOP = 12539;
inline constexpr int32_t PRV_NOT_STORED = 32767;
inline constexpr int32_t PRV_SPLIT_DEFAULT = 750;

// Messages of the preview: the end of the preview posted to its dialog bar (first parameter
// PRV_RESULT_*), and the frame's note that it has opened.
inline constexpr UINT PRV_MSG_END = 1025;
inline constexpr UINT PRV_MSG_OPENED = 1026;
enum : int32_t { PRV_RESULT_CLOSED = 0, PRV_RESULT_PRINT = 1 };

// Control and bar ids.
inline constexpr UINT PRV_ID_CLIENT = 5020;
inline constexpr UINT PRV_ID_TOOL_BAR = 5015;
inline constexpr UINT PRV_ID_OPTION_BAR = 5016;
inline constexpr UINT PRV_ID_STATUS_BAR = 5017;

class CPrintPreview {
 public:
  explicit CPrintPreview(PrintJob* job);
  virtual ~CPrintPreview();
  CPrintPreview(const CPrintPreview&) = delete;
  CPrintPreview& operator=(const CPrintPreview&) = delete;

  // Opens the frame with its bars, dialog bar and client window in the main window's place;
  // false when a window could not be made (the preview is then closed again).
  bool Open();
  // Saves the settings and gives the place back to the main window.
  void Close();
  void LoadSettings();
  void SaveSettings();

  void ShowDialogBar();
  // Shows the dialog bar on the tab of a page kind: 1 layout, 2 separations, 3 options, 4 the
  // request's own page.
  void ShowDialogBarPage(int kind);
  void EnableDialogBar(bool enable);
  void MoveDialogBarToView();
  void InvalidateView();
  void RefreshItems();
  void SyncSeparations();
  // The paper (all its tiles for a tiling job) in layout units, y up, centred on the origin.
  void GetPaperRect(PrnRect* rect) const;
  // What is placed on the current sheet within the paper (its printable part unless the job
  // tiles), y up; false when that is empty.
  bool GetContentRect(PrnRect* rect) const;
  // The union of the placed items, y up; empty without items.
  void GetItemsBounds(PrnRect* rect) const;

  // The commands (print/preview/ui/preview_commands.cpp): `code` holds the id in its low word
  // and the notification in its high word.
  void ExecuteCommand(uint32_t code);
  bool IsCommandEnabled(UINT id);
  bool IsCommandChecked(UINT id);
  void UpdateCommand(UINT id);
  void UpdatePlateCommands();
  void UpdateAllCommands();
  void SelectPlateCommand(UINT id);
  void SelectPlate(int32_t plate);
  void PrevItem();
  void NextItem();
  void GoToSheet(int32_t sheet, int32_t side);
  void PrintWithDialog();
  void PrintNow();
  void PrinterSetup();
  void ToggleFullScreen();
  // Posts the end of the preview with PRV_RESULT_CLOSED or PRV_RESULT_PRINT to its dialog bar.
  void EndPreview(int32_t result);
  // The current entry of navList (-1 when it holds none) and the number of its entries.
  INT_PTR CurrentEntry() const;
  INT_PTR EntryCount() const;
  void GoToEntry(INT_PTR index);
  // Tells printing that the user changed print setting `setting` of the job's style.
  void NoteOptionChanged(int32_t setting);
  void RepaintClient();
  void FocusClient();
  // A click of `button` on the dialog bar's layout page.
  void ClickLayoutButton(int button);

  // The preview's side of the client window and the entry lists.
  bool CreateClient();
  // Fills navList and auxList; false when navList has no entry.
  bool FillLists();
  void MarkLayoutNeeded();
  void ShowRulers(bool show);
  // The view's corner right of and below the rulers, in client window coordinates.
  POINT RulerCorner() const;
  // The split position as the settings keep it (1000 = all the width to the left pane).
  int32_t SplitSetting() const;
  void SetSplitSetting(int32_t value);

  bool HasSeparations() const;
  HWND DialogBar() const;
  HWND FrameWindow() const;
  HWND ClientWindow() const;

  PrintRequest* request;
  PrintJob* job;
  CPreviewToolBar* toolBar;
  CPreviewToolBar5016* optionBar;
  CPreviewFrameWnd* frame = nullptr;
  CPreviewClientWnd* client = nullptr;
  CPreviewMenu* menu;
  int32_t mouseMode = 0;
  CPreviewLayout* layout = nullptr;
  CPreviewStatusBar* statusBar;
  CPreviewNavList* navList = nullptr;
  CPreviewAuxList* auxList = nullptr;
  int32_t toolBarVisible = 1;
  int32_t optionBarVisible;
  int32_t statusBarVisible = 1;
  int32_t rulersVisible = 1;
  CWnd* fullScreenWnd = nullptr;
  int32_t fullScreen = 0;
  int32_t noItems = 0;
  std::vector<HWND> hiddenWindows;
};
