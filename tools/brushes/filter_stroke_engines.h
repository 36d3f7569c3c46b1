// The kernel filter engines of the effect brush: each dab runs a 3 x 3 kernel (blur or sharpen,
// its strength the amount) over the pixels under it, read into an image one pixel larger on
// every side so that the dab's edge sees its neighbours (beyond the document, the nearest
// pixel inside), and lays the result back through the dab mask, or by the stroke's coverage of
// a snapshot as the other effect engines do. The engines own the bordered image and the
// kernel's descriptor. GUI thread only; the kernel runs on the worker pool.
#pragma once
#include "tools/brushes/effect_stroke_engines.h"

struct EffectDesc;

class CFilterStrokeEngine : public CEffectStrokeEngine {
  DECLARE_DYNAMIC(CFilterStrokeEngine)
 public:
  ~CFilterStrokeEngine() override;
  void Setup(ToolState* state) override;
  void Release() override;
  // The kernel made from the amount, then the effect engine's begin and the bordered image.
  void BeginStroke(CToolBase* tool, DocRecord* source, DocRecord* target) override;
  void PaintDab(POINT source, const RectL& sourceRect, POINT target, const RectL& targetRect,
                ImageHeader* mask, const RectL& maskRect, int bristle) override;

  ImageHeader* m_bordered = nullptr;  // the work size + 2 each way
  EffectDesc* m_desc = nullptr;

 protected:
  // The 5 x 5 weights (the centred 3 x 3 block used), row after row.
  virtual void Kernel(int weights[25]) const = 0;

 private:
  void FreeFilter();
  // The bordered image of the work image's size + 2, RGB for a paletted work image; 0 when
  // memory ran out (reported).
  int FitBordered();
};

// Neighbours A / 10, centre 10.
class CBlurStrokeEngine : public CFilterStrokeEngine {
  DECLARE_DYNAMIC(CBlurStrokeEngine)
 protected:
  void Kernel(int weights[25]) const override;
};

// Neighbours -(A / 10), centre (A / 10) x 8 + 10.
class CSharpenStrokeEngine : public CFilterStrokeEngine {
  DECLARE_DYNAMIC(CSharpenStrokeEngine)
 protected:
  void Kernel(int weights[25]) const override;
};
