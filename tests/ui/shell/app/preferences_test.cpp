// The preferences and the current colours: defaults, the round trip through the settings
// file, the panel's slider values and the colour conversions for images and channels.
#include <cmath>

#include "color/convert.h"
#include "document/commands/undo_settings.h"
#include "platform/profile/profile.h"
#include "tests/ui/shell/app/shell_fixture.h"
#include "tools/tool_state.h"
#include "ui/options/app_globals.h"
#include "ui/shell/app_dialog.h"
#include "ui/shell/preferences.h"

namespace {

// Components are stored blue first, so comp[2] is red and comp[0] is blue; callers pass red,
// green, blue. ClrPlain(CLR_RGB, 10, 20, 30, 0) therefore matches SameRgb(c, 30, 20, 10). A colour
// in another model fails even when its numbers agree.
bool SameRgb(const ColorRec& c, int r, int g, int b) {
  return c.model == CLR_RGB && c.comp[2] == r && c.comp[1] == g && c.comp[0] == b;
}

TEST_F(ShellTest, AFirstStartHasTheDefaults) {
  ASSERT_TRUE(Start());
  const CAppPreferences& p = *app_->m_preferences;
  EXPECT_EQ(p.m_snapDistance, 10);
  EXPECT_EQ(p.m_markersOn, 0);
  EXPECT_TRUE(SameRgb(p.m_markerColor, 255, 0, 0));
  EXPECT_TRUE(SameRgb(p.m_gridColor, 204, 204, 255));
  EXPECT_EQ(p.m_screenResolutionX, 3355);
  EXPECT_EQ(p.m_screenResolutionY, 3413);
  EXPECT_EQ(p.m_backgroundJobs, 1);
  EXPECT_EQ(p.m_cursorKind, 1);
  EXPECT_TRUE(SameRgb(g_paperColor, 255, 255, 255));
  EXPECT_TRUE(SameRgb(g_paintColor, 0, 0, 0));
}

// Every member changed is saved and loaded back; resolutions as integers.
TEST_F(ShellTest, PreferencesRoundTripThroughTheSettingsFile) {
  ASSERT_TRUE(Start());
  CAppPreferences saved;
  // Loading first means Save below writes settings values for whatever this test leaves alone.
  saved.Load();
  // Counting up gives the fifteen members distinct values, 100 to 114, so two members saved under
  // each other's key would show as a mismatch.
  int value = 100;
  for (int CAppPreferences::*m :
       {&CAppPreferences::m_option2639, &CAppPreferences::m_option2640,
        &CAppPreferences::m_cursorFlag, &CAppPreferences::m_defaultUnit,
        &CAppPreferences::m_cursorKind, &CAppPreferences::m_backgroundJobs,
        &CAppPreferences::m_markersOn, &CAppPreferences::m_warnReadOnly,
        &CAppPreferences::m_snapDistance, &CAppPreferences::m_gridStyle,
        &CAppPreferences::m_outlineMode, &CAppPreferences::m_paletteOption,
        &CAppPreferences::m_pluginFilters, &CAppPreferences::m_option67,
        &CAppPreferences::m_option66})
    saved.*m = value++;
  // One fraction rounds up and one down: 2834.6 must come back as 2835 and 1000.4 as 1000, so
  // plain truncation would fail the first and rounding up the second.
  saved.m_screenResolutionX = 2834.6;
  saved.m_screenResolutionY = 1000.4;
  saved.m_markerColor = ClrPlain(CLR_RGB, 1, 2, 3, 0);
  saved.m_gridColor = ClrPlain(CLR_RGB, 4, 5, 6, 0);
  saved.Save();
  // A second object is used so that the values checked come from the settings and not from the
  // members set above.
  CAppPreferences loaded;
  loaded.Load();
  // The counter restarts, and the list below must keep the order of the one above, since a
  // member's expected value is its position plus 100.
  value = 100;
  for (int CAppPreferences::*m :
       {&CAppPreferences::m_option2639, &CAppPreferences::m_option2640,
        &CAppPreferences::m_cursorFlag, &CAppPreferences::m_defaultUnit,
        &CAppPreferences::m_cursorKind, &CAppPreferences::m_backgroundJobs,
        &CAppPreferences::m_markersOn, &CAppPreferences::m_warnReadOnly,
        &CAppPreferences::m_snapDistance, &CAppPreferences::m_gridStyle,
        &CAppPreferences::m_outlineMode, &CAppPreferences::m_paletteOption,
        &CAppPreferences::m_pluginFilters, &CAppPreferences::m_option67,
        &CAppPreferences::m_option66})
    EXPECT_EQ(loaded.*m, value++);
  EXPECT_EQ(loaded.m_screenResolutionX, 2835);
  EXPECT_EQ(loaded.m_screenResolutionY, 1000);
  // Stored as blue 1, green 2, red 3, hence the reversed order here.
  EXPECT_TRUE(SameRgb(loaded.m_markerColor, 3, 2, 1));
  EXPECT_TRUE(SameRgb(loaded.m_gridColor, 6, 5, 4));
}

TEST_F(ShellTest, CurrentColoursPersist) {
  ASSERT_TRUE(Start());
  const ColorRec paint = ClrPlain(CLR_RGB, 10, 20, 30, 0);
  SetCurrentColor(CURRENT_PAINT, &paint);
  // The paper check at the end shows that this call did not land on the other current colour.
  SetCurrentColor(7, &paint);  // no such colour
  Stop();
  // The global outlives the app object, so it is set to black here; otherwise the old value would
  // pass the check even if the restart loaded nothing.
  g_paintColor = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  app_ = std::make_unique<TestImageApp>();
  ASSERT_TRUE(Start());
  EXPECT_TRUE(SameRgb(g_paintColor, 30, 20, 10));
  EXPECT_TRUE(SameRgb(g_paperColor, 255, 255, 255));
}

// Another run exits while this one runs, having changed other keys of the same groups: this
// run's exit writes only the keys it changed, so both runs' changes stay.
TEST_F(ShellTest, TheExitWritesOnlyTheKeysThisRunChanged) {
  ASSERT_TRUE(Start());
  struct Entry {
    const char* section;
    const char* key;
    const char* value;
  };
  const Entry theirs[] = {
      {"TextTool", "Face", "Their Face"}, {"TextTool", "Align", "2"},
      {"Preferences", "UndoMode", "1"},   {"Preferences", "SnapDistance", "17"},
      {"Toolbox", "PressureFlags", "5"},
  };
  // These go straight to the settings file after Start has loaded it, so this run's memory still
  // holds the earlier values. An exit that wrote back whole groups would overwrite them.
  for (const Entry& e : theirs)
    WritePrivateProfileStringA(e.section, e.key, e.value, Settings().c_str());
  // The four changes take different routes: the tool state, a setter, a plain global and a
  // preferences member. Each shares its section with a key from the other run.
  g_toolState.textSize = 31;
  SetUndoDepth(7);
  g_objectOption = 0;
  app_->m_preferences->m_outlineMode = 0;
  // The exit does the writing, so the file can be read only after this.
  EXPECT_EQ(Stop(), 0);
  const Entry ours[] = {
      {"TextTool", "Size", "31"},
      {"Preferences", "UndoDepth", "7"},
      {"Preferences", "ObjectOption", "0"},
      {"Preferences", "OutlineMode", "0"},
  };
  auto expectKept = [&](const Entry& e) {
    char value[64];
    // A missing key reads as an empty string, which fails the comparison because no expected value
    // is empty.
    GetPrivateProfileStringA(e.section, e.key, "", value, sizeof value, Settings().c_str());
    EXPECT_STREQ(value, e.value) << e.section << " " << e.key;
  };
  for (const Entry& e : theirs) expectKept(e);
  for (const Entry& e : ours) expectKept(e);
}

// One panel model, the colour given to it and the four slider values expected back; sliders the
// model does not use are expected to be 0.
struct SliderCase {
  int model;
  ColorRec colour;
  int sliders[4];
};

TEST(ColourPanel, SliderValuesByModel) {
  const ColorRec rgb = ClrPlain(CLR_RGB, 10, 20, 30, 0);  // blue 10, green 20, red 30
  const ColorRec grey = ClrPlain(CLR_GRAY, 77, 0, 0, 0);
  // RGB sliders run red, green, blue, the reverse of storage, and grey uses the last slider. The
  // HSB hue is low byte first: 0x2C + 0x01 * 256 = 300, which moves the other two values to
  // comp[2] and comp[3]. In Lab, 0xF6 is 246, read as 246 - 256 = -10.
  const SliderCase cases[] = {
      {CLR_RGB, rgb, {30, 20, 10, 0}},
      {CLR_GRAY, grey, {0, 0, 0, 77}},
      {CLR_CMYK, ClrPlain(CLR_CMYK, 1, 2, 3, 4), {1, 2, 3, 4}},
      {CLR_CMY, ClrPlain(CLR_CMY, 5, 6, 7, 0), {5, 6, 7, 0}},
      {CLR_YIQ, ClrPlain(CLR_YIQ, 8, 9, 10, 0), {8, 9, 10, 0}},
      {CLR_HSB, ClrPlain(CLR_HSB, 0x2C, 0x01, 200, 100), {300, 200, 100, 0}},  // 16-bit hue
      {CLR_HLS, ClrPlain(CLR_HLS, 0x10, 0x00, 50, 60), {16, 50, 60, 0}},
      {CLR_LAB, ClrPlain(CLR_LAB, 50, 0xF6, 20, 0), {50, -10, 20, 0}},  // a and b signed
      {CLR_CMYK_PERCENT, ClrPlain(CLR_CMYK_PERCENT, 10, 20, 30, 40), {10, 20, 30, 40}},
  };
  for (const SliderCase& c : cases) {
    // The call may rewrite the colour it is given, as the checks after the loop show, so it gets a
    // copy of the const case.
    ColorRec colour = c.colour;
    // No case expects -1, so a slider the call fails to write is caught, including the ones that
    // should be 0.
    int sliders[4] = {-1, -1, -1, -1};
    ASSERT_EQ(ColorSliderValues(c.model, &colour, sliders), 1) << c.model;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sliders[i], c.sliders[i]) << c.model << " " << i;
  }
  // The percent and Lab panels keep the colour in a form of their own.
  ColorRec kept = ClrPlain(CLR_CMYK_PERCENT, 10, 20, 30, 40);
  int sliders[4];
  ColorSliderValues(CLR_CMYK_PERCENT, &kept, sliders);
  ColorRec cmyk;
  // The expected result is converted from a separate copy, because the call above has already
  // replaced the contents of kept.
  const ColorRec percent = ClrPlain(CLR_CMYK_PERCENT, 10, 20, 30, 40);
  ClrConvert(&cmyk, CLR_CMYK, &percent);
  EXPECT_EQ(kept.model, CLR_CMYK_ALT);
  EXPECT_EQ(kept.kind, CLR_KIND_PLAIN);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(kept.comp[i], cmyk.comp[i]) << i;
  kept = ClrPlain(CLR_LAB, 50, 0xF6, 20, 0);
  ColorSliderValues(CLR_LAB, &kept, sliders);
  EXPECT_EQ(kept.model, CLR_LAB_OFFSET);
  ColorRec colour = rgb;
  // CLR_BW has no slider values: the call returns 0 and the nines show that the array is not
  // written.
  int untouched[4] = {9, 9, 9, 9};
  EXPECT_EQ(ColorSliderValues(CLR_BW, &colour, untouched), 0);
  EXPECT_EQ(untouched[0], 9);
}

TEST(ColourModels, ForImageTypes) {
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  struct TypeCase {
    int type;
    int model;
  };
  const TypeCase cases[] = {{1, CLR_RGB}, {10, CLR_RGB}, {2, CLR_CMY},  {3, CLR_CMYK},
                            {4, CLR_HSB}, {5, CLR_GRAY}, {99, CLR_GRAY}, {6, CLR_BW},
                            {7, CLR_HLS}, {11, CLR_LAB_OFFSET}};
  for (const TypeCase& c : cases) {
    ColorRec out = {};
    ClrToImageModel(&out, c.type, &red);
    EXPECT_EQ(out.model, c.model) << c.type;
  }
  // The output starts as CLR_NONE, a model no case above yields, so any write of a model would be
  // noticed.
  ColorRec out = ClrPlain(CLR_NONE, 1, 1, 1, 1);
  ClrToImageModel(&out, 8, &red);
  EXPECT_EQ(out.model, CLR_NONE) << "another type leaves the output";
}

TEST(ColourModels, ChannelSwatches) {
  const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  ColorRec grey;
  ClrConvert(&grey, CLR_GRAY, &white);
  // The expected level comes from the same conversion instead of a fixed number, so the cases test
  // only which components receive it.
  const int g = grey.comp[0];
  struct ChannelCase {
    int channel;
    int r, gr, b;
  };
  // Channels 166 to 168 light one component, 169 to 171 two, and 172 all three; 169, for example,
  // gives no red but green and blue at g.
  const ChannelCase cases[] = {{166, g, 0, 0}, {167, 0, g, 0}, {168, 0, 0, g}, {169, 0, g, g},
                               {170, g, 0, g}, {171, g, g, 0}, {172, g, g, g}};
  g_coloredChannels = 1;
  for (const ChannelCase& c : cases) {
    ColorPanelView panel = {CLR_BW, CLR_RGB, c.channel};
    ColorRec out = {};
    ChannelDisplayColor(&panel, &out, &white);
    EXPECT_TRUE(SameRgb(out, c.r, c.gr, c.b)) << c.channel;
  }
  // This global is shared with other tests, so it must not stay at 1; clearing it also sets up the
  // grey case below.
  g_coloredChannels = 0;
  ColorPanelView panel = {CLR_BW, CLR_RGB, 166};
  ColorRec out = {};
  ChannelDisplayColor(&panel, &out, &white);
  EXPECT_TRUE(SameRgb(out, g, g, g)) << "without coloured channels: grey";
  // The output still holds an RGB colour from the call before, so finding CLR_GRAY proves it was
  // rewritten.
  panel = {CLR_RGB, CLR_GRAY, 166};
  ChannelDisplayColor(&panel, &out, &white);
  EXPECT_EQ(out.model, CLR_GRAY) << "other panels: the display model";
}

// The range 306 to 312 is the Win32 WM_CTLCOLOR messages. The 12345 argument differs from 0, so
// returning it instead of 0 would fail.
TEST(PlainDialogs, AnswerTheControlColoursWithZero) {
  for (UINT m = 306; m <= 312; ++m) {
    bool handled = false;
    EXPECT_EQ(AppDialogDefault(0, m, 0, 0, 12345, &handled), 0) << m;
    EXPECT_TRUE(handled) << m;
  }
  // Starting from true shows that the call itself clears the flag for 305, the message just below
  // the range.
  bool handled = true;
  AppDialogDefault(0, 305, 0, 0, 12345, &handled);
  EXPECT_FALSE(handled);
}

}  // namespace
