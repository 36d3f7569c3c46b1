// The menus' layout across sessions: the document menu and the context-menu bar restored at
// start-up from the user's menu layout file or the built-in layout, saved when the frame
// closes, and the menus derived from the document menu (the frame's default menu, the
// in-place container, in-place server and embedding menus), with the operations on live menus
// that the restore and the Customize page share. GUI thread only.
#pragma once
#include "framework/core/archive.h"
#include "framework/core/fw_string.h"
#include "platform/base/types.h"
#include "platform/rc/layout_stream.h"

inline constexpr const char* MENU_STREAM_NAME = RC_LAYOUT_MENU_STREAM;
inline constexpr const char MENU_LAYOUT_FILE[] = "menus";
inline constexpr int MENU_LAYOUT_VERSION = RC_LAYOUT_MENU_VERSION;

// The titles the derived menus look for, and the embedding menu's Update and Save Copy As.
inline constexpr UINT MENU_STR_FILE = 21798;
inline constexpr UINT MENU_STR_VIEW = 21799;
inline constexpr UINT MENU_STR_TOOLS = 21800;
inline constexpr UINT MENU_STR_WINDOW = 21801;
inline constexpr UINT MENU_STR_HELP = 21802;
inline constexpr UINT MENU_STR_UPDATE = 21980;
inline constexpr UINT MENU_STR_SAVE_COPY_AS = 21981;
inline constexpr UINT MENU_ID_UPDATE = 0xE10A;
inline constexpr UINT MENU_ID_SAVE_COPY_AS = 0xE10B;

// Start-up, after the bars: the document menu and the context menus from the user's file
// (when `useSaved`) or the built-in layout, else the resource menus with their shortcut texts;
// then the derived menus. A stream is read into scratch menus and used only when it reads
// whole; a damaged one is reported once and the next source used. Bit 0 of `options`: the
// frame's default menu takes the whole document menu. Returns 1.
int MenuLayoutRestore(int options, int useSaved);
// Writes the document menu and the context menus to the user's menu layout file; 0 when it
// cannot be written (the old file is kept).
int MenuLayoutSave();
// 1 for the versions 3, 6, 9 and 12; else 21781 is shown and 0 returned.
int MenuLayoutVersionOk(int version);
// 3 → 0, 6 → 1, 9 → 2, 12 → 3; -1 for any other version.
int MenuLayoutLayerOf(int version);
// Empties the context-menu bar and reads an item list into it.
void MenuLoadContextMenus(CArchive& ar);

// Reads the built-in layout of this version: its document menu into `document` and, when it
// has them, its context menus into `context` (either may be null to read into a scratch menu
// that is dropped). False when there is none or it is damaged; what was read so far stays.
bool MenuReadBuiltIn(HMENU document, HMENU context);

void MenuBuildFrameDefault(int options);
void MenuBuildServerMenus(int childMaximized);
// Puts a copy of the built-in menu's File pop-up at position 0, with its shortcut texts.
void MenuAddDefaultFilePopup(HMENU menu);

// A new pop-up titled `title` at `position` of `target` (-1: the end) with copies of the items
// of `source`.
void MenuInsertPopupCopy(const char* title, HMENU source, HMENU target, int position);
// The pop-up whose cleaned text equals `title` (already cleaned): the first match, or with
// `last` the last one; `text` gets its text cut at the tab. Null (and `text` empty) when none
// matches; null with `text` set when the first match is no pop-up.
HMENU MenuFindPopup(HMENU menu, const char* title, CString* text, int last);
// For each item of command `id`: `found` is set and it is removed; with flag 2 the search goes
// on at the same place, else an item `newId` with `newText` (when given) takes its place.
// Flag 1 descends into the pop-ups.
void MenuReplaceCommand(int flags, HMENU menu, UINT id, UINT newId, const char* newText,
                        int* found);
// 1 while the frame's active document window is maximised.
int MenuIsChildMaximized();

// Around rebuilding `menu`: the frame is given a scratch menu bar while its own menu is
// rebuilt, the system menu of a maximised document window is taken out, user commands are
// given back (bit 0 of `options`) and the menu emptied; the end puts the menu back with its
// window list.
void UiBeginMenuRebuild(HMENU menu, int options);
void UiEndMenuRebuild(HMENU menu);
// Gives back to the user-command table one reference for each user command in `menu`.
void UiReleaseMenuUserCommands(HMENU menu);
