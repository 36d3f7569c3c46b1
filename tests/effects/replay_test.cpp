// The effects replay from their recorded calls through the automation server: every class run on
// one document, its history played on another, records the same calls and makes the same pixels,
// also through a mask, which it keeps to and whose Undo and Redo are byte for byte, from the
// background alone, with a selected object and in object mode; an argument a call leaves out
// keeps the effect's own value; the rows' errors without a document, for a kernel index out of
// range, and for a cancelled ask; window filters given values past their ranges make the pixels
// of the ends; a script of random effects recorded without their seeds.
#include <string>
#include <vector>

#include "automation/auto_errors.h"
#include "automation/auto_methods.h"
#include "automation/command_history.h"
#include "automation/dispatch_ids.h"
#include "automation/script_header.h"
#include "automation/script_run.h"
#include "automation/script_text.h"
#include "document/doc_types.h"
#include "document/object_node.h"
#include "effects/step_list_effect.h"
#include "tests/effects/effect_fixture.h"
#include "tests/effects/effect_row_cases.h"

namespace fx_test {
namespace {

class Replay : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    server_ = AutoServerCreate();
    ASSERT_NE(server_, nullptr);
    server_->SetExternal(0);
  }
  void TearDown() override {
    server_->GetIDispatch(FALSE)->Release();
    EffectTest::TearDown();
  }
  int Call(DISPID id, const std::vector<int32_t>& values) {
    return cmd_test::CallMethod(server_, id, values);
  }

  CAutomationServer* server_ = nullptr;
};

TEST_F(Replay, EveryRowRecordsAndMakesWhatTheCommandDid) {
  for (const EffectRowCase& c : EffectRowCases()) {
    CImageDocument* original = NewImageDocument(IMG_RGB24, 120, 90, 8);
    CImageDocument* replayed = NewImageDocument(IMG_RGB24, 120, 90, 8);
    ASSERT_EQ(c.make(original)->Run(RUN_COMMIT), 1) << c.what;
    EXPECT_EQ(ReplayHistory(original, replayed), 0) << c.what;
    EXPECT_EQ(HistoryIds(replayed), HistoryIds(original)) << c.what;
    EXPECT_EQ(NewestArguments(replayed), NewestArguments(original)) << c.what;
    EXPECT_EQ(cmd_test::ImageHash(replayed->record->objects->bitmap),
              cmd_test::ImageHash(original->record->objects->bitmap))
        << c.what;
    Close(original);
    Close(replayed);
  }
}

// Through a rectangle mask whose edges cut tiles, each effect changes nothing outside it, Undo
// and Redo give back the bytes before and after twice over, and its history replayed on a
// second such document makes the same pixels: over the base alone, over the base with a
// selected object (both edited, each keeping its own pixels), and in object mode, where the
// object alone is edited and the base stays as it was.
TEST_F(Replay, EveryRowThroughAMaskStaysInsideItUndoesRedoesAndReplays) {
  enum Start { BASE, SELECTED_OBJECT, OBJECT_MODE };
  const RectL area = {37, 230, 261, 41};
  const auto open = [&](Start start) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 300, 260, 8);
    SetDocumentMask(doc, area);
    if (start != BASE) AddRandomObject(doc->record, {60, 200, 220, 70}, 9, true);
    if (start == OBJECT_MODE) {
      doc->objectModeFlags = DOC_OBJECTS_WHOLE;
      doc->record->objects->editable = 0;
    }
    return doc;
  };
  for (const Start start : {BASE, SELECTED_OBJECT, OBJECT_MODE}) {
    for (const EffectRowCase& c : EffectRowCases()) {
      const std::string what = std::string(c.what) + " from start " + std::to_string(start);
      CImageDocument* original = open(start);
      CImageDocument* replayed = open(start);
      const ImagePtr before = CopyOfBase(original);
      const std::string nodesBefore = NodeHashes(original);
      ASSERT_EQ(c.make(original)->Run(RUN_COMMIT), 1) << what;
      const ImagePtr after = CopyOfBase(original);
      const std::string nodesAfter = NodeHashes(original);
      EXPECT_NE(nodesAfter, nodesBefore) << what;
      if (start == OBJECT_MODE) {
        EXPECT_EQ(BytesDiffering(after.get(), before.get(), before.get(), {}), 0) << what;
      } else {
        EXPECT_NE(BytesDiffering(after.get(), before.get(), before.get(), {}), 0) << what;
        EXPECT_EQ(BytesDiffering(after.get(), after.get(), before.get(), {area}), 0) << what;
      }
      for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(original->Undo(), 1) << what;
        EXPECT_EQ(NodeHashes(original), nodesBefore) << what << " undone " << round;
        ASSERT_EQ(original->Redo(), 1) << what;
        EXPECT_EQ(NodeHashes(original), nodesAfter) << what << " redone " << round;
      }
      EXPECT_EQ(ReplayHistory(original, replayed), 0) << what;
      EXPECT_EQ(NodeHashes(replayed), nodesAfter) << what;
      Close(original);
      Close(replayed);
    }
  }
}

TEST_F(Replay, AnArgumentLeftOutKeepsTheEffectsOwnValue) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30, 8);
  server_->SetDocument(doc);
  EXPECT_EQ(Call(AUTO_ID_WINDOW_EFFECT_12151, {3}), 0);
  EXPECT_EQ(NewestArguments(doc), (std::vector<int>{3, 100}));  // the strength as constructed
}

// The window filters take a script's values as they come, and the filters hold them to their
// ranges: a strength or radius past an end makes the pixels of that end.
TEST_F(Replay, WindowFiltersRunValuesPastTheirRangesAtTheirEnds) {
  struct Case {
    DISPID id;
    std::vector<int32_t> given, ends;
  };
  const Case cases[] = {
      {AUTO_ID_WINDOW_EFFECT_12151, {-5, 1000}, {1, 100}},  // radius, strength
      {AUTO_ID_WINDOW_EFFECT_12146, {50, 500}, {20, 100}},
      {AUTO_ID_WINDOW_EFFECT_12153, {-10, 40}, {0, 20}},  // threshold, radius
      {AUTO_ID_WINDOW_EFFECT_12150, {150}, {100}},
  };
  for (const Case& c : cases) {
    CImageDocument* given = NewImageDocument(IMG_RGB24, 40, 30, 8);
    CImageDocument* ends = NewImageDocument(IMG_RGB24, 40, 30, 8);
    const uint64_t before = cmd_test::ImageHash(ends->record->objects->bitmap);
    server_->SetDocument(given);
    EXPECT_EQ(Call(c.id, c.given), 0) << c.id;
    server_->SetDocument(ends);
    EXPECT_EQ(Call(c.id, c.ends), 0) << c.id;
    EXPECT_NE(cmd_test::ImageHash(ends->record->objects->bitmap), before) << c.id;
    EXPECT_EQ(cmd_test::ImageHash(given->record->objects->bitmap),
              cmd_test::ImageHash(ends->record->objects->bitmap))
        << c.id;
    server_->SetDocument(nullptr);
    Close(given);
    Close(ends);
  }
}

// The effects that draw at random record their seed after their values. A script recorded
// without the seeds still reads and plays, each call on a seed of its new command's own, and
// records the seed it ran with, so that its history replays to the same pixels.
TEST_F(Replay, AScriptOfRandomEffectsWithoutTheirSeedsStillReadsAndPlays) {
  const std::string text =
      "Script \"Limner Commands\"\n"
      "\t.Noise 40, 60, 0, 1\n"
      "\t.Effect12126 4, 2\n"
      "\t.Effect12133 7, 5, 80, 1\n"
      "\t.Effect12119 30, 70\n"
      "\t.Effect12130 30, 60, 135\n"
      "End Script Text\n";
  const std::vector<std::vector<int>> values = {
      {40, 60, 0, 1}, {4, 2}, {7, 5, 80, 1}, {30, 70}, {30, 60, 135}};
  CCommandHistory script(AutoMethodTypeInfo(), SCRIPT_NAME);
  ScriptTextError error;
  ASSERT_TRUE(ScriptReadText(&script, AutoMethodTypeInfo(), text, &script.GetList(), &error))
      << error.what.GetString();
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 120, 90, 8);
  const uint64_t before = cmd_test::ImageHash(doc->record->objects->bitmap);
  ReplayFailure failure;
  ASSERT_TRUE(AutoPlayList(script, doc, nullptr, AUTO_REPLAY_STOP_AT_FAILURE, &failure));
  EXPECT_NE(cmd_test::ImageHash(doc->record->objects->bitmap), before);
  ASSERT_EQ(doc->history->GetCount(), INT_PTR(values.size()));
  for (size_t i = 0; i < values.size(); ++i) {
    std::vector<int> recorded = Arguments(doc, INT_PTR(i));
    ASSERT_EQ(recorded.size(), values[i].size() + 1) << i;
    recorded.pop_back();  // the seed
    EXPECT_EQ(recorded, values[i]) << i;
  }
  CImageDocument* replayed = NewImageDocument(IMG_RGB24, 120, 90, 8);
  EXPECT_EQ(ReplayHistory(doc, replayed), 0);
  EXPECT_EQ(cmd_test::ImageHash(replayed->record->objects->bitmap),
            cmd_test::ImageHash(doc->record->objects->bitmap));
  Close(doc);
  Close(replayed);
}

TEST_F(Replay, TheRowsRefuseWhatTheyCannotRun) {
  // Without a document every effect refuses; the kernel's staging calls need none.
  for (const EffectRowCase& c : EffectRowCases()) {
    EXPECT_EQ(Call(c.ids.back(), {}), AUTO_ERROR_NO_DOCUMENT) << c.what;
  }
  const int32_t* kernel = server_->KernelBlock();
  EXPECT_EQ(Call(AUTO_ID_USER_KERNEL_BEGIN, {5, 7}), 0);
  EXPECT_EQ(kernel[25], 5);
  EXPECT_EQ(kernel[26], 7);
  EXPECT_EQ(Call(AUTO_ID_USER_KERNEL_ENTRY, {24, 3}), 0);
  EXPECT_EQ(kernel[24], 3);
  for (const std::vector<int32_t>& refused :
       {std::vector<int32_t>{-1, 3}, std::vector<int32_t>{25, 3}, std::vector<int32_t>{}}) {
    EXPECT_EQ(Call(AUTO_ID_USER_KERNEL_ENTRY, refused), AUTO_ERROR_REFUSED) << refused.size();
  }
  EXPECT_EQ(kernel[25], 5);  // the divisor stays

  // The edge lines ask for what a script left out; a cancel leaves no command.
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30, 8);
  server_->SetDocument(doc);
  Dialog() = [](CEffectCommand*, UINT) { return FX_DIALOG_CANCEL; };
  EXPECT_EQ(Call(AUTO_ID_TABLE_EFFECT_12136, {5}), AUTO_ERROR_REFUSED);
  EXPECT_EQ(doc->GetUndoTop(), nullptr);
  UINT asked = 0;
  Dialog() = [&](CEffectCommand*, UINT id) {
    asked = id;
    return FX_DIALOG_OK;
  };
  EXPECT_EQ(Call(AUTO_ID_TABLE_EFFECT_12136, {5}), 0);
  EXPECT_EQ(asked, 12136u);
  EXPECT_NE(doc->GetUndoTop(), nullptr);
}

// A list longer than one call takes goes into calls of five steps; played in turn they make the
// pixels of the one command. A kind the steps do not know is refused before anything runs.
TEST_F(Replay, StepListsReplayWhateverTheirLength) {
  CImageDocument* original = NewImageDocument(IMG_RGB24, 120, 90, 8);
  CImageDocument* replayed = NewImageDocument(IMG_RGB24, 120, 90, 8);
  auto* command = new CStepEffect12174(original);
  for (int i = 0; i < 7; ++i) {
    command->stepValueA = 20 + 10 * i;
    command->stepValueB = 10 + i;
    command->AddStep(i % 2 ? 9 : 12);
  }
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  EXPECT_EQ(ReplayHistory(original, replayed), 0);
  EXPECT_EQ(HistoryIds(replayed), "280 280");
  EXPECT_EQ(NewestArguments(replayed), (std::vector<int>{9, 70, 15, 12, 80, 16}));
  EXPECT_EQ(cmd_test::ImageHash(replayed->record->objects->bitmap),
            cmd_test::ImageHash(original->record->objects->bitmap));

  server_->SetDocument(replayed);
  for (const int32_t kind : {-1, FX_STEP_KIND_LAST + 1})
    EXPECT_EQ(Call(AUTO_ID_STEP_EFFECT_12173, {3, 40, 0, kind, 10, 0}), AUTO_ERROR_REFUSED) << kind;
  EXPECT_EQ(HistoryIds(replayed), "280 280");
  Close(original);
  Close(replayed);
}

// Noise steps draw from the command's seed, which a call that holds one records after its
// steps, so that the call replays to the same pixels; a call without the seed still plays, on
// a seed of its own, and records that.
TEST_F(Replay, StepListsWithNoiseReplayToTheSamePixels) {
  CImageDocument* original = NewImageDocument(IMG_RGB24, 120, 90, 8);
  CImageDocument* replayed = NewImageDocument(IMG_RGB24, 120, 90, 8);
  auto* command = new CStepEffect12174(original);
  command->stepValueA = 30;
  command->stepValueB = 50;
  for (const int32_t kind : {6, 9, 8}) command->AddStep(kind);
  const int32_t seed = int32_t(command->seed);
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  EXPECT_EQ(NewestArguments(original), (std::vector<int>{6, 30, 50, 9, 30, 50, 8, 30, 50, seed}));
  EXPECT_EQ(ReplayHistory(original, replayed), 0);
  EXPECT_EQ(cmd_test::ImageHash(replayed->record->objects->bitmap),
            cmd_test::ImageHash(original->record->objects->bitmap));

  server_->SetDocument(replayed);
  EXPECT_EQ(Call(AUTO_ID_STEP_EFFECT_12174, {6, 30, 50}), 0);
  const std::vector<int> recorded = NewestArguments(replayed);
  ASSERT_EQ(recorded.size(), 4u);
  CImageDocument* again = NewImageDocument(IMG_RGB24, 120, 90, 8);
  server_->SetDocument(again);
  EXPECT_EQ(Call(AUTO_ID_STEP_EFFECT_12174, recorded), 0);
  EXPECT_EQ(NewestArguments(again), recorded);
  CImageDocument* plain = NewImageDocument(IMG_RGB24, 120, 90, 8);
  auto* same = new CStepEffect12174(plain);
  same->seed = uint32_t(recorded.back());
  same->stepValueA = 30;
  same->stepValueB = 50;
  same->AddStep(6);
  ASSERT_EQ(same->Run(RUN_COMMIT), 1);
  EXPECT_EQ(cmd_test::ImageHash(again->record->objects->bitmap),
            cmd_test::ImageHash(plain->record->objects->bitmap));
  Close(original);
  Close(replayed);
  Close(again);
  Close(plain);
}

// A list longer than one call with noise among its later steps records its seed with each call
// that holds noise, so that the calls, written as a script and played in turn, make the pixels
// of the one command: noise as the fifth step fills a call with five steps and the seed, as the
// sixth it goes alone into the second call, and in both calls each carries the seed.
TEST_F(Replay, LongStepListsWithNoiseInLaterStepsReplayToTheSamePixels) {
  const std::vector<std::vector<int32_t>> lists = {
      {12, 9, 3, 15, 6, 9},
      {12, 9, 3, 15, 9, 7},
      {6, 9, 3, 15, 12, 9, 8},
      {12, 9, 3, 15, 9, 12, 3, 4, 9, 12, 8},
  };
  for (const std::vector<int32_t>& kinds : lists) {
    std::string what = "kinds";
    for (const int32_t kind : kinds) what += " " + std::to_string(kind);
    CImageDocument* original = NewImageDocument(IMG_RGB24, 120, 90, 8);
    CImageDocument* replayed = NewImageDocument(IMG_RGB24, 120, 90, 8);
    auto* command = new CStepEffect12174(original);
    command->stepValueA = 30;
    command->stepValueB = 50;
    for (const int32_t kind : kinds) command->AddStep(kind);
    ASSERT_EQ(command->Run(RUN_COMMIT), 1) << what;
    const int calls = int(kinds.size() + FX_STEPS_PER_CALL - 1) / FX_STEPS_PER_CALL;
    EXPECT_EQ(original->history->GetCount(), calls) << what;
    // Played as a batch plays it: the history written as a script and read back.
    std::string text;
    ScriptWriteText(original->history, &text, nullptr);
    CCommandHistory script(AutoMethodTypeInfo(), SCRIPT_NAME);
    ScriptTextError error;
    ASSERT_TRUE(ScriptReadText(&script, AutoMethodTypeInfo(), text, &script.GetList(), &error))
        << error.what.GetString();
    ReplayFailure failure;
    EXPECT_TRUE(AutoPlayList(script, replayed, nullptr, AUTO_REPLAY_STOP_AT_FAILURE, &failure))
        << what;
    EXPECT_EQ(HistoryIds(replayed), HistoryIds(original)) << what;
    EXPECT_EQ(cmd_test::ImageHash(replayed->record->objects->bitmap),
              cmd_test::ImageHash(original->record->objects->bitmap))
        << what;
    Close(original);
    Close(replayed);
  }
}

}  // namespace
}  // namespace fx_test
