// The effect engines of the effect brush and the colour replace tool: each dab copies the
// pixels under it into a work image, changes them there (brightness, contrast, hue, colorize,
// saturation, tint, diffuse, average, colour replace) and lays them back through the dab mask.
// By default the pixels come from a snapshot taken before the stroke and a document-sized
// coverage image gathers how much of each pixel the stroke covered, so overlapping dabs never
// apply the effect twice; with the live source the work image is read from the document at
// every dab and the effect compounds. The engines own their work images, coverage and snapshot
// copy. GUI thread only.
#pragma once
#include "tools/brushes/stroke_engine.h"

struct DabEffectArea;

class CEffectStrokeEngine : public CStrokeEngine {
  DECLARE_DYNAMIC(CEffectStrokeEngine)
 public:
  ~CEffectStrokeEngine() override;
  void Setup(ToolState* state) override;
  void Release() override;
  // The coverage made anew at the document's size.
  void AttachDocument(CImageDocument* document) override;
  // The snapshot of the tool's view's document, as CaptureFrom.
  void CaptureSource(CToolBase* tool) override;
  // The work images fitted to the nib and the snapshot's type; coverage of the target's size.
  void BeginStroke(CToolBase* tool, DocRecord* source, DocRecord* target) override;
  // The coverage cleared.
  void EndStroke() override;
  void PaintDab(POINT source, const RectL& sourceRect, POINT target, const RectL& targetRect,
                ImageHeader* mask, const RectL& maskRect, int bristle) override;
  // Given the drawing context, the effect on the work image's inside part; nothing here.
  void Hook(void* ctx) override;

  // The snapshot: the record's composite of its editable objects (not owned) when `composite`,
  // else an own rendering of the whole document. Out of memory is reported.
  void CaptureFrom(DocRecord* record, int composite);

  int m_amount = 0;  // percent
  int m_mergeModeId = 0;
  ImageHeader* m_work = nullptr;      // one strip, of the dab mask's size and the source's type
  ImageHeader* m_workMask = nullptr;  // 8-bit, the same size
  ImageHeader* m_coverage = nullptr;  // 8-bit, of the document's size
  // The inside part of the work image: columns and rows (from the bottom).
  int m_firstColumn = 0, m_lastRow = -1, m_lastColumn = -1, m_firstRow = 0;
  RectL m_dabRect = {0, -1, -1, 0};
  int m_liveSource = 0;
  ImageHeader* m_snapshot = nullptr;
  int m_snapshotOwned = 0;

 protected:
  // The work image and mask of the size like the snapshot (8-bit paletted with its palette);
  // the coverage cleared when they are made anew. 0 when memory ran out (reported).
  int FitWork(int width, int height);
  // The part of the work image over the rect that lies inside the target; 0 when none.
  int FindInside(const RectL& rect);
  // The snapshot: the own rendering, or the source record's composite as it is now.
  ImageHeader* Snapshot() const;
  // The snapshot's pixels under the document rect into the image at its corner (inside part).
  void CopySnapshot(ImageHeader* image, const RectL& rect);
  // The dab mask painted into the coverage under the target rect, and the coverage there
  // copied into the work mask.
  void Cover(const RectL& targetRect, ImageHeader* mask, const RectL& maskRect);
  // The work image with its mask and its inside part.
  DabEffectArea Area() const;
  // The context whose colours the effects use: the owner's, else the engine's.
  DrawContext* PaintContext() const;

 private:
  void FreeSnapshot();
};

// The base of the engines that blend pixels of the work image with each other.
class CPixelBlendStrokeEngine : public CEffectStrokeEngine {
  DECLARE_DYNAMIC(CPixelBlendStrokeEngine)
};

class CDiffuseStrokeEngine : public CPixelBlendStrokeEngine {
  DECLARE_DYNAMIC(CDiffuseStrokeEngine)
 public:
  void Hook(void* ctx) override;
};

class CBrightnessStrokeEngine : public CEffectStrokeEngine {
  DECLARE_DYNAMIC(CBrightnessStrokeEngine)
 public:
  void Hook(void* ctx) override;
};

class CContrastStrokeEngine : public CEffectStrokeEngine {
  DECLARE_DYNAMIC(CContrastStrokeEngine)
 public:
  void Hook(void* ctx) override;
};

class CHueShiftStrokeEngine : public CEffectStrokeEngine {
  DECLARE_DYNAMIC(CHueShiftStrokeEngine)
 public:
  void Hook(void* ctx) override;
};

// Toward the hue of the paint colour.
class CColorizeStrokeEngine : public CEffectStrokeEngine {
  DECLARE_DYNAMIC(CColorizeStrokeEngine)
 public:
  void Hook(void* ctx) override;
};

class CSaturationStrokeEngine : public CEffectStrokeEngine {
  DECLARE_DYNAMIC(CSaturationStrokeEngine)
 public:
  void Hook(void* ctx) override;
};

// The paint colour laid at the amount's opacity.
class CTintStrokeEngine : public CEffectStrokeEngine {
  DECLARE_DYNAMIC(CTintStrokeEngine)
 public:
  void Hook(void* ctx) override;
};

class CAverageStrokeEngine : public CEffectStrokeEngine {
  DECLARE_DYNAMIC(CAverageStrokeEngine)
 public:
  void Hook(void* ctx) override;
};

// Pixels like the paint colour, within the state's colour tolerance, turned toward the paper
// colour.
class CColorReplaceStrokeEngine : public CEffectStrokeEngine {
  DECLARE_DYNAMIC(CColorReplaceStrokeEngine)
 public:
  void Hook(void* ctx) override;
};
