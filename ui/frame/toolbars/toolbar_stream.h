// The toolbar records of the layout streams: a description read from a toolbar record of any of
// the four layout versions or written from a toolbar in the current one, the button sets, and
// one stored item read back with its command carried over from the stream's version. Reading
// raises the archive's exceptions where the stream is short or damaged: every count is held to
// what the bytes left can hold, and an item that cannot be made ends the reading, since its data
// cannot be stepped over.
#pragma once
#include "framework/core/archive.h"
#include "ui/frame/toolbars/toolbar_desc.h"

// The most toolbars a stream may hold, items a set, ids a description.
inline constexpr int TOOLBAR_COUNT_MAX = 1024;
inline constexpr int BAR_ITEM_COUNT_MAX = 4096;
inline constexpr int BAR_ID_COUNT_MAX = 65536;
inline constexpr int TOOLBAR_MARGIN_MAX = 10;  // pixels; a stream's margin beyond is not taken

// A count of the stream (i32), raising endOfFile when it is negative, above `limit` or more than
// the bytes left hold at `minBytes` each.
int ReadBoundedCount(CArchive& ar, int limit, int minBytes);

// A toolbar record of the stream's version (g_layoutVersion) into `desc`, reset first: its
// fields, then its sets (a fixed record of an older version has its sets read and dropped).
bool ToolbarDescRead(CArchive& ar, CToolbarDesc* desc);
void ToolbarDescReadFields(CArchive& ar, CToolbarDesc* desc);
void ToolbarDescReadSets(CArchive& ar, CToolbarDesc* desc);
// The toolbar margin and the floating-caption flag of streams after version 5, kept unless
// `ignore`.
void ToolbarStreamReadGlobals(CArchive& ar, int ignore);
// One stored item into the set `key` of `desc`: its command translated from the stream's
// version, its data read (into the pair of the data id when the translation names one, which is
// then made afresh for the current command). Null when the item is dropped: a command gone with
// its data read, or a second separator in a row. Raises when no item can be made for it.
CBarItem* BarItemRead(CToolbarDesc* desc, int key, CArchive& ar);
// The command of the horizontal twin, then each twin's data in the current form.
void BarItemWrite(CArchive& ar, CBarItem* item);
// The sets in ascending key order: with `multiSet` their count, then each key, item count and
// items; without it the item count and items of the set of key 0 (none: 0).
void ButtonSetsWrite(CArchive& ar, const CButtonMap& sets, bool multiSet);
// The toolbar's record in the current version, from its window: placement as it is now, the
// remembered docked rectangle while it floats.
void ToolbarRecordWrite(CArchive& ar, CAppToolbar* bar);
// The description as a toolbar record of version 5, the form of the oldest built-in layout:
// its fields, the button size as the largest of the three size codes it holds, and each set's items as
// bare command ids.
void ToolbarRecordWriteV5(CArchive& ar, const CToolbarDesc& desc);
// The first description of `descs` with the toolbar id, else null.
CToolbarDesc* ToolbarDescFind(const std::vector<CToolbarDesc*>& descs, int barId);
