// The texture's and the displacement's dialogs: the seam slider off while the picture is
// stretched and no preview for the mode already chosen; a picture browsed to loaded, named and
// drawn, a cancelled browse keeping it, the no-picture text; their looks.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "document/docclass/image_document.h"
#include "effects/dialogs/effect_dlg.h"
#include "effects/dialogs/picture_dlgs.h"
#include "effects/effect_settings.h"
#include "effects/image_file_effects.h"
#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "foundation/ui/slider.h"
#include "io/dialogs/file_dialogs.h"
#include "io/filter/filter_request.h"
#include "io/import/open_dialog.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "raster/image.h"
#include "tests/effects/dialogs/dialog_fixture.h"
#include "tests/tool_run.h"

namespace {

// What the open dialog answers: the path chosen, or a cancel when empty; and what it was
// given.
struct OpenAnswer {
  std::string chosen;
  std::string title;
  std::string start;
  uint32_t options = 0;
  uint32_t formats = 0;
  int calls = 0;
};
// Shared by the test bodies and ScriptedOpen, a plain function that can capture nothing. SetUp
// resets it, so the count and the chosen path never carry over from the test before.
OpenAnswer g_open;

// Records the setup before it looks at the answer, so a cancelled browse is counted too. A cancel
// returns 0 and leaves the request untouched; a choice returns 1 with the path in
// request->fileName.
int ScriptedOpen(FilterRequest* request, HWND, OpenDialogSetup* setup) {
  ++g_open.calls;
  g_open.title = setup->title;
  g_open.start = setup->path;
  g_open.options = setup->optionFlags;
  g_open.formats = setup->formatMask;
  if (g_open.chosen.empty()) return 0;
  // Two bytes more than the path, for two closing zeros: a path of 8 characters takes 10 bytes,
  // the copy fills 0 to 8 with the first zero, and index 9 gets the second. The buffer is not
  // freed here but leaves with the request.
  auto* name = static_cast<char*>(MemAlloc(g_open.chosen.size() + 2));
  std::memcpy(name, g_open.chosen.c_str(), g_open.chosen.size() + 1);
  name[g_open.chosen.size() + 1] = 0;
  request->fileName = name;
  return 1;
}

class PictureDialog : public EffectDialogTest {
 protected:
  void SetUp() override {
    EffectDialogTest::SetUp();
    g_open = {};
    ImportSetOpenDialog(ScriptedOpen);
  }
  void TearDown() override {
    // The hook is global and outlasts the fixture; left in place, it would give later tests in the
    // program the scripted answer.
    ImportSetOpenDialog(FltOpenDialog);
    EffectDialogTest::TearDown();
  }
  // A picture of ImageMagick's drawing in the test's folder.
  std::string Picture(const std::string& name, const std::string& size) {
    const std::string path = (folder_ / name).string();
    // The size is width by height, so "200x90" gives the width of 200 checked after browsing.
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_EQ(RunTool({"convert", "-size", size, "gradient:orange-navy", path}), 0);
    return path;
  }
};

TEST_F(PictureDialog, TheSeamIsOffWhileStretchedAndTheChosenModeAsksNoPreview) {
  CImageDocument* doc = OpenPhoto(80, 60);
  ASSERT_NE(doc, nullptr);
  // Stored ahead of the effect, so that the dialog opens in mode 2 with the seam slider already
  // off.
  EffectSaveInt(2549, 2);
  auto* texture = new CEffect12170(doc);
  bool ran = false;
  // These steps run inside RunCommand below, while the dialog is up. The flag proves that they
  // ran: without it a dialog that never opened could pass unnoticed.
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg* dlg = EffectDialogOf(dialog);
    ASSERT_NE(dlg, nullptr);
    ran = true;
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, FXD_TEXTURE_SEAM)));
    EXPECT_EQ(IsDlgButtonChecked(dialog, FXD_TEXTURE_MODES + 2), UINT(BST_CHECKED));
    Serve();
    // Cleared by hand once the queue is served, so that the next check sees only what the click
    // itself asks for.
    dlg->pending = 0;
    ClickItem(dialog, FXD_TEXTURE_MODES + 2);
    EXPECT_EQ(dlg->pending, 0) << "the mode already chosen asks for no preview";
    ClickItem(dialog, FXD_TEXTURE_MODES + 1);
    // A mode button's offset from FXD_TEXTURE_MODES is the mode's value, so + 1 stores 1. Leaving
    // mode 2 also enables the slider and asks for a preview.
    EXPECT_EQ(texture->value[CEffect12170::MODE], 1);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, FXD_TEXTURE_SEAM)));
    EXPECT_EQ(dlg->pending, 1);
    Serve();
    dlg->pending = 0;
    SlideItem(dialog, FXD_TEXTURE_SEAM, 40);
    EXPECT_EQ(texture->value[CEffect12170::E], 40);
    EXPECT_EQ(dlg->pending, 1);
    Serve();
    // Back to mode 2: the slider must follow each change of mode, not just the state at opening.
    ClickItem(dialog, FXD_TEXTURE_MODES + 2);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, FXD_TEXTURE_SEAM)));
    Serve();
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(texture, RUN_INTERACTIVE), 0);
  EXPECT_TRUE(ran);
}

// Both dialogs opening on the folder's picture show it at work in the preview without a
// field being touched.
TEST_F(PictureDialog, ThePictureHeldAtTheStartIsPreviewedAtOnce) {
  CImageDocument* doc = OpenPhoto(80, 60);
  ASSERT_NE(doc, nullptr);
  // The list is built before the loop starts, so both effects exist before the first dialog opens.
  // Each then gets its own run.
  for (CImageFileEffect* effect :
       std::initializer_list<CImageFileEffect*>{new CEffect12170(doc), new CEffect12139(doc)}) {
    bool ran = false;
    WhenTheDialogRuns([&](HWND dialog) {
      CEffectDlg* dlg = EffectDialogOf(dialog);
      ASSERT_NE(dlg, nullptr);
      ran = true;
      ASSERT_NE(effect->picture, nullptr);
      // Checked before anything is served, so the request can only come from the opening of the
      // dialog.
      EXPECT_EQ(dlg->pending, 1) << effect->fileName;
      Serve();
      // The build waits on the virtual clock. The first Serve takes the requests already posted,
      // the tick lets the delay run out, and the second Serve takes whatever that posted.
      Tick(1000);
      Serve();
      EXPECT_EQ(dlg->pending, 0) << "the preview was built";
      EXPECT_EQ(dlg->resultCurrent, 1);
      ClickItem(dialog, IDCANCEL);
    });
    EXPECT_EQ(RunCommand(effect, RUN_INTERACTIVE), 0);
    EXPECT_TRUE(ran);
  }
}

TEST_F(PictureDialog, BrowsingLoadsThePictureAndACancelKeepsIt) {
  CImageDocument* doc = OpenPhoto(80, 60);
  ASSERT_NE(doc, nullptr);
  const std::string wide = Picture("wide.png", "200x90");
  auto* texture = new CEffect12170(doc);
  bool ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg* dlg = EffectDialogOf(dialog);
    ASSERT_NE(dlg, nullptr);
    ran = true;
    Serve();
    // A copy, because the browse replaces the name and the open dialog is expected to have started
    // from the old one.
    const std::string before = texture->fileName;
    // The open dialog starts from the effect's folder and file, under the dialog's title.
    g_open.chosen = wide;
    dlg->pending = 0;
    ClickItem(dialog, FXD_PICTURE_BROWSE);
    EXPECT_EQ(g_open.title, ResLoadString(7895));
    EXPECT_EQ(g_open.start, texture->DefaultFolder() + before);
    EXPECT_EQ(g_open.options, uint32_t(OPEN_DLG_KEEP_SIZE));
    EXPECT_EQ(g_open.formats, 0xD000u);
    ASSERT_NE(texture->picture, nullptr);
    EXPECT_EQ(texture->picture->width, 200);
    // The chosen path is split in two: the folder keeps its closing slash, and the name field
    // shows the rest, "wide.png".
    EXPECT_EQ(std::string(texture->folder), folder_.string() + "/");
    EXPECT_EQ(ItemText(dialog, FXD_TEXTURE_NAME), "wide.png");
    EXPECT_EQ(dlg->pending, 1);
    Serve();
    // A cancel keeps the picture and its name.
    g_open.chosen.clear();
    dlg->pending = 0;
    ClickItem(dialog, FXD_PICTURE_BROWSE);
    // The second call proves that the click reached the open dialog; otherwise an unchanged
    // picture would say nothing about a cancel.
    EXPECT_EQ(g_open.calls, 2);
    ASSERT_NE(texture->picture, nullptr);
    EXPECT_EQ(texture->picture->width, 200);
    EXPECT_EQ(ItemText(dialog, FXD_TEXTURE_NAME), "wide.png");
    EXPECT_EQ(dlg->pending, 0);
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(texture, RUN_INTERACTIVE), 0);
  EXPECT_TRUE(ran);
}

TEST_F(PictureDialog, LooksAsReviewed) {
  CImageDocument* doc = OpenPhoto(320, 240);
  ASSERT_NE(doc, nullptr);
  // The layout is a global that stays from one dialog to the next, so it is fixed here to keep the
  // shots independent of the tests run before.
  g_effectDlgLayout = 1;
  g_open.chosen = Picture("wide.png", "200x90");
  WhenTheDialogRuns([&](HWND dialog) {
    ClickItem(dialog, FXD_PICTURE_BROWSE);
    EXPECT_EQ(DialogShot(dialog, "dialog_12170"), "");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunCommand(new CEffect12170(doc), RUN_INTERACTIVE);

  // Without a picture: the diagonals, and the no-picture text as the name.
  const std::filesystem::path empty = folder_ / "no maps";
  std::filesystem::create_directories(empty);
  // Saved before the second effect is made. The folder was only just created and holds no file, so
  // the dialog has no picture to open on.
  EffectSaveText(2550, (empty.string() + "/").c_str());
  EffectSaveText(2551, "");
  WhenTheDialogRuns([&](HWND dialog) {
    EXPECT_EQ(ItemText(dialog, FXD_DISPLACE_NAME), ResLoadString(7871));
    EXPECT_EQ(DialogShot(dialog, "dialog_12139_no_picture"), "");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunCommand(new CEffect12139(doc), RUN_INTERACTIVE);
}

}  // namespace
