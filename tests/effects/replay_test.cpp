// The effects replay from their recorded calls: through the method rows every class run on one
// document, its history played on another, records the same calls and makes the same pixels;
// the rows' errors without a document, for a kernel index out of range, and for a cancelled ask.
#include <functional>
#include <string>
#include <vector>

#include "effects/linked_block_effects.h"
#include "effects/table_effects.h"
#include "effects/user_kernel_effect.h"
#include "effects/window_effects.h"
#include "tests/effects/effect_fixture.h"

namespace fx_test {
namespace {

class Replay : public EffectTest {};

template <class Effect>
CEffectCommand* Set(CImageDocument* doc, std::vector<int32_t> p) {
  auto* command = new Effect(doc);
  for (size_t i = 0; i < p.size(); ++i) command->param[i] = p[i];
  return command;
}

template <class Effect>
CEffectCommand* Sized(CImageDocument* doc, int32_t h, int32_t v) {
  auto* command = new Effect(doc);
  command->horizontal = h;
  command->vertical = v;
  return command;
}

TEST_F(Replay, EveryRowRecordsAndMakesWhatTheCommandDid) {
  using Make = std::function<CEffectCommand*(CImageDocument*)>;
  const Make makes[] = {
      [](CImageDocument* d) { return Set<CWindowEffect12146>(d, {70, 2}); },
      [](CImageDocument* d) { return Set<CWindowEffect12147>(d, {60, 2}); },
      [](CImageDocument* d) { return Set<CWindowEffect12148>(d, {40, 3}); },
      [](CImageDocument* d) { return Set<CWindowEffect12149>(d, {2}); },
      [](CImageDocument* d) { return Set<CWindowEffect12150>(d, {80}); },
      [](CImageDocument* d) { return Set<CWindowEffect12151>(d, {70, 3}); },
      [](CImageDocument* d) { return Set<CWindowEffect12152>(d, {50, 2}); },
      [](CImageDocument* d) { return Set<CWindowEffect12153>(d, {30, 2}); },
      [](CImageDocument* d) { return Set<CWindowEffect12154>(d, {5, 2, 0}); },
      [](CImageDocument* d) { return Set<CTableEffect12110>(d, {40}); },
      [](CImageDocument* d) { return Set<CTableEffect12136>(d, {4, 1}); },
      [](CImageDocument* d) { return Set<CTableEffect12137>(d, {90, 1}); },
      [](CImageDocument* d) { return Set<CTableEffect12158>(d, {80}); },
      [](CImageDocument* d) { return Set<CTableEffect12159>(d, {60, 150}); },
      [](CImageDocument* d) { return Set<CTableEffect12160>(d, {80, 1}); },
      [](CImageDocument* d) { return Set<CWindowEffect12161>(d, {90}); },
      [](CImageDocument* d) { return Set<CWindowEffect12162>(d, {20}); },
      [](CImageDocument* d) { return Set<CTableEffect12163>(d, {90}); },
      [](CImageDocument* d) { return Set<CTableEffect12164>(d, {20, 0}); },
      [](CImageDocument* d) { return Set<CTableEffect12166>(d, {80}); },
      [](CImageDocument* d) { return Sized<CEffect12135>(d, 3, 5); },
      [](CImageDocument* d) { return Sized<CEffect12128>(d, 6, 9); },
      [](CImageDocument* d) {
        auto* c = new CUserKernelEffect(d);
        c->kernelWeights[7] = 2;
        c->kernelWeights[0] = -1;
        c->kernelDivisor = 3;
        c->kernelOffset = 10;
        return c;
      },
  };
  for (const Make& make : makes) {
    CImageDocument* original = NewImageDocument(IMG_RGB24, 120, 90, 8);
    CImageDocument* replayed = NewImageDocument(IMG_RGB24, 120, 90, 8);
    CEffectCommand* command = make(original);
    const std::string name = command->GetRuntimeClass()->m_lpszClassName;
    ASSERT_EQ(command->Run(RUN_COMMIT), 1) << name;
    for (int error : ReplayHistory(original, replayed)) EXPECT_EQ(error, 0) << name;
    EXPECT_EQ(HistoryIds(replayed), HistoryIds(original)) << name;
    EXPECT_EQ(NewestArguments(replayed), NewestArguments(original)) << name;
    EXPECT_EQ(cmd_test::ImageHash(replayed->record->objects->bitmap),
              cmd_test::ImageHash(original->record->objects->bitmap))
        << name;
    Close(original);
    Close(replayed);
  }
}

TEST_F(Replay, TheRowsRefuseWhatTheyCannotRun) {
  EffectKernelStage kernel = {};
  const int32_t args[2] = {5, 7};
  // Without a document every effect refuses; the kernel's staging calls need none.
  const auto answer = [&](DISPID id, CImageDocument* doc, int supplied, const int32_t* given) {
    EffectCall call = {doc, given, supplied, RUN_COMMIT | RUN_ARGS, &kernel};
    return EffectFindMethod(id)->fn(call);
  };
  for (DISPID id : {209, 216, 217, 226, 227, 230, 232, 233, 235, 236, 241, 244, 245, 246, 247,
                    248, 249, 252, 253, 254, 255, 256, 257, 308}) {
    ASSERT_NE(EffectFindMethod(id), nullptr) << id;
    EXPECT_EQ(answer(id, nullptr, 2, args), FX_AUTO_NO_DOCUMENT) << id;
  }
  EXPECT_EQ(answer(276, nullptr, 2, args), 0);
  EXPECT_EQ(kernel.words[25], 5);
  EXPECT_EQ(kernel.words[26], 7);
  const int32_t entry[2] = {24, 3}, below[2] = {-1, 3}, above[2] = {25, 3};
  EXPECT_EQ(answer(307, nullptr, 2, entry), 0);
  EXPECT_EQ(kernel.words[24], 3);
  EXPECT_EQ(answer(307, nullptr, 2, below), FX_AUTO_CANCELLED);
  EXPECT_EQ(answer(307, nullptr, 2, above), FX_AUTO_CANCELLED);
  EXPECT_EQ(kernel.words[25], 5);  // the divisor stays

  // The edge lines ask for what a script left out; a cancel leaves no command.
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30, 8);
  Dialog() = [](CEffectCommand*, UINT) { return FX_DIALOG_CANCEL; };
  EXPECT_EQ(answer(209, doc, 1, args), FX_AUTO_CANCELLED);
  EXPECT_EQ(doc->GetUndoTop(), nullptr);
  UINT asked = 0;
  Dialog() = [&](CEffectCommand*, UINT id) {
    asked = id;
    return FX_DIALOG_OK;
  };
  EXPECT_EQ(answer(209, doc, 1, args), 0);
  EXPECT_EQ(asked, 12136u);
  EXPECT_NE(doc->GetUndoTop(), nullptr);
}

}  // namespace
}  // namespace fx_test
