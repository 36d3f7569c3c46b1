// The document's handlers of tool settings: the path tool's display options and actions,
// handed to the tool through the record's path display word, the transform modes of the two
// pick tools and their option toggles.
#include "document/doc_hooks.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "framework/wnd/cmd_ui.h"

namespace {

constexpr int TOOL_PATH = 34508;
constexpr int TOOL_PICK = 34501;
constexpr int TOOL_MASK_PICK = 34509;
constexpr int32_t PATH_DISPLAY_PLAIN = 350;
constexpr int MODE_CODE_FIRST = 245;
constexpr int TRANSFORM_MODES = 7;
constexpr int SCALE_RESET = 100;

// What the path actions 35111 to 35120 tell the path tool, in that order.
constexpr int32_t kPathActionCodes[ID_PATH_ACTION_LAST - ID_PATH_ACTION_FIRST + 1] = {
    357, 358, 359, 360, 362, 363, 364, 365, 367, 361};

const ShellHooks& Shell() { return ShellHooksOf(); }

int CurrentTool() { return DocHooksOf().currentToolId(); }

bool PickToolCurrent() {
  const int tool = CurrentTool();
  return tool == TOOL_PICK || tool == TOOL_MASK_PICK;
}

// The current path collection holds a path. The collections come with the path editing; until
// then a record holds one only as a collection set by its maker.
bool HasPath(const DocRecord* record) { return record && record->currentPaths; }

int TransformMode() { return Shell().toolStateWord(TOOL_WORD_TRANSFORM_MODE); }

// The option word a toggle command flips, and the mode it needs (-1: any).
struct Toggle {
  UINT id;
  int word;
  int mode;
};
constexpr Toggle kToggles[] = {{ID_TRANSFORM_OPTION_A, TOOL_WORD_OPTION_A, 0},
                               {ID_TRANSFORM_OPTION_B, TOOL_WORD_OPTION_B, -1},
                               {ID_TRANSFORM_OPTION_D, TOOL_WORD_OPTION_D, 2},
                               {ID_TRANSFORM_OPTION_C, TOOL_WORD_OPTION_C, 2},
                               {ID_TRANSFORM_OPTION_E, TOOL_WORD_OPTION_E, -1}};

const Toggle* ToggleOf(UINT id) {
  for (const Toggle& t : kToggles) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

}  // namespace

BOOL CImageDocument::OnPathDisplay(UINT id) {
  if (!record || (id == ID_PATH_DISPLAY_PLAIN && !HasPath(record))) return FALSE;
  record->pathDisplayMode = id == ID_PATH_DISPLAY_PLAIN ? PATH_DISPLAY_PLAIN : DOC_PATHS_SHOWN;
  Shell().refreshCurrentTool();
  Shell().notifyToolSettingsChanged(0);
  return TRUE;
}

void CImageDocument::OnUpdatePathDisplay(CCmdUI* ui) {
  const bool plain = ui->m_nID == ID_PATH_DISPLAY_PLAIN;
  // Without a path the paths can only be shown as they are.
  if (plain && record && !HasPath(record) && record->pathDisplayMode != DOC_PATHS_SHOWN) {
    record->pathDisplayMode = DOC_PATHS_SHOWN;
    Shell().refreshCurrentTool();
  }
  ui->Enable(CurrentTool() == TOOL_PATH && record && (!plain || HasPath(record)));
  ui->SetCheck(record && record->pathDisplayMode == (plain ? PATH_DISPLAY_PLAIN : DOC_PATHS_SHOWN));
}

void CImageDocument::OnPathAction(UINT id) {
  if (!record) return;
  // The code reaches the tool through its refresh; the display option stands again after.
  record->pathDisplayMode = kPathActionCodes[id - ID_PATH_ACTION_FIRST];
  Shell().refreshCurrentTool();
  record->pathDisplayMode = PATH_DISPLAY_PLAIN;
  Shell().notifyToolSettingsChanged(0);
}

void CImageDocument::OnUpdatePathAction(CCmdUI* ui) {
  ui->Enable(record && record->pathDisplayMode == PATH_DISPLAY_PLAIN);
}

void CImageDocument::OnTransformMode(UINT id) {
  Shell().pickToolSetMode(MODE_CODE_FIRST + int(id - ID_TRANSFORM_MODE_FIRST));
  Shell().notifyToolSettingsChanged(0);
}

void CImageDocument::OnUpdateTransformMode(CCmdUI* ui) {
  const int mode = TransformMode();
  const UINT marked =
      ID_TRANSFORM_MODE_FIRST + UINT(mode >= 1 && mode < TRANSFORM_MODES ? mode : 0);
  ui->Enable(!Shell().appModal() && PickToolCurrent());
  ui->SetCheck(ui->m_nID == marked);
}

void CImageDocument::OnToggleTransformOption(UINT id) {
  const Toggle* t = ToggleOf(id);
  if (!t) return;
  const int value = Shell().toolStateWord(t->word) ? 0 : 1;
  Shell().setToolStateWord(t->word, value);
  if (t->word == TOOL_WORD_OPTION_E && value) {
    Shell().setToolStateWord(TOOL_WORD_SCALE_X, SCALE_RESET);
    Shell().setToolStateWord(TOOL_WORD_SCALE_Y, SCALE_RESET);
  }
  Shell().notifyToolSettingsChanged(0);
}

void CImageDocument::OnToggleOptionA() { OnToggleTransformOption(ID_TRANSFORM_OPTION_A); }

void CImageDocument::OnUpdateTransformOption(CCmdUI* ui) {
  const Toggle* t = ToggleOf(ui->m_nID);
  if (!t) return;
  ui->Enable(PickToolCurrent() && (t->mode < 0 || TransformMode() == t->mode));
  ui->SetCheck(Shell().toolStateWord(t->word) != 0);
}
