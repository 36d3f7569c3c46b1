// The dialogs of the bell blur (its radius) and of the cells (strength, cell width and height,
// kept equal while the cells are square, and the cell shape), edited in place in the effect.
#pragma once
#include <cstdint>

#include "effects/dialogs/source_effect_dlg.h"

class CDataExchange;
class CEffect12132;
class CEffect12168;

inline constexpr int FXD_BLUR_RADIUS = 120;
inline constexpr int FXD_CELL_STRENGTH = 120;
inline constexpr int FXD_CELL_WIDTH = 121;
inline constexpr int FXD_CELL_HEIGHT = 122;
inline constexpr int FXD_CELL_MODES = 123;  // 123..125: square, rectangular, polar

class CEffectDlg12168 : public CMaskedEffectDlg {
 public:
  CEffectDlg12168(CEffect12168* effect, CWnd* parent);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnReset() override;

  CEffect12168* blur;
};

class CEffectDlg12132 : public CMaskedEffectDlg {
 public:
  CEffectDlg12132(CEffect12132* effect, CWnd* parent);

  // The strength cannot be set on a paletted source.
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnReset() override;

  CEffect12132* cells;

 private:
  // A size slider moved: its value, and in square mode the other size with it.
  void OnSize(int id);
  // A shape chosen: a preview only when the cells it gives differ from the ones before.
  void OnMode();
};

// Runs the dialog of the template modally when it is one of these, the smear's or the page
// curl's: true, with the answer.
bool DescriptorDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer);
