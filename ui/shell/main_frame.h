// The program's frames, template and view: the MDI main frame loaded from resource 10100, with
// the status bar and the palette bar at its bottom, which selects the first tool when it is
// made, shows the program's warnings and errors, realises the screen palette, keeps its
// placement and its bars' settings in the settings file and ends the program when it closes; the
// image document template (10101) and the path collection template (10223); the document child
// frame and the drawing view (their own headers).
#pragma once
#include "foundation/ui/placement.h"
#include "platform/user/position.h"
#include "ui/frame/frame_base.h"
#include "ui/shell/doc_child_frame.h"
#include "ui/shell/image_doc_template.h"
#include "ui/shell/image_view.h"
#include "ui/shell/doc_handover.h"
#include "ui/shell/drop_target.h"
#include "ui/shell/palette_bar.h"
#include "ui/shell/status_bar.h"

inline constexpr UINT IDR_MAINFRAME = 10100;
inline constexpr UINT IDR_IMAGE_TYPE = 10101;
inline constexpr UINT IDR_PATH_TYPE = 10223;
// The tool the main frame selects when it is made.
inline constexpr UINT FIRST_TOOL = 34502;
// Closes the active document window; closes every document window in turn.
inline constexpr UINT ID_WINDOW_CLOSE_DOC = 33012;
inline constexpr UINT ID_WINDOW_CLOSE_ALL = 33013;
// Shows or hides the status bar (the bar's own window id).
inline constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;

class CCustomizeSheet;
class CImageDocument;
class CView;
struct FilterRequest;

// The drivers' options step as the program runs it: message 1243 sent to the active frame, or
// from a thread without one to the main frame (the caller waits for its answer); run at once
// while there is no frame.
int OptionsStepToFrame(int import, FilterRequest* request);

// Program messages of the frame windows (besides those of ui/shell/accessors.h).
// The format's options step of a read (wParam 1) or a write (0) of the request in lParam, run
// on the interface thread for a driver on any thread; the step's result.
inline constexpr UINT WM_APP_OPTIONS_STEP = 1243;
inline constexpr UINT WM_APP_MAKE_SERVER_ITEM = 1244;
inline constexpr UINT WM_APP_ACTIVE_VIEW = 1246;
inline constexpr UINT WM_APP_RESCALE_ITEMS = 1247;
inline constexpr UINT WM_APP_PALETTE_CHANGED = 0x4803;
inline constexpr UINT WM_APP_CORRECTION_CHANGED = 0x4804;
inline constexpr UINT WM_APP_COLORS_CHANGED = 0x4805;
// Posted by the tile loader, on any thread, when a document's tiles failed to load.
inline constexpr UINT WM_APP_TILES_FAILED = 0x4807;

// What message 1246 fills.
struct ActiveViewAnswer {
  CView* view;
  CImageDocument* document;
};

// What the settings keep of the frame's placement: a minimised frame that restores to
// maximised counts as maximised.
MainPlacement MainPlacementOf(const WINDOWPLACEMENT& wp, int fullScreen);

class CMainFrame : public CMDIFrameBase {
  DECLARE_DYNCREATE(CMainFrame)
 public:
  BOOL PreTranslateMessage(MSG* msg) override;
  // A plug-in filter's item prompts the filter's name.
  void GetMessageString(UINT id, CString& message) const override;
  // The bars laid out, the roll-ups follow the free client area.
  void RecalcLayout(BOOL notify = TRUE) override;

  CAppStatusBar m_statusBar;
  CAppPaletteBar m_paletteBar;
  CImageDropTarget m_dropTarget;
  CDocHandover m_handover;
  // The command id of the menu item highlighted last (F1 asks help for it); 0 after a pop-up
  // or a system item.
  UINT m_lastMenuItem = 0;
  // The Customize sheet while it is open.
  CCustomizeSheet* m_customizeSheet = nullptr;

 protected:
  int OnCreate(LPCREATESTRUCTA cs);
  void OnDestroy();
  void OnClose();
  void OnMove(int x, int y);
  // The roll-up group menu is built again each time it opens.
  void OnInitMenuPopup(HMENU popup, UINT index, BOOL sysMenu);
  void TellRollupsOfLayout();
  void OnTimer(UINT_PTR id);
  void OnPaletteKind(UINT id);
  void OnUpdatePaletteKind(CCmdUI* ui);
  void OnPaletteEntry(UINT id);
  void OnUpdatePaletteEntry(CCmdUI* ui);
  void OnViewStatusBar();
  void OnUpdateViewStatusBar(CCmdUI* ui);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  void OnMenuSelect(UINT itemId, UINT flags, HMENU menu);
  // A right click on the frame's own area or a window straight on it (the workspace behind the
  // documents, the dock sides): the status and palette bar menu.
  void OnContextMenu(CWnd* window, CPoint point);
  // Files dropped on the frame open as File Open opens them; none while the frame is disabled.
  void OnDropFiles(HDROP drop);
  void OnHelp();
  void OnCloseDocWindow();
  void OnCloseAllDocWindows();
  void OnUpdateDocWindowCommand(CCmdUI* ui);
  void OnUpdateViewlessCommand(CCmdUI* ui);
  void OnUpdateFileNewOrOpen(CCmdUI* ui);
  // Tools > Customize: the sheet at the command's page; greyed while that page is missing.
  void OnCustomize(UINT id);
  void OnUpdateCustomize(CCmdUI* ui);
  LRESULT OnWarning(WPARAM, LPARAM text);
  LRESULT OnError(WPARAM, LPARAM text);
  // A window for the record; posted (wParam 1), a record that gets none is freed.
  LRESULT OnOpenDocWindow(WPARAM posted, LPARAM record);
  // The program messages of jobs, automation, server items and the colour engine.
  LRESULT OnJobProgress(WPARAM, LPARAM job);
  LRESULT OnJobCancelQuery(WPARAM, LPARAM);
  LRESULT OnJobFinished(WPARAM, LPARAM job);
  LRESULT OnOptionsStep(WPARAM import, LPARAM request);
  LRESULT OnMakeServerItem(WPARAM, LPARAM);
  LRESULT OnActiveViewQuery(WPARAM, LPARAM out);
  LRESULT OnRescaleServerItems(WPARAM, LPARAM doc);
  LRESULT OnPaletteChanged(WPARAM, LPARAM);
  // The active document's screen palette realised; when the screen took it, the bars' colours
  // and every view are drawn again: TRUE.
  LRESULT OnQueryNewPalette(WPARAM, LPARAM);
  LRESULT OnCorrectionChanged(WPARAM, LPARAM);
  LRESULT OnCurrentColorsChanged(WPARAM, LPARAM);
  // A warning for each document whose tiles failed to load since the last one.
  LRESULT OnTilesFailed(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};
