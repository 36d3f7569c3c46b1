/*
 * Fills the layout and paper combos and keeps one module-wide table pairing each layout's name
 * with its id. LayoutListFill empties the combo and the table together and adds to both in step,
 * so that a combo index can be used with LayoutListEntry. The next fill overwrites the entries, so
 * a pointer to one should not be held across it.
 */
#include "print/ui/layout_lists.h"


#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/queue.h"
#include "print/layout_grid.h"
#include "print/paper_store.h"

namespace {

constexpr int kTableEntries = 256;

struct LayoutTable {
  LayoutEntry entries[kTableEntries];
  int count;
  HWND combo;
};
LayoutTable g_table;

void Add(const char* name, int32_t id) {
  // A layout past the 256th goes into neither the table nor the combo, which keeps their counts
  // equal.
  if (g_table.count >= kTableEntries) return;
  LayoutEntry& e = g_table.entries[g_table.count++];
  lstrcpynA(e.name, name, sizeof e.name);
  e.id = id;
  SendMessageA(g_table.combo, CB_ADDSTRING, 0, LPARAM(e.name));
}

int AddCustom(void*, const char* name) {
  // The count is read before Add raises it: the first stored grid, just after the built-in ones,
  // gets PRN_LAYOUT_CUSTOM itself, the next one more.
  Add(name, PRN_LAYOUT_CUSTOM - PRN_LAYOUT_BUILT_IN + g_table.count);
  return 1;
}

int AddPaper(void* combo, const char* name) {
  SendMessageA(HWND(reinterpret_cast<uintptr_t>(combo)), CB_ADDSTRING, 0, LPARAM(name));
  return 1;
}

}  // namespace

int LayoutListFill(PrintJob* job, HWND combo) {
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  g_table.count = 0;
  g_table.combo = combo;
  const BuiltInLayout* builtIn = LayoutBuiltIns();
  for (int i = 0; i < PRN_LAYOUT_BUILT_IN; ++i) Add(ResLoadString(builtIn[i].name), builtIn[i].kind);
  CustomLayoutEnum(job, nullptr, AddCustom);
  return g_table.count;
}

const LayoutEntry* LayoutListEntry(int index) {
  return index >= 0 && index < g_table.count ? &g_table.entries[index] : nullptr;
}

int PaperListFill(PrintJob* job, HWND dialog, int comboId) {
  const HWND combo = GetDlgItem(dialog, comboId);
  return PaperEnum(job, reinterpret_cast<void*>(uintptr_t(combo)), AddPaper);
}
