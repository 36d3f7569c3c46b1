// The page curl's dialog: the corner buttons, the switches and sliders with one preview a change
// and none for a click that changes nothing or a Reset on the defaults; the colours kept and
// chosen in the model of a CMYK image; its look; and the main road from the Effects row through
// the dialog, OK, Undo and Redo against the engine's own run over the photo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "color/cms_context.h"
#include "color/convert.h"
#include "color/pal_kind.h"
#include "color/pal_lookup.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/descriptor_effects.h"
#include "effects/dialogs/effect_dlg.h"
#include "effects/dialogs/page_curl_dlg.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/page_curl.h"
#include "effects/effect_settings.h"
#include "foundation/ui/slider.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "raster/image.h"
#include "tests/effects/dialogs/dialog_fixture.h"
#include "tests/tool_run.h"
#include "ui/shell/document_commands.h"

namespace {

// The last test passes this row to DocumentCommand, so the command is made by the application and
// not by the test.
constexpr UINT PAGE_CURL_ROW = CMD_ID_EFFECT_FIRST + 42;
constexpr int PAL_KIND_CUSTOM = 5;

// Entry `n` of a colour drop-down chosen as the user does.
void Choose(HWND dialog, int id, int n) {
  // CB_SETCURSEL changes the selection without any notification, so the CBN_SELCHANGE a user's
  // choice would cause is sent by hand. Without it the dialog would not learn of the choice.
  SendDlgItemMessageA(dialog, id, CB_SETCURSEL, WPARAM(n), 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(GetDlgItem(dialog, id)));
}

using PageCurlDialog = EffectDialogTest;

// The command is made before the settings are saved, yet the dialog must open with them, so they
// are read while the command runs. The dialog opens at width 30, the second direction button and
// corner 2, none of which is a default. Each step then sets `pending` to 0, acts once and reads
// it, so the value comes from that action alone.
TEST_F(PageCurlDialog, EachChangeAsksOnePreviewAndNoChangeNone) {
  CImageDocument* doc = OpenPhoto(80, 60);
  ASSERT_NE(doc, nullptr);
  auto* curl = new CEffect12142(doc);
  bool ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg* dlg = EffectDialogOf(dialog);
    ASSERT_NE(dlg, nullptr);
    ran = true;
    char caption[64] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "Page Curl");
    EXPECT_EQ(SliderGetValue(dialog, FXD_CURL_WIDTH), 30);
    EXPECT_EQ(SliderGetValue(dialog, FXD_CURL_HEIGHT), 50);
    EXPECT_EQ(IsDlgButtonChecked(dialog, FXD_CURL_VERTICAL + 1), UINT(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, FXD_CURL_OPAQUE), UINT(BST_CHECKED));
    Serve();
    // The pressed corner clicked again changes nothing; another corner is one preview.
    dlg->pending = 0;
    // Corner 2 is the one saved below under 2518, so it is already pressed when the dialog opens.
    ClickItem(dialog, FXD_CURL_CORNER + 2);
    EXPECT_EQ(dlg->pending, 0) << "the pressed corner asks for no preview";
    ClickItem(dialog, FXD_CURL_CORNER + 1);
    EXPECT_EQ(curl->corner, 1);
    EXPECT_EQ(dlg->pending, 1);
    Serve();
    dlg->pending = 0;
    SlideItem(dialog, FXD_CURL_HEIGHT, 70);
    EXPECT_EQ(curl->heightPercent, 70);
    // The height slider must leave the width at its saved 30.
    EXPECT_EQ(curl->widthPercent, 30);
    EXPECT_EQ(dlg->pending, 1);
    Serve();
    // A switch clicked on its own value changes nothing; the other value is one preview.
    dlg->pending = 0;
    ClickItem(dialog, FXD_CURL_VERTICAL + 1);
    EXPECT_EQ(dlg->pending, 0);
    // The mark is moved to the second button first, so the dialog finds it checked when the click
    // arrives.
    CheckRadioButton(dialog, FXD_CURL_OPAQUE, FXD_CURL_OPAQUE + 1, FXD_CURL_OPAQUE + 1);
    ClickItem(dialog, FXD_CURL_OPAQUE + 1);
    EXPECT_EQ(curl->second, 1);
    EXPECT_EQ(dlg->pending, 1);
    Serve();
    ClickItem(dialog, FXD_RESET);
    // Before this Reset the width is 30, the height 70, and `second` and `corner` are both 1, so a
    // field that Reset missed would show here.
    EXPECT_EQ((std::vector<int>{curl->widthPercent, curl->heightPercent, curl->direction,
                                curl->second, curl->corner}),
              (std::vector<int>{50, 50, 0, 0, 0}));
    EXPECT_EQ(SliderGetValue(dialog, FXD_CURL_WIDTH), 50);
    EXPECT_EQ(IsDlgButtonChecked(dialog, FXD_CURL_VERTICAL), UINT(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, FXD_CURL_OPAQUE), UINT(BST_CHECKED));
    Serve();
    dlg->pending = 0;
    ClickItem(dialog, FXD_RESET);
    EXPECT_EQ(dlg->pending, 0) << "a reset on the defaults asks for no preview";
    Serve();
    ClickItem(dialog, IDCANCEL);
  });
  // These calls stand after the lambda but take effect before it, since the lambda runs only
  // inside RunCommand. The width is stored under 2514, the direction under 2516 and the corner
  // under 2518; nothing is saved for the height, which is expected at 50.
  EffectSaveInt(2514, 30);
  EffectSaveInt(2516, 1);
  EffectSaveInt(2518, 2);
  EXPECT_EQ(RunCommand(curl, RUN_INTERACTIVE), 0);
  EXPECT_TRUE(ran);
}

// Runs the dialog over a CMYK image and checks that both colours are held in that model from the
// start, after a choice from the palette and after Reset. The palette belongs to the current
// colour context, which outlives the dialog, so the test puts back the current kind at the end.
TEST_F(PageCurlDialog, ColoursOnACmykImageAreKeptAndChosenInCmyk) {
  const std::string path = (folder_ / "inks.tif").string();
  ASSERT_EQ(RunTool({"convert", "-size", "80x60", "xc:cmyk(10%,20%,30%,40%)", path}), 0);
  // This test opens its own file instead of calling OpenPhoto, so it starts the application itself
  // if that has not been done.
  if (!started_) { ASSERT_TRUE(Start()); }
  CImageDocument* doc = Open(path, false);
  Pump();
  ASSERT_NE(doc, nullptr);
  // The colour checks below mean something only if the file really opened as CMYK.
  ASSERT_EQ(NodeGetBitmap(doc->record, doc->record->objects)->type, IMG_CMYK32);
  // The drop-downs offer the custom palette, here one orange.
  ColorContext* context = CmsCurrentContext();
  ASSERT_NE(context, nullptr);
  const int kind = context->currentKind;
  const ColorRec orange = ClrPlain(CLR_RGB, 230, 120, 20, 0);
  // Emptying the palette first makes the orange its only colour, and so entry 1 of the drop-down.
  PalKindClear(context, PAL_KIND_CUSTOM);
  ASSERT_EQ(PalKindAppend(context, PAL_KIND_CUSTOM, &orange, "orange"), 0);
  PalSetCurrentKind(context, PAL_KIND_CUSTOM);
  // The expected inks come from ClrConvert and not from fixed numbers, so the check follows
  // whatever conversion is in force.
  ColorRec inks = orange;
  ClrConvert(&inks, CLR_CMYK, &orange);

  auto* curl = new CEffect12142(doc);
  bool ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg* dlg = EffectDialogOf(dialog);
    ASSERT_NE(dlg, nullptr);
    ran = true;
    EXPECT_EQ(curl->firstColour.model, CLR_CMYK) << "the stored colour shown in the image's model";
    EXPECT_EQ(curl->secondColour.model, CLR_CMYK);
    Serve();
    dlg->pending = 0;
    Choose(dialog, FXD_CURL_GROUND, 1);  // the orange, after the drop-down's own colour
    EXPECT_EQ(dlg->pending, 1);
    EXPECT_EQ(curl->secondColour.model, CLR_CMYK);
    // Only the four ink components are compared; as vectors, a mismatch prints both sets.
    EXPECT_EQ(std::vector<int>(curl->secondColour.comp, curl->secondColour.comp + 4),
              std::vector<int>(inks.comp, inks.comp + 4));
    EXPECT_EQ(SendDlgItemMessageA(dialog, FXD_CURL_GROUND, CB_GETCURSEL, 0, 0), 0)
        << "the drop-down shows the chosen colour as its own";
    Serve();
    // Back at the defaults, shown in inks: a second Reset finds nothing to change.
    ClickItem(dialog, FXD_RESET);
    EXPECT_EQ(curl->secondColour.model, CLR_CMYK);
    Serve();
    dlg->pending = 0;
    ClickItem(dialog, FXD_RESET);
    EXPECT_EQ(dlg->pending, 0) << "a reset on the defaults asks for no preview";
    Serve();
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(curl, RUN_INTERACTIVE), 0);
  EXPECT_TRUE(ran);
  PalKindClear(context, PAL_KIND_CUSTOM);
  PalSetCurrentKind(context, kind);
}

// Reset comes before the picture is taken, so settings saved earlier cannot change it; corner 1 is
// then chosen on top of the defaults.
TEST_F(PageCurlDialog, LooksAsReviewed) {
  CImageDocument* doc = OpenPhoto(320, 240);
  ASSERT_NE(doc, nullptr);
  g_effectDlgLayout = 1;
  WhenTheDialogRuns([&](HWND dialog) {
    SendMessageA(dialog, WM_COMMAND, FXD_RESET, 0);
    ClickItem(dialog, FXD_CURL_CORNER + 1);
    EXPECT_EQ(DialogShot(dialog, "dialog_12142"), "");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunCommand(new CEffect12142(doc), RUN_INTERACTIVE);
}

// Computes the expected pixels with the engine directly, then takes the same photo through the
// menu row and the dialog and compares byte for byte, also after Undo and Redo. The engine gets
// the default sizes 50 and 50, because the dialog run changes nothing but the corner.
TEST_F(PageCurlDialog, CornerFromTheEffectsRowAppliesUndoesAndRedoes) {
  constexpr int W = 160, H = 120;
  CImageDocument* doc = OpenPhoto(W, H);
  ASSERT_NE(doc, nullptr);
  const std::vector<uint8_t> photo = ImageBytes(doc->record->objects->bitmap);
  ImageHeader* src = ImageOfBytes(IMG_RGB24, W, H, photo);
  ImageHeader* dst = ImageOfBytes(IMG_RGB24, W, H, photo);
  ASSERT_TRUE(src && dst);
  // The bounds are inclusive and the larger y stands second: 160 x 120 pixels give x from 0 to 159
  // and y from 0 to 119.
  const RectL whole = {0, H - 1, W - 1, 0};
  EffectDesc* desc = FxCreatePageCurl(IMG_RGB24, 0, 50, 50, 1, 1, ClrPlain(CLR_RGB, 127, 127, 127, 0),
                                      ClrPlain(CLR_RGB, 255, 255, 255, 0), 0);
  ASSERT_EQ(FxRun(dst, src, &whole, &whole, &whole, desc, nullptr), FX_DONE);
  FxFree(desc);
  const std::vector<uint8_t> curled = ImageBytes(dst);
  ImgFree(src);
  ImgFree(dst);
  // If the engine left the photo as it was, a command that did nothing would pass the comparison
  // below.
  ASSERT_NE(curled, photo);

  bool ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    ran = true;
    ClickItem(dialog, FXD_CURL_CORNER + 1);
    Serve();
    ClickItem(dialog, IDOK);
    Serve();
  });
  ASSERT_EQ(DocumentCommand(doc, PAGE_CURL_ROW, CN_COMMAND, nullptr, 0), 1);
  // The pixels are read only after WaitIdle, here and again after Undo and Redo.
  WaitIdle(doc);
  ASSERT_TRUE(ran);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), curled);
  // The top of the undo list must be the page curl itself, holding the corner chosen in the
  // dialog.
  auto* done = dynamic_cast<CEffect12142*>(doc->GetUndoTop());
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->corner, 1);
  doc->OnEditUndo();
  WaitIdle(doc);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), photo);
  doc->OnEditRedo();
  WaitIdle(doc);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), curled);
}

}  // namespace
