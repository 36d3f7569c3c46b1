// The stroke engines' cases: the shared noise texture made, the dynamics forgotten, a white RGB
// record of the case's size to paint on and a tool state whose texture the case frees; one dab
// at the centre of a pixel.
#pragma once
#include "tests/tools/tools_env.h"
#include "tools/tool_state.h"

class CStrokeEngine;
struct DocRecord;

class StrokeEngineFixture : public ToolsTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The engine's dab read and painted at the centre of pixel (x, y).
  static void Dab(CStrokeEngine* engine, int x, int y);
  // The state's tool set to `toolId` with a hard round nib of 5 pixels, spaced a quarter of its
  // size, of one bristle and the normal merge mode.
  void UseHardNib(int toolId);

  int width_ = 40, height_ = 30;  // of the record
  DocRecord* record_ = nullptr;
  ToolState state_ = {};
};
