/*
 * Carries a user's menu changes over to a new built-in menu by a three-way comparison. Merge reads
 * the three streams into scratch menus, brings the ids of the two old ones up to date, builds the
 * result in a fourth menu, tidies it and copies it to the target. Commands are matched by id and
 * pop-ups by title, so the ids must be remapped before anything is compared. Differences are built
 * by copying one menu and subtracting another, then appended to the result or removed from it.
 */
#include "ui/menus/menu_merger.h"

#include "foundation/res_string.h"
#include "platform/user/menu.h"
#include "ui/menus/menu_layout.h"
#include "ui/menus/menu_ops.h"
#include "ui/menus/menu_stream.h"
#include "ui/menus/menu_text.h"
#include "ui/menus/ui_manager.h"
#include "ui/menus/ui_record.h"
#include "ui/menus/user_commands.h"

namespace {

CString Cleaned(const CString& text) {
  CString clean = text;
  MenuTextClean(&clean, MENU_CLEAN_MNEMONIC | MENU_CLEAN_TAB);
  return clean;
}

CString CutAtTab(const CString& text) {
  CString cut = text;
  MenuTextClean(&cut, MENU_CLEAN_TAB);
  return cut;
}

// The submenu test keeps pop-ups out; an item that is no pop-up and has id 0 counts as a
// separator.
bool IsSeparator(HMENU menu, int position) {
  return GetSubMenu(menu, position) == 0 && GetMenuItemID(menu, position) == 0;
}

HMENU Find(HMENU menu, const CString& name) {
  CString text;
  return MenuFindPopup(menu, name, &text, 0);
}

// The scratch menus of one merge (U, N, O and the result), destroyed whatever happens. The
// three that were read give back the user-command references reading took; the result's go
// with its copy.
struct Scratch {
  HMENU menus[4] = {};
  // After a failure the remaining handles are still 0, and the destructor passes over them.
  bool Make() {
    for (HMENU& menu : menus)
      if ((menu = CreateMenu()) == 0) return false;
    return true;
  }
  ~Scratch() {
    for (int i = 0; i < 4; ++i) {
      if (menus[i] == 0) continue;
      // The release must come before DestroyMenu, since the command ids are read from the menu.
      if (i < 3) UiReleaseMenuUserCommands(menus[i]);
      DestroyMenu(menus[i]);
    }
  }
};

// Subtracts `sub` from the pop-up of `b` with the same name; a matched pop-up left empty holds
// no difference and goes too, so that a nested pop-up both sides have is neither added twice
// nor removed by the merge.
void SubtractPopup(HMENU sub, const CString& name, HMENU b) {
  // Handles the first pop-up of that name and stops, so deleting it does not upset the loop's
  // position.
  for (int j = 0; j < GetMenuItemCount(b); ++j) {
    const HMENU other = GetSubMenu(b, j);
    if (other == 0 || Cleaned(MenuItemText(b, j)) != name) continue;
    MenuMerger::Subtract(sub, other);
    if (GetMenuItemCount(other) == 0) DeleteMenu(b, (UINT)j, MF_BYPOSITION);
    return;
  }
}

}  // namespace

int MenuMerger::MergeMain(HMENU target, CArchive& oldSaved, CArchive& newBuiltIn,
                          CArchive& oldBuiltIn, int* sawContextTags) {
  int sawU = 0, sawN = 0, sawO = 0;
  const int merged = Merge(target, oldSaved, newBuiltIn, oldBuiltIn, &sawU, &sawN, &sawO);
  // When the merge fails the caller's flag is left as it was.
  if (merged && sawContextTags) *sawContextTags = sawU && sawN && sawO ? 1 : 0;
  return merged;
}

int MenuMerger::MergeContext(HMENU target, CArchive& oldSaved, CArchive& newBuiltIn,
                             CArchive& oldBuiltIn) {
  // The target is emptied before the result is copied in, whereas MergeMain appends to what is
  // already there.
  if (target) MenuClear(target);
  return Merge(target, oldSaved, newBuiltIn, oldBuiltIn, nullptr, nullptr, nullptr);
}

int MenuMerger::Merge(HMENU target, CArchive& oldSaved, CArchive& newBuiltIn, CArchive& oldBuiltIn,
                      int* sawU, int* sawN, int* sawO) const {
  Scratch scratch;
  if (target == 0 || !scratch.Make()) return 0;
  const auto [u, n, o, r] = scratch.menus;
  MenuRead(oldSaved, u, sawU);
  MenuRead(newBuiltIn, n, sawN);
  MenuRead(oldBuiltIn, o, sawO);
  // The new built-in menu already uses current ids, so just the two old menus are remapped.
  RemapIds(u);
  RemapIds(o);
  MergeThreeWay(u, n, o, r);
  // Takes the result's own references while the three read menus still hold theirs; the scratch
  // destructor gives those back on return.
  KeepUserCommands(r);
  RemoveStraySeparators(r);
  MenuCopyItems(r, target);
  return 1;
}

// Example for one pop-up: O has 1, 2, 3, U has 1, 3, 9 and N has 1, 2, 3, 4. The first pass finds
// that 9 was added and appends it after a separator; the last finds that 2 was removed and deletes
// it, leaving 1, 3, 4, separator, 9.
void MenuMerger::MergeThreeWay(HMENU u, HMENU n, HMENU o, HMENU r) {
  const HMENU t = CreateMenu();
  MenuCopyItems(n, r);
  // Top-level pop-ups of the user's own.
  for (int i = 0; i < GetMenuItemCount(u); ++i) {
    const HMENU popup = GetSubMenu(u, i);
    const CString title = MenuItemText(u, i);
    if (popup && Find(o, Cleaned(title)) == 0) InsertPopup(title, popup, r);
  }
  for (int pass = 0; pass < 3; ++pass) {
    for (int i = 0; i < GetMenuItemCount(o); ++i) {
      const HMENU p = GetSubMenu(o, i);
      if (p == 0) continue;
      const CString name = Cleaned(MenuItemText(o, i));
      // A pop-up absent from the user's menu leaves t empty in all passes, so nothing is added to
      // or removed from the result's pop-up.
      const HMENU user = Find(u, name);
      const HMENU result = Find(r, name);
      if (pass == 0) {
        // What the user added to a pop-up the new version has.
        if (user) Difference(p, user, t);
        if (result) AppendItems(t, result);
      } else if (pass == 1 && result == 0 && user) {
        // A pop-up the new version dropped comes back with the user's additions only.
        Difference(p, user, t);
        RemoveStraySeparators(t);
        if (GetMenuItemCount(t) > 0) InsertPopup(name, t, r);
      } else if (pass == 2) {
        // What the user removed.
        if (user) Difference(user, p, t);
        if (result) RemoveItems(t, result);
      }
      // Difference copies into t without clearing it, so t must be empty again before the next
      // pop-up.
      MenuClear(t);
    }
  }
  DestroyMenu(t);
}

void MenuMerger::RemapIds(HMENU menu) const {
  const CUIManager* ui = GetUIManager();
  if (ui == nullptr || menu == 0) return;
  const int layer = MenuLayoutLayerOf(version);
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      RemapIds(sub);
      continue;
    }
    const UINT id = GetMenuItemID(menu, i);
    UINT newId = 0;
    // A false return keeps the item as it is; true with a new id of 0 means the command is
    // dropped.
    if (id == 0 || !ui->UiRemapId(layer, id, &newId)) continue;
    const CString text = CutAtTab(MenuItemText(menu, i));
    RemoveMenu(menu, (UINT)i, MF_BYPOSITION);
    // The replacement goes into the same slot. Without one the later items move up, so the index
    // steps back to avoid skipping the next.
    if (newId != 0) InsertMenuA(menu, (UINT)i, MF_BYPOSITION | MF_STRING, newId, text);
    else --i;
  }
}

void MenuMerger::Difference(HMENU a, HMENU b, HMENU scratch) {
  if (scratch == 0) return;
  MenuCopyItems(b, scratch);
  Subtract(a, scratch);
}

// Separators in a are passed over, so those in b remain; the callers skip or strip them
// afterwards.
void MenuMerger::Subtract(HMENU a, HMENU b) {
  for (int i = 0; i < GetMenuItemCount(a); ++i) {
    if (IsSeparator(a, i)) continue;
    if (HMENU sub = GetSubMenu(a, i)) {
      SubtractPopup(sub, Cleaned(MenuItemText(a, i)), b);
      continue;
    }
    MenuReplaceCommand(2, b, GetMenuItemID(a, i), 0, nullptr, nullptr);
  }
}

void MenuMerger::AppendItems(HMENU from, HMENU to) {
  bool first = true;
  for (int i = 0; i < GetMenuItemCount(from); ++i) {
    if (IsSeparator(from, i)) continue;
    // One separator sets off the whole added group: appending separator, 7, separator, 8 to a menu
    // holding 1 gives 1, separator, 7, 8.
    if (first) AppendMenuA(to, MF_SEPARATOR, 0, nullptr);
    first = false;
    const CString text = MenuItemText(from, i);
    if (HMENU sub = GetSubMenu(from, i)) MenuInsertPopupCopy(text, sub, to, -1);
    else AppendMenuA(to, MF_STRING, GetMenuItemID(from, i), text);
  }
}

void MenuMerger::RemoveItems(HMENU list, HMENU from) {
  for (int i = 0; i < GetMenuItemCount(list); ++i) {
    if (IsSeparator(list, i)) continue;
    if (GetSubMenu(list, i) == 0) {
      DeleteMenu(from, GetMenuItemID(list, i), MF_BYCOMMAND);
      continue;
    }
    const CString title = CutAtTab(MenuItemText(list, i));
    // Stepping j back after a deletion rechecks the slot into which the next item has moved.
    for (int j = 0; j < GetMenuItemCount(from); ++j)
      if (CutAtTab(MenuItemText(from, j)) == title) DeleteMenu(from, (UINT)j--, MF_BYPOSITION);
  }
}

void MenuMerger::InsertPopup(const char* title, HMENU popup, HMENU menu) {
  const int count = GetMenuItemCount(menu);
  if (count <= 0) return;
  const CString window = Cleaned(ResLoadString(MENU_STR_WINDOW));
  // Stays -1 without a Window pop-up, which puts the copy at the end; in File, Edit, Window, Help
  // the position is 2.
  int position = -1;
  for (int i = 0; i < count && position < 0; ++i)
    if (GetSubMenu(menu, i) && Cleaned(MenuItemText(menu, i)) == window) position = i;
  MenuInsertPopupCopy(title, popup, menu, position);
}

void MenuMerger::KeepUserCommands(HMENU menu) {
  UserCommandTable* table = UiGetUserCommands();
  MenuForEachCommand(menu, [&](UINT id) {
    if (table && table->IsUserCommand(id))
      table->GetCommandId(table->GetProviderName(id), table->GetParameter(id));
  });
}

void MenuMerger::RemoveStraySeparators(HMENU menu) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      RemoveStraySeparators(sub);
      continue;
    }
    const int count = GetMenuItemCount(menu);
    if (!IsSeparator(menu, i)) continue;
    // From a run of separators the last survives: separator, 1, separator, separator, 2, separator
    // ends as 1, separator, 2. The test for the last position comes before the look at i + 1, and
    // i steps back because the items after a removed one move up.
    if (i == 0 || i == count - 1 || IsSeparator(menu, i + 1)) RemoveMenu(menu, (UINT)i--, MF_BYPOSITION);
  }
}
