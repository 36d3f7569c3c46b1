/*
 * Keeps the property bar's size and face combos and the text tool's font in step, in both
 * directions. At idle time Refresh carries a changed tool state font into the combos; the apply
 * commands read the head of the instance list, write the tool state and then call
 * TextToolFontChanged. The size and index last shown are static, so all instances of a class share
 * them.
 */
#include "tools/settings/font_combos.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/controls/controls.h"
#include "tools/settings/pages/text_page.h"
#include "tools/settings/text_commands.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"
#include "ui/controls/combo_fit.h"
#include "ui/options/font_lists.h"

IMPLEMENT_DYNAMIC(CFontSizeCombo, CBarCombo)
IMPLEMENT_DYNAMIC(CFontFaceList, CBarCombo)

namespace {

constexpr int FACE_BYTES = 128;
constexpr size_t SIZE_CHARS = 8;

void ShowNumber(CFontSizeCombo* combo, int size) { combo->ShowValue(std::to_string(size).c_str()); }

bool AnyEdited() {
  bool edited = false;
  CFontSizeCombo::Instances::ForEach([&](CFontSizeCombo* combo) { edited |= combo->edited != 0; });
  return edited;
}

}  // namespace

// The point size.

void CFontSizeCombo::Fill() {
  FontFillSizeList(m_hWnd, 1);
  lastSize = GetToolState()->textSize;
  ShowNumber(this, lastSize);
  edited = 0;  // the filler's own selection
}

void CFontSizeCombo::Refresh() {
  if (m_hWnd == 0) return;
  const int size = GetToolState()->textSize;
  // Every instance is checked, not just this one, because BarComboSetNumberAll overwrites the
  // field in each shown combo and would wipe out a half-typed number.
  if (size != lastSize && !AnyEdited()) BarComboSetNumberAll(size);
}

std::string CFontSizeCombo::LastText() const { return std::to_string(lastSize); }
void CFontSizeCombo::ShowLast() { BarComboSetNumberAll(lastSize); }
void CFontSizeCombo::ShowLastAll() { BarComboSetNumberAll(lastSize); }

void BarComboSetNumberAll(int size) {
  CFontSizeCombo::ForEachShown([&](CFontSizeCombo* combo) { ShowNumber(combo, size); });
  CFontSizeCombo::lastSize = size;
}

// Uses at most the first 8 characters. Text without a leading number gives 0, which
// FontSizeApplyCommand then raises to the minimum.
int BarFontSizeRead(int* size) {
  CFontSizeCombo* head = CFontSizeCombo::Instances::Head();
  if (head == nullptr || head->m_hWnd == 0) return 0;
  *size = std::atoi(head->TakeChosenText().substr(0, SIZE_CHARS).c_str());
  return 1;
}

void FontSizeApplyCommand() {
  int size = 0;
  if (!BarFontSizeRead(&size)) return;
  size = std::clamp(size, FONT_SIZE_MIN, FONT_SIZE_MAX);
  // Shown before the comparison, so that a typed 5000 turns into 1024 in the field even when the
  // tool's size is 1024 already.
  BarComboSetNumberAll(size);
  ToolState* state = GetToolState();
  if (size == state->textSize) return;
  state->textSize = size;
  TextToolFontChanged();
}

// The face.

void CFontFaceList::Fill() {
  FontFillFaceList(m_hWnd, 1);
  ComboFitDroppedWidth(this);
  generation = g_propBarState.fontGeneration;
  const int at = FindStringExact(-1, GetToolState()->textFont.lfFaceName);
  SetCurSel(at);
  if (at >= 0) lastIndex = at;
}

void CFontFaceList::Refresh() {
  if (m_hWnd == 0) return;
  PropBarState& shared = g_propBarState;
  if (generation != shared.fontGeneration) {
    CString shown;
    if (GetCurSel() >= 0) GetLBText(GetCurSel(), shown);
    const std::string face = std::string(shown.GetString()).substr(0, FACE_BYTES - 1);
    FontFillFaceList(m_hWnd, 1);
    ComboFitDroppedWidth(this);
    if (shared.fontReselect) {
      // A face that is gone leaves the list without a selection and the font as it was.
      const int at = FindStringExact(-1, face.c_str());
      SetCurSel(at);
      if (at >= 0) {
        // BarFontFaceApply reads the entry from the head list, and `at` was found in this one, so
        // this list has to become the head first.
        Instances::MoveToHead(this);
        BarFontFaceApply(at);
        TextToolFontChanged();
      }
      // The flag is shared: the first list to refresh reselects the face for all, and later ones
      // just take over lastIndex.
      shared.fontReselect = 0;
    } else if (GetCurSel() != lastIndex) {
      SetCurSel(lastIndex);
    }
    generation = shared.fontGeneration;
    return;
  }
  const int at = FindStringExact(-1, GetToolState()->textFont.lfFaceName);
  if (at >= 0 && at != lastIndex) BarComboSelectAll(at);
  if (GetCurSel() != lastIndex) SetCurSel(lastIndex);
}

int CFontFaceList::Choose(int position) {
  if (position < 0) return 0;
  ToolShell().postFrameCommand(CMD_APPLY_FONT_FACE);
  return 1;
}

void BarComboSelectAll(int index) {
  CFontFaceList* head = CFontFaceList::Instances::Head();
  CString face;
  if (head && head->m_hWnd && index >= 0 && index < head->GetCount()) head->GetLBText(index, face);
  CFontFaceList::ForEachShown([&](CFontFaceList* list) {
    // An index of -1 clears the selection and also returns CB_ERR; the face is empty then, so no
    // text search follows.
    if (list->SetCurSel(index) == CB_ERR && !face.IsEmpty()) list->SelectString(-1, face);
  });
  CFontFaceList::lastIndex = index;
}

void BarFontFaceApply(int index) {
  CFontFaceList* head = CFontFaceList::Instances::Head();
  if (head == nullptr || head->m_hWnd == 0 || index < 0 || index >= head->GetCount()) return;
  CString face;
  head->GetLBText(index, face);
  ToolState* state = GetToolState();
  ToolStateSetFont(state, state->textFontData, face);
  BarComboSelectAll(index);
}

void FontFaceApplyCommand() {
  CFontFaceList* head = CFontFaceList::Instances::Head();
  if (head == nullptr || head->m_hWnd == 0 || head->GetCurSel() < 0) return;
  BarFontFaceApply(head->GetCurSel());
  TextToolFontChanged();
}

CBarItem* CreateFontSizeCombo() { return new (std::nothrow) CFontSizeCombo; }
CBarItem* CreateFontFaceList() { return new (std::nothrow) CFontFaceList; }
