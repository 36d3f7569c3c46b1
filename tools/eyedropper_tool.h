// The eyedropper (34514, a momentary tool): picks the colour under the pointer (one pixel, the
// average of a 3 x 3 or 5 x 5 square, or of a dragged rectangle) and makes it the paint colour,
// with Ctrl the paper colour, with Shift or the right button the fill colour. No undo record.
// GUI thread only.
#pragma once
#include "color/color_rec.h"
#include "tools/tool_base.h"

struct DocRecord;

// The sample sizes of the tool state.
inline constexpr int SAMPLE_PIXEL = 0;
inline constexpr int SAMPLE_SQUARE3 = 1;
inline constexpr int SAMPLE_SQUARE5 = 2;
inline constexpr int SAMPLE_RECT = 3;

// The average colour of the rect of the image, cut to it, in the model of its type: RGB for
// 24-bit, the nearest palette index for paletted images, CMYK, grey, Lab, and black or white
// by the half level for 1-bit; components 0 when no pixel lies inside.
ColorRec AverageColor(const ImageHeader* image, const RectL& rect);

class CEyedropperTool : public CToolBase {
  DECLARE_DYNAMIC(CEyedropperTool)
 public:
  CEyedropperTool();
  void OnRefresh(ToolState* state) override;
  int OnApplyState(ToolState* state) override;
  void OnAttachView(CView* view) override;
  void OnDetach() override;
  int OnAction(int code) override;
  // Its pop-up only while the right button is left to it; a right click otherwise picks a colour.
  int OnContextMenu(HWND window, LPARAM point) override;
  void StartAtImagePoint(POINT point) override;
  void MoveToImagePoint(POINT point) override;
  void EndImagePoints() override;
  void OnTrack(POINT*, POINT*, POINT*) override {}
  // The point with the colour a click would pick there (during a press, the one picked).
  void OnActionFeedback(int code) override;

  // The colour at the current image point into the sampled colour; 1 when something lay there.
  int Sample();
  // The sampled colour to the paper (Ctrl), the fill (Shift or the right button) or the paint.
  void Apply();
  // The sampled colour as it is given away: a palette index, which means nothing beyond its
  // palette, becomes the colour of its entry, which every document paints: a paletted one as
  // its nearest entry, on the document it came from the sampled entry again (or an earlier one
  // of the same colour). The sample itself keeps the index for the status text.
  ColorRec PickedColor() const;

  ColorRec m_sampled = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  int m_sampledOpacity = -1;
  int m_cancelled = 0;

 private:
  // The sample size in use (on the record): squares only in the normal edit mode of colour
  // documents.
  int SampleMode() const;
  int SampleModeOn(const DocRecord* record) const;
  // The right button and, in the square modes, a square nib of the square's side in the state,
  // so that the outline shows what is sampled.
  void FollowState(const DocRecord* record);
  // The colour of a rect of the document, rendered; colour none when it lies off the image.
  void SampleRect(const RectL& rect);
  void DrawRect();
};
