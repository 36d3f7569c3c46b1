// Saving and closing the document: File Save, Save As and every save of the framework (the
// save offered on closing) run the save command; a document whose job is at work cannot close.
// The document's message map.
#include <new>

#include "document/commands/clipboard_commands.h"
#include "document/commands/command_strings.h"
#include "document/commands/import_into_command.h"
#include "document/commands/mask_ids.h"
#include "document/commands/object_ids.h"
#include "document/commands/save_copy.h"
#include "document/commands/save_command.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/paths/path_collection.h"
#include "document/tool_ids.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "framework/wnd/cmd_ui.h"
#include "framework/wnd/fw_ids.h"

namespace {

// The text SaveModified shows when it refuses to close a document whose job still runs.
constexpr UINT STR_BUSY_CLOSE = 1319;

// Runs a save command of the kind on the document with the run flags; whether it saved.
BOOL RunSave(CImageDocument* doc, int kind, int flags) {
  // The nothrow form answers null when memory runs out; plain new would throw and the test below
  // would never see it.
  auto* command = new (std::nothrow) CSaveCommand(doc, kind);
  // Running out of memory counts as not saved, so a close that waits for this answer does not go
  // on.
  if (command == nullptr) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return FALSE;
  }
  // Run gets the caller's flags unchanged; they are the only difference between a save from the
  // menu and one the framework asks for.
  const int saved = command->Run(flags);
  // A command that answers 0 still belongs to this function and is freed here. After a nonzero
  // answer the pointer is neither deleted nor touched again, so code added below this line must
  // not use the command.
  if (!saved) delete command;
  // Turns whatever nonzero value Run answers into exactly TRUE, which callers may compare against.
  return saved ? TRUE : FALSE;
}

}  // namespace

// Commands missing here go on to the map of CDocument, and a row here takes its id before the base
// does. Range rows pass the id to the handler, which plain ON_COMMAND rows do not; that is why a
// lone id such as OBJ_ID_DELETE is written as a range from itself to itself, so that it can share
// OnObjectCommand. A range takes in every number between its ends, so a new id placed inside one
// lands in that handler. File Save As has no update row and File Close has only an update row, its
// command being left to the base.
BEGIN_MESSAGE_MAP(CImageDocument, CDocument)
  ON_COMMAND(ID_FILE_SAVE, &CImageDocument::OnFileSaveCommand)
  ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, &CImageDocument::OnUpdateFileSave)
  ON_COMMAND(ID_FILE_SAVE_AS, &CImageDocument::OnFileSaveAsCommand)
  ON_UPDATE_COMMAND_UI(ID_FILE_CLOSE, &CImageDocument::OnUpdateFileClose)
  ON_COMMAND(CMD_ID_FILE_REVERT, &CImageDocument::OnFileRevert)
  ON_UPDATE_COMMAND_UI(CMD_ID_FILE_REVERT, &CImageDocument::OnUpdateFileRevert)
  ON_COMMAND_RANGE(CMD_ID_FILE_IMPORT_INTO, CMD_ID_FILE_SAVE_COPY, &CImageDocument::OnFileCommand)
  ON_UPDATE_COMMAND_UI_RANGE(CMD_ID_FILE_IMPORT_INTO, CMD_ID_FILE_SAVE_COPY,
                             &CImageDocument::OnUpdateFileCommand)
  ON_COMMAND(ID_FILE_PRINT, &CImageDocument::OnFilePrint)
  ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, &CImageDocument::OnUpdateFilePrint)
  ON_COMMAND(CMD_ID_FILE_HISTOGRAM, &CImageDocument::OnFileHistogram)
  ON_UPDATE_COMMAND_UI(CMD_ID_FILE_HISTOGRAM, &CImageDocument::OnUpdateFileHistogram)
  ON_COMMAND(CMD_ID_FILE_INFORMATION, &CImageDocument::OnFileInformation)
  ON_UPDATE_COMMAND_UI(CMD_ID_FILE_INFORMATION, &CImageDocument::OnUpdateFileInformation)
  ON_COMMAND(CMD_ID_UNDO, &CImageDocument::OnEditUndo)
  ON_UPDATE_COMMAND_UI(CMD_ID_UNDO, &CImageDocument::OnUpdateEditUndo)
  ON_COMMAND(CMD_ID_REDO, &CImageDocument::OnEditRedo)
  ON_UPDATE_COMMAND_UI(CMD_ID_REDO, &CImageDocument::OnUpdateEditRedo)
  ON_COMMAND(CMD_ID_REPEAT, &CImageDocument::OnEditRepeat)
  ON_UPDATE_COMMAND_UI(CMD_ID_REPEAT, &CImageDocument::OnUpdateEditRepeat)
  ON_COMMAND(CMD_ID_REPEAT_KEPT, &CImageDocument::OnEditRepeatKept)
  ON_UPDATE_COMMAND_UI(CMD_ID_REPEAT_KEPT, &CImageDocument::OnUpdateEditRepeatKept)
  ON_COMMAND_EX(ID_PATH_DISPLAY_PLAIN, &CImageDocument::OnPathDisplay)
  ON_COMMAND_EX(ID_PATH_DISPLAY_SHOWN, &CImageDocument::OnPathDisplay)
  ON_UPDATE_COMMAND_UI_RANGE(ID_PATH_DISPLAY_PLAIN, ID_PATH_DISPLAY_SHOWN,
                             &CImageDocument::OnUpdatePathDisplay)
  ON_COMMAND_RANGE(ID_PATH_ACTION_FIRST, ID_PATH_ACTION_LAST, &CImageDocument::OnPathAction)
  ON_UPDATE_COMMAND_UI_RANGE(ID_PATH_ACTION_FIRST, ID_PATH_ACTION_LAST,
                             &CImageDocument::OnUpdatePathAction)
  ON_COMMAND_RANGE(ID_TRANSFORM_MODE_FIRST, ID_TRANSFORM_MODE_LAST,
                   &CImageDocument::OnTransformMode)
  ON_UPDATE_COMMAND_UI_RANGE(ID_TRANSFORM_MODE_FIRST, ID_TRANSFORM_MODE_LAST,
                             &CImageDocument::OnUpdateTransformMode)
  ON_COMMAND(ID_TRANSFORM_OPTION_A, &CImageDocument::OnToggleOptionA)
  ON_COMMAND_RANGE(ID_TRANSFORM_OPTION_B, ID_TRANSFORM_OPTION_E,
                   &CImageDocument::OnToggleTransformOption)
  ON_UPDATE_COMMAND_UI(ID_TRANSFORM_OPTION_A, &CImageDocument::OnUpdateTransformOption)
  ON_UPDATE_COMMAND_UI_RANGE(ID_TRANSFORM_OPTION_B, ID_TRANSFORM_OPTION_E,
                             &CImageDocument::OnUpdateTransformOption)
  ON_COMMAND(CMD_ID_CHECKPOINT, &CImageDocument::OnEditCheckpoint)
  ON_UPDATE_COMMAND_UI(CMD_ID_CHECKPOINT, &CImageDocument::OnUpdateEditCheckpoint)
  ON_COMMAND(CMD_ID_RESTORE_CHECKPOINT, &CImageDocument::OnEditRestoreCheckpoint)
  ON_UPDATE_COMMAND_UI(CMD_ID_RESTORE_CHECKPOINT, &CImageDocument::OnUpdateEditRestoreCheckpoint)
  ON_COMMAND(CMD_ID_REPLAY_HISTORY, &CImageDocument::OnEditReplayHistory)
  ON_UPDATE_COMMAND_UI(CMD_ID_REPLAY_HISTORY, &CImageDocument::OnUpdateEditReplayHistory)
  ON_COMMAND(CMD_ID_REPEAT_HISTORY, &CImageDocument::OnEditRepeatHistory)
  ON_UPDATE_COMMAND_UI(CMD_ID_REPEAT_HISTORY, &CImageDocument::OnUpdateEditRepeatHistory)
  ON_COMMAND(CMD_ID_EDIT_CUT, &CImageDocument::OnEditCut)
  ON_UPDATE_COMMAND_UI(CMD_ID_EDIT_CUT, &CImageDocument::OnUpdateEditCut)
  ON_COMMAND(CMD_ID_EDIT_COPY, &CImageDocument::OnEditCopy)
  ON_UPDATE_COMMAND_UI(CMD_ID_EDIT_COPY, &CImageDocument::OnUpdateEditCopy)
  ON_COMMAND(CMD_ID_EDIT_PASTE, &CImageDocument::OnEditPaste)
  ON_UPDATE_COMMAND_UI(CMD_ID_EDIT_PASTE, &CImageDocument::OnUpdateEditPaste)
  ON_COMMAND(CMD_ID_EDIT_PASTE_OBJECT, &CImageDocument::OnEditPasteObject)
  ON_UPDATE_COMMAND_UI(CMD_ID_EDIT_PASTE_OBJECT, &CImageDocument::OnUpdateEditPasteObject)
  ON_COMMAND(CMD_ID_EDIT_PASTE_INTO, &CImageDocument::OnEditPasteInto)
  ON_UPDATE_COMMAND_UI(CMD_ID_EDIT_PASTE_INTO, &CImageDocument::OnUpdateEditPasteInto)
  ON_COMMAND(CMD_ID_EDIT_FILL, &CImageDocument::OnEditFill)
  ON_UPDATE_COMMAND_UI(CMD_ID_EDIT_FILL, &CImageDocument::OnUpdateEditFill)
  ON_COMMAND_RANGE(OBJ_ID_EDIT_DELETE, OBJ_ID_EDIT_DELETE, &CImageDocument::OnObjectCommand)
  ON_COMMAND_RANGE(ID_CMD_MASK_FIRST, ID_CMD_MASK_LAST, &CImageDocument::OnMaskCommand)
  ON_COMMAND_RANGE(ID_CMD_MASK_FLOAT_MERGE, ID_CMD_MASK_FLOAT_MERGE, &CImageDocument::OnMaskCommand)
  ON_COMMAND_RANGE(ID_MASK_TURN_FIRST, ID_MASK_TURN_LAST, &CImageDocument::OnMaskCommand)
  ON_COMMAND_RANGE(ID_MASK_MIRROR, ID_MASK_FLIP, &CImageDocument::OnMaskCommand)
  ON_COMMAND_RANGE(ID_CHANNEL_TO_MASK_FIRST, ID_CHANNEL_MENU_LAST, &CImageDocument::OnMaskCommand)
  ON_COMMAND_RANGE(OBJ_ID_DELETE, OBJ_ID_DELETE, &CImageDocument::OnObjectCommand)
  ON_COMMAND_RANGE(OBJ_ID_FORWARD, OBJ_ID_BACKWARD, &CImageDocument::OnObjectCommand)
  ON_COMMAND_RANGE(OBJ_ID_FLOAT_TO_OBJECT, OBJ_ID_ALL_OBJECTS, &CImageDocument::OnObjectCommand)
  ON_COMMAND_RANGE(OBJ_ID_GROUP, OBJ_ID_ALL_EDITABLE, &CImageDocument::OnObjectCommand)
  ON_COMMAND_RANGE(OBJ_ID_NONE_EDITABLE, OBJ_ID_LINKS, &CImageDocument::OnObjectCommand)
  ON_COMMAND_RANGE(OBJ_ID_MENU_DELETE, OBJ_ID_FLIP_VERTICAL, &CImageDocument::OnObjectCommand)
  ON_UPDATE_COMMAND_UI_RANGE(OBJ_ID_EDIT_DELETE, OBJ_ID_EDIT_DELETE,
                             &CImageDocument::OnUpdateObjectCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_CMD_MASK_FIRST, ID_CMD_MASK_LAST,
                             &CImageDocument::OnUpdateMaskCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_CMD_MASK_FLOAT_MERGE, ID_CMD_MASK_FLOAT_MERGE,
                             &CImageDocument::OnUpdateMaskCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_MASK_TURN_FIRST, ID_MASK_TURN_LAST,
                             &CImageDocument::OnUpdateMaskCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_MASK_MIRROR, ID_MASK_FLIP, &CImageDocument::OnUpdateMaskCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_CHANNEL_TO_MASK_FIRST, ID_CHANNEL_MENU_LAST,
                             &CImageDocument::OnUpdateMaskCommand)
  ON_UPDATE_COMMAND_UI_RANGE(OBJ_ID_DELETE, OBJ_ID_DELETE, &CImageDocument::OnUpdateObjectCommand)
  ON_UPDATE_COMMAND_UI_RANGE(OBJ_ID_FORWARD, OBJ_ID_BACKWARD,
                             &CImageDocument::OnUpdateObjectCommand)
  ON_UPDATE_COMMAND_UI_RANGE(OBJ_ID_FLOAT_TO_OBJECT, OBJ_ID_ALL_OBJECTS,
                             &CImageDocument::OnUpdateObjectCommand)
  ON_UPDATE_COMMAND_UI_RANGE(OBJ_ID_GROUP, OBJ_ID_ALL_EDITABLE,
                             &CImageDocument::OnUpdateObjectCommand)
  ON_UPDATE_COMMAND_UI_RANGE(OBJ_ID_NONE_EDITABLE, OBJ_ID_LINKS,
                             &CImageDocument::OnUpdateObjectCommand)
  ON_UPDATE_COMMAND_UI_RANGE(OBJ_ID_MENU_DELETE, OBJ_ID_FLIP_VERTICAL,
                             &CImageDocument::OnUpdateObjectCommand)
  ON_COMMAND_RANGE(OBJ_ID_FEATHER_MASKS, OBJ_ID_REPAIR_AREAS, &CImageDocument::OnObjectCommand)
  ON_UPDATE_COMMAND_UI_RANGE(OBJ_ID_FEATHER_MASKS, OBJ_ID_REPAIR_AREAS,
                             &CImageDocument::OnUpdateObjectCommand)
  ON_COMMAND_RANGE(OBJ_ID_ROTATE_90, OBJ_ID_PICK_MODE_LAST, &CImageDocument::OnObjectCommand)
  ON_UPDATE_COMMAND_UI_RANGE(OBJ_ID_ROTATE_90, OBJ_ID_COMBINE_TO_NEW,
                             &CImageDocument::OnUpdateObjectCommand)
  ON_COMMAND_RANGE(OBJ_ID_SHADOW, OBJ_ID_SHADOW, &CImageDocument::OnObjectCommand)
  ON_UPDATE_COMMAND_UI_RANGE(OBJ_ID_SHADOW, OBJ_ID_SHADOW, &CImageDocument::OnUpdateObjectCommand)
  ON_COMMAND_RANGE(OBJ_ID_CLIP_TO_MASK, OBJ_ID_CLIP_TO_MASK, &CImageDocument::OnObjectCommand)
  ON_UPDATE_COMMAND_UI_RANGE(OBJ_ID_CLIP_TO_MASK, OBJ_ID_CLIP_TO_MASK,
                             &CImageDocument::OnUpdateObjectCommand)
  ON_COMMAND_RANGE(ID_FRAME_FIRST, ID_FRAME_SAVE_WHOLE, &CImageDocument::OnFrameCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_FRAME_FIRST, ID_FRAME_SAVE_WHOLE,
                             &CImageDocument::OnUpdateFrameCommand)
END_MESSAGE_MAP()

void CImageDocument::OnFileSaveCommand() {
  // Without a record no save command is made; the framework's own Save runs instead. DoSave and
  // SaveModified split the same way, so a document without a record stays with the framework
  // throughout.
  if (record == nullptr) {
    CDocument::OnFileSave();
    return;
  }
  // The menu allows the save to run in the background, which DoSave does not. The answer is
  // dropped because nothing follows here that depends on it.
  RunSave(this, SAVE_KIND_SAVE, RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND);
}

// Differs from File Save only in the kind handed to the command and in the framework call used
// when there is no record; keep the two in step.
void CImageDocument::OnFileSaveAsCommand() {
  if (record == nullptr) {
    CDocument::OnFileSaveAs();
    return;
  }
  RunSave(this, SAVE_KIND_SAVE_AS, RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND);
}

// Asks the save command's own static test, so the rule for when saving is possible stays in one
// place. It takes the document rather than the record, and is called here even when there is no
// record.
void CImageDocument::OnUpdateFileSave(CCmdUI* ui) { ui->Enable(CSaveCommand::CanRun(this)); }

// Close is greyed by the same test that decides whether a command may edit the document. This
// covers only the menu item; closing by another way is stopped by the busy test in SaveModified.
void CImageDocument::OnUpdateFileClose(CCmdUI* ui) {
  ui->Enable(CCommand::CanEditDocument(this));
}

// The framework's saves arrive here. With a record the path only selects the kind and is not
// passed on: a non-empty path gives SAVE_KIND_SAVE, while null or an empty string gives
// SAVE_KIND_SAVE_AS. RUN_BACKGROUND is left out because the framework acts on the answer at once,
// for example by going on to close the document. The second argument is ignored.
BOOL CImageDocument::DoSave(const char* path, BOOL) {
  // The base is given TRUE here whatever the caller passed as the second argument.
  if (record == nullptr) return CDocument::DoSave(path, TRUE);
  // The framework names a path for Save, none for Save As.
  return RunSave(this, path && *path ? SAVE_KIND_SAVE : SAVE_KIND_SAVE_AS,
                 RUN_INTERACTIVE | RUN_COMMIT);
}

// Answers whether the document may close; FALSE keeps it open. The order matters: the busy test
// comes first, so no question is asked and no tool is ended while a job works. The paths come
// next, since saving them can mark the image modified, then the tool, whose kept edit also changes
// the image. The framework's question comes last and so sees both. The tool is asked only when
// this is the active document, with flag 1 for the object brush and 0 for the others.
BOOL CImageDocument::SaveModified() {
  // Everything below reads through the record, so a document without one must leave here.
  if (record == nullptr) return CDocument::SaveModified();
  // The warning and the paths' question are told in front of the document, as the image's is.
  if (IsBusy() || (record->currentPaths && record->currentPaths->changed)) ShowInFront();
  // The test is repeated because the line above also brings the document forward for changed paths
  // alone, which must not stop the close.
  if (IsBusy()) {
    DocHooksOf().frameWarning(ResLoadString(STR_BUSY_CLOSE));
    // Leaves before the paths or the tool are touched, so a refused close changes nothing in the
    // record and can be tried again when the job is done.
    return FALSE;
  }
  // The current paths save themselves first; the native format keeps them in the image too.
  if (record->currentPaths && record->currentPaths->ConfirmSave(TRUE) &&
      record->formatId == DOC_FORMAT_NATIVE) {
    // Marks the image modified even if nothing else in it changed. Without this the base would see
    // an unmodified document and close it without offering to save, and the native file would miss
    // the new paths. For other formats the flag stays as it was.
    DocSetModified(record, 1);
  }
  // The current tool keeps or drops what it holds before the question, so that an edit it
  // keeps is saved with the rest; a tool that refuses to end keeps the document open.
  if (ShellHooksOf().activeDocument() == this &&
      !ShellHooksOf().toolMayEnd(DocHooksOf().currentToolId() == TOOL_OBJECT_BRUSH ? 1 : 0))
    return FALSE;
  // On Yes the framework saves through DoSave above, and so through the save command. A save that
  // fails or is cancelled comes back as FALSE, and the document stays open.
  return CDocument::SaveModified();
}
