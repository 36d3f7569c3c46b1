// The user kernel's dialog: the 5 x 5 grid of weights (edited in one cell or, with symmetric
// editing, in all cells the square's symmetries map it to), the divisor, kept at the weights'
// sum while automatic, the offset, the kernel's name and its files. The kernel lives in the
// effect; the file last loaded or saved is loaded again when the dialog opens.
#pragma once
#include <cstdint>

#include "effects/dialogs/source_effect_dlg.h"

class CDataExchange;
class CUserKernelEffect;

inline constexpr int FXD_KERNEL_CELL = 200;  // 200..224: row r, column c at 200 + 5r + c
inline constexpr int FXD_KERNEL_DIVISOR = 225;
inline constexpr int FXD_KERNEL_OFFSET = 226;
inline constexpr int FXD_KERNEL_LOAD = 120;
inline constexpr int FXD_KERNEL_SAVE = 121;  // enabled while the name holds text
inline constexpr int FXD_KERNEL_NAME = 122;
inline constexpr int FXD_KERNEL_AUTO = 123;
inline constexpr int FXD_KERNEL_SYMMETRIC = 124;

class CUserKernelDlg : public CMaskedEffectDlg {
 public:
  CUserKernelDlg(CUserKernelEffect* effect, CWnd* parent);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The automatic divisor, the weights, divisor and offset, and the name.
  void DoDataExchange(CDataExchange* dx) override;
  void OnReset() override;

  // The kernel file at `path` into the effect and the fields; a refused file is told and
  // changes nothing. An empty path does nothing.
  void LoadKernelFile(LPCSTR path);

  CUserKernelEffect* kernel;
  int32_t kernelChanged = 0;  // a weight or the offset changed since the last preview request
  int32_t blankZeros = 0;     // an exchange out shows zero values as empty fields

 private:
  void OnLoad();
  void OnSave();
  void OnCellChange(int id);
  void OnCellCommit(int id);
  void OnOffsetChange();
  void OnDivisorChange();
  void OnDivisorCommit();
  void OnAutoDivisor();
  void UpdateSaveButton();
  // The field's number shown as signed text, its own change not taken for the user's.
  void ShowNumber(int id, int32_t value);
  // The exchange out with zeros shown empty.
  void ShowKernel();
  int32_t* FieldOf(int id);
  int32_t showing_ = 0;  // the dialog itself is writing the number fields
};

// Runs the user kernel's dialog when the template is its own: true, with the answer.
bool UserKernelDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer);
