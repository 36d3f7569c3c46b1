// Edit Fill's graded transparency: the mask each type makes from a played block's levels and
// handles; a handle dragged in the sheet's preview moves the ramp, the fill follows it with undo
// and redo, the recording plays back to the same pixels, and the preview's looks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "automation/command_history.h"
#include "automation/automation_server.h"
#include "document/commands/fill_command.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/transfer.h"
#include "tests/tools/settings/fill_dialog/fill_dialog_fixture.h"
#include "tests/ui/shell/road/photo.h"
#include "tools/settings/fill_preview.h"
#include "tools/settings/fill_sheet.h"

namespace {

constexpr int MENU_FLAGS = RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND;
constexpr int LINEAR = 2, ELLIPSE = 3, CIRCLE = 4, BOX = 5, CONICAL = 7;

int Level(ImageHeader* mask, int x, int y) {
  uint8_t level[4] = {};
  const ImgReadRequest request = {mask, x, y, 1, 1, level};
  ImgReadRect(&request);
  return level[0];
}

// The transparency page's type list set to `type`, as a pick in the list tells the page.
void ChooseType(CFillSheet* sheet, int type) {
  const HWND pane = sheet->m_transparencyPane->m_hWnd;
  const HWND combo = GetDlgItem(pane, TSP_TYPE);
  SendMessageA(combo, CB_SETCURSEL, WPARAM(type), 0);
  SendMessageA(pane, WM_COMMAND, MAKEWPARAM(TSP_TYPE, CBN_SELCHANGE), LPARAM(combo));
}

std::vector<uint8_t> Pixel(CImageDocument* doc, int x, int y) {
  uint8_t bgr[4] = {};
  const ImgReadRequest request = {doc->record->objects->bitmap, x, y, 1, 1, bgr};
  ImgReadRect(&request);
  return {bgr[0], bgr[1], bgr[2]};
}

class FillTransparency : public FillDialogs {
 protected:
  void SetUp() override {
    FillDialogs::SetUp();
    doc_ = app_->GetActiveDocument();
    ASSERT_NE(doc_, nullptr);
  }
  CImageDocument* doc_ = nullptr;
};

// The 64 x 48 photo has no mask: the whole image is the area. The centred types ramp from the
// start level at their centre to the end level at their rim and beyond; the linear one from its
// first handle to its second.
TEST_F(FillTransparency, PlayedBlocksMakeTheRampTheirTypeAndHandlesSay) {
  struct Probe {
    int x, y, level;
  };
  struct Case {
    const char* name;
    int32_t type, start, end;
    POINT handles[3];
    int tolerance;  // a ramp's steps, 0 where the level is laid whole
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {"uniform at 30 per cent", 1, 30, 100, {}, 0, {{0, 0, 178}, {63, 47, 178}}},
      {"uniform below 0 is held", 1, -50, 100, {}, 0, {{20, 20, 255}}},
      {"linear across", LINEAR, 0, 100, {{0, 24}, {63, 24}}, 16,
       {{0, 24, 255}, {32, 5, 128}, {63, 24, 0}}},
      {"linear, first half only", LINEAR, 0, 100, {{0, 24}, {31, 24}}, 16,
       {{0, 30, 255}, {40, 24, 0}, {63, 0, 0}}},
      {"circle", CIRCLE, 0, 100, {{32, 40}, {32, 24}, {48, 24}}, 16,
       {{32, 24, 255}, {60, 24, 0}, {2, 2, 0}}},
      {"fitted box", BOX, 20, 80, {{32, 40}, {32, 24}, {48, 24}}, 16,
       {{32, 24, 204}, {60, 24, 51}, {32, 2, 51}}},
      {"ellipse wholly outside", ELLIPSE, 0, 40, {{500, 510}, {500, 500}, {510, 500}}, 0,
       {{0, 0, 153}, {63, 47, 153}}},
  };
  for (const Case& c : cases) {
    FillSheetBlock block = {};
    block.words[FILL_WORD_TYPE] = c.type;
    block.words[FILL_WORD_START] = c.start;
    block.words[FILL_WORD_END] = c.end;
    for (int i = 0; i < 3; ++i) {
      block.words[FILL_WORD_HANDLES + 2 * i] = c.handles[i].x;
      block.words[FILL_WORD_HANDLES + 2 * i + 1] = c.handles[i].y;
    }
    ASSERT_EQ(ApplyFillSheet(doc_, &block), 1) << c.name;
    ASSERT_NE(block.textureImage, nullptr) << c.name;
    EXPECT_EQ(block.textureImage->width, 64) << c.name;
    EXPECT_EQ(block.textureImage->height, 48) << c.name;
    for (const Probe& p : c.probes)
      EXPECT_NEAR(Level(block.textureImage, p.x, p.y), p.level, c.tolerance) << c.name << " at " << p.x << "," << p.y;
    ImgFree(block.textureImage);
  }
  // The conical type turns from the end level along its angle to the start level opposite.
  FillSheetBlock cone = {};
  cone.words[FILL_WORD_TYPE] = CONICAL;
  cone.words[FILL_WORD_END] = 100;
  const int32_t handles[6] = {0, 24, 32, 24, 63, 24};
  for (int i = 0; i < 6; ++i) cone.words[FILL_WORD_HANDLES + i] = handles[i];
  ASSERT_EQ(ApplyFillSheet(doc_, &cone), 1);
  const int right = Level(cone.textureImage, 60, 24), left = Level(cone.textureImage, 4, 24);
  EXPECT_GT(std::abs(right - left), 200) << right << " " << left;
  ImgFree(cone.textureImage);
  // A type no sheet knows makes no mask.
  FillSheetBlock unknown = {};
  unknown.words[FILL_WORD_TYPE] = 12;
  EXPECT_EQ(ApplyFillSheet(doc_, &unknown), 0);
  EXPECT_EQ(unknown.textureImage, nullptr);
}

// A click in the preview with no transparency starts a linear one at the click; dragging its
// end handle moves the ramp. OK fills through it, undo and redo take it back and forth, and the
// recording plays onto a second copy of the photo to the same pixels.
TEST_F(FillTransparency, AHandleDraggedInThePreviewMovesTheRamp) {
  const std::vector<uint8_t> photo = ImageBytes(doc_->record->objects->bitmap);
  WhenTheDialogRuns([&](HWND dialog) {
    auto* sheet = dynamic_cast<CFillSheet*>(CWnd::FromHandlePermanent(dialog));
    ASSERT_NE(sheet, nullptr);
    // The paint colour: the photo's pattern fill does not play back alike in this setting.
    sheet->SetActivePage(0);
    Press(sheet->m_fillPane->m_hWnd, FILL_SOURCE_PAINT);
    sheet->SetActivePage(1);
    const HWND pane = sheet->m_transparencyPane->m_hWnd;
    const HWND preview = GetDlgItem(dialog, FS_PREVIEW);
    ASSERT_NE(preview, HWND(0));
    CFillPreviewWnd& view = sheet->m_preview;
    // The click left of the centre lays a linear transparency whose handles both start there.
    RECT client;
    GetClientRect(preview, &client);
    const POINT click = {client.right / 2 - 30, client.bottom / 2};
    SendMessageA(preview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(click.x, click.y));
    EXPECT_EQ(sheet->m_block->words[FILL_WORD_TYPE], LINEAR);
    EXPECT_EQ(SendDlgItemMessageA(pane, TSP_TYPE, CB_GETCURSEL, 0, 0), LINEAR);
    EXPECT_EQ(view.m_deviceHandles[0].x, click.x);
    EXPECT_EQ(view.m_deviceHandles[1].x, click.x);
    SendMessageA(preview, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(click.x + 40, click.y));
    SendMessageA(preview, WM_LBUTTONUP, 0, MAKELPARAM(click.x + 40, click.y));
    ASSERT_NE(view.m_mask, nullptr);
    const std::vector<uint8_t> first = ImageBytes(view.m_mask);
    // The end handle dragged further right: the ramp changes.
    const POINT end = view.m_deviceHandles[1];
    SendMessageA(preview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(end.x + 3, end.y + 3));
    SendMessageA(preview, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(end.x + 23, end.y + 3));
    SendMessageA(preview, WM_LBUTTONUP, 0, MAKELPARAM(end.x + 23, end.y + 3));
    EXPECT_EQ(view.m_deviceHandles[1].x, end.x + 23) << "the handle follows the pointer";
    EXPECT_EQ(view.m_deviceHandles[0].x, click.x) << "the start stays";
    ASSERT_NE(view.m_mask, nullptr);
    EXPECT_NE(ImageBytes(view.m_mask), first);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, FS_RESET)));
    // The preview shows the paint colour fading out along the handles, the swatch the ramp.
    SetFocus(GetDlgItem(dialog, IDOK));
    EffectDialogTest::Serve();
    RedrawWindow(dialog, nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EffectDialogTest::Serve();
    EXPECT_EQ(CompareWindowGolden(dialog, "tools/settings", "fill_sheet_1028"), "");
    ClickItem(dialog, IDOK);
  });
  ASSERT_EQ(RunCommand(new CFillCommand(doc_, nullptr), MENU_FLAGS), 1);
  WaitIdle(doc_);
  const auto* made = dynamic_cast<CFillCommand*>(doc_->undoList.GetHead());
  ASSERT_NE(made, nullptr);
  const int32_t* words = made->block.words;
  EXPECT_EQ(words[FILL_WORD_TYPE], LINEAR);
  EXPECT_EQ(words[FILL_WORD_HANDLE_COUNT], 2);
  // The handles in the document: the start left of the end, the end inside the photo.
  const int startX = words[FILL_WORD_HANDLES], endX = words[FILL_WORD_HANDLES + 2];
  EXPECT_LT(startX, endX);
  ASSERT_GT(startX, 0);
  ASSERT_LT(endX, 63);
  const std::vector<uint8_t> filled = ImageBytes(doc_->record->objects->bitmap);
  ASSERT_NE(filled, photo);
  // Opaque before the start handle, the photo itself past the end handle.
  const std::vector<uint8_t> left = Pixel(doc_, 0, 24);
  const std::vector<uint8_t> right = Pixel(doc_, 63, 24);
  doc_->OnEditUndo();
  WaitIdle(doc_);
  EXPECT_EQ(ImageBytes(doc_->record->objects->bitmap), photo);
  EXPECT_NE(Pixel(doc_, 0, 24), left);
  EXPECT_EQ(Pixel(doc_, 63, 24), right);
  doc_->OnEditRedo();
  WaitIdle(doc_);
  EXPECT_EQ(ImageBytes(doc_->record->objects->bitmap), filled);

  const std::string second = (folder_ / "again.png").string();
  ASSERT_TRUE(WritePhoto(second, 64, 48));
  CImageDocument* again = Open(second, false);
  Pump();
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again, doc_);
  ASSERT_EQ(ImageBytes(again->record->objects->bitmap), photo);
  // The fill's entry, the newest, played through a server of the program's own.
  CAutomationServer* server = AutoServerCreate();
  ASSERT_NE(server, nullptr);
  server->SetDocument(again);
  server->SetExternal(0);
  const INT_PTR newest = doc_->history->GetCount() - 1;
  ASSERT_EQ(doc_->history->EntryAt(newest)->DispatchId(), 178);
  doc_->history->Play(server->GetIDispatch(FALSE), int(newest), -1);
  server->GetIDispatch(FALSE)->Release();
  WaitIdle(again);
  EXPECT_EQ(ImageBytes(again->record->objects->bitmap), filled);
}

// Handles of the centred types: dragging the centre moves them all, and a switch from the
// ellipse to the circle keeps the centre and makes both radii the smaller one.
TEST_F(FillTransparency, TheCircleKeepsTheEllipsesCentreAndItsSmallerRadius) {
  WhenTheDialogRuns([&](HWND dialog) {
    auto* sheet = dynamic_cast<CFillSheet*>(CWnd::FromHandlePermanent(dialog));
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(1);
    ChooseType(sheet, ELLIPSE);
    CFillPreviewWnd& view = sheet->m_preview;
    ASSERT_EQ(view.m_handleCount, 3);
    const POINT* h = view.m_handles;
    const int up = h[0].y - h[1].y, across = h[2].x - h[1].x;
    ASSERT_GT(up, 0);
    ASSERT_GT(across, up) << "the preview is wider than high";
    const HWND preview = GetDlgItem(dialog, FS_PREVIEW);
    const POINT centre = view.m_deviceHandles[1];
    SendMessageA(preview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    SendMessageA(preview, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(centre.x + 10, centre.y + 5));
    SendMessageA(preview, WM_LBUTTONUP, 0, MAKELPARAM(centre.x + 10, centre.y + 5));
    const POINT moved = h[1];
    EXPECT_EQ(view.m_deviceHandles[1].x, centre.x + 10);
    EXPECT_EQ(h[0].y - moved.y, up) << "the radii move with the centre";
    ChooseType(sheet, CIRCLE);
    EXPECT_EQ(h[1].x, moved.x);
    EXPECT_EQ(h[1].y, moved.y);
    EXPECT_EQ(h[0].y - h[1].y, up);
    EXPECT_EQ(h[2].x - h[1].x, up);
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(new CFillCommand(doc_, nullptr), MENU_FLAGS), 0);
}

// With the photo hidden the preview shows the checker, and no fill where no object shows.
TEST_F(FillTransparency, AHiddenPhotoShowsTheCheckerInThePreview) {
  doc_->record->objects->visible = 0;
  WhenTheDialogRuns([&](HWND dialog) {
    auto* sheet = dynamic_cast<CFillSheet*>(CWnd::FromHandlePermanent(dialog));
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(1);
    ChooseType(sheet, CIRCLE);
    ExpectLooksLikeGolden(dialog, "fill_sheet_1028_hidden");
  });
  EXPECT_EQ(RunCommand(new CFillCommand(doc_, nullptr), MENU_FLAGS), 0);
  doc_->record->objects->visible = 1;
}

}  // namespace
