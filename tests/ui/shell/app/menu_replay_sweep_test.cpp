// Every menu command of File, Edit, Image, Effects, Mask and Object that edits a document, run
// through the frame's command route with its dialog answered OK as it stands, records its calls,
// and the recorded script played on a fresh copy of the starting document leaves the same
// pixels, mask and objects. The commands that edit nothing, and those the sweep cannot drive,
// are named with the reason, so that a new command of these pop-ups is put in one of the lists.
// The commands of the Edit, Image, Mask and Object pop-ups are also undone and redone, and what
// they leave is saved in the native format and opened again. A paste copies the start's area
// first.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/command_history.h"
#include "automation/script_header.h"
#include "automation/script_run.h"
#include "document/commands/convert_mode_command.h"
#include "document/commands/open_file_command.h"
#include "document/coverage.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_types.h"
#include "document/merge_names.h"
#include "document/docclass/image_document.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "effects/dialogs/multi_ink_dlg.h"
#include "effects/effect_dialog.h"
#include "foundation/units.h"
#include "io/export/export_run.h"
#include "io/filter/native_blocks.h"
#include "platform/resource/resource.h"
#include "raster/composite/composite.h"
#include "raster/painting/paint_rect.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"
#include "tests/raster/rect_print.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "tests/ui/shell/app/menu_sweep_fixture.h"
#include "tests/ui/shell/app/sweep_documents.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_app.h"

namespace {

// The starting documents: the squares alone, with a mask over their middle, with one selected
// object (with a mask of its own) over it, with two selected objects, with two grouped ones, a
// grey image, the masked squares in the object mode that picks whole objects, the masked squares
// with a saved mask channel, the same with the masked area floated, and the masked squares under
// three named objects: one selected, see-through and of another merge mode, one hidden and one
// locked (also with a saved channel and the masked area floated, and the same in object mode,
// where the float lifts the selected object's part of the area alone).
enum Fixture {
  PLAIN, MASKED, OBJECT, OBJECTS, GROUPED, GREY, WHOLE_OBJECTS, CHANNELED, FLOATING,
  FLOATING_LAYERED, LAYERED, LAYERED_WHOLE, FLOATING_WHOLE
};

struct SweepCase {
  UINT id;
  Fixture start;
};

// The commands that edit the document, each with the document it starts from.
const SweepCase kSwept[] = {
    // Edit
    {57635, MASKED},  // Cut
    {57637, MASKED}, {34801, MASKED}, {34802, MASKED},  // Paste, as Object, Into
    {33065, PLAIN},   // Repeat
    {33170, MASKED},  // Repeat Last
    {33062, PLAIN},   // Checkpoint
    {33063, PLAIN},   // Restore Checkpoint
    {33179, MASKED},  // Fill...
    {33057, MASKED},  // Delete
    // Image
    {34432, PLAIN}, {34431, PLAIN}, {34435, GREY},  {34433, PLAIN},  // modes
    {34430, GREY},  {34436, PLAIN}, {34434, PLAIN},
    {34437, PLAIN}, {34438, PLAIN}, {34439, PLAIN}, {34440, PLAIN},  // turns
    {34441, PLAIN}, {34442, PLAIN},                                  // mirror, flip
    {34443, PLAIN}, {34444, PLAIN},                                  // canvas, resample
    {34445, MASKED}, {34446, PLAIN},                                  // crops
    {34000, MASKED},                                  // paint colour to paper colour
    // Mask
    {33185, PLAIN},  {33183, MASKED}, {33182, MASKED}, {33186, MASKED}, {33187, MASKED},
    {33188, MASKED}, {33193, MASKED}, {33194, MASKED}, {33192, MASKED}, {33191, MASKED},
    {33195, OBJECT},
    {35134, MASKED}, {35135, MASKED}, {35133, MASKED}, {35141, MASKED}, {35142, MASKED},
    {33267, MASKED},  // Float Selection
    {33199, MASKED},  // To Channel...
    {33189, MASKED}, {33190, MASKED},  // By Colour, Similar Colours
    {33750, CHANNELED}, {33770, CHANNELED},  // the first channel to the mask, replaced by it
    // Object
    {33337, MASKED},  // Float to Object
    {34570, OBJECTS}, {34571, GROUPED}, {35943, OBJECTS}, {35944, OBJECTS}, {36340, OBJECT},
    {34572, OBJECT},  {34806, OBJECT},  {34807, OBJECT},  {34808, OBJECT},  {34809, OBJECT},
    {34810, OBJECT},  {35940, OBJECT},  {35941, OBJECT},  {35942, OBJECT},
    {35490, OBJECT},  {35491, OBJECT},  {35492, OBJECT},  {35493, OBJECT},  {35494, OBJECT},
    {38860, OBJECT},  // Shadow...
    {34573, OBJECTS}, {34574, OBJECTS}, {34575, OBJECTS}, {34576, OBJECTS}, {33300, OBJECTS},
    {33301, OBJECTS}, {34577, OBJECTS},
    {34579, OBJECTS}, {34580, OBJECTS}, {33341, WHOLE_OBJECTS},  // ..., New Object
};

// The Effects pop-up: every effect from the mask's middle of the squares.
constexpr UINT FIRST_EFFECT = 34310, LAST_EFFECT = 34384;

// Commands that edit no document: they open, save, close, print or quit, move through the
// history or its frames, or set a mode or an option of the program.
const std::set<UINT> kNotEdits = {
    57600, 57601, 57602, 33013, 57603, 57604,  // New, Open, Close, Close All, Save, Save As
    39400,                                     // Open with Colour Correction: a new document
    57607, 57606, 57616, 57665,                // Print, Print Setup, Recent File, Exit
    34841,                                     // Batch Playback: plays scripts, records none
    39021, 39022,                              // Save Selection, Save Copy As: write files
    38820, 33115,                              // Histogram, Information: show the document
    33800, 33825,                              // placeholders of lists made as a menu opens
    33050, 33068,                              // Undo, Redo: move through the history
    57634,                                     // Copy: the clipboard alone
    33066, 33067,                              // Replay, Repeat History: play the history
    35264, 35265, 35260, 35263, 35262, 35261, 35270,  // frames: play, stop and go to one
    35273,                                     // Save Whole Sequence: writes files
    35188, 35189, 35190, 35191, 35192, 35193, 35194,  // the mask pick tool's transform modes
    35945, 35946, 35947, 35948, 35949, 35950, 35951,  // the pick tool's transform modes
    33197, 33198,                              // Edit as Image, Overlay: the mask's display
    33181,                                     // Save mask: writes a file
    33275, 33276, 33277, 33278,                // the mask tools' combine modes
    33342, 33339, 33340,                       // object modes of the document's editing
    34679,                                     // Float as Copy: an option
};

// Commands that edit a document but that this sweep cannot drive alone.
const std::set<UINT> kNotDriven = {
    34800,                       // Revert: needs the document's file on disk
    39020,                       // Import: a file dialog
    33109, 33110, 33111, 33112, 33113, 33143,  // Split Channels: make documents of their own
    34449,                       // Crop to the crop tool's rectangle: needs the tool's drag
    34448,                       // Duplicate: makes a document of its own
    35266, 35267, 35268, 35269, 35271, 35272,  // frames: need a sequence or a file of frames
    34685, 34686, 34687,         // Tool Operation 1-3: what they do is the current tool's
    33180,                       // Load mask: a file dialog
    33196,                       // Stroke Path: needs a path
    33500,                       // Plug-in Filters: needs a plug-in installed
    // The defaults change nothing: no colour in the list, no box of Align ticked, and the
    // squares stand upright with nothing to straighten.
    33184, 34578, 34447,
    34581,  // Links: the objects' image-map texts, which no script carries
    38540,  // Palette: needs a paletted image, which the mode sweep starts from
    39060,  // Combine Channels: makes a document of its own from open grey ones
    38900,  // Combine Images: by default makes a document of its own; it has no script form
};

// The swept commands and the object modes, which keep an undo step but record no call of their
// own, from the named objects.
std::vector<SweepCase> WithObjectModes() {
  std::vector<SweepCase> cases(std::begin(kSwept), std::end(kSwept));
  for (UINT mode : {33339, 33340, 33342}) cases.push_back({mode, LAYERED});
  return cases;
}

// Commands whose recording or replay is at fault, left out until mended.
const std::set<UINT> kFaults = {};

DocRecord* StartRecord(Fixture start) {
  const ColorRec grey = ClrPlain(CLR_GRAY, 128, 0, 0, 0);
  DocRecord* record = start == GREY ? PlainRecord(IMG_GRAY8, 64, 48, grey, "sweep.png")
                                    : TestRecord();
  if (start == GREY) SweepPattern(record->objects->bitmap, 3);
  if (start != PLAIN && start != GREY) SweepMaskMiddle(record);
  if (start == CHANNELED || start == FLOATING || start == FLOATING_LAYERED ||
      start == FLOATING_WHOLE)
    SweepAddChannel(record, 7);
  if (start == OBJECT || start == OBJECTS || start == GROUPED)
    SweepAddObject(record, {30, 40, 42, 30}, 5);
  if (start == OBJECTS || start == GROUPED) {
    SweepAddObject(record, {50, 30, 60, 20}, 9);
    if (start == GROUPED) record->objects->next->next->groupId = record->objects->next->groupId;
  }
  if (start == LAYERED || start == LAYERED_WHOLE || start == FLOATING_LAYERED ||
      start == FLOATING_WHOLE) {
    // From the bottom: the tree hidden, the sky selected, half see-through, of another merge mode
    // and partly outside the mask, and the logo locked.
    const char* names[] = {"Tree", "Sky", "Logo"};
    const RectL rects[] = {{50, 30, 60, 20}, {14, 40, 30, 30}, {10, 60, 25, 45}};
    for (int i = 0; i < 3; ++i) {
      SweepAddObject(record, rects[i], 5 + 4 * i);
      ObjectNode* node = NodeNth(record->objects, i + 1);
      NodeSetName(node, names[i]);
      node->selected = i == 1;
    }
    ObjectNode* tree = record->objects->next;
    tree->visible = tree->editable = 0;
    tree->next->opacity = 60;
    tree->next->mergeMode = MergeModeFromStringId(6355);
    tree->next->next->editable = 0;
  }
  DocUpdateCoverage(record, nullptr);
  return record;
}

class MenuReplaySweep : public MenuSweepTest {
 protected:
  CImageDocument* Open(int start) override {
    if (OpenDocWindow(StartRecord(Fixture(start))) != 1) return nullptr;
    Pump();
    if (start == WHOLE_OBJECTS || start == LAYERED_WHOLE || start == FLOATING_WHOLE)
      SendMessageA(g_hwndMain, WM_COMMAND, 33339, 0);  // Object Mode
    if (start == FLOATING || start == FLOATING_LAYERED || start == FLOATING_WHOLE) {
      SendMessageA(g_hwndMain, WM_COMMAND, 33267, 0);  // Float Selection
      WaitIdle();
    }
    return GetActiveDocument();
  }
  bool PassesGreyed(int start) const override { return start >= LAYERED; }
};

TEST_F(MenuReplaySweep, EveryCommandThatEditsRecordsAndReplaysAlike) {
  std::map<UINT, Fixture> swept;
  for (const SweepCase& c : kSwept) swept[c.id] = c.start;
  for (UINT id = FIRST_EFFECT; id <= LAST_EFFECT; ++id)
    if (!kNotDriven.count(id)) swept[id] = MASKED;
  swept[34327] = PLAIN;  // Tile Copies works on the whole image only
  for (UINT id : kFaults) swept.erase(id);

  const std::map<UINT, std::string> commands = PopUpCommands({0, 1, 3, 4, 5, 6});

  for (const auto& [id, text] : commands) {
    const int lists = int(swept.count(id)) + int(kNotEdits.count(id)) +
                      int(kNotDriven.count(id)) + int(kFaults.count(id));
    EXPECT_EQ(lists, 1) << id << " " << text << ": in none or several of the lists";
    const auto at = swept.find(id);
    if (at == swept.end()) continue;
    g_boxes.clear();
    EXPECT_EQ(Sweep(id, at->second), "") << id << " " << text;
  }
}

// Every command of the Image and Object pop-ups that edits the document undoes to the document as
// it was, pixel for pixel and with the object list's names, order, places and flags, and redoes
// to the document it made: from the document of its replay and from the named objects, also in
// object mode. The Image commands leave hidden objects hidden and locked ones locked.
TEST_F(MenuReplaySweep, EveryImageAndObjectCommandUndoesAndRedoesExactly) {
  const std::map<UINT, std::string> image = PopUpCommands({3}), commands = PopUpCommands({3, 6});
  // Select All and Deselect All keep no undo step: Edit Undo undoes the command before them.
  const std::set<UINT> noUndoStep = {34573, 34574};
  for (const SweepCase& c : WithObjectModes()) {
    if (!commands.count(c.id) || noUndoStep.count(c.id)) continue;
    const std::vector<Fixture> starts =
        c.start == LAYERED ? std::vector<Fixture>{LAYERED, LAYERED_WHOLE}
                           : std::vector<Fixture>{c.start, LAYERED, LAYERED_WHOLE};
    for (const Fixture start : starts) {
      g_boxes.clear();
      EXPECT_EQ(UndoSweep(c.id, start, image.count(c.id) > 0), "")
          << c.id << " " << commands.at(c.id) << " from " << start;
    }
  }
}

// Every command of the Mask pop-up that edits the document, and the Image pop-up's Crop to Mask,
// from the masked squares with a saved channel and from the same with the masked area floated,
// also over the named objects and in object mode, undoes to the document as it was (the mask,
// the channels, the objects and the floating object) and redoes to the document it made, twice
// over; from the floating object its recorded calls also replay to the same mask. Mask to
// Channel and Replace Channel keep no undo data: they change the channel list alone.
TEST_F(MenuReplaySweep, EveryMaskCommandUndoesRedoesAndReplaysFromAMaskAndAFloatingObject) {
  const std::map<UINT, std::string> commands = MaskCommands();
  const std::set<UINT> noUndoStep = {33199, 33770};
  for (const SweepCase& c : kSwept) {
    if (!commands.count(c.id)) continue;
    // The masks start from the squares' mask or none; From Objects needs its object, which a
    // floating selection would not leave selected.
    const std::vector<Fixture> starts =
        c.start == OBJECT ? std::vector<Fixture>{OBJECT}
                          : std::vector<Fixture>{c.start == MASKED ? CHANNELED : c.start, FLOATING,
                                                 FLOATING_LAYERED, FLOATING_WHOLE};
    for (const Fixture start : starts) {
      const std::string where = std::to_string(c.id) + " " + commands.at(c.id) + " from " +
                                std::to_string(start);
      g_boxes.clear();
      // Crop to Mask to the small floating part in object mode leaves no object inside it.
      const bool keepsObjects = !(c.id == 34445 && start == FLOATING_WHOLE);
      if (!noUndoStep.count(c.id)) {
        EXPECT_EQ(UndoSweep(c.id, start, keepsObjects), "") << where;
      }
      if (start == FLOATING) {
        EXPECT_EQ(Sweep(c.id, start), "") << where;
      }
    }
  }
}

// From the masked area floated, an Image command, which merges the floating object first, and
// an effect, which works on the floating object itself, undo to the document as it was and redo
// to the document they made, twice over.
TEST_F(MenuReplaySweep, AnImageCommandAndAnEffectFromAFloatingObjectUndoAndRedoExactly) {
  const std::map<UINT, std::string> commands = PopUpCommands({3, 4});
  for (const UINT id : {34441u, 34365u}) {  // Mirror, Blur
    g_boxes.clear();
    EXPECT_EQ(UndoSweep(id, FLOATING, true), "") << id << " " << commands.at(id);
  }
}

// The Edit pop-up's commands grey where they have nothing to work on: Undo, Redo and the repeats
// on a document fresh from its file, Restore Checkpoint before a checkpoint, Cut with neither
// mask nor object pick, and Paste Into without a mask, even with the clipboard full; and they
// are offered once their prelude has given them something.
TEST_F(MenuReplaySweep, EachEditCommandIsGreyedWhereItHasNothingToWorkOn) {
  struct Case {
    UINT id;
    Fixture start;
    bool prelude;  // the command's prelude run first
    bool offered;
  };
  const Case cases[] = {
      {33050, MASKED, false, false}, {33068, MASKED, false, false},  // Undo, Redo
      {33065, MASKED, false, false}, {33065, MASKED, true, true},    // Repeat
      {33170, MASKED, false, false}, {33170, MASKED, true, true},    // Repeat Last
      {33063, MASKED, false, false}, {33063, MASKED, true, true},    // Restore Checkpoint
      {57635, PLAIN, false, false},  {57635, MASKED, false, true},   // Cut
      {57634, PLAIN, false, true},                                   // Copy: the whole image
      {34802, PLAIN, true, false},   {34802, MASKED, true, true},    // Paste Into
      {57637, PLAIN, true, true},    {34801, PLAIN, true, true},     // Paste, as Object
  };
  const std::map<UINT, std::string> commands = PopUpCommands({1});
  for (const Case& c : cases) {
    CImageDocument* doc = c.prelude ? OpenFor(c.id, c.start) : Open(c.start);
    ASSERT_TRUE(doc);
    EXPECT_EQ(EnabledState(c.id) == 1, c.offered)
        << c.id << " " << commands.at(c.id) << " from " << c.start
        << (c.prelude ? " after its prelude" : "");
    Close(doc);
  }
}

// Every command of the Edit pop-up that edits the document, a paste from the start's own area
// copied first, undoes to the document as it was and redoes to the document it made, twice over:
// from its own start, from two selected objects, from the masked area floated and from the named
// objects, also in object mode. Checkpoint and its restore empty the undo and redo lists.
TEST_F(MenuReplaySweep, EveryEditCommandUndoesAndRedoesExactly) {
  const std::map<UINT, std::string> commands = PopUpCommands({1});
  const std::set<UINT> noUndoStep = {33062, 33063};
  for (const SweepCase& c : kSwept) {
    if (!commands.count(c.id) || noUndoStep.count(c.id)) continue;
    for (const Fixture start :
         {c.start, OBJECTS, FLOATING, LAYERED, LAYERED_WHOLE, FLOATING_WHOLE}) {
      g_boxes.clear();
      EXPECT_EQ(UndoSweep(c.id, start, false), "")
          << c.id << " " << commands.at(c.id) << " from " << start;
    }
  }
}

// What each command of the Edit pop-up leaves of its start and of the named objects is saved in
// the native format and opened again as it was. The file keeps no floating object: Paste as
// Object and Paste Into leave theirs to be merged by the save.
TEST_F(MenuReplaySweep, WhatEachEditCommandLeavesComesBackFromTheNativeFile) {
  const std::map<UINT, std::string> commands = PopUpCommands({1});
  const std::set<UINT> floats = {34801, 34802};
  for (const SweepCase& c : kSwept) {
    if (!commands.count(c.id) || floats.count(c.id)) continue;
    for (const Fixture start : {c.start, LAYERED})
      EXPECT_EQ(SaveAndOpen(c.id, start), "")
          << c.id << " " << commands.at(c.id) << " from " << start;
  }
}

// What each command of the Image and Object pop-ups leaves of the named objects is saved in the
// native format and opened again as it was.
TEST_F(MenuReplaySweep, WhatEachImageAndObjectCommandLeavesComesBackFromTheNativeFile) {
  const std::map<UINT, std::string> commands = PopUpCommands({3, 6});
  // The file keeps no flags of the base: the base that None Editable locks opens editable. Nor
  // is the round trip checked from object mode, where the active object is saved cut to its box
  // and a base that no object left editable opens editable.
  const std::set<UINT> baseFlags = {34580};
  for (const SweepCase& c : WithObjectModes()) {
    if (!commands.count(c.id) || baseFlags.count(c.id)) continue;
    EXPECT_EQ(SaveAndOpen(c.id, LAYERED), "") << c.id << " " << commands.at(c.id);
  }
}

// What each command of the Mask pop-up and Crop to Mask leave of the masked squares with a saved channel, its
// mask and channels, is saved in the native format and opened again as it was.
TEST_F(MenuReplaySweep, WhatEachMaskCommandLeavesComesBackFromTheNativeFile) {
  const std::map<UINT, std::string> commands = MaskCommands();
  // The file keeps no floating object: the Save command merges it before it writes.
  const std::set<UINT> floats = {33267};
  for (const SweepCase& c : kSwept) {
    if (!commands.count(c.id) || floats.count(c.id)) continue;
    EXPECT_EQ(SaveAndOpen(c.id, c.start == MASKED ? CHANNELED : c.start), "")
        << c.id << " " << commands.at(c.id);
  }
}

}  // namespace
