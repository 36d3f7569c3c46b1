// The gradient tools' command: the fill kind and three handles (image pixels, y up) that a
// graded fill or transparency was drawn with, and the settings it was drawn with, recorded for
// scripts as the tool's settings call, for the fill the paint and paper colours, and the
// gradient call. Its run hands kind and handles to the tool, which draws the fill again. It
// never owns its tool. GUI thread only.
#pragma once
#include <cstdint>

#include "document/commands/tool_command.h"
#include "platform/ole/dispatch.h"

// The settings calls open the group that the gradient call closes.
inline constexpr DISPID AUTO_ID_GRADIENT_FILL_SETTINGS = 265;
inline constexpr DISPID AUTO_ID_GRADIENT = 271;
inline constexpr DISPID AUTO_ID_GRADIENT_TRANSPARENCY_SETTINGS = 298;

class CToolCommand34530 : public CToolCommand {
  DECLARE_DYNAMIC(CToolCommand34530)
 public:
  using CToolCommand::CToolCommand;

  // The script's handles (y down) in image pixels.
  void ApplyArguments() override;
  // With its tool still bound, the tool's settings are taken first.
  void Commit() override;
  // The tool draws the kept gradient; its answer.
  int Do() override;
  // The views are redrawn while the document is idle.
  void Done(int result) override;
  // Moves the handles so that the first lies at the point.
  void MoveTo(POINT point) override;

  int32_t kind = 0;
  POINT points[3] = {};
  int32_t mergeIndex = 0;
  int32_t attr7102 = 0;
  int32_t colorMode = 0;          // the interactive fill's colour mode
  int32_t transparencyStart = 0;  // the transparency tool's settings
  int32_t transparencyEnd = 0;
  int32_t combine = 0;
};
