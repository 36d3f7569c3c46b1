// What the document class and the commands ask of the application: the active document, the
// current tool's answers and its refresh, the customising sheet, the preference for
// background jobs, the status bar's progress, the view's progress callback, the shortcut texts
// of the menus, the macro panel, what follows a history play, the last document's close and an
// undo of the mask or the palette, the history dialog the program installs, windows for new
// documents and the table of the document's menu commands.
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "foundation/units.h"
#include "framework/core/fw_string.h"
#include "raster/draw_context.h"
#include "tools/pick_mode.h"
#include "tools/settings/panel_notify.h"
#include "tools/settings/tool_panel.h"
#include "tools/tool_base.h"
#include "tools/tool_state.h"
#include "ui/controls/rollup_access.h"
#include "ui/menus/ui_manager.h"
#include "ui/options/app_globals.h"
#include "ui/shell/accessors.h"
#include "ui/shell/document_commands.h"
#include "ui/shell/image_app.h"
#include "ui/shell/image_doc_template.h"
#include "ui/shell/image_view.h"
#include "ui/shell/main_frame.h"
#include "ui/shell/message_boxes.h"
#include "ui/shell/palette_bar.h"
#include "ui/shell/preferences.h"
#include "ui/shell/status_bar.h"
#include "ui/shell/tools.h"

namespace {

CImageDocument* ActiveDocument() { return GetActiveDocument(); }

// The active view's page tabs follow the document's frames.
void FrameTabsChanged(CImageDocument* doc) {
  CView* view = GetActiveView();
  if (view && view->GetDocument() == static_cast<CDocument*>(doc) && view->IsKindOf(RUNTIME_CLASS(CImageView)))
    static_cast<CImageView*>(view)->UpdatePageBar();
}

int ToolMayEnd(int flag) {
  CToolBase* tool = GetCurrentTool();
  return tool ? tool->MayEnd(flag) : 1;
}

void ToolCommandDone() {
  if (CToolBase* tool = GetCurrentTool()) tool->OnCommandDone();
}

int ToolIsDragging() {
  CToolBase* tool = GetCurrentTool();
  return tool ? tool->IsDragging() : 0;
}

int Customising() { return g_app ? g_app->m_customising : 0; }

int BackgroundAllowed() {
  const CAppPreferences* prefs = GetPreferences();
  return prefs ? prefs->m_backgroundJobs : 0;
}

void EndProgress() { StatusProgressEnd(); }

void ClearViewProgress(CImageView* view) {
  if (view->m_ctx) {
    view->m_ctx->progress = nullptr;
    view->m_ctx->progressData = nullptr;
  }
}

void MacroPanelDocumentChanged() {
  if (RollupIsShown(g_rollupHost, PANEL_MACRO)) {
    RollupPostMessage(g_rollupHost, PANEL_MACRO, PANEL_DOCUMENT_CHANGED, 0, 0);
  }
}

// The object commands' notices go to the panels of their notifier, any other to every open
// panel.
void NotifyPanels(UINT message, int flag) {
  switch (message) {
    case PANEL_OBJECTS_CHANGED: NotifyPanelsObjectsChanged(flag); break;
    case PANEL_DOCUMENT_CHANGED: NotifyPanelsDocumentChanged(); break;
    case PANEL_FLOATING_CHANGED: NotifyPanels1236(); break;
    case PANEL_MASK_CHANGED: NotifyPanelsMaskChanged(); break;
    case PANEL_GEOMETRY_CHANGED: NotifyPanels1233(); break;
    default: RollupPostMessage(g_rollupHost, PANEL_ALL, message, WPARAM(flag), 0);
  }
}

// The mask changed: the panels that show it and the status bar's indicators are told.
void MaskChanged() {
  NotifyPanelsMaskChanged();
  StatusBarUpdateIndicators();
}

int ObjectOption() { return g_objectOption; }

// A record that a new document took belongs to it, whether its window opened or not.
int OpenWindowFor(DocRecord* record) {
  return OpenDocWindow(record) || PendingRecordTaken(record) ? 1 : 0;
}

// The tool state's words that the document's tool-setting commands change.
int* ToolWord(int word) {
  ToolState* state = GetToolState();
  switch (word) {
    case TOOL_WORD_TRANSFORM_MODE:
      return &state->settingsPage;
    case TOOL_WORD_OPTION_A:
      return &state->transformFlag35178;
    case TOOL_WORD_OPTION_B:
      return &state->transformFlag35180;
    case TOOL_WORD_OPTION_C:
      return &state->transformFlag35182;
    case TOOL_WORD_OPTION_D:
      return &state->transformFlag35181;
    case TOOL_WORD_OPTION_E:
      return &state->transformProportional;
    case TOOL_WORD_SCALE_X:
      return &state->transformScaleX;
    case TOOL_WORD_SCALE_Y:
      return &state->transformScaleY;
    default:
      return nullptr;
  }
}

int ToolStateWord(int word) {
  const int* value = ToolWord(word);
  return value ? *value : 0;
}

void SetToolStateWord(int word, int value) {
  if (int* slot = ToolWord(word)) *slot = value;
}

// The pick tools' mode from a code: the mode and its handles, the tool taking them and showing
// them, the panels told.
void PickToolSetMode(int code) {
  if (!ToolStateSetPickMode(GetToolState(), code)) return;
  CurrentToolApplyState();
  RefreshCurrentTool();
  NotifyPanels1233();
  NotifyPanelsObjectsChanged(0);
}

// The keys of a menu command as the command database has them.
void ShortcutText(UINT command, CString* out) {
  if (CUIManager* ui = GetUIManager())
    ui->UiGetShortcutText(command, out);
  else
    out->Empty();
}

// After a history play: the active document's tool, panels, view mode and status bar follow
// what the play left, its palette is realised again and its frame tabs show the sequence.
void HistoryPlayed(CImageDocument* doc) {
  if (doc != GetActiveDocument()) return;
  UpdateViewCursor(0);
  CurrentToolAttachView();
  RefreshCurrentTool();
  NotifyPanelsToolChanged();
  NotifyPanelsDocumentChanged();
  NotifyPanels1233();
  NotifyPanelsMaskChanged();
  ReapplyViewMode();
  StatusBarUpdateIndicators();
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_QUERYNEWPALETTE);
  if (doc->record && doc->record->frames) FrameTabsChanged(doc);
}

// No document is left: the panels, the view mode and the status bar, whose point, prompt and
// indicators the documents filled, are cleared; the zoom boxes show what they show at start-up.
void LastDocumentClosed() {
  NotifyPanelsDocumentChanged();
  RefreshZoomBox();
  ReapplyViewMode();
  StatusBarInvalidate(7);
  SetStatusText(nullptr);
  StatusBarUpdateIndicators();
}

void PaletteChanged(CImageDocument*) {
  ReapplyViewMode();
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_APP_PALETTE_CHANGED);
}

CCommandTool* CurrentTool() { return GetCurrentTool(); }

void SelectToolById(int toolId) {
  if (g_app) g_app->SelectTool(toolId);
}

CCommandTool* MakeTool(int toolId) { return CreateTool(toolId); }

// The crop tool's rectangle while it is current and holds one.
int CropToolRect(RectL* out) {
  const ToolState* state = GetToolState();
  if (g_currentToolId != TOOL_CROP || !state || !state->cropSet) return 0;
  *out = state->cropRect;
  return 1;
}

void RefitView(CView* view) {
  if (view->IsKindOf(RUNTIME_CLASS(CImageView)))
    static_cast<CImageView*>(view)->FitFrame(1, nullptr);
}

constexpr ShellHooks APP_HOOKS = {
    .activeDocument = ActiveDocument,
    .toolMayEnd = ToolMayEnd,
    .toolAfterCommand = ToolCommandDone,
    .toolIsDragging = ToolIsDragging,
    .modalSheetOpen = Customising,
    .backgroundAllowed = BackgroundAllowed,
    .statusProgressActive = StatusProgressActive,
    .statusProgressEnd = EndProgress,
    .clearViewProgress = ClearViewProgress,
    .shortcutText = ShortcutText,
    .invalidateView = TemplateInvalidateView,
    .refitView = RefitView,
    .historyPlayed = HistoryPlayed,
    .lastDocumentClosed = LastDocumentClosed,
    .maskChanged = MaskChanged,
    .paletteChanged = PaletteChanged,
    .pendingRecord = TemplateTakePendingRecord,
    .newDocumentRunning = TemplateNewDocumentRunning,
    .historyDialog = nullptr,  // AppSetHistoryDialog gives it
    .newDocumentShell = NewDocumentShell,
    .macroPanelDocumentChanged = MacroPanelDocumentChanged,
    .openDocWindow = OpenWindowFor,
    .cropToolRect = CropToolRect,
    .documentCommand = DocumentCommand,
    .toolStateWord = ToolStateWord,
    .setToolStateWord = SetToolStateWord,
    .pickToolSetMode = PickToolSetMode,
    .refreshCurrentTool = RefreshCurrentTool,
    .notifyToolSettingsChanged = NotifyPanelsToolSettingsChanged,
    .appModal = Customising,
    .notifyPanels = NotifyPanels,
    .sendFrameCommand = SendFrameCommand,
    .showToolSettings = ShowToolSettingsPanel,
    .askYesNo = MsgYesNo,
    .objectOption = ObjectOption,
    .preferencesUnit =
        [] {
          const CAppPreferences* preferences = GetPreferences();
          return preferences ? preferences->m_defaultUnit : int(UNIT_INCH);
        },
    .currentTool = CurrentTool,
    .selectTool = SelectToolById,
    .createTool = MakeTool,
    .frameTabsChanged = FrameTabsChanged,
    .setViewSetting = [](CImageView* view, UINT command,
                         int value) { view->SetRecordedSetting(command, value); },
};
// The table as installed, with the history dialog the program gives it.
ShellHooks g_appHooks = APP_HOOKS;

}  // namespace

void AppInstallDocHooks(bool install) { ShellSetHooks(install ? &g_appHooks : nullptr); }

void AppSetHistoryDialog(int (*dialog)(CImageDocument* doc, CCommandHistory* history, int mode)) {
  g_appHooks.historyDialog = dialog;
  // The table is taken entry by entry when it is installed: installed again, it takes the new
  // entry; another table that was in force stays.
  const ShellHooks* installed = ShellSetHooks(&g_appHooks);
  if (installed != &g_appHooks) ShellSetHooks(installed);
}
