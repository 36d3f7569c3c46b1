// The parameter dialogs of the window filters, the table effects and the linked block effects,
// one table over their templates: the sliders' ranges, a slider's command rewriting every
// parameter, Reset's values (and a second Reset doing nothing), the links and the mode controls.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "effects/dialogs/param_dlgs.h"
#include "effects/distort_effects.h"
#include "effects/engine/fx_run.h"
#include "effects/effect_target.h"
#include "effects/engine_source_effects.h"
#include "effects/filter_classes.h"
#include "effects/linked_block_effects.h"
#include "effects/table_effects.h"
#include "effects/window_effects.h"
#include "foundation/ui/slider.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "tests/effects/dialogs/dialog_fixture.h"

namespace {

// Gives every effect class a creating function of one signature, so that a plain function pointer
// in a table can stand for the class.
template <class T>
CCommand* Make(CImageDocument* doc) {
  return new T(doc);
}

// One dialog and what is expected of it. `reset` follows the order of `sliders` and has one more
// value when the dialog has a mode control: {3, 3, 1} for 12154 means both sliders at 3 and the
// link ticked, while {100, 45} for 12119 is two sliders and no mode.
struct Case {
  UINT templateId;
  CCommand* (*make)(CImageDocument*);
  std::vector<std::vector<int>> sliders;  // id, min, max
  std::vector<int> reset;                 // the sliders' values after Reset, then the mode's
};

// The limits and defaults are written out here, not taken from the dialogs' own rows, so a wrong
// value in a row shows as a difference. Slider ids are 120 and 121; where a dialog has one slider,
// 121 may be its mode control instead.
const Case CASES[] = {
    {12146, Make<CWindowEffect12146>, {{120, 0, 100}, {121, 1, 20}}, {50, 1}},
    {12147, Make<CWindowEffect12147>, {{120, 0, 100}, {121, 1, 20}}, {100, 1}},
    {12148, Make<CWindowEffect12148>, {{120, 0, 100}, {121, 1, 20}}, {100, 1}},
    {12149, Make<CWindowEffect12149>, {{121, 1, 20}}, {1}},
    {12150, Make<CWindowEffect12150>, {{120, 0, 100}}, {50}},
    {12151, Make<CWindowEffect12151>, {{120, 0, 100}, {121, 1, 20}}, {100, 1}},
    {12152, Make<CWindowEffect12152>, {{120, 0, 100}, {121, 1, 20}}, {100, 1}},
    {12153, Make<CWindowEffect12153>, {{120, 0, 255}, {121, 1, 20}}, {127, 1}},
    {12161, Make<CWindowEffect12161>, {{120, 0, 100}}, {50}},
    {12162, Make<CWindowEffect12162>, {{120, 0, 100}}, {50}},
    {12154, Make<CWindowEffect12154>, {{120, 1, 5}, {121, 1, 5}}, {3, 3, 1}},
    {12110, Make<CTableEffect12110>, {{120, 0, 255}}, {127}},
    {12136, Make<CTableEffect12136>, {{120, 1, 10}}, {1, 0}},
    {12137, Make<CTableEffect12137>, {{120, 1, 255}}, {127, 0}},
    {12158, Make<CTableEffect12158>, {{120, 0, 100}}, {50}},
    {12159, Make<CTableEffect12159>, {{120, 0, 100}, {121, 0, 200}}, {10, 100}},
    {12160, Make<CTableEffect12160>, {{120, 1, 100}}, {50, 0}},
    {12163, Make<CTableEffect12163>, {{120, 0, 100}}, {50}},
    {12164, Make<CTableEffect12164>, {{120, 0, 255}}, {127, 1}},
    {12166, Make<CTableEffect12166>, {{120, 0, 100}}, {50}},
    {12135, Make<CEffect12135>, {{120, 1, 100}, {121, 1, 100}}, {10, 10, 0}},
    {12126, Make<CEffect12126>, {{120, 1, 100}, {121, 1, 100}}, {10, 10, 0}},
    {12128, Make<CEffect12128>, {{120, 1, 100}, {121, 1, 100}}, {20, 20, 0}},
    {12119, Make<CEffect12119>, {{120, 0, 100}, {121, -50, 50}}, {100, 45}},
    {12143, Make<CEffect12143>, {{120, -100, 100}}, {100}},
    {12141, Make<CEffect12141>, {{120, -100, 100}}, {25, 0}},
    {12167, Make<CEffect12167>, {{120, 1, 9}}, {3, 1}},
};

// Finds the dialog object already attached to the window; the result is null if there is none or
// it is of another class.
CEffectDlg* DialogOf(HWND dialog) {
  return dynamic_cast<CEffectDlg*>(CWnd::FromHandlePermanent(dialog));
}

// Returns the address of parameter `index` in the running effect, whichever class holds it. The
// filter and distort classes keep an array; the others have named fields, so index 1 is `mode` for
// 12141, `flag` for 12167 and `vertical` for a linked block effect, whose index 2 is `link`. The
// effect must be of one of these classes, and the pointer lasts only as long as the effect.
int32_t* ParamOf(CEffectDlg* dialog, int index) {
  if (auto* f = dynamic_cast<CRowFilterEffect*>(dialog->effect)) return &f->param[index];
  if (auto* d = dynamic_cast<CDistortEffect*>(dialog->effect)) return &d->param[index];
  if (auto* e = dynamic_cast<CEffect12141*>(dialog->effect)) return index ? &e->mode : &e->amount;
  if (auto* e = dynamic_cast<CEffect12167*>(dialog->effect)) return index ? &e->flag : &e->size;
  auto* b = dynamic_cast<CLinkedBlockEffect*>(dialog->effect);
  return index == 0 ? &b->horizontal : index == 1 ? &b->vertical : &b->link;
}

// Sends only the notification of a click and does not touch the button's mark. A caller that wants
// a switch changed sets the mark first, then calls this.
void Click(HWND dialog, int id) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
}

// The mode control's value as the dialog shows it.
int ModeShown(HWND dialog, const ParamDialogRow& row) {
  // Radio buttons have consecutive ids, and the value is the offset of the checked one: with
  // `modeId` 121, button 122 gives 1. With none checked the result is -1, which matches no
  // expected mode.
  if (row.mode == FXP_RADIO) {
    for (int i = 0; i < row.modeCount; ++i)
      if (IsDlgButtonChecked(dialog, row.modeId + i)) return i;
    return -1;
  }
  return int(IsDlgButtonChecked(dialog, row.modeId));
}

using ParamTest = EffectDialogTest;

// Runs each dialog of the table once and compares its controls and parameters with the case. The
// steps build on each other: the range check leaves the sliders at their minimum, the command
// check reads those minimums, and Reset must then bring back the defaults.
TEST_F(ParamTest, EveryDialogMapsItsSlidersResetsAndLinksAsItsRowSays) {
  CImageDocument* doc = OpenPhoto(40, 30);
  ASSERT_NE(doc, nullptr);
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.templateId);
    const ParamDialogRow* row = ParamDialogRowOf(c.templateId);
    ASSERT_NE(row, nullptr);
    // Declared anew for each case, so a dialog that never opens fails its own case and cannot hide
    // behind an earlier one.
    bool ran = false;
    WhenTheDialogRuns([&](HWND dialog) {
      CEffectDlg* dlg = DialogOf(dialog);
      ASSERT_NE(dlg, nullptr);
      ran = true;
      EXPECT_EQ(dlg->autoPreview, 1);
      // Two sliders of one column type into edits of one column, whatever their limits.
      if (c.sliders.size() == 2) {
        RECT first, second;
        // The edit is the first child window of the slider control. Both rects are in screen
        // coordinates, so their edges compare directly.
        GetWindowRect(GetWindow(GetDlgItem(dialog, 120), GW_CHILD), &first);
        GetWindowRect(GetWindow(GetDlgItem(dialog, 121), GW_CHILD), &second);
        EXPECT_EQ(first.left, second.left);
        EXPECT_EQ(first.right, second.right);
      }
      for (const auto& s : c.sliders) {
        // 100000 lies beyond every range in the table, so the slider must stop at its maximum, and
        // then at its minimum for -100000. The minimum comes last because the next step needs it.
        SliderSetValue(dialog, s[0], 100000);
        EXPECT_EQ(SliderGetValue(dialog, s[0]), s[2]) << s[0];
        SliderSetValue(dialog, s[0], -100000);
        EXPECT_EQ(SliderGetValue(dialog, s[0]), s[1]) << s[0];
      }
      // Every slider at its minimum, then a command of the first: all of them are read (a
      // linked dialog reads the one that moved).
      dlg->pending = 0;
      // Only the first slider is announced. The second parameter can reach its minimum only if the
      // handler reads both sliders, which is why a linked dialog is checked for one value alone.
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(c.sliders[0][0], 0), 0);
      const size_t read = row->mode == FXP_LINK ? 1 : c.sliders.size();
      for (size_t i = 0; i < read; ++i) {
        // The row's slot depends on the id, not on the position in the case: 12149 has just slider
        // 121, so `i` is 0 but the slot is 1. The slot then names the parameter through `param`.
        const ParamSlider& s = row->sliders[c.sliders[i][0] == 120 ? 0 : 1];
        EXPECT_EQ(*ParamOf(dlg, s.param), c.sliders[i][1]) << c.sliders[i][0];
      }
      EXPECT_EQ(dlg->pending, 1);
      Serve();
      Click(dialog, FXD_RESET);
      for (size_t i = 0; i < c.sliders.size(); ++i)
        EXPECT_EQ(SliderGetValue(dialog, c.sliders[i][0]), c.reset[i]) << c.sliders[i][0];
      if (row->mode != FXP_NONE) {
        // The mode's value stands after the sliders' values, so with two sliders it is entry 2.
        EXPECT_EQ(ModeShown(dialog, *row), c.reset[c.sliders.size()]);
      }
      if (row->sliderFollowsMode) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 120))) << "automatic mode";
      }
      Serve();
      dlg->pending = 0;
      Click(dialog, FXD_RESET);
      EXPECT_EQ(dlg->pending, 0) << "a second Reset changes nothing";
      Serve();
      Click(dialog, IDCANCEL);
    });
    RunCommand(c.make(doc), RUN_INTERACTIVE);
    EXPECT_TRUE(ran);
  }
}

// Covers what the table test leaves out in three parts: the link of 12154 switched off and on, the
// radio modes of 12136 and 12141, and the automatic mode of 12164 that locks its slider.
TEST_F(ParamTest, LinksCopyTheFirstValueAndModeClicksAskOnlyForAChange) {
  CImageDocument* doc = OpenPhoto(40, 30);
  ASSERT_NE(doc, nullptr);
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg* dlg = DialogOf(dialog);
    Click(dialog, FXD_RESET);  // 3 and 3, linked
    SliderSetValue(dialog, 120, 2);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(120, 0), 0);
    EXPECT_EQ(SliderGetValue(dialog, 121), 2);
    EXPECT_EQ(*ParamOf(dlg, 1), 2);
    // Unlinked the sizes part; linking again copies the first into the second.
    CheckDlgButton(dialog, 122, BST_UNCHECKED);
    Click(dialog, 122);
    // With the link off, 5 in the second slider must leave the first at 2. The two now differ, so
    // linking again has something to copy: the 5 becomes 2, and that is one preview.
    SliderSetValue(dialog, 121, 5);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(121, 0), 0);
    EXPECT_EQ(SliderGetValue(dialog, 120), 2);
    Serve();
    dlg->pending = 0;
    CheckDlgButton(dialog, 122, BST_CHECKED);
    Click(dialog, 122);
    EXPECT_EQ(SliderGetValue(dialog, 121), 2);
    EXPECT_EQ(dlg->pending, 1);
    Serve();
    Click(dialog, IDCANCEL);
  });
  RunCommand(new CWindowEffect12154(doc), RUN_INTERACTIVE);
  // A click of the selected mode asks for nothing.
  for (CCommand* (*make)(CImageDocument*) : {Make<CTableEffect12136>, Make<CEffect12141>}) {
    WhenTheDialogRuns([&](HWND dialog) {
      CEffectDlg* dlg = DialogOf(dialog);
      Click(dialog, FXD_RESET);
      Serve();
      dlg->pending = 0;
      Click(dialog, 121);  // the selected button
      EXPECT_EQ(dlg->pending, 0);
      // The mark goes to the second button before its click, and the mode read back is then 1.
      CheckRadioButton(dialog, 121, 123, 122);
      Click(dialog, 122);
      EXPECT_EQ(dlg->pending, 1);
      EXPECT_EQ(*ParamOf(dlg, 1), 1);
      Serve();
      Click(dialog, IDCANCEL);
    });
    RunCommand(make(doc), RUN_INTERACTIVE);
  }
  WhenTheDialogRuns([&](HWND dialog) {
    Click(dialog, FXD_RESET);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 120)));
    // In this dialog 121 is the check box of the automatic mode, which Reset ticks; taking the
    // tick away must free slider 120.
    CheckDlgButton(dialog, 121, BST_UNCHECKED);
    Click(dialog, 121);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 120)));
    Serve();
    Click(dialog, IDCANCEL);
  });
  RunCommand(new CTableEffect12164(doc), RUN_INTERACTIVE);
}

// The effect's own descriptor, as BeginApply makes it from the parameters, run over the rect of
// the composite with the command's work rect as bounds; empty when that fails.
std::vector<uint8_t> DescriptorOver(CSourceEffectCommand* effect, ImageHeader* composite,
                                    const RectL& rect) {
  std::vector<uint8_t> out;
  // BeginApply has to succeed first, because it makes the `sourceDesc` that FxRun uses. EndApply
  // follows in either case.
  if (effect->BeginApply() == EFFECT_DONE) {
    ImageHeader* dst = CreateImageLike(composite, RectWidth(rect), RectHeight(rect));
    // `whole` covers the new image from its own origin, while `rect` says where that area lies in
    // the composite. The two have the same size, so the result is the cut-out alone.
    RectL whole;
    if (dst) RectOfImage(&whole, dst);
    if (dst && FxRun(dst, composite, &whole, &rect, &effect->workRect, effect->sourceDesc,
                     nullptr) == FX_DONE)
      out = ImageBytes(dst);
    ImgFree(dst);
  }
  effect->EndApply();
  return out;
}

// With `limited` set, a preview must give the same pixels as the effect's descriptor run over just
// the visible part of the photo. The photo is 400 x 300 so that the view cannot show its full
// width. Each case runs its own command, and Cancel ends it with 0.
TEST_F(ParamTest, WithTheLimitFlagTheResultIsTheDescriptorOverTheVisibleArea) {
  CImageDocument* doc = OpenPhoto(400, 300);
  ASSERT_NE(doc, nullptr);
  int checked = 0;
  for (const Case& c : CASES) {
    CCommand* made = c.make(doc);
    auto* effect = dynamic_cast<CSourceEffectCommand*>(made);
    // The test covers only the filter and linked block classes. A command of another class is
    // never run, so it is deleted here.
    if (!dynamic_cast<CRowFilterEffect*>(made) && !dynamic_cast<CLinkedBlockEffect*>(made)) {
      delete made;
      continue;
    }
    // Set before the command runs, so the flag is already in force when the dialog opens.
    effect->limited = 1;
    WhenTheDialogRuns([&](HWND dialog) {
      CEffectDlg* dlg = DialogOf(dialog);
      SendMessageA(dialog, WM_COMMAND, FXD_PREVIEW_1, 0);
      Serve();
      RectL visible;
      ImageViewGetVisibleRect(dialog, dlg->sourceViewId, &visible);
      // If the full width were visible, a limited run could not be told from one over the whole
      // photo.
      EXPECT_LT(RectWidth(visible), 400) << c.templateId;
      ASSERT_NE(dlg->workImage, nullptr) << c.templateId;
      const std::vector<uint8_t> expected = DescriptorOver(effect, dlg->sourceImage, visible);
      EXPECT_FALSE(expected.empty()) << c.templateId;
      // The scatter draws new random offsets at each run: its size alone can agree.
      if (c.templateId == 12126) {
        EXPECT_EQ(ImageBytes(dlg->workImage).size(), expected.size());
      } else {
        EXPECT_EQ(ImageBytes(dlg->workImage), expected) << c.templateId;
      }
      // A preview of the visible area alone must not count as the current result.
      EXPECT_EQ(dlg->resultCurrent, 0) << c.templateId;
      ++checked;
      SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(RunCommand(made, 7), 0) << c.templateId;
  }
  // Of the 27 cases, 23 are of the two classes and 4 are skipped. The count shows that no dialog
  // failed to open or left its checks early; a new case of either class raises it.
  EXPECT_EQ(checked, 23);
}

}  // namespace
