// The mixing area under injected mouse messages: the nib a press stamps (golden), the first move
// after attaching that paints nothing, the eyedropper's notifications, scattering an empty
// palette, and the picture kept in its bitmap file.
#include "color/ui/mix_area.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "color/cms_context.h"
#include "color/pal_kind.h"
#include "color/ui/color_ui_context.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/pixel.h"
#include "tests/color/ui/picker_fixture.h"
#include "tests/platform/user/golden.h"

namespace {

// Drives a mixing area of this size with mouse and command messages and checks the picture it
// paints, which is image B of the colour context. Messages are sent straight to the window, so
// their effect on the image can be read as soon as the call returns. Pick notifications are
// counted from the host's message queue, while drop and destroy notifications are looked up in the
// fixture's log. The picture also has a bitmap file beside the settings, removed before and after
// each test so that none starts from another's picture.
constexpr int W = 100, H = 80;

class MixAreaTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    // Has to happen before the attach, since the tests count on a white picture when there is no
    // file.
    std::filesystem::remove(Bitmap());
    area_ = scope_.Add(CreateWindowExA(0, MIX_AREA_CLASS, "", WS_CHILD | WS_VISIBLE, 10, 10, W, H,
                                       host_, HMENU(UINT_PTR(ID)), resources_, nullptr));
    ASSERT_NE(area_, 0u);
    ASSERT_EQ(MixAreaAttach(host_, ID, resources_, context_, 0), 1);
  }
  void TearDown() override {
    std::filesystem::remove(Bitmap());
    PickerTest::TearDown();
  }
  // Image B's default file, beside the colour settings.
  std::string Bitmap() const { return InstallFixtureFolderOf(Settings()) + "mixb.bmp"; }
  // Keeps the closing slash, so "a/b/x.ini" gives "a/b/". Without a slash, npos + 1 wraps to 0 and
  // the result is empty, which makes the file name relative.
  static std::string InstallFixtureFolderOf(const std::string& file) {
    return file.substr(0, file.find_last_of('/') + 1);
  }
  // Looked up on each call instead of being held, because the context's pointer becomes null once
  // the area is destroyed.
  ImageHeader* Image() const { return context_->ui->mixB; }
  // The image's pixel under a client point, 0xRRGGBB.
  uint32_t At(int x, int y) const {
    ColorRec c;
    // Image rows count from the bottom: with a height of 80, client y = 0 is row 79 and y = 79 is
    // row 0.
    ImgGetPixelRgb(&c, Image(), x, Image()->height - 1 - y);
    // Component 0 is blue and 2 is red, so a fill of 0, 200, 0 reads as 0x00C800.
    return uint32_t(c.comp[2]) << 16 | uint32_t(c.comp[1]) << 8 | c.comp[0];
  }
  bool AllWhite() const {
    for (int y = 0; y < Image()->height; ++y)
      for (int x = 0; x < Image()->width; ++x)
        if (At(x, y) != 0xFFFFFF) return false;
    return true;
  }
  void Mouse(UINT message, int x, int y, WPARAM keys = 0) {
    SendMessageA(area_, message, keys, MAKELPARAM(x, y));
  }
  // The notifications of `message` posted to the host so far (taken from the queue).
  int TakePosted(UINT message) {
    // Removing what it counts makes the next call start from zero. The filter takes this one
    // message for the host and leaves other posted messages queued.
    int n = 0;
    MSG msg;
    while (PeekMessageA(&msg, host_, message, message, PM_REMOVE)) ++n;
    return n;
  }

  HWND area_ = 0;
};

TEST_F(MixAreaTest, APressStampsTheNibAndTheFirstMovePaintsNothing) {
  EXPECT_EQ(Image()->width, W);
  EXPECT_EQ(Image()->height, H);
  ASSERT_TRUE(AllWhite()) << "no file: a white picture";
  MixAreaSetMode(host_, ID, MIX_MODE_PAINT);
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  MixAreaSetColor(host_, ID, &red);
  Mouse(WM_MOUSEMOVE, 20, 20, MK_LBUTTON);
  EXPECT_TRUE(AllWhite()) << "the first move after attaching";
  Mouse(WM_LBUTTONDOWN, 50, 40, MK_LBUTTON);
  EXPECT_NE(At(50, 40), 0xFFFFFFu);
  // Red laid over white lowers green and blue by the same amount and leaves red at 255, whatever
  // the strength of the stamp.
  EXPECT_EQ(At(50, 40) & 0xFF, At(50, 40) >> 8 & 0xFF) << "a red tint";
  EXPECT_EQ(At(50, 40) >> 16, 0xFFu);
  // A nib 25 wide reaches about 12 pixels from its centre, so a point 20 away stays white. With 25
  // as a radius it would be covered.
  EXPECT_EQ(At(70, 40), 0xFFFFFFu) << "a nib of 25";
  Mouse(WM_MOUSEMOVE, 20, 20, MK_LBUTTON);
  EXPECT_NE(At(20, 20), 0xFFFFFFu) << "later moves paint";
  Mouse(WM_LBUTTONUP, 20, 20);
  // Carries out the pending paint now, so that the window shows the strokes before it is compared.
  UpdateWindow(area_);
  EXPECT_EQ(CompareWindowGolden(area_, "color/ui", "mix_area_stamps"), "");
}

TEST_F(MixAreaTest, TheEyedropperTellsOfAPickAndOfADropElsewhere) {
  const ColorRec blue = ClrPlain(CLR_RGB, 255, 0, 0, 0);
  // The message carries a pointer to a local colour, which is sound because SendMessageA returns
  // only after the window has handled it.
  SendMessageA(area_, MIX_FILL, 0, LPARAM(&blue));
  Mouse(WM_LBUTTONDOWN, 30, 30, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, 30, 30);
  EXPECT_EQ(TakePosted(MIX_NOTIFY_PICKED), 1);
  EXPECT_TRUE(log_.Of(host_, {MIX_NOTIFY_DROPPED}).empty()) << "released where it was pressed";
  ColorRec picked;
  MixAreaGetColor(host_, ID, &picked);
  EXPECT_EQ(picked.comp[0], 255);
  EXPECT_EQ(picked.comp[2], 0);

  Mouse(WM_LBUTTONDOWN, 30, 30, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, 60, 50);
  // One again, not two, as the first count emptied the queue of picks.
  EXPECT_EQ(TakePosted(MIX_NOTIFY_PICKED), 1);
  const auto dropped = log_.Of(host_, {MIX_NOTIFY_DROPPED});
  ASSERT_EQ(dropped.size(), 1u);
  // The drop reports screen coordinates, with x and y in separate parameters and not packed into
  // one.
  POINT screen = {60, 50};
  ClientToScreen(area_, &screen);
  bool found = false;
  for (const auto& e : log_.entries)
    if (e.hwnd == host_ && e.message == MIX_NOTIFY_DROPPED)
      found = e.wParam == WPARAM(screen.x) && e.lParam == LPARAM(screen.y);
  EXPECT_TRUE(found) << "the point on the screen";
}

TEST_F(MixAreaTest, ScatteringAnEmptyPaletteLeavesWhite) {
  const ColorRec blue = ClrPlain(CLR_RGB, 255, 0, 0, 0);
  // Fills with blue first, so that white afterwards can only come from the scatter clearing the
  // picture.
  SendMessageA(area_, MIX_FILL, 0, LPARAM(&blue));
  ASSERT_EQ(PalKindCount(context_, PAL_KIND_CUSTOM), 0);
  SendMessageA(area_, MIX_SCATTER, 0, 0);
  EXPECT_TRUE(AllWhite());
}

TEST_F(MixAreaTest, TheCmykMixerMakesTheImageCmyk) {
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  SendMessageA(area_, MIX_FILL, 0, LPARAM(&red));
  ASSERT_EQ(MixAreaSetImageType(host_, ID, IMG_CMYK32), 1);
  ASSERT_NE(Image(), nullptr);
  EXPECT_EQ(Image()->type, IMG_CMYK32) << "the context's image B";
  ColorRec c;
  // Read as CMYK, because At expects RGB components. The red filled in before the change of type
  // must survive it as high magenta and yellow.
  ImgGetPixelCmyk(&c, Image(), 10, 10);
  EXPECT_GT(c.comp[1], 200) << "magenta";
  EXPECT_GT(c.comp[2], 200) << "yellow";
  const ColorRec blue = ClrPlain(CLR_RGB, 255, 0, 0, 0);
  MixAreaSetColor(host_, ID, &blue);
  ColorRec held;
  MixAreaGetColor(host_, ID, &held);
  EXPECT_EQ(held.model, CLR_CMYK_PERCENT) << "the colour follows the image";
  EXPECT_EQ(MixBitmapSaveB(context_), 1) << "saved as RGB";
}

TEST_F(MixAreaTest, ThePictureLivesInItsFile) {
  const ColorRec green = ClrPlain(CLR_RGB, 0, 200, 0, 0);
  SendMessageA(area_, MIX_FILL, 0, LPARAM(&green));
  ASSERT_EQ(MixBitmapSaveB(context_), 1);
  ASSERT_TRUE(std::filesystem::exists(Bitmap()));
  const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  // Overwrites the saved green in memory, so the green seen after loading must come from the file.
  SendMessageA(area_, MIX_FILL, 0, LPARAM(&white));
  ASSERT_EQ(MixBitmapLoadB(context_), 1);
  EXPECT_EQ(At(0, 0), 0x00C800u);
  // The corner opposite to 0, 0, which together with it shows that the load covers the full
  // extent.
  EXPECT_EQ(At(W - 1, H - 1), 0x00C800u);

  // A file it cannot read (run-length coded) leaves the picture white.
  std::ofstream(Bitmap(), std::ios::binary | std::ios::trunc)
      << std::string("BM\0\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\1\0\0\0\1\0\0\0\1\0\x08\0\1\0\0\0", 34)
      << std::string(30, '\0');
  EXPECT_EQ(MixBitmapLoadB(context_), 0);
  // The picture was green before this load, so a failed load clears it and does not keep the old
  // one.
  EXPECT_TRUE(AllWhite());

  // Destroying the area frees the image and tells the parent.
  DestroyWindow(area_);
  // The context outlives the window, so its pointer has to be reset along with the image.
  EXPECT_EQ(context_->ui->mixB, nullptr);
  EXPECT_EQ(log_.Of(host_, {MIX_NOTIFY_DESTROYED}).size(), 1u);
}

}  // namespace
