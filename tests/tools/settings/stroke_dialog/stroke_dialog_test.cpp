// The stroke brush dialog and the stroke mode dialog in the running application: the tab of the
// incoming tool, the pages of a 1-bit image, choosing a variant (and one past the family's),
// the preview of the choice, what OK and Cancel give back, the refusal without a document or a
// command, and how the dialog looks; the mode dialog's ticks and answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "document/commands/stroke_command.h"
#include "document/doc_hooks.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/tool_ids.h"
#include "foundation/ui/window_data.h"
#include "platform/comctl/tab.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/painting/paint_rect.h"
#include "tests/effects/dialogs/dialog_fixture.h"
#include "tests/platform/user/golden.h"
#include "tests/ui/controls/tab_page_of.h"
#include "tests/ui/shell/app/shell_fixture.h"
#include "tools/settings/stroke_brush_dialog.h"
#include "ui/controls/tab_pages.h"
#include "ui/shell/accessors.h"

namespace {

// Drives the two stroke dialogs as a user would and checks what they show and hand back. A test
// first registers a callback with WhenTheDialogRuns, then starts the modal dialog; the callback
// works inside the open dialog, copies what it sees into locals and must end it with OK or Cancel,
// because the starting call returns only then. The locals and the returned choice are compared
// afterwards. The refusal test registers no callback, since it expects a message and no dialog.
// Tests that need a command take it from the fixture, which owns it until TearDown.
class StrokeDialogs : public EffectDialogTest {
 protected:
  // The stroke goes before the documents whose views its tool holds.
  void TearDown() override {
    stroke_.reset();
    EffectDialogTest::TearDown();
  }
  static HWND Page(HWND dialog, int i) { return TabPageOf(dialog, i); }
  static int Tabs(HWND dialog) {
    return int(SendDlgItemMessageA(dialog, SBD_TABS, TCM_GETITEMCOUNT, 0, 0));
  }
  static int Tab(HWND dialog) {
    return int(SendDlgItemMessageA(dialog, SBD_TABS, TCM_GETCURSEL, 0, 0));
  }
  // A stroke in 1/256 pixel across 30 x 20 pixels of the document, its dabs seeded.
  CStrokeCommand* Stroke(CImageDocument* doc) {
    // Replaces the stroke of an earlier call, so a pointer returned before is no longer valid. The
    // caller gets a plain pointer and must not delete it.
    stroke_ = std::make_unique<CStrokeCommand>(doc, nullptr, nullptr);
    // A fixed seed makes repeated renderings of the stroke identical, which the byte comparison of
    // two previews relies on.
    stroke_->seed = 1234;
    stroke_->AddPoint({5 * 256, 5 * 256});
    stroke_->AddPoint({35 * 256, 25 * 256});
    return stroke_.get();
  }
  std::unique_ptr<CStrokeCommand> stroke_;
};

// The value is passed in and out through one integer. OK writes the ticked button's mode, or
// leaves the value alone when nothing is ticked; Cancel leaves it alone even after a click, as the
// last case shows: 1 comes in, the outside button is clicked, and 1 comes out.
TEST_F(StrokeDialogs, TheModeDialogTicksTheValueAndOkStoresTheTick) {
  ASSERT_NE(OpenPhoto(64, 48), nullptr);
  struct Case {
    int32_t mode;
    int press;  // a radio button clicked before the answer, or 0
    bool ok;
    int result;
    int32_t out;
  } cases[] = {
      {0, 0, true, 1, 0}, {1, 0, true, 1, 1}, {2, 0, true, 1, 2},
      {3, 0, true, 1, 3},           // no tick: kept
      {3, SMD_INSIDE, true, 1, 1},  // the click decides
      {1, SMD_OUTSIDE, false, 0, 1},
  };
  for (const Case& c : cases) {
    std::vector<int> ticked;
    WhenTheDialogRuns([&](HWND dialog) {
      // The ticks are read before the click below, which moves them.
      for (int id : {SMD_ON, SMD_INSIDE, SMD_OUTSIDE})
        if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) ticked.push_back(id);
      if (c.press) SendMessageA(GetDlgItem(dialog, c.press), BM_CLICK, 0, 0);
      ClickItem(dialog, c.ok ? IDOK : IDCANCEL);
    });
    int32_t mode = c.mode;
    EXPECT_EQ(DocHooksOf().runStrokeModeDialog(&mode), c.result) << c.mode;
    EXPECT_EQ(mode, c.out) << c.mode << " " << c.press;
    // The expected button is SMD_ON plus the mode, so mode 2 expects SMD_ON + 2. Mode 3 lies past
    // the three buttons and expects no tick at all.
    const std::vector<int> expected =
        c.mode < 3 ? std::vector<int>{SMD_ON + c.mode} : std::vector<int>{};
    EXPECT_EQ(ticked, expected) << c.mode;
  }
}

TEST_F(StrokeDialogs, OpensOnTheTabOfTheIncomingToolAndCancelLeavesTheChoice) {
  CImageDocument* doc = OpenPhoto(64, 48);
  ASSERT_NE(doc, nullptr);
  struct Case {
    StrokeBrushChoice in;
    int tab;
    int pressedTool;  // the stroke tools' button expected pressed, or 0
  } cases[] = {
      {{TOOL_PAINT_FAMILY, 6497, -1}, 0, 0},
      {{TOOL_EFFECT_FAMILY, 6515, -1}, 1, 0},
      {{TOOL_ERASER, 0, 0}, 2, SBD_ERASER},
      {{TOOL_COLOR_REPLACE, 0, 0}, 2, SBD_REPLACE},
      {{TOOL_IMAGE_STAMP, 0, 0}, 2, SBD_STAMP},
  };
  for (const Case& c : cases) {
    // Starting values that no case expects, so a callback that never ran shows up as a failure.
    int tab = -1, tabs = 0;
    StrokeBrushChoice seen = {};
    std::string caption;
    bool preview = false;
    WhenTheDialogRuns([&](HWND dialog) {
      Serve();
      tab = Tab(dialog), tabs = Tabs(dialog);
      // Copied by value, because the tab change below alters the dialog's own choice while this
      // must keep the one it opened with.
      seen = *StrokeBrushDialogChoice(dialog);
      preview = StrokeBrushDialogPreview(dialog) != nullptr;
      char text[64] = "";
      GetWindowTextA(dialog, text, sizeof text);
      caption = text;
      // The other family's page chosen, then cancelled.
      SendDlgItemMessageA(dialog, SBD_TABS, TCM_SETCURSEL, c.tab == 0 ? 1 : 0, 0);
      // TCM_SETCURSEL moves the tab without telling the parent, so the notification a user's click
      // would cause is sent by hand. Without it the dialog would keep its old page and choice.
      NMHDR change = {GetDlgItem(dialog, SBD_TABS), UINT_PTR(SBD_TABS), UINT(TCN_SELCHANGE)};
      SendMessageA(dialog, WM_NOTIFY, SBD_TABS, LPARAM(&change));
      EXPECT_NE(StrokeBrushDialogChoice(dialog)->toolId, c.in.toolId);
      ClickItem(dialog, IDCANCEL);
    });
    // The dialog gets a copy, so the table's entry stays available to compare with after Cancel.
    StrokeBrushChoice choice = c.in;
    EXPECT_EQ(DocHooksOf().runStrokeBrushDialog(&choice, nullptr, STROKE_AREA_NONE, 1), 0);
    EXPECT_EQ(tab, c.tab) << c.in.toolId;
    EXPECT_EQ(tabs, 3);
    EXPECT_EQ(seen.toolId, c.in.toolId);
    EXPECT_EQ(seen.variantId, c.in.variantId);
    EXPECT_TRUE(preview) << c.in.toolId;
    EXPECT_EQ(caption, "Stroke");
    EXPECT_EQ(choice.toolId, c.in.toolId);
    EXPECT_EQ(choice.variantId, c.in.variantId);
  }
}

TEST_F(StrokeDialogs, AOneBitImageHasTwoTabsAndNoColourReplacer) {
  ASSERT_TRUE(Start());
  const ColorRec white = ClrPlain(CLR_BW, 255, 0, 0, 0);
  DocRecord* record = DocFromBitmap(ImgCreate(IMG_BITS1, 40, 30, 0, 0, 2, &white, nullptr));
  DocSetFileName(record, "bits.png");
  ASSERT_EQ(OpenDocWindow(record), 1);
  Pump();
  int tabs = 0, tab = -1;
  // Both flags start at the opposite of what is expected.
  bool replacer = true, stamp = false;
  WhenTheDialogRuns([&](HWND dialog) {
    tabs = Tabs(dialog), tab = Tab(dialog);
    // With only two tabs the tools page is at index 1; for the photo, with three, it is at index
    // 2.
    const HWND tools = Page(dialog, 1);
    replacer = IsWindowVisible(GetDlgItem(tools, SBD_REPLACE)) != 0;
    stamp = GetDlgItem(tools, SBD_STAMP) != 0;
    ClickItem(dialog, IDCANCEL);
  });
  // The incoming tool is the one a 1-bit image doesn't offer, so the dialog falls back to the
  // first tab.
  StrokeBrushChoice choice = {TOOL_COLOR_REPLACE, 0, 0};
  EXPECT_EQ(RunDialog12052(&choice, nullptr, STROKE_AREA_NONE, 1), 0);
  EXPECT_EQ(tabs, 2);
  EXPECT_EQ(tab, 0);
  EXPECT_TRUE(stamp);
  EXPECT_FALSE(replacer);
}

TEST_F(StrokeDialogs, AVariantChangesTheChoiceAndItsPreviewAndOkGivesItBack) {
  CImageDocument* doc = OpenPhoto(64, 48);
  ASSERT_NE(doc, nullptr);
  CStrokeCommand* command = Stroke(doc);
  std::vector<uint8_t> shown;
  RectL fit = {};
  StrokeBrushChoice afterTwelfth = {}, afterThird = {};
  // The pointers are only compared, to tell whether the preview was replaced. The pixels are read
  // inside the callback, while the dialog is open.
  ImageHeader *before = nullptr, *afterPast = nullptr, *after = nullptr;
  std::string name;
  WhenTheDialogRuns([&](HWND dialog) {
    const HWND effect = Page(dialog, 1);
    before = StrokeBrushDialogPreview(dialog);
    // The effect brushes have 11 variants: the 12th button does nothing.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(effect, SBD_VARIANT_FIRST + 11)));
    // The click is sent although the button is disabled: choice and preview must both stay as they
    // were, which is checked by the same variant number and the same image pointer.
    ClickItem(effect, SBD_VARIANT_FIRST + 11);
    afterTwelfth = *StrokeBrushDialogChoice(dialog);
    afterPast = StrokeBrushDialogPreview(dialog);
    // Variant numbers run on from the family's first, so the third button gives 6515 + 2 = 6517.
    ClickItem(effect, SBD_VARIANT_FIRST + 2);
    afterThird = *StrokeBrushDialogChoice(dialog);
    after = StrokeBrushDialogPreview(dialog);
    name = ItemText(effect, SBD_VARIANT_NAME);
    if (after) shown = ImageBytes(after);
    RECT box = {};
    GetClientRect(GetDlgItem(dialog, SBD_PREVIEW), &box);
    // The preview box's size as a rectangle with the larger y second: a box 100 wide and 80 high
    // gives {0, 79, 99, 0}. The command renders into the same rectangle after the dialog has
    // closed.
    fit = {0, box.bottom - 1, box.right - 1, 0};
    ClickItem(dialog, IDOK);
  });
  StrokeBrushChoice choice = {TOOL_EFFECT_FAMILY, 6515, -1};
  EXPECT_EQ(RunDialog12052(&choice, command, STROKE_AREA_NONE, 1), 1);
  EXPECT_NE(before, nullptr);
  EXPECT_EQ(afterTwelfth.variantId, 6515);
  EXPECT_EQ(afterPast, before);
  EXPECT_EQ(afterThird.toolId, TOOL_EFFECT_FAMILY);
  EXPECT_EQ(afterThird.variantId, 6517);
  EXPECT_NE(after, before);
  EXPECT_EQ(name, "Effect 3");
  // OK wrote the choice back; the preview was the command's rendering of it.
  EXPECT_EQ(choice.toolId, afterThird.toolId);
  EXPECT_EQ(choice.variantId, 6517);
  EXPECT_EQ(choice.brushIndex, afterThird.brushIndex);
  // OK leaves the variant in the command too, so the rendering below needs no further setup.
  EXPECT_EQ(command->variantId, 6517);
  // The caller owns this image and frees it below. It can match the dialog's pixels only because
  // the stroke has a fixed seed and the rectangle is the same.
  ImageHeader* again = command->RenderPreview(&fit, nullptr, 0);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(ImageBytes(again), shown);
  ImgFree(again);
}

TEST_F(StrokeDialogs, TheSampleStrokeCrossesTheMaskOverTheImageForTheEffectBrushesAlone) {
  CImageDocument* doc = OpenPhoto(64, 48);
  ASSERT_NE(doc, nullptr);
  DrawContext* ctx = CtxCreate();
  const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  const RectL masked = {10, 40, 50, 8};
  ImgPaintRect(ctx, DocGetMask(doc->record, 1, 0), &masked, &open);
  CtxFree(ctx);
  // The mask's pixels were painted directly, so its display and its bounds are brought up to date
  // before a dialog uses them. The assertion below confirms the new bounds: 50 - 10 = 40 wide.
  DocRedrawMaskAnew(nullptr, doc->record, 0);
  DocMaskChanged(doc->record);
  ASSERT_EQ(doc->record->maskBounds.x1 - doc->record->maskBounds.x0, 40);
  // The preview's pixels by tool and background flag, its dabs drawn from the same numbers.
  const auto previewOf = [&](int tool, int background) {
    // Reseeded on each call because no seeded command is passed here. Two previews then differ
    // only through the tool or the background flag, in whatever order the calls are made.
    std::srand(1);
    std::vector<uint8_t> bytes;
    WhenTheDialogRuns([&](HWND dialog) {
      if (ImageHeader* preview = StrokeBrushDialogPreview(dialog)) bytes = ImageBytes(preview);
      ClickItem(dialog, IDCANCEL);
    });
    StrokeBrushChoice choice = {tool, tool == TOOL_PAINT_FAMILY ? 6496 : 6516, -1};
    EXPECT_EQ(RunDialog12052(&choice, nullptr, STROKE_AREA_MASK, background), 0);
    // Two empty results would compare equal and make the paint brush check below meaningless.
    EXPECT_FALSE(bytes.empty()) << tool;
    return bytes;
  };
  // The background flag changes the pixels for an effect brush and makes no difference for a paint
  // brush.
  EXPECT_NE(previewOf(TOOL_EFFECT_FAMILY, 0), previewOf(TOOL_EFFECT_FAMILY, 1));
  EXPECT_EQ(previewOf(TOOL_PAINT_FAMILY, 0), previewOf(TOOL_PAINT_FAMILY, 1));
}

TEST_F(StrokeDialogs, AButtonTakingTheFocusChoosesAsAClickDoes) {
  CImageDocument* doc = OpenPhoto(64, 48);
  ASSERT_NE(doc, nullptr);
  StrokeBrushChoice variant = {}, tool = {};
  WhenTheDialogRuns([&](HWND dialog) {
    // The fifth variant button, so 6495 + 4 = 6499 is expected without any click.
    SetFocus(GetDlgItem(Page(dialog, 0), SBD_VARIANT_FIRST + 4));
    variant = *StrokeBrushDialogChoice(dialog);
    // The eraser sits on the third page. Focusing it moves the choice to another tool although no
    // tab change is sent.
    SetFocus(GetDlgItem(Page(dialog, 2), SBD_ERASER));
    tool = *StrokeBrushDialogChoice(dialog);
    ClickItem(dialog, IDOK);
  });
  StrokeBrushChoice choice = {TOOL_PAINT_FAMILY, 6495, -1};
  EXPECT_EQ(RunDialog12052(&choice, Stroke(doc), STROKE_AREA_NONE, 1), 1);
  EXPECT_EQ(variant.toolId, TOOL_PAINT_FAMILY);
  EXPECT_EQ(variant.variantId, 6499);
  EXPECT_EQ(tool.toolId, TOOL_ERASER);
  EXPECT_EQ(choice.toolId, TOOL_ERASER);
}

TEST_F(StrokeDialogs, WithoutADocumentOrACommandItReportsAndAnswersNo) {
  ASSERT_TRUE(Start());
  // Emptied after the start, so that the count below covers only the message of this one call.
  g_boxes.clear();
  StrokeBrushChoice choice = {TOOL_PAINT_FAMILY, 6495, -1};
  EXPECT_EQ(RunDialog12052(&choice, nullptr, STROKE_AREA_MASK, 0), 0);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("1000"), std::string::npos) << g_boxes[0];
  EXPECT_EQ(choice.variantId, 6495);
}

TEST_F(StrokeDialogs, Looks) {
  CImageDocument* doc = OpenPhoto(64, 48);
  ASSERT_NE(doc, nullptr);
  WhenTheDialogRuns([&](HWND dialog) {
    // Puts the focus on a fixed control, so the focus marks fall in the same place in the golden
    // picture.
    SetFocus(GetDlgItem(dialog, IDOK));
    Serve();
    // RDW_UPDATENOW paints the dialog and its children before the call returns, so the comparison
    // sees a finished window. An empty string from the comparison means a match.
    RedrawWindow(dialog, nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Serve();
    EXPECT_EQ(CompareWindowGolden(dialog, "tools/settings", "dialog_12052"), "");
    ClickItem(dialog, IDCANCEL);
  });
  StrokeBrushChoice choice = {TOOL_PAINT_FAMILY, 6497, -1};
  EXPECT_EQ(RunDialog12052(&choice, Stroke(doc), STROKE_AREA_NONE, 1), 0);
}

}  // namespace
