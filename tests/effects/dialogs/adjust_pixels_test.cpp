// The in-place colour adjustments' dialogs by their pixels: OK puts the engine's own output of
// the class's factory over the photo (RGB and grey) into the document, the preview shows the same
// over its visible part, the hue bars' colours, the dialogs as they look, and the gamma sliders'
// tracks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "color/color_rec.h"
#include "color/convert.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/colour_effects.h"
#include "effects/dialogs/adjust_dlgs.h"
#include "effects/dialogs/channel_curves_dlg.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/hue_sat_light.h"
#include "effects/engine/level_tables.h"
#include "effects/level_effects.h"
#include "effects/tone_effects.h"
#include "foundation/curve.h"
#include "foundation/ui/slider.h"
#include "platform/backend/headless/headless.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "raster/image.h"
#include "raster/rect.h"
#include "tests/effects/dialogs/dialog_fixture.h"
#include "tests/foundation/ui/slider_press.h"
#include "tests/platform/user/golden.h"
#include "tests/tool_run.h"

namespace {

// Effects are checked by driving their dialogs on the headless backend and comparing bytes with a
// reference run of the engine. A test hands WhenTheDialogRuns a callback and then starts the
// command; the callback works while the dialog is up, posts OK or Cancel, and the command returns.
// Slider values are set silently, so a WM_COMMAND follows to make the dialog read them. Serve and
// Tick let the posted preview request and the painting happen before pixels are read. Undo brings
// the photo back between cases that share a document.
constexpr int WIDTH = 640, HEIGHT = 480;

// A constructor has no address, so this wraps `new T(doc)` in a plain function that a table row
// can point to.
template <class T>
CCommand* Make(CImageDocument* doc) {
  return new T(doc);
}

// The two lists differ where the dialog derives its parameters. Gamma's position 58 stands for the
// value 244, and the bit planes' one slider at 7 gives 7, 7, 7 because the linked channels follow
// it.
struct Setting {
  std::vector<int> sliders;  // 120, 121, ... in turn
  std::vector<int> params;   // the factory's arguments after the type
};

struct PixelCase {
  UINT templateId;
  CCommand* (*make)(CImageDocument*);
  bool grey;  // offered on grey images too
  EffectDesc* (*factory)(int32_t type, const std::vector<int>& p);
  Setting settings[2];
};

// A setting must change the photo in the modes it is run for, or the test stops. The selection
// test takes row 0 by index and counts on its being an RGB effect.
const PixelCase CASES[] = {
    {12101, Make<CHueSatLightEffect>, false,
     [](int32_t t, const std::vector<int>& p) { return FxCreateHueSatLight(t, p[0], p[1], p[2]); },
     {{{60, 0, -20}, {60, 0, -20}}, {{-150, 70, 35}, {-150, 70, 35}}}},
    {12102, Make<CBrightContrastEffect>, true,
     [](int32_t t, const std::vector<int>& p) {
       return FxCreateBrightContrast(t, p[0], p[1], p[2]);
     },
     {{{30, -20, 10}, {30, -20, 10}}, {{-45, 60, -5}, {-45, 60, -5}}}},
    {12105, Make<CPosterizeEffect>, true,
     [](int32_t t, const std::vector<int>& p) { return FxCreatePosterize(t, p[0]); },
     {{{2}, {2}}, {{9}, {9}}}},
    {12104, Make<CColorBalanceEffect>, false,
     [](int32_t t, const std::vector<int>& p) {
       // The four boxes 123 to 126 are not touched by the test. They are on by default, hence the
       // four ones.
       return FxCreateColorBalance(t, p[0], p[1], p[2], 1, 1, 1, 1);
     },
     {{{40, -30, 20}, {40, -30, 20}}, {{-80, 10, 90}, {-80, 10, 90}}}},
    {12106, Make<CBitPlaneEffect>, false,
     [](int32_t t, const std::vector<int>& p) { return FxCreateBitPlane(t, p[0], p[1], p[2]); },
     {{{7}, {7, 7, 7}}, {{2}, {2, 2, 2}}}},
    {12108, Make<CGammaEffect>, true,
     [](int32_t t, const std::vector<int>& p) { return FxCreateGamma(t, p[0]); },
     {{{58}, {244}}, {{20}, {46}}}},
    {12111, Make<CSolarizeEffect>, true,
     [](int32_t t, const std::vector<int>& p) { return FxCreateSolarize(t, p[0]); },
     {{{128}, {128}}, {{200}, {200}}}},
};

// Gives an empty vector when an image could not be made or the run did not end with FX_DONE, so
// callers check for that before comparing.
std::vector<uint8_t> EngineOutput(int32_t type, const std::vector<uint8_t>& photo,
                                  EffectDesc* desc) {
  ImageHeader* src = ImageOfBytes(type, WIDTH, HEIGHT, photo);
  // The target starts as a copy of the photo too, as an in-place effect would find it.
  ImageHeader* dst = ImageOfBytes(type, WIDTH, HEIGHT, photo);
  std::vector<uint8_t> out;
  if (src && dst && FxRunOnce(dst, src, desc, nullptr) == FX_DONE) out = ImageBytes(dst);
  ImgFree(src);
  ImgFree(dst);
  return out;
}

using AdjustPixels = EffectDialogTest;

TEST_F(AdjustPixels, OkGivesTheEngineOutputAndThePreviewShowsIt) {
  const std::string rgb = (folder_ / "photo.png").string(), grey = (folder_ / "grey.png").string();
  for (bool greyPhoto : {false, true}) {
    SCOPED_TRACE(greyPhoto ? "grey" : "rgb");
    CImageDocument* doc = OpenPhoto(WIDTH, HEIGHT);
    ASSERT_NE(doc, nullptr);
    if (greyPhoto) {
      ASSERT_EQ(RunTool({"convert", rgb, "-colorspace", "Gray", "-type", "Grayscale", grey}), 0);
      doc = Open(grey, false);
      ASSERT_NE(doc, nullptr);
    }
    ImageHeader* base = doc->record->objects->bitmap;
    // Type and bytes are copied out before any command runs. Later checks fetch the bitmap from
    // the record again and do not rely on `base`.
    const int32_t type = base->type;
    // The factories get this type, and the preview comparison takes 1 or 3 bytes a pixel from the
    // same choice, so a grey file loaded as RGB has to stop the test here.
    ASSERT_EQ(type, greyPhoto ? IMG_GRAY8 : IMG_RGB24);
    const std::vector<uint8_t> photo = ImageBytes(base);
    for (const PixelCase& c : CASES) {
      if (greyPhoto && !c.grey) continue;
      for (const Setting& s : c.settings) {
        SCOPED_TRACE(testing::Message() << c.templateId << " " << s.params[0]);
        const std::vector<uint8_t> expected = EngineOutput(type, photo, c.factory(type, s.params));
        ASSERT_FALSE(expected.empty());
        // If the setting changed nothing, the checks below would pass even with an effect that
        // never ran.
        ASSERT_NE(expected, photo);
        // The callback runs inside RunCommand below, so the locals it captures by reference are
        // still alive.
        WhenTheDialogRuns([&](HWND dialog) {
          for (size_t i = 0; i < s.sliders.size(); ++i)
            SliderSetValue(dialog, 120 + int(i), s.sliders[i]);
          // One command from slider 120 is enough: the dialogs with several sliders read them all
          // on it, and the bit planes take 120 as the one that moved and copy it to the others.
          SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(120, 0), 0);
          Serve();
          Tick(1000);
          EXPECT_EQ(PreviewDifferences(dialog, expected, WIDTH, greyPhoto ? 1 : 3), 0);
          SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        ASSERT_EQ(RunCommand(c.make(doc), 7), 1);
        EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), expected);
        // The expected bytes were computed from the untouched photo, so the next setting must
        // start from it. The assertion after the undo stops the test instead of letting one
        // failure spoil the cases that follow.
        doc->OnEditUndo();
        WaitIdle(doc);
        ASSERT_EQ(ImageBytes(doc->record->objects->bitmap), photo);
      }
    }
  }
}

// A selection of the outer quarters, which the view shows with the half between them: the
// preview changes the selected half alone, as OK does.
TEST_F(AdjustPixels, ThePreviewChangesTheSelectedPartAloneAsOkDoes) {
  CImageDocument* doc = OpenPhoto(WIDTH, HEIGHT);
  ASSERT_NE(doc, nullptr);
  const int q = WIDTH / 4;
  // Both ends of a rectangle are inclusive: with q = 160 the columns are 0 to 159 and 480 to 639,
  // over the full height.
  SelectRects(doc, {RectL{0, HEIGHT - 1, q - 1, 0}, RectL{3 * q, HEIGHT - 1, WIDTH - 1, 0}});
  const std::vector<uint8_t> photo = ImageBytes(doc->record->objects->bitmap);
  const PixelCase& hue = CASES[0];
  std::vector<uint8_t> expected =
      EngineOutput(IMG_RGB24, photo, hue.factory(IMG_RGB24, hue.settings[0].params));
  // Also catches an empty engine output, into which the copy below would write out of bounds.
  ASSERT_EQ(expected.size(), photo.size());
  const size_t rowBytes = photo.size() / HEIGHT;
  // Puts the photo back between the two rectangles. At three bytes a pixel that is bytes 480 up to
  // 1440 of a row, columns 160 to 479.
  for (int y = 0; y < HEIGHT; ++y)
    std::copy(photo.begin() + y * rowBytes + q * 3, photo.begin() + y * rowBytes + 3 * q * 3,
              expected.begin() + y * rowBytes + q * 3);
  ASSERT_NE(expected, photo);
  WhenTheDialogRuns([&](HWND dialog) {
    for (size_t i = 0; i < hue.settings[0].sliders.size(); ++i)
      SliderSetValue(dialog, 120 + int(i), hue.settings[0].sliders[i]);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(120, 0), 0);
    Serve();
    Tick(1000);
    EXPECT_EQ(PreviewDifferences(dialog, expected, WIDTH, 3), 0);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
  ASSERT_EQ(RunCommand(hue.make(doc), 7), 1);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), expected);
}

// The colour of the screen at the middle of column `x` of an item.
uint32_t ItemColumn(HWND dialog, int id, int x) {
  Surface screen;
  RECT r;
  // A real result is masked to 24 bits, so ~0u cannot equal any expected colour and a failed
  // screenshot shows up as a mismatch.
  if (!HeadlessScreenshot(&screen) || !GetWindowRect(GetDlgItem(dialog, id), &r)) return ~0u;
  return SurfaceRow(screen, (r.top + r.bottom) / 2)[r.left + x] & 0xFFFFFF;
}

uint32_t HlsColour(int hue, int lightness, int saturation) {
  ColorRec hls = ClrPlain(CLR_HLS, 0, 0, lightness, saturation), rgb;
  // The hue goes in as a word over the first two components, since values up to 359 do not fit a
  // byte.
  ClrSetWord(&hls, 0, hue);
  ClrConvert(&rgb, CLR_RGB, &hls);
  // Red ends up in the high byte and blue in the low one, the layout ItemColumn returns.
  return uint32_t(rgb.comp[2]) << 16 | uint32_t(rgb.comp[1]) << 8 | rgb.comp[0];  // blue first
}

TEST_F(AdjustPixels, TheHueBarsShowTheSpectrumAndWhereTheShiftsTakeIt) {
  CImageDocument* doc = OpenPhoto(64, 48);
  ASSERT_NE(doc, nullptr);
  WhenTheDialogRuns([&](HWND dialog) {
    // Takes saturation before lightness, in slider order, whereas HlsColour takes lightness first.
    auto set = [&](int hue, int saturation, int lightness) {
      SliderSetValue(dialog, 120, hue);
      SliderSetValue(dialog, 121, saturation);
      SliderSetValue(dialog, 122, lightness);
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(120, 0), 0);
      Serve();
    };
    RECT bar;
    GetClientRect(GetDlgItem(dialog, FXD_HUE_SHIFTED), &bar);
    const int w = bar.right;
    ASSERT_GT(w, 100);
    // Bytes 127 + shift x 128 / 100, with -100 at 0 and +100 at 255.
    const int bytes[][2] = {{-100, 0}, {-50, 63}, {0, 127}, {50, 191}, {100, 255}};
    // Column 0 has hue 0, so it isolates the shift under test while the other stays at 127. For
    // -50 the sum is 127 - 64 = 63; for -100 it is -1, held to 0.
    for (const auto& b : bytes) {
      set(0, b[0], 0);
      EXPECT_EQ(ItemColumn(dialog, FXD_HUE_SHIFTED, 0), HlsColour(0, 127, b[1])) << b[0];
      set(0, 0, b[0]);
      EXPECT_EQ(ItemColumn(dialog, FXD_HUE_SHIFTED, 0), HlsColour(0, b[1], 127)) << b[0];
    }
    // The spectrum starts at red whatever the shifts; +180 starts the second bar at cyan.
    set(180, 0, 0);
    const uint32_t red = ItemColumn(dialog, FXD_HUE_SPECTRUM, 0);
    EXPECT_EQ(red, HlsColour(0, 127, 127));
    // The channel comparisons here and for cyan do not go through HlsColour, so they would catch a
    // wrong conversion that the bar and the expected colour shared.
    EXPECT_GT(red >> 16, (red >> 8) & 0xFF);
    const uint32_t cyan = ItemColumn(dialog, FXD_HUE_SHIFTED, 0);
    EXPECT_EQ(cyan, HlsColour(180, 127, 127));
    EXPECT_EQ((cyan >> 8) & 0xFF, cyan & 0xFF);
    EXPECT_LT(cyan >> 16, cyan & 0xFF);
    // One column a pixel: column x has hue x x 360 / width.
    for (int x : {1, w / 3, w - 1})
      EXPECT_EQ(ItemColumn(dialog, FXD_HUE_SPECTRUM, x), HlsColour(x * 360 / w, 127, 127)) << x;
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunCommand(new CHueSatLightEffect(doc), RUN_INTERACTIVE);
}

TEST_F(AdjustPixels, TheHueAndGammaDialogsAsTheyLook) {
  CImageDocument* doc = OpenPhoto(WIDTH, HEIGHT);  // the photo the X server shows too
  ASSERT_NE(doc, nullptr);
  WhenTheDialogRuns([&](HWND dialog) {
    SliderSetValue(dialog, 120, 60);
    SliderSetValue(dialog, 121, 50);
    SliderSetValue(dialog, 122, -20);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(120, 0), 0);
    EXPECT_EQ(DialogShot(dialog, "dialog_12101_bars"), "");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunCommand(new CHueSatLightEffect(doc), RUN_INTERACTIVE);
  WhenTheDialogRuns([&](HWND dialog) {
    EXPECT_EQ(DialogShot(dialog, "dialog_12108"), "");
    // 2.50 typed into the field and Tab, on to Reset: the slider at 58 and, once the preview has
    // come, the dialog as the X server shows it too.
    SetFocus(GetDlgItem(dialog, 121));
    // Selects the whole text so that typing replaces it. The message goes to whichever window
    // holds the focus, which need not be the field's own handle.
    SendMessageA(GetFocus(), EM_SETSEL, 0, -1);
    HeadlessType("2.50");
    HeadlessPress(VK_TAB);
    Serve();
    // The slider has no position for exactly 2.50: 58 stands for 244, and 250 maps to it as well.
    EXPECT_EQ(SliderGetValue(dialog, 120), 58);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, FXD_RESET));
    Tick(1000);
    RedrawWindow(dialog, nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Serve();
    EXPECT_EQ(CompareWindowGolden(dialog, "effects/dialogs", "dialog_12108_250"), "");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunCommand(new CGammaEffect(doc), RUN_INTERACTIVE);
}

// The gamma sliders beside their own gamma fields (gamma, channel curves, levels) keep no room
// for a number: a press near the left end gives a small position, one halfway about half.
TEST_F(AdjustPixels, TheGammaSlidersTracksRunTheirWholeWidth) {
  CImageDocument* doc = OpenPhoto(64, 48);
  ASSERT_NE(doc, nullptr);
  struct Case {
    // A plain function pointer: the histogram's lambda captures nothing and so converts to it, and
    // it supplies the second constructor argument that Make cannot.
    CCommand* (*make)(CImageDocument*);
    int slider;
    std::function<void(HWND)> enable;
  };
  // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE a user's choice would cause is
  // sent by hand.
  const auto choose = [](HWND dialog, int combo, int index) {
    SendDlgItemMessageA(dialog, combo, CB_SETCURSEL, WPARAM(index), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE),
                 LPARAM(GetDlgItem(dialog, combo)));
  };
  const Case cases[] = {
      {Make<CGammaEffect>, 120, nullptr},
      {Make<CEffect12114>, FXD_CURVES_GAMMA_SLIDER,
       [&](HWND dialog) {  // the red curve as a gamma curve
         // The channel comes first, because the kind chosen next applies to the curve then
         // showing. CURVE_POWER serves as the list index, so the combo's order has to match that
         // constant.
         choose(dialog, FXD_CURVES_CHANNEL, 1);
         choose(dialog, FXD_CURVES_KIND, CURVE_POWER);
       }},
      {[](CImageDocument* d) -> CCommand* { return new CHistogramEffect12156(d, false); }, 174,
       nullptr},
  };
  for (const Case& c : cases) {
    WhenTheDialogRuns([&](HWND dialog) {
      // An empty std::function throws when called, and the rows whose slider needs no preparation
      // have one.
      if (c.enable) c.enable(dialog);
      Serve();
      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, c.slider))) << c.slider;
      // On a 0 to 100 scale an eighth of the full width is about 12. A track shortened to leave
      // room for a number would shift the halfway press away from 50.
      EXPECT_LT(SliderValueAfterPress(dialog, c.slider, 1, 8), 20) << c.slider;
      EXPECT_NEAR(SliderValueAfterPress(dialog, c.slider, 1, 2), 50, 5) << c.slider;
      SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    RunCommand(c.make(doc), RUN_INTERACTIVE);
  }
}

}  // namespace
