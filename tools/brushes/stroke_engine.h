// The stroke engine: turns the dab positions a stroke tool samples along the pointer's path into
// dabs on the document, through its brush nib, with the stroke's dynamics (pressure and the
// stroke value change size, transparency, softness, texture and colour), one dab per bristle,
// and the rectangle painted since the last refresh pushed to the views. The base paints
// nothing; each brush family overrides the dab. The tool owns the engine; the engine owns its
// nib, bristles and drawing context. GUI thread only.
#pragma once
#include "framework/core/object.h"
#include "raster/rect.h"

class CBrushNib;
class CImageDocument;
class CToolBase;
struct DabKeep;
struct DocRecord;
struct DrawContext;
struct ImageHeader;
struct ToolState;

// An offset of a bristle from the dab position, in 1/256 pixel.
struct BristleOffset {
  int dx;
  int dy;
};

// The colour shifts the dynamics set; the painting engines apply them.
struct ColourShift {
  int hue;         // degrees, -360..360
  int brightness;  // -255..255
  int saturation;  // -255..255
};

class CStrokeEngine : public CFwObject {
  DECLARE_DYNAMIC(CStrokeEngine)
 public:
  // Builds the nib with the shared noise texture and the context; either failing is reported as
  // out of memory and left null.
  CStrokeEngine();
  ~CStrokeEngine() override;
  CStrokeEngine(const CStrokeEngine&) = delete;
  CStrokeEngine& operator=(const CStrokeEngine&) = delete;

  // Takes the source snapshot the stroke reads; nothing in the base.
  virtual void CaptureSource(CToolBase* tool);
  // The nib's current size in pixels; 0 without a nib.
  virtual int GetSize();
  // Reads every setting of the stroke from the state.
  virtual void Setup(ToolState* state);
  // A view of the document became the tool's view; nothing in the base.
  virtual void AttachDocument(CImageDocument* document);
  // Frees the set-up's buffers; before a new set-up and before deletion.
  virtual void Release();
  virtual void BeginStroke(CToolBase* tool, DocRecord* source, DocRecord* target);
  // Adjusts the next dab for the stroke value and pen pressure (0..10000) of its position; the
  // first and third arguments are not read.
  virtual void ApplyDynamics(int unused1, int strokeValue, int unused3, int pressure);
  // One dab per bristle at the current position.
  virtual void PaintDabs();
  virtual void EndStroke();
  // Pushes the dirty rectangle to the views of the owner's document.
  virtual void RefreshViews();
  // Before dabs are laid: the base invalidates the dirty rectangle and clears it.
  virtual void PrepareDabs();
  // Lays one dab: the source pixel and rectangle, the target pixel and rectangle (document
  // pixels) and the part of the dab mask painted. Nothing in the base.
  virtual void PaintDab(POINT source, const RectL& sourceRect, POINT target,
                        const RectL& targetRect, ImageHeader* mask, const RectL& maskRect,
                        int bristle);
  // A family's own hook; nothing in the base.
  virtual void Hook(void* data);
  // 1 when dabs may be painted ahead of the stroke, to be shown and taken back: painted while
  // a keep is set they draw no random numbers and change nothing that later dabs use, so the
  // stroke stays as it would be without them. 0 in the base, which paints nothing.
  virtual int PaintsAhead();

  // Dabs painted from here to EndKeep keep the pixels they change in `keep`; EndKeep puts the
  // step, the fade and the dynamics (with the nib) back as they were at BeginKeep, so later dabs
  // go on as if those had not been painted.
  void BeginKeep(DabKeep* keep);
  void EndKeep();

  void SetDabPosition(int sourceX, int sourceY, int targetX, int targetY);
  void ClearDirty() { m_dirty = 0; }
  void AddDirty(const RectL& rect);
  // A step boost that is not 0 becomes the smallest boost.
  void ResetStepBoost();
  void GrowStepBoost();
  void DecayStepBoost();
  // Spreads the bristles over scatter percent of the nib size, at random.
  void ScatterBristles();
  // The source and target of a bristle's dab, in 1/256 pixel; without sub-pixel placement each
  // is half a pixel further, so that placement rounds to the pixel the point lies in.
  void GetBristlePosition(int* sourceX, int* sourceY, int* targetX, int* targetY,
                          int bristle) const;

  int m_step = 256;       // 1/256 pixel, never below one pixel
  int m_stepBoost = 0;    // 1/256 pixel
  int m_maxBoost = 0;     // pixels; 0 switches the boost off
  CBrushNib* m_nib = nullptr;
  int m_bristleCount = 1;
  BristleOffset* m_bristles = nullptr;  // m_bristleCount entries
  int m_spacing = 0;   // percent of the nib size
  int m_minStep = 0;   // pixels
  int m_scatter = 0;   // percent of the nib size
  double m_fade = 0;   // transparency percent gathered along the stroke
  double m_fadeStep = 0;
  CToolBase* m_owner = nullptr;
  DocRecord* m_source = nullptr;
  DocRecord* m_target = nullptr;
  int m_sourceX = 0, m_sourceY = 0;  // 1/256 pixel
  int m_targetX = 0, m_targetY = 0;
  int m_pickup = 0;
  int m_pickupBase = 0;
  int m_mix = 0;
  int m_mixBase = 0;
  ColourShift m_shift = {0, 0, 0};
  int m_subPixel = 0;
  DrawContext* m_ctx = nullptr;
  RectL m_dirtyRect = {0, -1, -1, 0};
  int m_dirty = 0;
  ToolState* m_state = nullptr;  // the state of the last set-up, not owned
  // While set, every dab first keeps the pixels under its target rectangle there; not owned.
  DabKeep* m_keep = nullptr;
  // What BeginKeep found.
  struct {
    int step;
    double fade;
    int strokeValue;
    int pressure;
  } m_beforeKeep = {};

 protected:
  // The dab conventions of the families: the changed area to the owner (undo) and to the dirty
  // rectangle.
  void MarkChanged(const RectL& rect);
  // The dirty rectangle invalidated in the views of the owner's document, and cleared.
  void InvalidateDirty();
};

// The base of the engines that lay dabs of their own; no fields or operations of its own.
class CDabStrokeEngine : public CStrokeEngine {
  DECLARE_DYNAMIC(CDabStrokeEngine)
};

// The pressure and stroke value the dynamics saw last, shared by all engines; tests reset them.
void StrokeDynamicsForget();
