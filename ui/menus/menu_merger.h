// The upgrade merge of a menu layout saved by an older version: the user's old menu (U), the
// old version's built-in menu (O) and the current one (N) give a result that starts from N and
// keeps what the user changed against O: added commands and pop-ups, added top-level pop-ups
// and removed items. Every menu it makes is its own and is destroyed before it returns.
#pragma once
#include "framework/core/archive.h"
#include "platform/base/types.h"

struct MenuMerger {
  int version = 0;  // of the user's saved stream

  // Reads the document menus of the three streams, merges them and appends the result to
  // `target`; `sawContextTags` is set when all three went on with their context menus. 0
  // (nothing read) when `target` is null or a scratch menu cannot be made; a damaged stream
  // raises after freeing what was read.
  int MergeMain(HMENU target, CArchive& oldSaved, CArchive& newBuiltIn, CArchive& oldBuiltIn,
                int* sawContextTags);
  // The same for the context menus, which the streams stand at, into `target`.
  int MergeContext(HMENU target, CArchive& oldSaved, CArchive& newBuiltIn, CArchive& oldBuiltIn);
  // Both: the three lists read, merged and appended to `target`; each list's context tag.
  int Merge(HMENU target, CArchive& oldSaved, CArchive& newBuiltIn, CArchive& oldBuiltIn,
            int* sawU, int* sawN, int* sawO) const;
  // The merge proper into the empty `r`.
  static void MergeThreeWay(HMENU u, HMENU n, HMENU o, HMENU r);
  // Carries the command ids of a menu of the saved version to the current version's.
  void RemapIds(HMENU menu) const;

  // `scratch` = `b` without what `a` has.
  static void Difference(HMENU a, HMENU b, HMENU scratch);
  static void Subtract(HMENU a, HMENU b);
  static void AppendItems(HMENU from, HMENU to);
  static void RemoveItems(HMENU list, HMENU from);
  // A copy of `popup` before the Window pop-up of `menu` or at its end; nothing into an empty
  // menu.
  static void InsertPopup(const char* title, HMENU popup, HMENU menu);
  static void KeepUserCommands(HMENU menu);
  // No separator first, last or after another one, in every pop-up.
  static void RemoveStraySeparators(HMENU menu);
};
