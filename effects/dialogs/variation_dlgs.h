// The two colour adjustments asked by example: six thumbnail buttons, each showing the preview
// as it would look after one more step in one direction, a click taking that step, and a slider
// for the size of a step. One serves the colour balance of the variations menu, the other the
// combined hue and brightness change. Each owns its thumbnail image.
#pragma once
#include <cstdint>

#include "effects/dialogs/inplace_effect_dlg.h"

class CDataExchange;
class CColorBalanceEffect5165;
class CCombinedColorEffect;
struct DRAWITEMSTRUCT;
struct ImageHeader;

inline constexpr int FXD_VARIATION_STEP = 120;     // slider 1..100
inline constexpr int FXD_VARIATION_THUMB = 121;    // 121..126: the thumbnails
inline constexpr int FXD_VARIATION_CAPTION = 221;  // 221..226: their captions
inline constexpr int FXD_VARIATION_COUNT = 6;
inline constexpr int32_t FXD_VARIATION_DEFAULT_STEP = 10;

class CVariationDlg : public CInPlaceEffectDlg {
 public:
  CVariationDlg(CEffectCommand* effect, UINT templateId, CWnd* parent);
  ~CVariationDlg() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The step size and the stepped values back to their start, the preview built again.
  void OnReset() override;

  // The value a thumbnail steps and its direction (+1 or -1); null for another id.
  virtual int32_t* SteppedValue(int id, int* direction) = 0;
  // The thumbnail's value after one more step: held to -100..100.
  int32_t WouldBe(int id);
  // A click on the thumbnail: its step taken and the preview built at once.
  void OnThumbnail(int id);
  void RepaintThumbnails();

  int32_t VariationStep = FXD_VARIATION_DEFAULT_STEP;
  ImageHeader* thumbnail = nullptr;

 protected:
  // The pane whose image the thumbnails start from.
  virtual int ThumbnailPane() const = 0;
  // The thumbnail's adjustment over `image` in place (the thumbnail or its palette as a row).
  virtual bool AdjustThumbnail(int id, ImageHeader* image) = 0;
  // The stepped values as at the start of a run (Reset).
  virtual void ResetValues() = 0;
  LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void DrawThumbnail(const DRAWITEMSTRUCT* item);
  void DrawCaption(const DRAWITEMSTRUCT* item);
};

// Three balances stepped from the result pane, shown as the step alone; the three tone ranges
// and the effect's switch on check boxes 127 to 130.
class CEffectDlg12124 : public CVariationDlg {
 public:
  CEffectDlg12124(CColorBalanceEffect5165* effect, CWnd* parent);
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int32_t* SteppedValue(int id, int* direction) override;

  CColorBalanceEffect5165* balance;

 protected:
  int ThumbnailPane() const override { return resultViewId; }
  bool AdjustThumbnail(int id, ImageHeader* image) override;
  void ResetValues() override;
};

// Contrast, lightness and saturation stepped from the source pane, shown as absolute values.
class CCombinedColorDlg : public CVariationDlg {
 public:
  CCombinedColorDlg(CCombinedColorEffect* effect, CWnd* parent);
  int32_t* SteppedValue(int id, int* direction) override;

  CCombinedColorEffect* combined;

 protected:
  int ThumbnailPane() const override { return sourceViewId; }
  bool AdjustThumbnail(int id, ImageHeader* image) override;
  void ResetValues() override;
};

// Runs the variation dialog of its template modally: true, with the answer.
bool VariationDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer);
