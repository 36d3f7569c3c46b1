// The curve tool's command: an owned copy of the curve (image pixels, y up) with the nib
// settings it was stroked with, replayed by handing the curve to a curve tool, and recorded for
// scripts as the settings call, the paint colour, the curve's start, one call a node and its
// end. The command keeps the undo record of the area the stroke changes. GUI thread only.
#pragma once
#include "document/commands/tool_command.h"
#include "platform/ole/dispatch.h"
#include "raster/rect.h"

class CPathPoints;

inline constexpr DISPID AUTO_ID_CURVE_SETTINGS = 196;
inline constexpr DISPID AUTO_ID_CURVE_BEGIN = 172;
inline constexpr DISPID AUTO_ID_CURVE_NODE = 173;
inline constexpr DISPID AUTO_ID_CURVE_END = 174;

// The area a curve stroked with a nib of `size` pixels can change: the path's bounds grown by
// size / 2 + 1 on every side.
RectL CurveStrokeBounds(const CPathPoints& curve, int size);

class CToolCommand34519 : public CToolCommand {
  DECLARE_DYNAMIC(CToolCommand34519)
 public:
  // The curve is copied; an empty copy is made when memory runs out (the command then fails).
  CToolCommand34519(CImageDocument* document, CCommandTool* tool, const CPathPoints& curve);
  ~CToolCommand34519() override;

  // The script's nodes (y down) in image pixels.
  void ApplyArguments() override;
  // With its tool still bound, the tool's nib settings are taken first.
  void Commit() override;
  // The area's undo record, then the tool strokes the curve; its answer.
  int Do() override;
  // Moves the curve so that its first node lies at the point.
  void MoveTo(POINT point) override;

  CPathPoints* curve = nullptr;
  int32_t size = 0;
  int32_t roundness = 0;     // key 7108
  int32_t angle = 0;         // key 7109
  int32_t nibShape = 0;      // key 7101
  int32_t transparency = 0;  // key 7102
  int32_t softness = 0;      // key 7122
  int32_t mergeIndex = 0;
  int32_t asObject = 0;  // key 7155
  int32_t spacing = 0;   // percent of the size between two nibs stamped along the curve
};
