// The fill tool's command: a fill at one image point with the tool's settings and fill kept
// for replay, recorded as the tool's settings, its tolerances, the fill and the point. The
// command owns its copy of the fill. GUI thread only.
#pragma once
#include "document/commands/tool_command.h"

struct FillRec;

class CToolCommand34525 : public CToolCommand {
  DECLARE_DYNAMIC(CToolCommand34525)
 public:
  CToolCommand34525(CImageDocument* document, CCommandTool* tool, int32_t x, int32_t y);
  ~CToolCommand34525() override;

  void ApplyArguments() override;
  // With its tool still bound, the tool's settings and fill are taken first.
  void Commit() override;
  // The tool fills at the point; its answer.
  int Do() override;
  void MoveTo(POINT point) override;

  POINT point;
  int32_t antiAlias = 1;
  int32_t mergeIndex = 0;
  int32_t attr7102 = 0;
  int32_t toleranceMode = 0;
  int32_t tolerance[4] = {};
  FillRec* fill = nullptr;
};
