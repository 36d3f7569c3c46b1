/*
 * Serves scripted calls on a document's objects. A handler takes the document from the server,
 * reads its arguments by position, refuses bad ones with AutoThrow and hands a newly made command
 * to AutoRunCommand, in most cases through RunNew. SelectObject and LockUnselected run no such
 * command: they change the record directly, so they look after record-only runs, macro recording
 * and redrawing themselves. The kRows table ties ids, script names and parameter types to the
 * handlers, and the last function registers it.
 */
#include "document/commands/object_methods.h"

#include <new>

#include "automation/auto_arguments.h"
#include "automation/macro_script.h"
#include "automation/recording_driver.h"
#include "document/commands/align_command.h"
#include "document/commands/arrange_commands.h"
#include "document/commands/auto_protocol.h"
#include "document/commands/object_attribute_commands.h"
#include "document/commands/object_ids.h"
#include "document/commands/object_list_commands.h"
#include "document/commands/object_merge_commands.h"
#include "document/commands/object_mode_commands.h"
#include "document/commands/object_state_commands.h"
#include "document/coverage.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/node_groups.h"
#include "document/object_node.h"
#include "document/outlines.h"
#include "document/selection.h"

namespace {

// The object `index` places above the base node (the base is 0); 1004 when there is none.
ObjectNode* ObjectAt(CImageDocument* doc, int32_t index) {
  // With a count of 3 the indexes 0, 1 and 2 pass and 3 is refused. The check has to come first,
  // because NodeNth walks the list by this number.
  if (index < 0 || index >= DocCountObjects(doc->record)) AutoThrow(AUTO_ERROR_REFUSED);
  return NodeNth(doc->record->objects, index);
}

// Handlers allocate with nothrow, so a null can arrive here; it goes through AutoMade before
// AutoRunCommand gets the pointer.
template <class T>
void RunNew(CAutomationServer& server, T* made) {
  AutoRunCommand(server, AutoMade(made));
}

// The argument goes to the command as it came; no range is checked here, unlike in Arrange.
void FloatToObject(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  RunNew(server, new (std::nothrow) CFloatToObjectCommand(doc, server.GetView(), args.Int(0)));
}

void Arrange(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  const int32_t kind = args.Int(0);
  // Both ends are allowed. The test relies on the kinds being consecutive numbers, so a new kind
  // has to lie between these two or the bounds must move with it.
  if (kind < ARRANGE_TO_FRONT || kind > ARRANGE_REVERSE) AutoThrow(AUTO_ERROR_REFUSED);
  RunNew(server, NewArrangeCommand(doc, kind));
}

// The unnamed AutoArgs stays in the signature although nothing is read from it, since handlers in
// the table share one function type.
void Group(CAutomationServer& server, AutoArgs&) {
  RunNew(server, new (std::nothrow) CGroupCommand(server.RequireDocument()));
}

void Ungroup(CAutomationServer& server, AutoArgs&) {
  RunNew(server, new (std::nothrow) CUngroupCommand(server.RequireDocument()));
}

void DuplicateObjects(CAutomationServer& server, AutoArgs&) {
  RunNew(server, new (std::nothrow) CDuplicateObjectsCommand(server.RequireDocument()));
}

void DeleteObjects(CAutomationServer& server, AutoArgs&) {
  RunNew(server, new (std::nothrow) CDeleteObjectsCommand(server.RequireDocument()));
}

// Scripts reach this under the name CombineObjects. The command's mergeModeFlag keeps its default
// 0, so on this way the mask is not taken in inverted.
void ClipObjectsToMask(CAutomationServer& server, AutoArgs&) {
  RunNew(server, new (std::nothrow) CClipObjectsToMaskCommand(server.RequireDocument()));
}

void CombineToNewObject(CAutomationServer& server, AutoArgs&) {
  RunNew(server, new (std::nothrow) CCombineToNewObjectCommand(server.RequireDocument()));
}

// The argument becomes the command's mergeAll: 0 merges the selected objects, 1 every object above
// the base.
void MergeIntoBase(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  RunNew(server, new (std::nothrow) CMergeIntoBaseCommand(doc, args.Int(0)));
}

// A percent outside 0..100 is refused, not kept to be clamped when drawn.
void SetOpacity(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  const int32_t percent = args.Int(0);
  if (percent < 0 || percent > 100) AutoThrow(AUTO_ERROR_REFUSED);
  RunNew(server, new (std::nothrow) CSetOpacityCommand(doc, percent));
}

// The mode by its place among the names; one past them is refused, not taken as Normal.
void SetMergeMode(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  const int32_t place = args.Int(0);
  if (place < 0 || place > OBJ_MERGE_NAME_LAST - OBJ_MERGE_NAME_FIRST) AutoThrow(AUTO_ERROR_REFUSED);
  // Place 0 gives OBJ_MERGE_NAME_FIRST itself and the highest place allowed gives
  // OBJ_MERGE_NAME_LAST. The names must therefore stay consecutive and in order, or scripts would
  // get another mode for the same number.
  RunNew(server, new (std::nothrow) CSetMergeModeCommand(doc, OBJ_MERGE_NAME_FIRST + place));
}

// Selecting and deselecting all share one command class; the last constructor argument, 1 or 0,
// tells them apart.
void SelectAllObjects(CAutomationServer& server, AutoArgs&) {
  RunNew(server, new (std::nothrow) CSelectAllObjectsCommand(server.RequireDocument(), 1));
}

void DeselectAllObjects(CAutomationServer& server, AutoArgs&) {
  RunNew(server, new (std::nothrow) CSelectAllObjectsCommand(server.RequireDocument(), 0));
}

void Align(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  // Checked here and not by RunNew, because the lambda below writes into the command before it is
  // run.
  auto* command = AutoMade(new (std::nothrow) CAlignCommand(doc));
  // The 4 is the number of arguments the lambda reads and has to agree with the 4 in the Align row
  // of kRows.
  AutoTakeOrAsk(server, command, 4, [&] {
    int32_t& flags = command->alignFlags;
    // The first two arguments fill two-bit fields, the last two switch one flag each. These bits
    // are cleared first, and other bits keep what the command had. Arguments 2, 1, 0, 0 give 2 |
    // (1 << 2) = 6 in the low four bits; a 5 as first argument is cut by the mask to 1.
    flags = (flags & ~(3 | 12 | ALIGN_GRID | ALIGN_IMAGE)) | (args.Int(0) & 3) |
            ((args.Int(1) & 3) << 2) | (args.Int(2) ? ALIGN_IMAGE : 0) |
            (args.Int(3) ? ALIGN_GRID : 0);
  });
  AutoRunCommand(server, command);
}

// Selects or deselects the object's group; selecting also shows it and makes it editable.
void SelectObject(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  // This row asks for 2 arguments instead of AUTO_ARGS_ALWAYS, so the handler itself refuses a
  // call that came without them.
  if (!server.ArgsPresent(2)) AutoThrow(AUTO_ERROR_REFUSED);
  const int32_t index = args.Int(0), flag = args.Int(1);
  DocRecord* record = doc->record;
  ObjectNode* node = nullptr;
  // In a record-only run the document is not touched and the index is not checked against it. The
  // node then stays null, which also skips the redraw at the end.
  if (!MacroRecordOnly()) {
    node = ObjectAt(doc, index);
    NodeSelectGroup(node, flag);
    if (flag) {
      NodeSetGroupVisible(node, 1);
      NodeSetGroupEditable(node, 1);
      // Comes after the group was made visible and editable, so that the coverage is worked out
      // from the new state. Deselecting changes neither and needs no update.
      DocUpdateCoverage(record, &node->rect);
    }
  }
  if (server.GetRunFlags() & RUN_COMMIT) {
    // A plain command on the stack, never run: it only brackets the recorded call between
    // BeginRecording and Commit.
    CCommand recorder(doc);
    recorder.BeginRecording();
    AutoInvoke(&doc->recorder, AUTO_ID_SELECT_OBJECT, DISPATCH_METHOD, VT_EMPTY, nullptr,
               VTS_I4 VTS_I4, index, flag);
    recorder.Commit();
  }
  if (node && DocIsIdle(record)) {
    DocHooksOf().notifyPanels1233();
    // A copy, so that the outlines and the views get the same area even if the node's box changes
    // in between.
    const RectL box = node->box;
    DocRefreshOutlines(server.GetView(), record, &box);
    doc->InvalidateViews(&box, 0);
  }
}

// Every object editable or none; the views and the panels follow.
void SetAll(CAutomationServer& server, int value) {
  CImageDocument* doc = server.RequireDocument();
  RunNew(server, new (std::nothrow) CSetAllEditableCommand(doc, server.GetView(), value));
  // The command does its own part first; this refresh is left out while the document is not idle.
  // A null rect is passed because objects anywhere in the image may have changed.
  if (DocIsIdle(doc->record)) {
    ShellHooksOf().notifyPanels(PANEL_DOCUMENT_CHANGED, 0);
    doc->InvalidateViews(nullptr, 0);
  }
}

void SetAllEditable(CAutomationServer& server, AutoArgs&) { SetAll(server, 1); }
void SetAllNotEditable(CAutomationServer& server, AutoArgs&) { SetAll(server, 0); }

// The editable objects that are not selected become not editable; the views and the panels
// follow when any did.
void LockUnselected(CAutomationServer& server, AutoArgs&) {
  CImageDocument* doc = server.RequireDocument();
  // The order matters: MacroRecordOnly is asked first, so a record-only run never reaches
  // DocLockUnselected and leaves `changed` false.
  const bool changed = !MacroRecordOnly() && DocLockUnselected(doc->record);
  // Recorded whether or not an object changed, since the same macro may find unselected editable
  // objects in another document.
  if (server.GetRunFlags() & RUN_COMMIT) RecordLockUnselected(doc);
  if (changed && DocIsIdle(doc->record)) {
    DocHooksOf().notifyPanels1233();
    doc->InvalidateViews(nullptr, 0);
  }
}

// Shared by the commands that set one state of one object. T must have objectIndex, newValue and
// targetNode. The caller allocates `made` with nothrow, so its null check happens here.
template <class T>
void SetState(CAutomationServer& server, AutoArgs& args, T* made) {
  CImageDocument* doc = server.RequireDocument();
  T* command = AutoMade(made);
  command->objectIndex = args.Int(0);
  command->newValue = args.Int(1);
  // The same range as in ObjectAt, but written out, because the command already exists and has to
  // be deleted before the throw leaves the function.
  if (command->objectIndex < 0 || command->objectIndex >= DocCountObjects(doc->record)) {
    delete command;
    AutoThrow(AUTO_ERROR_REFUSED);
  }
  command->targetNode = NodeNth(doc->record->objects, command->objectIndex);
  AutoRunCommand(server, command);
  if (DocIsIdle(doc->record)) ShellHooksOf().notifyPanels(PANEL_DOCUMENT_CHANGED, 0);
}

void SetEditable(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  SetState(server, args, new (std::nothrow) CSetEditableCommand(doc, server.GetView()));
}

void SetVisible(CAutomationServer& server, AutoArgs& args) {
  SetState(server, args, new (std::nothrow) CSetVisibleCommand(server.RequireDocument()));
}

void RenameObject(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  // The constructor gets no text; the name is copied in below, before the command runs.
  auto* command = AutoMade(new (std::nothrow) CRenameObjectCommand(doc, args.Int(0), nullptr));
  // The sizeof gives the buffer's capacity only while `name` is an array member; for a pointer it
  // would give the pointer's size.
  AutoCopyText(command->name, sizeof command->name, args.Text(1), command);
  AutoRunCommand(server, command);
}

void NewObject(CAutomationServer& server, AutoArgs&) {
  RunNew(server, new (std::nothrow) CNewObjectCommand(server.RequireDocument()));
}

// An argument of 0 does not simply mean no modes: CPickObjectCommand::Prepare turns it into the
// opposite of the present state. TogglePickObject treats 0 in the same way for its own flag.
void PickObject(CAutomationServer& server, AutoArgs& args) {
  RunNew(server, new (std::nothrow) CPickObjectCommand(server.RequireDocument(), args.Int(0)));
}

void TogglePickObject(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  RunNew(server, new (std::nothrow) CTogglePickObjectCommand(doc, args.Int(0)));
}

// A row holds the id, the script name, the parameter types, the demand on the arguments and the
// handler. The VTS strings are literals that join into one, so their number and order must match
// the positions the handler reads. The script name can differ from the handler's: CombineObjects
// runs ClipObjectsToMask, while CombineToNewObject makes the new object.
const AutoMethodRow kRows[] = {
    {AUTO_ID_FLOAT_TO_OBJECT, "FloatToObject", VTS_I4, AUTO_ARGS_ALWAYS, FloatToObject},
    {AUTO_ID_ARRANGE, "Arrange", VTS_I4, AUTO_ARGS_ALWAYS, Arrange},
    {AUTO_ID_GROUP, "Group", "", 0, Group},
    {AUTO_ID_UNGROUP, "Ungroup", "", 0, Ungroup},
    {AUTO_ID_DUPLICATE_OBJECTS, "DuplicateObjects", "", 0, DuplicateObjects},
    {AUTO_ID_DELETE_OBJECTS, "DeleteObjects", "", 0, DeleteObjects},
    {AUTO_ID_CLIP_TO_MASK, "CombineObjects", "", 0, ClipObjectsToMask},
    {AUTO_ID_SET_OPACITY, "SetOpacity", VTS_I4, AUTO_ARGS_ALWAYS, SetOpacity},
    {AUTO_ID_SELECT_OBJECTS, "SelectAllObjects", "", 0, SelectAllObjects},
    {AUTO_ID_MERGE_INTO_BASE, "MergeIntoBase", VTS_I4, AUTO_ARGS_ALWAYS, MergeIntoBase},
    {AUTO_ID_ALIGN, "Align", VTS_I4 VTS_I4 VTS_I4 VTS_I4, 4, Align},
    {AUTO_ID_COMBINE_TO_NEW, "CombineToNewObject", "", 0, CombineToNewObject},
    {AUTO_ID_SELECT_OBJECT, "SelectObject", VTS_I4 VTS_I4, 2, SelectObject},
    {AUTO_ID_ALL_EDITABLE, "SetAllEditable", "", 0, SetAllEditable},
    {AUTO_ID_LOCK_UNSELECTED, "LockUnselected", "", 0, LockUnselected},
    {AUTO_ID_SET_EDITABLE, "SetEditable", VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, SetEditable},
    {AUTO_ID_SET_VISIBLE, "SetVisible", VTS_I4 VTS_I4, AUTO_ARGS_ALWAYS, SetVisible},
    {AUTO_ID_SET_MERGE_MODE, "SetMergeMode", VTS_I4, AUTO_ARGS_ALWAYS, SetMergeMode},
    {AUTO_ID_RENAME_OBJECT, "RenameObject", VTS_I4 VTS_BSTR, AUTO_ARGS_ALWAYS, RenameObject},
    {AUTO_ID_DESELECT_OBJECTS, "DeselectAllObjects", "", 0, DeselectAllObjects},
    {AUTO_ID_NONE_EDITABLE, "SetAllNotEditable", "", 0, SetAllNotEditable},
    {AUTO_ID_NEW_OBJECT, "NewObject", "", 0, NewObject},
    {AUTO_ID_PICK_OBJECT, "PickObject", VTS_I4, AUTO_ARGS_ALWAYS, PickObject},
    {AUTO_ID_TOGGLE_PICK, "TogglePickObject", VTS_I4, AUTO_ARGS_ALWAYS, TogglePickObject},
};

}  // namespace

// The table has static storage, so its rows stay valid for the whole run of the program.
void ObjectCommandsRegisterMethods() { AutoRegisterMethods(kRows); }
