// The base of the tools that edit a graded fill with handles over the view: a drag lays a new
// vector or moves a handle, the fill is applied to the document as a preview after each drag
// (and on the live-preview timer), and the pending fill is then kept as one recorded command
// (Enter, a change of tool or settings) or discarded (Esc, Delete). The derived tools supply the
// target rectangle, the application, the revert and the commit. GUI thread only.
#pragma once
#include "color/color_rec.h"
#include "tools/gradient_fill.h"
#include "tools/gradient_paint.h"
#include "tools/tool_base.h"

class CImageDocument;
struct FillRec;
struct ImageHeader;

// The live-preview timer of the view window.
inline constexpr UINT GRADIENT_TIMER_PREVIEW = 119;
inline constexpr UINT GRADIENT_PREVIEW_MS = 500;
// A new vector shorter than this, in device pixels, keeps the handles that were there.
inline constexpr int GRADIENT_MIN_VECTOR = 3;

class CGradientToolBase : public CToolBase {
  DECLARE_DYNAMIC(CGradientToolBase)
 public:
  explicit CGradientToolBase(int undoTextId = 0);

  void OnRefresh(ToolState* state) override;
  void OnAttachView(CView* view) override;
  void OnDetach() override;
  int MayEnd(int force) override;
  int OnAction(int code) override;
  void OnTrack(POINT* start, POINT* previous, POINT* current) override;
  void OnTimer(UINT id) override;
  // While a linear or conical fill is dragged, the angle from its first handle to its second;
  // otherwise the base's point.
  void OnActionFeedback(int code) override;
  void StartAtImagePoint(POINT point) override;
  void EndImagePoints() override;
  void DrawFeedback(HDC dc) override;
  // The recorded gradient drawn again: the kind and three handles (image pixels).
  int DrawGradient(int kind, const POINT* points) override;
  // The settings pages' apply: the fill applied to the document as a preview. 1.
  int OnPageApply(int a, int b) override;

  // Keeps a pending fill (Yes), asking first when `ask` (Yes/No, with Cancel when `withCancel`);
  // No discards it. 0 when cancelled.
  int ConfirmEdit(int ask, int withCancel);
  // The fill painted over the whole of an image of the target rectangle's size under the
  // context's merge mode and transparency, through the image's attached mask; the pattern and
  // texture kinds paint the context's own fill. 1, or 0 on failure.
  int PaintFill(ImageHeader* image, int kind, const ColorRec& startColour,
                const ColorRec& endColour);

  int Kind() const { return m_kind; }
  int HandleCount() const { return GradientHandleCount(m_kind); }
  const POINT* Handles() const { return m_imageHandles; }
  int Pending() const { return m_changed; }

 protected:
  // How the stops of a graded fill blend (GradientHueWay).
  virtual int StopsHueWay() const { return GRADIENT_HUE_NONE; }
  // The fill applied as a preview; 1 when done.
  virtual int ApplyFill() { return 1; }
  virtual void BeginEdit() {}
  virtual void EndEdit() {}
  virtual void GetTargetRect(RectL* rect) { *rect = {0, 0, -1, 0}; }
  // The pending fill kept as a command.
  virtual void CommitEdit();
  // The pending fill taken back.
  virtual void RevertEdit() { m_changed = 0; }
  // While true the handles do not respond.
  virtual int IsBusy() { return 1; }
  virtual int IsPrepared() { return 1; }
  // The kept fill drawn into the document as a command's work; 1 when done.
  virtual int DrawKept() { return 0; }

  void SetKind(int kind);
  // The default handles of the kind, which replaces `previousKind`.
  void LayOutHandles(int previousKind = GRADIENT_NONE);
  void ShowHandles();
  void HideHandles();
  void Apply();
  void CancelEdit();
  CImageDocument* Document() const;

  POINT m_imageHandles[3] = {};
  int m_dragHandle = -1;
  POINT m_savedHandles[3] = {};
  int m_savedKind = GRADIENT_NONE;  // with the handles before the press
  POINT m_deviceHandles[3] = {};
  int m_changed = 0;
  int m_newVector = 0;
  int m_skipApply = 0;
  double m_radius = 0;  // kind 3: the other radius at the press
  int m_handlesHidden = 0;
  int m_kind = GRADIENT_NONE;
  RectL m_rect = {0, 0, -1, 0};

 private:
  void DrawHandles(HDC dc);
  void Reproject();
  void Press();
  void Drag();
  void Release();
  int m_handlesShown = 0;
};
