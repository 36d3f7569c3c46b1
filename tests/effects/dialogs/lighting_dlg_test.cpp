// The lighting's dialog: the preview's geometry (handles, drags, the place of a new light), the
// controls' ranges, lights added and deleted, one preview build per burst of changes, Reset,
// OK giving the pixels of the effect's own run and keeping the setup as the last used, Cancel
// keeping everything, presets saved, refused, loaded and deleted through the prompt, and its
// look; on a grey image the texture's one channel and preset colours as grey levels.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "color/color_rec.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/mask_channel_list.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/dialogs/effect_dlg.h"
#include "effects/dialogs/light_handles.h"
#include "effects/dialogs/lighting_dlg.h"
#include "effects/engine/fx_presets.h"
#include "effects/lighting_effects.h"
#include "foundation/ui/slider.h"
#include "platform/comctl/tab.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "raster/cache/image_fill.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "tests/effects/dialogs/dialog_fixture.h"
#include "tests/tool_run.h"
#include "ui/shell/status_bar.h"

namespace {

TEST(LightHandles, DragsTurnIntoDirectionAndHeightAndNewLightsTakeAFreePlace) {
  // 400 x 300 pixels into a 220 x 220 control: 2 image pixels per preview pixel and the margin.
  const LightLayout l = LightLayoutOf(400, 300, 220, 220);
  EXPECT_NEAR(l.scale, 400.0 / 220 * 1.05, 1e-9);
  EXPECT_EQ(l.left, (220 - l.width) / 2);
  EXPECT_EQ(l.top, (220 - l.height) / 2);
  const POINT light = {200, 150};
  const POINT client = LightClientOf(l, light);
  // Both ways truncate: back within a preview pixel.
  EXPECT_NEAR(LightImageOf(l, client).x, light.x, l.scale + 1);
  struct Case {
    int32_t kind;
    POINT to;  // image pixels
    int32_t angle, extent;
  };
  const double s = l.scale;
  const Case cases[] = {
      {FX_LIGHT_SPOT, {200 + int32_t(30 * s), 150}, 90, 90},   // right
      {FX_LIGHT_SPOT, {200 - int32_t(30 * s), 150}, 270, 90},  // left
      {FX_LIGHT_SPOT, {200, 150 - int32_t(30 * s)}, 0, 90},    // up
      {FX_LIGHT_DIRECTIONAL, {200, 150 + int32_t(10 * s)}, 180, 30},
      {FX_LIGHT_SPOT, light, 90, 1},  // onto the light: the shortest
      {FX_LIGHT_POINT, {200, 150 - int32_t(80 * s)}, 135, 200},  // held to 200
      {FX_LIGHT_POINT, {200, 150 + 20}, 135, 1},  // below a point light
  };
  for (const Case& c : cases) {
    FxElementRec e;
    FxElementDefaults(&e, c.kind, nullptr);
    LightDragSecond(l, light, c.to, &e);
    EXPECT_EQ(e.angle, c.angle) << c.to.x << "," << c.to.y;
    EXPECT_NEAR(e.extent, c.extent, 1) << c.to.x << "," << c.to.y;
  }
  // The second handle lies a third of the height away in the direction; an ambient light has
  // none.
  FxElementRec spot;
  FxElementDefaults(&spot, FX_LIGHT_SPOT, nullptr);
  spot.angle = 90;
  spot.extent = 60;
  EXPECT_EQ(LightSecondHandle(spot, {50, 50}).x, 70);
  EXPECT_EQ(LightSecondHandle(spot, {50, 50}).y, 50);
  EXPECT_FALSE(LightHasSecondHandle(FX_LIGHT_AMBIENT));
  EXPECT_EQ(LightHandleRadius(spot), 5);
  // A new light moves past the places others hold, from (0.1, 1/6) along the row.
  FxElementRec lights[3];
  for (FxElementRec& e : lights) FxElementDefaults(&e, FX_LIGHT_SPOT, nullptr);
  lights[1].posX = 0.2f;
  LightPlaceNew(lights, 3, 2);
  EXPECT_NEAR(lights[2].posX, 0.3f, 1e-6);
  EXPECT_NEAR(lights[2].posY, 1.0f / 6, 1e-6);
}

class LightingDialog : public EffectDialogTest {
 protected:
  void SetUp() override {
    EffectDialogTest::SetUp();
    std::remove(FxPresetIniPath());
  }
  void TearDown() override {
    std::remove(FxPresetIniPath());
    EffectDialogTest::TearDown();
  }
  static CEffectDlg12115* Dialog(HWND dialog) {
    return static_cast<CEffectDlg12115*>(EffectDialogOf(dialog));
  }
  static void Press(HWND dialog, UINT message, POINT at) {
    SendMessageA(GetDlgItem(dialog, FXD_SOURCE_VIEW), message,
                 message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(at.x, at.y));
  }
  // Answers the next dialog (a prompt or a message box) by typing a name into it first.
  void AnswerNext(const char* name, int button) {
    WhenTheDialogRuns([=](HWND box) {
      if (name) TypeInto(box, FXD_LIGHT_NAME, name);
      SendMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    });
  }
  static std::vector<std::string> Entries(HWND dialog) {
    std::vector<std::string> out;
    const HWND combo = GetDlgItem(dialog, FXD_LIGHT_PRESETS);
    for (int i = 0, n = int(SendMessageA(combo, CB_GETCOUNT, 0, 0)); i < n; ++i) {
      char text[64] = {};
      SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
      out.push_back(text);
    }
    return out;
  }
};

TEST_F(LightingDialog, EditsTheLightsWithOneBuildABurstAndOkRunsTheEffect) {
  CImageDocument* doc = OpenPhoto(160, 120);
  ASSERT_NE(doc, nullptr);
  ImageHeader* base = NodeGetBitmap(doc->record, doc->record->objects);
  const std::vector<uint8_t> before = ImageBytes(base);
  auto* lighting = new CEffect12115(doc);
  CEffect12115 kept(doc);
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg12115* dlg = Dialog(dialog);
    ASSERT_NE(dlg, nullptr);
    Serve();
    // The default setup, built once.
    EXPECT_EQ(lighting->elementCount, 2);
    EXPECT_EQ(lighting->elements[0].kind, FX_LIGHT_AMBIENT);
    EXPECT_EQ(lighting->elements[1].kind, FX_LIGHT_SPOT);
    EXPECT_EQ(dlg->currentLight, 0);
    EXPECT_EQ(dlg->builds, 1);
    // The build's progress is off the status bar while the dialog stays open.
    EXPECT_EQ(StatusProgressActive(), 0);
    char text[64] = {};
    GetDlgItemTextA(dialog, FXD_LIGHT_PRESETS, text, sizeof text);
    EXPECT_STREQ(text, "Default");
    // An ambient light uses none of the placed lights' controls.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, FXD_LIGHT_CONE)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, FXD_LIGHT_RELIEF)));
    // The sliders' ranges hold the values; two changes make one build a second later.
    SlideItem(dialog, FXD_LIGHT_INTENSITY, 900);
    EXPECT_EQ(lighting->elements[0].level2, 400);
    SlideItem(dialog, FXD_LIGHT_INTENSITY, -900);
    EXPECT_EQ(lighting->elements[0].level2, -200);
    SlideItem(dialog, FXD_LIGHT_INTENSITY, 60);
    EXPECT_EQ(dlg->pending, 1);
    Serve();
    Tick(FXD_DELAY - 1);
    EXPECT_EQ(dlg->builds, 1);
    Tick(1);
    EXPECT_EQ(dlg->builds, 2);
    EXPECT_EQ(dlg->pending, 0);

    // A click on the spot's handle makes it current; dragging its second handle to the right
    // points it right, and the release builds at once.
    const POINT spotAt = LightClientOf(dlg->layout, dlg->PixelOf(1));
    Press(dialog, WM_LBUTTONDOWN, spotAt);
    Press(dialog, WM_LBUTTONUP, spotAt);
    EXPECT_EQ(dlg->currentLight, 1);
    EXPECT_EQ(dlg->dragging, 0);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, FXD_LIGHT_CONE)));
    const POINT second = LightSecondHandle(lighting->elements[1], spotAt);
    Press(dialog, WM_LBUTTONDOWN, second);
    EXPECT_EQ(dlg->dragging, 1);
    Press(dialog, WM_MOUSEMOVE, {spotAt.x + 20, spotAt.y + 5});
    Press(dialog, WM_LBUTTONUP, {spotAt.x + 60, spotAt.y});
    EXPECT_EQ(dlg->dragging, 0);
    // The light's pixel and the pointer's, each truncated, lie up to a pixel apart.
    EXPECT_NEAR(lighting->elements[1].angle, 90, 3);
    Serve();
    EXPECT_EQ(dlg->builds, 3);

    // A new light copies the current spot at a free place; one more and a delete.
    ClickItem(dialog, FXD_LIGHT_NEW);
    ASSERT_EQ(lighting->elementCount, 3);
    EXPECT_EQ(dlg->currentLight, 2);
    EXPECT_EQ(lighting->elements[2].angle, lighting->elements[1].angle);
    EXPECT_NEAR(lighting->elements[2].posX, 0.2f, 1e-6);
    ClickItem(dialog, FXD_LIGHT_DELETE);
    EXPECT_EQ(lighting->elementCount, 2);
    EXPECT_EQ(dlg->currentLight, 1);
    // A kind from the combo; the texture of the image's red.
    SendMessageA(GetDlgItem(dialog, FXD_LIGHT_KIND), CB_SETCURSEL, FX_LIGHT_DIRECTIONAL, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(FXD_LIGHT_KIND, CBN_SELCHANGE),
                 LPARAM(GetDlgItem(dialog, FXD_LIGHT_KIND)));
    EXPECT_EQ(lighting->elements[1].kind, FX_LIGHT_DIRECTIONAL);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, FXD_LIGHT_CONE)));
    SendMessageA(GetDlgItem(dialog, FXD_LIGHT_TEXTURE), CB_SETCURSEL, 2, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(FXD_LIGHT_TEXTURE, CBN_SELCHANGE),
                 LPARAM(GetDlgItem(dialog, FXD_LIGHT_TEXTURE)));
    EXPECT_EQ(lighting->shared.source, 2);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, FXD_LIGHT_RELIEF)));
    const int32_t builds = dlg->builds;
    Serve();
    Tick(FXD_DELAY);
    EXPECT_EQ(dlg->builds, builds + 1);
    kept.elementCount = lighting->elementCount;
    kept.shared = lighting->shared;
    for (int i = 0; i < FX_MAX_ELEMENTS; ++i) {
      kept.elements[i] = lighting->elements[i];
      kept.elements[i].sharedRef = &kept.shared;
    }
    ClickItem(dialog, IDOK);
  });
  ASSERT_EQ(RunCommand(lighting, RUN_INTERACTIVE | RUN_COMMIT), 1);
  const std::vector<uint8_t> lit = ImageBytes(base);
  EXPECT_NE(lit, before);
  // The setup is the last used now, the last name of the index.
  const int n = FxPresetIniGetInt("Presets", "Count", 0);
  char last[64] = {};
  FxPresetIniGetString("Presets", ("Preset" + std::to_string(n)).c_str(), "", last, sizeof last);
  EXPECT_STREQ(last, "Last used");
  EXPECT_EQ(FxPresetIniGetInt("Last used", "Lights", 0), 2);
  // The same setup run without the dialog gives the same pixels.
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(ImageBytes(base), before);
  auto* again = new CEffect12115(doc);
  again->elementCount = kept.elementCount;
  again->shared = kept.shared;
  for (int i = 0; i < FX_MAX_ELEMENTS; ++i) {
    again->elements[i] = kept.elements[i];
    again->elements[i].sharedRef = &again->shared;
  }
  ASSERT_EQ(RunCommand(again, RUN_COMMIT), 1);
  EXPECT_EQ(ImageBytes(base), lit);

  // The next opening selects and loads the last used setup; Cancel keeps the document and
  // the file.
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg12115* dlg = Dialog(dialog);
    Serve();
    char text[64] = {};
    GetDlgItemTextA(dialog, FXD_LIGHT_PRESETS, text, sizeof text);
    EXPECT_STREQ(text, "Last used");
    EXPECT_EQ(dlg->lighting->elements[1].kind, FX_LIGHT_DIRECTIONAL);
    EXPECT_EQ(dlg->lighting->shared.source, 2);
    // Reset gives the default setup and builds once.
    const int32_t builds = dlg->builds;
    ClickItem(dialog, FXD_RESET);
    Serve();
    EXPECT_EQ(dlg->builds, builds + 1);
    EXPECT_EQ(dlg->lighting->elements[1].kind, FX_LIGHT_SPOT);
    EXPECT_EQ(dlg->lighting->shared.source, 0);
    GetDlgItemTextA(dialog, FXD_LIGHT_PRESETS, text, sizeof text);
    EXPECT_STREQ(text, "Default");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(RunCommand(new CEffect12115(doc), RUN_INTERACTIVE | RUN_COMMIT), 0);
  EXPECT_EQ(ImageBytes(base), lit);
  EXPECT_EQ(FxPresetIniGetInt("Last used", "Lights", 0), 2);
}

TEST_F(LightingDialog, PresetsAreSavedRefusedLoadedAndDeleted) {
  CImageDocument* doc = OpenPhoto(120, 90);
  ASSERT_NE(doc, nullptr);
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg12115* dlg = Dialog(dialog);
    CEffect12115* e = dlg->lighting;
    Serve();
    EXPECT_EQ(Entries(dialog), (std::vector<std::string>{"Default"}));
    // Three lights saved under a new name.
    ClickItem(dialog, FXD_LIGHT_NEW);
    ASSERT_EQ(e->elementCount, 3);
    AnswerNext("Warm", IDOK);
    ClickItem(dialog, FXD_LIGHT_SAVE);
    EXPECT_EQ(Entries(dialog), (std::vector<std::string>{"Default", "Warm"}));
    EXPECT_EQ(dlg->presetName, "Warm");
    EXPECT_EQ(FxPresetIniGetInt("Warm", "Lights", 0), 3);
    // The reserved names and a name the file cannot hold are refused with a message, and the
    // combo keeps its name; Cancel in the prompt saves nothing.
    for (const char* refused : {"default", "Last used", "a]b"}) {
      AnswerNext(refused, IDOK);
      AnswerNext(nullptr, IDOK);
      ClickItem(dialog, FXD_LIGHT_SAVE);
      EXPECT_EQ(dlg->presetName, "Warm") << refused;
    }
    EXPECT_EQ(FxPresetIniGetInt("Presets", "Count", 0), 1);
    AnswerNext("Cool", IDCANCEL);
    ClickItem(dialog, FXD_LIGHT_SAVE);
    EXPECT_EQ(Entries(dialog).size(), 2u);
    // Saving over a name asks first; Cancel keeps the file as it was.
    ClickItem(dialog, FXD_LIGHT_DELETE);
    AnswerNext("warm", IDOK);
    AnswerNext(nullptr, IDCANCEL);
    ClickItem(dialog, FXD_LIGHT_SAVE);
    EXPECT_EQ(FxPresetIniGetInt("Warm", "Lights", 0), 3);
    // The default entry gives the two default lights; the saved one its three.
    SendMessageA(GetDlgItem(dialog, FXD_LIGHT_PRESETS), CB_SETCURSEL, 0, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(FXD_LIGHT_PRESETS, CBN_SELCHANGE), 0);
    EXPECT_EQ(e->elementCount, 2);
    SendMessageA(GetDlgItem(dialog, FXD_LIGHT_PRESETS), CB_SETCURSEL, 1, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(FXD_LIGHT_PRESETS, CBN_SELCHANGE), 0);
    EXPECT_EQ(e->elementCount, 3);
    // Deleting asks; the default cannot be deleted.
    AnswerNext(nullptr, IDOK);
    ClickItem(dialog, FXD_LIGHT_FORGET);
    EXPECT_EQ(Entries(dialog), (std::vector<std::string>{"Default"}));
    EXPECT_EQ(FxPresetIniGetInt("Presets", "Count", 0), 0);
    EXPECT_EQ(FxPresetIniGetInt("Warm", "Lights", -1), -1);
    SendMessageA(GetDlgItem(dialog, FXD_LIGHT_PRESETS), CB_SETCURSEL, 0, 0);
    AnswerNext(nullptr, IDOK);
    ClickItem(dialog, FXD_LIGHT_FORGET);
    EXPECT_EQ(Entries(dialog), (std::vector<std::string>{"Default"}));
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunCommand(new CEffect12115(doc), RUN_INTERACTIVE);
}

TEST_F(LightingDialog, TheTabsTheLightButtonsLimitsAndAFieldMovingTheLight) {
  CImageDocument* doc = OpenPhoto(160, 120);
  ASSERT_NE(doc, nullptr);
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg12115* dlg = Dialog(dialog);
    CEffect12115* e = dlg->lighting;
    Serve();
    // The ambient light has no second handle: pressing where a spot's would lie grabs nothing.
    FxElementRec asSpot = e->elements[0];
    asSpot.kind = FX_LIGHT_SPOT;
    const POINT at = LightClientOf(dlg->layout, dlg->PixelOf(0));
    Press(dialog, WM_LBUTTONDOWN, LightSecondHandle(asSpot, at));
    EXPECT_EQ(dlg->dragging, 0);
    EXPECT_EQ(dlg->currentLight, 0);
    // Typing a position moves the current light.
    TypeInto(dialog, FXD_LIGHT_X, "40");
    TypeInto(dialog, FXD_LIGHT_Y, "30");
    EXPECT_FLOAT_EQ(e->elements[0].posX, 0.25f);
    EXPECT_FLOAT_EQ(e->elements[0].posY, 0.25f);
    EXPECT_EQ(dlg->lightPixel.x, 40);
    // The surface's tab hides the light's controls and blanks its labels; back again, they
    // come back with their texts.
    auto select = [&](int t) {
      SendMessageA(GetDlgItem(dialog, FXD_LIGHT_TABS), TCM_SETCURSEL, WPARAM(t), 0);
      NMHDR change = {GetDlgItem(dialog, FXD_LIGHT_TABS), UINT_PTR(FXD_LIGHT_TABS),
                      UINT(TCN_SELCHANGE)};
      SendMessageA(dialog, WM_NOTIFY, FXD_LIGHT_TABS, LPARAM(&change));
    };
    auto label = [&](int id) {
      char text[32] = {};
      GetDlgItemTextA(dialog, id, text, sizeof text);
      return std::string(text);
    };
    EXPECT_EQ(label(FXD_LIGHT_LABELS + 9), "");  // the texture's, while the light's tab shows
    select(1);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, FXD_LIGHT_INTENSITY)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, FXD_LIGHT_SURFACE)));
    EXPECT_EQ(label(FXD_LIGHT_LABELS + 4), "");
    EXPECT_EQ(label(FXD_LIGHT_LABELS + 9), "Texture:");
    select(0);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, FXD_LIGHT_INTENSITY)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, FXD_LIGHT_SURFACE)));
    EXPECT_EQ(label(FXD_LIGHT_LABELS + 4), "Intensity:");
    EXPECT_EQ(label(FXD_LIGHT_LABELS + 9), "");
    // Down to one light, which stays; up to twenty, which stay twenty.
    ClickItem(dialog, FXD_LIGHT_DELETE);
    ClickItem(dialog, FXD_LIGHT_DELETE);
    EXPECT_EQ(e->elementCount, 1);
    for (int i = 0; i < FX_MAX_ELEMENTS + 2; ++i) ClickItem(dialog, FXD_LIGHT_NEW);
    EXPECT_EQ(e->elementCount, FX_MAX_ELEMENTS);
    EXPECT_EQ(dlg->currentLight, FX_MAX_ELEMENTS - 1);
    // Each new light took a place of its own.
    for (int i = 1; i < FX_MAX_ELEMENTS; ++i)
      for (int j = 0; j < i; ++j)
        EXPECT_FALSE(e->elements[i].posX == e->elements[j].posX &&
                     e->elements[i].posY == e->elements[j].posY) << i << " " << j;
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunCommand(new CEffect12115(doc), RUN_INTERACTIVE);
}

TEST_F(LightingDialog, OnAGreyImageTheTextureEntriesAndPresetColoursFollowTheImage) {
  ASSERT_NE(OpenPhoto(120, 90), nullptr);
  const std::string grey = (folder_ / "grey.png").string();
  ASSERT_EQ(RunTool({"convert", (folder_ / "photo.png").string(), "-colorspace", "Gray",
                     "-type", "Grayscale", grey}),
            0);
  CImageDocument* doc = Open(grey, false);
  ASSERT_NE(doc, nullptr);
  Pump();
  ImageHeader* base = NodeGetBitmap(doc->record, doc->record->objects);
  ASSERT_EQ(base->type, IMG_GRAY8);
  ASSERT_NE(MaskChannelAdd(doc->record, base), nullptr);
  // A red spot over the image's green, saved from an RGB image.
  FxElementRec lights[2];
  FxElementShared shared;
  int32_t count = 0;
  FxElementDefaultSetup(lights, &count, &shared);
  lights[1].colour = ClrPlain(CLR_RGB, 0, 0, 255, 0);  // blue, green, red
  shared.source = 3;
  ASSERT_EQ(FxPresetSave("Red", lights, count, shared), FX_PRESET_DONE);
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg12115* dlg = Dialog(dialog);
    CEffect12115* e = dlg->lighting;
    Serve();
    EXPECT_EQ(dlg->builds, 1);
    // None, the grey, then the mask channel, whose entry follows the two fixed ones.
    const HWND texture = GetDlgItem(dialog, FXD_LIGHT_TEXTURE);
    EXPECT_EQ(SendMessageA(texture, CB_GETCOUNT, 0, 0), 3);
    SendMessageA(texture, CB_SETCURSEL, 2, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(FXD_LIGHT_TEXTURE, CBN_SELCHANGE), LPARAM(texture));
    EXPECT_EQ(e->shared.source, -2);
    SendMessageA(texture, CB_SETCURSEL, 0, 0);
    dlg->UpdateData(FALSE);
    EXPECT_EQ(SendMessageA(texture, CB_GETCURSEL, 0, 0), 2);
    Serve();
    Tick(FXD_DELAY);
    EXPECT_EQ(dlg->builds, 2);
    const HWND presets = GetDlgItem(dialog, FXD_LIGHT_PRESETS);
    SendMessageA(presets, CB_SETCURSEL,
                 WPARAM(SendMessageA(presets, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("Red"))), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(FXD_LIGHT_PRESETS, CBN_SELCHANGE), 0);
    EXPECT_EQ(e->elements[1].colour.model, CLR_GRAY);
    EXPECT_EQ(e->elements[1].colour.comp[0], 76);
    EXPECT_EQ(e->shared.source, 1);
    EXPECT_EQ(SendMessageA(texture, CB_GETCURSEL, 0, 0), 1);
    Serve();
    EXPECT_EQ(dlg->builds, 3);
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunCommand(new CEffect12115(doc), RUN_INTERACTIVE);
}

TEST_F(LightingDialog, UnderASelectionThePreviewLightsTheSelectedPartOnly) {
  CImageDocument* doc = OpenPhoto(160, 120);
  ASSERT_NE(doc, nullptr);
  // The bottom-left and the top-right quarters selected: the work area is the whole image.
  DocRecord* record = doc->record;
  ImageHeader* mask = ImgCreate(IMG_MASK8, record->width, record->height, 0, 0, IMG_STORE_TILES,
                                nullptr, nullptr);
  ASSERT_NE(mask, nullptr);
  ImgFill(mask, 0);
  DrawContext* ctx = CtxCreate();
  const ColorRec white = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  ImgPaintBox(ctx, mask, 0, 0, 80, 60, &white);
  ImgPaintBox(ctx, mask, 80, 60, 80, 60, &white);
  CtxFree(ctx);
  DocPrepareMaskOutline(record, mask);
  DocMaskChanged(record);
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg12115* dlg = Dialog(dialog);
    Serve();
    ASSERT_EQ(dlg->builds, 1);
    const LightLayout& l = dlg->layout;
    const std::vector<uint8_t> shown = ImageBytes(dlg->previewImage);
    const std::vector<uint8_t> plain = ImageBytes(dlg->scaledSource);
    const int32_t pw = dlg->previewImage->width, bottom = dlg->previewImage->height - l.top - l.height;
    const int32_t rowShown = (pw * 3 + 3) / 4 * 4, rowPlain = (l.width * 3 + 3) / 4 * 4;
    auto same = [&](int32_t x, int32_t y) {
      for (int k = 0; k < 3; ++k)
        if (shown[size_t(bottom + y) * rowShown + size_t(l.left + x) * 3 + k] !=
            plain[size_t(y) * rowPlain + size_t(x) * 3 + k])
          return false;
      return true;
    };
    // Rows of the images run upwards: the selected quarters are lit, the others not.
    int64_t lit[2][2] = {};
    for (int32_t y = 0; y < l.height; ++y) {
      for (int32_t x = 0; x < l.width; ++x) {
        const int32_t qx = x < l.width / 2 - 2 ? 0 : x > l.width / 2 + 2 ? 1 : -1;
        const int32_t qy = y < l.height / 2 - 2 ? 0 : y > l.height / 2 + 2 ? 1 : -1;
        if (qx >= 0 && qy >= 0) lit[qy][qx] += !same(x, y);
      }
    }
    const int64_t quarter = int64_t(l.width) * l.height / 4;
    EXPECT_GT(lit[0][0], quarter / 2);
    EXPECT_GT(lit[1][1], quarter / 2);
    EXPECT_EQ(lit[0][1], 0);
    EXPECT_EQ(lit[1][0], 0);
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunCommand(new CEffect12115(doc), RUN_INTERACTIVE);
}

TEST_F(LightingDialog, LooksAsReviewed) {
  CImageDocument* doc = OpenPhoto(320, 240);
  ASSERT_NE(doc, nullptr);
  WhenTheDialogRuns([&](HWND dialog) {
    ClickItem(dialog, FXD_RESET);
    EXPECT_EQ(DialogShot(dialog, "dialog_12115"), "");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunCommand(new CEffect12115(doc), RUN_INTERACTIVE);
}

}  // namespace
