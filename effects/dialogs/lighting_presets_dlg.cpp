// The lighting dialog's preset handlers over the preset file.
#include <strings.h>

#include <cstdio>

#include "effects/dialogs/lighting_dlg.h"
#include "effects/dialogs/preset_name_dlg.h"
#include "effects/engine/fx_presets.h"
#include "effects/lighting_effects.h"
#include "foundation/res_string.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/msgbox.h"
#include "platform/user/timer.h"

namespace {

constexpr UINT STR_DELETE_CAPTION = 7790;
constexpr UINT STR_DELETE_ASK = 7791;
constexpr UINT STR_DELETE_REFUSED = 7792;
constexpr UINT STR_SAVE_CAPTION = 7793;
constexpr UINT STR_SAVE_ASK = 7794;
constexpr UINT STR_SAVE_REFUSED = 7795;

// A message of string `text` formatted with the name, under string `caption`: the answer.
int Say(HWND owner, UINT text, UINT caption, const std::string& name, UINT buttons) {
  // The resource string serves as the format, so it may hold one %s for the name and no other
  // conversion. A result longer than 255 characters is cut, not overrun.
  char message[256];
  std::snprintf(message, sizeof message, ResLoadString(text), name.c_str());
  return ::MessageBoxA(owner, message, ResLoadString(caption), buttons | MB_ICONEXCLAMATION);
}

LRESULT Presets(HWND dialog, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return ::SendMessageA(::GetDlgItem(dialog, FXD_LIGHT_PRESETS), message, wParam, lParam);
}

}  // namespace

// Appends each stored name to the combo box and tells the caller whether the last-used preset is
// among them, compared without regard to case. It does not empty the list first, so a second call
// would list the names twice.
bool CEffectDlg12115::FillPresetList() {
  const std::string last = ResLoadString(FX_STR_PRESET_LAST_USED);
  const std::string def = ResLoadString(FX_STR_PRESET_DEFAULT);
  bool lastStored = false;
  for (const std::string& name : FxPresetList()) {
    Presets(m_hWnd, CB_ADDSTRING, 0, LPARAM(name.c_str()));
    lastStored = lastStored || strcasecmp(name.c_str(), last.c_str()) == 0;
  }
  // CB_SELECTSTRING matches by prefix and ignores case; when nothing matches, the selection stays
  // as it was.
  Presets(m_hWnd, CB_SELECTSTRING, WPARAM(-1), LPARAM(def.c_str()));
  return lastStored;
}

void CEffectDlg12115::LoadPreset() {
  ::KillTimer(m_hWnd, FXD_TIMER);
  const int selected = int(Presets(m_hWnd, CB_GETCURSEL));
  char name[FX_PRESET_NAME_MAX + 2] = {};
  // A picked entry is read from the list itself, because during a selection change the edit field
  // can still show the previous text. With no selection, or an entry longer than the buffer
  // allows, the field's text is taken, cut to fit.
  if (selected >= 0 && Presets(m_hWnd, CB_GETLBTEXTLEN, WPARAM(selected)) <= FX_PRESET_NAME_MAX)
    Presets(m_hWnd, CB_GETLBTEXT, WPARAM(selected), LPARAM(name));
  else
    ::GetDlgItemTextA(m_hWnd, FXD_LIGHT_PRESETS, name, sizeof name);
  presetName = name;
  // This call still works on the outgoing lights, so it has to come before the load overwrites
  // them; the second call works on the new ones, once lightPixel has been recomputed.
  DrawAllHandles();
  FxPresetLoad(name, Grey(), lighting->elements, &lighting->elementCount, &lighting->shared);
  FxBumpMapFree(bumpMap);
  bumpMap = nullptr;
  // The new preset may hold fewer lights: with light 4 current and 2 lights loaded, the current
  // one becomes 1, the last.
  if (currentLight >= lighting->elementCount) currentLight = lighting->elementCount - 1;
  lightPixel = PixelOf(currentLight);
  DrawAllHandles();
  UpdateData(FALSE);
  RepaintButtons();
  ::PostMessageA(m_hWnd, WM_COMMAND, FXD_PREVIEW_1, 0);
}

INT_PTR CEffectDlg12115::AskName(std::string* name) {
  CPresetNameDlg prompt(FXD_PRESET_PROMPT, FXD_PRESET_NAME, name, FX_PRESET_NAME_MAX, this);
  return prompt.DoModal();
}

void CEffectDlg12115::SavePresetAs() {
  const std::string old = presetName;
  std::string name;
  if (AskName(&name) != IDOK) return;
  // Undoes the name change on a refusal, a declined overwrite or a failed write, so that the field
  // and presetName agree again.
  auto putBack = [&] {
    presetName = old;
    ::SetDlgItemTextA(m_hWnd, FXD_LIGHT_PRESETS, old.c_str());
  };
  // The two reserved names and names the file cannot hold are refused before anything is
  // written.
  if (!FxPresetNameValid(name.c_str()) || FxPresetReserved(name.c_str())) {
    Say(m_hWnd, STR_SAVE_REFUSED, STR_SAVE_CAPTION, name, MB_OK);
    putBack();
    return;
  }
  const bool listed = Presets(m_hWnd, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name.c_str())) >= 0;
  if (listed && Say(m_hWnd, STR_SAVE_ASK, STR_SAVE_CAPTION, name, MB_OKCANCEL) != IDOK) {
    putBack();
    return;
  }
  // The controls' values are fetched before the write, so that edits not yet taken over are saved
  // too.
  UpdateData(TRUE);
  if (FxPresetSave(name.c_str(), lighting->elements, lighting->elementCount, lighting->shared) !=
      FX_PRESET_DONE) {
    putBack();
    return;
  }
  // An overwritten preset already has its entry; adding it again would list it twice.
  if (!listed) Presets(m_hWnd, CB_ADDSTRING, 0, LPARAM(name.c_str()));
  // The position is looked up, not assumed, since a sorted combo box may insert the name anywhere.
  Presets(m_hWnd, CB_SETCURSEL,
          WPARAM(Presets(m_hWnd, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name.c_str()))));
  presetName = name;
}

void CEffectDlg12115::DeletePreset() {
  char text[FX_PRESET_NAME_MAX + 2] = {};
  ::GetDlgItemTextA(m_hWnd, FXD_LIGHT_PRESETS, text, sizeof text);
  presetName = text;
  if (FxPresetReserved(text)) {
    Say(m_hWnd, STR_DELETE_REFUSED, STR_DELETE_CAPTION, presetName, MB_OK);
    return;
  }
  if (Say(m_hWnd, STR_DELETE_ASK, STR_DELETE_CAPTION, presetName, MB_OKCANCEL) != IDOK) return;
  // The list changes only after the file has, so a failed deletion leaves the entry on show.
  if (FxPresetDelete(text) != FX_PRESET_DONE) return;
  const LRESULT entry = Presets(m_hWnd, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text));
  if (entry >= 0) Presets(m_hWnd, CB_DELETESTRING, WPARAM(entry));
  presetName.clear();
  Presets(m_hWnd, CB_SETCURSEL, WPARAM(-1));
  ::SetDlgItemTextA(m_hWnd, FXD_LIGHT_PRESETS, "");
}

void CEffectDlg12115::SaveLastUsed() {
  FxPresetSaveLast(lighting->elements, lighting->elementCount, lighting->shared);
}
