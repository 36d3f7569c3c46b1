// The mask commands' dialogs in the started application: the feather's edge list greyed with
// the smooth direction, the border's kinds, the distance held to its limit, Cancel, and a new
// channel's name.
#include <cstdio>
#include <string>

#include "document/dialogs/mask_dialogs.h"
#include "document/mask_channel_list.h"
#include "foundation/res_string.h"
#include "platform/controls/controls.h"
#include "platform/user/input.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"
#include "tests/ui/shell/app/doc_window_fixture.h"

namespace {

class MaskDialogs : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(Start());
    Pump();
  }
};

// What the open dialog showed: the chosen text of list 101 and whether list 102 took input.
std::string g_chosen;
int g_flagEnabled = -1;

void NoteThenCancel(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(0, id);
  const HWND dialog = GetActiveWindow();
  char text[64] = {};
  GetDlgItemTextA(dialog, 101, text, sizeof text);
  g_chosen = text;
  const HWND flag = GetDlgItem(dialog, 102);
  g_flagEnabled = flag ? (IsWindowEnabled(flag) ? 1 : 0) : -1;
  HeadlessPress(VK_ESCAPE);
}

TEST_F(MaskDialogs, TheFeatherGreysItsEdgeForTheSmoothDirection) {
  int32_t amount = 20, mode = 3, flag = 1;
  g_chosen.clear();
  SetTimer(0, 0, 1, NoteThenCancel);
  EXPECT_EQ(MaskFeatherDialog(&amount, &mode, &flag), 0);
  EXPECT_EQ(g_chosen, ResLoadString(6429));
  EXPECT_EQ(g_flagEnabled, 0);
  // Cancel changes nothing.
  EXPECT_EQ(amount, 20);
  EXPECT_EQ(mode, 3);
  EXPECT_EQ(flag, 1);
  mode = 1;
  SetTimer(0, 0, 1, NoteThenCancel);
  EXPECT_EQ(MaskFeatherDialog(&amount, &mode, &flag), 0);
  EXPECT_EQ(g_chosen, ResLoadString(6406));
  EXPECT_EQ(g_flagEnabled, 1);
}

TEST_F(MaskDialogs, TheBorderShowsItsKind) {
  int32_t width = 20, kind = 0;
  SetTimer(0, 0, 1, NoteThenCancel);
  EXPECT_EQ(MaskBorderDialog(&width, &kind), 0);
  EXPECT_EQ(g_chosen, ResLoadString(6426));
  EXPECT_EQ(kind, 0);
}

TEST_F(MaskDialogs, ADistanceIsHeldToItsLimit) {
  int32_t distance = 10;
  HeadlessPress(VK_END);
  for (int i = 0; i < 4; ++i) HeadlessPress(VK_BACK);
  HeadlessType("400");
  HeadlessPress(VK_RETURN);
  EXPECT_EQ(RunMaskAmountDialog(6418, &distance), 0) << "0 for OK";
  EXPECT_EQ(distance, 200);
  HeadlessPress(VK_ESCAPE);
  EXPECT_EQ(RunMaskAmountDialog(6419, &distance), 1);
  EXPECT_EQ(distance, 200);
}

}  // namespace

namespace {

std::string g_preset;

void NotePresetThenType(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(0, id);
  char text[64] = {};
  GetDlgItemTextA(GetActiveWindow(), 100, text, sizeof text);
  g_preset = text;
  // The preset is all selected: typing replaces it.
  HeadlessType("Sky");
  HeadlessPress(VK_RETURN);
}

TEST_F(MaskDialogs, TheChannelNameStartsFromTheNextNumber) {
  char expected[64];
  std::snprintf(expected, sizeof expected, ResLoadString(6460), MaskChannelNextNumber());
  char name[41] = "old";
  SetTimer(0, 0, 1, NotePresetThenType);
  EXPECT_EQ(MaskChannelNameDialog(name, sizeof name), 1);
  EXPECT_EQ(g_preset, expected);
  EXPECT_EQ(std::string(name), "Sky");
}

}  // namespace
