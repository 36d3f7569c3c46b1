// The edge-trace mask tool: each click sets an anchor; between clicks the path from the last
// anchor to the pointer follows the strongest edges of the picture, found by a beam search over
// an edge map of the document; a double click fills the traced outline into the mask by the
// mask mode and records it as a stroke that replays the same mask. The tool owns its points,
// anchors and edge map. GUI thread only.
#pragma once
#include <vector>

#include "tools/mask_tool_base.h"

struct ImageHeader;

inline constexpr int TRACE_POINTS_RESERVED = 10000;
inline constexpr int TRACE_ANCHORS_RESERVED = 100;

class CMaskTraceTool : public CMaskToolBase {
  DECLARE_DYNAMIC(CMaskTraceTool)
 public:
  explicit CMaskTraceTool(int undoTextId);
  ~CMaskTraceTool() override;

  int OnAction(int code) override;
  void StartAtImagePoint(POINT point) override;
  // A click after the first, or a replayed point: a straight segment unless the pointer's trace
  // led there, then an anchor.
  void MoveToImagePoint(POINT point) override;
  void OnAfterAction(int code) override;
  void OnTrack(POINT* start, POINT* previous, POINT* current) override;
  void HideToolFeedback() override;
  void ShowToolFeedback() override;
  void OnAttachView(CView* view) override;
  void OnCommandDone() override;
  int WantsAutoScroll() override;
  int IdleAfterLeave() override;
  void FinishMask() override;

  // The path from the last anchor along the edges to the image point; nothing within a pixel
  // of the point traced last.
  void TraceTo(POINT image);
  // Delete: the last anchor and the path after the one before it go; nothing with one anchor.
  void RemoveLastAnchor();
  // The edge map of the document as shown, dark on its edges; none after a failure (reported).
  void RebuildEdgeMap();
  // No anchor, the points back to the first.
  void Reset();

  std::vector<POINT> m_points;  // image points of the outline, the first anchor first
  std::vector<int> m_anchors;   // indexes of the anchors in m_points
  int m_started = 0;
  int m_finished = 0;
  int m_tracedSinceAnchor = 0;
  POINT m_lastTraced = {0, 0};
  ImageHeader* m_edgeMap = nullptr;  // 8-bit grey, owned

 private:
  // The path from point `from` on, drawn or erased with XOR.
  void DrawPath(size_t from);
  int m_shown = 0;
};
