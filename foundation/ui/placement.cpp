/*
 * Keeps a linked list of registered modules and carries window places between the screen and their
 * settings files. Registering reads a module's saving flag and removal writes it back; the dialog
 * calls in between look up the record to learn which file to use. Saving scales pixels down to the
 * reference screen and writes one text, and restoring picks the fields out of that text and scales
 * them up again. The main window's place goes through the program's own settings and needs no
 * registered module.
 */
#include "foundation/ui/placement.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/ui/window_helpers.h"
#include "platform/base/codepage.h"
#include "platform/profile/profile.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace {

// Property-sheet and tab-control messages the placement asks a window.
constexpr UINT PSM_GETTABCONTROL = 0x474;
constexpr UINT TCM_GETCURSEL = 0x130B;

constexpr int REF_WIDTH = 640;
constexpr int REF_HEIGHT = 480;
constexpr int TITLE_BYTES = 40;
constexpr int VALUE_BYTES = 88;      // a stored value: at most 87 characters
constexpr int MAIN_TEXT_BYTES = 81;  // the main window's text: at most 80 characters
constexpr int MAIN_INSET = 20;

PlacementModule* g_modules = nullptr;

// A null text becomes an empty one, so the texts of a record are usable without a null test.
char* CopyText(LPCSTR text) {
  const size_t n = text ? std::strlen(text) : 0;
  auto* copy = static_cast<char*>(MemNew(n + 1));
  if (n) std::memcpy(copy, text, n);
  copy[n] = 0;
  return copy;
}

void PlacementFreeNode(PlacementModule* node) {
  MemDelete(node->file);
  MemDelete(node->section);
  MemDelete(node);
}

// The value stored under the key for an enabled module, or an empty text.
bool ReadValue(HINSTANCE module, LPCSTR key, char* value) {
  value[0] = 0;
  const PlacementModule* m = PlacementFindModule(module);
  if (m == nullptr || !m->enabled) return false;
  GetPrivateProfileStringA(PLACEMENT_SECTION, key, "", value, VALUE_BYTES, m->file);
  return value[0] != 0;
}

void IdKey(int templateId, char* key) { std::snprintf(key, 16, "%d", templateId); }

// A stored coordinate back on a screen of `screen` pixels: the position nearest 0 that stores
// the same value, so that saving a restored place stores it unchanged and the place never creeps.
int FromReference(int stored, int screen, int reference) {
  // Saving rounds towards zero, so the magnitude is rounded up here to undo it. Stored 100 on a
  // screen 1366 wide gives (136600 + 639) / 640 = 214, which saves as 214 * 640 / 1366 = 100
  // again; rounding down would give 213, which saves as 99. The product is formed in 64 bits and
  // clamped before it is narrowed to int.
  const long long value = stored;
  const long long magnitude = ((value < 0 ? -value : value) * screen + reference - 1) / reference;
  return int(std::clamp<long long>(value < 0 ? -magnitude : magnitude, INT_MIN, INT_MAX));
}

}  // namespace

void PlacementAddModule(HINSTANCE module, LPCSTR file, LPCSTR section) {
  if (PlacementFindModule(module)) return;
  auto* node = static_cast<PlacementModule*>(MemNew(sizeof(PlacementModule)));
  node->enabled = int(GetPrivateProfileIntA(section, PLACEMENT_ENABLED_KEY, 0, file));
  node->module = module;
  node->file = CopyText(file);
  node->section = CopyText(section);
  node->next = nullptr;
  // Walking the links instead of the nodes means an empty list needs no special case.
  PlacementModule** tail = &g_modules;
  while (*tail) tail = &(*tail)->next;
  *tail = node;
}

BOOL PlacementRemoveModule(HINSTANCE module, LPCSTR file, LPCSTR section) {
  for (PlacementModule** p = &g_modules; *p; p = &(*p)->next) {
    if ((*p)->module != module) continue;
    PlacementModule* node = *p;
    // The record is dropped even when this write fails; the caller learns of the failure from the
    // result alone.
    const BOOL written =
        WritePrivateProfileStringA(section, PLACEMENT_ENABLED_KEY, node->enabled ? "1" : "0", file);
    *p = node->next;
    PlacementFreeNode(node);
    return written;
  }
  return 0;
}

int PlacementEnable(HINSTANCE module, int on) {
  PlacementModule* m = PlacementFindModule(module);
  if (m == nullptr) return 0;
  // This changes the record only; the settings file gets the flag in PlacementRemoveModule.
  m->enabled = on;
  return 1;
}

int PlacementIsEnabled(HINSTANCE module) {
  const PlacementModule* m = PlacementFindModule(module);
  return m ? m->enabled : 0;
}

PlacementModule* PlacementFindModule(HINSTANCE module) {
  for (PlacementModule* m = g_modules; m; m = m->next)
    if (m->module == module) return m;
  return nullptr;
}

BOOL DlgSavePlacement(HINSTANCE module, HWND window, int templateId) {
  char key[16];
  IdKey(templateId, key);
  return DlgSavePlacementText(module, window, key);
}

BOOL DlgSavePlacementText(HINSTANCE module, HWND window, LPCSTR key) {
  const PlacementModule* m = PlacementFindModule(module);
  if (m == nullptr) return 0;
  RECT r;
  GetWindowRect(window, &r);
  const int x = r.left * REF_WIDTH / GetSystemMetrics(SM_CXSCREEN);
  const int y = r.top * REF_HEIGHT / GetSystemMetrics(SM_CYSCREEN);
  const auto tab = static_cast<HWND>(SendMessageA(window, PSM_GETTABCONTROL, 0, 0));
  const int page = tab ? int(SendMessageA(tab, TCM_GETCURSEL, 0, 0)) : -1;
  char title[TITLE_BYTES];
  GetWindowTextA(window, title, TITLE_BYTES);
  // Each number takes at most 11 characters and its semicolon, and TITLE_BYTES includes the
  // terminator. The title comes last so that a semicolon in it cannot shift the numeric fields.
  char value[3 * 12 + TITLE_BYTES];
  std::snprintf(value, sizeof value, "%d;%d;%d;%s", x, y, page, title);
  return WritePrivateProfileStringA(PLACEMENT_SECTION, key, value, m->file);
}

int DlgRestorePlacement(HINSTANCE module, HWND window, int templateId) {
  char key[16];
  IdKey(templateId, key);
  return DlgRestorePlacementText(module, window, key);
}

int DlgRestorePlacementText(HINSTANCE module, HWND window, LPCSTR key) {
  char value[VALUE_BYTES], copy[VALUE_BYTES];
  if (!ReadValue(module, key, value)) {
    WndCenterOnParent(window);
    return 0;
  }
  // PlacementField cuts the text it reads, so each coordinate needs its own copy. After field 0 of
  // "10;20;1;Name" is read, value holds just "10", and asking it for field 1 would give 0.
  std::memcpy(copy, value, VALUE_BYTES);
  const int x = FromReference(PlacementField(value, 0), GetSystemMetrics(SM_CXSCREEN), REF_WIDTH);
  const int y = FromReference(PlacementField(copy, 1), GetSystemMetrics(SM_CYSCREEN), REF_HEIGHT);
  SetWindowPos(window, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return 1;
}

int DlgGetSavedPage(HINSTANCE module, int templateId) {
  char key[16];
  IdKey(templateId, key);
  return DlgGetSavedPageText(module, key);
}

int DlgGetSavedPageText(HINSTANCE module, LPCSTR key) {
  const PlacementModule* m = PlacementFindModule(module);
  if (m == nullptr) return 0;
  // The saving flag is not consulted here, so a stored page is answered even while restoring is
  // off.
  char value[VALUE_BYTES];
  GetPrivateProfileStringA(PLACEMENT_SECTION, key, "", value, VALUE_BYTES, m->file);
  return value[0] ? PlacementField(value, 2) : -1;
}

// Modifies the text: for n = 1, "12;34;-1;Name" is cut after "34" and answers 34. A field without
// digits gives 0 as well, so callers cannot tell it from a stored 0.
int PlacementField(LPSTR text, int n) {
  char* field = text;
  for (int i = 0; i < n; ++i) {
    char* semicolon = std::strchr(field, ';');
    if (semicolon == nullptr) return 0;
    field = semicolon + 1;
  }
  if (char* end = std::strchr(field, ';')) *end = 0;
  return std::atoi(field);
}

BOOL IniSaveMainPlacement(const MainPlacement* p) {
  char text[6 * 12];
  std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d,%d", p->left, p->top, p->width, p->height,
                p->maximised ? 1 : 0, p->secondFlag ? 1 : 0);
  if (!IniSetString(ResLoadString(PLACEMENT_STR_MAIN_SECTION),
                    ResLoadString(PLACEMENT_STR_MAIN_KEY), text))
    return FALSE;
  // The earlier runs' entry has served once.
  IniSetString(ResLoadString(PLACEMENT_STR_OLD_MAIN_SECTION), ResLoadString(PLACEMENT_STR_MAIN_KEY),
               nullptr);
  return TRUE;
}

void IniLoadMainPlacement(MainPlacement* p) {
  char text[MAIN_TEXT_BYTES];
  IniGetString(ResLoadString(PLACEMENT_STR_MAIN_SECTION), ResLoadString(PLACEMENT_STR_MAIN_KEY),
               "", text, sizeof text);
  if (text[0] == 0)
    IniGetString(ResLoadString(PLACEMENT_STR_OLD_MAIN_SECTION),
                 ResLoadString(PLACEMENT_STR_MAIN_KEY), PLACEMENT_MAIN_DEFAULT, text, sizeof text);
  int v[6] = {0, 0, 0, 0, 0, 0};
  int used = 0;
  // %n is not counted in the 6 and is reached only after all six numbers, so the test of
  // text[used] rejects trailing characters. The default text matches no number, which leaves the
  // zeros in v and leads to the inset rectangle below.
  const bool read = std::sscanf(text, "%d,%d,%d,%d,%d,%d%n", &v[0], &v[1], &v[2], &v[3], &v[4],
                                &v[5], &used) == 6 && text[used] == 0;
  *p = {v[0], v[1], v[2], v[3], v[4] == 1, v[5] == 1};
  const int sx = GetSystemMetrics(SM_CXSCREEN), sy = GetSystemMetrics(SM_CYSCREEN);
  const bool offScreen = p->left > sx || p->left + p->width < 0 || p->top > sy ||
                         p->top + p->height < 0;
  // Only the rectangle is replaced; the flags keep what was parsed. A 1920 x 1080 screen gives
  // 1880 x 1040 at (20, 20).
  if (!read || offScreen) {
    p->left = p->top = MAIN_INSET;
    p->width = sx - 2 * MAIN_INSET;
    p->height = sy - 2 * MAIN_INSET;
  }
}
