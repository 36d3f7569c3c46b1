// The dialogs of the four-corner effects: the box turned by two sliders, whose visible face the
// user clicks to receive the image, and the quadrilateral whose corner handles the user drags,
// a corner taking its partner along the opposite way (perspective) or the same way (shear).
// Both edit their effect in place and draw their views themselves into the view items.
#pragma once
#include <cstdint>

#include "effects/dialogs/source_effect_dlg.h"

class CEffect12171;
class CEffect12172;

// Items of both dialogs: the view, the two sliders or mode buttons, the check box.
inline constexpr int FXD_CORNER_VIEW = 130;
inline constexpr int FXD_BOX_TILT = 131;  // the second angle; the perspective mode button
inline constexpr int FXD_BOX_TURN = 132;  // the first angle; the shear mode button
inline constexpr int FXD_CORNER_FIT = 133;
// The box view scales the projected cube by this share of its height.
inline constexpr float FXD_BOX_SCALE = 0.5f;

class CEffectDlg12171 : public CMaskedEffectDlg {
 public:
  CEffectDlg12171(CEffect12171* effect, CWnd* parent);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Angles, face and flag 0, the unit cube, the controls and the display factor anew.
  void OnReset() override;
  // On the paper colour, then the base's run.
  bool RunEffectOnPreview(DrawContext* ctx, ImageHeader* source, const RectL& sourceRect,
                          const RectL& destRect, ImageHeader* dest) override;
  void ShowBoxControls();
  // The box with its visible faces and the chosen one filled; a click point (in the view's
  // client coordinates) inside a visible face chooses it.
  void DrawBoxView(const POINT* click);

  CEffect12171* cube;

 protected:
  void OnLButtonDown(UINT flags, CPoint point);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  static LRESULT CALLBACK ItemProc(HWND item, UINT message, WPARAM wParam, LPARAM lParam);
  // Both angles from the sliders into the projection.
  void TakeSliders();
  WNDPROC previous_[3] = {};  // items 130, 131, 132
};

// The corner view's handles and drag state, and the corners before the dialog laid them out.
struct CornerHandlesRec {
  int32_t handle[4][4];  // left, top, right, bottom in the view's client coordinates
  int32_t selected;      // 0..3, -1 none
  int32_t mode;
  int32_t frameWidth, frameHeight;
  int32_t fit;
  POINT last;
  int32_t dragging;
  int32_t axis;  // 4 horizontal, 2 vertical
  int32_t axisChosen;
  float frameX[4], frameY[4];
  float savedX[4], savedY[4];
};

inline constexpr int32_t FXD_AXIS_HORIZONTAL = 4, FXD_AXIS_VERTICAL = 2;
inline constexpr int32_t FXD_MODE_PERSPECTIVE = 16, FXD_MODE_SHEAR = 8;

class CEffectDlg12172 : public CMaskedEffectDlg {
 public:
  CEffectDlg12172(CEffect12172* effect, CWnd* parent);
  ~CEffectDlg12172() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The unit square in percent, fit on, perspective mode, laid out in the view.
  void OnReset() override;
  bool RunEffectOnPreview(DrawContext* ctx, ImageHeader* source, const RectL& sourceRect,
                          const RectL& destRect, ImageHeader* dest) override;
  void ShowCornerMode();
  // The percentage corners kept and laid out in the view's square over the source's
  // proportions.
  void ScaleCornersToView();
  void DrawCornerView();
  // The last handle holding the point (the view's client coordinates) selected: false for none.
  bool HitTestCornerHandle(POINT point);
  // The selected corner and its partner moved by the point's offset from the last accepted one.
  void MoveCorner(POINT point, const RECT& client);

  CEffect12172* quad;
  CornerHandlesRec* handles;

 protected:
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  static LRESULT CALLBACK CornerViewProc(HWND item, UINT message, WPARAM wParam, LPARAM lParam);
  // The view size from the view's height.
  void SizeView();
  // The corners back on the frame in the new mode, drawn, and a preview.
  void SetMode(int32_t mode);
  // A point of the dialog in the view's client coordinates, and whether it lies in the view.
  bool InView(CPoint point, POINT* out, RECT* client) const;
  WNDPROC previous_ = nullptr;
};

// The dialog of the command when it is one of the four-corner effects or the mesh warp, run
// modally, its answer into `answer`; false when it is not.
bool ProjectionDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer);
