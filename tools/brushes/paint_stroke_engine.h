// The painting engines: the standard brush, which lays the paint colour through every dab with
// per-bristle colour jitters, a pick-up of the colour under the dab and a mix back toward the
// paint colour, and the spray brush over it, which lays a random scatter of the dab's pixels.
// The engines own their bristle colours. GUI thread only.
#pragma once
#include "color/color_rec.h"
#include "tools/brushes/stroke_engine.h"

// A bristle's colour and its jitters in the HLS model.
struct BristleColour {
  ColorRec colour;
  int hueJitter;
  int lightnessJitter;
  int saturationJitter;
};

class CPaintStrokeEngine : public CDabStrokeEngine {
  DECLARE_DYNAMIC(CPaintStrokeEngine)
 public:
  ~CPaintStrokeEngine() override;
  void Setup(ToolState* state) override;
  void Release() override;
  void BeginStroke(CToolBase* tool, DocRecord* source, DocRecord* target) override;
  void PaintDabs() override;
  void PrepareDabs() override;
  void PaintDab(POINT source, const RectL& sourceRect, POINT target, const RectL& targetRect,
                ImageHeader* mask, const RectL& maskRect, int bristle) override;
  // Dabs painted ahead keep the bristles' last scatter, jitters and colours.
  int PaintsAhead() override { return 1; }

  int m_hueRange = 0;        // degrees
  int m_lightnessRange = 0;  // 0..255
  int m_saturationRange = 0;
  BristleColour* m_colours = nullptr;  // m_bristleCount entries
  int m_mergeModeId = 0;
};

class CSprayStrokeEngine : public CPaintStrokeEngine {
  DECLARE_DYNAMIC(CSprayStrokeEngine)
 public:
  void Setup(ToolState* state) override;
  void PaintDab(POINT source, const RectL& sourceRect, POINT target, const RectL& targetRect,
                ImageHeader* mask, const RectL& maskRect, int bristle) override;
  // Never: every dab draws its scatter anew.
  int PaintsAhead() override { return 0; }

  int m_density = 0;  // percent
};

// B blended into A by p percent, in A's model: p 100 copies B; CMYK, RGB, grey and Lab
// (offset) mix their components (A x (100 - p) + B x p) / 100; black and white takes B from
// 50 on; other models mix in RGB.
void StrokeBlendColour(ColorRec* a, const ColorRec& b, int percent);
// A jitter of -range..range.
int StrokeJitter(int range);
// The colour with the HLS jitters and then the HSB shift applied, in its own model.
ColorRec StrokeJitteredColour(const ColorRec& colour, int hue, int lightness, int saturation,
                              const ColourShift& shift);
// The colour of the topmost object at the document pixel, held inside the image; 0 when none.
int StrokeColourUnder(ColorRec* out, const DocRecord* record, POINT point);
