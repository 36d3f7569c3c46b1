// The path stamp tool's placement command: copies of the tool's figure (a stroke of its inner
// tool) stamped at random inside a rect or along the document's paths, kept as the rect (image
// pixels, y up), the along-paths flag, the stamp settings and an owned copy of the figure, and
// recorded for scripts as the figure's settings calls, the stamp call and the figure's points.
// The tool is never owned. GUI thread only.
#pragma once
#include <cstdint>

#include "document/commands/tool_command.h"
#include "platform/ole/dispatch.h"
#include "raster/rect.h"

class CStrokeCommand;
struct ToolState;

inline constexpr DISPID AUTO_ID_PATH_STAMP = 338;
// The stamp settings the command keeps: copy count, angle, angle variation, colour from image,
// the hue, lightness and saturation variations, angle step, follow path, scale and scale
// variation.
inline constexpr int PATH_STAMP_VALUES = 11;

class CToolCommand34529 : public CToolCommand {
  DECLARE_DYNAMIC(CToolCommand34529)
 public:
  // A null rect is an empty one (the placement along paths has none).
  CToolCommand34529(CImageDocument* document, CCommandTool* tool, const RectL* rect);
  ~CToolCommand34529() override;

  // The script's rect (y down) in image pixels; the figure's points likewise (the copy's, or
  // while there is none the tool's figure).
  void ApplyArguments() override;
  // With the tool bound, the figure copied from it and the stamp settings taken first; then
  // the figure's settings calls, 338 (the settings, the flag and the rect with y down), the
  // figure's points unturned and unscaled; the text becomes string 292.
  void Commit() override;
  // The tool stamps copies of the figure copy, the random generator seeded with its seed; 0
  // without one.
  int Do() override;
  // The status-bar progress ends while the document is idle; the copy forgets its tool.
  void Done(int result) override;

  RectL rect = {0, 0, -1, 0};
  int32_t alongPaths = 0;
  int32_t values[PATH_STAMP_VALUES] = {};
  CStrokeCommand* figure = nullptr;  // owned

 private:
  // The copy of the tool's figure, made when missing; 0 when there is none to copy.
  int MakeFigure();
};

// The stamp settings of a tool state in the order the command keeps and records them, and back.
void PathStampValuesFrom(const ToolState* state, int32_t* values);
void PathStampValuesInto(ToolState* state, const int32_t* values);
