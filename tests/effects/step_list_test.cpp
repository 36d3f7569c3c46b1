// The step-list effects: the list's operations (also out of memory), the replay of one, two and
// three steps through the scratch image equal to their descriptors run in turn, the values a
// kind derives, a kind that applies nothing, the settings held on load, the reset, the recorded
// call, runs over the whole image, and a Do through a document mask with Undo and Redo.
#include <functional>
#include <string>
#include <vector>

#include "automation/dispatch_ids.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "document/docclass/image_document.h"
#include "effects/effect_strings.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/gaussian.h"
#include "effects/engine/table3x3.h"
#include "effects/engine/window_filter.h"
#include "effects/step_list_effect.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "tests/effects/effect_fixture.h"
#include "tests/foundation/memory/memory_ceiling.h"

namespace fx_test {
namespace {

class StepList : public EffectTest {};

std::vector<int> Kinds(const CStepListEffectCommand& c) {
  std::vector<int> out;
  for (const StepNode* n = c.stepHead; n; n = n->next) out.push_back(n->kind);
  return out;
}

TEST_F(StepList, StepsAreAddedAndUndoneNewestFirst) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 20, 20);
  CStepEffect12174 c(doc);
  c.UndoStep();  // nothing to undo
  EXPECT_EQ(c.stepHead, nullptr);
  c.stepValueA = 30;
  c.AddStep(4);
  c.UndoStep();
  EXPECT_EQ(c.stepHead, nullptr);
  EXPECT_EQ(c.stepNewest, nullptr);
  c.AddStep(3);
  c.AddStep(9);
  c.AddStep(12);
  c.UndoStep();
  EXPECT_EQ(Kinds(c), (std::vector<int>{3, 9}));
  EXPECT_EQ(c.stepNewest->kind, 9);
  EXPECT_EQ(c.stepHead->a, 30);
  {
    MemoryCeiling ceiling;
    ceiling.Take({4096, 1024, 256, 64, 16});
    c.AddStep(1);
  }
  EXPECT_EQ(Kinds(c), (std::vector<int>{3, 9}));
  Close(doc);
}

// The source over its whole rect into a new image through the descriptors one after another.
ImagePtr RunInTurn(ImageHeader* source, const std::vector<EffectDesc*>& descs) {
  ImagePtr now = CopyOfImage(source);
  RectL all;
  RectOfImage(&all, source);
  for (EffectDesc* d : descs) {
    ImagePtr next = CopyOfImage(now.get());
    EXPECT_EQ(FxRun(next.get(), now.get(), &all, &all, &all, d, nullptr), FX_DONE);
    FxFree(d);
    now = std::move(next);
  }
  return now;
}

TEST_F(StepList, TheStepsRunInTurnAndEndInTheDestination) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 90, 70, 4);
  ImagePtr source = CopyOfBase(doc);
  const int32_t type = source->type;
  RectL all;
  RectOfImage(&all, source.get());
  struct Case {
    const char* what;
    std::vector<std::vector<int32_t>> steps;  // kind, a, b
    std::function<std::vector<EffectDesc*>()> descs;
  };
  const Case cases[] = {
      {"one", {{3, 60, 0}}, [&] { return std::vector<EffectDesc*>{FxMakeBlur3(type, 60)}; }},
      {"two", {{4, 9, 0}, {10, 41, 0}},
       [&] {
         return std::vector<EffectDesc*>{FxMakeGaussianBlur(type, 4), FxMakeRectBlur(type, 3, 3)};
       }},
      {"three: half at least 1, radius at most 20", {{4, 1, 0}, {13, 0, 150}, {15, 70, 0}},
       [&] {
         return std::vector<EffectDesc*>{FxMakeGaussianBlur(type, 1), FxMakeMedian(type, 20),
                                         FxMakeLocalContrast(type, 70)};
       }},
  };
  for (const Case& c : cases) {
    CStepEffect12175 command(doc);
    for (const auto& s : c.steps) {
      command.stepValueA = s[1];
      command.stepValueB = s[2];
      command.AddStep(s[0]);
    }
    ImagePtr out = CopyOfImage(source.get());
    EffectTarget target = {source.get(), all, all, all, out.get(), all, {}, 0, {}, 0};
    EXPECT_EQ(command.ApplyToTarget(nullptr, &target), EFFECT_DONE) << c.what;
    EXPECT_EQ(cmd_test::ImageHash(out.get()),
              cmd_test::ImageHash(RunInTurn(source.get(), c.descs()).get()))
        << c.what;
  }
  // No step copies the source; kind 5 applies nothing and fails.
  CStepEffect12175 none(doc);
  ImagePtr out = CopyOfImage(source.get());
  SetLevels(out.get(), all, 0);
  EffectTarget target = {source.get(), all, all, all, out.get(), all, {}, 0, {}, 0};
  EXPECT_EQ(none.ApplyToTarget(nullptr, &target), EFFECT_DONE);
  EXPECT_EQ(cmd_test::ImageHash(out.get()), cmd_test::ImageHash(source.get()));
  EXPECT_EQ(none.ApplyStep(nullptr, out.get(), all, source.get(), all, 5, 10, 10, 0),
            EFFECT_FAILED);
  Close(doc);
}

TEST_F(StepList, SettingsResetAndRecording) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30, 2);
  const std::string section = ResLoadString(FX_STR_SECTION);
  for (const UINT key : {2559u, 2561u, 2563u}) IniSetInt(section.c_str(), ResLoadString(key), 400);
  CStepEffect12173 first(doc);
  CStepEffect12174 second(doc);
  CStepEffect12175 third(doc);
  first.LoadSettings();
  second.LoadSettings();
  third.LoadSettings();
  EXPECT_EQ((std::vector<int>{first.stepValueB, second.stepValueB, third.stepValueB}),
            (std::vector<int>{360, 100, 100}));

  CStepEffect12175 reset(doc);
  EXPECT_FALSE(reset.ResetDefaults());
  reset.AddStep(2);
  EXPECT_TRUE(reset.ResetDefaults());
  EXPECT_EQ(reset.stepHead, nullptr);
  EXPECT_EQ((std::vector<int>{reset.stepValueA, reset.stepValueB}), (std::vector<int>{10, 50}));

  auto* recorded = new CStepEffect12173(doc);
  recorded->AddStep(1);
  ASSERT_EQ(recorded->Run(RUN_COMMIT), 1);
  EXPECT_EQ(HistoryIds(doc), std::to_string(AUTO_ID_STEP_EFFECT_12173));
  EXPECT_EQ(NewestArguments(doc), (std::vector<int>{1, 10, 0}));  // the step: kind, A, B
  Close(doc);
}

// Over the whole of a lone base the first step reads the composite itself, and the second run
// writes over the pixels the first kept for undo.
TEST_F(StepList, RunsInARowOverTheWholeImageEqualTheStepsInTurn) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 120, 90, 6);
  ImagePtr want = CopyOfBase(doc);
  for (int run = 0; run < 2; ++run) {
    auto* command = new CStepEffect12174(doc);
    command->stepValueA = 80;
    command->AddStep(3);
    command->AddStep(16);
    ASSERT_EQ(command->Run(RUN_COMMIT), 1) << run;
    want = RunInTurn(want.get(), {FxMakeBlur3(IMG_RGB24, 80), FxMakeLineContrast(IMG_RGB24, 80)});
    EXPECT_EQ(cmd_test::ImageHash(doc->record->objects->bitmap), cmd_test::ImageHash(want.get()))
        << run;
  }
  Close(doc);
}

TEST_F(StepList, ADoChangesTheMaskedPixelsAndUndoes) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 120, 90, 6);
  const RectL area = {15, 70, 100, 20};
  SetDocumentMask(doc, area);
  ImagePtr before = CopyOfBase(doc);
  ImageHeader* base = doc->record->objects->bitmap;
  auto* command = new CStepEffect12174(doc);
  command->stepValueA = 80;
  command->AddStep(3);
  command->AddStep(16);
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  // Outside the mask nothing changed; inside, the steps in turn over a copy of the area.
  const int32_t w = RectWidth(area), h = RectHeight(area);
  ImagePtr copy(CreateImageLike(before.get(), w, h));
  ASSERT_TRUE(ImgComposite(nullptr, copy.get(), 0, 0, w, h, nullptr, before.get(), area.x0,
                           area.bottom, w, h, nullptr, 0));
  ImagePtr second =
      RunInTurn(copy.get(), {FxMakeBlur3(IMG_RGB24, 80), FxMakeLineContrast(IMG_RGB24, 80)});
  ImagePtr want = CopyOfImage(before.get());
  ASSERT_TRUE(ImgComposite(nullptr, want.get(), area.x0, area.bottom, w, h, nullptr,
                           second.get(), 0, 0, w, h, nullptr, 0));
  EXPECT_EQ(BytesDiffering(base, want.get(), before.get(), {area}), 0);
  const uint64_t after = cmd_test::ImageHash(base);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(cmd_test::ImageHash(base), cmd_test::ImageHash(before.get()));
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(cmd_test::ImageHash(base), after);

  // A step that applies nothing fails the run and leaves the document.
  auto* failing = new CStepEffect12174(doc);
  failing->AddStep(3);
  failing->AddStep(5);
  ASSERT_EQ(failing->Run(RUN_COMMIT), 0);
  delete failing;  // a failed run leaves its object to whoever ran it
  EXPECT_EQ(cmd_test::ImageHash(base), after);
  Close(doc);
}

}  // namespace
}  // namespace fx_test
