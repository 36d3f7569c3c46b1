// The rectangle and ellipse tools' command: the shape's rect (image pixels, y up) with the
// shape settings and a copy of the fill kept, recorded for scripts as the settings call, the
// paint colour when there is an outline, the fill when the shape is filled and the rect. The
// command owns its copy of the fill. GUI thread only.
#pragma once
#include "document/commands/rect_tool_command.h"

struct FillRec;

inline constexpr DISPID AUTO_ID_RECT_SETTINGS = 262;
inline constexpr DISPID AUTO_ID_ELLIPSE_SETTINGS = 263;
inline constexpr DISPID AUTO_ID_DRAW_RECT = 74;
inline constexpr DISPID AUTO_ID_DRAW_ELLIPSE = 75;

class CToolCommand34521 : public CRectToolCommand {
  DECLARE_DYNAMIC(CToolCommand34521)
 public:
  CToolCommand34521(CImageDocument* document, CCommandTool* tool, int32_t left, int32_t top,
                    int32_t right, int32_t bottom);
  ~CToolCommand34521() override;

  // With its tool still bound, the tool's shape settings and fill are taken first.
  void Commit() override;
  // The tool draws the shape in the rect; its answer.
  int ReplayRect(const RectL& rect) override;

  int32_t variant = 2;  // 1 rectangle, 2 ellipse
  int32_t size = 0;
  int32_t antiAlias = 0;
  int32_t mergeIndex = 0;
  int32_t attr7102 = 0;
  int32_t roundness = 0;
  int32_t asObject = 0;  // key 7155
  int32_t fillOn = 0;    // key 7141
  FillRec* fill = nullptr;
};
