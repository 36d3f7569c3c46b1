// The dialog base of the in-place effects: the preview runs the effect on a copy of the visible
// part at screen resolution, puts it back through the selection and over the checker pattern
// where the document is transparent, and for a palette image changes the preview's palette
// alone. The dialog can also take the mouse to pick a colour from the source view or from the
// document window behind it. It owns its pick cursor and the mask copies of a build.
#pragma once
#include "color/color_rec.h"
#include "effects/dialogs/effect_dlg.h"

class CInPlaceEffectDlg : public CEffectDlg {
 public:
  using CEffectDlg::CEffectDlg;

  void BuildPreview() override;
  bool RunEffectOnPreview(DrawContext* ctx, ImageHeader* source, const RectL& sourceRect,
                          const RectL& destRect, ImageHeader* dest) override;

  virtual void OnColorPicked(const ColorRec*) {}
  virtual void OnColorHover(const ColorRec*) {}

  void StartPicking();
  void SetPicking(bool on);

  int32_t picking = 0;
  HCURSOR previousCursor = 0;
  HCURSOR pickCursor = 0;

 protected:
  void OnDestroy();
  void OnPickNotify(NMHDR* header, LRESULT* result);
  void OnHoverNotify(NMHDR* header, LRESULT* result);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  // Ends picking when it is on: the system cancels modes when the program loses the input.
  void OnCancelMode();
  DECLARE_MESSAGE_MAP()

 private:
  // While picking, the screen point of a mouse message's client point; otherwise the message
  // goes to the default handling and the answer is false.
  bool PickPoint(POINT point, POINT* screen);
  bool IsOverSourceView(POINT screen) const;
  // Sends the view the mouse message at the screen point, and takes the mouse back.
  void ForwardToView(UINT message, UINT flags, POINT screen);
  // The colour of the document's object under the screen point, shown in the status bar.
  bool DocumentColorAt(POINT screen, ColorRec* out);
  bool IsSameTopLevel(HWND window) const;
};
