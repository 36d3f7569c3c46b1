// Every command of the Edit, Image, Effects, Mask and Object pop-ups on documents of the black and
// white, paletted, CMYK, Lab and duotone modes, made from masked squares with a saved channel
// and two selected objects as the Image pop-up's mode commands make them (paletted also without
// the mask, which the effects on paletted pixels refuse): a command greyed in a mode is greyed
// there, and one offered either edits the document or refuses with a message; what it does
// keeps the mode and the channels, records calls that replay alike on a fresh copy, undoes and
// redoes exactly twice over, and comes back from the native file. A paste copies the start's
// area first.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "document/doc_types.h"
#include "document/image_like.h"
#include "tests/ui/shell/app/menu_sweep_fixture.h"

namespace {

// A mode, whether its start has the squares' mask, the mode commands that make the start from
// the squares, and the commands that the start offers otherwise than the squares in colour do:
// greyed there or offered there alone.
struct ModeStart {
  const char* name;
  int mode;
  bool masked;
  std::vector<UINT> conversions;
  std::set<UINT> greyed;
  std::set<UINT> offered;
};

// The commands from `first` to `last` with the others.
std::set<UINT> With(std::set<UINT> others, UINT first, UINT last) {
  for (UINT id = first; id <= last; ++id) others.insert(id);
  return others;
}

// The split commands of the colour modes: RGB, CMYK, HSB, HLS and YIQ, and Lab; the effects
// after Self Composite, the first; the mode commands; the objects' Feather, Threshold Masks and
// Mask to Image on White and Black.
constexpr UINT SPLIT_RGB = 33109, SPLIT_CMYK = 33110, SPLIT_HSB = 33111, SPLIT_HLS = 33112,
               SPLIT_YIQ = 33113, SPLIT_LAB = 33143;
constexpr UINT FIRST_EFFECT = 34311, LAST_EFFECT = 34384;
constexpr UINT TO_RGB = 34430, TO_GREY = 34431, TO_BITS = 34432, TO_PALETTED = 34433,
               TO_CMYK = 34434, TO_INKS = 34435, TO_LAB = 34436;
constexpr UINT FEATHER_MASKS = 35490, THRESHOLD_MASKS = 35491, MASK_ON_WHITE = 35492,
               MASK_ON_BLACK = 35493;
constexpr UINT BY_COLOUR_LIST = 33184, MASK_OVERLAY = 33198, MAKE_SEQUENCE = 35271;
constexpr UINT SET_PALETTE = 38540;
constexpr UINT COMBINE_IMAGES = 38900;  // RGB, grey, CMYK and Lab images alone

// Paletted pixels take the effects that work on colours or move pixels, not those that mix them;
// the masks do not go into the image.
const std::set<UINT> kPalettedGreyed = {
    SPLIT_RGB, SPLIT_CMYK, SPLIT_HSB, SPLIT_HLS, SPLIT_YIQ, 34323, 34324, 34325, 34326, 34328,
    34329, 34333, 34334, 34335, 34336, 34337, 34343, 34345, 34346, 34348, 34349, 34350, 34352,
    34353, 34354, 34356, 34357, 34358, 34359, 34360, 34361, 34362, 34363, 34364, 34365, 34366,
    34367, 34368, 34369, 34370, 34371, 34372, 34373, 34374, 34375, 34376, 34377, 34382, 34383,
    34384, TO_LAB, MASK_ON_WHITE, MASK_ON_BLACK, COMBINE_IMAGES};

const ModeStart kModes[] = {
    // Black and white takes no effect but Self Composite, no colour list, no mask overlay, and
    // its objects' masks neither feather, threshold nor go into the image.
    {"BlackAndWhite",
     DOC_MODE_BITS,
     true,
     {TO_BITS},
     With({SPLIT_RGB, SPLIT_CMYK, SPLIT_HSB, SPLIT_HLS, SPLIT_YIQ, BY_COLOUR_LIST, MASK_OVERLAY,
           TO_BITS, TO_LAB, FEATHER_MASKS, THRESHOLD_MASKS, MASK_ON_WHITE, MASK_ON_BLACK,
           COMBINE_IMAGES},
          FIRST_EFFECT, LAST_EFFECT),
     {TO_RGB}},
    {"Paletted", DOC_MODE_PALETTED, true, {TO_PALETTED}, kPalettedGreyed, {TO_RGB, SET_PALETTE}},
    // Without a mask the effects that take paletted pixels run on them.
    {"PalettedUnmasked", DOC_MODE_PALETTED, false, {TO_PALETTED}, kPalettedGreyed,
     {TO_RGB, SET_PALETTE}},
    {"Cmyk",
     DOC_MODE_CMYK,
     true,
     {TO_CMYK},
     {SPLIT_RGB, SPLIT_HSB, SPLIT_HLS, SPLIT_YIQ, 34311, 34312, 34315, 34318, 34324, 34325, 34326,
      TO_CMYK},
     {TO_RGB}},
    // Lab goes to neither black and white nor paletted.
    {"Lab",
     DOC_MODE_LAB,
     true,
     {TO_LAB},
     {SPLIT_RGB, SPLIT_CMYK, SPLIT_HSB, SPLIT_HLS, SPLIT_YIQ, 34311, 34312, 34315, 34318, 34324,
      34325, 34326, 34335, 34380, 34381, TO_BITS, TO_PALETTED, TO_LAB},
     {SPLIT_LAB, TO_RGB}},
    // Grey with ink curves, made from grey: no colour list, no sequence, not to Lab.
    {"Duotone",
     DOC_MODE_INKS,
     true,
     {TO_GREY, TO_INKS},
     {SPLIT_RGB, SPLIT_CMYK, SPLIT_HSB, SPLIT_HLS, SPLIT_YIQ, BY_COLOUR_LIST, 34311, 34312, 34314,
      34315, 34317, 34318, 34320, 34324, 34325, 34326, TO_LAB, MAKE_SEQUENCE, COMBINE_IMAGES},
     {TO_RGB, TO_INKS}},
};
constexpr int COLOUR = -1;  // the start left in colour

// Commands of the pop-ups that this sweep does not run: they edit no document, make documents of
// their own, or need what the start lacks (a file, a tool's drag, a path, a plug-in, an image file
// chosen in the dialog) or change nothing with their defaults.
const std::set<UINT> kNotRun = {
    35188, 35189, 35190, 35191, 35192, 35193, 35194,  // the mask pick tool's transform modes
    35945, 35946, 35947, 35948, 35949, 35950, 35951,  // the pick tool's transform modes
    33197, 33198,                                     // Edit as Image, Overlay: the mask's display
    33181, 33180,                                     // Save mask, Load mask: files
    33275, 33276, 33277, 33278,                       // the mask tools' combine modes
    33342, 33339, 33340,                              // object modes of the document's editing
    34679,                                            // Float as Copy: an option
    33109, 33110, 33111, 33112, 33113, 33143,         // Split Channels: documents of their own
    34448,                                            // Duplicate: a document of its own
    38900,                                            // Combine Images: a new image by default
    34449,                                            // Crop to the crop tool's rectangle
    33196,                                            // Stroke Path: needs a path
    33500,                                            // Plug-in Filters
    34337, 34338,                                     // Texture, Displace: an image file
    33184, 34578, 34447,                              // defaults that change nothing
    34581,                                            // Links: texts no script carries
    34685, 34686, 34687,                              // Tool Operations: the current tool's
    33050, 33068,                                     // Undo, Redo: move through the history
    57634,                                            // Copy: the clipboard alone
    33066, 33067,                                     // Replay, Repeat History: play the history
};

// The history's items, which the mode commands run to make the start offer: Undo undoes the
// conversion and Repeat repeats it.
const std::set<UINT> kAfterConversion = {33050, 33065};

// Commands that keep no undo step: Edit Undo undoes the command before them. Select All and
// Deselect All; Mask to Channel and Replace Channel change the channel list alone; Checkpoint
// and its restore empty the lists.
const std::set<UINT> kNoUndoStep = {34573, 34574, 33199, 33770, 33062, 33063};

// Commands whose work in a mode is at fault, left out there until mended: mode, command.
const std::set<std::pair<int, UINT>> kFaults = {};

// Commands whose result the native file gives back otherwise from a start, left out there: start,
// command. Paste of the whole image on the unmasked start: the Copy before it gives the base a
// full mask of its own, so that the base's copy stands as an object, and the native file keeps
// no mask for the base (its image, the document mask and the channels alone), so the base opens
// without one. The full mask hides nothing of the base.
const std::set<std::pair<std::string, UINT>> kFileFaults = {{"PalettedUnmasked", 0xE125}};

class ModeSweep : public MenuSweepTest, public testing::WithParamInterface<int> {
 protected:
  const ModeStart& Mode() const { return kModes[GetParam()]; }

  // The squares with a saved channel and two selected objects with masks of their own, masked
  // when the mode's start is, converted to the mode of `start` (an index of kModes), or left in
  // colour as the start of the case's mode.
  CImageDocument* Open(int start) override {
    DocRecord* record = TestRecord();
    if (kModes[start == COLOUR ? GetParam() : start].masked) SweepMaskMiddle(record);
    SweepAddChannel(record, 7);
    SweepAddObject(record, {30, 40, 42, 30}, 5);
    SweepAddObject(record, {50, 30, 60, 20}, 9);
    DocUpdateCoverage(record, nullptr);
    if (OpenDocWindow(record) != 1) return nullptr;
    Pump();
    if (start == COLOUR) return GetActiveDocument();
    for (UINT id : kModes[start].conversions) {
      g_sweepDialogTicks = 0;
      SendMessageA(g_hwndMain, WM_COMMAND, id, 0);
      WaitIdle();
    }
    CImageDocument* doc = GetActiveDocument();
    EXPECT_TRUE(doc && doc->record->colorMode == kModes[start].mode) << kModes[start].name;
    return doc;
  }

  static std::string MaskLook(DocRecord* record) {
    return record->mask ? std::to_string(SweepHash(ImagePixels(record->mask))) : "none";
  }

  // The commands of the Edit, Image, Effects, Mask and Object pop-ups, with their texts.
  static std::map<UINT, std::string> Commands() { return PopUpCommands({1, 3, 4, 5, 6}); }

  // The enabled state of each command on the start, with the start's area copied to the
  // clipboard for the pastes.
  std::map<UINT, bool> Offered(int start) {
    std::map<UINT, bool> out;
    CImageDocument* doc = OpenFor(0xE125, start);
    EXPECT_TRUE(doc);
    if (!doc) return out;
    for (const auto& [id, text] : Commands()) out[id] = EnabledState(id) == 1;
    Close(doc);
    return out;
  }

  // The commands this sweep runs in the mode: those offered there, less the ones it does not run
  // and the faults.
  std::vector<UINT> RunHere() {
    std::vector<UINT> out;
    for (const auto& [id, offered] : Offered(GetParam()))
      if (offered && !kNotRun.count(id) && !kFaults.count({Mode().mode, id})) out.push_back(id);
    return out;
  }
};

// A command is greyed in the mode where the squares in colour grey it or the mode refuses it,
// and offered where the squares in colour offer it or the mode alone takes it.
TEST_P(ModeSweep, GreysTheCommandsTheModeRefuses) {
  const std::map<UINT, bool> colour = Offered(COLOUR), here = Offered(GetParam());
  const std::map<UINT, std::string> commands = Commands();
  for (const auto& [id, offered] : here) {
    if (kAfterConversion.count(id)) continue;
    const bool expected =
        Mode().offered.count(id) || (colour.at(id) && !Mode().greyed.count(id));
    EXPECT_EQ(offered, expected) << Mode().name << ": " << id << " " << commands.at(id);
  }
}

// The mode commands make the start with the squares' mask, saved channel and objects as they
// were, their pixels converted; and every other command offered keeps the mode, the inks and the
// saved channels (To Channel adds one), and leaves every paletted object showing through the
// document's palette.
TEST_P(ModeSweep, EveryOfferedCommandKeepsTheModeTheChannelsAndThePalette) {
  CImageDocument* colour = Open(COLOUR);
  ASSERT_TRUE(colour);
  const std::string mask = MaskLook(colour->record);
  const std::string channels = SweepChannelsLook(colour->record);
  std::vector<RectL> places;
  for (ObjectNode* n = colour->record->objects->next; n; n = n->next) places.push_back(n->rect);
  Close(colour);
  CImageDocument* start = Open(GetParam());
  ASSERT_TRUE(start);
  EXPECT_EQ(MaskLook(start->record), mask);
  EXPECT_EQ(SweepChannelsLook(start->record), channels);
  std::vector<RectL> converted;
  for (ObjectNode* n = start->record->objects->next; n; n = n->next) converted.push_back(n->rect);
  EXPECT_EQ(converted, places);
  Close(start);

  const std::map<UINT, std::string> commands = Commands();
  for (const UINT id : RunHere()) {
    if (id >= TO_RGB && id <= TO_LAB) continue;
    CImageDocument* doc = OpenFor(id, GetParam());
    ASSERT_TRUE(doc);
    g_sweepDialogTicks = 0;
    SendMessageA(g_hwndMain, WM_COMMAND, id, 0);
    WaitIdle();
    ASSERT_EQ(GetActiveDocument(), doc) << id;
    const DocRecord* record = doc->record;
    const std::string where = std::string(Mode().name) + ": " + std::to_string(id) + " " +
                              commands.at(id);
    EXPECT_EQ(record->colorMode, Mode().mode) << where;
    EXPECT_EQ(record->toneCurves != nullptr, Mode().mode == DOC_MODE_INKS) << where;
    EXPECT_EQ(MaskChannelCount(record), id == 33199 ? 2 : 1) << where;
    for (const ObjectNode* n = record->objects->next; n; n = n->next) {
      if (n->bitmap->type == IMG_PALETTED) {
        EXPECT_EQ(n->bitmap->palette, record->palette) << where;
      }
    }
    Close(doc);
  }
}

// Each command offered records calls that replay on a fresh copy to the same document, palette
// and mode included, or records nothing and has refused with a message (that it left the
// document as it was, the undo sweep sees).
TEST_P(ModeSweep, EveryOfferedCommandReplaysAlikeOrRefusesWithAMessage) {
  const std::map<UINT, std::string> commands = Commands();
  for (const UINT id : RunHere()) {
    g_boxes.clear();
    const std::string wrong = Sweep(id, GetParam());
    const bool refused = wrong.rfind("no call recorded [", 0) == 0;
    if (!refused) {
      EXPECT_EQ(wrong, "") << Mode().name << ": " << id << " " << commands.at(id);
    }
  }
}

// Each command offered undoes to the document as it was and redoes to the document it made,
// every channel, palette, mask and object, twice over.
TEST_P(ModeSweep, EveryOfferedCommandUndoesAndRedoesExactly) {
  const std::map<UINT, std::string> commands = Commands();
  for (const UINT id : RunHere()) {
    if (kNoUndoStep.count(id)) continue;
    g_boxes.clear();
    EXPECT_EQ(UndoSweep(id, GetParam(), false), "") << Mode().name << ": " << id << " "
                                                     << commands.at(id);
  }
}

// What each command offered leaves is saved in the native format and opened again as it was.
TEST_P(ModeSweep, WhatEachOfferedCommandLeavesComesBackFromTheNativeFile) {
  const std::map<UINT, std::string> commands = Commands();
  for (const UINT id : RunHere()) {
    if (kNotInFile.count(id) || kFileFaults.count({Mode().name, id})) continue;
    g_boxes.clear();
    EXPECT_EQ(SaveAndOpen(id, GetParam()), "") << Mode().name << ": " << id << " "
                                               << commands.at(id);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeSweep, testing::Range(0, int(std::size(kModes))),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(kModes[info.param].name);
                         });

}  // namespace
