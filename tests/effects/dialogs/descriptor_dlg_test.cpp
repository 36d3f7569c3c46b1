// The dialogs of the bell blur, the cells, the smear, the field lines, the colour halftone, the
// noise, the soften and tint, the spin and zoom blur, the directional blur and the relief: their
// ranges and resets (one preview after a change, none on the defaults), the cell sizes kept equal
// in square mode and a new shape asking for a preview only when the cells change, the
// halftone's angles of channels the source lacks turned off, the tint's colour choice, the
// zoom blur's centre placed in the preview, the angle fields and hue ramps in step; and the
// pixels: two settings made in each dialog give, by OK, the engine's own run over the photo
// (RGB and grey), which the preview shows over its visible part, while Cancel leaves the document
// and the settings file as they were.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "color/cms_context.h"
#include "color/convert.h"
#include "color/pal_kind.h"
#include "color/pal_lookup.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/descriptor_effects.h"
#include "effects/dialogs/angle_dlgs.h"
#include "effects/dialogs/descriptor_dlgs.h"
#include "effects/dialogs/effect_dlg.h"
#include "effects/dialogs/engine_source_dlgs.h"
#include "effects/dialogs/smear_dlg.h"
#include "effects/engine_source_effects.h"
#include "effects/effect_settings.h"
#include "effects/effect_strings.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/block_effects.h"
#include "effects/engine/field_lines.h"
#include "effects/engine/gaussian.h"
#include "effects/engine/halftone.h"
#include "effects/engine/mosaic.h"
#include "effects/engine/noise.h"
#include "effects/engine/radial_blur.h"
#include "effects/engine/smear.h"
#include "effects/engine/tap_blur.h"
#include "effects/engine/window_filter.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/units.h"
#include "foundation/ui/slider.h"
#include "ui/controls/color_ramp.h"
#include "ui/controls/hue_ramp_item.h"
#include "ui/controls/value_field_api.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "raster/image.h"
#include "tests/effects/dialogs/dialog_fixture.h"
#include "tests/tool_run.h"
#include "ui/shell/document_commands.h"

namespace {

constexpr uint64_t SEED = 17;

template <class T>
CCommand* Make(CImageDocument* doc) {
  return new T(doc);
}

// The smear and the noise draw at random from the command's seed: this one.
template <class T>
CCommand* Seeded(CImageDocument* doc) {
  auto* command = new T(doc);
  command->seed = int32_t(SEED);
  return command;
}
EffectDesc* WithSeed(EffectDesc* desc) {
  if (desc) FxGiveSeed(desc, SEED);
  return desc;
}

// The buttons of the radio group that starts at `first`.
int GroupSize(HWND dialog, int first) {
  int n = 0;
  for (HWND item; (item = GetDlgItem(dialog, first + n)) &&
                  (GetWindowLongA(item, GWL_STYLE) & 0xF) == BS_AUTORADIOBUTTON &&
                  (n == 0 || !(GetWindowLongA(item, GWL_STYLE) & WS_GROUP));)
    ++n;
  return n;
}

// The index of the checked button of the group at `first`, -1 for none.
int CheckedMode(HWND dialog, int first) {
  for (int i = 0; i < GroupSize(dialog, first); ++i)
    if (IsDlgButtonChecked(dialog, first + i) == BST_CHECKED) return i;
  return -1;
}

// Button `mode` of the group at `first` chosen as the user does.
void ChooseMode(HWND dialog, int first, int mode) {
  CheckRadioButton(dialog, first, first + GroupSize(dialog, first) - 1, first + mode);
  ClickItem(dialog, first + mode);
}

void ChooseMode(HWND dialog, int mode) { ChooseMode(dialog, FXD_CELL_MODES, mode); }

double FieldValue(HWND dialog, int id) { return VfGetValue(dialog, id, UNIT_PLAIN); }

class DescriptorDialogs : public EffectDialogTest {
 protected:
  // The command run as the menu runs it, `steps` in its dialog, then Cancel: the steps ran and
  // the command did not.
  void CancelAfter(CCommand* command, const std::function<void(HWND, CEffectDlg*)>& steps) {
    bool ran = false;
    WhenTheDialogRuns([&](HWND dialog) {
      CEffectDlg* dlg = EffectDialogOf(dialog);
      ASSERT_NE(dlg, nullptr);
      ran = true;
      steps(dialog, dlg);
      Serve();
      ClickItem(dialog, IDCANCEL);
    });
    EXPECT_EQ(RunCommand(command, RUN_INTERACTIVE), 0);
    EXPECT_TRUE(ran);
  }
};

// The checked button of the radio group at `id`, or a check box's state.
int ButtonValue(HWND dialog, int id) {
  return GroupSize(dialog, id) ? CheckedMode(dialog, id) : IsDlgButtonChecked(dialog, id);
}

// Opened on stored values away from the defaults: each slider holds its range, the buttons and
// the angle's field and ramp show the stored values, Reset gives the defaults with one preview,
// and a second Reset asks for none.
TEST_F(DescriptorDialogs, RangesAndResets) {
  CImageDocument* doc = OpenPhoto(40, 30);
  ASSERT_NE(doc, nullptr);
  struct Case {
    CCommand* (*make)(CImageDocument*);
    std::vector<std::pair<UINT, int>> stored;
    std::vector<std::vector<int>> sliders;  // id, stored value, min, max, reset value
    std::vector<std::vector<int>> buttons;  // a radio group's first id or a check box, stored, reset
    std::vector<std::vector<int>> angles;   // field, ramp, stored, reset
  };
  const Case cases[] = {
      {Make<CEffect12168>, {{2537, 17}}, {{120, 17, 1, 50, 5}}, {}, {}},
      {Make<CEffect12130>,
       {{71, 40}, {72, 60}, {2575, 45}},
       {{120, 40, 1, 100, 75}, {121, 60, 0, 100, 10}},
       {},
       {{122, 123, 45, 0}}},
      {Make<CEffect12132>,
       {{77, 40}, {78, 20}, {79, 30}, {80, 1}},
       {{120, 40, 1, 100, 100}, {121, 20, 1, 100, 10}, {122, 30, 1, 100, 10}},
       {{123, 1, 0}},
       {}},
      {Make<CEffect12107>, {{58, 2}}, {}, {{120, 2, 0}}, {}},
      {Make<CEffect12109>,
       {{60, 8}, {61, 10}, {62, 20}, {63, 40}, {2655, 50}},
       {{120, 8, 2, 10, 5},
        {121, 10, 0, 359, 0},
        {122, 20, 0, 359, 30},
        {123, 40, 0, 359, 60},
        {124, 50, 0, 359, 45}},
       {},
       {}},
      {Make<CNoiseEffect>,
       {{103, 20}, {104, 30}, {105, 2}, {106, 1}},
       {{120, 20, 0, 100, 50}, {121, 30, 0, 100, 50}},
       {{130, 2, 0}, {122, 1, 0}},
       {}},
      {Make<CEffect12129>,
       {{120, 10}, {121, 20}, {2569, 1}},
       {{120, 10, 0, 100, 40}, {121, 20, 0, 100, 90}},
       {{130, 1, 0}},
       {}},
      {Make<CEffect12179>, {{2597, 40}, {2596, 1}}, {{120, 40, 0, 100, 5}}, {{121, 1, 0}}, {}},
      {Make<CEffect12169>,
       {{2538, 17}, {2539, 45}, {2638, 2}},
       {{120, 17, 1, 50, 5}},
       {{123, 2, 0}},
       {{121, 122, 45, 0}}},
      {Make<CWindowEffect12165>,
       {{2531, 7}, {2532, 45}, {2572, 300}, {2533, 2}},
       {{120, 7, 1, 10, 2}, {123, 300, 1, 500, 100}},
       {{130, 2, 0}},
       {{122, 121, 45, 0}}},
  };
  for (const Case& c : cases) {
    for (const auto& [key, value] : c.stored) EffectSaveInt(key, value);
    CCommand* command = c.make(doc);
    SCOPED_TRACE(command->text);
    CancelAfter(command, [&](HWND dialog, CEffectDlg* dlg) {
      EXPECT_EQ(dlg->autoPreview, 1);
      for (const auto& b : c.buttons) EXPECT_EQ(ButtonValue(dialog, b[0]), b[1]) << b[0];
      for (const auto& a : c.angles) {
        EXPECT_EQ(FieldValue(dialog, a[0]), a[2]);
        EXPECT_EQ(RampGetValue(dialog, a[1]), a[2]);
      }
      for (const auto& s : c.sliders) EXPECT_EQ(SliderGetValue(dialog, s[0]), s[1]) << s[0];
      for (const auto& s : c.sliders) {
        SliderSetValue(dialog, s[0], 100000);
        EXPECT_EQ(SliderGetValue(dialog, s[0]), s[3]) << s[0];
        SliderSetValue(dialog, s[0], -100000);
        EXPECT_EQ(SliderGetValue(dialog, s[0]), s[2]) << s[0];
      }
      Serve();
      dlg->pending = 0;
      ClickItem(dialog, FXD_RESET);
      EXPECT_EQ(dlg->pending, 1);
      for (const auto& s : c.sliders) EXPECT_EQ(SliderGetValue(dialog, s[0]), s[4]) << s[0];
      for (const auto& b : c.buttons) EXPECT_EQ(ButtonValue(dialog, b[0]), b[2]) << b[0];
      for (const auto& a : c.angles) {
        EXPECT_EQ(FieldValue(dialog, a[0]), a[3]);
        EXPECT_EQ(RampGetValue(dialog, a[1]), a[3]);
      }
      Serve();
      dlg->pending = 0;
      ClickItem(dialog, FXD_RESET);
      EXPECT_EQ(dlg->pending, 0) << "a reset on the defaults asks for no preview";
    });
  }
}

TEST_F(DescriptorDialogs, CellSizesFollowEachOtherInSquareModeAndShapesAskOnlyForNewCells) {
  CImageDocument* doc = OpenPhoto(40, 30);
  ASSERT_NE(doc, nullptr);
  auto* cells = new CEffect12132(doc);
  CancelAfter(cells, [&](HWND dialog, CEffectDlg* dlg) {
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, FXD_CELL_STRENGTH)));
    Serve();
    dlg->pending = 0;
    SlideItem(dialog, FXD_CELL_WIDTH, 30);
    EXPECT_EQ(SliderGetValue(dialog, FXD_CELL_HEIGHT), 30);
    EXPECT_EQ(cells->cellHeight, 30);
    EXPECT_EQ(dlg->pending, 1);
    SlideItem(dialog, FXD_CELL_HEIGHT, 12);
    EXPECT_EQ(cells->cellWidth, 12);
    SlideItem(dialog, FXD_CELL_STRENGTH, 70);
    EXPECT_EQ(cells->strength, 70);
    EXPECT_EQ(cells->cellWidth, 12);
    Serve();
    // Each click: the shape it picks, whether the cells it gives are new, and a width moved
    // after it.
    const struct {
      int mode;
      bool preview;
      int widthAfter;  // 0: none
    } clicks[] = {
        {0, false, 0},   // the shape already set
        {1, false, 0},   // equal sides: the same cells
        {0, false, 0},   // back, the sides still equal
        {1, false, 25},  // the width alone moves
        {0, true, 0},    // square again: the height takes the width
        {2, true, 0},    // polar
        {1, true, 0},    // from polar
        {2, true, 0},
        {0, true, 0},    // from polar, sides equal or not
    };
    for (const auto& k : clicks) {
      SCOPED_TRACE(k.mode);
      Serve();
      dlg->pending = 0;
      ChooseMode(dialog, k.mode);
      EXPECT_EQ(cells->cellMode, k.mode);
      EXPECT_EQ(dlg->pending, k.preview ? 1 : 0);
      if (k.widthAfter) {
        SlideItem(dialog, FXD_CELL_WIDTH, k.widthAfter);
        EXPECT_EQ(cells->cellHeight, 12);
      }
    }
    EXPECT_EQ(cells->cellHeight, 25);
    EXPECT_EQ(SliderGetValue(dialog, FXD_CELL_HEIGHT), 25);
  });
}

TEST_F(DescriptorDialogs, CellsOnAPalettedSourceTakeNoStrength) {
  CImageDocument* doc = OpenPhoto(40, 30);
  ASSERT_NE(doc, nullptr);
  const std::string paletted = (folder_ / "paletted.png").string();
  ASSERT_EQ(RunTool({"convert", (folder_ / "photo.png").string(), "-colors", "16",
                     "PNG8:" + paletted}),
            0);
  doc = Open(paletted, false);
  Pump();
  ASSERT_NE(doc, nullptr);
  CancelAfter(new CEffect12132(doc), [&](HWND dialog, CEffectDlg* dlg) {
    ASSERT_NE(dlg->sourceImage, nullptr);
    EXPECT_EQ(dlg->sourceImage->type, IMG_PALETTED);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, FXD_CELL_STRENGTH)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, FXD_CELL_WIDTH)));
  });
}

// The hue ramp `id` pressed at pixel `p` of its scale, and released there when `release`.
void PressRamp(HWND dialog, int id, int p, bool release) {
  const HWND ramp = GetWindow(GetDlgItem(dialog, id), GW_CHILD);
  RECT r;
  GetClientRect(ramp, &r);
  const int x = ColorRampThumbMetrics(r.bottom).half + p;
  SendMessageA(ramp, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, r.bottom / 2));
  if (release) SendMessageA(ramp, WM_LBUTTONUP, 0, MAKELPARAM(x, r.bottom / 2));
}

template <class T>
int32_t AngleOf(CCommand* command) {
  return static_cast<T*>(command)->angle;
}

// The smear's, the directional blur's and the relief's angle: the ramp's drag shows at once in
// the field and is previewed at the release, 360 arrives as 0, a typed angle moves the ramp,
// and a click of the mode already set asks for no preview.
TEST_F(DescriptorDialogs, TheAngleFieldsAndRampsMoveTogether) {
  CImageDocument* doc = OpenPhoto(40, 30);
  ASSERT_NE(doc, nullptr);
  const struct {
    CCommand* (*make)(CImageDocument*);
    int32_t (*angle)(CCommand*);
    UINT key;
    int field, ramp;
    int modes;  // the radio group's first id; 0: none
  } cases[] = {
      {Make<CEffect12130>, AngleOf<CEffect12130>, 2575, FXD_SMEAR_ANGLE, FXD_SMEAR_RAMP, 0},
      {Make<CEffect12169>, AngleOf<CEffect12169>, 2539, FXD_DIRBLUR_ANGLE, FXD_DIRBLUR_RAMP,
       FXD_DIRBLUR_EDGES},
      {Make<CWindowEffect12165>, AngleOf<CWindowEffect12165>, 2532, FXD_RELIEF_ANGLE,
       FXD_RELIEF_RAMP, FXD_RELIEF_MODES},
  };
  for (const auto& c : cases) {
    EffectSaveInt(c.key, 45);
    CCommand* command = c.make(doc);
    SCOPED_TRACE(c.field);
    CancelAfter(command, [&](HWND dialog, CEffectDlg* dlg) {
      auto angle = [&] { return c.angle(command); };
      auto field = [&] { return FieldValue(dialog, c.field); };
      EXPECT_EQ(field(), 45.0);
      EXPECT_EQ(RampGetValue(dialog, c.ramp), 45);
      const HWND ramp = GetWindow(GetDlgItem(dialog, c.ramp), GW_CHILD);
      RECT r;
      GetClientRect(ramp, &r);
      const int length = r.right - 2 * ColorRampThumbMetrics(r.bottom).half;
      const int half = ColorRampTrack(length / 2, length, 0, 360);
      Serve();
      dlg->pending = 0;
      PressRamp(dialog, c.ramp, length / 2, false);
      EXPECT_EQ(angle(), half);
      EXPECT_EQ(field(), double(half));
      EXPECT_EQ(dlg->pending, 0) << "no preview while the ramp is dragged";
      SendMessageA(ramp, WM_LBUTTONUP, 0, MAKELPARAM(0, 0));
      EXPECT_EQ(dlg->pending, 1);
      EXPECT_EQ(angle(), 0) << "the release at the start: 0";
      Serve();
      PressRamp(dialog, c.ramp, length, true);
      EXPECT_EQ(angle(), 0) << "360 arrives as 0";
      EXPECT_EQ(field(), 0.0);
      Serve();
      dlg->pending = 0;
      TypeInto(dialog, c.field, "90");
      EXPECT_EQ(angle(), 90);
      EXPECT_EQ(RampGetValue(dialog, c.ramp), 90);
      EXPECT_EQ(dlg->pending, 1);
      if (c.modes) {
        Serve();
        dlg->pending = 0;
        ChooseMode(dialog, c.modes, CheckedMode(dialog, c.modes));
        EXPECT_EQ(dlg->pending, 0) << "the mode already set";
        ChooseMode(dialog, c.modes, 2);
        EXPECT_EQ(dlg->pending, 1);
      }
      Serve();
      ClickItem(dialog, FXD_RESET);
      EXPECT_EQ(angle(), 0);
      EXPECT_EQ(field(), 0.0);
      EXPECT_EQ(RampGetValue(dialog, c.ramp), 0);
      if (c.modes) {
        EXPECT_EQ(CheckedMode(dialog, c.modes), 0);
      }
    });
  }
}

// The directional blur's edge mode alone away from its default: Reset puts it back, shows it and
// previews it.
TEST_F(DescriptorDialogs, TheDirectionalBlursResetOfTheEdgesAloneIsShown) {
  CImageDocument* doc = OpenPhoto(40, 30);
  ASSERT_NE(doc, nullptr);
  EffectSaveInt(2538, 5);
  EffectSaveInt(2539, 0);
  EffectSaveInt(2638, 2);
  auto* blur = new CEffect12169(doc);
  CancelAfter(blur, [&](HWND dialog, CEffectDlg* dlg) {
    EXPECT_EQ(CheckedMode(dialog, FXD_DIRBLUR_EDGES), 2);
    Serve();
    dlg->pending = 0;
    ClickItem(dialog, FXD_RESET);
    EXPECT_EQ(blur->edgeMode, 0);
    EXPECT_EQ(CheckedMode(dialog, FXD_DIRBLUR_EDGES), 0);
    EXPECT_EQ(dlg->pending, 1);
  });
}

// Each click of a field-lines button is previewed, the one already set too.
TEST_F(DescriptorDialogs, TheFieldLinesPreviewEveryClick) {
  CImageDocument* doc = OpenPhoto(40, 30);
  ASSERT_NE(doc, nullptr);
  EffectSaveInt(58, 0);
  auto* lines = new CEffect12107(doc);
  CancelAfter(lines, [&](HWND dialog, CEffectDlg* dlg) {
    for (int mode : {3, 3, 1}) {
      Serve();
      dlg->pending = 0;
      ChooseMode(dialog, FXD_FIELD_MODES, mode);
      EXPECT_EQ(lines->mode, mode);
      EXPECT_EQ(dlg->pending, 1);
    }
  });
}

// The halftone's angles of the channels the source lacks are off with their labels: the fourth
// on RGB; on grey all but the fourth.
TEST_F(DescriptorDialogs, TheHalftoneTurnsOffTheAnglesOfChannelsTheSourceLacks) {
  CImageDocument* doc = OpenPhoto(40, 30);
  ASSERT_NE(doc, nullptr);
  const std::string rgb = (folder_ / "photo.png").string(), grey = (folder_ / "grey.png").string();
  ASSERT_EQ(RunTool({"convert", rgb, "-colorspace", "Gray", "-type", "Grayscale", grey}), 0);
  CImageDocument* greyDoc = Open(grey, false);
  Pump();
  ASSERT_NE(greyDoc, nullptr);
  const struct {
    CImageDocument* doc;
    std::vector<int> on;  // sliders 120..124
  } cases[] = {{doc, {1, 1, 1, 1, 0}}, {greyDoc, {1, 0, 0, 0, 1}}};
  for (const auto& c : cases) {
    CancelAfter(new CEffect12109(c.doc), [&](HWND dialog, CEffectDlg*) {
      std::vector<int> on, labels;
      for (int i = 0; i < 5; ++i) on.push_back(IsWindowEnabled(GetDlgItem(dialog, 120 + i)));
      for (int i = 1; i < 5; ++i)
        labels.push_back(IsWindowEnabled(GetDlgItem(dialog, FXD_HALFTONE_LABELS + i - 1)));
      EXPECT_EQ(on, c.on);
      EXPECT_EQ(labels, std::vector<int>(c.on.begin() + 1, c.on.end())) << "labels with them";
    });
  }
}

// A colour chosen in the tint's drop-down while the paint colour is used: the dialog's own
// colour is used from then on, in the image's model, and previewed.
TEST_F(DescriptorDialogs, AColourChosenForTheTintMakesItTheOneUsed) {
  CImageDocument* doc = OpenPhoto(40, 30);
  ASSERT_NE(doc, nullptr);
  EffectSaveInt(2569, 0);
  ColorContext* context = CmsCurrentContext();
  ASSERT_NE(context, nullptr);
  const ColorRec orange = ClrPlain(CLR_RGB, 230, 120, 20, 0);
  PalKindClear(context, 5);
  ASSERT_EQ(PalKindAppend(context, 5, &orange, "orange"), 0);
  PalSetCurrentKind(context, 5);
  auto* tint = new CEffect12129(doc);
  CancelAfter(tint, [&](HWND dialog, CEffectDlg* dlg) {
    EXPECT_EQ(CheckedMode(dialog, FXD_TINT_PAINT), 0);
    Serve();
    dlg->pending = 0;
    SendDlgItemMessageA(dialog, FXD_TINT_COLOUR, CB_SETCURSEL, 1, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(FXD_TINT_COLOUR, CBN_SELCHANGE),
                 LPARAM(GetDlgItem(dialog, FXD_TINT_COLOUR)));
    EXPECT_EQ(dlg->pending, 1);
    EXPECT_EQ(CheckedMode(dialog, FXD_TINT_PAINT), 1);
    EXPECT_EQ(tint->ownColour, 1);
    EXPECT_EQ(tint->colour.model, CLR_RGB);
    EXPECT_EQ(std::vector<int>(tint->colour.comp, tint->colour.comp + 3),
              std::vector<int>({230, 120, 20}));
    Serve();
    ClickItem(dialog, FXD_RESET);
    EXPECT_EQ(std::vector<int>(tint->colour.comp, tint->colour.comp + 3),
              std::vector<int>({0, 0, 0}))
        << "black again";
    EXPECT_EQ(CheckedMode(dialog, FXD_TINT_PAINT), 0);
  });
}

// The zoom blur's centre: the marker at the image's centre at the start, a point placed in the
// preview is the centre and is previewed, and Reset puts both back.
TEST_F(DescriptorDialogs, TheZoomBlursCentreIsTheMarkerInThePreview) {
  CImageDocument* doc = OpenPhoto(40, 30);
  ASSERT_NE(doc, nullptr);
  auto* radial = new CEffect12179(doc);
  CancelAfter(radial, [&](HWND dialog, CEffectDlg* dlg) {
    POINT marker;
    ASSERT_TRUE(ImageViewGetMarker(dialog, dlg->sourceViewId, &marker));
    EXPECT_EQ(std::vector<int>({marker.x, marker.y}), std::vector<int>({19, 14}));
    EXPECT_EQ(std::vector<int>({radial->centreX, radial->centreY}), std::vector<int>({19, 14}));
    Serve();
    dlg->pending = 0;
    const POINT placed = {5, 25};
    ASSERT_TRUE(ImageViewSetMarker(dialog, dlg->sourceViewId, &placed));
    EXPECT_EQ(std::vector<int>({radial->centreX, radial->centreY}), std::vector<int>({5, 25}));
    EXPECT_EQ(dlg->pending, 1);
    Serve();
    ClickItem(dialog, FXD_RESET);
    ASSERT_TRUE(ImageViewGetMarker(dialog, dlg->sourceViewId, &marker));
    EXPECT_EQ(std::vector<int>({marker.x, marker.y}), std::vector<int>({19, 14}));
    EXPECT_EQ(std::vector<int>({radial->centreX, radial->centreY}), std::vector<int>({19, 14}));
  });
}

TEST_F(DescriptorDialogs, TheSmearLooksAsReviewed) {
  CImageDocument* doc = OpenPhoto(320, 240);
  ASSERT_NE(doc, nullptr);
  g_effectDlgLayout = 1;
  WhenTheDialogRuns([&](HWND dialog) {
    ClickItem(dialog, FXD_RESET);
    TypeInto(dialog, FXD_SMEAR_ANGLE, "90");
    EXPECT_EQ(DialogShot(dialog, "dialog_12130"), "");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunCommand(Seeded<CEffect12130>(doc), RUN_INTERACTIVE);
}

// The relief at its defaults but for the angle of 90, clicked on the ramp, and a radius of 4;
// the zoom blur at its defaults, the marker at the centre.
TEST_F(DescriptorDialogs, TheReliefAndTheZoomBlurLookAsReviewed) {
  CImageDocument* doc = OpenPhoto(320, 240);
  ASSERT_NE(doc, nullptr);
  g_effectDlgLayout = 1;
  WhenTheDialogRuns([&](HWND dialog) {
    ClickItem(dialog, FXD_RESET);
    const HWND ramp = GetWindow(GetDlgItem(dialog, FXD_RELIEF_RAMP), GW_CHILD);
    RECT r;
    GetClientRect(ramp, &r);
    const int length = r.right - 2 * ColorRampThumbMetrics(r.bottom).half;
    PressRamp(dialog, FXD_RELIEF_RAMP, ColorRampPixelOf(90, length, 0, 360), true);
    EXPECT_EQ(RampGetValue(dialog, FXD_RELIEF_RAMP), 90);
    SlideItem(dialog, FXD_RELIEF_RADIUS, 4);
    EXPECT_EQ(DialogShot(dialog, "dialog_12165"), "");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunCommand(new CWindowEffect12165(doc), RUN_INTERACTIVE);
  WhenTheDialogRuns([&](HWND dialog) {
    ClickItem(dialog, FXD_RESET);
    EXPECT_EQ(DialogShot(dialog, "dialog_12179"), "");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunCommand(new CEffect12179(doc), RUN_INTERACTIVE);
}

TEST_F(DescriptorDialogs, TheEffectsRowsOpenTheirDialogs) {
  CImageDocument* doc = OpenPhoto(40, 30);
  ASSERT_NE(doc, nullptr);
  const struct {
    UINT row;
    const char* caption;
  } rows[] = {{CMD_ID_EFFECT_FIRST + 35, "Cells"},
              {CMD_ID_EFFECT_FIRST + 39, "Smear"},
              {CMD_ID_EFFECT_FIRST + 43, "Bell Blur"},
              {CMD_ID_EFFECT_FIRST + 13, "Field Lines"},
              {CMD_ID_EFFECT_FIRST + 14, "Colour Halftone"},
              {CMD_ID_EFFECT_FIRST + 19, "Noise"},
              {CMD_ID_EFFECT_FIRST + 23, "Soften and Tint"},
              {CMD_ID_EFFECT_FIRST + 24, "Relief"},
              {CMD_ID_EFFECT_FIRST + 26, "Zoom Blur"},
              {CMD_ID_EFFECT_FIRST + 44, "Directional Blur"}};
  for (const auto& r : rows) {
    std::string caption;
    WhenTheDialogRuns([&](HWND dialog) {
      char text[64] = {};
      GetWindowTextA(dialog, text, sizeof text);
      caption = text;
      Serve();
      ClickItem(dialog, IDCANCEL);
    });
    DocumentCommand(doc, r.row, CN_COMMAND, nullptr, 0);
    WaitIdle(doc);
    EXPECT_EQ(caption, r.caption);
  }
}

struct Step {
  char kind;  // 's' a slider moved, 'm' button `value` of the radio group at `id` chosen, 'k' a
              // check box set to `value`, 't' a text typed, 'p' the marker placed at (id, value)
  int id;
  int value;
};

struct Setting {
  std::vector<Step> steps;
  std::vector<int> params;  // the factory's arguments after the type
};

struct PixelCase {
  CCommand* (*make)(CImageDocument*);
  EffectDesc* (*factory)(int32_t type, const std::vector<int>& p);
  Setting settings[2];
  bool rgbOnly = false;
};

// Black in the model the tint takes for an RGB or a grey image.
ColorRec BlackFor(int32_t type) {
  const ColorRec black = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  ColorRec out = {};
  ClrConvert(&out, type == IMG_RGB24 ? CLR_RGB : CLR_GRAY, &black);
  return out;
}

const PixelCase PIXEL_CASES[] = {
    {Make<CEffect12168>,
     [](int32_t t, const std::vector<int>& p) { return FxMakeGaussianBlur(t, p[0]); },
     {{{{'s', 120, 3}}, {3}}, {{{'s', 120, 11}}, {11}}}},
    {Make<CEffect12132>,
     [](int32_t t, const std::vector<int>& p) {
       return FxCreateMosaic(t, p[0], p[1], p[2], p[3]);
     },
     {{{{'s', 120, 60}, {'s', 121, 7}}, {FX_MOSAIC_SQUARE, 7, 7, 60}},
      {{{'m', FXD_CELL_MODES, 1}, {'s', 121, 5}, {'s', 122, 13}}, {FX_MOSAIC_RECT, 5, 13, 100}}}},
    {Seeded<CEffect12130>,
     [](int32_t t, const std::vector<int>& p) {
       return WithSeed(FxCreateSmear(t, p[0], p[1], p[2]));
     },
     {{{{'s', 120, 40}, {'s', 121, 60}}, {40, 60, 0}},
      {{{'t', FXD_SMEAR_ANGLE, 225}, {'s', 121, 30}}, {75, 30, 225}}}},
    {Make<CEffect12107>,
     [](int32_t t, const std::vector<int>& p) { return FxCreateFieldLines(t, p[0]); },
     {{{{'m', FXD_FIELD_MODES, 1}}, {1}}, {{{'m', FXD_FIELD_MODES, 2}}, {2}}}},
    {Make<CEffect12109>,
     [](int32_t t, const std::vector<int>& p) {
       return FxCreateHalftone(t, p[0], p[1], p[2], p[3]);
     },
     {{{{'s', 120, 4}, {'s', 121, 20}}, {4, 20, 30, 60}},
      {{{'s', 122, 75}, {'s', 123, 10}}, {5, 0, 75, 10}}},
     true},
    {Seeded<CNoiseEffect>,
     [](int32_t t, const std::vector<int>& p) {
       return WithSeed(FxCreateNoise(t, p[2] + 1, p[1], p[0], p[3]));
     },
     {{{{'s', 120, 70}, {'s', 121, 30}}, {70, 30, 0, 0}},
      {{{'m', FXD_NOISE_KINDS, 2}, {'k', FXD_NOISE_PER_CHANNEL, 1}}, {50, 50, 2, 1}}}},
    {Make<CEffect12129>,
     [](int32_t t, const std::vector<int>& p) {
       return FxMakeSoftenTint(t, p[0], p[1], BlackFor(t));
     },
     {{{{'m', FXD_TINT_PAINT, 1}, {'s', 120, 70}}, {70, 90}},
      {{{'m', FXD_TINT_PAINT, 1}, {'s', 121, 20}}, {40, 20}}}},
    {Make<CEffect12179>,
     [](int32_t t, const std::vector<int>& p) {
       return FxMakeRadialBlur(t, p[0], p[1], p[2], p[3]);
     },
     {{{{'p', 100, 80}}, {0, 5, 100, 80}},
      {{{'m', FXD_RADIAL_SPIN, 1}, {'s', 120, 20}, {'p', 30, 90}}, {1, 20, 30, 90}}}},
    {Make<CEffect12169>,
     [](int32_t t, const std::vector<int>& p) {
       return FxMakeDirectionalBlur(t, p[1], p[0], p[2], nullptr);
     },
     {{{{'s', 120, 9}}, {9, 0, 0}},
      {{{'t', FXD_DIRBLUR_ANGLE, 135}, {'m', FXD_DIRBLUR_EDGES, 2}}, {5, 135, 2}}}},
    {Make<CWindowEffect12165>,
     [](int32_t t, const std::vector<int>& p) {
       return FxMakeRelief(t, p[0], p[2], p[1], p[3], ColorRec{});
     },
     {{{{'s', 120, 4}, {'t', FXD_RELIEF_ANGLE, 90}}, {4, 90, 100, 0}},
      {{{'s', 123, 250}, {'m', FXD_RELIEF_MODES, 2}}, {2, 0, 250, 2}}}},
};

// The step made in the dialog.
void MakeStep(HWND dialog, const Step& step) {
  switch (step.kind) {
    case 's': SlideItem(dialog, step.id, step.value); break;
    case 'm': ChooseMode(dialog, step.id, step.value); break;
    case 'k':
      CheckDlgButton(dialog, step.id, step.value ? BST_CHECKED : BST_UNCHECKED);
      ClickItem(dialog, step.id);
      break;
    case 't': TypeInto(dialog, step.id, std::to_string(step.value).c_str()); break;
    case 'p': {
      const POINT at = {step.id, step.value};
      EXPECT_TRUE(ImageViewSetMarker(dialog, EffectDialogOf(dialog)->sourceViewId, &at));
      break;
    }
  }
}

// The effects' section of the settings file as it stands there.
std::string EffectSection() {
  std::ifstream in(IniGetPath(), std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const size_t start = text.find(std::string("[") + ResLoadString(FX_STR_SECTION) + "]");
  if (start == std::string::npos) return "";
  return text.substr(start, text.find("\n[", start) - start);
}

TEST_F(DescriptorDialogs, OkGivesTheEngineRunThePreviewShowsItAndCancelKeepsEverything) {
  constexpr int W = 160, H = 120;
  const std::string rgb = (folder_ / "photo.png").string(), grey = (folder_ / "grey.png").string();
  for (bool greyPhoto : {false, true}) {
    SCOPED_TRACE(greyPhoto ? "grey" : "rgb");
    CImageDocument* doc = OpenPhoto(W, H);
    ASSERT_NE(doc, nullptr);
    if (greyPhoto) {
      ASSERT_EQ(RunTool({"convert", rgb, "-colorspace", "Gray", "-type", "Grayscale", grey}), 0);
      doc = Open(grey, false);
      ASSERT_NE(doc, nullptr);
    }
    const int32_t type = doc->record->objects->bitmap->type;
    ASSERT_EQ(type, greyPhoto ? IMG_GRAY8 : IMG_RGB24);
    const int bytes = greyPhoto ? 1 : 3;
    const std::vector<uint8_t> photo = ImageBytes(doc->record->objects->bitmap);
    for (const PixelCase& c : PIXEL_CASES) {
      if (c.rgbOnly && greyPhoto) continue;
      for (const Setting& s : c.settings) {
        SCOPED_TRACE(testing::Message() << s.params[0] << " " << s.params.size());
        ImageHeader* src = ImageOfBytes(type, W, H, photo);
        ImageHeader* dst = ImageOfBytes(type, W, H, photo);
        ASSERT_TRUE(src && dst);
        ASSERT_EQ(FxRunOnce(dst, src, c.factory(type, s.params), nullptr), FX_DONE);
        const std::vector<uint8_t> expected = ImageBytes(dst);
        ImgFree(src);
        ImgFree(dst);
        ASSERT_NE(expected, photo);
        auto drive = [&](HWND dialog) {
          ClickItem(dialog, FXD_RESET);
          for (const Step& step : s.steps) MakeStep(dialog, step);
          Serve();
          // OK takes the preview's result.
          Tick(1000);
          EXPECT_EQ(PreviewDifferences(dialog, expected, W, bytes), 0);
        };
        // Cancel: the document and the settings file as they were.
        const std::string settings = EffectSection();
        WhenTheDialogRuns([&](HWND dialog) {
          drive(dialog);
          ClickItem(dialog, IDCANCEL);
        });
        EXPECT_EQ(RunCommand(c.make(doc), 7), 0);
        EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), photo);
        EXPECT_EQ(EffectSection(), settings);
        WhenTheDialogRuns([&](HWND dialog) {
          drive(dialog);
          ClickItem(dialog, IDOK);
        });
        ASSERT_EQ(RunCommand(c.make(doc), 7), 1);
        EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), expected);
        doc->OnEditUndo();
        WaitIdle(doc);
        ASSERT_EQ(ImageBytes(doc->record->objects->bitmap), photo);
      }
    }
  }
}

}  // namespace
