// The crop tool: a rectangle dragged on the image, adjusted by eight handles, moved, nudged by
// the arrow keys, mirrored into the tool state for the settings panel, and cropped to by a
// double click inside it (or the Image menu's crop-tool item). The rectangle is held in image
// pixels and drawn with XOR in device pixels. GUI thread only.
#pragma once
#include "tools/tool_base.h"

class CCommand;
class CImageDocument;
struct DocRecord;

// Where a device point lies against the rectangle: the corners and edge middles, inside,
// outside.
enum CropHit {
  CROP_LEFT_TOP = 1,
  CROP_RIGHT_TOP = 2,
  CROP_LEFT_BOTTOM = 3,
  CROP_RIGHT_BOTTOM = 4,
  CROP_INSIDE = 5,
  CROP_OUTSIDE = 6,
  CROP_LEFT = 7,
  CROP_RIGHT = 8,
  CROP_TOP = 9,
  CROP_BOTTOM = 10,
};
// Handles reach this many device pixels around their points.
inline constexpr int CROP_HANDLE_REACH = 5;
// A rectangle of at most this many device pixels a side is dropped at the release.
inline constexpr int CROP_SMALLEST = 4;

class CCropTool : public CToolBase {
  DECLARE_DYNAMIC(CCropTool)
 public:
  CCropTool();

  int OnAction(int code) override;
  void OnTrack(POINT* start, POINT* previous, POINT* current) override;
  void OnHover(int x, int y) override;
  void OnActionFeedback(int code) override;
  void HideToolFeedback() override;
  void ShowToolFeedback() override;
  void OnRefresh(ToolState* state) override;
  void OnAttachView(CView* view) override;

  // The hit code of a device point.
  int HitTest(POINT device) const;
  // The crop command of the rectangle, the rectangle dropped; null without one or after a
  // report.
  CCommand* ApplyCrop();
  void Cancel();

  int m_cancelled = 0;
  RectL m_band = {0, 0, -1, 0};    // device, y down: the rubber band last drawn
  RectL m_device = {0, 0, -1, 0};  // device, y down, top the smaller y
  RectL m_image = {0, 0, -1, 0};   // image pixels, inclusive
  int m_hasRect = 0;
  int m_handlesDrawn = 0;
  int m_dragHandle = 0;
  double m_aspect = 1.0;
  int m_attachGuard = 0;

 private:
  DocRecord* Record() const;
  // The image pixels under the device rect, inside the image.
  RectL BandImage() const;
  void CreateRect();
  // The rectangle taken from the image rect: the device rect, the aspect, the handles drawn.
  void SetRect(const RectL& image);
  void DragRect();
  void DrawHandles();
  void DrawBand();
  void WriteState(int set);
  void DeviceFromImage();
  // The image's device rect, y down.
  RectL ImageOnDevice() const;
};
