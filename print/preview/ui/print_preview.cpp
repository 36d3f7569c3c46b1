/*
 * Builds the preview's windows around a job, puts them in the main window's place and takes them
 * down again. Open reads the settings, makes the frame and then what depends on it, fills the
 * entry lists, and only after that hides the main window, so an early failure leaves that window
 * showing. Close first saves what has to be read from live windows, then destroys them. In
 * between, RefreshItems and SyncSeparations bring lists, plate and sheet back in line with a
 * changed job, and InvalidateView asks for a new layout and paint. Several window handles are kept
 * in the job, where the accessors read them.
 */
#include "print/preview/ui/print_preview.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "framework/wnd/wnd.h"
#include "platform/base/codepage.h"
#include "platform/comctl/tab.h"
#include "platform/gdi/objects.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "print/plate_list.h"
#include "print/preview/placed_items.h"
#include "print/print_job.h"
#include "print/printer_caps.h"
#include "print/print_settings.h"
#include "print/sheet_layout.h"
#include "print/ui/print_options_dialog.h"
#include "print/preview/preview_items.h"
#include "print/preview/preview_layout.h"
#include "print/preview/ui/client_wnd.h"
#include "print/preview/ui/preview_bars.h"
#include "print/preview/ui/preview_commands.h"
#include "print/preview/ui/preview_frame.h"
#include "print/preview/ui/preview_menu.h"
#include "print/preview/ui/preview_status_bar.h"

namespace {

constexpr UINT PRV_STR_TITLE_SUFFIX = 13563;
constexpr UINT PRV_STR_BAR_STATE = 13609;  // the name the bars' docking state is kept under
constexpr int TITLE_CAPTION_BYTES = 80;
constexpr int32_t SIDE_MARGIN = 2;
constexpr int OPTION_BAR_FLOAT_X = 50;
constexpr int OPTION_BAR_FLOAT_Y = 105;

// The job's option bits the settings keep, with their defaults.
struct BitSetting {
  UINT key;
  // Names the word of the job that holds the bit, so that one table can serve both markFlags and
  // colorFlags.
  uint32_t PrintJob::*word;
  uint32_t bit;
  int32_t def;
};
// LoadSettings and SaveSettings both walk this table, so an entry added here is read and written
// without further code.
const BitSetting kBitSettings[] = {
    {PRV_SET_MARK_28, &PrintJob::markFlags, 1u << 28, 1},
    {PRV_SET_MARK_29, &PrintJob::markFlags, 1u << 29, 1},
    {PRV_SET_MARK_30, &PrintJob::markFlags, 1u << 30, 0},
    {PRV_SET_MARK_31, &PrintJob::markFlags, 1u << 31, 1},
    {PRV_SET_MARGINS, &PrintJob::colorFlags, 1u << 0, 1},
};

// The first `maxChars` characters of `text`, cut on a character boundary.
void CutText(char* text, int maxChars) {
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. With maxChars 2,
  // the bytes 61 C3 A9 62 are cut after the third, which keeps two whole characters.
  int bytes = 0, chars = 0;
  while (text[bytes] && chars < maxChars) {
    ++bytes;
    while ((uint8_t(text[bytes]) & 0xC0) == 0x80) ++bytes;
    ++chars;
  }
  text[bytes] = 0;
}

// The frame's window class: redrawn on sizing, no cursor, a hollow background and the icon of
// the request, from the resource module or else the program's own.
LPCSTR FrameClass(const PrintRequest* request) {
  const LPCSTR iconId = MAKEINTRESOURCEA(request ? request->previewMenuId : 0);
  HICON icon = LoadIconA(AppGetResourceModule(), iconId);
  if (!icon) icon = LoadIconA(AppGetInstance(), iconId);
  return AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, 0, HBRUSH(GetStockObject(HOLLOW_BRUSH)), icon);
}

// A bar that floats in a frame of its own, and shows, has that frame activated.
void ActivateFloatingFrame(CControlBar* bar) {
  if (!bar->m_hWnd || !bar->IsFloating() || !bar->IsVisible()) return;
  if (CFrameWnd* floating = bar->GetParentFrame()) floating->ActivateFrame();
}

// The rectangle stays all zero when GetWindowRect fails, as it does for a null window.
RECT ScreenRect(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return r;
}

}  // namespace

CPrintPreview::CPrintPreview(PrintJob* previewJob)
    : request(previewJob->request),
      job(previewJob),
      toolBar(new CPreviewToolBar),
      optionBar(new CPreviewToolBar5016),
      client(new CPreviewClientWnd),
      menu(new CPreviewMenu),
      layout(new CPreviewLayout),
      statusBar(new CPreviewStatusBar),
      navList(new CPreviewNavList),
      auxList(new CPreviewAuxList),
      optionBarVisible(request && (request->callerOptions & CALLER_SEPARATIONS) ? 1 : 0) {}

// The frame is not deleted here, since it frees itself when its window is destroyed.
CPrintPreview::~CPrintPreview() {
  delete client;
  delete toolBar;
  delete optionBar;
  delete menu;
  delete layout;
  delete statusBar;
  delete navList;
  delete auxList;
}

bool CPrintPreview::HasSeparations() const {
  return request && (request->callerOptions & CALLER_SEPARATIONS);
}

HWND CPrintPreview::DialogBar() const { return job->previewDialogBar; }
HWND CPrintPreview::FrameWindow() const { return frame ? frame->m_hWnd : 0; }
HWND CPrintPreview::ClientWindow() const { return job->previewWindow; }

// Covers the settings that need no window. The split position and the dialog bar's place and
// visibility are read later in Open, once their windows exist.
void CPrintPreview::LoadSettings() {
  statusBarVisible = PrnGetIntSetting(PRV_SET_STATUS_BAR, 1) != 0;
  rulersVisible = PrnGetIntSetting(PRV_SET_RULERS, 1) != 0;
  for (const BitSetting& s : kBitSettings) PrnSetBits(&(job->*s.word), s.bit, PrnGetIntSetting(s.key, s.def) != 0);
}

// Has to run while the dialog bar and the frame still have their windows, because visibility and
// position are taken from them. Without a dialog bar its stored values stay untouched.
void CPrintPreview::SaveSettings() {
  PrnSetIntSetting(PRV_SET_STATUS_BAR, statusBarVisible ? 1 : 0);
  PrnSetIntSetting(PRV_SET_RULERS, rulersVisible ? 1 : 0);
  for (const BitSetting& s : kBitSettings) PrnSetIntSetting(s.key, (job->*s.word & s.bit) ? 1 : 0);
  const HWND bar = DialogBar();
  if (!bar) return;
  PrnSetIntSetting(PRV_SET_BAR_SHOWN, IsWindowVisible(bar) ? 1 : 0);
  if (const HWND frameWindow = FrameWindow()) {
    const RECT r = ScreenRect(bar);
    POINT corner = {r.left, r.top};
    // The place is kept relative to the frame's client area, and Open turns it back with
    // ClientToScreen, so the bar follows a frame that opens elsewhere. A bar at screen x 500 over
    // a client area starting at 200 is stored as 300.
    ScreenToClient(frameWindow, &corner);
    PrnSetIntSetting(PRV_SET_BAR_LEFT, corner.x);
    PrnSetIntSetting(PRV_SET_BAR_TOP, corner.y);
  }
}

bool CPrintPreview::Open() {
  LoadSettings();
  const HWND mainWindow = request ? request->ownerWindow : 0;
  frame = new CPreviewFrameWnd(this);

  // The frame in the main window's place, titled after it.
  const RECT place = ScreenRect(mainWindow);
  // Room for at most 79 bytes of caption, RES_STRING_MAX - 1 bytes of suffix and the terminator.
  char title[TITLE_CAPTION_BYTES + RES_STRING_MAX] = "";
  if (mainWindow) GetWindowTextA(mainWindow, title, TITLE_CAPTION_BYTES);
  CutText(title, TITLE_CAPTION_BYTES - 1);
  std::strncat(title, ResLoadString(PRV_STR_TITLE_SUFFIX), RES_STRING_MAX - 1);
  if (!frame->Create(FrameClass(request), title, WS_OVERLAPPEDWINDOW, place, nullptr, 0, 0, nullptr)) {
    frame = nullptr;  // a frame that failed has deleted itself
    return false;
  }
  SetWindowLongA(FrameWindow(), GWL_EXSTYLE, 0);
  job->previewFrame = FrameWindow();

  // The dialog bar, the menu, the bars.
  job->previewDialogBar = PrnOptionsDialogCreate(job, FrameWindow());
  if (!job->previewDialogBar || !menu->Build(this) || !statusBar->Create(this)) return false;
  frame->EnableDocking(CBRS_ALIGN_ANY);
  toolBar->Setup(this);
  const bool optionBarMade = HasSeparations() && optionBar->Setup(this);

  // The bars where they were left; the option bar without a sound stored place of its own
  // floats beside the frame's top left corner.
  char profile[RES_STRING_MAX];
  lstrcpynA(profile, ResLoadString(PRV_STR_BAR_STATE), sizeof profile);
  frame->LoadBarState(profile, toolBar);
  ActivateFloatingFrame(toolBar);
  if (optionBarMade) {
    if (!frame->LoadBarState(profile, optionBar))
      frame->FloatControlBar(optionBar, CPoint(place.left + OPTION_BAR_FLOAT_X, place.top + OPTION_BAR_FLOAT_Y),
                             CBRS_ALIGN_TOP);
    ActivateFloatingFrame(optionBar);
  }
  noItems = !FillLists();
  // A state the job already has is kept. Close frees it and clears the pointer, so the next Open
  // makes a new one.
  if (!job->previewEdit) job->previewEdit = PreviewEditStateCreate();
  if (!job->previewEdit || !CreateClient()) return false;
  // RefreshItems enables the window again once the list gains an entry.
  if (noItems) EnableWindow(ClientWindow(), FALSE);

  // The main window and its visible owned windows make way for the frame.
  for (HWND w = GetTopWindow(0); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == mainWindow || GetWindow(w, GW_OWNER) != mainWindow || !IsWindowVisible(w)) continue;
    hiddenWindows.push_back(w);
  }
  // Close shows exactly the windows collected here. One that was already hidden is not among them
  // and so stays hidden.
  for (HWND w : hiddenWindows) ShowWindow(w, SW_HIDE);
  // The frame appears before the main window is hidden, so the screen is not left without either
  // of them.
  frame->ShowWindow(SW_SHOW);
  if (mainWindow) {
    ShowWindow(mainWindow, SW_HIDE);
    SetWindowPos(mainWindow, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  frame->RecalcLayout(FALSE);
  UpdateAllCommands();
  statusBar->Update(PRV_STATUS_SELECTION);
  SetSplitSetting(PrnGetIntSetting(PRV_SET_SPLIT, PRV_SPLIT_DEFAULT));

  // The dialog bar where it was left, pulled back onto the screen.
  const int32_t left = PrnGetIntSetting(PRV_SET_BAR_LEFT, PRV_NOT_STORED);
  const int32_t top = PrnGetIntSetting(PRV_SET_BAR_TOP, PRV_NOT_STORED);
  // Both coordinates must be stored; otherwise the bar stays where its creation put it.
  if (left != PRV_NOT_STORED && top != PRV_NOT_STORED) {
    POINT at = {left, top};
    ClientToScreen(FrameWindow(), &at);
    const RECT bar = ScreenRect(DialogBar());
    const int width = bar.right - bar.left, height = bar.bottom - bar.top;
    const int screenWidth = GetSystemMetrics(SM_CXFULLSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYFULLSCREEN) + GetSystemMetrics(SM_CYCAPTION);
    // The right and bottom limits come first and the clamp to 0 last, so a bar larger than the
    // screen still shows its top left corner. With a screen 1920 wide and a bar 300 wide, x 1800
    // becomes 1620, and x -40 becomes 0.
    if (at.x + width > screenWidth) at.x = screenWidth - width;
    if (at.y + height > screenHeight) at.y = screenHeight - height;
    SetWindowPos(DialogBar(), 0, std::max(0, int(at.x)), std::max(0, int(at.y)), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (PrnGetIntSetting(PRV_SET_BAR_SHOWN, 0)) ShowDialogBar();
  // Posted rather than sent, so the frame gets it when messages are next fetched and not in the
  // middle of this call.
  PostMessageA(FrameWindow(), PRV_MSG_OPENED, 0, 0);

  if (job->deviceFlags & PRV_DEV_AUTO_PLATES) {
    PrnUpdateColorOutput(job);
    if (job->outputFlags & OUT_SEPARATIONS) ExecuteCommand(PRV_CMD_ALL_PLATES);
  }
  return true;
}

void CPrintPreview::Close() {
  // Brings the client back into the frame and removes the popup before anything is saved or
  // destroyed.
  if (fullScreen) ToggleFullScreen();
  SaveSettings();
  // Read while the client window lives; after its destruction SplitSetting would give the default
  // and overwrite the user's position.
  PrnSetIntSetting(PRV_SET_SPLIT, SplitSetting());
  if (frame && frame->m_hWnd) frame->SaveBarState(ResLoadString(PRV_STR_BAR_STATE));
  // SW_SHOWNA shows the windows without activating them.
  for (HWND w : hiddenWindows) ShowWindow(w, SW_SHOWNA);
  hiddenWindows.clear();

  // The main window takes the frame's place again.
  const HWND mainWindow = request ? request->ownerWindow : 0;
  if (const HWND frameWindow = FrameWindow()) {
    const RECT place = ScreenRect(frameWindow);
    if (mainWindow)
      SetWindowPos(mainWindow, 0, place.left, place.top, place.right - place.left, place.bottom - place.top,
                   SWP_NOZORDER | SWP_SHOWWINDOW);
    // The frame is only hidden here, after the main window is back. Its destruction comes last,
    // when the windows that depend on it are gone.
    SetWindowPos(frameWindow, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  }
  if (client->m_hWnd) client->DestroyWindow();
  job->previewWindow = 0;
  PreviewEditStateFree(job->previewEdit);
  job->previewEdit = nullptr;

  // The dialog bar stores its pages into the job as it goes.
  if (job->previewDialogBar) DestroyWindow(job->previewDialogBar);
  job->previewDialogBar = 0;
  toolBar->DestroyWindow();
  if (HasSeparations()) optionBar->DestroyWindow();
  statusBar->DestroyWindow();
  if (frame) frame->DestroyWindow();
  // The object went with its window, so the pointer must not outlive the call above. FrameWindow
  // then returns 0.
  frame = nullptr;
  job->previewFrame = 0;
}

void CPrintPreview::ShowDialogBar() {
  const HWND bar = DialogBar();
  if (!bar) return;
  // A bar already showing is only raised, without taking the activation; a hidden one is shown
  // with SW_SHOW, which activates it.
  if (IsWindowVisible(bar))
    SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  else
    ShowWindow(bar, SW_SHOW);
}

void CPrintPreview::ShowDialogBarPage(int kind) {
  ShowDialogBar();
  const bool separations = HasSeparations();
  int tab;
  switch (kind) {
    case 1: tab = 0; break;
    case 2: tab = 1; break;
    // Without separations the later tabs move down by one: kind 3 is tab 2 with them and tab 1
    // without, kind 4 is tab 3 or tab 2.
    case 3: tab = separations ? 2 : 1; break;
    case 4: tab = separations ? 3 : 2; break;
    default: return;
  }
  const HWND bar = DialogBar();
  const HWND tabs = GetDlgItem(bar, PRN_ID_OPTION_TABS);
  SendMessageA(tabs, TCM_SETCURSEL, WPARAM(tab), 0);
  // TCM_SETCURSEL does not make the tab control send TCN_SELCHANGE, so the dialog is notified by
  // hand; otherwise the tab would change but not the page.
  NMHDR note = {tabs, UINT_PTR(PRN_ID_OPTION_TABS), UINT(TCN_SELCHANGE)};
  SendMessageA(bar, WM_NOTIFY, PRN_ID_OPTION_TABS, LPARAM(&note));
}

void CPrintPreview::EnableDialogBar(bool enable) {
  if (const HWND bar = DialogBar()) EnableWindow(bar, enable);
}

void CPrintPreview::MoveDialogBarToView() {
  const HWND bar = DialogBar();
  const HWND view = ClientWindow();
  if (!bar || !view) return;
  POINT corner = {0, 0};
  // The bar goes just inside the rulers, two pixels from their corner: a corner at 20, 20 gives
  // 22, 22. Without rulers it goes to the view's own corner.
  if (rulersVisible) corner = RulerCorner();
  corner.x += rulersVisible ? SIDE_MARGIN : 0;
  corner.y += rulersVisible ? SIDE_MARGIN : 0;
  ClientToScreen(view, &corner);
  SetWindowPos(bar, 0, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  SetFocus(bar);
}

void CPrintPreview::InvalidateView() {
  // The flag is set before the paint is requested, so the next paint finds that the layout must be
  // redone.
  MarkLayoutNeeded();
  if (const HWND view = ClientWindow()) InvalidateRect(view, nullptr, FALSE);
}

void CPrintPreview::RefreshItems() {
  // Kept to tell whether the list went from empty to filled or back, as only then does the client
  // window need enabling or disabling.
  const int32_t hadNoItems = noItems;
  noItems = !FillLists();
  // The entry shown stays, or the nearest one takes its place.
  const SheetLayout* sheets = job->sheetLayout;
  if (!noItems && sheets && CurrentEntry() < 0) {
    const INT_PTR nearest = navList->FindNearest(sheets->currentSheet, job->singlePlate, sheets->side);
    if (nearest >= 0) {
      const CPreviewItem* entry = navList->Item(nearest);
      // The plate is selected before the move, so that sheet and plate both match the entry found.
      SelectPlate(entry->plateNumber);
      GoToSheet(entry->sheet, entry->side);
    }
  }
  if (hadNoItems != noItems) {
    if (const HWND view = ClientWindow()) {
      InvalidateRect(view, nullptr, FALSE);
      EnableWindow(view, !noItems);
    }
  }
  UpdateAllCommands();
  if (client->m_hWnd) UpdatePreviewPanes(&client->split);
}

void CPrintPreview::SyncSeparations() {
  if (!(job->outputFlags & OUT_SEPARATIONS)) {
    job->deviceFlags &= ~DEV_ALL_PLATES;
    PrvSetPlateField(job, PLATE_SLOT_COMPOSITE);
    // The job is put on the composite before RefreshItems, because the search for the current
    // entry uses singlePlate.
    job->singlePlate = PRV_PLATE_NUMBER_COMPOSITE;
    RefreshItems();
    InvalidateView();
  } else if (job->deviceFlags & PRV_DEV_AUTO_PLATES) {
    ExecuteCommand(PRV_CMD_ALL_PLATES);
  }
}

void CPrintPreview::GetPaperRect(PrnRect* rect) const {
  ImposeSize paper;
  PrnSheetSize(job, &paper);
  rect->left = -paper.width / 2;
  rect->right = rect->left + paper.width;
  // A paper of 2100 x 2970 gives left -1050, right 1050, top 1485 and bottom -1485. Right and
  // bottom are derived from the opposite edge, so the full size is kept even where halving rounds.
  rect->top = paper.height / 2;
  rect->bottom = rect->top - paper.height;
}

namespace {

// Left, top, right, bottom with top the larger y.
PrnRect YUp(const PrnRect& r) {
  return {std::min(r.left, r.right), std::max(r.top, r.bottom), std::max(r.left, r.right), std::min(r.top, r.bottom)};
}

// The first rectangle is copied, since uniting it with the caller's zeroed one would pull the
// origin into the result.
void Unite(PrnRect* into, const PrnRect& r, bool first) {
  if (first) {
    *into = r;
    return;
  }
  into->left = std::min(into->left, r.left);
  into->right = std::max(into->right, r.right);
  into->top = std::max(into->top, r.top);
  into->bottom = std::min(into->bottom, r.bottom);
}

}  // namespace

bool CPrintPreview::GetContentRect(PrnRect* rect) const {
  *rect = {};
  if (!job->sheetLayout) return false;
  PrnRect paper;
  GetPaperRect(&paper);
  if (!(job->outputFlags & OUT_TILING)) {
    paper.left += job->printableOffsetX;
    // With y up, moving down the page means subtracting: a top of 1485 and an offset of 50 give
    // 1435, and a printable height of 2800 puts the bottom at -1365.
    paper.top -= job->printableOffsetY;
    paper.right = paper.left + job->printableWidth;
    paper.bottom = paper.top - job->printableHeight;
  }
  const PrnRect content = YUp(job->sheetLayout->contentRect);
  const PrnRect clip = YUp(paper);
  rect->left = std::max(content.left, clip.left);
  rect->right = std::min(content.right, clip.right);
  // Because y points up, the intersection takes the smaller top and the larger bottom.
  rect->top = std::min(content.top, clip.top);
  rect->bottom = std::max(content.bottom, clip.bottom);
  // Rectangles that merely touch have no area and count as empty; the caller then gets a zeroed
  // rectangle with false.
  if (rect->left < rect->right && rect->bottom < rect->top) return true;
  *rect = {};
  return false;
}

void CPrintPreview::GetItemsBounds(PrnRect* rect) const {
  *rect = {};
  const PreviewEditState* state = job->previewEdit;
  if (!state || !state->items) return;
  // The walk runs from the last item to the first, so the last one starts the union. With a count
  // of 0 the loop does not run and the rectangle stays zero.
  for (int32_t i = state->count - 1; i >= 0; --i) Unite(rect, YUp(state->items[i].layoutRect), i == state->count - 1);
}
