// The dialogs of the in-place colour adjustments: one table over their templates (ranges, what a
// slider's command reads, Reset's values and a Reset on the defaults doing nothing), the preview
// requests counted as the posted messages they are, the hue bars repainted, the colour balance
// boxes, the bit planes' link, the gamma scale and field, and the contract with the command: OK
// runs the effect, anything else leaves the edited values unrun, and the effect saves its keys;
// and signed fields, here and in the offset, typed with their minus sign.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/colour_effects.h"
#include "effects/distort_effects.h"
#include "effects/dialogs/adjust_dlgs.h"
#include "effects/dialogs/distort_dlgs.h"
#include "effects/dialogs/effect_dlg.h"
#include "effects/dialogs/effect_dialogs.h"
#include "effects/dialogs/gamma_map.h"
#include "effects/effect_settings.h"
#include "effects/level_effects.h"
#include "foundation/ui/slider.h"
#include "framework/wnd/data_exchange.h"
#include "foundation/units.h"
#include "platform/backend/headless/headless.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "tests/effects/dialogs/dialog_fixture.h"
#include "ui/controls/value_field_api.h"

namespace {

template <class T>
CRowInPlaceEffect* Make(CImageDocument* doc) {
  return new T(doc);
}

struct Slider {
  int id, min = 0, max = 0;
};

struct Case {
  UINT templateId;
  CRowInPlaceEffect* (*make)(CImageDocument*);
  std::vector<Slider> sliders;
  std::vector<int> reset;   // the parameters after Reset, in field order
  std::vector<int> checks;  // check boxes on after Reset
};

const Case CASES[] = {
    {12101, Make<CHueSatLightEffect>, {{120, -180, 180}, {121, -100, 100}, {122, -100, 100}},
     {0, 0, 0}, {}},
    {12102, Make<CBrightContrastEffect>, {{120, -100, 100}, {121, -100, 100}, {122, -100, 100}},
     {0, 0, 0}, {}},
    {12105, Make<CPosterizeEffect>, {{120, 2, 32}}, {4}, {}},
    {12104, Make<CColorBalanceEffect>, {{120, -100, 100}, {121, -100, 100}, {122, -100, 100}},
     {0, 0, 0, 1, 1, 1, 1}, {123, 124, 125, 126}},
    {12106, Make<CBitPlaneEffect>, {{120, 0, 7}, {121, 0, 7}, {122, 0, 7}}, {5, 5, 5}, {123}},
    {12108, Make<CGammaEffect>, {{120, 0, 100}}, {100}, {}},
    {12111, Make<CSolarizeEffect>, {{120, 0, 255}}, {50}, {}},
};

CAdjustEffectDlg* DialogOf(HWND dialog) {
  return dynamic_cast<CAdjustEffectDlg*>(CWnd::FromHandlePermanent(dialog));
}

void Click(HWND dialog, int id) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
}

void Moved(HWND dialog, int id) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

// The preview requests posted since the last call: each is one message 1251 to the dialog.
int PreviewRequests(HWND dialog) {
  int count = 0;
  for (MSG msg; PeekMessageA(&msg, dialog, FXD_MSG_PREVIEW, FXD_MSG_PREVIEW, PM_REMOVE);) ++count;
  return count;
}

std::vector<int> Params(const CAdjustEffectDlg* dlg, size_t count) {
  return std::vector<int>(dlg->adjust->param, dlg->adjust->param + count);
}

std::vector<int> SliderValues(HWND dialog, const std::vector<Slider>& sliders) {
  std::vector<int> values;
  for (const Slider& s : sliders) values.push_back(SliderGetValue(dialog, s.id));
  return values;
}

// The draw requests each owner-drawn item of the dialog got and the preview requests it took
// from its queue, counted on the dialog's way in while one of these lives.
struct Counting {
  explicit Counting(HWND d) : dialog(d) {
    counting = this;
    proc = WNDPROC(SetWindowLongPtrA(dialog, GWLP_WNDPROC, LONG_PTR(Proc)));
  }
  ~Counting() {
    SetWindowLongPtrA(dialog, GWLP_WNDPROC, LONG_PTR(proc));
    counting = nullptr;
  }
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DRAWITEM)
      ++counting->draws[reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->CtlID];
    if (message == FXD_MSG_PREVIEW) ++counting->previews;
    return CallWindowProcA(counting->proc, window, message, wParam, lParam);
  }
  // The requests since the last call.
  int Previews() {
    const int n = previews;
    previews = 0;
    return n;
  }

  HWND dialog;
  WNDPROC proc;
  std::map<UINT, int> draws;
  int previews = 0;
  static Counting* counting;
};
Counting* Counting::counting = nullptr;

using AdjustTest = EffectDialogTest;

TEST_F(AdjustTest, EveryDialogHasItsRangesReadsAllSlidersAndResetsOnlyAwayFromTheDefaults) {
  CImageDocument* doc = OpenPhoto(40, 30);
  ASSERT_NE(doc, nullptr);
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.templateId);
    bool ran = false;
    WhenTheDialogRuns([&](HWND dialog) {
      CAdjustEffectDlg* dlg = DialogOf(dialog);
      ASSERT_NE(dlg, nullptr);
      ran = true;
      Serve();
      PreviewRequests(dialog);
      // Opened on the defaults, Reset moves nothing and asks for nothing.
      const std::vector<int> shown = SliderValues(dialog, c.sliders);
      Click(dialog, FXD_RESET);
      EXPECT_EQ(PreviewRequests(dialog), 0);
      EXPECT_EQ(SliderValues(dialog, c.sliders), shown);
      for (const Slider& s : c.sliders) {
        SliderSetValue(dialog, s.id, 100000);
        EXPECT_EQ(SliderGetValue(dialog, s.id), s.max) << s.id;
        SliderSetValue(dialog, s.id, -100000);
        EXPECT_EQ(SliderGetValue(dialog, s.id), s.min) << s.id;
      }
      // Every slider at its minimum, then the last one's command: one request. Bit planes read
      // the one that moved and, linked, move the others to it.
      Moved(dialog, c.sliders.back().id);
      EXPECT_EQ(PreviewRequests(dialog), 1);
      for (size_t i = 0; i < c.sliders.size(); ++i)
        EXPECT_EQ(SliderGetValue(dialog, c.sliders[i].id), c.sliders[i].min);
      if (c.templateId == 12108) {
        EXPECT_EQ(dlg->adjust->param[0], 10);
        EXPECT_DOUBLE_EQ(VfGetValue(dialog, 121, UNIT_PLAIN), 0.10);
        VfSetValue(dialog, 121, 20.0, UNIT_PLAIN);
        EXPECT_DOUBLE_EQ(VfGetValue(dialog, 121, UNIT_PLAIN), 10.00);
      } else {
        for (size_t i = 0; i < c.sliders.size(); ++i)
          EXPECT_EQ(dlg->adjust->param[i], c.sliders[i].min) << c.sliders[i].id;
      }
      // One slider set without a word, another's command: the first is read too.
      if (c.sliders.size() > 1 && c.templateId != 12106)
        for (size_t k = 0; k < c.sliders.size(); ++k) {
          const Slider& set = c.sliders[k];
          SliderSetValue(dialog, set.id, set.max);
          Moved(dialog, c.sliders[(k + 1) % c.sliders.size()].id);
          EXPECT_EQ(dlg->adjust->param[k], set.max) << set.id;
          EXPECT_EQ(PreviewRequests(dialog), 1);
        }
      for (int id : c.checks) CheckDlgButton(dialog, id, BST_UNCHECKED);
      if (c.templateId == 12104) Moved(dialog, 120);  // the boxes are read with the sliders
      PreviewRequests(dialog);
      // Away from the defaults, Reset puts them back, shows them and asks once.
      Click(dialog, FXD_RESET);
      EXPECT_EQ(PreviewRequests(dialog), 1);
      EXPECT_EQ(Params(dlg, c.reset.size()), c.reset);
      if (c.templateId == 12108) {
        EXPECT_EQ(SliderGetValue(dialog, 120), 50);
        EXPECT_DOUBLE_EQ(VfGetValue(dialog, 121, UNIT_PLAIN), 1.00);
      } else {
        for (size_t i = 0; i < c.sliders.size(); ++i)
          EXPECT_EQ(SliderGetValue(dialog, c.sliders[i].id), c.reset[i]);
      }
      for (int id : c.checks) EXPECT_EQ(IsDlgButtonChecked(dialog, id), UINT(BST_CHECKED)) << id;
      Click(dialog, FXD_RESET);
      EXPECT_EQ(PreviewRequests(dialog), 0) << "a second Reset changes nothing";
      Click(dialog, IDCANCEL);
    });
    RunCommand(c.make(doc), RUN_INTERACTIVE);
    EXPECT_TRUE(ran);
  }
}

TEST_F(AdjustTest, AHueSliderRepaintsTheShiftedBarAloneAndColourBalanceReadsItsBoxes) {
  CImageDocument* doc = OpenPhoto(40, 30);
  ASSERT_NE(doc, nullptr);
  WhenTheDialogRuns([&](HWND dialog) {
    CAdjustEffectDlg* dlg = DialogOf(dialog);
    Serve();
    Counting count(dialog);
    SliderSetValue(dialog, 120, 30);
    SliderSetValue(dialog, 121, -40);
    SliderSetValue(dialog, 122, 70);
    Moved(dialog, 121);
    Serve();
    EXPECT_EQ(Params(dlg, 3), (std::vector<int>{30, -40, 70}));
    EXPECT_EQ(count.draws[FXD_HUE_SHIFTED], 1);
    EXPECT_EQ(count.draws[FXD_HUE_SPECTRUM], 0);
    EXPECT_EQ(count.Previews(), 1);
    // Reset repaints both bars.
    count.draws.clear();
    Click(dialog, FXD_RESET);
    Serve();
    EXPECT_EQ(count.draws[FXD_HUE_SHIFTED], 1);
    EXPECT_EQ(count.draws[FXD_HUE_SPECTRUM], 1);
    EXPECT_EQ(count.Previews(), 1);
    Click(dialog, IDCANCEL);
  });
  RunCommand(new CHueSatLightEffect(doc), RUN_INTERACTIVE);

  // Any of commands 120 to 126 reads the three sliders, then the four boxes.
  WhenTheDialogRuns([&](HWND dialog) {
    CAdjustEffectDlg* dlg = DialogOf(dialog);
    Serve();
    PreviewRequests(dialog);
    for (int id = 120; id <= 126; ++id) {
      SliderSetValue(dialog, 120, id - 100);
      SliderSetValue(dialog, 121, -(id - 100));
      SliderSetValue(dialog, 122, id - 120);
      for (int box = 123; box <= 126; ++box)
        CheckDlgButton(dialog, box, box == id ? BST_UNCHECKED : BST_CHECKED);
      if (id < 123) Moved(dialog, id);
      else Click(dialog, id);
      std::vector<int> expected = {id - 100, -(id - 100), id - 120};
      for (int box = 123; box <= 126; ++box) expected.push_back(box != id);
      EXPECT_EQ(Params(dlg, 7), expected) << id;
      EXPECT_EQ(PreviewRequests(dialog), 1) << id;
    }
    Click(dialog, IDCANCEL);
  });
  RunCommand(new CColorBalanceEffect(doc), RUN_INTERACTIVE);
}

TEST_F(AdjustTest, BitPlanesLinkTheirChannelsAndPosterizeKeepsItsLevels) {
  CImageDocument* doc = OpenPhoto(40, 30);
  ASSERT_NE(doc, nullptr);
  const UINT GREEN_BIT_KEY = 56;
  struct Opening {
    int green;
    UINT link;
  };
  for (const Opening& o : {Opening{5, BST_CHECKED}, Opening{6, BST_UNCHECKED}}) {
    EffectSaveInt(GREEN_BIT_KEY, o.green);
    WhenTheDialogRuns([&](HWND dialog) {
      CBitPlaneDlg* dlg = dynamic_cast<CBitPlaneDlg*>(DialogOf(dialog));
      ASSERT_NE(dlg, nullptr);
      EXPECT_EQ(IsDlgButtonChecked(dialog, 123), o.link) << o.green;
      EXPECT_EQ(dlg->LinkChannels, o.link == BST_CHECKED);
      Serve();
      PreviewRequests(dialog);
      if (o.link == BST_UNCHECKED) {
        // Unlinked, a slider moves its channel alone; switching the link on copies channel 1.
        SliderSetValue(dialog, 120, 2);
        Moved(dialog, 120);
        EXPECT_EQ(Params(dlg, 3), (std::vector<int>{2, 6, 5}));
        CheckDlgButton(dialog, 123, BST_CHECKED);
        Click(dialog, 123);
        EXPECT_EQ(Params(dlg, 3), (std::vector<int>{2, 2, 2}));
        EXPECT_EQ(SliderValues(dialog, {{121}, {122}}), (std::vector<int>{2, 2}));
        EXPECT_EQ(PreviewRequests(dialog), 2);
      }
      // Linked, a move of 121 takes 120 and 122 along.
      SliderSetValue(dialog, 121, 7);
      Moved(dialog, 121);
      EXPECT_EQ(Params(dlg, 3), (std::vector<int>{7, 7, 7}));
      EXPECT_EQ(SliderValues(dialog, {{120}, {122}}), (std::vector<int>{7, 7}));
      EXPECT_EQ(PreviewRequests(dialog), 1);
      Click(dialog, IDCANCEL);
    });
    RunCommand(new CBitPlaneEffect(doc), RUN_INTERACTIVE);
  }

  // Typed levels stay within 2..32.
  WhenTheDialogRuns([&](HWND dialog) {
    CAdjustEffectDlg* dlg = DialogOf(dialog);
    for (const char* typed : {"40", "1", "17"}) {
      SetFocus(GetDlgItem(dialog, 120));
      HeadlessType(typed);
      Serve();
      EXPECT_GE(dlg->adjust->param[0], 2) << typed;
      EXPECT_LE(dlg->adjust->param[0], 32) << typed;
    }
    EXPECT_EQ(dlg->adjust->param[0], 17);
    Click(dialog, IDCANCEL);
  });
  RunCommand(new CPosterizeEffect(doc), RUN_INTERACTIVE);
}

TEST(GammaScale, EveryPositionMapsAndComesBack) {
  for (int s = 0; s <= 100; ++s) {
    const int g = GammaSliderToValue(s);
    EXPECT_GE(g, 10) << s;
    EXPECT_LE(g, 1000) << s;
    EXPECT_EQ(GammaValueToSlider(g), s) << s;
  }
  const int fixed[][2] = {{0, 10}, {50, 100}, {51, 118}, {58, 244}, {100, 1000}};
  for (const auto& f : fixed) EXPECT_EQ(GammaSliderToValue(f[0]), f[1]) << f[0];
  EXPECT_EQ(GammaValueToSlider(1000), 100);
  EXPECT_EQ(GammaValueToSlider(250), 58);
  EXPECT_EQ(GammaFromField(1.00), 100);
  EXPECT_EQ(GammaFromField(2.505), 251);
  EXPECT_EQ(GammaFromField(0.1), 10);
}

TEST_F(AdjustTest, TheGammaFieldAndSliderFollowEachOther) {
  CImageDocument* doc = OpenPhoto(40, 30);
  ASSERT_NE(doc, nullptr);
  WhenTheDialogRuns([&](HWND dialog) {
    CAdjustEffectDlg* dlg = DialogOf(dialog);
    Serve();
    Counting count(dialog);
    const HWND field = GetDlgItem(dialog, 121);
    struct Typed {
      const char* text;
      int gamma, position;
    };
    for (const Typed& t : {Typed{"2.50", 250, 58}, Typed{"1.00", 100, 50}, Typed{"0.5", 50, 22}}) {
      SetFocus(field);
      SendMessageA(GetFocus(), EM_SETSEL, 0, -1);
      HeadlessType(t.text);
      HeadlessPress(VK_TAB);
      Serve();
      EXPECT_EQ(dlg->adjust->param[0], t.gamma) << t.text;
      EXPECT_EQ(SliderGetValue(dialog, 120), t.position) << t.text;
      EXPECT_EQ(count.Previews(), 1) << t.text;
    }
    SliderSetValue(dialog, 120, 58);
    Moved(dialog, 120);
    EXPECT_EQ(dlg->adjust->param[0], 244);
    EXPECT_DOUBLE_EQ(VfGetValue(dialog, 121, UNIT_PLAIN), 2.44);
    Serve();
    EXPECT_EQ(count.Previews(), 1);
    // The field exchanged as an integer: shown as it is, read back truncated.
    int32_t value = 3;
    CDataExchange out(dlg, FALSE);
    EffectDdxValue(&out, 121, &value);
    EXPECT_DOUBLE_EQ(VfGetValue(dialog, 121, UNIT_PLAIN), 3.0);
    VfSetValue(dialog, 121, 2.75, UNIT_PLAIN);
    CDataExchange in(dlg, TRUE);
    EffectDdxValue(&in, 121, &value);
    EXPECT_EQ(value, 2);
    Click(dialog, IDCANCEL);
  });
  RunCommand(new CGammaEffect(doc), RUN_INTERACTIVE);
}

// A runner with a script in place of the user: it sets the parameters and answers as told.
int g_answer = FX_DIALOG_CANCEL;
int ScriptedRun(CEffectCommand* command, UINT templateId) {
  auto* effect = dynamic_cast<CRowInPlaceEffect*>(command);
  if (!effect || templateId != 12111) return FX_DIALOG_CANCEL;
  effect->param[0] = 200;
  return g_answer;
}

TEST_F(AdjustTest, OnlyOkRunsTheEditedEffectAndTheEffectSavesItsKeys) {
  CImageDocument* doc = OpenPhoto(40, 30);
  ASSERT_NE(doc, nullptr);
  const std::vector<uint8_t> photo = ImageBytes(doc->record->objects->bitmap);
  const UINT THRESHOLD_KEY = 65;
  const EffectParam saved = {THRESHOLD_KEY, -1, -1, 255};
  const EffectDialogRunner previous = EffectSetDialogRunner(ScriptedRun);
  for (int answer : {int(FX_DIALOG_CANCEL), int(FX_DIALOG_SWITCH), 0}) {
    g_answer = answer;
    auto* effect = new CSolarizeEffect(doc);
    EXPECT_EQ(effect->Run(RUN_INTERACTIVE | RUN_COMMIT), 0) << answer;
    EXPECT_EQ(effect->param[0], 200) << "the edited value stays in the effect";
    delete effect;
    WaitIdle(doc);
    EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), photo) << answer;
    EXPECT_EQ(EffectLoadParam(saved), -1) << "nothing saved";
  }
  g_answer = FX_DIALOG_OK;
  EXPECT_EQ(RunCommand(new CSolarizeEffect(doc), RUN_INTERACTIVE | RUN_COMMIT), 1);
  EXPECT_NE(ImageBytes(doc->record->objects->bitmap), photo);
  EXPECT_EQ(EffectLoadParam(saved), 200) << "the effect saved its key after the run";
  EffectSetDialogRunner(previous);

  // The real dialog: Cancel leaves the edited value in the effect, unrun and unsaved.
  doc->OnEditUndo();
  WaitIdle(doc);
  WhenTheDialogRuns([&](HWND dialog) {
    SliderSetValue(dialog, 120, 90);
    Moved(dialog, 120);
    Click(dialog, IDCANCEL);
  });
  auto* effect = new CSolarizeEffect(doc);
  EXPECT_EQ(effect->Run(RUN_INTERACTIVE | RUN_COMMIT), 0);
  EXPECT_EQ(effect->param[0], 90);
  delete effect;
  WaitIdle(doc);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), photo);
  EXPECT_EQ(EffectLoadParam(saved), 200);
}

}  // namespace

// A signed field takes a number typed with its minus sign, key by key into its edit, held to
// its range: the contrast, a hue shift, a colour balance and an offset in pixels.
TEST_F(AdjustTest, SignedFieldsTakeANegativeNumberTypedWithItsMinus) {
  CImageDocument* doc = OpenPhoto(40, 30);
  ASSERT_NE(doc, nullptr);
  EffectSaveInt(73, 0);  // the offset in pixels
  const auto adjusted = [](HWND dialog, int index) { return DialogOf(dialog)->adjust->param[index]; };
  const auto offset = [](HWND dialog, int index) {
    return dynamic_cast<CDistortEffectDlg*>(EffectDialogOf(dialog))->distort->param[index];
  };
  struct Typed {
    std::function<CCommand*()> make;
    std::function<int(HWND, int)> param;
    int id, index;
    const char* text;
    int value;
  };
  const Typed cases[] = {
      {[&] { return new CBrightContrastEffect(doc); }, adjusted, 121, 1, "-10", -10},
      {[&] { return new CBrightContrastEffect(doc); }, adjusted, 120, 0, "-100", -100},
      {[&] { return new CBrightContrastEffect(doc); }, adjusted, 122, 2, "-500", -100},
      {[&] { return new CHueSatLightEffect(doc); }, adjusted, 120, 0, "-45", -45},
      {[&] { return new CColorBalanceEffect(doc); }, adjusted, 122, 2, "-7", -7},
      {[&] { return new CEffect12131(doc); }, offset, 121, 1, "-12", -12},
  };
  for (const Typed& t : cases) {
    SCOPED_TRACE(t.text);
    WhenTheDialogRuns([&](HWND dialog) {
      SetFocus(GetDlgItem(dialog, t.id));
      HeadlessType(t.text);
      Serve();
      EXPECT_EQ(SliderGetValue(dialog, t.id), t.value);
      EXPECT_EQ(t.param(dialog, t.index), t.value);
      Click(dialog, IDCANCEL);
    });
    RunCommand(t.make(), RUN_INTERACTIVE);
  }
}

// Enter pressed before the last digit's key is let go ends the dialog with the number typed.
TEST_F(AdjustTest, EnterBeforeTheLastKeyIsLetGoAppliesTheNumberTyped) {
  CImageDocument* doc = OpenPhoto(40, 30);
  ASSERT_NE(doc, nullptr);
  WhenTheDialogRuns([&](HWND dialog) {
    Serve();
    SetFocus(GetDlgItem(dialog, 120));
    HeadlessType("1");
    HeadlessKey('2', true);
    HeadlessPress(VK_RETURN);
    HeadlessKey('2', false);
  });
  EXPECT_EQ(RunCommand(new CPosterizeEffect(doc), RUN_INTERACTIVE), 1);
  const UINT LEVELS_KEY = 46;
  EXPECT_EQ(EffectLoadParam({LEVELS_KEY, 4, 2, 32}), 12) << "the levels the effect ran with";
}
