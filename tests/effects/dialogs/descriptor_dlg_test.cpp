// The bell blur's, the cells' and the smear's dialogs: their ranges and resets, the cell sizes
// kept equal in square mode and a new shape asking for a preview only when the cells change, the
// smear's angle field and hue ramp in step; and the pixels:
// two settings made in each dialog give, by OK, the engine's own run over the photo (RGB and
// grey), which the preview shows over its visible part, while Cancel leaves the document and the
// settings file as they were.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/descriptor_effects.h"
#include "effects/dialogs/descriptor_dlgs.h"
#include "effects/dialogs/effect_dlg.h"
#include "effects/dialogs/smear_dlg.h"
#include "effects/effect_settings.h"
#include "effects/effect_strings.h"
#include "effects/engine/fx_random.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/gaussian.h"
#include "effects/engine/mosaic.h"
#include "effects/engine/smear.h"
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

int CheckedMode(HWND dialog) {
  for (int i = 0; i < 3; ++i)
    if (IsDlgButtonChecked(dialog, FXD_CELL_MODES + i) == BST_CHECKED) return i;
  return -1;
}

void ChooseMode(HWND dialog, int mode) {
  CheckRadioButton(dialog, FXD_CELL_MODES, FXD_CELL_MODES + 2, FXD_CELL_MODES + mode);
  ClickItem(dialog, FXD_CELL_MODES + mode);
}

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

// Opened on stored values away from the defaults: each slider holds its range, Reset gives the
// defaults with one preview, and a second Reset asks for none.
TEST_F(DescriptorDialogs, RangesAndResets) {
  CImageDocument* doc = OpenPhoto(40, 30);
  ASSERT_NE(doc, nullptr);
  struct Case {
    CCommand* (*make)(CImageDocument*);
    std::vector<std::pair<UINT, int>> stored;
    std::vector<std::vector<int>> sliders;  // id, stored value, min, max, reset value
    int resetMode;                          // -1: no shape buttons
  };
  const Case cases[] = {
      {Make<CEffect12168>, {{2537, 17}}, {{120, 17, 1, 50, 5}}, -1},
      {Make<CEffect12130>, {{71, 40}, {72, 60}, {2575, 45}},
       {{120, 40, 1, 100, 75}, {121, 60, 0, 100, 10}}, -1},
      {Make<CEffect12132>, {{77, 40}, {78, 20}, {79, 30}, {80, 1}},
       {{120, 40, 1, 100, 100}, {121, 20, 1, 100, 10}, {122, 30, 1, 100, 10}}, 0},
  };
  for (const Case& c : cases) {
    for (const auto& [key, value] : c.stored) EffectSaveInt(key, value);
    CCommand* command = c.make(doc);
    SCOPED_TRACE(c.sliders.size());
    CancelAfter(command, [&](HWND dialog, CEffectDlg* dlg) {
      EXPECT_EQ(dlg->autoPreview, 1);
      if (c.resetMode >= 0) {
        EXPECT_EQ(CheckedMode(dialog), 1);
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
      if (c.resetMode >= 0) {
        EXPECT_EQ(CheckedMode(dialog), c.resetMode);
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

// The smear's ramp pressed at pixel `p` of its scale, and released there when `release`.
void PressRamp(HWND dialog, int p, bool release) {
  const HWND ramp = GetWindow(GetDlgItem(dialog, FXD_SMEAR_RAMP), GW_CHILD);
  RECT r;
  GetClientRect(ramp, &r);
  const int x = ColorRampThumbMetrics(r.bottom).half + p;
  SendMessageA(ramp, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, r.bottom / 2));
  if (release) SendMessageA(ramp, WM_LBUTTONUP, 0, MAKELPARAM(x, r.bottom / 2));
}

TEST_F(DescriptorDialogs, TheSmearsAngleFieldAndRampMoveTogether) {
  CImageDocument* doc = OpenPhoto(40, 30);
  ASSERT_NE(doc, nullptr);
  EffectSaveInt(2575, 45);
  auto* smear = new CEffect12130(doc);
  CancelAfter(smear, [&](HWND dialog, CEffectDlg* dlg) {
    auto field = [&] { return VfGetValue(dialog, FXD_SMEAR_ANGLE, UNIT_PLAIN); };
    EXPECT_EQ(field(), 45.0);
    EXPECT_EQ(RampGetValue(dialog, FXD_SMEAR_RAMP), 45);
    const HWND ramp = GetWindow(GetDlgItem(dialog, FXD_SMEAR_RAMP), GW_CHILD);
    RECT r;
    GetClientRect(ramp, &r);
    const int length = r.right - 2 * ColorRampThumbMetrics(r.bottom).half;
    const int half = ColorRampTrack(length / 2, length, 0, 360);
    Serve();
    // The drag shows at once in the field, the release asks for the preview.
    dlg->pending = 0;
    PressRamp(dialog, length / 2, false);
    EXPECT_EQ(smear->angle, half);
    EXPECT_EQ(field(), double(half));
    EXPECT_EQ(dlg->pending, 0) << "no preview while the ramp is dragged";
    SendMessageA(ramp, WM_LBUTTONUP, 0, MAKELPARAM(0, 0));
    EXPECT_EQ(dlg->pending, 1);
    EXPECT_EQ(smear->angle, 0) << "the release at the start: 0";
    Serve();
    PressRamp(dialog, length, true);
    EXPECT_EQ(smear->angle, 0) << "360 arrives as 0";
    EXPECT_EQ(field(), 0.0);
    Serve();
    dlg->pending = 0;
    TypeInto(dialog, FXD_SMEAR_ANGLE, "90");
    EXPECT_EQ(smear->angle, 90);
    EXPECT_EQ(RampGetValue(dialog, FXD_SMEAR_RAMP), 90);
    EXPECT_EQ(dlg->pending, 1);
    Serve();
    ClickItem(dialog, FXD_RESET);
    EXPECT_EQ(smear->angle, 0);
    EXPECT_EQ(field(), 0.0);
    EXPECT_EQ(RampGetValue(dialog, FXD_SMEAR_RAMP), 0);
  });
}

TEST_F(DescriptorDialogs, TheSmearLooksAsReviewed) {
  CImageDocument* doc = OpenPhoto(320, 240);
  ASSERT_NE(doc, nullptr);
  g_effectDlgLayout = 1;
  WhenTheDialogRuns([&](HWND dialog) {
    ClickItem(dialog, FXD_RESET);
    TypeInto(dialog, FXD_SMEAR_ANGLE, "90");
    FxRandomSeed(SEED);
    EXPECT_EQ(DialogShot(dialog, "dialog_12130"), "");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunCommand(new CEffect12130(doc), RUN_INTERACTIVE);
}

TEST_F(DescriptorDialogs, TheEffectsRowsOpenTheirDialogs) {
  CImageDocument* doc = OpenPhoto(40, 30);
  ASSERT_NE(doc, nullptr);
  const struct {
    UINT row;
    const char* caption;
  } rows[] = {{CMD_ID_EFFECT_FIRST + 35, "Cells"},
              {CMD_ID_EFFECT_FIRST + 39, "Smear"},
              {CMD_ID_EFFECT_FIRST + 43, "Bell Blur"}};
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
  char kind;  // 's' a slider moved, 'm' a shape chosen, 't' a text typed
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
};

const PixelCase PIXEL_CASES[] = {
    {Make<CEffect12168>,
     [](int32_t t, const std::vector<int>& p) { return FxMakeGaussianBlur(t, p[0]); },
     {{{{'s', 120, 3}}, {3}}, {{{'s', 120, 11}}, {11}}}},
    {Make<CEffect12132>,
     [](int32_t t, const std::vector<int>& p) {
       return FxCreateMosaic(t, p[0], p[1], p[2], p[3]);
     },
     {{{{'s', 120, 60}, {'s', 121, 7}}, {FX_MOSAIC_SQUARE, 7, 7, 60}},
      {{{'m', 124, 0}, {'s', 121, 5}, {'s', 122, 13}}, {FX_MOSAIC_RECT, 5, 13, 100}}}},
    {Make<CEffect12130>,
     [](int32_t t, const std::vector<int>& p) { return FxCreateSmear(t, p[0], p[1], p[2]); },
     {{{{'s', 120, 40}, {'s', 121, 60}}, {40, 60, 0}},
      {{{'t', FXD_SMEAR_ANGLE, 225}, {'s', 121, 30}}, {75, 30, 225}}}},
};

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
      for (const Setting& s : c.settings) {
        SCOPED_TRACE(testing::Message() << s.params[0] << " " << s.params.size());
        ImageHeader* src = ImageOfBytes(type, W, H, photo);
        ImageHeader* dst = ImageOfBytes(type, W, H, photo);
        ASSERT_TRUE(src && dst);
        FxRandomSeed(SEED);
        ASSERT_EQ(FxRunOnce(dst, src, c.factory(type, s.params), nullptr), FX_DONE);
        const std::vector<uint8_t> expected = ImageBytes(dst);
        ImgFree(src);
        ImgFree(dst);
        ASSERT_NE(expected, photo);
        auto drive = [&](HWND dialog) {
          ClickItem(dialog, FXD_RESET);
          for (const Step& step : s.steps) {
            if (step.kind == 's') SlideItem(dialog, step.id, step.value);
            else if (step.kind == 'm') ChooseMode(dialog, step.id - FXD_CELL_MODES);
            else TypeInto(dialog, step.id, std::to_string(step.value).c_str());
          }
          Serve();
          // The smear draws on the engine's random numbers; OK takes the preview's result.
          FxRandomSeed(SEED);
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
