// The Image menu on the main road: a photo turned, flipped, resampled in the image size dialog,
// cropped to a mask, widened in the paper size dialog and converted to grey and to black and
// white (its options asked) by keys from Alt+I, the paint colour replaced by the paper colour,
// each undone and redone with Ctrl+Z and Ctrl+Y; the items greyed by the document's state; the
// palette of a paletted photo edited, and one composed for the conversion.
#include <functional>
#include <string>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/command_history.h"
#include "automation/script_header.h"
#include "automation/script_run.h"
#include "document/commands/split_channels_command.h"
#include "document/doc_hooks.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/dialogs/palette_dialog.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "foundation/units.h"
#include "framework/doc/frame.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "raster/composite/flip.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "raster/palettes/palette.h"
#include "raster/transfer.h"
#include "raster/transforms/rotate.h"
#include "tests/platform/user/key_steps.h"
#include "tests/raster/raster_test_util.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "tools/settings/pages/view_pages.h"
#include "tools/tool_state.h"
#include "ui/shell/accessors.h"
#include "ui/shell/document_commands.h"
#include "ui/shell/preferences.h"
#include "ui/shell/status_bar.h"
#include "ui/shell/status_readouts.h"

namespace {

std::vector<uint8_t> Bytes(ImageHeader* image) {
  std::vector<uint8_t> rows(size_t(ImgRowBytesFor(image->width, image->bitsPerPixel)) *
                            image->height);
  const ImgReadRequest read = {image, 0, 0, image->width, image->height, rows.data()};
  EXPECT_EQ(ImgReadRect(&read), 1);
  return rows;
}

std::vector<uint8_t> Base(CImageDocument* doc) { return Bytes(doc->record->objects->bitmap); }

// The base as a transform of it gives it.
std::vector<uint8_t> Transformed(CImageDocument* doc,
                                 const std::function<ImageHeader*(ImageHeader*)>& transform) {
  ImageHeader* image = transform(doc->record->objects->bitmap);
  std::vector<uint8_t> bytes = Bytes(image);
  ImgFree(image);
  return bytes;
}

void CtrlKey(UINT vk) {
  HeadlessKey(VK_CONTROL, true);
  HeadlessPress(vk);
  HeadlessKey(VK_CONTROL, false);
  WaitIdle();
}

// The Image menu by Alt+I and the letters, with the keys a dialog then takes queued behind.
void ImageMenu(const std::vector<UINT>& letters, const std::vector<UINT>& dialogKeys = {}) {
  HeadlessKey(VK_MENU, true);
  HeadlessPress('I');
  HeadlessKey(VK_MENU, false);
  for (UINT key : letters) HeadlessPress(key);
  for (UINT key : dialogKeys) HeadlessPress(key);
  WaitIdle();
}

// The size of the active document's window, which fits its image.
std::pair<int, int> FrameSize() {
  RECT r;
  ActiveImageView()->GetParentFrame()->GetWindowRect(&r);
  return {r.right - r.left, r.bottom - r.top};
}

// Runs the step by keys, then checks undo and redo bring each side back, the window's size too.
void StepUndoRedo(CImageDocument* doc, const char* name, const std::function<void()>& step,
                  const std::vector<uint8_t>& expected, int32_t width, int32_t height) {
  const std::vector<uint8_t> before = Base(doc);
  const int32_t oldWidth = doc->record->width;
  const std::pair<int, int> oldFrame = FrameSize();
  step();
  const std::pair<int, int> newFrame = FrameSize();
  EXPECT_EQ(doc->record->width, width) << name;
  EXPECT_EQ(doc->record->height, height) << name;
  if (!expected.empty()) { EXPECT_EQ(Base(doc), expected) << name; }
  const std::vector<uint8_t> after = Base(doc);
  CtrlKey('Z');
  EXPECT_EQ(doc->record->width, oldWidth) << name;
  EXPECT_EQ(Base(doc), before) << name;
  EXPECT_EQ(FrameSize(), oldFrame) << name;
  CtrlKey('Y');
  EXPECT_EQ(Base(doc), after) << name;
  EXPECT_EQ(FrameSize(), newFrame) << name;
}

TEST_F(MainRoad, TheImageMenuTurnsFlipsResamplesCropsAndConvertsWithUndo) {
  ASSERT_TRUE(Start(WritePhoto(320, 240)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  // Crop to mask waits for a mask, the split for the colour modes it needs.
  EXPECT_EQ(EnabledState(CMD_ID_ROTATE_90), 1);
  EXPECT_EQ(EnabledState(CMD_ID_CANVAS_SIZE), 1);
  EXPECT_EQ(EnabledState(CMD_ID_MODE_BITS), 1);
  EXPECT_EQ(EnabledState(CMD_ID_MODE_PALETTED), 1);
  EXPECT_EQ(EnabledState(CMD_ID_MODE_RGB), 0);
  EXPECT_EQ(EnabledState(CMD_ID_CROP_TO_MASK), 0);
  EXPECT_EQ(EnabledState(CMD_ID_SPLIT_RGB), 1);
  EXPECT_EQ(EnabledState(CMD_ID_SPLIT_LAB), 0);

  DrawContext* ctx = CtxCreate();
  StepUndoRedo(doc, "rotate 90", [] { ImageMenu({'C'}); },
               Transformed(doc, [&](ImageHeader* i) { return ImgRotate(ctx, i, 90, 0); }), 240,
               320);
  const auto flipped = [&](ImageHeader* i) {
    ImageHeader* copy = ImageCopyAlone(i);
    ImgFlipVertical(ctx, copy, nullptr);
    return copy;
  };
  StepUndoRedo(doc, "flip", [] { ImageMenu({'F'}); }, Transformed(doc, flipped), 240, 320);
  // Resample: the width halved in the dialog, the height following by the lock.
  StepUndoRedo(doc, "resample",
               [] {
                 ImageMenu({'R'}, {VK_TAB, VK_END, VK_BACK, VK_BACK, VK_BACK, '1', '2', '0',
                                   VK_RETURN});
               },
               {}, 120, 160);
  // Crop to a mask over x 10..49, y 20..79.
  MaskRect(doc, {10, 79, 49, 20});
  EXPECT_EQ(EnabledState(CMD_ID_CROP_TO_MASK), 1);
  StepUndoRedo(doc, "crop to mask", [] { ImageMenu({'K'}); }, {}, 40, 60);
  // Canvas size: the width doubled in the paper size dialog (in the document's unit, pixels
  // here), the height following.
  doc->SetUnitX(UNIT_PIXEL);
  StepUndoRedo(doc, "canvas size",
               [] { ImageMenu({'N'}, {VK_END, VK_BACK, VK_BACK, VK_BACK, '8', '0', VK_RETURN}); },
               {}, 80, 120);
  // Mode, Grey.
  const std::vector<uint8_t> rgb = Base(doc);
  ImageMenu({'M', 'G'});
  EXPECT_EQ(doc->record->colorMode, DOC_MODE_GRAY);
  EXPECT_EQ(EnabledState(CMD_ID_MODE_GRAY), 0);
  EXPECT_EQ(EnabledState(CMD_ID_MODE_RGB), 1);
  const std::vector<uint8_t> grey = Base(doc);
  CtrlKey('Z');
  EXPECT_EQ(doc->record->colorMode, DOC_MODE_RGB);
  EXPECT_EQ(Base(doc), rgb);
  CtrlKey('Y');
  EXPECT_EQ(Base(doc), grey);
  // Mode, Black and White: its options asked; Cancel changes nothing, OK screens the image.
  ImageMenu({'M', 'B'}, {VK_ESCAPE});
  EXPECT_EQ(doc->record->colorMode, DOC_MODE_GRAY);
  ImageMenu({'M', 'B'}, {VK_RETURN});
  EXPECT_EQ(doc->record->colorMode, DOC_MODE_BITS);
  EXPECT_EQ(doc->record->objects->bitmap->type, IMG_BITS1);
  CtrlKey('Z');
  EXPECT_EQ(doc->record->colorMode, DOC_MODE_GRAY);
  EXPECT_EQ(Base(doc), grey);
  CtxFree(ctx);
  EXPECT_TRUE(g_boxes.empty());
}

// A resample replayed from its recording leaves what the live run left: the dialog gives the
// whole dots per inch it shows as the documents keep them, which is what the recorded dots per
// inch replay to, and a resolution left at the record's own whole dots per inch keeps the
// record's own value, a file's finer one too. The dialog starts on the document's unit.
TEST_F(MainRoad, AResampleReplaysToTheResolutionAndPixelsOfTheLiveRun) {
  ASSERT_TRUE(Start(WritePhoto(64, 48)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  doc->SetUnitX(UNIT_CENTIMETRE);
  const auto retype = [](const char* text) {
    HeadlessPress(VK_END);
    for (int i = 0; i < 6; ++i) HeadlessPress(VK_BACK);
    HeadlessType(text);
  };
  struct Case {
    const char* name;
    int32_t start;  // both resolutions of the photo
    std::function<void()> edit;
    int32_t width, resolution;
  };
  const Case cases[] = {
      {"left as the file gave it", 3780000, [] {}, 64, 3780000},  // 3780 dots per metre
      {"halved at 96 dpi", 3779528, [&] { HeadlessPress(VK_TAB); retype("32"); }, 32, 3779528},
      {"typed 150 dpi", 2834646,
       [&] {
         HeadlessKey(VK_MENU, true);
         HeadlessPress('R');
         HeadlessKey(VK_MENU, false);
         retype("150");
       },
       133, 5905512},  // the printed width kept: 64 / 72 x 150
  };
  for (const Case& c : cases) {
    DocRecord* record = doc->record;
    record->xResolution = record->yResolution = c.start;
    const INT_PTR from = doc->history->GetCount();
    std::string unitShown, unitChosen;
    Steps({WaitFor("Resample"), [&](HWND dialog) {
             char text[64] = {};
             GetDlgItemTextA(dialog, 117, text, sizeof text);
             unitShown = text;
             GetDlgItemTextA(dialog, 116, text, sizeof text);
             unitChosen = text;
             c.edit();
             HeadlessPress(VK_RETURN);
           }});
    ImageMenu({'R'});
    EXPECT_EQ(unitShown, UnitGetName(UNIT_CENTIMETRE, UNIT_NAME_LONG)) << c.name;
    EXPECT_EQ(unitChosen, unitShown) << c.name;
    ASSERT_EQ(doc->record->width, c.width) << c.name;
    EXPECT_EQ(doc->record->xResolution, c.resolution) << c.name;
    EXPECT_EQ(doc->record->yResolution, c.resolution) << c.name;
    const std::vector<uint8_t> live = Base(doc);
    CCommandHistory script(AutoMethodTypeInfo(), SCRIPT_NAME);
    for (INT_PTR i = from; i < doc->history->GetCount(); ++i)
      script.GetList().AddTail(new CHistoryEntry(*doc->history->EntryAt(i)));
    ASSERT_GT(script.GetCount(), 0) << c.name;
    CtrlKey('Z');
    ASSERT_EQ(doc->record->width, 64) << c.name;
    ASSERT_EQ(doc->record->xResolution, c.start) << c.name;
    ReplayFailure failure;
    ASSERT_TRUE(AutoPlayList(script, doc, ActiveImageView(), AUTO_REPLAY_STOP_AT_FAILURE, &failure))
        << c.name << ": " << AutoReplayFailureText(failure).GetString();
    WaitIdle();
    EXPECT_EQ(doc->record->width, c.width) << c.name;
    EXPECT_EQ(doc->record->xResolution, c.resolution) << c.name;
    EXPECT_EQ(doc->record->yResolution, c.resolution) << c.name;
    EXPECT_EQ(Base(doc), live) << c.name;
    CtrlKey('Z');  // the replay undone: the next case starts on the photo
  }
  EXPECT_TRUE(g_boxes.empty());
}

// Image, Replace Paint by Paper Colour: the pixels of the paint colour (no tolerance) take the
// paper colour over the whole image, with undo and redo.
TEST_F(MainRoad, TheReplaceItemGivesThePaintColouredPixelsThePaperColour) {
  ASSERT_TRUE(Start(WritePhoto(64, 48)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  std::vector<uint8_t> expected = Base(doc);
  const uint8_t* p = expected.data();
  const ColorRec paint = ClrPlain(CLR_RGB, p[0], p[1], p[2], 0);
  const ColorRec paper = ClrPlain(CLR_RGB, 7, 7, 7, 0);
  SelectCurrentColor(1, &paint);
  SelectCurrentColor(0, &paper);
  ToolStateSetTolerance(GetToolState(), 0);
  const int stride = ImgRowBytesFor(64, 24);
  int replaced = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t* q = expected.data() + y * stride + x * 3;
      if (q[0] != paint.comp[0] || q[1] != paint.comp[1] || q[2] != paint.comp[2]) continue;
      q[0] = q[1] = q[2] = 7;
      ++replaced;
    }
  ASSERT_GT(replaced, 0);
  ASSERT_NE(GetMenuState(GetMenu(app_->m_pMainWnd->m_hWnd), CMD_REPLACE_TOOL, MF_BYCOMMAND),
            UINT(-1));
  EXPECT_EQ(EnabledState(CMD_REPLACE_TOOL), 1);
  StepUndoRedo(doc, "replace", [] { ImageMenu({'U'}); }, expected, 64, 48);
}

// Image, Palette: greyed until the photo is paletted; then the palette dialog's next start
// palette (the ramp from black through red) becomes the image's, with undo and redo.
TEST_F(MainRoad, ThePaletteItemEditsAPalettedImagesColours) {
  ASSERT_TRUE(Start(WritePhoto(64, 48)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(EnabledState(CMD_ID_SET_PALETTE), 0);
  ImageMenu({'M', 'P'}, {VK_RETURN});
  ASSERT_EQ(doc->record->colorMode, DOC_MODE_PALETTED);
  EXPECT_EQ(EnabledState(CMD_ID_SET_PALETTE), 1);
  const std::vector<int> before = PaletteColours(doc->record->palette);
  const std::vector<uint8_t> pixels = Base(doc);
  ImageMenu({'P'}, {VK_DOWN, VK_RETURN});
  const std::vector<int> ramp = PaletteColours(doc->record->palette);
  ASSERT_EQ(ramp.size(), 3u * 256);
  EXPECT_EQ((std::vector<int>{ramp[3 * 85], ramp[3 * 85 + 1], ramp[3 * 85 + 2]}),
            (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(Base(doc), pixels);
  CtrlKey('Z');
  EXPECT_EQ(PaletteColours(doc->record->palette), before);
  CtrlKey('Y');
  EXPECT_EQ(PaletteColours(doc->record->palette), ramp);
  EXPECT_TRUE(g_boxes.empty());
}

// Mode, Paletted with an edited palette: the palette dialog composes the palette the photo is
// converted to (the sixteen colours chosen from its list here).
TEST_F(MainRoad, AnEditedPaletteIsComposedInThePaletteDialog) {
  ASSERT_TRUE(Start(WritePhoto(64, 48)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  ImageMenu({'M', 'P'}, {'I', VK_RETURN, VK_DOWN, VK_RETURN});
  ASSERT_EQ(doc->record->colorMode, DOC_MODE_PALETTED);
  PaletteRec* sixteen = PaletteStartPalette(PALETTE_START_LAST);
  EXPECT_EQ(PaletteColours(doc->record->palette), PaletteColours(sixteen));
  PalFree(sixteen);
  EXPECT_TRUE(g_boxes.empty());
}

// A selection's read-out in the status bar goes once a quarter turn has drawn the photo anew:
// its numbers no longer hold for the turned image (the tool's prompt may come in their place).
TEST_F(MainRoad, AQuarterTurnTakesTheSelectionsReadOutFromTheStatusBar) {
  ASSERT_TRUE(Start(WritePhoto(320, 240)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  MaskRect(doc, {40, 200, 180, 60});
  StatusShowLine({40, 40}, {180, 180});
  const std::string readOut = GetStatusText();
  ASSERT_NE(readOut, "");
  ImageMenu({'C'});
  EXPECT_EQ(doc->record->width, 240);
  EXPECT_NE(std::string(GetStatusText()), readOut);
}

// Rotate by Angle with a selection on the photo: 15 degrees clockwise, smoothed, in the dialog;
// the whole photo turns as it would without the selection, across its tiles' edges too.
TEST_F(MainRoad, RotateByAngleTurnsThePhotoWholeWhateverTheSelection) {
  ASSERT_TRUE(Start(WritePhoto(320, 240)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  MaskRect(doc, {40, 200, 180, 60});
  ColorRec paper;
  DocHooksOf().getCurrentColor(0, &paper);
  DrawContext* ctx = CtxCreate();
  CtxSetResampleMode(ctx, CTX_RESAMPLE_SMOOTH);
  const std::vector<uint8_t> expected = Transformed(doc, [&](ImageHeader* i) {
    ImageHeader* alone = ImageCopyAlone(i);
    ImageHeader* turned = ImgRotateFill(ctx, alone, 345, 0, &paper);
    ImgFree(alone);
    return turned;
  });
  CtxFree(ctx);
  ImageMenu({'A'}, {VK_END, VK_BACK, VK_BACK, VK_BACK, '1', '5', VK_TAB, VK_TAB, VK_TAB, VK_SPACE,
                    VK_RETURN});
  int64_t width, height;
  ImgRotatedSize(&width, &height, 320, 240, 345, 0);
  EXPECT_EQ(doc->record->width, width);
  EXPECT_EQ(doc->record->height, height);
  EXPECT_TRUE(Base(doc) == expected);
  EXPECT_TRUE(g_boxes.empty());
}

}  // namespace
