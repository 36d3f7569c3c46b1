// The colour and tone effects' remembered parameters, neutral values and recorded forms: keys
// held to their ranges when loaded (the hue and selective effects sharing three), the levels'
// keys as stored, which parameters change nothing, the calls each records, and each recorded
// run written to a file, read back and replayed to the same pixels; their Undo texts spelled as
// the menus spell them.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "automation/auto_methods.h"
#include "automation/dispatch_ids.h"
#include "automation/command_history.h"
#include "automation/recorded_file.h"
#include "automation/script_header.h"
#include "automation/script_run.h"
#include "document/commands/undo_record.h"
#include "effects/colour_effects.h"
#include "effects/effect_strings.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/level_tables.h"
#include "effects/level_effects.h"
#include "effects/tone_effects.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "raster/image.h"
#include "tests/effects/effect_fixture.h"
#include "tests/effects/effect_row_cases.h"

namespace fx_test {
namespace {

class ColourSettings : public EffectTest {
 protected:
  // Section and key are both string resources: the number passed is the id of the key's name, not
  // the name itself. Writing through the settings layer puts in values that an effect might never
  // save itself.
  static void Store(UINT key, int value) {
    const std::string section = ResLoadString(FX_STR_SECTION);
    IniSetInt(section.c_str(), ResLoadString(key), value);
  }
};

// Loads into a new effect, so nothing carries over from an earlier case. The values are copied
// out, row.count of them, before the effect goes out of scope.
template <class Effect>
std::vector<int32_t> Loaded(CImageDocument* doc) {
  Effect effect(doc);
  effect.LoadSettings();
  return {effect.param, effect.param + effect.row.count};
}

TEST_F(ColourSettings, LoadingHoldsEachKeyToItsRange) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 20, 20);
  struct Case {
    UINT key;
    int stored;
    // A function rather than a value, because the loading must happen after the loop has stored
    // the key.
    std::function<int32_t()> load;
    int32_t expected;
  };
  // The index is captured by value since the inner lambda outlives the call that made it; doc can
  // be taken by reference because it lasts for the whole test.
  const auto hsl = [&](int i) { return [&, i] { return Loaded<CHueSatLightEffect>(doc)[i]; }; };
  const auto selective = [&](int i) { return [&, i] { return Loaded<CEffect12113>(doc)[i]; }; };
  const auto bits = [&](int i) { return [&, i] { return Loaded<CBitPlaneEffect>(doc)[i]; }; };
  // For effects where only the first parameter is of interest; it takes an instance of Loaded and
  // picks element 0.
  const auto one = [&](auto load) { return [&, load] { return load(doc)[0]; }; };
  // The level settings are a structure of their own and not in param, so they need their own
  // reader: 0 gives autoLow, 1 gives autoHigh and anything else useAuto.
  const auto levels = [&](int i) {
    return [&, i] {
      CHistogramEffect12156 effect(doc, false);
      effect.LoadSettings();
      const FxLevelSettings& s = effect.levels;
      return i == 0 ? s.autoLow : i == 1 ? s.autoHigh : s.useAuto;
    };
  };
  // Numbers are clamped to the nearer end, so 250 becomes 180 and -300 becomes -100. The on/off
  // keys turn any of the tried non-zero values into 1: -2 gives 1, not the 0 that clamping would
  // give. The level keys are not held at all, so 12345 and 3 come back unchanged.
  const Case cases[] = {
      {29, 250, hsl(0), 180},
      {30, -300, hsl(1), -100},
      {42, 101, hsl(2), 100},
      {68, 0, selective(6), 1},
      {50, 7, [&] { return Loaded<CColorBalanceEffect>(doc)[3]; }, 1},
      {53, -2, [&] { return Loaded<CColorBalanceEffect5165>(doc)[6]; }, 1},
      {55, 9, bits(0), 7},
      {56, -1, bits(1), 0},
      {57, 9, bits(2), 7},
      {46, 40, one(Loaded<CPosterizeEffect>), 32},
      {46, 1, one(Loaded<CPosterizeEffect>), 2},
      {59, 2000, one(Loaded<CGammaEffect>), 1000},
      {59, -20, one(Loaded<CGammaEffect>), -10},
      {65, 300, one(Loaded<CSolarizeEffect>), 255},
      {2587, 0, levels(0), 0},
      {2588, 12345, levels(1), 12345},
      {2594, 3, levels(2), 3},
      {2557, 7, [&] {
         CHistogramEffect12157 effect(doc);
         effect.LoadSettings();
         return effect.rangeOption;
       }, 1},
  };
  for (const Case& c : cases) {
    // Keys stored by earlier rows stay in place, which does no harm because each row looks at a
    // single loaded value.
    Store(c.key, c.stored);
    EXPECT_EQ(c.load(), c.expected) << "key " << c.key << " stored " << c.stored;
  }

  // Keys 29, 30 and 42 are shared: what the selective effect saves, the hue effect loads.
  CEffect12113 selectiveEffect(doc);
  // The first three values are the reference colour, the next three the shifts under the shared
  // keys, and the last is under key 68. All lie within their ranges, so loading gives them back
  // unaltered.
  const int32_t shifts[7] = {100, 200, 300, -45, 25, -15, 30};
  std::copy(shifts, shifts + 7, selectiveEffect.param);
  // Replaces the out-of-range values that the table left in keys 29, 30 and 42.
  selectiveEffect.SaveSettings();
  EXPECT_EQ(Loaded<CHueSatLightEffect>(doc), (std::vector<int32_t>{-45, 25, -15}));
  // The reference colour is not kept.
  EXPECT_EQ(Loaded<CEffect12113>(doc), (std::vector<int32_t>{0, 0, 0, -45, 25, -15, 30}));
}

TEST_F(ColourSettings, GammaBelowOneIsTakenAsOne) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 30, 20, 4);
  ImagePtr a = CopyOfBase(doc), b = CopyOfBase(doc);
  // Loading admits gammas down to -10, so the engine has to cope with them. One copy is run with
  // -10 and the other with 1.
  for (auto [image, gamma] : {std::pair{a.get(), -10}, std::pair{b.get(), 1}}) {
    EffectDesc* desc = FxCreateGamma(IMG_RGB24, gamma);
    RectL all;
    RectOfImage(&all, image);
    ASSERT_EQ(FxRun(image, image, &all, &all, &all, desc, nullptr), FX_DONE);
    FxFree(desc);
  }
  EXPECT_EQ(cmd_test::ImageHash(a.get()), cmd_test::ImageHash(b.get()));
  // Shows that a gamma of 1 does change the picture; without this the two copies would also match
  // if neither run had done anything.
  EXPECT_NE(cmd_test::ImageHash(a.get()), cmd_test::ImageHash(CopyOfBase(doc).get()));
}

TEST_F(ColourSettings, NeutralOnlyWhenNothingChanges) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 20, 20);
  struct Case {
    const char* what;
    // Each row makes its own effect on demand, and the loop deletes it.
    std::function<CEffectCommand*()> make;
    bool neutral;
  };
  // Sets only as many parameters as are listed and leaves the rest as constructed. The return type
  // is written out so that effects of different classes all come back as the base pointer.
  const auto with = [&](auto* effect, std::vector<int32_t> p) -> CEffectCommand* {
    std::copy(p.begin(), p.end(), effect->param);
    return effect;
  };
  const Case cases[] = {
      {"hue 0, 0, 0", [&] { return with(new CHueSatLightEffect(doc), {0, 0, 0}); }, true},
      {"hue 0, 0, 5", [&] { return with(new CHueSatLightEffect(doc), {0, 0, 5}); }, false},
      {"desaturate", [&] { return new CDesaturateEffect(doc); }, false},
      {"brightness 0, 0, 0", [&] { return with(new CBrightContrastEffect(doc), {0, 0, 0}); },
       true},
      // Intensity alone changes the table.
      {"brightness 0, 0, 50", [&] { return with(new CBrightContrastEffect(doc), {0, 0, 50}); },
       false},
      {"balance 0, 0, 0", [&] { return with(new CColorBalanceEffect(doc), {0, 0, 0, 1, 0, 1}); },
       true},
      {"balance 5165 0, 0, 0",
       [&] { return with(new CColorBalanceEffect5165(doc), {0, 0, 0, 0, 1, 0, 1}); }, true},
      {"balance 5165 0, 3, 0",
       [&] { return with(new CColorBalanceEffect5165(doc), {0, 3, 0}); }, false},
      {"gamma 100", [&] { return with(new CGammaEffect(doc), {100}); }, true},
      {"gamma 101", [&] { return with(new CGammaEffect(doc), {101}); }, false},
      {"posterize", [&] { return with(new CPosterizeEffect(doc), {32}); }, false},
      {"samples, none picked", [&] {
         // A newly built effect has no group picked, which is enough to make it neutral without
         // setting anything.
         auto* effect = new CHistogramEffect12178(doc);
         return effect;
       }, true},
      {"samples, group 2 picked", [&] {
         auto* effect = new CHistogramEffect12178(doc);
         // A single picked group ends neutrality, although no sample colour has been changed.
         effect->picked[2] = 1;
         return effect;
       }, false},
  };
  for (const Case& c : cases) {
    CEffectCommand* effect = c.make();
    EXPECT_EQ(effect->IsNeutral(), c.neutral) << c.what;
    // These commands are never run, so the test still has to delete them.
    delete effect;
  }
}

TEST_F(ColourSettings, DesaturateAsksNothingAndRecordsNoArguments) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30, 3);
  CImageDocument* same = NewImageDocument(IMG_RGB24, 40, 30, 3);
  int dialogs = 0;
  // Answers OK instead of cancelling, so an unwanted dialog would not stop the run but would show
  // up in the count.
  Dialog() = [&](CEffectCommand*, UINT) {
    ++dialogs;
    return FX_DIALOG_OK;
  };
  // Run with the interactive flag on purpose: without it, the absence of a dialog would prove
  // nothing.
  ASSERT_EQ((new CDesaturateEffect(doc))->Run(RUN_INTERACTIVE | RUN_COMMIT), 1);
  auto* hsl = new CHueSatLightEffect(same);
  // Desaturating must equal the hue effect with its second parameter at -100 and the others left
  // alone.
  hsl->param[1] = -100;
  ASSERT_EQ(hsl->Run(RUN_COMMIT), 1);
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(cmd_test::ImageHash(doc->record->objects->bitmap),
            cmd_test::ImageHash(same->record->objects->bitmap));
  // Same pixels but its own call: 205 with no arguments, where the hue effect records 203 with
  // three.
  EXPECT_EQ(HistoryIds(doc), "205");
  EXPECT_EQ(NewestArguments(doc), std::vector<int>{});
}

// The dispatch ids and arguments of every call of the history, sub-lists included.
std::vector<std::vector<int>> Calls(CImageDocument* doc) {
  std::vector<std::vector<int>> out;
  // Held in a std::function so that it can call itself for sub-lists.
  const std::function<void(CRecordedCommandList&)> walk = [&](CRecordedCommandList& list) {
    for (POSITION pos = list.GetHeadPosition(); pos;) {
      CRecordedCommand* call = list.GetNext(pos);
      std::vector<int> row = {int(call->DispatchId())};
      for (UINT i = 0; i < call->ArgumentCount(); ++i) {
        // Initialised before the call and cleared afterwards whether or not the argument was
        // obtained. An argument that cannot be read is left out, so the row comes out shorter and
        // fails the comparison.
        VARIANT v;
        VariantInit(&v);
        if (call->GetArgument(i, &v)) row.push_back(v.lVal);
        VariantClear(&v);
      }
      // Added before its sub-list is walked, so a parent comes ahead of its children and the
      // result is one flat list in order.
      out.push_back(row);
      if (call->SubList()) walk(*call->SubList());
    }
  };
  walk(doc->history->GetList());
  return out;
}

TEST_F(ColourSettings, EachRecordsItsCalls) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 30, 20, 2);
  const auto run = [&](CEffectCommand* command) {
    // Emptied before each run so that the result holds this command's calls only. The pixels do
    // carry over from run to run, but they are not looked at here.
    doc->history->Clear();
    EXPECT_EQ(command->Run(RUN_COMMIT), 1);
    // Here the name still means the function; the alias declared after this lambda hides it for
    // the rest of the test.
    return Calls(doc);
  };
  using Calls = std::vector<std::vector<int>>;
  // Returns the effect with its own type, so that a call can be nested in run.
  const auto set = [](auto* effect, std::vector<int32_t> p) {
    std::copy(p.begin(), p.end(), effect->param);
    return effect;
  };
  EXPECT_EQ(run(set(new CHueSatLightEffect(doc), {10, 20, 30})), (Calls{{203, 10, 20, 30}}));
  EXPECT_EQ(run(set(new CBrightContrastEffect(doc), {1, 2, 3})), (Calls{{202, 1, 2, 3}}));
  EXPECT_EQ(run(set(new CColorBalanceEffect5165(doc), {1, 2, 3, 1, 0, 1, 0})),
            (Calls{{204, 1, 2, 3, 1, 0, 1, 0}}));
  EXPECT_EQ(run(new CSelfCompositeEffect(doc)), (Calls{{206}}));
  EXPECT_EQ(run(set(new CPosterizeEffect(doc), {6})), (Calls{{207, 6}}));
  EXPECT_EQ(run(set(new CBitPlaneEffect(doc), {1, 2, 3})), (Calls{{237, 1, 2, 3}}));
  EXPECT_EQ(run(set(new CGammaEffect(doc), {150})), (Calls{{239, 150}}));
  EXPECT_EQ(run(set(new CSolarizeEffect(doc), {77})), (Calls{{242, 77}}));
  EXPECT_EQ(run(set(new CEffect12113(doc), {1, 2, 3, 4, 5, 6, 7})),
            (Calls{{266, 1, 2, 3, 4, 5, 6, 7}}));
  auto* combined = new CCombinedColorEffect(doc);
  set(combined->hueSatLight, {1, 2, 3});
  set(combined->brightContrast, {4, 5, 6});
  // One call with the six values, hue part first, and not a 203 followed by a 202.
  EXPECT_EQ(run(combined), (Calls{{292, 1, 2, 3, 4, 5, 6}}));

  auto* tables = new CEffect12114(doc);
  // Only one cell is changed, and the untouched ones are expected to map each value to itself.
  // Entry 9 is therefore recorded as 301 with 9, 9, 9, 9, 200.
  tables->tables[3][9] = 200;
  Calls expected = {{300}};
  // One call per table index, with the four channels' values side by side. With the opening 300
  // and the closing 302 that makes 258 calls.
  for (int i = 0; i < 256; ++i) expected.push_back({301, i, i, i, i, i == 9 ? 200 : i});
  expected.push_back({302});
  EXPECT_EQ(run(tables), expected);

  auto* levels = new CHistogramEffect12156(doc, false);
  // Two settings in different channels, so that a wrong channel or a wrong position shows. Channel
  // 2 must give 328 with 2, 7, 255, 0, 255, 100 and channel 4 must give 328 with 4, 0, 255, 0,
  // 255, 90.
  levels->levels.inLow[2] = 7;
  levels->levels.gamma[4] = 90;
  expected = {{259, 0, 5, 5, 0}};
  for (int c = 0; c < 5; ++c)
    expected.push_back({328, c, c == 2 ? 7 : 0, 255, 0, 255, c == 4 ? 90 : 100});
  expected.push_back({329});
  EXPECT_EQ(run(levels), expected);
  // Built with true, the same class records a single call and no rows for the channels.
  EXPECT_EQ(run(new CHistogramEffect12156(doc, true)), (Calls{{333, 5, 5}}));

  auto* range = new CHistogramEffect12157(doc);
  // Five different settings apart from the two ones, so the order of the arguments is checked as
  // well: channel, low, mid, high, option.
  range->channel = 1;
  range->rangeLow = 10;
  range->rangeMid = 20;
  range->rangeHigh = 30;
  range->rangeOption = 1;
  EXPECT_EQ(run(range), (Calls{{260, 1, 10, 20, 30, 1}}));

  // Colours: CMYK as its four components, black and white as its word, grey as its level,
  // others as RGB.
  auto* samples = new CHistogramEffect12178(doc);
  samples->picked[1] = 1;
  samples->sample[0] = ClrPlain(CLR_CMYK, 1, 2, 3, 4);
  // The first byte is the low one, so 0x01 and 0x02 are recorded as 0x0201.
  samples->sample[1] = ClrPlain(CLR_BW, 0x01, 0x02, 0, 0);
  // The 9s are there to be dropped: only the first component is recorded, followed by zeros.
  samples->sample[2] = ClrPlain(CLR_GRAY, 77, 9, 9, 9);
  // Recorded the other way round, as 10, 20, 30.
  samples->sample[3] = ClrPlain(CLR_RGB, 30, 20, 10, 0);  // blue, green, red
  samples->sample[4] = ClrPlain(CLR_HLS, 0, 0, 255, 0);   // white
  samples->sample[5] = ClrPlain(CLR_CMY, 255, 255, 255, 0);  // black
  // Each 331 carries the sample's index, a type code and four values. The HLS and CMY samples have
  // the same code 5 as the RGB one because they are converted: white becomes 255, 255, 255 and
  // black 0, 0, 0.
  EXPECT_EQ(run(samples), (Calls{{330, 0, 0, 1, 0, 1},
                                 {331, 0, 3, 1, 2, 3, 4},
                                 {331, 1, 8, 0x0201, 0, 0, 0},
                                 {331, 2, 9, 77, 0, 0, 0},
                                 {331, 3, 5, 10, 20, 30, 0},
                                 {331, 4, 5, 255, 255, 255, 0},
                                 {331, 5, 5, 0, 0, 0, 0},
                                 {332}}));
}

// The colour and tone cases of the shared rows: the calls each records and their replay.
bool IsColourCase(const EffectRowCase& c) {
  // A case is recognised by the first id it records, so ids must not be empty. For effects that
  // record several calls this is the opening one, such as 300 or 330.
  const DISPID first = c.ids.front();
  return (first >= 202 && first <= 207) || first == 237 || first == 239 || first == 242 ||
         first == 266 || first == 292 || first == 300 || first == 259 || first == 333 ||
         first == 260 || first == 330;
}

TEST_F(ColourSettings, ARecordedRunReadBackFromItsFileReplaysToTheSamePixels) {
  // The process id keeps test processes running at the same time from sharing the file. Each case
  // writes it anew before reading it.
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("colour-replay-" + std::to_string(getpid()) + ".lrec"))
                               .string();
  for (const int32_t type : {IMG_RGB24, IMG_CMYK32}) {
    for (const EffectRowCase& c : EffectRowCases()) {
      if (!IsColourCase(c)) continue;
      // Two documents with equal pixels: one is edited directly and the other only through the
      // replay.
      CImageDocument* original = NewImageDocument(type, 70, 50, 6);
      CImageDocument* replayed = NewImageDocument(type, 70, 50, 6);
      const uint64_t before = cmd_test::ImageHash(original->record->objects->bitmap);
      CEffectCommand* command = c.make(original);
      if (!command->IsEnabled()) {  // the hue effects take RGB and palettes only
        // A command that is not run is still the test's to delete.
        delete command;
        continue;
      }
      ASSERT_EQ(command->Run(RUN_COMMIT), 1) << c.what;
      ASSERT_EQ(RecordedFileWrite(original->history, file.c_str()), RECFILE_OK) << c.what;
      // Read into a separate history, so the replay can only use what went through the file.
      CCommandHistory read(AutoMethodTypeInfo(), SCRIPT_NAME);
      ASSERT_EQ(RecordedFileRead(&read, file.c_str()), RECFILE_OK) << c.what;
      // The callback answers true for every id, so no failing call is passed over.
      const ReplayPolicy stopAtAny = {nullptr, [](DISPID) { return true; }};
      ReplayFailure failure;
      EXPECT_TRUE(AutoPlayList(read, replayed, nullptr, stopAtAny, &failure)) << c.what;
      // The replay must also record itself, and in the same form, so that a replayed document
      // could be recorded again.
      EXPECT_EQ(Calls(replayed), Calls(original)) << c.what;
      const uint64_t made = cmd_test::ImageHash(original->record->objects->bitmap);
      EXPECT_EQ(cmd_test::ImageHash(replayed->record->objects->bitmap), made)
          << c.what << " on " << type;
      // Guards against a command that does nothing in both documents, which would pass the
      // comparison above. Self-composite is excused because merging a picture onto itself need not
      // change it.
      if (c.ids.front() != AUTO_ID_SELF_COMPOSITE) { EXPECT_NE(made, before) << c.what; }
      Close(original);
      Close(replayed);
    }
  }
  std::filesystem::remove(file);
}

// The Undo item names a colour effect as the menus spell it.
TEST_F(ColourSettings, UndoTextsSpellColourAsTheMenusDo) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 20, 20);
  auto* balance = new CColorBalanceEffect(doc);
  // A shift other than zero, since the effect counts as neutral with all three at 0.
  balance->param[0] = 30;
  ASSERT_EQ(balance->Run(RUN_COMMIT), 1);
  CString text;
  // Taken from the top undo record, so this checks the text built for the menu and not just the
  // resource string.
  ASSERT_TRUE(doc->GetUndoTop()->undoRecord->GetMenuText(text));
  EXPECT_NE(std::string(text.GetString()).find("Colour Balance"), std::string::npos) << text;
  CColorBalanceEffect5165 byTones(doc);
  CCombinedColorEffect combined(doc);
  CEffect12113 selective(doc);
  CHistogramEffect12178 samples(doc);
  // These four are only constructed: their names are looked up through textId, so nothing has to
  // be run.
  for (const CEffectCommand* effect :
       std::initializer_list<const CEffectCommand*>{&byTones, &combined, &selective, &samples}) {
    const std::string name = ResLoadString(UINT(effect->textId));
    // The search is case-sensitive and looks only for the capitalised spelling.
    EXPECT_EQ(name.find("Color"), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace fx_test
