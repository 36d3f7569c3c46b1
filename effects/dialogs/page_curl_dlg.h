// The page curl's dialog: its size, roll and flap, the corner from four picture buttons and the
// two colours from drop-downs in the image's colour model, edited in place in the effect.
#pragma once
#include "effects/dialogs/source_effect_dlg.h"

class CDataExchange;
class CEffect12142;
struct ColorRec;

inline constexpr int FXD_CURL_VERTICAL = 120;  // orientation 0, 121 orientation 1
inline constexpr int FXD_CURL_OPAQUE = 125;    // the flap's back opaque, 126 see-through
inline constexpr int FXD_CURL_CORNER = 130;    // 130..133: corners 0..3
inline constexpr int FXD_CURL_BACK = 135;      // the colour of the flap's back
inline constexpr int FXD_CURL_GROUND = 136;    // the colour of the ground it uncovers
inline constexpr int FXD_CURL_WIDTH = 137;
inline constexpr int FXD_CURL_HEIGHT = 138;
// Corner button i is drawn from bitmap FXD_CURL_BMP_BASE + i.
inline constexpr UINT FXD_CURL_BMP_BASE = 2785;

class CEffectDlg12142 : public CMaskedEffectDlg {
 public:
  CEffectDlg12142(CEffect12142* effect, CWnd* parent);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* dx) override;
  // The defaults; the controls shown again and one preview asked only when they changed
  // something.
  void OnReset() override;

  CEffect12142* curl;

 protected:
  LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  // A corner button: a new corner repaints the old and the new button and asks for a preview.
  void OnCorner(int corner);
  // A colour drop-down's command: a colour chosen there, in the image's model, and a preview.
  void OnColour(WPARAM wParam, LPARAM lParam);
  void ReadSliders();
  ColorRec& Colour(int id) const;
  // Both colours converted to the image's model and shown.
  void ShowColours();
  void RepaintCorner(int corner);
  int ImageType() const;
};
