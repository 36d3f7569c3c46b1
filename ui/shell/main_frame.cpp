#include "ui/shell/main_frame.h"

#include "document/commands/background_job.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/transfer/display_palette.h"
#include "raster/palettes/palette.h"
#include "foundation/ui/app_services.h"
#include "foundation/ui/placement.h"
#include "framework/wnd/cmd_ui.h"
#include "framework/wnd/fw_ids.h"
#include "framework/wnd/wm_entries.h"
#include "io/import/options_step.h"
#include "io/plugins/plugin_filters.h"
#include "io/plugins/plugin_menu.h"
#include "platform/help/help.h"
#include "platform/profile/profile.h"
#include "platform/user/drop_files.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "tools/tool_state.h"
#include "foundation/res_string.h"
#include "ui/frame/rollups/app_rollup_manager.h"
#include "ui/frame/toolbars/toolbar_module.h"
#include "ui/frame/toolbars/toolbar_set.h"
#include "ui/menus/menu_layout.h"
#include "ui/menus/ui_manager.h"
#include "ui/shell/accessors.h"
#include "ui/shell/app_commands.h"
#include "ui/shell/auto_save.h"
#include "ui/shell/customize_opener.h"
#include "ui/shell/image_app.h"
#include "ui/shell/image_view.h"
#include "ui/shell/message_boxes.h"
#include "ui/shell/palette_bar.h"
#include "ui/shell/palette_kind.h"
#include "ui/shell/preferences.h"
#include "ui/shell/rollup_commands.h"
#include "ui/shell/status_bar.h"
#include "ui/shell/status_items.h"
#include "ui/shell/tile_loader.h"

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameBase)

namespace {

constexpr UINT STR_PALETTE_BAR = 41;   // the palette bar's settings section
constexpr int PALETTE_BAR_OPTIONS = 8;  // arrows at both ends, the menu button at the right
constexpr int MAIN_WINDOW_MENU = 0;     // the context menus' pop-up of the frame's own area

}  // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameBase)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_WM_MOVE()
  ON_WM_INITMENUPOPUP()
  ON_WM_TIMER()
  ON_WM_GETMINMAXINFO()
  ON_WM_MENUSELECT()
  ON_WM_CONTEXTMENU()
  ON_WM_DROPFILES()
  ON_COMMAND(ID_HELP, &CMainFrame::OnHelp)
  ON_COMMAND(ID_WINDOW_CLOSE_DOC, &CMainFrame::OnCloseDocWindow)
  ON_COMMAND(ID_WINDOW_CLOSE_ALL, &CMainFrame::OnCloseAllDocWindows)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_CLOSE_DOC, &CMainFrame::OnUpdateDocWindowCommand)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_CLOSE_ALL, &CMainFrame::OnUpdateDocWindowCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_ZOOM_25, ID_VIEW_GRID, &CMainFrame::OnUpdateViewlessCommand)
  ON_UPDATE_COMMAND_UI(ID_VIEW_SNAP_GRID, &CMainFrame::OnUpdateViewlessCommand)
  ON_UPDATE_COMMAND_UI(ID_VIEW_RULERS, &CMainFrame::OnUpdateViewlessCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_GUIDES, ID_VIEW_GUIDE_DIALOG, &CMainFrame::OnUpdateViewlessCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_MASK_OUTLINE, ID_VIEW_OBJECT_OUTLINES,
                             &CMainFrame::OnUpdateViewlessCommand)
  ON_UPDATE_COMMAND_UI(ID_FILE_NEW, &CMainFrame::OnUpdateFileNewOrOpen)
  ON_UPDATE_COMMAND_UI(ID_FILE_OPEN, &CMainFrame::OnUpdateFileNewOrOpen)
  ON_COMMAND_RANGE(ID_CUSTOMIZE_TOOLBARS, ID_CUSTOMIZE_PALETTE_BAR, &CMainFrame::OnCustomize)
  ON_UPDATE_COMMAND_UI_RANGE(ID_CUSTOMIZE_TOOLBARS, ID_CUSTOMIZE_PALETTE_BAR, &CMainFrame::OnUpdateCustomize)
  ON_COMMAND_RANGE(33362, 33362, &CMainFrame::OnPaletteKind)
  ON_COMMAND_RANGE(PALETTE_CMD_NONE, PALETTE_CMD_DOCUMENT, &CMainFrame::OnPaletteKind)
  ON_COMMAND_RANGE(PALETTE_CMD_CUSTOM, 33425, &CMainFrame::OnPaletteKind)
  ON_COMMAND_RANGE(ID_PALBAR_FIRST, ID_PALBAR_LAST, &CMainFrame::OnPaletteEntry)
  ON_UPDATE_COMMAND_UI_RANGE(ID_PALBAR_FIRST, ID_PALBAR_LAST, &CMainFrame::OnUpdatePaletteEntry)
  ON_COMMAND_RANGE(ID_PALBAR_EDIT_ENTRY, ID_PALBAR_EDIT_ENTRY, &CMainFrame::OnPaletteEntry)
  ON_UPDATE_COMMAND_UI_RANGE(ID_PALBAR_EDIT_ENTRY, ID_PALBAR_EDIT_ENTRY, &CMainFrame::OnUpdatePaletteEntry)
  ON_COMMAND(ID_VIEW_STATUS_BAR, &CMainFrame::OnViewStatusBar)
  ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CMainFrame::OnUpdateViewStatusBar)
  ON_UPDATE_COMMAND_UI_RANGE(33362, 33362, &CMainFrame::OnUpdatePaletteKind)
  ON_UPDATE_COMMAND_UI_RANGE(PALETTE_CMD_NONE, PALETTE_CMD_DOCUMENT, &CMainFrame::OnUpdatePaletteKind)
  ON_UPDATE_COMMAND_UI_RANGE(PALETTE_CMD_CUSTOM, 33425, &CMainFrame::OnUpdatePaletteKind)
  ON_MESSAGE(WM_APP_WARNING, &CMainFrame::OnWarning)
  ON_MESSAGE(WM_APP_ERROR, &CMainFrame::OnError)
  ON_MESSAGE(WM_APP_OPEN_DOC_WINDOW, &CMainFrame::OnOpenDocWindow)
  ON_MESSAGE(WM_JOB_PROGRESS, &CMainFrame::OnJobProgress)
  ON_MESSAGE(WM_JOB_CANCEL_QUERY, &CMainFrame::OnJobCancelQuery)
  ON_MESSAGE(WM_JOB_FINISHED, &CMainFrame::OnJobFinished)
  ON_MESSAGE(WM_APP_OPTIONS_STEP, &CMainFrame::OnOptionsStep)
  ON_MESSAGE(WM_APP_MAKE_SERVER_ITEM, &CMainFrame::OnMakeServerItem)
  ON_MESSAGE(WM_APP_ACTIVE_VIEW, &CMainFrame::OnActiveViewQuery)
  ON_MESSAGE(WM_APP_RESCALE_ITEMS, &CMainFrame::OnRescaleServerItems)
  ON_MESSAGE(WM_APP_PALETTE_CHANGED, &CMainFrame::OnPaletteChanged)
  ON_MESSAGE(WM_QUERYNEWPALETTE, &CMainFrame::OnQueryNewPalette)
  ON_MESSAGE(WM_APP_CORRECTION_CHANGED, &CMainFrame::OnCorrectionChanged)
  ON_MESSAGE(WM_APP_COLORS_CHANGED, &CMainFrame::OnCurrentColorsChanged)
  ON_MESSAGE(WM_APP_TILES_FAILED, &CMainFrame::OnTilesFailed)
END_MESSAGE_MAP()

// The status bar, the palette bar and the dock bars, the first tool, then the palette shown
// at the last exit.
int CMainFrame::OnCreate(LPCREATESTRUCTA cs) {
  if (CMDIFrameBase::OnCreate(cs) == -1) return -1;
  m_dropTarget.Register(this);
  if (!m_statusBar.Create(this)) return -1;
  m_statusBar.OnCreated();
  if (!PaletteBarLoadSettings()) return -1;
  if (!PaletteBarCreate(&m_paletteBar, this, PALETTE_BAR_OPTIONS, ResLoadString(STR_PALETTE_BAR)))
    return -1;
  m_statusBar.LoadLayout(g_statusBarIds, g_statusBarIdCount, 1);
  EnableDocking(CBRS_ALIGN_ANY);
  ToolbarsLoad(this);
  SendMessage(WM_COMMAND, MAKEWPARAM(FIRST_TOOL, 1), 0);
  m_paletteBar.LoadBarSettings();
  MainFrameSelectPaletteKind(g_lastPaletteCommand);
  return 0;
}

// The key translator comes first, before any accelerator table.
BOOL CMainFrame::PreTranslateMessage(MSG* msg) {
  if (CUIManager* ui = GetUIManager(); ui && ui->UiPreTranslateMessage(msg)) return TRUE;
  if (m_handover.PreTranslateMessage(msg)) return TRUE;
  return CMDIFrameBase::PreTranslateMessage(msg);
}

MainPlacement MainPlacementOf(const WINDOWPLACEMENT& wp, int fullScreen) {
  const RECT& r = wp.rcNormalPosition;
  const bool maximised = wp.showCmd == SW_SHOWMAXIMIZED ||
                         (wp.showCmd == SW_SHOWMINIMIZED && wp.flags == WPF_RESTORETOMAXIMIZED);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top, maximised ? 1 : 0, fullScreen};
}

// The restored rectangle and the two flags go to the settings file for the next start, the
// menus to the menu layout file (not while serving in place: those are the container's, nor
// when the settings stay as they are: a batch's).
void CMainFrame::OnDestroy() {
  // The layout keeps the plug-in filters' placeholder, never their items.
  PlugInUpdateMenu();
  const bool saveLayouts = !ProfileWritesDropped();
  if (g_inPlaceFrameOwner == nullptr && saveLayouts) MenuLayoutSave();
  WINDOWPLACEMENT wp = {};
  wp.length = sizeof wp;
  if (::GetWindowPlacement(m_hWnd, &wp)) {
    MainPlacement placement = MainPlacementOf(wp, g_app ? g_app->m_fullScreen : 0);
    // In full screen the rectangle to come back to is the one before it.
    if (placement.secondFlag) {
      const SavedWindowRect& saved = g_savedWindowRect;
      placement.left = saved.left;
      placement.top = saved.top;
      placement.width = saved.width;
      placement.height = saved.height;
    }
    IniSaveMainPlacement(&placement);
  }
  // The roll-up manager goes with the frame it was made over, its layout saved.
  if (auto* manager = static_cast<CAppRollupManager*>(g_rollupHost)) manager->Shutdown(saveLayouts);
  delete static_cast<CAppRollupManager*>(g_rollupHost);
  g_rollupHost = nullptr;
  ShutdownToolbarModule();
  PaletteBarSaveSettings();
  CMDIFrameBase::OnDestroy();
}

// The bars' layouts and settings are saved (the layouts unless the settings stay as they are);
// a hidden palette bar is remembered as no palette shown.
void CMainFrame::OnClose() {
  // A recorded script not yet saved is offered first; Cancel keeps the program open.
  if (!ShellAskToSaveScript()) return;
  if (!ProfileWritesDropped()) {
    ToolbarsSave(this);
    m_statusBar.SaveLayout(this);
  }
  if (!PaletteBarShown()) g_paletteCommand = PALETTE_CMD_NONE;
  m_paletteBar.SaveBarSettings();
  if (g_rollupHost) g_rollupHost->ShowAll(FALSE);
  const HWND frame = m_hWnd;
  CMDIFrameBase::OnClose();
  // A Cancel to a document's question keeps the program open, and its roll-ups come back.
  if (::IsWindow(frame) && g_rollupHost) g_rollupHost->ShowAll(TRUE);
}

// The roll-ups are given the client area the bars leave free.
void CMainFrame::TellRollupsOfLayout() {
  if (CRollupManager* manager = RollupManagerOf(g_rollupHost)) {
    RECT free = {};
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &free);
    manager->OwnerLayoutChanged(free);
  }
}

void CMainFrame::RecalcLayout(BOOL notify) {
  CMDIFrameBase::RecalcLayout(notify);
  TellRollupsOfLayout();
}

void CMainFrame::OnInitMenuPopup(HMENU popup, UINT index, BOOL sysMenu) {
  CRollupManager* manager = RollupManagerOf(g_rollupHost);
  if (manager && !sysMenu)
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
      const UINT id = GetMenuItemID(popup, i);
      if (id >= ROLLUP_GROUP_FIRST && id <= ROLLUP_GROUP_LAST) {
        manager->BuildGroupMenuFromHandle(popup);
        break;
      }
    }
  CMDIFrameBase::OnInitMenuPopup(popup, index, sysMenu);
}

void CMainFrame::OnMove(int x, int y) {
  CMDIFrameBase::OnMove(x, y);
  TellRollupsOfLayout();
}

// The auto-save timer; the others go to the command sequencer first.
void CMainFrame::OnTimer(UINT_PTR id) {
  if (id == AUTO_SAVE_TIMER) AutoSaveOnTimer(m_hWnd);
  else if (!CmdSeqOnTimer(m_hWnd, UINT(id))) CMDIFrameBase::OnTimer(id);
}

void CMainFrame::OnPaletteKind(UINT id) { MainFrameSelectPaletteKind((int)id); }

void CMainFrame::OnPaletteEntry(UINT id) { PaletteBarCommandRun(id); }

void CMainFrame::OnUpdatePaletteEntry(CCmdUI* ui) { PaletteBarCommandUpdate(ui); }

void CMainFrame::OnViewStatusBar() { ShowStatusBar(!IsStatusBarVisible()); }

void CMainFrame::OnUpdateViewStatusBar(CCmdUI* ui) { ui->SetCheck(IsStatusBarVisible()); }

// No palette is checked while the bar is hidden (a bar the user closed makes it the command in
// force); a kind is checked while it shows. Opening a custom palette is never checked.
void CMainFrame::OnUpdatePaletteKind(CCmdUI* ui) {
  const int id = (int)ui->m_nID;
  const bool shown = PaletteBarShown();
  if (id == PALETTE_CMD_NONE) {
    if (!shown) g_paletteCommand = PALETTE_CMD_NONE;
    ui->Enable(TRUE);
    ui->SetCheck(!shown);
    return;
  }
  ui->Enable(PaletteCommandEnabled(id));
  if (id != PALETTE_CMD_CUSTOM) ui->SetCheck(shown && g_paletteCommand == id);
}

// Full-screen mode pushes the caption and the menu off the screen: the frame may grow by both,
// above and below.
void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* info) {
  info->ptMaxTrackSize.y +=
      2 * (::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYMENU));
  CMDIFrameBase::OnGetMinMaxInfo(info);
}

void CMainFrame::OnDropFiles(HDROP drop) {
  // A dialog or a message box holds the frame: what opened now would open inside its loop and
  // hide it behind the new document.
  if (!IsWindowEnabled()) {
    DragFinish(drop);
    return;
  }
  CMDIFrameBase::OnDropFiles(drop);
}

void CMainFrame::OnContextMenu(CWnd* window, CPoint point) {
  CRect client;
  GetClientRect(client);
  ClientToScreen(client);
  const HWND clicked = window ? window->m_hWnd : 0;
  const bool ours = clicked == m_hWnd || (clicked && ::GetParent(clicked) == m_hWnd);
  CUIManager* ui = GetUIManager();
  if (!ours || !client.PtInRect(point) || ui == nullptr) {
    CMDIFrameBase::OnContextMenu(window, point);
    return;
  }
  if (CMenu* menu = ui->UiGetContextMenu(MAIN_WINDOW_MENU)) {
    menu->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
    ui->UiReleaseContextMenu();
  }
}

// Remembers the highlighted item for F1. System items, separators, bitmap items and a closed
// menu prompt nothing (a closed menu keeps the item for the F1 that closed it); a pop-up
// prompts the menus' common text.
void CMainFrame::OnMenuSelect(UINT itemId, UINT flags, HMENU menu) {
  constexpr UINT POPUP_PROMPT = 3099;
  if (flags == 0xFFFF || (flags & (MF_SYSMENU | MF_SEPARATOR | MF_BITMAP))) {
    if (flags != 0xFFFF && (flags & (MF_SYSMENU | MF_SEPARATOR))) m_lastMenuItem = 0;
    CMDIFrameBase::OnMenuSelect(0, flags, menu);
  } else if (flags & MF_POPUP) {
    m_lastMenuItem = 0;
    CMDIFrameBase::OnMenuSelect(POPUP_PROMPT, flags & ~MF_POPUP, menu);
  } else {
    m_lastMenuItem = itemId;
    CMDIFrameBase::OnMenuSelect(itemId, flags, menu);
  }
}

void CMainFrame::GetMessageString(UINT id, CString& message) const {
  if (const char* name = PlugInFilterName(int(id)))
    message = name;
  else
    CMDIFrameBase::GetMessageString(id, message);
}

// Help on the item highlighted last: the contents for the help index, else the item's topic;
// a plug-in filter's item shows the filter's about box.
void CMainFrame::OnHelp() {
  if (!IsWindowEnabled() || g_app == nullptr) return;
  if (m_lastMenuItem >= UINT(PLUGIN_FIRST_COMMAND) && m_lastMenuItem <= UINT(PLUGIN_LAST_COMMAND)) {
    PlugInShowAbout(int(m_lastMenuItem));
    return;
  }
  if (m_lastMenuItem == ID_HELP_INDEX)
    g_app->WinHelp(0, HELP_FINDER);
  else
    g_app->WinHelp(m_lastMenuItem, HELP_CONTEXT);
}

void CMainFrame::OnCloseDocWindow() {
  if (CMDIChildWnd* active = MDIGetActive()) active->SendMessage(WM_CLOSE);
}

// Window after window until none is left or the active one refused to close.
void CMainFrame::OnCloseAllDocWindows() {
  HWND seen = 0;
  for (CMDIChildWnd* active = MDIGetActive(); active && active->m_hWnd != seen;
       active = MDIGetActive()) {
    seen = active->m_hWnd;
    SendMessage(WM_COMMAND, ID_WINDOW_CLOSE_DOC);
  }
}

// Not while the Customize sheet runs (nor, for Open, while active in place, which waits for
// embedding).
void CMainFrame::OnUpdateFileNewOrOpen(CCmdUI* ui) { ui->Enable(g_app && !g_app->m_customising); }

void CMainFrame::OnCustomize(UINT id) {
  if (CustomizeHasPage(id)) CustomizeRun(this, id);
}

void CMainFrame::OnUpdateCustomize(CCmdUI* ui) { ui->Enable(CustomizeHasPage(ui->m_nID)); }

// The drawing view answers its own commands; without one they are greyed, and a bar button
// checked for the view last shown is released.
void CMainFrame::OnUpdateViewlessCommand(CCmdUI* ui) {
  ui->Enable(FALSE);
  ui->SetCheck(0);
}

void CMainFrame::OnUpdateDocWindowCommand(CCmdUI* ui) {
  ui->Enable(g_app && !g_app->m_customising && MDIGetActive() != nullptr);
}

LRESULT CMainFrame::OnWarning(WPARAM, LPARAM text) {
  MsgWarning(reinterpret_cast<const char*>(text));
  return 0;
}

LRESULT CMainFrame::OnError(WPARAM, LPARAM text) {
  MsgError(reinterpret_cast<const char*>(text));
  return 0;
}

LRESULT CMainFrame::OnOptionsStep(WPARAM import, LPARAM request) {
  return FltRunOptionsStep(int(import), reinterpret_cast<FilterRequest*>(request));
}

int OptionsStepToFrame(int import, FilterRequest* request) {
  // A document's worker has no frame of its own: it asks the program's.
  CWnd* frame = GetActiveFrame();
  if (frame == nullptr && g_app) frame = g_app->m_pMainWnd;
  if (frame == nullptr || frame->m_hWnd == 0) return FltRunOptionsStep(import, request);
  return int(::SendMessageA(frame->m_hWnd, WM_APP_OPTIONS_STEP, WPARAM(import), (LPARAM)request));
}

LRESULT CMainFrame::OnOpenDocWindow(WPARAM posted, LPARAM param) {
  auto* record = reinterpret_cast<DocRecord*>(param);
  CDocument* doc = g_app ? g_app->OpenDocRecord(record) : nullptr;
  if (doc) return 1;
  if (posted && !PendingRecordTaken(record)) DocFree(&record);
  return 0;
}

// A job of the active document moved on: the status bar follows; Esc there stops the job.
LRESULT CMainFrame::OnJobProgress(WPARAM, LPARAM param) {
  auto* job = reinterpret_cast<CBackgroundJob*>(param);
  if (!JobExists(job) || !job->active) return 0;
  CImageDocument* doc = JobGetDocument(job);
  if (doc == nullptr || doc != ::GetActiveDocument()) return 0;
  if (!StatusProgressStepOfJob(job->lastValue)) {
    if (CBackgroundJob* active = ProgressFindActive(doc->jobBlock)) JobRequestCancel(active);
  }
  return 0;
}

// A job whose cancel event is set stops.
LRESULT CMainFrame::OnJobCancelQuery(WPARAM, LPARAM) { return 0; }

LRESULT CMainFrame::OnJobFinished(WPARAM, LPARAM param) {
  JobFinish(reinterpret_cast<CBackgroundJob*>(param));
  return 0;
}

// Server items come with embedding; until then none is made and none is found to rescale.
LRESULT CMainFrame::OnMakeServerItem(WPARAM, LPARAM) { return 0; }
LRESULT CMainFrame::OnRescaleServerItems(WPARAM, LPARAM doc) { return doc ? 1 : 0; }

LRESULT CMainFrame::OnActiveViewQuery(WPARAM, LPARAM out) {
  auto* answer = reinterpret_cast<ActiveViewAnswer*>(out);
  CView* view = ::GetActiveView();
  CImageDocument* doc = ::GetActiveDocument();
  if (answer == nullptr || view == nullptr || doc == nullptr) return 0;
  answer->view = view;
  answer->document = doc;
  return 1;
}

// The palette's kind or entries changed: the colour panel's palettes and, unless active in
// place, the palette bar show them again.
LRESULT CMainFrame::OnPaletteChanged(WPARAM, LPARAM) {
  ColorPanelNotify(COLOR_PANEL_PALETTE);
  if (g_inPlaceFrameOwner == nullptr) PaletteBarRefresh();
  return 0;
}

LRESULT CMainFrame::OnTilesFailed(WPARAM, LPARAM) {
  for (const std::string& text : TileLoaderTakeFailures()) MsgWarning(text.c_str());
  return 0;
}

LRESULT CMainFrame::OnQueryNewPalette(WPARAM, LPARAM) {
  if (m_hWnd != g_hwndMain || g_startupBusy || g_colorContext == nullptr) return Default();
  // A disabled frame (a modal dialog is up) realises into the active window's context.
  const HWND target = IsWindowEnabled() ? m_hWnd : ::GetActiveWindow();
  const CImageDocument* active = ::GetActiveDocument();
  const HDC dc = ::GetDC(target);
  const int changed = DocRealizePalette(active ? active->record : nullptr, dc);
  ::ReleaseDC(target, dc);
  if (!changed) return FALSE;
  if (g_inPlaceFrameOwner == nullptr) {
    StatusBarInvalidate(7);
    PaletteBarRefresh();
  }
  Invalidate(FALSE);
  for (POSITION pos = CImageDocument::GetFirstDocumentPosition(); pos;) {
    CImageDocument* doc = CImageDocument::GetNextDocument(pos);
    for (POSITION v = doc->GetFirstViewPosition(); v;) doc->GetNextView(v)->Invalidate(FALSE);
  }
  return TRUE;
}

// The screen palettes of the documents are made again for the new correction.
LRESULT CMainFrame::OnCorrectionChanged(WPARAM, LPARAM) {
  void* pos;
  for (DocRecord* record = GetFirstDocRecord(&pos); record; record = GetNextDocRecord(&pos)) {
    PalFree(record->screenPalette);
    record->screenPalette = nullptr;
  }
  Invalidate(TRUE);
  return 0;
}

LRESULT CMainFrame::OnCurrentColorsChanged(WPARAM, LPARAM) {
  ColorPanelNotify(COLOR_PANEL_SWATCHES);
  StatusBarInvalidate(7);
  return 0;
}
