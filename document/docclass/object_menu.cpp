// The Object menu's commands and their items, the object modes among them, and the first way of
// the Edit menu's Delete: the selected objects while the object pick tool is current. Every
// command runs interactive and committed, only the flips, the merge of all objects and the
// commands on the objects' masks also as a background job.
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
#include "document/commands/object_state_commands.h"
#include "document/doc_hooks.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/menu_command.h"
#include "document/docclass/shell_hooks.h"
#include "document/selection.h"
#include "framework/wnd/cmd_ui.h"

namespace {

constexpr int MENU_FLAGS = RUN_INTERACTIVE | RUN_COMMIT;
constexpr int ONE_EDITABLE = DOC_OBJECTS_SELECT_VISIBLE, WHOLE = DOC_OBJECTS_WHOLE;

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

bool DeletesObjects(CImageDocument* doc) {
  return DocHooksOf().currentToolId() == TOOL_OBJECT_PICK && doc->record &&
         DocLastSelected(doc->record);
}

}  // namespace

void CImageDocument::OnObjectCommand(UINT id) {
  CImageView* view = DocHooksOf().activeView(this);
  if (const int kind = ArrangeKindOf(id); kind >= 0) {
    RunMenuCommand(NewArrangeCommand(this, kind), MENU_FLAGS);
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
    case OBJ_ID_DUPLICATE: command = new (std::nothrow) CDuplicateObjectsCommand(this); break;
    case OBJ_ID_EDIT_DELETE:
      if (!DeletesObjects(this)) {
        OnEditDelete();
        return;
      }
      command = new (std::nothrow) CDeleteObjectsCommand(this);
      break;
    case OBJ_ID_DELETE:
    case OBJ_ID_MENU_DELETE: command = new (std::nothrow) CDeleteObjectsCommand(this); break;
    case OBJ_ID_MERGE_SELECTED: command = new (std::nothrow) CMergeIntoBaseCommand(this, 0); break;
    case OBJ_ID_MERGE_ALL:
      RunMenuCommand(new (std::nothrow) CMergeIntoBaseCommand(this, 1),
                     MENU_FLAGS | RUN_BACKGROUND);
      return;
    case OBJ_ID_SELECT_ALL: command = new (std::nothrow) CSelectAllObjectsCommand(this, 1); break;
    case OBJ_ID_DESELECT_ALL:
      command = new (std::nothrow) CSelectAllObjectsCommand(this, 0);
      break;
    case OBJ_ID_ALIGN: command = new (std::nothrow) CAlignCommand(this); break;
    case OBJ_ID_NEW_OBJECT: command = new (std::nothrow) CNewObjectCommand(this); break;
    case OBJ_ID_ALL_EDITABLE:
    case OBJ_ID_NONE_EDITABLE:
      command = new (std::nothrow)
          CSetAllEditableCommand(this, view, id == OBJ_ID_ALL_EDITABLE ? 1 : 0);
      break;
    case OBJ_ID_LINKS: command = new (std::nothrow) CImageMapCommand(this); break;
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
      if (flip && record) DocSelectionBounds(&flip->oldBounds, record);
      RunMenuCommand(flip, MENU_FLAGS | RUN_BACKGROUND);
      return;
    }
    case OBJ_ID_OBJECT_MODE:
      // Object mode is left through the other two modes.
      if (objectModeFlags & WHOLE) return;
      RunMenuCommand(new (std::nothrow) CPickObjectCommand(this), MENU_FLAGS);
      panelsStale = 1;
      return;
    case OBJ_ID_SINGLE_EDITABLE:
      if (objectModeFlags & WHOLE)
        RunMenuCommand(new (std::nothrow) CPickObjectCommand(this), MENU_FLAGS);
      if (!(objectModeFlags & ONE_EDITABLE)) {
        RunMenuCommand(new (std::nothrow) CTogglePickObjectCommand(this), MENU_FLAGS);
        panelsStale = 1;
      }
      return;
    case OBJ_ID_ALL_OBJECTS:
      if (objectModeFlags & WHOLE) {
        RunMenuCommand(new (std::nothrow) CPickObjectCommand(this), MENU_FLAGS);
      } else if (objectModeFlags & ONE_EDITABLE) {
        RunMenuCommand(new (std::nothrow) CTogglePickObjectCommand(this), MENU_FLAGS);
      }
      panelsStale = 1;
      return;
    default: return;
  }
  RunMenuCommand(command, MENU_FLAGS);
}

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
      ui->Enable(CCommand::CanEditDocument(this) && record && !(objectModeFlags & ONE_EDITABLE));
      break;
    case OBJ_ID_OBJECT_MODE:
      ui->Enable(CPickObjectCommand::CanRun(this));
      ui->SetCheck((objectModeFlags & WHOLE) ? 1 : 0);
      break;
    case OBJ_ID_SINGLE_EDITABLE:
      ui->Enable(CPickObjectCommand::CanRun(this));
      ui->SetCheck((objectModeFlags & ONE_EDITABLE) && !(objectModeFlags & WHOLE) ? 1 : 0);
      break;
    case OBJ_ID_ALL_OBJECTS:
      ui->Enable(!ShellHooksOf().modalSheetOpen());
      ui->SetCheck((objectModeFlags & ONE_EDITABLE) ? 0 : 1);
      break;
    default:  // duplicate, delete, links, the flips
      ui->Enable(CObjectCommand::CanEditSelection(this));
      break;
  }
}
