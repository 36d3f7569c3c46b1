// The Mask menu on the main road, by keys: everything masked and its outline, an invert that
// leaves no mask, undone and redone, a rectangle mask grown through the distance dialog, and the
// Delete key clearing the masked area to the paper, undone byte for byte; the mask and a saved
// channel written as pictures and read back (no mask read while the mask is edited as an image).
#include <cstdio>
#include <string>
#include <vector>

#include "document/commands/channel_file_commands.h"
#include "document/commands/mask_file_commands.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/doc_modes.h"
#include "document/edit_modes.h"
#include "document/floating.h"
#include "document/mask_channel_list.h"
#include "document/mask_channels.h"
#include "document/docclass/image_document.h"
#include "document/interaction/marquee.h"
#include "platform/backend/headless/headless.h"
#include "platform/user/input.h"
#include "io/export/export_run.h"
#include "raster/painting/paint_rect.h"
#include "raster/transfer.h"
#include "tests/raster/rect_print.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "ui/shell/accessors.h"

namespace {

// The marquee runs on the virtual clock: each screen is taken one cycle of ticks after the change, so the
// outline's dashes stand where they stood when the goldens were made.
class MaskRoad : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    HeadlessClockStart(1000);
  }
  void TearDown() override {
    HeadlessClockStop();
    MainRoad::TearDown();
  }
  std::string Outlined(const char* golden) {
    // One tick for each kind of outline: the mask's is drawn in the second.
    for (int kind = 0; kind < MARQUEE_KINDS; ++kind) {
      HeadlessClockAdvance(MARQUEE_TICK_MS);
      Pump();
    }
    return Screen(golden);
  }
};

// The Mask menu by Alt+M and the item's letter, with the keys a dialog then takes behind.
void MaskMenu(UINT item, const std::vector<UINT>& dialogKeys = {}) {
  HeadlessKey(VK_MENU, true);
  HeadlessPress('M');
  HeadlessKey(VK_MENU, false);
  HeadlessPress(item);
  for (UINT key : dialogKeys) HeadlessPress(key);
  // The shaping commands may run as background jobs.
  Pump();
  while (CImageDocument* doc = g_app->GetActiveDocument()) {
    if (!doc->IsBusy()) break;
    AppPumpMessage();
  }
  Pump();
}

TEST_F(MaskRoad, AllInvertUndoRedo) {
  ASSERT_TRUE(Start(WritePhoto(320, 240)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  DocRecord* record = doc->record;
  MaskMenu('A');
  ASSERT_NE(record->mask, nullptr);
  EXPECT_EQ(record->maskBounds, (RectL{0, 239, 319, 0}));
  ASSERT_NE(record->maskOutline, nullptr);
  // The outline of everything runs along the image's edges.
  EXPECT_EQ(Outlined("mask_all"), "");
  // Inverting everything leaves nothing masked: the mask goes with its outline.
  MaskMenu('I');
  EXPECT_EQ(record->mask, nullptr);
  EXPECT_EQ(record->maskOutline, nullptr) << "no outline is left";
  MenuItem('E', 'U');
  ASSERT_NE(record->mask, nullptr);
  EXPECT_EQ(record->maskBounds, (RectL{0, 239, 319, 0}));
  EXPECT_NE(record->maskOutline, nullptr) << "the outline is back";
  MenuItem('E', 'R');
  EXPECT_EQ(record->mask, nullptr);
}

TEST_F(MaskRoad, GrowThenDeleteAndUndo) {
  ASSERT_TRUE(Start(WritePhoto(320, 240)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  DocRecord* record = doc->record;
  const std::vector<uint8_t> photo = BasePixels(record);
  const RectL area = {100, 160, 199, 80};
  const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  ImgPaintRectSolid(nullptr, DocGetMask(record, 1, 0), &area, &open);
  DocRedrawMaskAnew(ActiveImageView(), record, 0);
  DocMaskChanged(record);
  Pump();
  // Grow by the distance its dialog offers first, 10.
  MaskMenu('G', {VK_RETURN});
  EXPECT_EQ(record->maskBounds, (RectL{90, 170, 209, 70}));
  EXPECT_EQ(Outlined("mask_grow"), "");
  // Delete paints the masked area with the paper.
  PressKey(VK_DELETE);
  EXPECT_NE(BasePixels(record), photo);
  EXPECT_EQ(Outlined("mask_clear"), "");
  CtrlKey('Z');
  EXPECT_EQ(BasePixels(record), photo);
}

}  // namespace

namespace {

// The mask's levels over the document, rows from the bottom.
std::vector<uint8_t> Levels(ImageHeader* image) {
  std::vector<uint8_t> out;
  const int32_t w = image->width, h = image->height;
  std::vector<uint8_t> row(size_t(w) + 4);
  for (int32_t y = 0; y < h; ++y) {
    const ImgReadRequest read = {image, 0, y, w, 1, row.data()};
    if (!ImgReadRect(&read)) return {};
    out.insert(out.end(), row.begin(), row.begin() + w);
  }
  return out;
}

std::vector<uint8_t> MaskLevels(DocRecord* record) { return Levels(record->mask); }

TEST_F(MaskRoad, TheMaskIsSavedAsAPictureAndLoadedBack) {
  ASSERT_TRUE(Start(WritePhoto(320, 240)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  DocRecord* record = doc->record;
  ImageHeader* mask = DocGetMask(record, 1, 0);
  // A rectangle, and a grey one inside it.
  const RectL outer = {30, 200, 129, 50}, inner = {60, 150, 99, 90};
  const ColorRec full = ClrPlain(CLR_GRAY, 255, 0, 0, 0), part = ClrPlain(CLR_GRAY, 77, 0, 0, 0);
  ImgPaintRectSolid(nullptr, mask, &outer, &full);
  ImgPaintRectSolid(nullptr, mask, &inner, &part);
  DocRedrawMaskAnew(ActiveImageView(), record, 0);
  DocMaskChanged(record);
  const std::vector<uint8_t> levels = MaskLevels(record);
  const std::string path = (folder_ / "mask.png").string();
  // Writing the file leaves the undo list as it was: the last edit still undoes.
  CCommand* newest = doc->GetUndoTop();
  const int32_t formatId = ExportFormatForPath(path.c_str());
  auto* save = new CMaskSaveCommand(doc, ActiveImageView());
  std::snprintf(save->path, sizeof save->path, "%s", path.c_str());
  save->formatId = formatId;
  ASSERT_EQ(save->Run(RUN_COMMIT), 1);
  EXPECT_EQ(std::string(GetMaskFilePath()), path);
  EXPECT_EQ(doc->GetUndoTop(), newest);

  // A failed export keeps the mask and the remembered path.
  g_boxes.clear();
  auto* failed = new CMaskSaveCommand(doc, ActiveImageView());
  std::snprintf(failed->path, sizeof failed->path, "%s", (folder_ / "none" / "m.png").string().c_str());
  failed->formatId = formatId;
  EXPECT_EQ(failed->Run(RUN_COMMIT), 0);
  delete failed;
  EXPECT_EQ(record->mask, mask);
  EXPECT_EQ(std::string(GetMaskFilePath()), path);

  // Loaded back into a document without mask: the same levels.
  DocParkMask(record);
  DocMaskChanged(record);
  auto* load = new CMaskLoadCommand(doc, ActiveImageView(), path.c_str());
  load->request.flags |= FRQ_NO_DIALOG;
  ASSERT_EQ(load->Run(RUN_COMMIT), 1);
  ASSERT_NE(record->mask, nullptr);
  EXPECT_EQ(MaskLevels(record), levels);

  // Loaded over a floating object, which is merged first and is the load's only undo data:
  // Undo floats it again over its own outline, Redo merges it and brings the loaded mask back.
  DocParkMask(record);
  DocMaskChanged(record);
  const RectL small = {10, 40, 19, 31};
  ImgPaintRectSolid(nullptr, DocGetMask(record, 1, 0), &small, &full);
  DocRedrawMaskAnew(ActiveImageView(), record, 0);
  DocMaskChanged(record);
  ASSERT_EQ(DocFloatSelection(record, 0), 1);
  const std::vector<uint8_t> floated = MaskLevels(record);
  auto* over = new CMaskLoadCommand(doc, ActiveImageView(), path.c_str());
  over->request.flags |= FRQ_NO_DIALOG;
  ASSERT_EQ(over->Run(RUN_COMMIT), 1);
  EXPECT_EQ(record->floating, nullptr);
  EXPECT_EQ(MaskLevels(record), levels);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_NE(record->floating, nullptr);
  EXPECT_EQ(MaskLevels(record), floated);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(record->floating, nullptr);
  EXPECT_EQ(MaskLevels(record), levels);

  // A file that gives no record changes nothing.
  const std::string junk = (folder_ / "junk.png").string();
  std::FILE* f = std::fopen(junk.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("not a picture", f);
  std::fclose(f);
  record->modified = 0;
  auto* nothing = new CMaskLoadCommand(doc, ActiveImageView(), junk.c_str());
  nothing->request.flags |= FRQ_NO_DIALOG;
  EXPECT_EQ(nothing->Run(RUN_COMMIT), 0);
  delete nothing;
  EXPECT_EQ(record->modified, 0);
  EXPECT_EQ(MaskLevels(record), levels);

  // While the mask is edited as an image no file loads into a mask beside it.
  ASSERT_EQ(DocSetEditMode(record, DOC_EDIT_MASK), 1);
  auto* editing = new CMaskLoadCommand(doc, ActiveImageView(), path.c_str());
  editing->request.flags |= FRQ_NO_DIALOG;
  EXPECT_EQ(editing->Run(RUN_COMMIT), 0);
  delete editing;
  EXPECT_EQ(record->mask, nullptr);
  ASSERT_EQ(DocSetEditMode(record, DOC_EDIT_IMAGE), 1);
  EXPECT_EQ(MaskLevels(record), levels);
}

TEST_F(MaskRoad, AChannelIsSavedAsAPictureAndLoadedBackAsANewOne) {
  ASSERT_TRUE(Start(WritePhoto(160, 120)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  DocRecord* record = doc->record;
  const RectL outer = {10, 100, 69, 20}, inner = {30, 80, 49, 40};
  const ColorRec full = ClrPlain(CLR_GRAY, 255, 0, 0, 0), part = ClrPlain(CLR_GRAY, 77, 0, 0, 0);
  ImageHeader* mask = DocGetMask(record, 1, 0);
  ImgPaintRectSolid(nullptr, mask, &outer, &full);
  ImgPaintRectSolid(nullptr, mask, &inner, &part);
  DocRedrawMaskAnew(ActiveImageView(), record, 0);
  DocMaskChanged(record);
  ASSERT_NE(MaskChannelSaveMask(record), nullptr);
  const std::vector<uint8_t> saved = Levels(MaskChannelImage(MaskChannelAt(record, 0)));

  const std::string path = (folder_ / "channel.png").string();
  const int32_t formatId = ExportFormatForPath(path.c_str());
  CCommand* newest = doc->GetUndoTop();
  auto* save = new CChannelSaveCommand(doc, 0);
  std::snprintf(save->path, sizeof save->path, "%s", path.c_str());
  save->formatId = formatId;
  ASSERT_EQ(save->Run(RUN_COMMIT), 1);
  EXPECT_EQ(std::string(GetMaskFilePath()), path);
  EXPECT_EQ(doc->GetUndoTop(), newest) << "the save stays off the undo list";
  // No channel at the index: nothing is written.
  auto* none = new CChannelSaveCommand(doc, 1);
  std::snprintf(none->path, sizeof none->path, "%s", (folder_ / "none.png").string().c_str());
  none->formatId = formatId;
  EXPECT_EQ(none->Run(RUN_COMMIT), 0);
  delete none;

  auto* load = new CChannelLoadCommand(doc, path.c_str());
  load->request.flags |= FRQ_NO_DIALOG;
  ASSERT_EQ(load->Run(RUN_COMMIT), 1);
  ASSERT_EQ(MaskChannelCount(record), 2);
  EXPECT_EQ(Levels(MaskChannelImage(MaskChannelAt(record, 1))), saved);
  EXPECT_EQ(Levels(MaskChannelImage(MaskChannelAt(record, 0))), saved);
}

// Behind a modal dialog (the main window disabled by its loop) the outline's tick draws without
// taking a waiting message: one taken there could end the dialog and let the main window's close
// run before the loop returned to the command that opened it, which still uses the document.
// With the main window enabled the drawing lets waiting messages through, as before.
TEST_F(MaskRoad, BehindAModalDialogTheOutlineIsDrawnWithoutTakingMessages) {
  ASSERT_TRUE(Start(WritePhoto(320, 240)));
  MaskMenu('A');
  const HWND main = app_->m_pMainWnd->m_hWnd;
  const HWND view = ActiveImageView()->m_hWnd;
  constexpr UINT MARK = WM_APP + 0x151;
  // One tick of the mask's outline with a message waiting; whether it still waits after.
  const auto tickLeavesMessage = [&] {
    Pump();
    PostMessageA(main, MARK, 0, 0);
    g_marquee.current = MARQUEE_MASK;
    MarqueeTimerProc(view, WM_TIMER, MARQUEE_TIMER_ID, 0);
    MSG msg;
    return PeekMessageA(&msg, main, MARK, MARK, PM_REMOVE) != FALSE;
  };
  EnableWindow(main, FALSE);
  Pump();
  Surface before, after;
  ASSERT_TRUE(HeadlessScreenshot(&before));
  for (int tick = 0; tick < 2; ++tick)
    EXPECT_TRUE(tickLeavesMessage()) << "the tick behind the dialog took the waiting message";
  Pump();
  ASSERT_TRUE(HeadlessScreenshot(&after));
  EXPECT_NE(before.storage, after.storage) << "the dashes moved";
  EnableWindow(main, TRUE);
  EXPECT_FALSE(tickLeavesMessage()) << "the drawing lets waiting messages through";
}

}  // namespace
