/*
 * Carries out application-wide menu and toolbar commands from one table, ROWS. AppCommandRun and
 * AppCommandUpdate look up an id with Find and call the row's run or update function, so a new
 * command needs a row and no change to the dispatch. The monitor correction rules are kept apart
 * as plain functions of the current word, the device's abilities and the screen depth. Full screen
 * shares g_savedWindowRect between entering and leaving.
 */
#include "ui/shell/app_commands.h"
#include "ui/shell/status_swatches.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "color/cms_context.h"
#include "document/commands/background_job.h"
#include "document/commands/channel_combine_dialog.h"
#include "document/commands/command.h"
#include "document/commands/open_corrected_command.h"
#include "document/docclass/image_document.h"
#include "document/doc_types.h"
#include "document/frame_seq.h"
#include "foundation/install.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "foundation/ui/context_help.h"
#include "framework/thread/thread.h"
#include "framework/wnd/cmd_ui.h"
#include "framework/wnd/fw_ids.h"
#include "io/export/print_document.h"
#include "platform/base/handles.h"
#include "platform/kernel/process.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "raster/screen/display_context.h"
#include "ui/frame/toolbars/launcher_button.h"
#include "ui/frame/toolbars/toolbars_dlg.h"
#include "ui/options/app_globals.h"
#include "tools/tool_base.h"
#include "ui/shell/accessors.h"
#include "ui/shell/browser.h"
#include "ui/shell/file_commands.h"
#include "ui/shell/full_screen_preview.h"
#include "ui/shell/image_view.h"
#include "ui/shell/palette_bar.h"
#include "ui/shell/preferences.h"
#include "ui/shell/prefs_sheet.h"
#include "ui/shell/image_app.h"
#include "ui/shell/tools.h"
#include "ui/shell/stroke_variation_panel.h"
#include "ui/shell/view_paint.h"

// Position and size of the main window before full screen, valid while m_fullScreen is set.
SavedWindowRect g_savedWindowRect = {};

namespace {

constexpr UINT STR_README_NAME = 277;
constexpr UINT STR_COMPANION_FAILED = 2064;
constexpr UINT STR_AUXILIARY_FAILED = 2065;
constexpr UINT STR_AUXILIARY_PROGRAM = 16385;
constexpr UINT STR_WEB_ADDRESS = 34689;  // ID_STR_WEB_ADDRESS
constexpr char AUXILIARY_ARGUMENT[] = "--from-limner";
bool Customising() { return g_app && g_app->m_customising; }

int ScreenKind() {
  const DisplayContext* display = ShellDisplay();
  return display ? display->depth : 0;
}

void CorrectionCommand(UINT id) {
  const int next = CorrectionNextWord(id, CmsIsCorrecting(g_colorContext));
  // A negative word means that the command changes nothing, so the correction is not set again.
  if (next >= 0) SetMonitorCorrection(next);
}

void CorrectionUpdate(CCmdUI* ui) {
  const CommandState state = CorrectionState(ui->m_nID, CmsIsCorrecting(g_colorContext),
                                             CmsDeviceCaps(g_colorContext), ScreenKind());
  ui->Enable(state.enabled);
  ui->SetCheck(state.checked);
}

void ReadMe() {
  char path[MAX_PATH];
  std::error_code error;
  // The error_code form returns false on a file system error instead of throwing; a missing file
  // makes the command do nothing.
  if (ReadMePath(path, sizeof path) && std::filesystem::is_regular_file(path, error))
    OpenInBrowser(path);
}

void Companion() {
  if (!InstRunCompanion()) FrameError(ResLoadString(STR_COMPANION_FAILED));
}

// The auxiliary program of the program folder, started with its fixed argument (no shell).
void Auxiliary() {
  char folder[MAX_PATH] = {};
  HANDLE process = 0;
  if (InstGetProgramDir(folder, sizeof folder) > 0) {
    const std::string program =
        (std::filesystem::path(folder) / ResLoadString(STR_AUXILIARY_PROGRAM)).string();
    // The list points into program, which therefore has to live until ProcessStart returns; the
    // null ends the list.
    const char* const argv[] = {program.c_str(), AUXILIARY_ARGUMENT, nullptr};
    process = ProcessStart(argv, folder);
  }
  // Closing the handle does not stop the program; it merely gives up our reference. A null handle
  // covers both an unknown folder and a failed start.
  if (process) ::CloseHandle(process);
  else FrameError(ResLoadString(STR_AUXILIARY_FAILED));
}

// The launcher's menu of programs where the pointer is (the bar button drops it under itself).
void Launcher() {
  POINT at = {};
  GetCursorPos(&at);
  LauncherBuildAndRunForFrame(at, g_hwndMain);
}

// The current tool's operation of the Image menu; nothing without a tool.
void ToolAction(UINT id) {
  CToolBase* tool = GetCurrentTool();
  if (tool == nullptr) return;
  if (id == ID_APP_TOOL_ACTION_1) tool->MenuAction1();
  else if (id == ID_APP_TOOL_ACTION_1 + 1) tool->MenuAction2();
  else tool->MenuAction3();
}

// One command or a run of consecutive ids, both ends included. The run function gets the id to
// tell them apart.
struct AppCommandRow {
  UINT first, last;
  void (*run)(UINT id);
  void (*update)(CCmdUI* ui);  // null: enabled (while not customising)
};

void NotInPlace(CCmdUI* ui) { ui->Enable(!IsInPlaceActive()); }

// The pen-pressure panel, made on first use and shown again each time it was closed.
void ShowStrokeVariation() {
  if (!g_app->m_strokeVariationDlg)
    g_app->m_strokeVariationDlg = new (std::nothrow) CStrokeVariationDlg;
  // Still null when the allocation failed, since the nothrow form of new returns null; the command
  // then does nothing.
  CStrokeVariationDlg* panel = g_app->m_strokeVariationDlg;
  if (panel && !panel->open) panel->CreatePanel(AfxGetMainWnd());
}

bool StrokeVariationOpen() {
  return g_app->m_strokeVariationDlg && g_app->m_strokeVariationDlg->open;
}

// A document is active whose frames, if it has any, are not playing.
void PreviewUpdate(CCmdUI* ui) {
  CImageDocument* doc = GetActiveDocument();
  const DocRecord* record = doc ? doc->record : nullptr;
  ui->Enable(!IsInPlaceActive() && record &&
             (record->frames == nullptr || !record->frames->playing));
}

const AppCommandRow ROWS[] = {
    {ID_APP_FULL_SCREEN, ID_APP_FULL_SCREEN, [](UINT) { g_app->ToggleFullScreen(); },
     [](CCmdUI* ui) {
       ui->Enable(!IsInPlaceActive());
       ui->SetCheck(g_app->m_fullScreen != 0);
     }},
    {ID_APP_DITHER_1, ID_APP_DITHER_1 + 2,
     [](UINT id) { SetScreenDither(int(id - ID_APP_DITHER_1) + 1); },
     [](CCmdUI* ui) {
       // The three ids stand for modes 1 to 3: ID_APP_DITHER_1 + 2 gives 2 + 1 = 3, the same sum
       // as in the run function.
       const int mode = int(ui->m_nID - ID_APP_DITHER_1) + 1;
       const DisplayContext* display = ShellDisplay();
       const bool fits = display && DitherEnabled(mode, display->depth);
       ui->Enable(fits);
       // A mode the screen cannot use shows no check, even if it is the one set.
       ui->SetCheck(fits && ImgDisplayGetDither(display) == mode);
     }},
    {ID_APP_CORRECTION_OFF, ID_APP_CORRECTION_GAMUT, CorrectionCommand, CorrectionUpdate},
    {ID_APP_OBJECT_OPTION, ID_APP_OBJECT_OPTION, [](UINT) { g_objectOption = !g_objectOption; },
     [](CCmdUI* ui) { ui->SetCheck(g_objectOption != 0); }},
    {ID_MASK_MODE_FIRST, ID_MASK_MODE_LAST, [](UINT id) { g_maskFromObjectsMode = int(id); },
     [](CCmdUI* ui) { ui->SetCheck(g_maskFromObjectsMode == int(ui->m_nID)); }},
    {ID_APP_HELP_CONTENTS, ID_APP_HELP_CONTENTS, [](UINT) { HelpShowFinder(g_hwndMain); }, nullptr},
    {ID_APP_WEB_PAGE, ID_APP_WEB_PAGE,
     [](UINT) { OpenInBrowser(ResLoadString(STR_WEB_ADDRESS)); }, nullptr},
    {ID_APP_README, ID_APP_README, [](UINT) { ReadMe(); }, nullptr},
    {ID_APP_COMPANION, ID_APP_COMPANION, [](UINT) { Companion(); }, NotInPlace},
    {ID_APP_AUXILIARY, ID_APP_AUXILIARY, [](UINT) { Auxiliary(); }, NotInPlace},
    {ID_LAUNCHER, ID_LAUNCHER, [](UINT) { Launcher(); }, NotInPlace},
    {ID_APP_ABOUT, ID_APP_ABOUT, [](UINT) { RunAboutBox(); }, nullptr},
    {ID_APP_PALETTE_BAR, ID_APP_PALETTE_BAR, [](UINT) { PaletteBarShow(!PaletteBarShown()); },
     [](CCmdUI* ui) { ui->SetCheck(PaletteBarShown()); }},
    {ID_APP_TOOLBARS, ID_APP_TOOLBARS, [](UINT) { RunToolbarsDialog(nullptr); }, nullptr},
    {ID_APP_PREVIEW, ID_APP_PREVIEW, [](UINT) { OpenFullScreenPreview(); }, PreviewUpdate},
    {ID_APP_PAINT_COLOR, ID_APP_PAINT_COLOR, [](UINT) { SwatchPickColor(SWATCH_PAINT); }, nullptr},
    {ID_APP_PREFERENCES, ID_APP_PREFERENCES, [](UINT) { RunPreferences(); }, nullptr},
    {ID_FILE_PRINT_SETUP, ID_FILE_PRINT_SETUP, [](UINT) { PrintPageSetup(g_hwndMain); }, nullptr},
    {ID_APP_JOB_LIST, ID_APP_JOB_LIST, [](UINT) { ProgressListShow(); },
     [](CCmdUI* ui) {
       const CAppPreferences* prefs = GetPreferences();
       // The list can be opened while background jobs are switched on and it is not open already.
       ui->Enable(prefs && prefs->m_backgroundJobs && !ProgressListIsOpen());
     }},
    {CMD_ID_COMBINE_CHANNELS, CMD_ID_COMBINE_CHANNELS, [](UINT) { RunChannelsDialog12013(); },
     [](CCmdUI* ui) { ui->Enable(!IsInPlaceActive() && GreyDocumentOpen()); }},
    {CMD_ID_FILE_OPEN_CORRECTED, CMD_ID_FILE_OPEN_CORRECTED, [](UINT) { RunOpenCorrected(); },
     nullptr},
    {ID_APP_STROKE_VARIATION, ID_APP_STROKE_VARIATION, [](UINT) { ShowStrokeVariation(); },
     [](CCmdUI* ui) {
       ui->Enable(g_app->m_popup && !StrokeVariationOpen());
       ui->SetCheck(StrokeVariationOpen());
     }},
    {ID_APP_TOOL_ACTION_1, ID_APP_TOOL_ACTION_1 + 2, ToolAction,
     [](CCmdUI* ui) {
       CImageDocument* doc = GetActiveDocument();
       ui->Enable(doc && CCommand::CanEditDocument(doc));
     }},
};

// Where full screen puts the main window: its frame, caption and menu bar off the screen.
RECT FullScreenRect() {
  // With a frame of 4, a caption and menu of 19 each and a 1024 x 768 screen, above is 42 and the
  // window runs from (-4, -42) to (1028, 772). That leaves exactly the screen for the area inside
  // the frame.
  const int cxFrame = GetSystemMetrics(SM_CXFRAME), cyFrame = GetSystemMetrics(SM_CYFRAME);
  const int above = cyFrame + GetSystemMetrics(SM_CYMENU) + GetSystemMetrics(SM_CYCAPTION);
  const int x = -cxFrame, y = -above;
  return {x, y, x + GetSystemMetrics(SM_CXSCREEN) + 2 * cxFrame,
          y + GetSystemMetrics(SM_CYSCREEN) + cyFrame + above};
}

const AppCommandRow* Find(UINT id) {
  // The first matching row wins, so ranges must not overlap.
  for (const AppCommandRow& row : ROWS) {
    if (id >= row.first && id <= row.last) return &row;
  }
  return nullptr;
}

}  // namespace

// Depths 15 and 16 allow every mode, 4 and 8 allow all but mode 1, and other depths, such as 24 or
// an unknown 0, allow none.
bool DitherEnabled(int mode, int screenKind) {
  if (screenKind == 15 || screenKind == 16) return true;
  return mode != 1 && (screenKind == 4 || screenKind == 8);
}

// Works out the word that follows a command, or -1 when the command has no effect in the present
// state. Simulation needs one of the two correction modes, and the gamut warning needs simulation
// too; the cases below keep to that order.
int CorrectionNextWord(UINT id, int w) {
  const bool mode = (w & (CMS_CORRECT_FAST | CMS_CORRECT_EXACT)) != 0;
  switch (id) {
    case ID_APP_CORRECTION_OFF: return 0;
    case ID_APP_CORRECTION_FAST: return (w & 0xC) | CMS_CORRECT_FAST;
    case ID_APP_CORRECTION_EXACT:
      // Choosing the exact mode switches simulation on with it. When the mode is on already, -1
      // keeps a simulation the user has switched off from coming back.
      return w & CMS_CORRECT_EXACT ? -1 : (w & 0x8) | CMS_CORRECT_EXACT | CMS_CORRECT_SIMULATE;
    case ID_APP_CORRECTION_SIMULATE:
      if (!mode) return -1;
      // Switching simulation off takes the gamut warning along, which would otherwise stay set
      // without the simulation it depends on.
      return w & CMS_CORRECT_SIMULATE ? w & ~(CMS_CORRECT_SIMULATE | CMS_CORRECT_GAMUT_WARNING)
                                      : w | CMS_CORRECT_SIMULATE;
    case ID_APP_CORRECTION_GAMUT:
      return mode && (w & CMS_CORRECT_SIMULATE) ? w ^ CMS_CORRECT_GAMUT_WARNING : -1;
    default: return -1;
  }
}

// The menu state for the same words: enabled follows what the device can do, checked follows what
// is set. Off is checked just for a word of 0, so a leftover flag clears its check.
CommandState CorrectionState(UINT id, int w, int caps, int screenKind) {
  const bool mode = (w & (CMS_CORRECT_FAST | CMS_CORRECT_EXACT)) != 0;
  const bool deep = screenKind > 8;
  switch (id) {
    case ID_APP_CORRECTION_OFF:
      return {(caps & (CMS_CORRECT_FAST | CMS_CORRECT_EXACT)) != 0, w == 0};
    case ID_APP_CORRECTION_FAST:
      return {(caps & CMS_CORRECT_FAST) != 0, (w & CMS_CORRECT_FAST) != 0};
    case ID_APP_CORRECTION_EXACT:
      return {(caps & CMS_CORRECT_EXACT) != 0, (w & CMS_CORRECT_EXACT) != 0};
    case ID_APP_CORRECTION_SIMULATE:
      return {(caps & CMS_CORRECT_SIMULATE) && mode, (w & CMS_CORRECT_SIMULATE) != 0};
    default:
      // The table's id range leaves the gamut warning for this case. On screens of 8 bits or less
      // it is neither enabled nor checked, even if its flag is set.
      return {(caps & CMS_CORRECT_GAMUT_WARNING) && (w & CMS_CORRECT_SIMULATE) && deep,
              (w & CMS_CORRECT_GAMUT_WARNING) && deep};
  }
}


void CImageApp::ToggleFullScreen() {
  if (!m_fullScreen) {
    // Set before the window moves, because MoveWindow sends its size messages before it returns
    // and code run by them then sees the new state.
    m_fullScreen = 1;
    RECT r;
    ::GetWindowRect(g_hwndMain, &r);
    // Must be taken before the move below, which overwrites the position that leaving full screen
    // restores.
    g_savedWindowRect = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    const RECT full = FullScreenRect();
    ::MoveWindow(g_hwndMain, full.left, full.top, full.right - full.left, full.bottom - full.top,
                 TRUE);
  } else {
    m_fullScreen = 0;
    const SavedWindowRect& s = g_savedWindowRect;
    ::MoveWindow(g_hwndMain, s.left, s.top, s.width, s.height, TRUE);
  }
}

void CImageApp::AppCommand(UINT id) { AppCommandRun(id); }

void CImageApp::UpdateAppCommand(CCmdUI* commandUi) { AppCommandUpdate(commandUi); }

// False means that the id is not in the table. The row's update function is not asked, so a run
// function has to check its own needs, as ToolAction does for a missing tool.
bool AppCommandRun(UINT id) {
  const AppCommandRow* row = Find(id);
  if (row == nullptr) return false;
  row->run(id);
  return true;
}

bool AppCommandUpdate(CCmdUI* ui) {
  const AppCommandRow* row = Find(ui->m_nID);
  if (row == nullptr) return false;
  // While toolbars are being customised the table's commands are grey, but the result is still
  // true because the id was found.
  if (Customising()) {
    ui->Enable(FALSE);
    return true;
  }
  // Comes before the row's own function, so a row that just sets a check, such as the object
  // option, is enabled without saying so.
  ui->Enable(TRUE);
  if (row->update) row->update(ui);
  return true;
}

bool ReadMePath(char* out, int size) {
  char folder[MAX_PATH] = {};
  if (size <= 0 || InstGetProgramDir(folder, sizeof folder) <= 0) return false;
  std::filesystem::path program(folder);
  if (!program.has_filename()) program = program.parent_path();  // a trailing separator
  const std::string path = (program.parent_path() / ResLoadString(STR_README_NAME)).string();
  // Equal is too long as well, since the ending zero needs a place: 260 bytes hold at most 259
  // characters. A path that does not fit leaves the buffer untouched.
  if (int(path.size()) >= size) return false;
  path.copy(out, path.size());
  // string::copy writes no ending zero, so it is added here.
  out[path.size()] = 0;
  return true;
}
