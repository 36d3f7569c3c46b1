// The item lists of the menu layout stream: a live menu written into an archive, and an
// archive's items appended to a menu. Records are tagged 11; a list ends at the first other
// tag (13, or 15 where the context menus follow); a pop-up's list is followed by its own 13.
#pragma once
#include <cstdint>

#include "framework/core/archive.h"
#include "platform/base/types.h"
#include "platform/rc/layout_stream.h"

inline constexpr uint16_t MENU_TAG_ITEM = 11;
inline constexpr uint16_t MENU_TAG_END = 13;
inline constexpr uint16_t MENU_TAG_CONTEXT = 15;
inline constexpr uint32_t MENU_USER_COMMAND_ID = 0xFFFFFFFF;
// The markers that stand for a separator and for a pop-up without items.
inline constexpr UINT MENU_STR_SEPARATOR_MARKER = RC_LAYOUT_SEPARATOR_STRING;
inline constexpr UINT MENU_STR_EMPTY_MARKER = RC_LAYOUT_EMPTY_STRING;
// Limits of what a stream may hold: longer texts, deeper pop-ups or a pop-up that cannot be
// made mark the stream damaged.
inline constexpr UINT MENU_STREAM_MAX_TEXT = 255;
inline constexpr int MENU_STREAM_MAX_DEPTH = 16;
// The built-in menu whose texts the first entry of a framework range takes.
inline constexpr UINT MENU_DEFAULT_RESOURCE = 10221;

// Loads the two markers from the resource module; every restore does, before reading.
void MenuLoadMarkers();
const char* MenuSeparatorMarker();
const char* MenuEmptyMarker();

// Writes the item list of `menu` (nothing for a null menu): the size buttons and the system
// menu of a maximised document window, the window list and the framework's range entries
// after the first are left out, a separator right before the window list too. A user command
// is written by its parameter and provider; writing changes no reference of the table.
void MenuWrite(HMENU menu, CArchive& ar);
// Appends the items of a list to `menu` (nothing is read for a null menu) with their shortcut
// texts, through the command database's index, which the caller builds. A user command takes
// the id this run's table gives it. `sawContextTag`, when given, is set when the list ended
// at tag 15. A damaged list raises CArchiveException, leaving what was appended so far: the
// caller reads into a scratch menu.
void MenuRead(CArchive& ar, HMENU menu, int* sawContextTag = nullptr);

// The text of command `id` in the built-in menu, cut at the tab, at most 99 characters;
// empty when the menu has no such command.
void UiDefaultItemText(UINT id, CString* text);
