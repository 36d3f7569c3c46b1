#include "ui/menus/ui_manager.h"

#include <vector>

#include "foundation/res_string.h"
#include "framework/doc/frame.h"
#include "framework/thread/thread.h"
#include "platform/backend/keys.h"
#include "platform/user/accel.h"
#include "platform/user/menu.h"

namespace {

CUIManager* g_manager = nullptr;

constexpr UINT STR_KEY_CTRL = 34406;   // ID_STR_KEY_CTRL
constexpr UINT STR_KEY_ALT = 34407;    // ID_STR_KEY_ALT
constexpr UINT STR_KEY_SHIFT = 34408;  // ID_STR_KEY_SHIFT

}  // namespace

CMenuManager::~CMenuManager() {
  for (HMENU menu : m_roleMenus)
    if (menu) DestroyMenu(menu);
}

CUIManager* GetUIManager() { return g_manager; }
void UiSetManager(CUIManager* manager) { g_manager = manager; }

void UiSetDocTemplate(CDocTemplate* tmpl) {
  if (g_manager && g_manager->m_template == nullptr) g_manager->SetDocTemplate(tmpl);
}

int MenuLayoutLoad(int, int) { return 1; }
int MenuLayoutSave() { return 1; }
CMenu* UiGetContextMenu(UINT) { return nullptr; }
const UiCommandEntry* GetCommandEntry(UINT) { return nullptr; }

namespace {

// A key's name: letters and digits as themselves, the function keys by their number; other
// keys have none yet.
CString KeyName(UINT key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return CString(char(key), 1);
  if (key >= VK_F1 && key <= VK_F12) {
    CString name;
    name.Format("F%u", key - VK_F1 + 1);
    return name;
  }
  return CString();
}

// The text of one accelerator entry: the modifiers, then the key; empty for a key without a
// name.
void AccelText(const ACCEL& entry, CString* out) {
  BYTE modifiers = entry.fVirt;
  UINT key = entry.key;
  if (!(modifiers & FVIRTKEY)) {
    // A character: a control code is Ctrl with its letter, a capital Shift with it.
    if (key >= 1 && key <= 26) {
      modifiers |= FCONTROL;
      key += 'A' - 1;
    } else if (key >= 'A' && key <= 'Z') {
      modifiers |= FSHIFT;
    } else if (key >= 'a' && key <= 'z') {
      key -= 'a' - 'A';
    }
  }
  const CString name = KeyName(key);
  out->Empty();
  if (name.IsEmpty()) return;
  static constexpr struct {
    BYTE bit;
    UINT text;
  } MODIFIERS[] = {{FCONTROL, STR_KEY_CTRL}, {FALT, STR_KEY_ALT}, {FSHIFT, STR_KEY_SHIFT}};
  for (const auto& m : MODIFIERS)
    if (modifiers & m.bit) {
      *out += ResLoadString(m.text);
      *out += "+";
    }
  *out += name;
}

}  // namespace

void UiGetShortcutText(UINT command, CString* out) {
  out->Empty();
  CWnd* main = AfxGetMainWnd();
  if (command == 0 || main == nullptr || !main->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return;
  // The active document window's keys, else the main frame's own.
  const HACCEL table = static_cast<CFrameWnd*>(main)->GetActiveFrame()->GetDefaultAccelerator();
  const int count = table ? CopyAcceleratorTableA(table, nullptr, 0) : 0;
  if (count <= 0) return;
  std::vector<ACCEL> entries(static_cast<size_t>(count));
  CopyAcceleratorTableA(table, entries.data(), count);
  for (const ACCEL& entry : entries)
    if (entry.cmd == command) {
      AccelText(entry, out);
      if (!out->IsEmpty()) return;
    }
}
