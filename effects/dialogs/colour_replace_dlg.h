// The dialog of the selective colour change: the from-colour picked from the image or chosen in
// a drop-down, the to-colour it is moved to (chosen, or shown from the three shifts), the
// tolerance, and a reduced copy of the image shown as a grey map of how strongly each pixel is
// changed. It edits its effect's parameters in place and owns the reduced and map images.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "effects/dialogs/inplace_effect_dlg.h"

class CEffect12113;

// Controls beyond the preview area.
enum : int {
  FXD_REPLACE_MAP = 120,
  FXD_REPLACE_FROM = 121,
  FXD_REPLACE_TO = 122,
  FXD_REPLACE_HUE = 123,
  FXD_REPLACE_SATURATION = 124,
  FXD_REPLACE_LIGHTNESS = 125,
  FXD_REPLACE_TOLERANCE = 126,
};

// A colour in the engine's fixed point (hue 0..6143, saturation and lightness 0..1024).
struct ReplaceHsl {
  int32_t hue, saturation, lightness;
};

// The HLS record (model 7) of a fixed-point colour: the hue in degrees as a word, then the
// lightness and saturation bytes; and back, the record's bytes read as they stand.
ColorRec ReplaceHlsRecord(const ReplaceHsl& colour);
ReplaceHsl ReplaceHslOf(const ColorRec& hls);
// The percentage that moves a share `from` (0..1024) onto the byte `to`: toward 1024 as a part
// of the room above, toward 0 as a part of the share itself.
int32_t HslShiftPercent(int32_t from, int32_t to);
// The hue shift in degrees that takes hue `from` to hue `to` the short way round.
int32_t ReplaceHueShift(int32_t from, int32_t to);
// The largest rect of a bw x bh image's proportions inside a cw x ch box, centred across the
// axis it does not fill; each side at least 1.
RECT ReplaceFitRect(int32_t bw, int32_t bh, int32_t cw, int32_t ch);

class CEffectDlg12113 : public CInPlaceEffectDlg {
 public:
  CEffectDlg12113(CEffect12113* effect, CWnd* parent);
  ~CEffectDlg12113() override;

  // FALSE, failing the dialog, when the reduced image or its map cannot be made.
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnReset() override;
  void OnColorPicked(const ColorRec* colour) override;

  ReplaceHsl From() const;
  ReplaceHsl To() const;

  CEffect12113* replace;
  ImageHeader* reduced = nullptr;
  ImageHeader* matchMap = nullptr;

 protected:
  LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  bool BuildReducedImage();
  void SetFrom(const ReplaceHsl& colour);
  void ShowColours();
  void MoveSliders();
  void RepaintMap();
  // A colour of any model as the HLS record, through the colour context when there is one.
  static ColorRec AsHls(const ColorRec& colour);
};

// The answer of the dialog run modally over the command into `answer`; false when the template
// is not 12113 or the command is not its effect.
bool ColourReplaceDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer);
