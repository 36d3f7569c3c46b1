// The band filter's dialog: the inner and outer sizes (the one pushing the other so that the
// inner stays the smaller), the three gains, and a pattern view that shows the spectrum the
// engine leaves with every preview, with the two sizes drawn over it as red circles. The dialog
// owns the pattern image it shows.
#pragma once
#include <cstdint>

#include "effects/dialogs/source_effect_dlg.h"

class CEffect12138;

inline constexpr int FXD_BAND_VIEW = 120;
inline constexpr int FXD_BAND_GAIN_A = 121;  // 121..123: the gains inside, between and beyond
inline constexpr int FXD_BAND_INNER = 124;
inline constexpr int FXD_BAND_OUTER = 125;

// The circles' radii in a view of W x H for the effect's work area and sizes.
struct BandCircles {
  int32_t inner;  // 0: not drawn
  int32_t outer;
};
BandCircles BandViewCircles(int32_t workWidth, int32_t workHeight, int32_t inner, int32_t outer,
                            int32_t viewWidth, int32_t viewHeight);

// The pattern view: item 120's image view, then the circles.
class CEffectCtrl12138 : public CWnd {
 public:
  CEffect12138* band = nullptr;

 protected:
  void OnPaint();
  DECLARE_MESSAGE_MAP()
};

class CEffectDlg12138 : public CSourceEffectDlg {
 public:
  CEffectDlg12138(CEffect12138* effect, CWnd* parent);
  ~CEffectDlg12138() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnReset() override;
  // The effect asked for its spectrum too, which then replaces the pattern image.
  bool RunEffectOnPreview(DrawContext* ctx, ImageHeader* source, const RectL& sourceRect,
                          const RectL& destRect, ImageHeader* dest) override;

  CEffect12138* band;
  CEffectCtrl12138 view;
  ImageHeader* pattern = nullptr;

 protected:
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void ReadSliders();
  void MoveSliders();
  void RepaintView();
  // A size slider moved: its size, the other pushed along when they cross.
  void OnSize(int id);
};

// Runs the band filter's dialog when the template is its own: true, with the answer.
bool BandFilterDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer);
