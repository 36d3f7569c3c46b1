/*
 * Handles one document command, from its menu state to the screen updates after it has run.
 * CombineImagesCommand enables the menu item through CombineImagesEnabled and tests the same
 * condition again before running. The work itself is done by a runner held in one global pointer,
 * so one must be installed before the command has any effect.
 */
#include "ui/shell/combine_images_command.h"

#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/doc_modes.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "framework/thread/thread.h"
#include "framework/wnd/cmd_ui.h"
#include "framework/wnd/fw_ids.h"
#include "framework/wnd/wnd.h"
#include "platform/user/paint.h"
#include "tools/settings/panel_notify.h"
#include "ui/shell/accessors.h"
#include "ui/shell/status_bar.h"
#include "ui/shell/tools.h"

namespace {

CombineDialogRunner g_runner = nullptr;

}  // namespace

// Returns the previous runner so that a caller can put it back; null removes the runner.
CombineDialogRunner CombineImagesSetDialogRunner(CombineDialogRunner runner) {
  const CombineDialogRunner before = g_runner;
  g_runner = runner;
  return before;
}

bool CombineImagesEnabled(CImageDocument* doc) {
  // Never active in place nor embedded: neither exists here.
  if (!doc || !doc->record || ShellHooksOf().appModal() || doc->IsBusy()) return false;
  const DocRecord* record = doc->record;
  const int mode = record->colorMode;
  return DocGetEditMode(record) == DOC_EDIT_IMAGE && DocGetShownChannel(record) == -1 &&
         (mode == DOC_MODE_RGB || mode == DOC_MODE_GRAY || mode == DOC_MODE_CMYK ||
          mode == DOC_MODE_LAB);
}

// Returning 1 means the id is handled here, even when the command is disabled, refused or
// cancelled.
int CombineImagesCommand(CImageDocument* doc, UINT id, int code, void* extra, int onlyAsk) {
  if (id != CMD_ID_COMBINE_IMAGES || !doc) return 0;
  if (onlyAsk) return 1;
  if (code == CN_UPDATE_COMMAND_UI) {
    static_cast<CCmdUI*>(extra)->Enable(CombineImagesEnabled(doc));
    return 1;
  }
  if (code != CN_COMMAND || !CombineImagesEnabled(doc) || !g_runner) return 1;
  // Asked before the dialog opens, so a refusal leaves the record untouched.
  if (GetActiveDocument() == doc && !ShellHooksOf().toolMayEnd(0)) return 1;
  if (!g_runner(doc->record)) return 1;
  if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) UpdateWindow(main->m_hWnd);
  NotifyPanelsMaskChanged();
  StatusBarUpdateIndicators();
  RefreshCurrentTool();
  return 1;
}
