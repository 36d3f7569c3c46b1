// The flow streaks' dialog and its named presets: the preset text read and written, the
// factory entries written on first use, an entry chosen, added under a name (again: replaced),
// deleted after the question (never the default), Reset to the default entry, and OK from the
// Effects row keeping the values as the last used entry that the next opening takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/docclass/image_document.h"
#include "effects/descriptor_effects.h"
#include "effects/dialogs/effect_dlg.h"
#include "effects/dialogs/flow_streaks_dlg.h"
#include "effects/dialogs/preset_list.h"
#include "effects/dialogs/preset_name_dlg.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/ui/slider.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "tests/effects/dialogs/dialog_fixture.h"
#include "ui/shell/document_commands.h"

namespace {

constexpr const char* SECTION = "FlowStreaksPresets";
constexpr UINT FLOW_STREAKS_ROW = CMD_ID_EFFECT_FIRST + 46;

std::vector<int> Values(const CEffect12144& e) { return {e.value, e.value + 5}; }

std::vector<int> Sliders(HWND dialog) {
  std::vector<int> out;
  for (int i = 0; i < 4; ++i) out.push_back(SliderGetValue(dialog, FXD_STREAK_SCALE + i));
  out.push_back(IsDlgButtonChecked(dialog, FXD_STREAK_ONE_SIDED) == BST_CHECKED ? 1 : 0);
  return out;
}

std::vector<std::string> Listed(HWND dialog) {
  std::vector<std::string> out;
  const HWND combo = GetDlgItem(dialog, FXD_STREAK_PRESETS);
  const int count = int(SendMessageA(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[64] = {};
    SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
    out.push_back(text);
  }
  return out;
}

std::string Selected(HWND dialog) {
  const int at = int(SendDlgItemMessageA(dialog, FXD_STREAK_PRESETS, CB_GETCURSEL, 0, 0));
  return at < 0 ? "" : Listed(dialog)[size_t(at)];
}

std::string Stored(const char* key) {
  char text[300] = {};
  IniGetString(SECTION, key, "", text, sizeof text);
  return text;
}

void Choose(HWND dialog, const std::string& name) {
  SendDlgItemMessageA(dialog, FXD_STREAK_PRESETS, CB_SELECTSTRING, WPARAM(-1), LPARAM(name.c_str()));
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(FXD_STREAK_PRESETS, CBN_SELCHANGE),
               LPARAM(GetDlgItem(dialog, FXD_STREAK_PRESETS)));
}

TEST(FlowStreaksPresetText, ReadsFieldsInOrderHeldToTheirRanges) {
  struct Case {
    const char* text;
    std::vector<int> values;
  };
  const Case cases[] = {
      {"30,8,45,10,1", {30, 8, 45, 10, 1}},
      {"12,x,45", {12, 3, 45, 7, 1}},        // no digits: 0, held to the radius's 3; the rest kept
      {"999,31,-5,101,7", {200, 30, 0, 100, 1}},
      {" 40 ,9abc,,", {40, 9, 0, 0, 1}},     // leading blanks; digits up to the first other
      {"99999999999999999999,4", {200, 4, 9, 7, 1}},
      {"", {5, 9, 9, 7, 1}},
  };
  for (const Case& c : cases) {
    int32_t values[5] = {9, 9, 9, 7, 1};
    ParsePresetText(c.text, values);
    EXPECT_EQ(std::vector<int>(values, values + 5), c.values) << c.text;
  }
  const int32_t values[5] = {30, 8, 45, 10, 1};
  EXPECT_EQ(FormatPresetText(values), "30,8,45,10,1");
}

class FlowStreaksDialog : public EffectDialogTest {
 protected:
  // The next message box answered with `button`, its text kept in `text`.
  void AnswerBox(int button, std::string* text) {
    WhenTheDialogRuns([=](HWND box) {
      char said[256] = {};
      GetDlgItemTextA(box, 0xFFFF, said, sizeof said);
      *text = said;
      SendMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    });
  }
};

TEST_F(FlowStreaksDialog, PresetsAreChosenAddedDeletedAndTheLastUsedKept) {
  CImageDocument* doc = OpenPhoto(80, 60);
  ASSERT_NE(doc, nullptr);
  IniSetString(SECTION, "0", nullptr);
  for (int key = 1; key <= 20; ++key) IniSetString(SECTION, std::to_string(key).c_str(), nullptr);
  CEffect12144* streaks = nullptr;
  bool ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    auto* dlg = EffectDialogOf(dialog);
    ASSERT_NE(dlg, nullptr);
    streaks = static_cast<CEffectDlg12144*>(dlg)->streaks;
    ran = true;
    // First use: the default and the factory entries, the default chosen.
    EXPECT_EQ(Listed(dialog), (std::vector<std::string>{"Default", "Fine grain", "Long streaks",
                                                        "Diagonal", "Stormy", "One way",
                                                        "Steep rain"}));
    EXPECT_EQ(Selected(dialog), "Default");
    EXPECT_EQ(Stored("4"), ResLoadString(7624));
    EXPECT_EQ(Values(*streaks), (std::vector<int>{5, 3, 0, 0, 0}));
    Serve();

    dlg->pending = 0;
    Choose(dialog, "One way");
    EXPECT_EQ(Values(*streaks), (std::vector<int>{25, 6, 0, 0, 1}));
    EXPECT_EQ(Sliders(dialog), Values(*streaks));
    EXPECT_EQ(dlg->pending, 1);
    Serve();

    // Added under a name with a comma, which cannot stay in the stored entry.
    SlideItem(dialog, FXD_STREAK_SCALE, 77);
    WhenTheDialogRuns([](HWND prompt) {
      SetDlgItemTextA(prompt, FXD_PRESET_NAME, "Mine,too");
      PostMessageA(prompt, WM_COMMAND, IDOK, 0);
    });
    dlg->pending = 0;
    ClickItem(dialog, FXD_STREAK_ADD);
    EXPECT_EQ(Stored("8"), "Mine too,77,6,0,0,1");
    EXPECT_EQ(Selected(dialog), "Mine too");
    EXPECT_EQ(dlg->pending, 0) << "adding changes no value";
    // The same name again replaces its values.
    SlideItem(dialog, FXD_STREAK_SCALE + 3, 40);
    WhenTheDialogRuns([](HWND prompt) {
      SetDlgItemTextA(prompt, FXD_PRESET_NAME, "Mine too");
      PostMessageA(prompt, WM_COMMAND, IDOK, 0);
    });
    ClickItem(dialog, FXD_STREAK_ADD);
    EXPECT_EQ(Stored("8"), "Mine too,77,6,0,40,1");
    EXPECT_EQ(Stored("9"), "");
    EXPECT_EQ(Listed(dialog).size(), 8u);
    Serve();

    // Deleting asks; a No keeps the entry, a Yes moves the later ones up.
    Choose(dialog, "Long streaks");
    Serve();
    std::string said;
    AnswerBox(IDNO, &said);
    ClickItem(dialog, FXD_STREAK_DELETE);
    EXPECT_EQ(said, "Delete the entry \"Long streaks\"?");
    EXPECT_EQ(Stored("3"), ResLoadString(7623));
    AnswerBox(IDYES, &said);
    dlg->pending = 0;
    ClickItem(dialog, FXD_STREAK_DELETE);
    EXPECT_EQ(Stored("3"), ResLoadString(7624));
    EXPECT_EQ(Stored("7"), "Mine too,77,6,0,40,1");
    EXPECT_EQ(Stored("8"), "");
    EXPECT_EQ(Selected(dialog), "Diagonal") << "the entry now at its place";
    EXPECT_EQ(Values(*streaks), (std::vector<int>{30, 8, 45, 10, 0}));
    EXPECT_EQ(dlg->pending, 1);
    Serve();
    // The default entry stays.
    Choose(dialog, "Default");
    AnswerBox(IDOK, &said);
    ClickItem(dialog, FXD_STREAK_DELETE);
    EXPECT_EQ(said, ResLoadString(PRESET_STR_NO_DELETE));
    EXPECT_EQ(Stored("1"), ResLoadString(7621));
    Serve();

    // Reset takes the default entry's values.
    Choose(dialog, "Steep rain");
    Serve();
    dlg->pending = 0;
    ClickItem(dialog, FXD_RESET);
    EXPECT_EQ(Values(*streaks), (std::vector<int>{5, 3, 0, 0, 0}));
    EXPECT_EQ(Sliders(dialog), Values(*streaks));
    EXPECT_EQ(dlg->pending, 1);
    Serve();
    Choose(dialog, "Stormy");
    SendDlgItemMessageA(dialog, FXD_STREAK_ONE_SIDED, BM_SETCHECK, BST_CHECKED, 0);
    ClickItem(dialog, FXD_STREAK_ONE_SIDED);
    Serve();
    ClickItem(dialog, IDOK);
    Serve();
  });
  ASSERT_EQ(DocumentCommand(doc, FLOW_STREAKS_ROW, CN_COMMAND, nullptr, 0), 1);
  WaitIdle(doc);
  ASSERT_TRUE(ran);
  EXPECT_EQ(Stored("0"), "Last used,40,10,0,80,1");
  auto* done = dynamic_cast<CEffect12144*>(doc->GetUndoTop());
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(Values(*done), (std::vector<int>{40, 10, 0, 80, 1}));

  // The next opening lists the last used values first and takes them.
  auto* again = new CEffect12144(doc);
  ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    ran = true;
    EXPECT_EQ(Listed(dialog).front(), "Last used");
    EXPECT_EQ(Selected(dialog), "Last used");
    EXPECT_EQ(Values(*again), (std::vector<int>{40, 10, 0, 80, 1}));
    EXPECT_EQ(Sliders(dialog), Values(*again));
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(again, RUN_INTERACTIVE), 0);
  EXPECT_TRUE(ran);
}

TEST_F(FlowStreaksDialog, LooksAsReviewed) {
  CImageDocument* doc = OpenPhoto(320, 240);
  ASSERT_NE(doc, nullptr);
  g_effectDlgLayout = 1;
  IniSetString(SECTION, "0", nullptr);
  WhenTheDialogRuns([&](HWND dialog) {
    Choose(dialog, "Diagonal");
    EXPECT_EQ(DialogShot(dialog, "dialog_12144"), "");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunCommand(new CEffect12144(doc), RUN_INTERACTIVE);
}

}  // namespace
