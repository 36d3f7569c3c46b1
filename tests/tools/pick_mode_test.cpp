// The pick tools' transform modes: codes to modes, modes to handle styles, and the tool state
// changed only while a pick tool is current.
#include <gtest/gtest.h>

#include "tools/pick_mode.h"
#include "tools/tool_state.h"

namespace {

TEST(PickMode, CodesModesAndHandles) {
  struct Case {
    int code;
    int mode;
    int style;
  };
  const Case cases[] = {{245, 0, 1}, {246, 1, 3}, {247, 2, 1}, {248, 3, 1}, {249, 4, 3},
                        {250, 5, 6}, {251, 6, 7}, {244, 0, 1}, {252, 0, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(PickModeOfCode(c.code), c.mode) << c.code;
    EXPECT_EQ(PickHandleStyle(PickModeOfCode(c.code)), c.style) << c.code;
  }
}

TEST(PickMode, OnlyWhileAPickToolIsCurrent) {
  const int saved = g_currentToolId;
  ToolState state = {};
  g_currentToolId = 34507;
  EXPECT_EQ(ToolStateSetPickMode(&state, 250), 0);
  EXPECT_EQ(state.settingsPage, 0);
  for (int tool : {34501, 34509}) {
    g_currentToolId = tool;
    EXPECT_EQ(ToolStateSetPickMode(&state, 250), 1);
    EXPECT_EQ(state.settingsPage, 5);
    EXPECT_EQ(state.pickMode, 6);
  }
  g_currentToolId = saved;
}

}  // namespace
