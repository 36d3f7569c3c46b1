// The image-stamp engine: each dab lays one cell of a picture sheet (a grid of frames, the tool
// state's stamp image) through the dab mask and the sheet's own mask, the frame chosen at
// random, in sequence or by the stroke's direction; the sheet is scaled once to the brush size.
// The engine owns the scaled sheet when it differs from the sheet, and the cell mask; the sheet
// stays the tool state's. GUI thread only.
#pragma once
#include "tools/brushes/stroke_engine.h"

// How the next frame is chosen.
inline constexpr int STAMP_RANDOM = 0;
inline constexpr int STAMP_SEQUENCE = 1;
inline constexpr int STAMP_DIRECTION = 2;
// A scaled sheet must stay below this many pixels on each side.
inline constexpr int STAMP_SHEET_MOST = 5000;

class CImageStampStrokeEngine : public CDabStrokeEngine {
  DECLARE_DYNAMIC(CImageStampStrokeEngine)
 public:
  ~CImageStampStrokeEngine() override;
  // The sheet prepared, an opaque nib of one scaled cell, then the base's set-up; nothing more
  // without a sheet.
  void Setup(ToolState* state) override;
  void Release() override;
  void BeginStroke(CToolBase* tool, DocRecord* source, DocRecord* target) override;
  void PaintDab(POINT source, const RectL& sourceRect, POINT target, const RectL& targetRect,
                ImageHeader* mask, const RectL& maskRect, int bristle) override;

  // The frame of the next dab at the source point, first..last.
  int ChooseFrame(POINT source);

  ImageHeader* m_sheet = nullptr;        // the tool state's, not owned
  ImageHeader* m_scaledSheet = nullptr;  // owned when not the sheet; its mask attached
  ImageHeader* m_cellMask = nullptr;     // 8-bit, one scaled cell
  int m_scaledCellWidth = 0;
  int m_scaledCellHeight = 0;
  int m_rows = 1;
  int m_columns = 1;
  int m_cellWidth = 0;
  int m_cellHeight = 0;
  int m_mergeModeId = 0;
  int m_firstFrame = 1;
  int m_lastFrame = 1;
  int m_selectionMode = STAMP_RANDOM;
  int m_nextFrame = 1;
  int m_directionX = 0;
  int m_directionY = 0;
  int m_directionStarted = 0;

 private:
  // 0 without a sheet or cell mask.
  int PrepareSheet(ToolState* state);
  // To the tool state's size, unless it is the scaled cell's larger side already or `forced`.
  void ScaleSheet(ToolState* state, int forced);
  // The sheet's cells stretched to the scaled cell size; false when it would be too large or
  // memory ran out.
  bool MakeScaledSheet();
  void FreeScaledSheet();
};
