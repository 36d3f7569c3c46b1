// Every method row the program registers, on the main road: a call recorded by its command (or
// by the recorder of what it stages), written to a recorded-command file and to a script text,
// read back and replayed on the document, records the same call again.
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/command_history.h"
#include "automation/macro_script.h"
#include "automation/recorded_file.h"
#include "automation/recording_driver.h"
#include "automation/script_files.h"
#include "automation/script_header.h"
#include "color/color_rec.h"
#include "color/tone_curves.h"
#include "document/commands/print_command.h"
#include "document/commands/auto_crop_command.h"
#include "document/commands/checkpoint_command.h"
#include "document/commands/clipboard_commands.h"
#include "document/commands/frame_commands.h"
#include "document/commands/frame_file_commands.h"
#include "document/commands/convert_mode_command.h"
#include "document/commands/crop_commands.h"
#include "document/commands/curve_tool_command.h"
#include "document/commands/channel_commands.h"
#include "document/commands/channel_file_commands.h"
#include "document/commands/color_list_commands.h"
#include "document/commands/delete_commands.h"
#include "document/commands/flip_commands.h"
#include "document/commands/linked_area_command.h"
#include "document/linked_image.h"
#include "document/linked_record.h"
#include "document/temp_image.h"
#include "document/commands/palette_command.h"
#include "document/commands/fill_command.h"
#include "document/commands/fill_tool_command.h"
#include "document/commands/rect_tool_command.h"
#include "document/commands/shape_tool_command.h"
#include "document/commands/text_tool_command.h"
#include "ui/shell/tools.h"
#include "document/commands/floating_commands.h"
#include "document/commands/gradient_tool_command.h"
#include "document/commands/plugin_filter_command.h"
#include "document/commands/stroke_command.h"
#include "document/commands/history_commands.h"
#include "document/commands/import_into_command.h"
#include "document/commands/mask_color_commands.h"
#include "document/commands/mask_commands.h"
#include "document/commands/mask_file_commands.h"
#include "document/commands/mask_from_objects.h"
#include "document/commands/save_selection_command.h"
#include "document/commands/mask_methods.h"
#include "document/commands/mask_transform_commands.h"
#include "document/commands/new_document_command.h"
#include "document/commands/align_command.h"
#include "document/commands/arrange_commands.h"
#include "document/commands/object_attribute_commands.h"
#include "document/commands/object_command.h"
#include "document/commands/object_geometry_commands.h"
#include "document/commands/object_mask_commands.h"
#include "document/commands/object_shadow_command.h"
#include "document/commands/object_list_commands.h"
#include "document/commands/object_merge_commands.h"
#include "document/commands/object_mode_commands.h"
#include "document/commands/object_state_commands.h"
#include "document/commands/open_corrected_command.h"
#include "document/commands/open_file_command.h"
#include "document/commands/path_command.h"
#include "document/commands/path_general_commands.h"
#include "document/commands/path_library_commands.h"
#include "document/commands/path_stamp_command.h"
#include "document/commands/path_stroke_commands.h"
#include "document/paths/path_collection.h"
#include "document/paths/path_collection_list.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/path_points.h"
#include "document/commands/record_selection.h"
#include "document/commands/resample_command.h"
#include "document/commands/rotate_commands.h"
#include "document/commands/save_command.h"
#include "document/commands/split_channels_command.h"
#include "document/commands/undo_commands.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/edit_modes.h"
#include "document/mask_edit.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "io/export/export_run.h"
#include "raster/cache/image_fill.h"
#include "document/docclass/image_document.h"
#include "document/frame_seq.h"
#include "document/frame_seq_record.h"
#include "io/import/import_run.h"
#include "tests/tool_run.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "effects/effect_command.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/fill_access.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "raster/palettes/palette.h"
#include "raster/transforms/rotate.h"
#include "tests/effects/effect_row_cases.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "tests/ui/shell/app/stand_in_tool.h"
#include "tools/color_replace_apply.h"
#include "tools/path_stamp_tool.h"
#include "tools/tool_settings.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_view.h"
#include "ui/shell/preferences.h"

namespace {

namespace fs = std::filesystem;

// A record's script line, with its sub-list's lines in brackets.
std::string Shape(const CRecordedCommand* record) {
  // Nested records are flattened by recursion: a record whose line is A with sub-records B and C
  // becomes "A [B; C; ]". A null sub-list adds nothing, while an empty one would still add " []".
  // The test compares these strings and not the records themselves, so a call that loses its
  // sub-calls on the way through a file shows up as a different string.
  std::string out = record->FormatText().GetString();
  if (CRecordedCommandList* sub = record->SubList()) {
    out += " [";
    for (POSITION pos = sub->GetHeadPosition(); pos;) out += Shape(sub->GetNext(pos)) + "; ";
    out += "]";
  }
  return out;
}

// One step of the long run in the test below. The steps share one document and go in list order,
// so what `record`, the replay and `after` leave behind is the starting state of the next one.
// Moving or removing a case can therefore break a later one that counts on its objects, mask, file
// or clipboard.
struct RowCase {
  // Printed with the failing checks of the test's loop; it plays no part in choosing or comparing
  // rows.
  const char* what;
  // The ids join the covered set once the recording has left an entry in the script. The same set,
  // compared as a whole, also picks out the cases that record nothing on replay, so a change of
  // the ids of one of those has to be made in the test's list of exceptions too.
  std::set<DISPID> ids;  // the rows the case goes through
  // Makes the recording call(s) on the document.
  std::function<void(CImageDocument*)> record;
  // After the replay, with the server still there: records what it staged (for the methods
  // that build no command), or checks what it did; an empty answer is right.
  std::function<std::string(CImageDocument*, CAutomationServer*)> after = nullptr;
};

// The whole document masked.
void MaskAll(CImageDocument* doc) {
  // The pixels are filled first, then the outline is redrawn and the document told of the change,
  // so that commands run next see the full mask. As in the other helpers, a failed ASSERT returns
  // from this function alone: the caller goes on, with the failure noted.
  ImageHeader* mask = DocGetMask(doc->record, 1, 0);
  ASSERT_NE(mask, nullptr);
  ASSERT_EQ(ImgFillLevel(mask, 255), 1);
  DocRedrawMaskAnew(nullptr, doc->record, 0);
  DocMaskChanged(doc->record);
}

// Every object above the base selected and editable, and the object modes 0.
void SelectObjects(CImageDocument* doc) {
  // The mode flags are cleared because some cases set them to 3 and a later one expects to start
  // from none.
  doc->objectModeFlags = 0;
  // The walk starts at the node after the head of the list, so the base keeps its own flags. It
  // also undoes what earlier cases did: an object hidden by a replayed call is visible again after
  // this.
  for (ObjectNode* n = doc->record->objects->next; n; n = n->next)
    n->selected = n->editable = n->visible = 1;
}

// The object commands, each as its menu or the objects panel runs it, on objects floated from
// the photo by the first of them.
std::vector<RowCase> ObjectRowCases() {
  // A command that goes through Run is made with new and not touched by its case afterwards. Those
  // that are merely committed, as in the view setting or the print, live on the stack or are
  // deleted by the case. Keep to the same split when adding a case.
  auto run = [](CCommand* command) { ASSERT_EQ(command->Run(RUN_COMMIT), 1); };
  // Turns a factory into a recording step. The objects are selected before `make` runs, so a
  // command that looks at the selection in its constructor finds it as well as one that looks in
  // Run. Both lambdas are captured by value because the returned step is called long after this
  // function has ended.
  auto selected = [run](std::function<CCommand*(CImageDocument*)> make) {
    return [run, make](CImageDocument* d) {
      SelectObjects(d);
      run(make(d));
    };
  };
  // The geometry replays at the scale it was recorded at.
  auto geometry = [selected](std::function<CCommand*(CImageDocument*)> make) {
    // The scale is set inside the factory, after the selection and before the command exists. It
    // has to be put back because a replayed call can change it: the case for the recorded image's
    // size leaves 2 and 3 on the document, and coordinates recorded under such a scale would not
    // match.
    return selected([make](CImageDocument* d) {
      d->scaleX = d->scaleY = 1.0;
      return make(d);
    });
  };
  // The order of the list carries the state: the first case makes the object that the following
  // ones change, the combine works on a duplicate of it, and the delete takes the objects away
  // before the last case makes new ones. A case that needs an object belongs between the float and
  // the delete.
  return {
      {"float to object",
       {18},
       [run](CImageDocument* d) {
         MaskAll(d);
         run(new CFloatToObjectCommand(d, nullptr, 1));
         MaskAll(d);  // for the replay
       }},
      {"an arrange", {19, 136, 80}, selected([](CImageDocument* d) -> CCommand* {
         return NewArrangeCommand(d, ARRANGE_REVERSE);
       })},
      {"a group", {20}, selected([](CImageDocument* d) -> CCommand* { return new CGroupCommand(d); })},
      {"an ungroup",
       {21},
       selected([](CImageDocument* d) -> CCommand* { return new CUngroupCommand(d); })},
      {"a duplicate",
       {22},
       selected([](CImageDocument* d) -> CCommand* { return new CDuplicateObjectsCommand(d); })},
      {"an opacity",
       {27},
       selected([](CImageDocument* d) -> CCommand* { return new CSetOpacityCommand(d, 60); })},
      {"a merge mode",
       {89},
       selected([](CImageDocument* d) -> CCommand* { return new CSetMergeModeCommand(d, 6352); })},
      {"an align",
       {31},
       selected([](CImageDocument* d) -> CCommand* { return new CAlignCommand(d, ALIGN_LEFT); })},
      {"select all objects",
       {28},
       [run](CImageDocument* d) { run(new CSelectAllObjectsCommand(d, 1)); }},
      {"deselect them", {136}, [run](CImageDocument* d) {
         run(new CSelectAllObjectsCommand(d, 0));
       }},
      {"a rename",
       {90},
       selected([](CImageDocument* d) -> CCommand* { return new CRenameObjectCommand(d, 1, "Kept"); })},
      {"a hidden object",
       {85},
       [run](CImageDocument* d) {
         // The target and the new value are set by hand, without going through `selected`, so the
         // command acts on the node it is given whatever is selected. The next case that uses
         // `selected` makes the object visible again.
         auto* command = new CSetVisibleCommand(d);
         command->targetNode = NodeNth(d->record->objects, 2);
         command->newValue = 0;
         run(command);
       }},
      {"an editable object",
       {84},
       [run](CImageDocument* d) {
         auto* command = new CSetEditableCommand(d, nullptr);
         command->targetNode = NodeNth(d->record->objects, 2);
         command->newValue = 1;
         run(command);
       }},
      {"none editable", {180}, [run](CImageDocument* d) {
         run(new CSetAllEditableCommand(d, nullptr, 0));
       }},
      {"all editable", {81}, [run](CImageDocument* d) {
         run(new CSetAllEditableCommand(d, nullptr, 1));
       }},
      {"the others locked", {82}, [](CImageDocument* d) { RecordLockUnselected(d); }},
      {"object mode",
       {322},
       [run](CImageDocument* d) {
         run(new CPickObjectCommand(d, 3));
         d->objectModeFlags = 0;  // for the replay
       }},
      {"a new object",
       {321},
       [run](CImageDocument* d) {
         // The mode is set as a plain field and not with CPickObjectCommand, whose own call would
         // come first in the script. The test writes and replays entry 0 alone, and that has to be
         // the new object's call.
         d->objectModeFlags = 3;
         run(new CNewObjectCommand(d));
       }},
      {"one editable object",
       {323},
       [run](CImageDocument* d) {
         // The command is a toggle, so its result depends on the flags it finds. They are 0 before
         // the recording and put back to 0 after it, which makes the replay switch in the same
         // direction as the recorded run.
         d->objectModeFlags = 0;
         run(new CTogglePickObjectCommand(d, 1));
         d->objectModeFlags = 0;
       }},
      {"an objects' move", {69}, geometry([](CImageDocument* d) -> CCommand* {
         auto* c = new CMoveObjectsCommand(d);
         c->dx = 3;
         c->dy = -2;
         return c;
       })},
      {"an objects' rotation", {70}, geometry([](CImageDocument* d) -> CCommand* {
         // The centre, the angle, the factors and the corner points in these geometry cases are
         // plain sample values, different from a command that does nothing, so that each argument
         // has something to carry through the two files and back.
         auto* c = new CRotateObjectsCommand(d);
         c->cx = 20;
         c->cy = 14;
         c->angle = 450;
         return c;
       })},
      {"an objects' scale", {71}, geometry([](CImageDocument* d) -> CCommand* {
         auto* c = new CScaleObjectsCommand(d);
         c->cx = 4;
         c->cy = 6;
         c->sx = 0.75;
         c->sy = 1.25;
         return c;
       })},
      {"an objects' distortion", {72}, geometry([](CImageDocument* d) -> CCommand* {
         auto* c = new CDistortObjectsCommand(d);
         c->points[0] = {2, 40};
         c->points[1] = {50, 44};
         c->points[2] = {60, 3};
         c->points[3] = {5, 5};
         c->kind = 1;
         return c;
       })},
      {"an objects' skew", {73}, geometry([](CImageDocument* d) -> CCommand* {
         auto* c = new CSkewObjectsCommand(d);
         c->skewX = 100;
         return c;
       })},
      {"an objects' flip", {122}, geometry([](CImageDocument* d) -> CCommand* {
         return new CFlipObjectsVerticalCommand(d);
       })},
      {"an objects' mirror", {123}, geometry([](CImageDocument* d) -> CCommand* {
         return new CFlipObjectsHorizontalCommand(d);
       })},
      {"an objects' mapping", {327}, geometry([](CImageDocument* d) -> CCommand* {
         auto* c = new CFreeTransformObjectsCommand(d);
         c->x = 6;
         c->y = 5;
         c->matrix = {1.25, 0.5, 0, 0, 1, 0};
         return c;
       })},
      {"a feather of the objects' masks", {25}, geometry([](CImageDocument* d) -> CCommand* {
         auto* c = new CFeatherObjectsCommand(d);
         c->featherCount = 4;
         c->featherMode = 1;
         return c;
       })},
      {"a threshold of the objects' masks", {311}, selected([](CImageDocument* d) -> CCommand* {
         auto* c = new CThresholdObjectMasksCommand(d);
         c->thresholdLevel = 60;
         return c;
       })},
      {"a repair of the objects' masked areas", {26}, selected([](CImageDocument* d) -> CCommand* {
         auto* c = new CRepairObjectAreasCommand(d);
         c->repairStrength = 3;
         return c;
       })},
      {"the objects' masks into their images",
       {29},
       selected([](CImageDocument* d) -> CCommand* { return new CMaskToImageCommand(d, 1); })},
      {"the objects' shadows", {297}, selected([](CImageDocument* d) -> CCommand* {
         auto* c = new CObjectShadowCommand(d);
         c->params.direction = SHADOW_RIGHT_DOWN;
         c->params.offsetX = 3;
         c->params.offsetY = 2;
         c->params.featherWidth = 2;
         return c;
       })},
      {"a clip to the mask",
       {24},
       [run](CImageDocument* d) {
         // The clip needs both a mask and selected objects, and neither can be taken over from the
         // case before, so both are set here.
         MaskAll(d);
         SelectObjects(d);
         run(new CClipObjectsToMaskCommand(d));
       }},
      {"a combine",
       {32},
       [run](CImageDocument* d) {
         SelectObjects(d);
         // Run with 0 where the command under test gets RUN_COMMIT: this is preparation, and the
         // first script entry has to be the combine's.
         ASSERT_EQ((new CDuplicateObjectsCommand(d))->Run(0), 1);  // two groups at least
         // Selected once more so that the duplicates just made are part of the combine together
         // with the objects they came from.
         SelectObjects(d);
         run(new CCombineToNewObjectCommand(d));
       }},
      {"a delete",
       {23},
       [run](CImageDocument* d) {
         // With all objects above the base selected, this empties the list that the earlier cases
         // worked on. The merge that follows therefore creates the object it needs itself.
         SelectObjects(d);
         run(new CDeleteObjectsCommand(d));
         d->record->objects->editable = 1;  // the image as it was for what follows
       }},
      {"a merge of all objects",
       {30},
       [run](CImageDocument* d) {
         // Rects are given as left, top, right, bottom with rows counted from the bottom and both
         // ends included, so top is the larger number. This one covers columns 2 to 9 and rows 2
         // to 9, 8 x 8 pixels.
         const RectL rect = {2, 9, 9, 2};
         ASSERT_NE(NodeCreateLike(d->record, d->record->objects, &rect, 0), nullptr);
         SelectObjects(d);
         run(new CMergeIntoBaseCommand(d, 1));
         // One for the replay.
         ASSERT_NE(NodeCreateLike(d->record, d->record->objects, &rect, 0), nullptr);
       }},
  };
}

// The rect of the document the rows that work on a selection mask.
constexpr RectL MASKED = {4, 20, 20, 4};

// The mask commands, each on a masked rect that the replay finds again.
std::vector<RowCase> MaskRowCases() {
  // Builds a step that sets the scale and the mask, makes the command, and runs it, in that order,
  // so the command meets the same rect whatever the case before left. The mask is set a second
  // time because the command has usually changed it, and the replay must start from what the
  // recording started from. MASKED covers columns and rows 4 to 20, 17 x 17 pixels.
  auto masked = [](std::function<CCommand*(CImageDocument*)> make) {
    return [make](CImageDocument* d) {
      d->scaleX = d->scaleY = 1.0;
      MaskRect(d, MASKED);
      ASSERT_EQ(make(d)->Run(RUN_COMMIT), 1);
      MaskRect(d, MASKED);  // for the replay
    };
  };
  // Makes the step for a command that needs nothing but the document. The argument is a null
  // pointer used for its type alone and never followed: plain((CMaskInvertCommand*)nullptr) gives
  // a factory that returns new CMaskInvertCommand(d, nullptr). A class used here must have a
  // constructor that takes those two arguments.
  auto plain = [masked](auto* tag) {
    using Command = std::remove_pointer_t<decltype(tag)>;
    return masked([](CImageDocument* d) -> CCommand* { return new Command(d, nullptr); });
  };
  // Entries that set fields spell out their own factory, the rest go through `plain`. Two cases
  // run without `masked` at first sight of the document's state: the mask editing one, which is
  // about the mode and not the mask, and those that first need an object or a staged list.
  return {
      {"mask all", {7}, plain((CMaskAllCommand*)nullptr)},
      {"an invert", {8}, plain((CMaskInvertCommand*)nullptr)},
      {"a remove", {6}, plain((CMaskRemoveCommand*)nullptr)},
      {"fill holes", {106}, plain((CMaskFillHolesCommand*)nullptr)},
      {"a mask by colour", {13}, plain((CMaskColorCommand5158*)nullptr)},
      {"similar colours", {14}, plain((CMaskColorCommand5159*)nullptr)},
      {"a mirror", {121}, plain((CMaskMirrorCommand*)nullptr)},
      {"a flip", {120}, plain((CMaskFlipCommand*)nullptr)},
      {"a delete of the masked area", {268}, plain((CDeleteMaskedAreaCommand*)nullptr)},
      {"a clear", {37}, masked([](CImageDocument* d) -> CCommand* { return new CClearCommand(d); })},
      {"a border", {10}, masked([](CImageDocument* d) -> CCommand* {
         auto* c = new CMaskBorderCommand(d, nullptr);
         c->width = 3;
         c->kind = 1;
         return c;
       })},
      {"a grow", {11}, masked([](CImageDocument* d) -> CCommand* {
         auto* c = new CMaskGrowCommand(d, nullptr);
         c->distance = 2;
         return c;
       })},
      {"a shrink", {12}, masked([](CImageDocument* d) -> CCommand* {
         auto* c = new CMaskShrinkCommand(d, nullptr);
         c->distance = 2;
         return c;
       })},
      {"a feather", {9}, masked([](CImageDocument* d) -> CCommand* {
         auto* c = new CMaskFeatherCommand(d, nullptr);
         c->amount = 3;
         c->mode = 1;
         c->flag = 1;
         return c;
       })},
      {"a blur", {15}, masked([](CImageDocument* d) -> CCommand* {
         auto* c = new CMaskBlurCommand(d, nullptr);
         c->radius = 2;
         return c;
       })},
      {"a spread", {17}, masked([](CImageDocument* d) -> CCommand* {
         auto* c = new CMaskSeedFillCommand(d, nullptr);
         c->tolerance = 30;
         return c;
       })},
      {"a threshold", {112}, masked([](CImageDocument* d) -> CCommand* {
         auto* c = new CMaskThresholdCommand(d, nullptr);
         c->level = 90;
         return c;
       })},
      {"a move", {64}, masked([](CImageDocument* d) -> CCommand* {
         auto* c = new CMaskMoveCommand(d, nullptr);
         c->dx = 3;
         c->dy = 2;
         return c;
       })},
      {"a scale", {65}, masked([](CImageDocument* d) -> CCommand* {
         auto* c = new CMaskScaleCommand(d, nullptr);
         c->cx = 12;
         c->cy = 12;
         c->sx = 1.5;
         c->sy = 0.5;
         return c;
       })},
      {"a rotation", {66}, masked([](CImageDocument* d) -> CCommand* {
         auto* c = new CMaskRotateCommand(d, nullptr);
         c->cx = 12;
         c->cy = 11;
         c->angle = 900;
         return c;
       })},
      {"a skew", {67}, masked([](CImageDocument* d) -> CCommand* {
         auto* c = new CMaskSkewCommand(d, nullptr);
         c->skewX = 10;
         return c;
       })},
      {"a distortion", {68}, masked([](CImageDocument* d) -> CCommand* {
         auto* c = new CMaskPerspectiveCommand(d, nullptr);
         c->points[0] = {2, 22};
         c->points[1] = {24, 20};
         c->points[2] = {20, 3};
         c->points[3] = {5, 5};
         c->kind = 1;
         return c;
       })},
      {"a mapping", {326}, masked([](CImageDocument* d) -> CCommand* {
         auto* c = new CMaskAffineCommand(d, nullptr);
         c->x = 6;
         c->y = 5;
         c->matrix = {1.25, 0.5, 0, 0, 1, 0};
         return c;
       })},
      {"mask editing",
       {130},
       [](CImageDocument* d) {
         ASSERT_EQ((new CMaskEditModeCommand(d, nullptr))->Run(RUN_COMMIT), 1);
         DocSetEditMode(d->record, DOC_EDIT_IMAGE);  // for the replay
       },
       [](CImageDocument* d, CAutomationServer*) {
         // The replay has switched the document to mask editing again, so this is both the check
         // and the way back. Without it the cases that follow would work on the mask instead of
         // the image.
         return DocSetEditMode(d->record, DOC_EDIT_IMAGE) ? "" : "no way back";
       }},
      {"a mask to a channel", {128}, masked([](CImageDocument* d) -> CCommand* {
         auto* c = new CMaskToChannelCommand(d);
         std::snprintf(c->name, sizeof c->name, "Kept");
         return c;
       })},
      {"a channel to the mask", {162}, masked([](CImageDocument* d) -> CCommand* {
         // Keeps the current mask as a channel first, so that there is a channel 0 to load from
         // when the command runs and again when the call is replayed.
         MaskChannelSaveMask(d->record);
         return new CChannelToMaskCommand(d, 0, MASK_MODE_ADD);
       })},
      {"a channel replaced", {124}, masked([](CImageDocument* d) -> CCommand* {
         return new CChannelReplaceCommand(d, 0);
       })},
      {"a channel renamed", {91}, masked([](CImageDocument* d) -> CCommand* {
         return new CChannelRenameCommand(d, 0, "Other");
       })},
      {"the colour channels shown", {83}, masked([](CImageDocument* d) -> CCommand* {
         return new CChannelShowCommand(d, -1);
       })},
      {"a channel deleted", {92}, masked([](CImageDocument* d) -> CCommand* {
         // Two channels are kept because two are deleted: the recorded run removes channel 0, the
         // one behind it moves up, and the replay again finds a channel 0 to remove.
         MaskChannelSaveMask(d->record);
         MaskChannelSaveMask(d->record);
         return new CChannelDeleteCommand(d, 0);
       })},
      {"a mask from objects",
       {160},
       [](CImageDocument* d) {
         // The delete case above left no objects, so one is floated from the masked rect and
         // selected here.
         MaskRect(d, MASKED);
         ASSERT_EQ((new CFloatToObjectCommand(d, nullptr, 1))->Run(RUN_COMMIT), 1);
         SelectObjects(d);
         // Floating the object has recorded a call of its own. The script is emptied, and the
         // insert position moved back to its start with it, so that the mask command's call
         // becomes entry 0.
         g_macroScript->script->Clear();
         g_macroScript->insertPosition = 0;
         ASSERT_EQ((new CMaskFromObjectsCommand(d, nullptr, 1, MASK_MODE_ADD))->Run(RUN_COMMIT), 1);
       }},
      {"a colour list",
       {161, 127, 315},
       [](CImageDocument* d) {
         // One slot out of the list is switched on, and not the first, so the slot number has to
         // travel with the colour and the tolerance. The enabled flag is what makes a slot count;
         // the others stay as the constructor left them.
         auto* command = new CColorListMaskCommand(d);
         command->slots[3].enabled = 1;
         command->slots[3].color = ClrPlain(CLR_RGB, 40, 80, 120, 0);
         command->slots[3].tolerance[0] = 30;
         ASSERT_EQ(command->Run(RUN_COMMIT), 1);
       },
       [](CImageDocument* d, CAutomationServer*) {
         // The first call replayed staged the list's parameters; they are recorded again.
         CColorListCommand* staged = MaskStagedColorList(d);
         // This command is not run, only made to record: BeginRecording followed by Commit puts
         // its calls into the script without touching the mask. That is why it is deleted here,
         // unlike the commands given to Run.
         staged->BeginRecording();
         staged->Commit();
         delete staged;
         return "";
       }},
      {"a colour list kept as a channel",
       {258},
       [](CImageDocument* d) {
         // The same path as the colour list above, but with a grey colour in the first slot and
         // the tolerance left at the command's own value, and with a channel as the result.
         auto* command = new CColorListChannelCommand(d);
         command->slots[0].enabled = 1;
         command->slots[0].color = ClrPlain(CLR_GRAY, 90, 0, 0, 0);
         ASSERT_EQ(command->Run(RUN_COMMIT), 1);
       },
       [](CImageDocument* d, CAutomationServer*) {
         CColorListCommand* staged = MaskStagedColorList(d);
         staged->BeginRecording();
         staged->Commit();
         delete staged;
         return "";
       }},
      {"a delete of the floating object",
       {269},
       [](CImageDocument* d) {
         // Masks the rect and floats a copy of it. It is needed twice, once for the recorded
         // delete and once for the replayed one, since each delete uses up the floating object.
         auto lift = [d] {
           MaskRect(d, MASKED);
           auto* command = new CFloatSelectionCommand(d);
           command->copy = 1;
           ASSERT_EQ(command->Run(RUN_COMMIT), 1);
         };
         lift();
         // The float's call is dropped from the script so that the delete's call is entry 0. The
         // second lift below records too, but its entry comes after the delete's and is not looked
         // at.
         g_macroScript->script->Clear();
         g_macroScript->insertPosition = 0;
         ASSERT_EQ((new CDeleteFloatingCommand(d))->Run(RUN_COMMIT), 1);
         lift();  // for the replay
       }},
  };
}

// Gives null when the document has no view. GetNextView moves the position on as it returns the
// view, so it must not be called with a null one.
CView* FirstView(CImageDocument* d) {
  POSITION pos = d->GetFirstViewPosition();
  return pos ? d->GetNextView(pos) : nullptr;
}

// The stroke that `make` builds on a stand-in tool of the id with its settings from the
// settings file, committed as the tool commits it; `shape` 2 makes the nib a texture.
void StrokeOnStandIn(CImageDocument* d, int toolId, int shape,
                     const std::function<CStrokeCommand*(CCommandTool*)>& make) {
  // The state is static and keeps the images of the stroke before. They are freed before the
  // struct is overwritten with zeros, since the pointers to them would be lost the other way
  // round. On the first call the state is all zero and there is nothing to free.
  static ToolState state;
  ToolStateFreeImages(&state);
  state = {};
  // The id has to be in place before ToolStateLoad, which is given nothing else to tell it which
  // tool's settings are wanted.
  state.toolId = toolId;
  ToolStateLoad(&state, 0);
  // A shape of 0 means no change: the nib stays the one that was loaded.
  if (shape) ToolStateSetAttr7101(&state, shape);
  CStandInTool tool(toolId, "stand-in", 0, 0);
  // The tool needs its settings and a view before `make` builds the command from it, and it stays
  // attached until the command has run. It lives on this function's stack, so the detach comes
  // before the return.
  tool.OnApplyState(&state);
  tool.OnAttachView(FirstView(d));
  ASSERT_EQ(make(&tool)->Run(RUN_COMMIT), 1);
  tool.OnDetach();
}

// A stroke of two points.
void Stroke(CImageDocument* d, int toolId, int shape = 0) {
  // Used by the tools of the table in PaintRowCases, with the same two points for each.
  StrokeOnStandIn(d, toolId, shape, [d](CCommandTool* tool) {
    auto* command = new CStrokeCommand(d, tool, nullptr);
    // A stroke with subpixel points counts in 1/256 of a pixel, one without in whole pixels. The
    // first point, 3 and 4, is passed as 768 and 1024 in the one case and as 3 and 4 in the other,
    // so the stroke runs over the same pixels either way.
    const int32_t unit = command->subpixel ? 256 : 1;
    command->AddPointEx({3 * unit, 4 * unit, 1, 2}, 0);
    command->AddPointEx({9 * unit, 7 * unit, 3, 4}, 0);
    return command;
  });
}

// The painting commands: a stroke of every tool that records one, the fill tool's fill and
// Edit Fill.
std::vector<RowCase> PaintRowCases() {
  std::vector<RowCase> cases;
  // Each tool with the rows its stroke is recorded through: its own row, those for colours,
  // settings or the nib, and those for the points. Ids that come back in several lines do no harm,
  // since they are gathered in a set; what matters for the final comparison is that every id turns
  // up in at least one case.
  const struct {
    int toolId;
    std::set<DISPID> ids;
  } strokes[] = {
      {34504, {190, 58, 59, 60}},
      {34505, {191, 159, 58, 59, 60}},
      {34507, {192, 58, 59, 60}},
      {34515, {193, 58, 59, 60}},
      {34516, {194, 61, 58, 59, 60}},
      {34517, {264, 62, 61, 159, 58, 59, 60}},
      {34518, {195, 62, 58, 59, 60}},
      {34523, {197, 62, 58, 59, 60}},
      {34526, {198, 144, 145, 62, 181, 274, 58, 59, 60}},
      {34527, {199, 144, 145, 62, 181, 274, 58, 59, 60}},
      {34528, {200, 144, 145, 62, 181, 274, 201, 59, 60}},
      {34531, {270, 145, 274, 58, 59, 60}},
      {34533, {299, 58, 59, 60}},
      {34534, {334, 58, 59, 60}},
  };
  for (const auto& s : strokes) {
    // Copied into a local for the lambda to capture by value. The table is gone by the time the
    // case runs, so a reference to its line must not be kept.
    const int toolId = s.toolId;
    cases.push_back({"a stroke", s.ids, [toolId](CImageDocument* d) { Stroke(d, toolId); }});
  }
  // The brush of tool 34526 once more, with shape 2, to reach the row for the nib's texture, which
  // the plain stroke does not use.
  cases.push_back({"a stroke with a textured nib", {198, 140}, [](CImageDocument* d) {
                     Stroke(d, 34526, 2);
                   }});
  cases.push_back({"a fill of the fill tool", {261, 159, 158}, [](CImageDocument* d) {
                     static ToolState state;
                     state = {};
                     state.toolId = TOOL_FILL;
                     ToolStateLoad(&state, 0);
                     CStandInTool tool(TOOL_FILL, "stand-in", 0, 0);
                     tool.OnApplyState(&state);
                     tool.OnAttachView(FirstView(d));
                     ASSERT_EQ((new CToolCommand34525(d, &tool, 5, 6))->Run(RUN_COMMIT), 1);
                     tool.OnDetach();
                   }});
  // The mask tools' commands, each with its own tool on the document's view.
  const struct {
    // Unlike the strokes, these cases use the program's own tools: CreateTool hands over an object
    // that the case detaches from the view and then deletes, in that order.
    int toolId;
    DISPID id;
  } maskTools[] = {{34502, 157}, {34503, 156}, {34506, 63}};
  for (const auto& m : maskTools) {
    const int toolId = m.toolId;
    cases.push_back({"a mask tool's command", {m.id}, [toolId](CImageDocument* d) {
                       static ToolState state;
                       state = {};
                       state.toolId = toolId;
                       ToolStateLoad(&state, 0);
                       // The wand takes everything, whatever the cases before painted.
                       ToolStateSetToleranceMode(&state, 0);
                       ToolStateSetTolerance(&state, 100);
                       CToolBase* tool = CreateTool(toolId);
                       tool->OnApplyState(&state);
                       tool->OnAttachView(FirstView(d));
                       // The two branches give pointers to different classes, which the
                       // conditional operator cannot bring together by itself. The cast on the
                       // first makes CCommand* the common type. Tool 34506 is given one point
                       // twice, the others two corners of a rect.
                       CCommand* command =
                           toolId == 34506
                               ? static_cast<CCommand*>(new CToolCommand34506(d, tool, 5, 6, 5, 6))
                               : new CToolCommand34502(d, tool, 4, 20, 15, 9);
                       ASSERT_EQ(command->Run(RUN_COMMIT), 1) << toolId;
                       tool->OnDetach();
                       delete tool;
                     }});
  }
  // The shape tools' commands, outlined and not filled, each with its own tool.
  const struct {
    // One command class serves both tools; which rows it records, 262 and 74 or 263 and 75,
    // follows from the tool it is given. The paint colour's row 62 comes with both.
    int toolId;
    std::set<DISPID> ids;
  } shapeTools[] = {{34521, {262, 62, 74}}, {34522, {263, 62, 75}}};
  for (const auto& m : shapeTools) {
    const int toolId = m.toolId;
    cases.push_back({"a shape tool's command", m.ids, [toolId](CImageDocument* d) {
                       static ToolState state;
                       state = {};
                       state.toolId = toolId;
                       ToolStateLoad(&state, 0);
                       // The size and the fill flag are set after the load, so that the loaded
                       // settings cannot change the outcome. With a width of 2 and no fill, the
                       // outline is what gets drawn.
                       ToolStateSetSize(&state, 2);
                       state.fillOn = 0;
                       CToolBase* tool = CreateTool(toolId);
                       tool->OnApplyState(&state);
                       tool->OnAttachView(FirstView(d));
                       ASSERT_EQ((new CToolCommand34521(d, tool, 4, 20, 15, 9))->Run(RUN_COMMIT), 1)
                           << toolId;
                       tool->OnDetach();
                       delete tool;
                     }});
  }
  cases.push_back({"the curve tool's command", {196, 62, 172, 173, 174}, [](CImageDocument* d) {
                     static ToolState state;
                     state = {};
                     state.toolId = TOOL_CURVE;
                     ToolStateLoad(&state, 0);
                     CToolBase* tool = CreateTool(TOOL_CURVE);
                     tool->OnApplyState(&state);
                     tool->OnAttachView(FirstView(d));
                     // The two arrays run in parallel and must both be as long as the count
                     // passed: a NODE_MOVE opens the curve at 4, 20 and a NODE_LINE joins it to
                     // 15, 9.
                     const GeoPoint points[] = {{4, 20}, {15, 9}};
                     const uint8_t types[] = {NODE_MOVE, NODE_LINE};
                     const CPathPoints curve(2, points, types);
                     ASSERT_EQ((new CToolCommand34519(d, tool, curve))->Run(RUN_COMMIT), 1);
                     tool->OnDetach();
                     delete tool;
                   }});
  cases.push_back({"an interactive fill's command", {265, 61, 62, 271}, [](CImageDocument* d) {
                     static ToolState state;
                     state = {};
                     state.toolId = 34532;
                     ToolStateLoad(&state, 0);
                     CToolBase* tool = CreateTool(34532);
                     tool->OnApplyState(&state);
                     tool->OnAttachView(FirstView(d));
                     // The same command class serves the object transparency case further down.
                     // The tool makes the difference: with 34532 it records the fill's row 265,
                     // with 34530 the transparency's row 298. The two points give the direction of
                     // the fill.
                     auto* command = new CToolCommand34530(d, tool);
                     command->kind = 2;
                     command->points[0] = {5, 10};
                     command->points[1] = {30, 20};
                     ASSERT_EQ(command->Run(RUN_COMMIT), 1);
                     tool->OnDetach();
                     delete tool;
                   }});
  // The object transparency's command grades the one selected object, which goes again after.
  // Its tool works on the document of its view: the replay's is the active view.
  static int32_t gradedId = 0;
  cases.push_back({"an object transparency's command", {298, 271},
                   [](CImageDocument*) {
                     auto* view = static_cast<CToolView*>(GetActiveView());
                     CImageDocument* d = view->GetImageDocument();
                     const RectL rect = {2, 19, 19, 2};
                     // All the other objects are deselected so that the new node below is the one
                     // the command finds, and the replay meets the same selection. The node covers
                     // columns and rows 2 to 19, 18 x 18 pixels.
                     for (ObjectNode* n = d->record->objects->next; n; n = n->next)
                       n->selected = 0;
                     ObjectNode* node =
                         NodeCreateLike(d->record, d->record->objects, &rect, 0);
                     ASSERT_NE(node, nullptr);
                     node->selected = 1;
                     gradedId = node->id;
                     static ToolState state;
                     state = {};
                     state.toolId = 34530;
                     ToolStateLoad(&state, 0);
                     CToolBase* tool = CreateTool(34530);
                     tool->OnApplyState(&state);
                     tool->OnAttachView(view);
                     auto* command = new CToolCommand34530(d, tool);
                     command->kind = 2;
                     command->points[0] = {2, 10};
                     command->points[1] = {19, 10};
                     ASSERT_EQ(command->Run(RUN_COMMIT), 1);
                     tool->OnDetach();
                     delete tool;
                   },
                   [](CImageDocument*, CAutomationServer*) {
                     // The object is removed so that later cases start without it. It is unlinked
                     // before it is freed, because the list would otherwise still lead to freed
                     // memory. A missing node fails the case by its message instead of being
                     // followed.
                     CImageDocument* d =
                         static_cast<CToolView*>(GetActiveView())->GetImageDocument();
                     ObjectNode* node = DocFindNodeById(d->record, gradedId);
                     if (node == nullptr) return "the graded object is gone";
                     DocUnlinkObject(d->record, node);
                     NodeFree(&node);
                     return "";
                   }});
  // The text tool's command: the paint colour and the settings come first, entries of their own.
  cases.push_back({"a placed text", {62, 77, 78}, [](CImageDocument* d) {
                     static ToolState state;
                     state = {};
                     state.toolId = TOOL_TEXT;
                     ToolStateLoad(&state, 0);
                     CToolBase* tool = CreateTool(TOOL_TEXT);
                     tool->OnApplyState(&state);
                     tool->OnAttachView(FirstView(d));
                     ASSERT_EQ((new CToolCommand34524(d, tool, "Limn", {4, 20}))->Run(RUN_COMMIT),
                               1);
                     tool->OnDetach();
                     delete tool;
                   }});
  cases.push_back({"a plug-in filter", {148}, [](CImageDocument* d) {
                     // The table of filters is emptied first so that the one registered below is
                     // the first in it, which is what PLUGIN_FIRST_COMMAND selects. The entry
                     // stays registered after the recording, since the replay has to find it as
                     // well.
                     PlugInFreeFilters();
                     PlugInFilterEntry entry = {};
                     std::snprintf(entry.title, sizeof entry.title, "Nothing");
                     std::snprintf(entry.category, sizeof entry.category, "Tests");
                     entry.kind = PLUGIN_KIND_OLD;
                     // All bits are set, so no image mode shuts the filter out, whatever kind of
                     // image the cases before left.
                     entry.modes = ~0u;
                     // A small block of parameters that the recorded call has to bring along. The
                     // filter itself does nothing and answers 0, so the case is about the call and
                     // not about pixels.
                     entry.parameters = PlugInNewHandle(3);
                     PlugInHandleData(entry.parameters)[1] = 0xAB;
                     entry.run = [](PlugInFilterRequest*, const PlugInFilterEntry*, int) {
                       return 0;
                     };
                     ASSERT_EQ(PlugInRegisterFilter(entry), 0);
                     auto* command = new CPlugInFilterCommand(d);
                     command->commandId = PLUGIN_FIRST_COMMAND;
                     ASSERT_EQ(command->Run(RUN_COMMIT), 1);
                   }});
  cases.push_back({"an edit fill", {178, 345}, [](CImageDocument* d) {
                     // Fills the whole document's mask so that the fill has an area to work on,
                     // whatever mask the cases before left.
                     MaskAll(d);
                     ASSERT_EQ((new CFillCommand(d, nullptr))->Run(RUN_COMMIT), 1);
                   }});
  cases.push_back({"a colour fill", {62, 61, 88}, [](CImageDocument* d) {
                     ASSERT_EQ((new CColorFillCommand(d, nullptr))->Run(RUN_COMMIT), 1);
                   }});
  return cases;
}

FillRec* Fountain() {
  // The two stops use different colour models, RGB and CMYK, so that the recorded lines have to
  // keep the model of each stop as well as its numbers. The positions 0 and 100 put them at the
  // two ends. The caller frees the fill with ImgFillFree.
  const ColorRec stops[2] = {ClrPlain(CLR_RGB, 10, 20, 30, 0), ClrPlain(CLR_CMYK, 1, 2, 3, 4)};
  const uint32_t positions[2] = {0, 100};
  return ImgFillCreate(FILL_LINEAR, 64, 2, stops, positions, nullptr, nullptr, 45, 0, 0, 10,
                       nullptr, nullptr, 0);
}

// The cases are first all gathered and then run in one loop on one document. The gathering runs no
// commands on it, so the steps' captures by reference hold the values the variables have when the
// loop gets to them, and files named here are shared between a case that writes them and the one
// that reads them.
TEST_F(MainRoad, EveryRegisteredRowReplaysTheCallItWasRecordedFrom) {
  const std::string photo = WritePhoto(64, 48, "rows.png");
  ASSERT_TRUE(Start(photo));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(g_macroScript, nullptr);
  // Cleared and refilled for each case but never replaced, so the pointer can be kept here and
  // captured by the steps.
  CCommandHistory* script = g_macroScript->script;
  // With this on, committed commands put their calls into the script; it is switched off again
  // after the loop.
  g_macroScript->recording = 1;
  const std::string saved = (folder_ / "saved.png").string();

  const ColorRec paper = ClrPlain(CLR_RGB, 200, 100, 50, 0);
  const ColorRec paint = ClrPlain(CLR_CMYK, 9, 8, 7, 6);
  std::vector<RowCase> cases = {
      {"a view setting",
       {38},
       [](CImageDocument* d) { CToggleSettingCommand(d, 1, ID_VIEW_SNAP_GRID).Commit(); }},
      {"a new image",
       {39},
       [](CImageDocument* d) {
         auto* command = new CNewDocumentCommand;
         command->document = d;
         command->spec.width = 40;
         command->spec.height = 30;
         command->spec.colorMode = 1;
         command->spec.resolutionX = command->spec.resolutionY = 2834646;
         command->spec.paperColor = ClrPlain(CLR_RGB, 50, 100, 200, 0);
         ASSERT_EQ(command->Run(RUN_COMMIT), 1);
       }},
      // (before the open, which gives the document its file again)
      {"an open with colour correction",
       {149},
       [&](CImageDocument* d) {
         auto* command = new COpenCorrectedCommand(d, photo.c_str());
         ASSERT_EQ(command->Run(RUN_COMMIT), 1);
       },
       [](CImageDocument* d, CAutomationServer*) {
         // The open with correction must give a document that no longer counts as the file on
         // disk, so a set flag after the replay fails the case.
         return d->record->savedToFile ? "the document still is the file" : "";
       }},
      {"an open",
       {40},
       [&](CImageDocument* d) {
         auto* command = new COpenFileCommand(d, photo.c_str());
         ASSERT_EQ(command->Run(RUN_COMMIT), 1);
       }},
      {"a revert",
       {41},
       [](CImageDocument* d) {
         DocSetModified(d->record, 1);
         ASSERT_EQ((new CRevertCommand(d))->Run(RUN_COMMIT), 1);
         // Changed again, so that the replay has something to revert.
         DocSetModified(d->record, 1);
       }},
      {"a save",
       {42},
       [&](CImageDocument* d) {
         auto* command = new CSaveCommand(d, SAVE_KIND_SAVE_AS);
         std::snprintf(command->path, sizeof command->path, "%s", saved.c_str());
         // The format and its options are taken from the document itself, so the save asks for
         // what the photo was opened with.
         command->formatId = d->record->formatId;
         command->exportOption = d->record->formatOptions;
         ASSERT_EQ(command->Run(RUN_COMMIT), 1);
         // Removed after the recording so that finding the file after the replay proves that the
         // replayed call wrote it.
         fs::remove(saved);
       },
       [&](CImageDocument*, CAutomationServer*) {
         // A scripted save writes the file and is no part of the recording.
         return !fs::exists(saved) ? "not saved" : script->GetCount() ? "recorded" : "";
       }},
      {"a checkpoint",
       {45},
       [](CImageDocument* d) { ASSERT_EQ((new CCheckpointCommand(d))->Run(RUN_COMMIT), 1); }},
      // A print run takes its entries back: its entry is only committed.
      {"a print",
       {87},
       [](CImageDocument* d) { CPrintCommand(d).Commit(); }},
      {"the return to it",
       {46},
       [](CImageDocument* d) {
         // Goes back to the checkpoint that the checkpoint case set, so it has to stay after that
         // one.
         ASSERT_EQ((new CRestoreCheckpointCommand(d))->Run(RUN_COMMIT), 1);
       }},
      {"the recorded image's size",
       {344},
       [](CImageDocument* d) {
         // A recorded image size sets the scale for the calls after it. The document is 64 x 48
         // here, so a recorded 32 x 16 gives 64 / 32 = 2 across and 48 / 16 = 3 down. The plain
         // CCommand changes nothing itself; committing it moves the call given to the document's
         // recorder into the script.
         AutoInvoke(&d->recorder, 344, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4, 32, 16);
         CCommand(d).Commit();
       },
       [](CImageDocument* d, CAutomationServer* server) {
         // The scale has to reach both the server and the document. The size is then worked out
         // backwards, 64 / 2 = 32 and 48 / 3 = 16, which gives the very call that was recorded
         // first.
         const bool scaled = server->ScaleX() == 2.0 && server->ScaleY() == 3.0 &&
                             d->scaleX == 2.0 && d->scaleY == 3.0;
         // Re-recorded as the window activation does.
         AutoInvoke(&d->recorder, 344, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4,
                    int32_t(d->record->width / server->ScaleX()),
                    int32_t(d->record->height / server->ScaleY()));
         CCommand(d).Commit();
         return scaled ? "" : "not scaled";
       }},
      {"the paper colour",
       {61},
       [&](CImageDocument* d) { RecordColorSelection(CURRENT_PAPER, d, &paper, 1); },
       [](CImageDocument* d, CAutomationServer*) {
         // With null in place of a colour, the call is built from the current paper colour, the
         // one the replay has just set. If the replay had set another, the line would differ from
         // the recorded one. The paint colour below is checked in the same way.
         RecordColorSelection(CURRENT_PAPER, d, nullptr, 1);
         return "";
       }},
      {"the paint colour",
       {62},
       [&](CImageDocument* d) { RecordColorSelection(CURRENT_PAINT, d, &paint, 1); },
       [](CImageDocument* d, CAutomationServer*) {
         RecordColorSelection(CURRENT_PAINT, d, nullptr, 1);
         return "";
       }},
      {"a uniform fill",
       {163},
       [](CImageDocument* d) {
         const ColorRec colour = ClrPlain(CLR_GRAY, 77, 0, 0, 0);
         FillRec* fill = ImgFillCreate(FILL_UNIFORM, 0, 1, &colour, nullptr, nullptr, nullptr, 0,
                                       0, 0, 0, nullptr, nullptr, 0);
         // The recorder takes the fill as it is at this moment; the case made it and frees it
         // afterwards. After the replay the fill comes from the server, which keeps it, so that
         // one is not freed here.
         RecordFillSelection(fill, d, 1);
         ImgFillFree(fill);
       },
       [](CImageDocument* d, CAutomationServer* server) {
         RecordFillSelection(server->Fill(), d, 1);
         return "";
       }},
      // The whole-image commands, each replayed on what the one before left.
      {"a resample to the same size",
       {1},
       [](CImageDocument* d) {
         auto* command = new CResampleCommand(d);
         command->resample.resolutionX = command->resample.resolutionY = 11811024;
         ASSERT_EQ(command->Run(RUN_COMMIT), 1);
       }},
      {"a canvas",
       {2},
       [](CImageDocument* d) {
         auto* command = new CCropCommand(d);
         command->crop = {70, 50, 3, 2, ClrPlain(CLR_RGB, 9, 8, 7, 0)};
         ASSERT_EQ(command->Run(RUN_COMMIT), 1);
       }},
      {"a quarter turn",
       {3},
       [](CImageDocument* d) {
         auto* command = new CRotateImageCommand(d, 0);
         // The whole-image cases change the document twice, once when recorded and once when
         // replayed, so the size that the next case meets is the one after both turns. Work out
         // sizes with that in mind when changing an entry.
         command->rotate.angle = 90;
         ASSERT_EQ(command->Run(RUN_COMMIT), 1);
       }},
      {"a crop to the crop tool's rectangle",
       {4},
       [](CImageDocument* d) {
         // The rows from the top: 0 .. 31 of the 70 high image, the same of the crop.
         const int32_t top = d->record->height - 1;
         // On an image 70 high, top is 69 and the rect is {0, 69, 31, 38}: 32 columns by 32 rows.
         // What is left is 32 high, and the same rows counted from the top still lie inside it
         // when the call is replayed.
         ASSERT_EQ((new CCropToolCommand(d, {0, top, 31, top - 31}))->Run(RUN_COMMIT), 1);
       }},
      {"a crop to the mask",
       {129},
       [](CImageDocument* d) {
         // Columns 2 to 29 and rows 4 to 29, 28 x 26 pixels, inside the 32 x 32 that the crop
         // before leaves. The width of 28 comes back in the check of the straightening case.
         MaskRect(d, {2, 29, 29, 4});
         ASSERT_EQ((new CCropToMaskCommand(d))->Run(RUN_COMMIT), 1);
       }},
      {"a crop to the content", {117}, [](CImageDocument* d) {
         auto* command = new CAutoCropCommand(d);
         command->autoCrop = {0, 10, 0, 0, 0, ClrPlain(CLR_RGB, 255, 255, 255, 0)};
         ASSERT_EQ(command->Run(RUN_COMMIT), 1);
       }},
      {"a mirror", {119}, [](CImageDocument* d) {
         ASSERT_EQ((new CFlipHorizontalCommand(d))->Run(RUN_COMMIT), 1);
       }},
      {"a flip", {118}, [](CImageDocument* d) {
         ASSERT_EQ((new CFlipVerticalCommand(d))->Run(RUN_COMMIT), 1);
       }},
      {"a straightening",
       {105},
       [](CImageDocument* d) {
         // A tilted dark picture on white; the call is recorded, the replay straightens it.
         ImageHeader* base = d->record->objects->bitmap;
         const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
         DrawContext* ctx = CtxCreate();
         ImgPaintBox(ctx, base, 0, 0, base->width, base->height, &white);
         ImageHeader* dark = ImageNewFilled(IMG_RGB24, 12, 8, 30);
         ImageHeader* tilted = ImgRotateFill(ctx, dark, 10, 0, &white);
         ImgComposite(ctx, base, 6, 6, tilted->width, tilted->height, nullptr, tilted, 0, 0,
                      tilted->width, tilted->height, nullptr, COMP_PLAIN);
         ImgFree(tilted);
         ImgFree(dark);
         CtxFree(ctx);
         CCropToContentCommand command(d);
         command.background = white;
         // Recorded without Run, so the picture is still tilted when the replay comes to it.
         // Running the command here would leave the replay nothing to straighten, and the check
         // could not tell whether it did anything.
         command.BeginRecording();
         command.Commit();
       },
       [](CImageDocument* d, CAutomationServer*) {
         // The mask crop left 28 columns, and a crop to the small straightened picture has to come
         // out narrower than that.
         return d->record->width < 28 ? "" : "not straightened";
       }},
      {"a split into grey documents",
       {5},
       [](CImageDocument* d) {
         ASSERT_EQ((new CSplitChannelsCommand(d, CMD_ID_SPLIT_RGB))->Run(RUN_COMMIT), 1);
       }},
      {"a duplicate",
       {86},
       [&](CImageDocument* d) {
         auto* command = new CDuplicateCommand(d);
         std::snprintf(command->duplicate.name, sizeof command->duplicate.name, "%s",
                       (folder_ / "copy.png").c_str());
         ASSERT_EQ(command->Run(RUN_COMMIT), 1);
       }},
      {"a conversion to grey",
       {57},
       [](CImageDocument* d) {
         ASSERT_EQ((new CConvertModeCommand(d, DOC_MODE_GRAY))->Run(RUN_COMMIT), 1);
       }},
      // The palette and the inks a conversion records before its call are staged on the server.
      {"a palette and inks staged for a conversion",
       {176, 169, 346, 347, 348, 349, 350},
       [](CImageDocument* d) {
         // Stages a palette of 2 entries and sets entry 1 to RGB 10, 20, 30; the last argument is
         // the index. Then come the inks: 2 of them without overprints, a colour for ink 1, its
         // curve from (0, 10) to (255, 90), one more point at (128, 70), and an overprint colour.
         // The one Commit at the end covers all of these, so they are written and replayed
         // together.
         AutoInvoke(&d->recorder, 176, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4, 2);
         AutoInvoke(&d->recorder, 169, DISPATCH_METHOD, VT_EMPTY, nullptr,
                    VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, CLR_RGB, 10, 20, 30, 0, 1);
         WholeImageRecord(d, 346, {2, 0});
         WholeImageRecord(d, 347, {1, CLR_RGB, 5, 7, 8, 9, 0});
         WholeImageRecord(d, 348, {1, 0, 10, 255, 90});
         WholeImageRecord(d, 349, {1, 128, 70});
         WholeImageRecord(d, 350, {0, 60, 50, 40, 30});
         CCommand(d).Commit();
       },
       [](CImageDocument*, CAutomationServer* server) {
         // Null is tested before the count and the colour are used: PalGetEntry is skipped without
         // a palette, and the condition below stops at the missing one.
         const PaletteRec* palette = server->StagedPalette();
         int r = 0, g = 0, b = 0;
         if (palette) PalGetEntry(palette, &r, &g, &b, 1);
         if (!palette || palette->count != 2 || r != 10 || g != 20 || b != 30) return "no palette";
         const ToneCurveSet* inks = server->StagedInks();
         if (!inks) return "no inks";
         const ToneCurveChannel& ink = inks->channels[1];
         // The point added last must stand in the middle: the first point has y 10, the one after
         // it x 128, and there are 3 in all. The table shows that the curve was worked out again
         // with it, since entry 128 is 70. The last part of the overprint colour, 30, closes the
         // list.
         return inks->inkCount == 2 && !inks->useOverprints && ink.inkColor.comp[2] == 9 &&
                        ink.pointCount == 3 && ink.first->y == 10 && ink.first->next->x == 128 &&
                        ink.table[128] == 70 && inks->overprints[0].cmyk[3] == 30
                    ? ""
                    : "other inks";
       }},
      // The texture library holds no "stone": the fill stays as the call reset it. (They come
      // before the graded fill, whose group stays open in the history until a fill command
      // closes it.)
      {"a texture fill",
       {166},
       [](CImageDocument* d) {
         AutoInvoke(&d->recorder, 166, DISPATCH_METHOD, VT_EMPTY, nullptr,
                    VTS_PSTR VTS_PSTR VTS_PSTR, "lib", "stone", "");
         CCommand(d).Commit();
       },
       [](CImageDocument*, CAutomationServer* server) {
         // A uniform kind is the sign that the call ran and reset the fill, even though no texture
         // was found for the names.
         return server->Fill()->kind == FILL_UNIFORM ? "" : "not reset";
       }},
      {"an image fill",
       {167},
       [&](CImageDocument* d) {
         // The path and nine numbers are there to be carried through the files. Nothing is looked
         // at afterwards, so this case rests on the replay reporting success.
         AutoInvoke(&d->recorder, 167, DISPATCH_METHOD, VT_EMPTY, nullptr,
                    VTS_PSTR VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4,
                    photo.c_str(), 1, 2, 3, 4, 5, 1, 0, 1, 0);
         CCommand(d).Commit();
       },
       [](CImageDocument*, CAutomationServer*) { return ""; }},
      {"a graded fill",
       {283, 164, 165},
       [](CImageDocument* d) {
         // Recorded through several calls, one for the fill as a whole and others for its parts,
         // which is why the fill is recorded again from the server as one piece after the replay.
         FillRec* fill = Fountain();
         RecordFillSelection(fill, d, 1);
         ImgFillFree(fill);
       },
       [](CImageDocument* d, CAutomationServer* server) {
         RecordFillSelection(server->Fill(), d, 1);
         return "";
       }},
  };

  // Every effect, run as its menu command runs it.
  for (const fx_test::EffectRowCase& effect : fx_test::EffectRowCases()) {
    cases.push_back({effect.what, {effect.ids.begin(), effect.ids.end()}, [&](CImageDocument* d) {
                       // The colour effects take the colour photo: the conversion above left
                       // it grey.
                       if (d->record->objects->bitmap->type != IMG_RGB24) {
                         ASSERT_EQ((new COpenFileCommand(d, photo.c_str()))->Run(RUN_COMMIT), 1);
                         // The open has recorded a call of its own, which would stand at entry 0
                         // and be tested in the effect's place.
                         script->Clear();
                         g_macroScript->insertPosition = 0;
                         // The photo has its full size again, so a scale left by an earlier replay
                         // no longer applies to it.
                         d->scaleX = d->scaleY = 1.0;
                       }
                       ASSERT_EQ(effect.make(d)->Run(RUN_COMMIT), 1);
                     }});
  }

  // The groups are added in the order in which they need each other's results: the object cases
  // first, then the mask cases, and the painting cases after the files are tried. Each list is a
  // temporary that lives until its loop ends, so its cases can be moved out.
  for (RowCase& c : ObjectRowCases()) cases.push_back(std::move(c));
  for (RowCase& c : MaskRowCases()) cases.push_back(std::move(c));
  const std::string maskFile = (folder_ / "mask.png").string();
  cases.push_back({"a mask save", {48}, [&](CImageDocument* d) {
                     MaskRect(d, MASKED);
                     auto* save = new CMaskSaveCommand(d, nullptr);
                     std::snprintf(save->path, sizeof save->path, "%s", maskFile.c_str());
                     // The format is chosen by the name's extension. The file is kept, because the
                     // mask load that follows reads it.
                     save->formatId = ExportFormatForPath(maskFile.c_str());
                     ASSERT_EQ(save->Run(RUN_COMMIT), 1);
                   }});
  cases.push_back({"a mask load", {47}, [&](CImageDocument* d) {
                     auto* load = new CMaskLoadCommand(d, nullptr, maskFile.c_str());
                     // The flag keeps the load from stopping for a dialog during the test. The
                     // channel load below sets it for the same reason.
                     load->request.flags |= FRQ_NO_DIALOG;
                     ASSERT_EQ(load->Run(RUN_COMMIT), 1);
                   }});
  const std::string selectionFile = (folder_ / "selection.png").string();
  cases.push_back({"a selection save", {51},
                   [&](CImageDocument* d) {
                     MaskRect(d, MASKED);
                     auto* save = new CSaveSelectionCommand(d);
                     std::snprintf(save->path, sizeof save->path, "%s", selectionFile.c_str());
                     save->formatId = ExportFormatForPath(selectionFile.c_str());
                     ASSERT_EQ(save->Run(RUN_COMMIT), 1);
                     // Removed so that the replay has to write it again. The import case reads the
                     // file that the replay wrote, so it has to come after this one.
                     fs::remove(selectionFile);
                   },
                   [&](CImageDocument*, CAutomationServer*) {
                     return fs::exists(selectionFile) ? "" : "not saved";
                   }});
  int importedCount = 0;
  cases.push_back({"an import", {52},
                   [&](CImageDocument* d) {
                     auto* import = new CImportIntoCommand(d);
                     std::snprintf(import->path, sizeof import->path, "%s", selectionFile.c_str());
                     import->dropPoint = {10, 12};
                     ASSERT_EQ(import->Run(RUN_COMMIT), 1);
                     // Counted after the recorded import, so the replay must add exactly one
                     // object more: with 2 objects here, 3 are expected in the check. The counter
                     // lives outside both lambdas because the one sets it and the other reads it.
                     importedCount = DocCountObjects(d->record);
                   },
                   [&](CImageDocument* d, CAutomationServer*) {
                     return DocCountObjects(d->record) == importedCount + 1 ? "" : "not imported";
                   }});
  const std::string channelFile = (folder_ / "channel.png").string();
  cases.push_back({"a channel save", {116}, [&](CImageDocument* d) {
                     MaskRect(d, MASKED);
                     // Keeps the masked rect as a channel so that channel 0 exists when the save
                     // asks for it.
                     MaskChannelSaveMask(d->record);
                     auto* save = new CChannelSaveCommand(d, 0);
                     std::snprintf(save->path, sizeof save->path, "%s", channelFile.c_str());
                     save->formatId = ExportFormatForPath(channelFile.c_str());
                     ASSERT_EQ(save->Run(RUN_COMMIT), 1);
                   }});
  cases.push_back({"a channel load", {115}, [&](CImageDocument* d) {
                     auto* load = new CChannelLoadCommand(d, channelFile.c_str());
                     load->request.flags |= FRQ_NO_DIALOG;
                     ASSERT_EQ(load->Run(RUN_COMMIT), 1);
                   }});
  for (RowCase& c : PaintRowCases()) cases.push_back(std::move(c));

  // The current path: a node added (the whole path recorded), paths from and into the mask,
  // the path deleted, and the list of collections.
  const auto withPath = [](CImageDocument* d) {
    // Puts a new collection with one open path, a line from 5, 5 to 15, 5, at the head of the
    // document's list and makes it current. The list has it from then on, so the cases do not free
    // it. Every call adds another collection, so earlier ones stay in the list but are no longer
    // the current one.
    auto* paths = new CPathCollection;
    const GeoPoint points[2] = {{5, 5}, {15, 5}};
    const uint8_t types[2] = {NODE_MOVE | NODE_MARKED, NODE_LINE | NODE_MARKED};
    paths->AddPath(new CPathPoints(2, points, types));
    // Marks the path as still being drawn, so that an appended node continues it.
    paths->paths->drawing = 1;
    paths->name = "Paths";
    CPathCollectionList::AddHead(d->record->pathCollections, paths);
    d->record->currentPaths = paths;
    d->record->currentPathIndex = 0;
  };
  cases.push_back({"a node added to the path", {286, 287, 288}, [&](CImageDocument* d) {
                     withPath(d);
                     ASSERT_EQ((new CPathAppendCommand(d, 20, 10, 1))->Run(RUN_COMMIT), 1);
                   }});
  cases.push_back({"a stroke along the current path", {198, 144, 145, 62, 181, 274, 290},
                   [&](CImageDocument* d) {
                     withPath(d);
                     // No points are given here: the command takes its stroke from the current
                     // path, which withPath has just set.
                     StrokeOnStandIn(d, TOOL_PAINT_FAMILY, 0, [d](CCommandTool* tool) {
                       return new CCurrentPathStrokeCommand(d, tool, nullptr);
                     });
                   }});
  cases.push_back({"a stroke inside the mask's outline", {198, 144, 145, 62, 181, 274, 49},
                   [](CImageDocument* d) {
                     // The outline is taken from the mask, so there has to be one. With the whole
                     // document masked, the stroke runs along the image's edges on their inner
                     // side.
                     MaskAll(d);
                     StrokeOnStandIn(d, TOOL_PAINT_FAMILY, 0, [d](CCommandTool* tool) {
                       return new CMaskOutlineStrokeCommand(d, tool, nullptr,
                                                            OUTLINE_STROKE_INSIDE);
                     });
                   }});
  cases.push_back({"a path stamp placement", {198, 144, 145, 62, 181, 274, 338, 58, 59, 60},
                   [](CImageDocument* d) {
                     // The figure, a stroke of the brush, stamped twice inside a rect.
                     static ToolState brush, settings;
                     // As in StrokeOnStandIn, the images of an earlier run are freed before the
                     // state is cleared.
                     ToolStateFreeImages(&brush);
                     brush = {};
                     brush.toolId = TOOL_PAINT_FAMILY;
                     ToolStateLoad(&brush, 0);
                     CStandInTool inner(TOOL_PAINT_FAMILY, "stand-in", 0, 0);
                     inner.OnApplyState(&brush);
                     inner.OnAttachView(FirstView(d));
                     // This stroke is never run; the stamp tool uses it as the figure to repeat.
                     // It is declared before the stamp, so it is destroyed after it and outlives
                     // its use.
                     CStrokeCommand figure(d, &inner, nullptr);
                     figure.AddPointEx({0, 0, 0, 0}, 0);
                     // Points count in 1/256 of a pixel here, so the figure is 6 pixels long.
                     figure.AddPointEx({6 * 256, 0, 0, 0}, 0);
                     settings = {};
                     settings.toolId = TOOL_PATH_STAMP;
                     settings.pathStamp.copyCount = 2;
                     settings.pathStamp.scale = 100;
                     CPathStampTool stamp;
                     stamp.UseCommand(&figure);
                     stamp.OnApplyState(&settings);
                     stamp.OnAttachView(FirstView(d));
                     const RectL rect = {2, 8, 6, 3};
                     ASSERT_EQ((new CToolCommand34529(d, &stamp, &rect))->Run(RUN_COMMIT), 1);
                     // The stamp is detached first, because it works with a command that was built
                     // on the inner tool.
                     stamp.OnDetach();
                     inner.OnDetach();
                   }});
  cases.push_back({"paths from the mask", {293}, [](CImageDocument* d) {
                     MaskAll(d);
                     ASSERT_EQ((new CPathCommand293(d))->Run(RUN_COMMIT), 1);
                   }});
  cases.push_back({"paths into the mask", {294}, [](CImageDocument* d) {
                     // No path is made here: the command takes the current paths as the cases
                     // above left them, so it must not be moved in front of them.
                     ASSERT_EQ((new CPathRenderCommand(d, 1))->Run(RUN_COMMIT), 1);
                   }});
  cases.push_back({"the path deleted", {289}, [&](CImageDocument* d) {
                     withPath(d);
                     ASSERT_EQ((new CPathCommand289(d))->Run(RUN_COMMIT), 1);
                   }});
  cases.push_back({"a new path collection", {296}, [](CImageDocument* d) {
                     ASSERT_EQ((new CPathLibraryCommand296(d))->Run(RUN_COMMIT), 1);
                   }});
  const std::string pathsFile = (folder_ / "rows.lpc").string();
  cases.push_back({"the paths saved", {285}, [&](CImageDocument* d) {
                     withPath(d);
                     auto* command = new CPathLibraryCommand285(d);
                     // The path file written here is the one the next case opens, so the two stay
                     // in this order.
                     command->fileName = pathsFile;
                     ASSERT_EQ(command->Run(RUN_COMMIT), 1);
                   }});
  cases.push_back({"a path file opened", {284}, [&](CImageDocument* d) {
                     auto* command = new CPathLibraryCommand6558(d, pathsFile);
                     ASSERT_EQ(command->Run(RUN_COMMIT), 1);
                   }});

  // The clipboard: a copy of the whole image pasted back as objects, as a floating object (which
  // leaves a mask for the cut and the paste into it), and as a new document.
  const auto run = [](CCommand* command) { ASSERT_EQ(command->Run(RUN_COMMIT), 1); };
  cases.push_back({"a copy", {34}, [&](CImageDocument* d) { run(new CCopyCommand(d)); }});
  cases.push_back({"a paste", {35}, [&](CImageDocument* d) { run(new CPasteCommand(d)); },
                   [](CImageDocument* d, CAutomationServer*) {
                     return d->record->objects->next ? "" : "nothing pasted";
                   }});
  cases.push_back({"a paste as an object", {187},
                   [&](CImageDocument* d) { run(new CPasteObjectCommand(d)); },
                   [](CImageDocument* d, CAutomationServer*) {
                     return d->record->floating ? "" : "nothing floats";
                   }});
  cases.push_back({"a cut", {33}, [&](CImageDocument* d) { run(new CCutCommand(d)); }});
  cases.push_back({"a paste into the selection", {188},
                   [&](CImageDocument* d) { run(new CPasteIntoCommand(d)); },
                   [](CImageDocument* d, CAutomationServer*) {
                     return d->pendingPaste ? "" : "no pending paste";
                   }});

  // The floating selection, last: a float of a selected area, a move of a paste placed on it,
  // and a merge (the float after it leaves the replay something to merge).
  const auto floatArea = [](CImageDocument* d) {
    // Floats a copy, so the image under it stays whole, and gives it a position of its own. It is
    // used for the float itself and again to give the merge's replay something to merge.
    auto* command = new CFloatSelectionCommand(d);
    command->copy = 1;
    command->x = 5;
    command->y = 6;
    ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  };
  cases.push_back({"a float of the selection", {114}, [&](CImageDocument* d) {
                     // The photo again: the canvas, crop and resample rows left a smaller image.
                     ASSERT_EQ((new COpenFileCommand(d, photo.c_str()))->Run(RUN_COMMIT), 1);
                     script->Clear();
                     g_macroScript->insertPosition = 0;
                     d->scaleX = d->scaleY = 1.0;  // as recorded on an image of this size
                     DocRecord* record = d->record;
                     // Columns and rows 10 to 29, 20 x 20 pixels, well inside the 64 x 48 photo.
                     const RectL area = {10, 29, 29, 10};
                     const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
                     DrawContext* ctx = CtxCreate();
                     ASSERT_EQ(ImgPaintRect(ctx, DocGetMask(record, 1, 0), &area, &open), 1);
                     CtxFree(ctx);
                     // Painting into the mask image changes its pixels and nothing else, so the
                     // bounds are set to the same area by hand before the mask is attached. Bounds
                     // that did not match the pixels would make the float work on another area.
                     record->maskBounds = area;
                     DocAttachMask(record, nullptr);
                     floatArea(d);
                   }});
  cases.push_back({"a move of the pending paste", {189}, [](CImageDocument* d) {
                     auto* place = new CPlacePasteCommand(d);
                     // Works on the floating object that the case before left. A duplicate is
                     // handed over, so the document's own floating node stays in place and can be
                     // duplicated again in the next case.
                     place->node = NodeDuplicate(d->record->floating);
                     // Run with 0, as preparation, so that entry 0 of the script is the move's
                     // call.
                     ASSERT_EQ(place->Run(0), 1);
                     auto* move = new CMovePasteCommand(d);
                     move->dx = 1;
                     move->dy = 1;
                     ASSERT_EQ(move->Run(RUN_COMMIT), 1);
                   }});
  // The paste thrown away, and placed again for the replay to throw away.
  cases.push_back({"a discard of the pending paste", {351}, [](CImageDocument* d) {
                     ASSERT_EQ((new CCancelPasteCommand(d))->Run(RUN_COMMIT), 1);
                     auto* place = new CPlacePasteCommand(d);
                     place->node = NodeDuplicate(d->record->floating);
                     ASSERT_EQ(place->Run(0), 1);
                   },
                   [](CImageDocument* d, CAutomationServer*) {
                     return d->pendingPaste ? "still pending" : "";
                   }});
  cases.push_back({"a merge of the floating selection", {107}, [&](CImageDocument* d) {
                     // The merge comes first and the new float second: the float's call then lands
                     // behind the merge's in the script and is not the one tested.
                     ASSERT_EQ((new CMergeFloatingCommand(d))->Run(RUN_COMMIT), 1);
                     floatArea(d);
                   },
                   [](CImageDocument* d, CAutomationServer*) {
                     return d->record->floating ? "still floating" : "";
                   }});
  // A new document's window opens, in the recording and in the replay.
  cases.push_back({"a paste as a new document", {36},
                   [&](CImageDocument* d) { run(new CPasteAsNewCommand(d)); }});
  // A palette edit of the document made paletted; the replay sets the colour taken back.
  cases.push_back({"a palette edit", {175, 169, 316},
                   [&](CImageDocument* d) {
                     ImageHeader* image = ImgCreatePaletted(PalCreate(PAL_STD236, 0), 64, 48, 8,
                                                            1, 2834646, 2834646, IMG_STORE_TILES,
                                                            nullptr, nullptr);
                     ASSERT_NE(image, nullptr);
                     ASSERT_EQ(d->ReplaceRecord(DocFromBitmap(image)), 1);
                     auto* command = new CSetPaletteCommand(d);
                     // The change is made to a copy, so when the command runs, the document's
                     // palette still has the old entry 3 and there is a difference to apply.
                     command->palette = PalCopy(d->record->palette);
                     PalSetEntry(command->palette, 3, 10, 20, 30);
                     ASSERT_EQ(command->Run(RUN_COMMIT), 1);
                     PalSetEntry(d->record->palette, 3, 0, 0, 0);
                   },
                   [](CImageDocument* d, CAutomationServer*) {
                     int r = 0, g = 0, b = 0;
                     // Entry 3 was set to 0, 0, 0 after the recording, so reading 10, 20, 30 here
                     // can only come from the replayed call.
                     PalGetEntry(d->record->palette, &r, &g, &b, 3);
                     return r == 10 && g == 20 && b == 30 ? "" : "not set";
                   }});
  // The frame steps, on the document made a sequence of three frames.
  auto frames = [](CImageDocument* d) {
    // A document that already is a sequence is left alone. Only the first of the frame cases asks
    // for one; those after it go on with the sequence and the current frame they find.
    if (d->record->frames) return;
    FrameSeq* seq = FrameSeqCreate(3, IMG_RGB24, nullptr, d->record->width, d->record->height, 1);
    ASSERT_NE(seq, nullptr);
    ASSERT_EQ(d->ReplaceRecord(DocFromFrameSeq(seq, 1)), 1);
  };
  cases.push_back({"a go-to frame", {53}, [&](CImageDocument* d) {
                     frames(d);
                     auto* command = new CFrameGotoCommand(d, FRAME_STR_GOTO);
                     command->target = 2;
                     ASSERT_EQ(command->Run(RUN_COMMIT), 1);
                   }});
  cases.push_back({"the next frame", {96}, [&](CImageDocument* d) {
                     ASSERT_EQ((new CFrameNextCommand(d))->Run(RUN_COMMIT), 1);
                   }});
  cases.push_back({"the previous frame", {97}, [&](CImageDocument* d) {
                     ASSERT_EQ((new CFramePrevCommand(d))->Run(RUN_COMMIT), 1);
                   }});
  cases.push_back({"the first frame", {98}, [&](CImageDocument* d) {
                     ASSERT_EQ((new CFrameFirstCommand(d))->Run(RUN_COMMIT), 1);
                   }});
  cases.push_back({"the last frame", {95}, [&](CImageDocument* d) {
                     ASSERT_EQ((new CFrameLastCommand(d))->Run(RUN_COMMIT), 1);
                   }});
  cases.push_back({"frames inserted", {54}, [&](CImageDocument* d) {
                     auto* command = new CFrameInsertCommand(d, 0);
                     command->frameNumber = 1;
                     ASSERT_EQ(command->Run(RUN_COMMIT), 1);
                   }});
  cases.push_back({"frames deleted", {55}, [&](CImageDocument* d) {
                     auto* command = new CFrameCommand5189(d);
                     // Frame 2 alone. The insert case before it added one frame when recorded and
                     // one when replayed, 3 to 5, and this one takes one away each time, back to
                     // 3.
                     command->first = command->last = 2;
                     ASSERT_EQ(command->Run(RUN_COMMIT), 1);
                   }});
  cases.push_back({"frames moved", {56}, [&](CImageDocument* d) {
                     auto* command = new CFrameCommand5190(d);
                     command->first = command->last = 1;
                     command->destination = 3;
                     ASSERT_EQ(command->Run(RUN_COMMIT), 1);
                   }});

  // The frames of a GIF of another size put in after frame 1.
  const std::string twoFrames = (folder_ / "two.gif").string();
  ASSERT_EQ(RunTool({"convert", "-size", "16x12", "xc:red", "xc:blue", twoFrames}), 0);
  cases.push_back({"frames inserted from a file", {93},
                   [&](CImageDocument* d) {
                     auto* command = new CFrameInsertFileCommand(d);
                     std::snprintf(command->path, sizeof command->path, "%s", twoFrames.c_str());
                     command->frameNumber = 1;
                     ASSERT_EQ(command->Run(RUN_COMMIT), 1);
                   },
                   [](CImageDocument* d, CAutomationServer*) {
                     // The sequence has 3 frames when this case starts. The file holds 2, added
                     // once by the recording and once by the replay: 3 + 2 + 2 = 7. A change to
                     // the insert or delete case above changes this number.
                     return d->record->frames->frameCount == 7 ? "" : "not inserted again";
                   }});
  // Frames 2 and 3 of a GIF read as frame 1 alone; the replay saves them first.
  const std::string threeFrames = (folder_ / "three.gif").string();
  ASSERT_EQ(RunTool({"convert", "-size", "8x6", "xc:red", "xc:lime", "xc:blue", "+map", threeFrames}),
            0);
  cases.push_back({"another range of the file's frames", {267},
                   [&](CImageDocument* d) {
                     // The document starts with frame 1 alone, so that the command has another
                     // range to fetch.
                     ASSERT_EQ(d->ReplaceRecord(ImportFileFrames(nullptr, threeFrames.c_str(), 1, 1, 1)),
                               1);
                     auto* command = new CFrameImportCommand(d);
                     // The recorded run goes ahead without saving the frames it replaces.
                     command->saveFirst = 0;
                     command->rangeStart = 2;
                     command->rangeEnd = 3;
                     ASSERT_EQ(command->Run(RUN_COMMIT), 1);
                   },
                   [](CImageDocument* d, CAutomationServer*) {
                     const FrameSeq* seq = d->record->frames;
                     // Frames 2 to 3, both included, are 2 frames, and the sequence remembers that
                     // its first one was number 2 in the file.
                     return seq && seq->firstNumber == 2 && seq->frameCount == 2 ? "" : "not read";
                   }});

  // The photo again, made a one-frame sequence: recorded only, so that the replay makes it.
  cases.push_back({"a frame sequence made", {295},
                   [&](CImageDocument* d) {
                     ASSERT_EQ(d->ReplaceRecord(ImportFile(nullptr, photo.c_str(), 1)), 1);
                     CMakeFrameSequenceCommand(d).Commit();
                   },
                   [](CImageDocument* d, CAutomationServer*) {
                     return d->record->frames && d->record->frames->frameCount == 1 ? ""
                                                                                  : "no sequence";
                   }});

  // Another area of a linked image of 8 x 6 pixels, read anew by the replay.
  cases.push_back({"another area of a linked image", {147},
                   [&](CImageDocument* d) {
                     LinkedImage* linked = LinkedImageNew();
                     // The pixels go into a temporary block that the linked image refers to by its
                     // id; the sizes and the type set below must agree with what was written
                     // there.
                     ASSERT_EQ(TempImageWrite(&linked->blockId, IMG_RGB24, nullptr, 8, 6, 1), 1);
                     linked->fullWidth = 8;
                     linked->fullHeight = 6;
                     linked->imageType = IMG_RGB24;
                     linked->areaRight = linked->areaBottom = 1;
                     ASSERT_EQ(d->ReplaceRecord(DocFromLinkedImage(linked)), 1);
                     auto* command = new CLinkedAreaCommand(d);
                     command->area = {2, 1, 5, 3};
                     ASSERT_EQ(command->Run(RUN_COMMIT), 1);
                     // The area is set back by hand, without the pixels being read again, so that
                     // the replay finds an area other than the one it is asked for and has to load
                     // it.
                     d->record->linkedImage->areaRight = d->record->linkedImage->areaBottom = 1;
                   },
                   [](CImageDocument* d, CAutomationServer*) {
                     const LinkedImage* l = d->record->linkedImage;
                     // Both ends of the area are included: columns 2 to 5 make a width of 4 and
                     // rows 1 to 3 a height of 3.
                     return l && l->areaLeft == 2 && l->areaBottom == 3 && d->record->width == 4 &&
                                    d->record->height == 3
                                ? ""
                                : "not loaded";
                   }});

  std::set<DISPID> covered;
  for (RowCase& c : cases) {
    // The script is emptied together with its insert position, so that the case's first call is
    // entry 0. The steps that clear it themselves do so for the same reason.
    script->Clear();
    g_macroScript->insertPosition = 0;
    c.record(doc);
    ASSERT_GT(script->GetCount(), 0) << c.what;
    covered.insert(c.ids.begin(), c.ids.end());
    // The first call the command recorded, through a file.
    CCommandHistory written(AutoMethodTypeInfo(), SCRIPT_NAME);
    // A copy of the entry, because the script it comes from is cleared before the replay. The list
    // gets the new entry, and nothing else of the script: calls that a case records after its
    // first are not written.
    written.GetList().AddTail(new CHistoryEntry(*script->EntryAt(0)));
    const std::string file = (folder_ / "call.lrec").string();
    ASSERT_EQ(RecordedFileWrite(&written, file.c_str()), RECFILE_OK) << c.what;
    CCommandHistory readFile(AutoMethodTypeInfo(), SCRIPT_NAME);
    ASSERT_EQ(RecordedFileRead(&readFile, file.c_str()), RECFILE_OK) << c.what;
    // The line as read back from the recorded-command file is the measure for the rest of the
    // round: the entry that was written, the one read from the script text and the one recorded
    // during the replay are all compared with it.
    const std::string recorded = Shape(readFile.EntryAt(0));
    EXPECT_EQ(recorded, Shape(written.EntryAt(0))) << c.what;
    // And through a script text, which is what is replayed.
    const std::string textFile = (folder_ / "call.lsc").string();
    ASSERT_EQ(ScriptTextFileWrite(&written, textFile.c_str(), nullptr), RECFILE_OK) << c.what;
    CCommandHistory read(AutoMethodTypeInfo(), SCRIPT_NAME);
    CString message;
    ASSERT_EQ(ScriptFileRead(&read, textFile.c_str(), &message), RECFILE_OK) << c.what << message;
    EXPECT_EQ(Shape(read.EntryAt(0)), recorded) << c.what;
    // Replayed on the document by a server of the program's own.
    script->Clear();
    g_macroScript->insertPosition = 0;
    // A new server for each case, so a fill, palette or colour staged by one does not reach the
    // next through it.
    CAutomationServer* server = AutoServerCreate();
    ASSERT_NE(server, nullptr);
    server->SetDocument(doc);
    server->SetView(ActiveImageView());
    server->SetExternal(0);
    ReplayFailure failure;
    // The test accepts every method id, so a refused call cannot be the reason for a failed
    // replay.
    const ReplayPolicy any = {nullptr, [](DISPID) { return true; }};
    EXPECT_TRUE(CCommandRecorder::Replay(read.GetList(), server->GetIDispatch(FALSE), any, &failure))
        << c.what << ": " << failure.description << " " << std::hex << failure.status;
    // Runs while the server still exists, since several of the checks read the fill, the scale or
    // the staged palette from it.
    const std::string checked = c.after ? c.after(doc, server) : "";
    // GetIDispatch with FALSE adds no reference, so this Release gives up the one the server was
    // created with, and the server must not be used after it.
    server->GetIDispatch(FALSE)->Release();
    EXPECT_EQ(checked, "") << c.what;
    // (The first call of the colour fill and of the placed text is the paint colour, which sets it
    // and records nothing; a print takes its entry back.)
    if (c.ids == std::set<DISPID>{42} || c.ids == std::set<DISPID>{87} ||
        c.ids == std::set<DISPID>{166} || c.ids == std::set<DISPID>{167} ||
        c.ids == std::set<DISPID>{176, 169, 346, 347, 348, 349, 350} || c.ids == std::set<DISPID>{62, 61, 88} ||
        c.ids == std::set<DISPID>{62, 77, 78})
      continue;
    // The cases left out above are matched by their whole id set, in any order. They are those
    // whose replay records nothing: the scripted save, the print, and calls that just set a
    // colour, a fill, a palette or inks. A case that gets another id no longer matches and is held
    // to this check.
    ASSERT_GT(script->GetCount(), 0) << c.what;
    EXPECT_EQ(Shape(script->EntryAt(0)), recorded) << c.what;
  }
  g_macroScript->recording = 0;
  std::set<DISPID> registered;
  // The comparison works in both directions: a registered row that no case names fails it, and so
  // does an id in a case that no row is registered for. A new row therefore needs a case here
  // before the test passes.
  for (const AutoMethodRow* row : AutoRegisteredMethods()) registered.insert(row->id);
  EXPECT_EQ(covered, registered) << "every registered row has a case";
}

}  // namespace
