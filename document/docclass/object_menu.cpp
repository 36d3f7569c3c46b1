// The Object menu's commands and their items, the object modes, the pick tool's transform modes
// and the cut of the selected objects down to the mask among them, and the first way of the
// Edit menu's Delete: the selected objects while the object pick tool is current. Every command
// runs interactive and committed, the flips, the alignment, the links, the merge of all objects
// and the commands on the objects' masks and shadows also as a background job; the turns run
// committed only.
#include <new>

#include "document/commands/align_command.h"
#include "document/commands/arrange_commands.h"
#include "document/commands/image_map_command.h"
#include "document/commands/object_geometry_commands.h"
#include "document/commands/object_ids.h"
#include "document/commands/object_list_commands.h"
#include "document/commands/object_mask_commands.h"
#include "document/commands/object_merge_commands.h"
#include "document/commands/object_mode_commands.h"
#include "document/commands/object_shadow_command.h"
#include "document/commands/object_state_commands.h"
#include "document/doc_hooks.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/menu_command.h"
#include "document/docclass/shell_hooks.h"
#include "document/selection.h"
#include "document/tool_ids.h"
#include "document/transform_steps.h"
#include "framework/wnd/cmd_ui.h"

namespace {

constexpr int MENU_FLAGS = RUN_INTERACTIVE | RUN_COMMIT;
// Bits tested in objectModeFlags. WHOLE marks object mode, whether or not ONE_EDITABLE is set
// beside it; ONE_EDITABLE alone is the single-object mode, and neither bit means that all objects
// can be editable.
constexpr int ONE_EDITABLE = DOC_OBJECTS_SELECT_VISIBLE, WHOLE = DOC_OBJECTS_WHOLE;
// The pick tools' transform mode codes: the first (position), rotation, free corners.
constexpr int MODE_CODE_FIRST = 245, MODE_CODE_ROTATE = 246, MODE_CODE_CORNERS = 250;

// The -1 tells both callers that the id is no arranging command, so they test for a kind of 0 or
// more and otherwise go on to their own switch.
int ArrangeKindOf(UINT id) {
  switch (id) {
    case OBJ_ID_TO_FRONT: return ARRANGE_TO_FRONT;
    case OBJ_ID_TO_BACK: return ARRANGE_TO_BACK;
    case OBJ_ID_FORWARD: return ARRANGE_FORWARD;
    case OBJ_ID_BACKWARD: return ARRANGE_BACKWARD;
    case OBJ_ID_REVERSE: return ARRANGE_REVERSE;
    default: return -1;
  }
}

// Decides between the two meanings of the Edit menu's Delete: true takes the selected objects,
// false leaves the work to OnEditDelete.
bool DeletesObjects(CImageDocument* doc) {
  return DocHooksOf().currentToolId() == TOOL_OBJECT_PICK && doc->record &&
         DocLastSelected(doc->record);
}

// The selected objects turned by the angle about the pixel their bounds turn round, so that
// turns on to a whole turn come back; with nothing selected the command finds no bounds.
void TurnSelection(CImageDocument* doc, int32_t angle) {
  // The tool's mode changes before the command is made, so it changes even when the turn then does
  // not run.
  ShellHooksOf().pickToolSetMode(MODE_CODE_ROTATE);
  auto* turn = new (std::nothrow) CRotateObjectsCommand(doc);
  RectL bounds;
  // The centre and the old bounds are filled in only when there is a selection to measure;
  // otherwise the command keeps the values it was constructed with.
  if (turn && doc->record && DocSelectionBounds(&bounds, doc->record)) {
    const POINT centre = RectTurnCentre(bounds);
    turn->cx = centre.x;
    turn->cy = centre.y;
    turn->oldBounds = bounds;
  }
  // A failed allocation still goes on to RunMenuCommand, which reports it.
  if (turn) turn->angle = angle;
  RunMenuCommand(turn, RUN_COMMIT);
}

// The object pick tool made current, its settings panel opened and the transform mode of the
// code set; free corners take the mode before the panel opens.
void PickTransformMode(int code) {
  const ShellHooks& shell = ShellHooksOf();
  // The tool is switched only when another one is current, and before the mode is set, since the
  // mode belongs to the pick tool.
  if (DocHooksOf().currentToolId() != TOOL_OBJECT_PICK) shell.sendFrameCommand(TOOL_OBJECT_PICK);
  if (code == MODE_CODE_CORNERS) shell.pickToolSetMode(code);
  shell.showToolSettings();
  if (code != MODE_CODE_CORNERS) shell.pickToolSetMode(code);
}

}  // namespace

// Arranging and transform-mode ids are settled first, the rest in the switch. A case that breaks
// leaves its command for the shared run at the end, with MENU_FLAGS; a case that needs other
// flags, or more or less than one command, does its own running and returns. RunMenuCommand takes
// each command over and reports a null one, so the allocations are not checked here.
void CImageDocument::OnObjectCommand(UINT id) {
  CImageView* view = DocHooksOf().activeView(this);
  if (const int kind = ArrangeKindOf(id); kind >= 0) {
    RunMenuCommand(NewArrangeCommand(this, kind), MENU_FLAGS);
    return;
  }
  if (id >= OBJ_ID_PICK_MODE_FIRST && id <= OBJ_ID_PICK_MODE_LAST) {
    // The ids and the mode codes run in step: the first id gives 245, and the id after it gives
    // 246, the rotation.
    PickTransformMode(MODE_CODE_FIRST + int(id - OBJ_ID_PICK_MODE_FIRST));
    return;
  }
  CCommand* command = nullptr;
  switch (id) {
    case OBJ_ID_FLOAT_TO_OBJECT:
      command = new (std::nothrow)
          CFloatToObjectCommand(this, view, ShellHooksOf().objectOption() ? 1 : 0);
      break;
    case OBJ_ID_GROUP: command = new (std::nothrow) CGroupCommand(this); break;
    case OBJ_ID_UNGROUP: command = new (std::nothrow) CUngroupCommand(this); break;
    case OBJ_ID_GROUP_OR_UNGROUP:
      // Grouping wins when both would be possible; ungrouping is the fallback and is not tested
      // here.
      command = CGroupCommand::CanRun(this) ? new (std::nothrow) CGroupCommand(this)
                                            : new (std::nothrow) CUngroupCommand(this);
      break;
    case OBJ_ID_COMBINE_TO_NEW:
      command = new (std::nothrow) CCombineToNewObjectCommand(this);
      break;
    case OBJ_ID_CLIP_TO_MASK: command = new (std::nothrow) CClipObjectsToMaskCommand(this); break;
    // The angle is in tenths of a degree, so 900 is a quarter turn and 2700 three quarters.
    case OBJ_ID_ROTATE_90: TurnSelection(this, 900); return;
    case OBJ_ID_ROTATE_180: TurnSelection(this, 1800); return;
    case OBJ_ID_ROTATE_270: TurnSelection(this, 2700); return;
    case OBJ_ID_DUPLICATE: command = new (std::nothrow) CDuplicateObjectsCommand(this); break;
    case OBJ_ID_EDIT_DELETE:
      // Without selected objects under the object pick tool, Delete goes to the handler that
      // removes the mask, a pending paste, the floating object or the selected area.
      if (!DeletesObjects(this)) {
        OnEditDelete();
        return;
      }
      command = new (std::nothrow) CDeleteObjectsCommand(this);
      break;
    // Unlike the Edit menu's Delete, these two take the objects whatever tool is current.
    case OBJ_ID_DELETE:
    case OBJ_ID_MENU_DELETE: command = new (std::nothrow) CDeleteObjectsCommand(this); break;
    // The last argument chooses the extent: 0 merges the selected objects, 1 merges all of them.
    case OBJ_ID_MERGE_SELECTED: command = new (std::nothrow) CMergeIntoBaseCommand(this, 0); break;
    case OBJ_ID_MERGE_ALL:
      RunMenuCommand(new (std::nothrow) CMergeIntoBaseCommand(this, 1),
                     MENU_FLAGS | RUN_BACKGROUND);
      return;
    case OBJ_ID_SELECT_ALL: command = new (std::nothrow) CSelectAllObjectsCommand(this, 1); break;
    case OBJ_ID_DESELECT_ALL:
      command = new (std::nothrow) CSelectAllObjectsCommand(this, 0);
      break;
    case OBJ_ID_ALIGN:
      RunMenuCommand(new (std::nothrow) CAlignCommand(this), MENU_FLAGS | RUN_BACKGROUND);
      return;
    case OBJ_ID_NEW_OBJECT: command = new (std::nothrow) CNewObjectCommand(this); break;
    case OBJ_ID_ALL_EDITABLE:
    case OBJ_ID_NONE_EDITABLE:
      command = new (std::nothrow)
          CSetAllEditableCommand(this, view, id == OBJ_ID_ALL_EDITABLE ? 1 : 0);
      break;
    case OBJ_ID_LINKS:
      RunMenuCommand(new (std::nothrow) CImageMapCommand(this), MENU_FLAGS | RUN_BACKGROUND);
      return;
    case OBJ_ID_FEATHER_MASKS:
      RunMenuCommand(new (std::nothrow) CFeatherObjectsCommand(this), MENU_FLAGS | RUN_BACKGROUND);
      return;
    case OBJ_ID_THRESHOLD_MASKS:
      RunMenuCommand(new (std::nothrow) CThresholdObjectMasksCommand(this),
                     MENU_FLAGS | RUN_BACKGROUND);
      return;
    case OBJ_ID_REPAIR_AREAS:
      RunMenuCommand(new (std::nothrow) CRepairObjectAreasCommand(this),
                     MENU_FLAGS | RUN_BACKGROUND);
      return;
    case OBJ_ID_SHADOW:
      RunMenuCommand(new (std::nothrow) CObjectShadowCommand(this), MENU_FLAGS | RUN_BACKGROUND);
      return;
    case OBJ_ID_MASK_TO_IMAGE:
    case OBJ_ID_MASK_TO_IMAGE_INVERSE:
      RunMenuCommand(
          new (std::nothrow) CMaskToImageCommand(this, id == OBJ_ID_MASK_TO_IMAGE ? 0 : 1),
          MENU_FLAGS | RUN_BACKGROUND);
      return;
    case OBJ_ID_FLIP_HORIZONTAL:
    case OBJ_ID_FLIP_VERTICAL: {
      // About the centre of the selected objects' bounds.
      CFlipObjectsHorizontalCommand* flip =
          id == OBJ_ID_FLIP_VERTICAL ? new (std::nothrow) CFlipObjectsVerticalCommand(this)
                                     : new (std::nothrow) CFlipObjectsHorizontalCommand(this);
      // The vertical flip derives from the horizontal one, so one pointer serves both. The bounds
      // must be in place before the run, because the flip takes its centre from them.
      if (flip && record) DocSelectionBounds(&flip->oldBounds, record);
      RunMenuCommand(flip, MENU_FLAGS | RUN_BACKGROUND);
      return;
    }
    case OBJ_ID_OBJECT_MODE:
      // Object mode is left through the other two modes.
      if (objectModeFlags & WHOLE) return;
      RunMenuCommand(new (std::nothrow) CPickObjectCommand(this), MENU_FLAGS);
      // Set without looking at the result of the run.
      panelsStale = 1;
      return;
    case OBJ_ID_SINGLE_EDITABLE:
      // Out of object mode, which keeps one editable object already, in one step to undo.
      if ((objectModeFlags & (WHOLE | ONE_EDITABLE)) == (WHOLE | ONE_EDITABLE)) {
        // The extra argument makes a single command both leave object mode and keep the one
        // editable object; two commands would need two undo steps.
        RunMenuCommand(new (std::nothrow) CPickObjectCommand(this, ONE_EDITABLE), MENU_FLAGS);
        panelsStale = 1;
        return;
      }
      // Reached when at most one of the two bits is set. With WHOLE alone, object mode is left
      // first and the single-object mode is then switched on by a second command.
      if (objectModeFlags & WHOLE)
        RunMenuCommand(new (std::nothrow) CPickObjectCommand(this), MENU_FLAGS);
      // The flags are read afresh, since the command above may have changed them. When
      // ONE_EDITABLE is already set nothing is toggled, as a toggle would switch the mode off.
      if (!(objectModeFlags & ONE_EDITABLE)) {
        RunMenuCommand(new (std::nothrow) CTogglePickObjectCommand(this), MENU_FLAGS);
        panelsStale = 1;
      }
      return;
    case OBJ_ID_ALL_OBJECTS:
      // Only one command runs: from object mode the one that leaves it, from the single-object
      // mode the toggle. With neither bit set no command runs, but the panels are still marked.
      if (objectModeFlags & WHOLE) {
        RunMenuCommand(new (std::nothrow) CPickObjectCommand(this), MENU_FLAGS);
      } else if (objectModeFlags & ONE_EDITABLE) {
        RunMenuCommand(new (std::nothrow) CTogglePickObjectCommand(this), MENU_FLAGS);
      }
      panelsStale = 1;
      return;
    // An unknown id must leave here: the shared run below would get the null command and report it
    // as an error.
    default: return;
  }
  RunMenuCommand(command, MENU_FLAGS);
}

// Greys and checks the items. Most cases ask the static test of the very command that
// OnObjectCommand would make, so a new command there usually needs its case here; an id without
// one falls to the selection test at the end.
void CImageDocument::OnUpdateObjectCommand(CCmdUI* ui) {
  const UINT id = ui->m_nID;
  if (const int kind = ArrangeKindOf(id); kind >= 0) {
    ui->Enable(CArrangeCommand::CanRun(this, kind));
    return;
  }
  switch (id) {
    case OBJ_ID_FLOAT_TO_OBJECT: ui->Enable(CFloatToObjectCommand::CanRun(this)); break;
    case OBJ_ID_GROUP: ui->Enable(CGroupCommand::CanRun(this)); break;
    case OBJ_ID_UNGROUP: ui->Enable(CUngroupCommand::CanRun(this)); break;
    case OBJ_ID_GROUP_OR_UNGROUP:
      // Either test is enough, because the handler picks whichever of the two commands applies.
      ui->Enable(CGroupCommand::CanRun(this) || CUngroupCommand::CanRun(this));
      break;
    case OBJ_ID_COMBINE_TO_NEW: ui->Enable(CCombineToNewObjectCommand::CanRun(this)); break;
    case OBJ_ID_CLIP_TO_MASK: ui->Enable(CClipObjectsToMaskCommand::CanRun(this)); break;
    // No selection is asked for, since without selected objects the handler passes the command on
    // to OnEditDelete.
    case OBJ_ID_EDIT_DELETE: ui->Enable(CCommand::CanEditDocument(this) && record); break;
    case OBJ_ID_SELECT_ALL:
    case OBJ_ID_DESELECT_ALL: ui->Enable(CSelectAllObjectsCommand::CanRun(this)); break;
    case OBJ_ID_ALIGN: ui->Enable(CAlignCommand::CanRun(this)); break;
    case OBJ_ID_FEATHER_MASKS:
    case OBJ_ID_THRESHOLD_MASKS: ui->Enable(CanEditObjectMasks(this)); break;
    case OBJ_ID_MASK_TO_IMAGE:
    case OBJ_ID_MASK_TO_IMAGE_INVERSE: ui->Enable(CMaskToImageCommand::CanRun(this)); break;
    case OBJ_ID_NEW_OBJECT: ui->Enable(CNewObjectCommand::CanRun(this)); break;
    case OBJ_ID_MERGE_SELECTED:
    case OBJ_ID_MERGE_ALL: ui->Enable(CMergeIntoBaseCommand::CanRun(this)); break;
    case OBJ_ID_ALL_EDITABLE:
    case OBJ_ID_NONE_EDITABLE:
      // Greyed while ONE_EDITABLE is set, as making all objects editable would contradict a mode
      // that keeps one.
      ui->Enable(CCommand::CanEditDocument(this) && record && !(objectModeFlags & ONE_EDITABLE));
      break;
    case OBJ_ID_OBJECT_MODE:
      ui->Enable(CPickObjectCommand::CanRun(this));
      ui->SetCheck((objectModeFlags & WHOLE) ? 1 : 0);
      break;
    case OBJ_ID_SINGLE_EDITABLE:
      ui->Enable(CPickObjectCommand::CanRun(this));
      // In object mode with both bits set only the object mode item is checked, although
      // ONE_EDITABLE is on. With ONE_EDITABLE alone this item is checked, and with neither bit the
      // item for all objects.
      ui->SetCheck((objectModeFlags & ONE_EDITABLE) && !(objectModeFlags & WHOLE) ? 1 : 0);
      break;
    case OBJ_ID_ALL_OBJECTS:
      // Only an open modal sheet greys this item; the state of the document is not asked.
      ui->Enable(!ShellHooksOf().modalSheetOpen());
      ui->SetCheck((objectModeFlags & ONE_EDITABLE) ? 0 : 1);
      break;
    default:  // duplicate, delete, links, the flips and the turns
      ui->Enable(CObjectCommand::CanEditSelection(this));
      break;
  }
}
