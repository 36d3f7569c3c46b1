// The histogram tone effects on documents: the range taken from the histogram's ends, the
// levels' defaults on Lab images and their reset, the sample colours' defaults by type and
// their conversion, the automatic levels without a dialog, a CMYK run replayed to the same
// pixels as the interactive one, and the channel tables' preset folder.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "effects/effect_strings.h"
#include "effects/level_effects.h"
#include "effects/tone_effects.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "raster/cache/image_fill.h"
#include "raster/image.h"
#include "tests/effects/effect_fixture.h"

namespace fx_test {
namespace {

using ToneEffects = EffectTest;

TEST_F(ToneEffects, TheRangeStartsAtTheHistogramsEnds) {
  CImageDocument* doc = NewImageDocument(IMG_GRAY8, 20, 20);
  CHistogramEffect12157 range(doc);
  struct Case {
    const char* what;
    std::vector<std::pair<int, uint32_t>> counts;  // level, count in channel 0
    int low, mid, high;
  };
  const Case cases[] = {
      {"empty", {}, 0, 127, 255},
      {"one level", {{90, 4}}, 90, 90, 90},
      {"two levels", {{20, 1}, {201, 7}}, 20, 110, 201},
  };
  for (const Case& c : cases) {
    // The counters of the previous case have to go, or its levels would widen the range of this
    // one.
    std::fill(range.histogram, range.histogram + HIST_COUNTERS, 0u);
    for (auto [level, count] : c.counts) range.histogram[level] = count;
    // The channel and the option start at other values than the expected ones, so the zeros
    // checked below must come from AutoRange itself.
    range.channel = 2;
    range.rangeOption = 1;
    EXPECT_TRUE(range.AutoRange()) << c.what;
    EXPECT_EQ(range.channel, 0) << c.what;
    EXPECT_EQ(range.rangeOption, 0) << c.what;
    // The middle is the integer mean of the two ends: (20 + 201) / 2 gives 110, and the empty
    // histogram's 0 and 255 give 127. A single level is low, middle and high at once.
    EXPECT_EQ((std::vector<int>{range.rangeLow, range.rangeMid, range.rangeHigh}),
              (std::vector<int>{c.low, c.mid, c.high}))
        << c.what;
    EXPECT_EQ(range.histLow, c.low);
    EXPECT_EQ(range.histHigh, c.high);
    // The return value tells whether anything changed. The second call finds the same range in
    // place and gives false.
    EXPECT_FALSE(range.AutoRange()) << c.what << ": set already";
  }
}

TEST_F(ToneEffects, LevelsDefaultByTypeAndResetToThem) {
  CImageDocument* lab = NewImageDocument(IMG_LAB24, 20, 20);
  CHistogramEffect12156 levels(lab, false);
  // This is a reference to the command's own settings, so the later checks through it see each
  // edit and each reset.
  const FxLevelSettings& s = levels.levels;
  EXPECT_EQ((std::vector<int>{s.inLow[0], s.inHigh[0], s.outLow[0], s.outHigh[0]}),
            (std::vector<int>{0, 100, 0, 100}));
  // Lab's first entry runs from 0 to 100, while the other four are signed and run from -60 to 60,
  // with the limits equal to the defaults.
  for (int c = 1; c < 5; ++c) {
    EXPECT_EQ((std::vector<int>{s.inLow[c], s.inHigh[c], s.limitLow[c], s.limitHigh[c]}),
              (std::vector<int>{-60, 60, -60, 60}))
        << c;
  }
  EXPECT_FALSE(levels.ResetDefaults()) << "a fresh command has its defaults";
  levels.levels.inHigh[1] = 40;
  levels.levels.gamma[3] = 120;
  EXPECT_TRUE(levels.ResetDefaults());
  EXPECT_EQ(s.inHigh[1], 60);
  EXPECT_EQ(s.gamma[3], 100);
  // The automatic switch alone is enough to differ from the defaults. The second call returning
  // false shows that the first one cleared it.
  levels.levels.useAuto = 1;
  EXPECT_TRUE(levels.ResetDefaults());
  EXPECT_FALSE(levels.ResetDefaults());

  CHistogramEffect12156 rgb(NewImageDocument(IMG_RGB24, 20, 20), false);
  EXPECT_EQ((std::vector<int>{rgb.levels.inLow[2], rgb.levels.inHigh[2], rgb.levels.limitHigh[0]}),
            (std::vector<int>{0, 255, 255}));
}

TEST_F(ToneEffects, SampleColoursDefaultByTypeAndConvertToTheImagesModel) {
  CImageDocument* cmyk = NewImageDocument(IMG_CMYK32, 20, 20);
  CHistogramEffect12178 samples(cmyk);
  EXPECT_EQ(samples.sample[2].model, CLR_CMYK);
  EXPECT_EQ((std::vector<int>{samples.sample[2].comp[0], samples.sample[2].comp[1],
                              samples.sample[2].comp[2], samples.sample[2].comp[3]}),
            (std::vector<int>{50, 36, 36, 16}));
  EXPECT_EQ(samples.sample[5].comp[3], 240);
  // Only the channel, the picks and the switch are compared.
  samples.sample[2] = ClrPlain(CLR_CMYK, 1, 1, 1, 1);
  // An edited sample does not count as a difference, so nothing is written and the value 1
  // survives.
  EXPECT_FALSE(samples.InitDefaults());
  EXPECT_EQ(samples.sample[2].comp[0], 1);
  // Once the switch differs, everything is set again, the samples included: the first component
  // goes from 1 back to 50.
  samples.allChannels = 0;
  EXPECT_TRUE(samples.InitDefaults());
  EXPECT_EQ(samples.sample[2].comp[0], 50);

  CHistogramEffect12178 grey(NewImageDocument(IMG_GRAY8, 20, 20));
  EXPECT_EQ(grey.sample[3].model, CLR_GRAY);
  EXPECT_EQ(grey.sample[3].comp[0], 127);

  // A Lab sample on an RGB image becomes RGB when the tables are built, and stays so.
  CImageDocument* rgb = NewImageDocument(IMG_RGB24, 20, 20, 3);
  auto* picked = new CHistogramEffect12178(rgb);
  picked->picked[0] = 1;
  picked->sample[0] = ClrPlain(CLR_LAB, 50, 128, 128, 0);
  ASSERT_EQ(picked->Run(RUN_COMMIT), 1);
  // The conversion is stored in the command's own sample, so it can be read after the run. The
  // second sample was never set and is RGB from the document's type.
  EXPECT_EQ(picked->sample[0].model, CLR_RGB);
  EXPECT_EQ(picked->sample[1].model, CLR_RGB);
}

TEST_F(ToneEffects, TheAutomaticLevelsAskNothingButTakeTheHistograms) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30, 8);
  SetLevels(doc->record->objects->bitmap, {0, 29, 39, 0}, 0);  // not yet spanning 0..255
  int dialogs = 0;
  // The hook counts its calls in a local variable held by reference, so it must not be called once
  // this test has returned.
  Dialog() = [&](CEffectCommand*, UINT) {
    ++dialogs;
    return FX_DIALOG_OK;
  };
  auto* command = new CHistogramEffect12156(doc, true);
  ASSERT_EQ(command->Run(RUN_INTERACTIVE | RUN_COMMIT), 1);
  EXPECT_EQ(dialogs, 0);
  // The history is checked here, before the second run on the same document can add to it.
  EXPECT_EQ(HistoryIds(doc), "333");
  // The full form asks.
  ASSERT_EQ((new CHistogramEffect12156(doc, false))->Run(RUN_INTERACTIVE | RUN_COMMIT), 1);
  EXPECT_EQ(dialogs, 1);
}

TEST_F(ToneEffects, ACmykReplayMakesWhatTheInteractiveRunMade) {
  // The composite's automatic range decides the tables: a darkness once reversed must be so
  // in the replay too.
  CImageDocument* doc = NewImageDocument(IMG_CMYK32, 60, 40, 12);
  // Both documents get the same size, type and seed, and below the same levels, so any difference
  // at the end comes from the replay.
  CImageDocument* replayed = NewImageDocument(IMG_CMYK32, 60, 40, 12);
  ImageHeader* base = doc->record->objects->bitmap;
  SetLevels(base, {0, 39, 59, 0}, 30);  // all bytes 30: then a band of ink
  SetLevels(replayed->record->objects->bitmap, {0, 39, 59, 0}, 30);
  // The band is the lowest 10 of 40 rows. It gives the histogram two levels, 30 and 200, where one
  // even level would leave no range.
  const RectL band = {0, 9, 59, 0};
  SetLevels(base, band, 200);
  SetLevels(replayed->record->objects->bitmap, band, 200);
  Dialog() = [](CEffectCommand* command, UINT) {
    // The cast is unchecked, so only commands of this class may be run interactively while this
    // hook is set.
    auto& s = static_cast<CHistogramEffect12156*>(command)->levels;
    s.useAuto = 1;
    s.mode = 1;
    s.autoLow = s.autoHigh = 0;
    return FX_DIALOG_OK;
  };
  const uint64_t before = cmd_test::ImageHash(base);
  ASSERT_EQ((new CHistogramEffect12156(doc, false))->Run(RUN_INTERACTIVE | RUN_COMMIT), 1);
  // Without this check, a run and a replay that both did nothing would pass as equal.
  ASSERT_NE(cmd_test::ImageHash(base), before);
  EXPECT_EQ(ReplayHistory(doc, replayed), 0);
  EXPECT_EQ(cmd_test::ImageHash(replayed->record->objects->bitmap), cmd_test::ImageHash(base));
}

// Points the preset folder setting at a temporary folder of its own, so the commands find just the
// files that a test puts there. The folder is made after the base fixture is set up and removed
// before that is torn down.
class Presets : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    // The process id keeps test processes running at the same time out of each other's folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("limner-presets-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    const std::string section = ResLoadString(FX_STR_SECTION);
    IniSetString(section.c_str(), ResLoadString(2571), folder_.c_str());
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    EffectTest::TearDown();
  }
  std::filesystem::path folder_;
};

TEST_F(Presets, WithoutANameTheFirstMatchingFileBecomesIt) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 20, 20);
  CEffect12114 none(doc);
  // An empty folder gives -1 and leaves the name empty, but the folder itself is already filled in
  // from the setting.
  EXPECT_EQ(none.LoadPresets(), -1);
  EXPECT_STREQ(none.presetName, "");
  EXPECT_EQ(std::string(none.presetFolder), folder_.string());
  // Each temporary stream closes at the end of its statement, so the files are complete before the
  // folder is searched. The warm table is written first, yet the cool one is expected, and the
  // text file must not match.
  for (const char* name : {"warm.tbl", "cool.tbl", "notes.txt"}) std::ofstream(folder_ / name) << "x";
  CEffect12114 found(doc);
  EXPECT_EQ(found.LoadPresets(), 0);
  EXPECT_STREQ(found.presetName, "cool.tbl");
  // A remembered name stays.
  std::snprintf(found.presetName, sizeof found.presetName, "%s", "warm.tbl");
  // Saving is what carries the name over to the next command, which is a new object and can know
  // it only from the settings.
  found.SaveSettings();
  CEffect12114 remembered(doc);
  EXPECT_EQ(remembered.LoadPresets(), 0);
  // A fresh search would have given cool.tbl, so this name can only be the remembered one.
  EXPECT_STREQ(remembered.presetName, "warm.tbl");
}

TEST_F(Presets, IdentityTablesLeaveTheImage) {
  for (const int32_t type : {IMG_RGB24, IMG_CMYK32, IMG_GRAY8}) {
    CImageDocument* doc = NewImageDocument(type, 30, 20, 9);
    const uint64_t before = cmd_test::ImageHash(doc->record->objects->bitmap);
    // A new command's tables map each value to itself. The run still succeeds with 1 although no
    // pixel changes, for three, four and one channels alike.
    ASSERT_EQ((new CEffect12114(doc))->Run(RUN_COMMIT), 1);
    EXPECT_EQ(cmd_test::ImageHash(doc->record->objects->bitmap), before) << type;
  }
}

}  // namespace
}  // namespace fx_test
