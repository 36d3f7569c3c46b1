// The messages that refuse or accompany a run: palette images with a mask or locked objects,
// the notice of several editable objects and its setting, the empty active object, the work
// mask that cannot be made, undo data that cannot be kept, and the block repeat on a masked or
// locked background.
#include <string>

#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/effect_strings.h"
#include "effects/linked_block_effects.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "tests/effects/effect_fixture.h"
#include "tests/foundation/memory/memory_ceiling.h"

namespace fx_test {
namespace {

// Shared ground for the cases below: each builds a small document, puts a command through Prepare,
// AskParameters or Run, then compares what came back with the messages recorded on the way.
class RunMessages : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    // Stands in for the parameter dialog and accepts at once, so an interactive case that is
    // refused owes it to the command's own checks and not to a cancelled dialog.
    Dialog() = [](CEffectCommand*, UINT) { return FX_DIALOG_OK; };
  }
  // An interactive run's ask: its answer.
  static bool Ask(CEffectCommand* command) { return command->AskParameters(); }
};

// Both ways into a run meet the same document states. The palette refusals and the notice appear
// only when interactive, while the empty object warns by script too. A script run on a masked
// palette image is therefore refused with no message at all.
TEST_F(RunMessages, OfTheRunProtocol) {
  enum Setup { PALETTE_MASKED, PALETTE_LOCKED, TWO_EDITABLE, TWO_EDITABLE_SILENCED, EMPTY_OBJECT };
  struct Case {
    const char* what;
    Setup setup;
    // Chooses the entry point: AskParameters when true, Prepare when false.
    bool interactive;
    bool accepted;
    // One letter for each message expected, in order; empty when the run must stay silent.
    std::string kinds;
    // The string id of the expected message, or 0 when there is none to look up.
    UINT shown;
  };
  const Case cases[] = {
      {"palette with a mask", PALETTE_MASKED, true, false, "w", FX_STR_PALETTE_MASKED},
      {"palette with a mask, by script", PALETTE_MASKED, false, false, "", 0},
      {"palette with a locked object", PALETTE_LOCKED, true, false, "w", FX_STR_PALETTE_LOCKED},
      {"two editable objects", TWO_EDITABLE, true, true, "n", FX_STR_SEVERAL_OBJECTS},
      {"two editable objects, silenced", TWO_EDITABLE_SILENCED, true, true, "", 0},
      {"two editable objects, by script", TWO_EDITABLE, false, true, "", 0},
      {"empty active object", EMPTY_OBJECT, true, false, "w", FX_STR_EMPTY_OBJECT},
      {"empty active object, by script", EMPTY_OBJECT, false, false, "w", FX_STR_EMPTY_OBJECT},
  };
  const std::string section = ResLoadString(FX_STR_NOTICE_SECTION);
  const std::string key = ResLoadString(FX_STR_NOTICE_KEY);
  for (const Case& c : cases) {
    Messages().clear();
    // Written for every case, so the silenced row's 0 cannot carry over into the script row after
    // it.
    IniSetInt(section.c_str(), key.c_str(), c.setup == TWO_EDITABLE_SILENCED ? 0 : 1);
    const bool palette = c.setup == PALETTE_MASKED || c.setup == PALETTE_LOCKED;
    CImageDocument* doc = NewImageDocument(palette ? IMG_PAL8_STD : IMG_RGB24, 60, 50);
    DocRecord* record = doc->record;
    switch (c.setup) {
      case PALETTE_MASKED:
        SetDocumentMask(doc, {10, 30, 30, 10});
        break;
      case PALETTE_LOCKED:
        AddRandomObject(record, {5, 20, 20, 5}, 3, false)->editable = 0;
        break;
      case TWO_EDITABLE:
      case TWO_EDITABLE_SILENCED:
        // The background stays editable, so this object makes two.
        AddRandomObject(record, {5, 20, 20, 5}, 3, false);
        break;
      case EMPTY_OBJECT: {
        doc->objectModeFlags = DOC_OBJECTS_WHOLE;
        // With the background locked, the new object is the one left to edit.
        record->objects->editable = 0;
        ObjectNode* node = AddRandomObject(record, {5, 20, 20, 5}, 3, true);
        // The object spans 5 to 20 both ways, edges included, which is 16 pixels; 0 to 15 in its
        // own coordinates therefore empties the whole mask.
        SetLevels(node->nodeMask, {0, 15, 15, 0}, 0);
        break;
      }
    }
    CProbeInPlace command(doc);
    const bool accepted = c.interactive ? Ask(&command) : command.Prepare();
    EXPECT_EQ(accepted, c.accepted) << c.what;
    EXPECT_EQ(Kinds(), c.kinds) << c.what;
    // Rows with an id also have a non-empty kinds, so reading its first letter is in range.
    if (c.shown) {
      EXPECT_TRUE(Shown(c.kinds[0] == 'n' ? NOTICE : WARNING, c.shown)) << c.what;
    }
  }
}

TEST_F(RunMessages, AWorkMaskThatCannotBeMadeIsReportedThenRefused) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 600, 500);
  DocRecord* record = doc->record;
  record->objects->editable = 0;
  AddRandomObject(record, {10, 400, 400, 10}, 3, false);
  AddRandomObject(record, {100, 480, 580, 100}, 4, false);
  CProbeMasked command(doc);
  bool prepared;
  {
    // The ceiling lasts for the Prepare call alone; the result is declared outside the block so
    // that the checks come after it has gone.
    MemoryCeiling ceiling;
    ceiling.Take({4096, 1024, 256, 64, 16});
    prepared = command.Prepare();
  }
  EXPECT_FALSE(prepared);
  // The order counts: the failure report comes first, then the warning that refuses the run.
  EXPECT_EQ(Kinds(), "rw");
  EXPECT_TRUE(Reported(1000));
  EXPECT_TRUE(Shown(WARNING, FX_STR_NO_WORK_MASK));
  EXPECT_EQ(command.workMask, nullptr);
}

TEST_F(RunMessages, UndoDataNotKeptEndsTheRunBeforeAnyPixelChanges) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 60, 50);
  const uint64_t before = cmd_test::ImageHash(doc->record->objects->bitmap);
  auto* command = new CProbeInPlace(doc);
  command->failUndo = true;
  EXPECT_EQ(command->Run(RUN_COMMIT), 0);
  // The command is still read after Run returns, so the test keeps ownership and deletes it at the
  // end.
  EXPECT_EQ(command->result, 0);
  EXPECT_TRUE(Shown(WARNING, 5201));
  EXPECT_EQ(Probe().blocks, 0);  // no descriptor ran
  EXPECT_EQ(Probe().made, 0);
  EXPECT_EQ(cmd_test::ImageHash(doc->record->objects->bitmap), before);
  EXPECT_EQ(doc->GetUndoTop(), nullptr);
  delete command;
}

TEST_F(RunMessages, BlockRepeatRefusesAMaskedOrLockedBackground) {
  // The first pass masks the document; the second locks the background and adds another object
  // beside it.
  for (const bool masked : {true, false}) {
    Messages().clear();
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 60, 50);
    if (masked) {
      SetDocumentMask(doc, {10, 30, 30, 10});
    } else {
      doc->record->objects->editable = 0;
      AddRandomObject(doc->record, {5, 20, 20, 5}, 3, false);
    }
    const uint64_t before = cmd_test::ImageHash(doc->record->objects->bitmap);
    auto* command = new CEffect12135(doc);
    EXPECT_EQ(command->Run(RUN_INTERACTIVE | RUN_COMMIT), 0) << masked;
    EXPECT_EQ(Kinds(), "f") << masked;
    EXPECT_EQ(cmd_test::ImageHash(doc->record->objects->bitmap), before) << masked;
    EXPECT_EQ(doc->GetUndoTop(), nullptr);
    delete command;
  }
}

}  // namespace
}  // namespace fx_test

namespace fx_test {
namespace {

TEST_F(RunMessages, AHandedOverCompositeModeServesOneAsk) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  doc->record->compositeScope = 0;
  g_effectSwitchComposite = 5;
  CProbeMasked first(doc);
  // This ask uses up the handed-over value: 5 becomes mode 1 and the global returns to -1, so the
  // second command, asked on the same document, gets mode 0.
  ASSERT_TRUE(first.AskParameters());
  EXPECT_EQ(first.compositeMode, 1);
  EXPECT_EQ(g_effectSwitchComposite, -1);
  CProbeMasked second(doc);
  ASSERT_TRUE(second.AskParameters());
  EXPECT_EQ(second.compositeMode, 0);
}

}  // namespace
}  // namespace fx_test
