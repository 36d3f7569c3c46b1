// The glow's dialog: the point set by a click into the preview, where a cross of inverted
// pixels marks it, the intensity on a slider, the kind from three radio buttons and the colour
// from a drop-down, edited in place in the effect. The point is kept in percent of the work
// area, x from its left edge and y from its bottom edge.
#pragma once
#include <cstdint>

#include "effects/dialogs/source_effect_dlg.h"
#include "platform/user/window.h"

class CEffect12117;

inline constexpr int FXD_GLOW_INTENSITY = 204;
inline constexpr int FXD_GLOW_KINDS = 206;  // 206..208: kinds 0..2
inline constexpr int FXD_GLOW_COLOUR = 210;

// The preview's layout: image pixels per preview pixel, where the scaled area lies in the
// control, the previewed area's height and the work area inside it.
struct GlowLayout {
  double scale;
  int32_t left, top;
  int32_t height;
  RectL work;
};

// The layout of a previewed area of w x h pixels fitted into a control of cw x ch client
// pixels; the dialog takes it from where its view shows the area.
GlowLayout GlowLayoutOf(int32_t w, int32_t h, int32_t cw, int32_t ch, const RectL& work);
// A client point as percent of the work area, each held to 0..100; and a percent point back.
POINT GlowPercentOf(const GlowLayout& layout, POINT client);
POINT GlowClientOf(const GlowLayout& layout, POINT percent);

class CEffectDlg12117 : public CSourceEffectDlg {
 public:
  CEffectDlg12117(CEffect12117* effect, CWnd* parent);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Intensity, kind, colour and point to their defaults; always a preview.
  void OnReset() override;

  CEffect12117* glow;
  GlowLayout layout = {1, 0, 0, 0, {0, -1, -1, 0}};
  int32_t pressed = 0;

 protected:
  LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  static LRESULT CALLBACK PreviewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Layout();
  void ShowValues();
  // The cross over the point, in inverted pixels.
  void DrawCross(HWND control) const;
  WNDPROC oldPreviewProc_ = nullptr;
};

// Runs the glow's dialog modally for its command: true, with the answer.
bool GlowDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer);
