/*
 * Edits a 5 x 5 grid of weights with its divisor and offset, working directly on the effect's
 * fields. Notifications from the number fields enter through OnCommand: a change goes to a handler
 * that compares the new number with the stored one, and the loss of focus goes to one that
 * rewrites the field and asks for a preview if something changed. Writing a number field from code
 * raises the same change notification, so such writes run with showing_ above zero and OnCommand
 * drops what arrives meanwhile. Loading and saving pass through a KernelFileRec, so a refused file
 * never touches the effect's numbers.
 */
#include "effects/dialogs/user_kernel_dlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "effects/dialogs/kernel_file.h"
#include "effects/dialogs/preset_file.h"
#include "effects/user_kernel_effect.h"
#include "foundation/file_path.h"
#include "framework/wnd/data_exchange.h"
#include "platform/base/paths.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"

namespace {

constexpr UINT TEMPLATE = 12140;
constexpr UINT STR_EXTENSION = 7831, STR_FILTER = 7833, STR_LOAD_TITLE = 7834,
               STR_SAVE_TITLE = 7835;
constexpr int NAME_MAX = FX_KERNEL_NAME_BYTES - 1;

// A signed integer from the text; text that is no number reads as 0.
int32_t NumberOf(const char* text) {
  // strtoll stops at its own 64-bit limits, so the clamp turns even absurdly long input into the
  // nearest 32-bit value: 99999999999 reads as 2147483647.
  const long long value = std::strtoll(text, nullptr, 10);
  return int32_t(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

int32_t ItemNumber(HWND dialog, int id) {
  char text[32] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return NumberOf(text);
}

// Zeros shown blank survive the round trip, because an empty field reads back as 0.
void DdxNumber(CDataExchange* dx, int id, int32_t* value, bool blankZero) {
  const HWND dialog = dx->m_pDlgWnd->m_hWnd;
  if (dx->m_bSaveAndValidate) {
    *value = ItemNumber(dialog, id);
    return;
  }
  char text[16] = "";
  if (*value != 0 || !blankZero) std::snprintf(text, sizeof text, "%d", int(*value));
  SetDlgItemTextA(dialog, id, text);
}

}  // namespace

CUserKernelDlg::CUserKernelDlg(CUserKernelEffect* e, CWnd* parent)
    : CMaskedEffectDlg(e, TEMPLATE, parent), kernel(e) {
  autoPreview = 1;
  allowReduced = 1;
}

int32_t* CUserKernelDlg::FieldOf(int id) {
  if (id >= FXD_KERNEL_CELL && id < FXD_KERNEL_CELL + FX_KERNEL_WEIGHTS)
    return &kernel->kernelWeights[id - FXD_KERNEL_CELL];
  if (id == FXD_KERNEL_DIVISOR) return &kernel->kernelDivisor;
  return &kernel->kernelOffset;
}

void CUserKernelDlg::DoDataExchange(CDataExchange* dx) {
  CMaskedEffectDlg::DoDataExchange(dx);
  int automatic = kernel->autoDivisor;
  DDX_Check(dx, FXD_KERNEL_AUTO, automatic);
  // The write-back also runs on the way out and leaves exactly 0 or 1, which OnDivisorChange
  // relies on when it compares with 1.
  kernel->autoDivisor = automatic ? 1 : 0;
  ++showing_;
  // The loop needs the 25 cells, the divisor and the offset to keep consecutive ids in this order.
  for (int id = FXD_KERNEL_CELL; id <= FXD_KERNEL_OFFSET; ++id)
    DdxNumber(dx, id, FieldOf(id), blankZeros != 0);
  --showing_;
  if (dx->m_bSaveAndValidate) {
    char name[FX_KERNEL_NAME_BYTES] = {};
    GetDlgItemTextA(m_hWnd, FXD_KERNEL_NAME, name, sizeof name);
    // The whole buffer is copied, zeros included, so nothing of a longer former name stays behind
    // the new one.
    std::memcpy(kernel->kernelName, name, sizeof name);
  } else {
    SetDlgItemTextA(m_hWnd, FXD_KERNEL_NAME, kernel->kernelName);
  }
}

BOOL CUserKernelDlg::OnInitDialog() {
  kernelChanged = 0;
  // Set before the base class initialises and cleared at the end, so each exchange out during
  // opening leaves zero cells blank.
  blankZeros = 1;
  CMaskedEffectDlg::OnInitDialog();
  ::SendDlgItemMessageA(m_hWnd, FXD_KERNEL_NAME, EM_LIMITTEXT, NAME_MAX, 0);
  UpdateData(FALSE);
  CheckDlgButton(m_hWnd, FXD_KERNEL_SYMMETRIC, BST_CHECKED);
  // Without a remembered file the folder alone is no kernel to read.
  if (kernel->kernelFile[0]) {
    char path[2 * FX_KERNEL_PATH_BYTES];
    // The parts are joined with nothing between them, so the folder has to end in its own
    // separator.
    std::snprintf(path, sizeof path, "%s%s", kernel->kernelFolder, kernel->kernelFile);
    LoadKernelFile(path);
  }
  blankZeros = 0;
  UpdateSaveButton();
  return TRUE;
}

// Ignores blankZeros: a cell that loses the focus with nothing in it shows 0, while untouched zero
// cells stay blank.
void CUserKernelDlg::ShowNumber(int id, int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", int(value));
  ++showing_;
  SetDlgItemTextA(m_hWnd, id, text);
  --showing_;
}

void CUserKernelDlg::ShowKernel() {
  // Restored rather than cleared, because LoadKernelFile also comes here from OnInitDialog, where
  // blanks must stay on.
  const int32_t before = blankZeros;
  blankZeros = 1;
  UpdateData(FALSE);
  blankZeros = before;
}

void CUserKernelDlg::UpdateSaveButton() {
  char name[256] = {};
  GetDlgItemTextA(m_hWnd, FXD_KERNEL_NAME, name, sizeof name);
  if (const HWND save = ::GetDlgItem(m_hWnd, FXD_KERNEL_SAVE)) ::EnableWindow(save, name[0] != 0);
}

void CUserKernelDlg::LoadKernelFile(LPCSTR path) {
  if (!path || !*path) return;
  KernelFileRec file;
  const int result = KernelFileRead(path, &file);
  if (result != PRESET_OK) {
    PresetReport(result, KERNEL_STR_WRONG_KIND);
    return;
  }
  FileSplitPath(path, kernel->kernelFolder, nullptr);
  std::memcpy(kernel->kernelName, file.name, sizeof file.name);
  std::memcpy(kernel->kernelWeights, file.weights, sizeof file.weights);
  kernel->kernelDivisor = file.divisor;
  kernel->kernelOffset = file.offset;
  // The automatic divisor stays on only when the file's divisor is the weights' sum.
  kernel->autoDivisor = 1;
  // SumWeights replaces the divisor while it is automatic. With weights adding up to 16, a file
  // divisor of 16 keeps the automatic mode; a file divisor of 8 is overwritten by 16, so it is put
  // back and the mode goes off.
  if (kernel->SumWeights()) {
    kernel->autoDivisor = 0;
    kernel->kernelDivisor = file.divisor;
  }
  ShowKernel();
  UpdateSaveButton();
  RequestPreview();
  kernelChanged = 0;
}

void CUserKernelDlg::OnLoad() {
  char path[MAX_PATH] = "", title[MAX_PATH] = "";
  if (!AskFileName(1, STR_LOAD_TITLE, STR_FILTER, STR_EXTENSION, kernel->kernelFolder, path,
                   title))
    return;
  LoadKernelFile(path);
  // The chosen name is remembered even when its file was refused.
  PathCopy(kernel->kernelFile, MAX_PATH, title[0] ? title : PathFileName(path));
}

void CUserKernelDlg::OnSave() {
  char path[MAX_PATH] = "", title[MAX_PATH] = "";
  PathCopy(path, MAX_PATH, kernel->kernelFile);
  if (!AskFileName(2, STR_SAVE_TITLE, STR_FILTER, STR_EXTENSION, kernel->kernelFolder, path,
                   title))
    return;
  char name[FX_KERNEL_NAME_BYTES] = {};
  // Typing a name only updates the Save button, so the effect's copy may be out of date until it
  // is read here.
  GetDlgItemTextA(m_hWnd, FXD_KERNEL_NAME, name, sizeof name);
  std::memcpy(kernel->kernelName, name, sizeof name);
  KernelFileRec file;
  std::memcpy(file.name, kernel->kernelName, sizeof file.name);
  std::memcpy(file.weights, kernel->kernelWeights, sizeof file.weights);
  file.divisor = kernel->kernelDivisor;
  file.offset = kernel->kernelOffset;
  const int result = KernelFileWrite(path, file);
  if (result != PRESET_OK) {
    PresetReport(result, KERNEL_STR_WRONG_KIND);
    return;
  }
  // Folder and file name are remembered only after a successful write, so a failed save keeps the
  // former file for the next opening.
  FileSplitPath(path, kernel->kernelFolder, nullptr);
  PathCopy(kernel->kernelFile, MAX_PATH, title[0] ? title : PathFileName(path));
}

void CUserKernelDlg::OnCellChange(int id) {
  const int cell = id - FXD_KERNEL_CELL;
  // Taken before UpdateData, which overwrites the weight. Comparing numbers rather than text means
  // that going from "5" to "05" counts as no change.
  const int32_t before = kernel->kernelWeights[cell];
  UpdateData(TRUE);
  const int32_t value = kernel->kernelWeights[cell];
  if (value == before) return;
  if (IsDlgButtonChecked(m_hWnd, FXD_KERNEL_SYMMETRIC) == BST_CHECKED) {
    // The cell's orbit under the square's eight symmetries.
    const int r = cell / 5, c = cell % 5;
    // Typing in cell 1 (row 0, column 1) gives cells 21, 3, 23, 15, 9, 19 and 5.
    const int orbit[7][2] = {{4 - r, c},     {r, 4 - c}, {4 - r, 4 - c}, {4 - c, r},
                             {c, 4 - r},     {4 - c, 4 - r}, {c, r}};
    // Cells on an axis or diagonal meet the same partner more than once, and the centre meets only
    // itself. Marking the typed cell first also keeps its text from being rewritten under the
    // user's caret.
    bool written[FX_KERNEL_WEIGHTS] = {};
    written[cell] = true;
    for (const auto& [row, column] : orbit) {
      const int other = 5 * row + column;
      if (written[other]) continue;
      written[other] = true;
      kernel->kernelWeights[other] = value;
      ShowNumber(FXD_KERNEL_CELL + other, value);
    }
  }
  if (kernel->SumWeights()) ShowNumber(FXD_KERNEL_DIVISOR, kernel->kernelDivisor);
  // The preview waits for OnCellCommit, so it is not requested at each keystroke.
  kernelChanged = 1;
}

void CUserKernelDlg::OnOffsetChange() {
  const int32_t before = kernel->kernelOffset;
  UpdateData(TRUE);
  if (kernel->kernelOffset != before) kernelChanged = 1;
}

// Serves the offset field too. The text is brought to its plain form: "007" becomes 7.
void CUserKernelDlg::OnCellCommit(int id) {
  UpdateData(TRUE);
  ShowNumber(id, *FieldOf(id));
  if (kernelChanged) {
    RequestPreview();
    kernelChanged = 0;
  }
}

void CUserKernelDlg::OnDivisorChange() {
  // The typed number is only compared here, not stored; OnDivisorCommit takes it over and can then
  // still see the old divisor.
  if (kernel->autoDivisor != 1 || ItemNumber(m_hWnd, FXD_KERNEL_DIVISOR) == kernel->kernelDivisor)
    return;
  kernel->autoDivisor = 0;
  // The box must follow at once, or the next UpdateData(TRUE) would read the automatic mode back
  // on.
  CheckDlgButton(m_hWnd, FXD_KERNEL_AUTO, BST_UNCHECKED);
}

void CUserKernelDlg::OnDivisorCommit() {
  const int32_t before = kernel->kernelDivisor;
  UpdateData(TRUE);
  // An empty field reads as 0, so a cleared divisor becomes 1.
  if (kernel->kernelDivisor == 0) kernel->kernelDivisor = 1;
  ShowNumber(FXD_KERNEL_DIVISOR, kernel->kernelDivisor);
  if (kernelChanged || kernel->kernelDivisor != before) {
    RequestPreview();
    kernelChanged = 0;
  }
}

void CUserKernelDlg::OnAutoDivisor() {
  UpdateData(TRUE);
  if (!kernel->SumWeights()) return;
  ShowNumber(FXD_KERNEL_DIVISOR, kernel->kernelDivisor);
  RequestPreview();
}

void CUserKernelDlg::OnReset() {
  UpdatePreview();
  // Brings pending field edits into the effect first, so that ResetDefaults compares against what
  // the user sees.
  UpdateData(TRUE);
  if (!kernel->ResetDefaults()) return;
  ShowKernel();
  UpdateSaveButton();
  RequestPreview();
  kernelChanged = 0;
}

BOOL CUserKernelDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id >= FXD_KERNEL_CELL && id <= FXD_KERNEL_OFFSET) {
    if (showing_) return TRUE;
    const bool cell = id < FXD_KERNEL_DIVISOR;
    if (code == EN_CHANGE) {
      if (cell) OnCellChange(id);
      else if (id == FXD_KERNEL_DIVISOR) OnDivisorChange();
      else OnOffsetChange();
    } else if (code == EN_KILLFOCUS) {
      if (id == FXD_KERNEL_DIVISOR) OnDivisorCommit();
      else OnCellCommit(id);
    }
    return TRUE;
  }
  switch (id) {
    case FXD_KERNEL_NAME: UpdateSaveButton(); return TRUE;
    case FXD_KERNEL_AUTO:
      if (code == BN_CLICKED) OnAutoDivisor();
      return TRUE;
    case FXD_KERNEL_LOAD: OnLoad(); return TRUE;
    case FXD_KERNEL_SAVE: OnSave(); return TRUE;
    default: break;
  }
  return CMaskedEffectDlg::OnCommand(wParam, lParam);
}

bool UserKernelDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer) {
  // The template is tested first, so the command is treated as a user kernel effect only for this
  // dialog's own template.
  return templateId == TEMPLATE &&
         EffectDialogModalAs<CUserKernelDlg, CUserKernelEffect>(command, answer);
}
