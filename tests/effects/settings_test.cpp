// The effect classes' remembered parameters and recorded forms: values held to their ranges
// when loaded, linked sizes, ResetDefaults, the calls recorded in the history, and the sizes a
// script gives in the document's units.
#include <string>
#include <vector>

#include "document/docclass/image_document.h"
#include "effects/effect_strings.h"
#include "effects/engine/effect_desc.h"
#include "effects/linked_block_effects.h"
#include "effects/table_effects.h"
#include "effects/user_kernel_effect.h"
#include "effects/window_effects.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "tests/effects/effect_fixture.h"

namespace fx_test {
namespace {

// Drives effect commands through the paths that fill their fields: loading from the settings
// store, resetting to defaults, recording into a document's history and taking sizes from a
// script. Store writes raw integers under the same section and keys that LoadSettings reads, so a
// test can plant values that a command would not keep. The loading and recording tests run tables
// of cases, each with a small function that builds its own command. Commands that are run are made
// with new and not deleted here, while those only loaded, reset or begun are owned by the test.
class Settings : public EffectTest {
 protected:
  static void Store(UINT key, int value) {
    const std::string section = ResLoadString(FX_STR_SECTION);
    IniSetInt(section.c_str(), ResLoadString(key), value);
  }
};

// Each case stores raw values, then builds a fresh command and reads back what LoadSettings kept.
// An end of a range replaces a value past it: key 94 gives 1 for 0 and 10 for 15.
TEST_F(Settings, LoadingHoldsValuesToTheirRangesAndLinks) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  struct Case {
    const char* what;
    // Settings key and the raw value put under it before the load.
    std::vector<std::pair<UINT, int>> stored;
    // Builds its command only when called, so the load sees this case's stored values; the order
    // of the returned fields is the order of expected.
    std::function<std::vector<int>()> load;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"12146 radius 0, strength 150", {{123, 0}, {122, 150}},
       [&] {
         // The strength is param[0] and the radius param[1], so the fields are read back in
         // reverse to match the title: radius 0 becomes 1 and strength 150 becomes 100.
         CWindowEffect12146 c(doc);
         c.LoadSettings();
         return std::vector<int>{c.param[1], c.param[0]};
       },
       {1, 100}},
      {"12154 linked 4 x 2", {{2511, 4}, {2512, 2}, {2513, 5}},
       [&] {
         // The link flag stored as 5 comes back as 1, and being on, it makes the second size
         // follow the first: 4 and 2 load as 4 and 4.
         CWindowEffect12154 c(doc);
         c.LoadSettings();
         return std::vector<int>{c.param[0], c.param[1], c.param[2]};
       },
       {4, 4, 1}},
      {"key 64 at 300", {{64, 300}},
       [&] {
         CTableEffect12110 c(doc);
         c.LoadSettings();
         return std::vector<int>{c.param[0]};
       },
       {255}},
      {"key 64 at -5", {{64, -5}},
       [&] {
         CTableEffect12110 c(doc);
         c.LoadSettings();
         return std::vector<int>{c.param[0]};
       },
       {0}},
      {"key 94 at 0", {{94, 0}},
       [&] {
         CTableEffect12136 c(doc);
         c.LoadSettings();
         return std::vector<int>{c.param[0]};
       },
       {1}},
      {"key 94 at 15", {{94, 15}},
       [&] {
         CTableEffect12136 c(doc);
         c.LoadSettings();
         return std::vector<int>{c.param[0]};
       },
       {10}},
      {"12135 linked 30, 50", {{91, 30}, {92, 50}, {93, 1}},
       [&] {
         CEffect12135 c(doc);
         c.LoadSettings();
         return std::vector<int>{c.horizontal, c.vertical, c.link};
       },
       {30, 30, 1}},
      {"key 2530 at 7", {{2530, 7}},
       [&] {
         CTableEffect12164 c(doc);
         c.LoadSettings();
         return std::vector<int>{c.param[1]};
       },
       {1}},
  };
  for (const Case& c : cases) {
    // Stored values stay for the later cases, so a case has to store every key its result depends
    // on.
    for (const auto& [key, value] : c.stored) Store(key, value);
    EXPECT_EQ(c.load(), c.expected) << c.what;
  }
}

TEST_F(Settings, SavedValuesLoadAgain) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  CWindowEffect12153 saved(doc);
  saved.param[0] = 200;
  saved.param[1] = 7;
  saved.SaveSettings();
  // A second command, so the values can reach it only through the settings. Both lie within their
  // ranges, since holding would otherwise change them.
  CWindowEffect12153 loaded(doc);
  loaded.LoadSettings();
  EXPECT_EQ(loaded.param[0], 200);
  EXPECT_EQ(loaded.param[1], 7);
}

TEST_F(Settings, ResetDefaultsAnswersWhetherItChangedSomething) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  CWindowEffect12151 window(doc);
  CTableEffect12159 table(doc);
  CEffect12128 block(doc);
  CWindowEffect12154 box(doc);
  // Newly constructed commands already hold their defaults, so there is nothing to change.
  EXPECT_FALSE(window.ResetDefaults());
  EXPECT_FALSE(table.ResetDefaults());
  EXPECT_FALSE(block.ResetDefaults());
  EXPECT_FALSE(box.ResetDefaults());
  window.param[1] = 5;
  table.param[1] = 7;
  block.vertical = 3;
  box.param[2] = 0;  // the link alone is no change: it is set first
  EXPECT_TRUE(window.ResetDefaults());
  EXPECT_TRUE(table.ResetDefaults());
  EXPECT_TRUE(block.ResetDefaults());
  EXPECT_FALSE(box.ResetDefaults());
  EXPECT_EQ(box.param[2], 1);
  EXPECT_EQ(window.param[1], 1);
  EXPECT_EQ(table.param[1], 100);
  EXPECT_EQ(block.vertical, 20);
  // The linked block effects treat the link the same way: it goes back to 0, yet the answer is
  // FALSE because no size changed.
  block.link = 1;
  EXPECT_FALSE(block.ResetDefaults());
  EXPECT_EQ(block.link, 0);
}

TEST_F(Settings, RecordedForms) {
  struct Case {
    const char* what;
    std::function<CCommand*(CImageDocument*)> make;
    // Ids of the whole history in order, with nested entries in brackets after their parent.
    std::string ids;
    std::vector<int> arguments;  // of the newest entry
  };
  const Case cases[] = {
      {"12146",
       [](CImageDocument* d) {
         // The recorded order need not be the order of param: here the radius in param[1] is
         // recorded before the strength in param[0], giving 3, 60.
         auto* c = new CWindowEffect12146(d);
         c->param[0] = 60;  // strength
         c->param[1] = 3;   // radius
         return c;
       },
       "257", {3, 60}},
      {"12153",
       [](CImageDocument* d) {
         auto* c = new CWindowEffect12153(d);
         c->param[0] = 90;
         c->param[1] = 2;
         return c;
       },
       "245", {90, 2}},
      {"12149",
       [](CImageDocument* d) {
         // param[1] is left as constructed and is still recorded, as the 100.
         auto* c = new CWindowEffect12149(d);
         c->param[0] = 4;
         return c;
       },
       "247", {4, 100}},
      {"12154",
       [](CImageDocument* d) {
         // Only the two sizes are recorded, without the link in param[2], and unequal sizes stay
         // as they were set.
         auto* c = new CWindowEffect12154(d);
         c->param[0] = 5;
         c->param[1] = 2;
         return c;
       },
       "232", {5, 2}},
      {"12136",
       [](CImageDocument* d) {
         auto* c = new CTableEffect12136(d);
         c->param[0] = 4;
         c->param[1] = 1;
         return c;
       },
       "209", {1, 4}},
      {"user kernel", [](CImageDocument* d) { return new CUserKernelEffect(d); },
       "276[" + [] {
         // One 307 for each of the 25 kernel entries, then a closing 308, all nested in the 276.
         // The space after each 307 is the separator.
         std::string s;
         for (int i = 0; i < 25; ++i) s += "307 ";
         return s + "308";
       }() + "]",
       {1, 0}},
  };
  for (const Case& c : cases) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
    ASSERT_EQ(c.make(doc)->Run(RUN_COMMIT), 1) << c.what;
    EXPECT_EQ(HistoryIds(doc), c.ids) << c.what;
    EXPECT_EQ(NewestArguments(doc), c.arguments) << c.what;
  }
}

// ApplyArguments multiplies the sizes by the document's scale and writes them back to the fields;
// BeginApply then builds the description from those. In the second case 5 * 0.5 = 2.5 rounds to 3
// and -2.5 to -3, away from zero, and the description raises the -3 to 1 while the field keeps it.
TEST_F(Settings, ScriptSizesAreTakenInTheDocumentsUnits) {
  struct Case {
    double scaleX, scaleY;
    int h, v;
    int scaledH, scaledV;
    int engineH, engineV;  // what the factory keeps
  };
  const Case cases[] = {
      {2.0, 1.0, 20, 20, 40, 20, 40, 20},
      {0.5, 0.5, 5, -5, 3, -3, 3, 1},
  };
  for (const Case& c : cases) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 200, 150);
    doc->scaleX = c.scaleX;
    doc->scaleY = c.scaleY;
    for (const bool shrink : {true, false}) {
      // The two classes have no common type for the conditional by themselves, so one arm is cast
      // to the base.
      std::unique_ptr<CLinkedBlockEffect> command(shrink ? static_cast<CLinkedBlockEffect*>(
                                                               new CEffect12128(doc))
                                                         : new CEffect12126(doc));
      command->horizontal = c.h;
      command->vertical = c.v;
      command->ApplyArguments();
      EXPECT_EQ(command->horizontal, c.scaledH) << shrink;
      EXPECT_EQ(command->vertical, c.scaledV) << shrink;
      // sourceDesc is read between BeginApply and EndApply, while the effect is under way.
      ASSERT_EQ(command->BeginApply(), EFFECT_DONE);
      EXPECT_EQ(command->sourceDesc->param[0], c.engineH) << shrink;
      EXPECT_EQ(command->sourceDesc->param[1], c.engineV) << shrink;
      command->EndApply();
    }
    // Block repeat counts copies: a script's values are not units.
    CEffect12135 repeat(doc);
    repeat.horizontal = 20;
    repeat.ApplyArguments();
    // Neither document scale is 1, so a scaled count would show as 40 or 10.
    EXPECT_EQ(repeat.horizontal, 20);
  }
}

}  // namespace
}  // namespace fx_test
