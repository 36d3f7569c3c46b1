// The user kernel: the identity after ResetDefaults, the automatic divisor, a divisor of 0 run
// as 1, the 3 x 3 window for an inner kernel, the dialog's top row over the row above, and the
// first kernel file of the remembered folder.
#include <filesystem>
#include <fstream>
#include <string>

#include "document/docclass/image_document.h"
#include "effects/effect_strings.h"
#include "effects/engine/window_object.h"
#include "effects/user_kernel_effect.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "raster/pixel.h"
#include "tests/effects/effect_fixture.h"

namespace fx_test {
namespace {

// Adds no members of its own; the kernel folder test builds its path from the settings_ it
// inherits.
class UserKernel : public EffectTest {};

// ResetDefaults answers whether it had to change something: 0 on a new command, 1 once a weight,
// the offset and the name differ. The weights form a 5 x 5 grid stored row by row, so index 12
// (row 2, column 2) is the centre, and a lone 1 there with divisor 1 and offset 0 copies each
// pixel. The last hash shows that Run really does so and that IsNeutral is not just a flag.
TEST_F(UserKernel, ResetDefaultsGivesTheIdentityThatLeavesTheImage) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 90, 70, 4);
  const uint64_t before = cmd_test::ImageHash(doc->record->objects->bitmap);
  auto* command = new CUserKernelEffect(doc);
  EXPECT_EQ(command->ResetDefaults(), 0);  // a new command has them
  command->kernelWeights[3] = 5;
  command->kernelOffset = 9;
  std::snprintf(command->kernelName, sizeof command->kernelName, "emboss");
  EXPECT_EQ(command->ResetDefaults(), 1);
  EXPECT_EQ(command->kernelWeights[12], 1);
  EXPECT_EQ(command->kernelWeights[3], 0);
  EXPECT_EQ(command->kernelDivisor, 1);
  EXPECT_EQ(command->kernelOffset, 0);
  EXPECT_EQ(command->kernelName[0], 0);
  EXPECT_TRUE(command->IsNeutral());
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  EXPECT_EQ(cmd_test::ImageHash(doc->record->objects->bitmap), before);
}

TEST_F(UserKernel, TheAutomaticDivisorFollowsTheWeights) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 20, 20);
  CUserKernelEffect command(doc);
  const int32_t blur[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};
  // Places the 3 x 3 values in the inner part of the 5 x 5 grid: i = 0 goes to index 6, i = 4 to
  // 12 and i = 8 to 18. The outer ring keeps its zeros, so the sum is that of the nine values,
  // here 16.
  for (int i = 0; i < 9; ++i) command.kernelWeights[(i / 3 + 1) * 5 + i % 3 + 1] = blur[i];
  EXPECT_EQ(command.SumWeights(), 1);
  EXPECT_EQ(command.kernelDivisor, 16);
  EXPECT_EQ(command.SumWeights(), 0);  // unchanged
  // These weights add up to 8 - 8 = 0, which cannot divide; SumWeights then falls back to 1. It
  // still answers 1, because the divisor changed from 16.
  const int32_t edge[9] = {-1, -1, -1, -1, 8, -1, -1, -1, -1};
  for (int i = 0; i < 9; ++i) command.kernelWeights[(i / 3 + 1) * 5 + i % 3 + 1] = edge[i];
  EXPECT_EQ(command.SumWeights(), 1);
  EXPECT_EQ(command.kernelDivisor, 1);
  // With the automatic divisor off, a value set by hand must survive a change of weights: the
  // extra 30 alters the sum, yet the 7 stays and the answer is 0.
  command.autoDivisor = 0;
  command.kernelDivisor = 7;
  command.kernelWeights[0] = 30;
  EXPECT_EQ(command.SumWeights(), 0);
  EXPECT_EQ(command.kernelDivisor, 7);
}

// Plays the kernel through the automation methods on one document and sets it directly on another.
// Both documents are made with the same arguments, so equal hashes at the end mean equal kernels.
TEST_F(UserKernel, AReplayedDivisorOf0RunsAs1) {
  CImageDocument* played = NewImageDocument(IMG_RGB24, 60, 40, 4);
  CImageDocument* direct = NewImageDocument(IMG_RGB24, 60, 40, 4);
  CAutomationServer* server = AutoServerCreate();
  ASSERT_NE(server, nullptr);
  server->SetDocument(played);
  server->SetExternal(0);
  EXPECT_EQ(cmd_test::CallMethod(server, 276, {0, 3}), 0);  // divisor 0, offset 3
  // The weights go in one call at a time, as index and value, between the call with divisor and
  // offset and the closing 308. Valid indices are 0 to 24, hence the error for 25.
  for (int32_t i = 0; i < 25; ++i) {
    EXPECT_EQ(cmd_test::CallMethod(server, 307, {i, i == 12 ? 2 : i == 7 ? -1 : 0}), 0);
  }
  EXPECT_EQ(cmd_test::CallMethod(server, 307, {25, 9}), 1004);  // no 26th weight
  EXPECT_EQ(cmd_test::CallMethod(server, 308, {}), 0);
  // FALSE means that no reference is added, so this Release gives up the one the server was
  // created with.
  server->GetIDispatch(FALSE)->Release();

  auto* command = new CUserKernelEffect(direct);
  command->kernelWeights[12] = 2;
  command->kernelWeights[7] = -1;
  command->kernelDivisor = 1;
  command->kernelOffset = 3;
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  EXPECT_EQ(cmd_test::ImageHash(played->record->objects->bitmap),
            cmd_test::ImageHash(direct->record->objects->bitmap));
  // The history entry starts with the number of the method that opened the sequence, not with 307
  // or 308.
  EXPECT_EQ(HistoryIds(played).substr(0, 4), "276[");
}

// The window's size follows from where the nonzero weights lie. Index 6 is row 1, column 1, inside
// the inner 3 x 3, so radius 1 is enough; index 0 is a corner of the outer ring and needs radius
// 2. The filter is read between BeginApply and EndApply, while the command holds its descriptor,
// and the second BeginApply must build it anew from the changed weights.
TEST_F(UserKernel, AnInnerKernelRunsTheThreeByThreeWindow) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 20, 20);
  CUserKernelEffect command(doc);
  command.kernelWeights[6] = 1;
  ASSERT_EQ(command.BeginApply(), EFFECT_DONE);
  EXPECT_EQ(static_cast<const FxWindowFilter*>(command.sourceDesc->owned)->radius, 1);
  command.EndApply();
  command.kernelWeights[0] = 1;
  ASSERT_EQ(command.BeginApply(), EFFECT_DONE);
  EXPECT_EQ(static_cast<const FxWindowFilter*>(command.sourceDesc->owned)->radius, 2);
  command.EndApply();
}

TEST_F(UserKernel, TheDialogsTopRowWeighsTheRowAbove) {
  CImageDocument* doc = NewImageDocument(IMG_GRAY8, 30, 20, 4);
  // Copied before the run, because Run writes its result into the base that the loop compares
  // with.
  ImagePtr before = CopyOfBase(doc);
  auto* command = new CUserKernelEffect(doc);
  command->kernelWeights[12] = 0;
  command->kernelWeights[7] = 1;  // top row of the inner 3 x 3, middle column
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  int wrong = 0;
  // Rows count upwards here, so the row above y is y + 1. The loop stops at 18 because row 19 is
  // the top one and has no row above to compare with.
  for (int32_t y = 0; y < 19; ++y) {
    for (int32_t x = 0; x < 30; ++x) {
      ColorRec now, above;
      ImgGetPixel(&now, doc->record->objects->bitmap, x, y);
      ImgGetPixel(&above, before.get(), x, y + 1);
      wrong += now.comp[0] != above.comp[0];
    }
  }
  EXPECT_EQ(wrong, 0);
}

// LoadKernelSettings answers 0 when it ends with a kernel file and -1 when it finds none. A new
// command for each case keeps the file name of one load from passing for the result of the next.
TEST_F(UserKernel, TheFirstKernelFileOfTheFolderBecomesTheName) {
  const std::filesystem::path folder = std::filesystem::path(settings_ + "-kernels");
  // A folder named like a kernel file, which sorts before the real ones: the search has to skip
  // it, as it skips 0.txt for its extension. Of the files, b.KER is made first, so a.ker must win
  // by name and not by order of creation.
  std::filesystem::create_directories(folder / "0.ker");
  for (const char* name : {"b.KER", "a.ker", "0.txt"}) std::ofstream(folder / name) << "x";
  const std::string section = ResLoadString(FX_STR_SECTION);
  IniSetString(section.c_str(), ResLoadString(2540), (folder.string() + "/").c_str());
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 20, 20);
  CUserKernelEffect found(doc);
  EXPECT_EQ(found.LoadKernelSettings(), 0);
  EXPECT_STREQ(found.kernelFile, "a.ker");
  // A remembered file that exists is kept, although a.ker comes before it.
  IniSetString(section.c_str(), ResLoadString(2582), "b.KER");
  CUserKernelEffect kept(doc);
  EXPECT_EQ(kept.LoadKernelSettings(), 0);
  EXPECT_STREQ(kept.kernelFile, "b.KER");
  std::filesystem::remove_all(folder);
  IniSetString(section.c_str(), ResLoadString(2582), "");
  CUserKernelEffect none(doc);
  EXPECT_EQ(none.LoadKernelSettings(), -1);
  EXPECT_STREQ(none.kernelFile, "");
}

}  // namespace
}  // namespace fx_test
