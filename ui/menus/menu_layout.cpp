/*
 * Reads menu layouts from streams into scratch menus, copies them onto the live menus and derives
 * further menus from the result. MenuLayoutRestore tries RestoreSaved, then RestoreBuiltIn, then
 * settles for the items the main menu already has; an older saved layout passes through
 * ReadMerged. The derived menus are copies of the main role menu's pop-ups, so they are built
 * after it is complete. UiBeginMenuRebuild and UiEndMenuRebuild bracket a change of the live menu
 * and pass state through rebuildingFrameMenu and tempMenuBar of the UI manager, so they must be
 * called as a pair.
 */
#include "ui/menus/menu_layout.h"

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "framework/doc/mdi.h"
#include "framework/thread/thread.h"
#include "framework/wnd/wnd.h"
#include "platform/user/mdi.h"
#include "platform/user/menu.h"
#include "ui/frame/layout/layout_store.h"
#include "ui/menus/command_database.h"
#include "ui/menus/context_menus.h"
#include "ui/menus/menu_merger.h"
#include "ui/menus/menu_ops.h"
#include "ui/menus/menu_stream.h"
#include "ui/menus/menu_text.h"
#include "ui/menus/ui_manager.h"
#include "ui/menus/ui_record.h"
#include "ui/menus/user_commands.h"

namespace {

CMDIFrameWnd* MainMdiFrame() {
  CWnd* main = AfxGetMainWnd();
  return main && main->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(main)
                                                            : nullptr;
}

HMENU ContextMenuBar() {
  const ContextMenuSet* set = UiGetContextMenuSet();
  return set ? set->GetMenuBar() : 0;
}

HMENU RoleMenu(UiMenuRole role) {
  CUIManager* ui = GetUIManager();
  return ui ? ui->roleMenus[role] : 0;
}

// Appends a copy of the pop-up of `menu` titled by string `titleId`, under its own title or,
// when that is empty, the string; nothing when there is none.
void AppendPopupCopy(HMENU menu, HMENU from, UINT titleId) {
  CString title = ResLoadString(titleId);
  CString clean = title;
  MenuTextClean(&clean, MENU_CLEAN_MNEMONIC | MENU_CLEAN_TAB);
  CString found;
  // The search compares texts without mnemonic and tab part; found keeps its mnemonic, as
  // MenuFindPopup cuts only the tab part from it.
  const HMENU popup = MenuFindPopup(from, clean, &found, 0);
  if (popup == 0) return;
  MenuInsertPopupCopy(found.IsEmpty() ? title : found, popup, menu, -1);
}

bool TitleIs(const CString& text, UINT titleId) {
  CString a = text, b = ResLoadString(titleId);
  MenuTextClean(&a, MENU_CLEAN_MNEMONIC | MENU_CLEAN_TAB);
  MenuTextClean(&b, MENU_CLEAN_MNEMONIC | MENU_CLEAN_TAB);
  return a == b;
}

// A layout read into scratch menus by `read`; the document menu and the context-menu bar take
// them only when the whole layout read. A damaged one is reported and changes nothing.
template <class Read>
bool ReadLayout(HMENU target, Read read) {
  const HMENU document = CreateMenu(), context = CreateMenu();
  int sawContext = 0;
  bool done = false;
  try {
    read(document, context, &sawContext);
    // Reached only when read returned normally; after an exception done stays false and the live
    // menus keep their items.
    done = true;
  } catch (CException&) {
    LayoutReportError(nullptr, MENU_STREAM_NAME, true, LAYOUT_STR_BAD_STREAM);
  }
  if (done) {
    // The order matters: the begin call empties the target, the copy fills it, and the end call
    // looks for the Window pop-up among the new items.
    UiBeginMenuRebuild(target, 0);
    MenuCopyItems(document, target);
    UiEndMenuRebuild(target);
    // A layout without a context part leaves the present context menus alone instead of emptying
    // the bar.
    if (const HMENU bar = sawContext ? ContextMenuBar() : 0) {
      MenuClear(bar);
      MenuCopyItems(context, bar);
    }
  } else {
    // No live menu took these items over, so the user commands they name are released while the
    // ids can still be listed.
    UiReleaseMenuUserCommands(document);
    UiReleaseMenuUserCommands(context);
  }
  DestroyMenu(document);
  DestroyMenu(context);
  return done;
}

bool ReadPlain(HMENU target, CArchive& ar) {
  return ReadLayout(target, [&](HMENU document, HMENU context, int* sawContext) {
    // Both lists lie one after the other in the same archive, so the main one must be read first;
    // it also tells whether the second follows.
    MenuRead(ar, document, sawContext);
    if (*sawContext) MenuRead(ar, context);
  });
}

// The user's file (`resource` 0) or a built-in layout, opened with a version the menus know;
// null otherwise.
CArchive* OpenLayout(UINT resource, int* version) {
  *version = MENU_LAYOUT_VERSION;
  CArchive* ar = resource ? LayoutOpenResourceStream(MENU_STREAM_NAME, LAYOUT_KEY_MENUS, *version, resource)
                          : LayoutOpenFileStream(true, MENU_STREAM_NAME, LAYOUT_KEY_MENUS, *version,
                                                 MENU_LAYOUT_FILE, nullptr);
  // A stream of an unknown version is closed here, so a caller has to close only what it is given.
  if (ar && !MenuLayoutVersionOk(*version)) {
    LayoutCloseStream(ar);
    return nullptr;
  }
  return ar;
}

// The built-in layout of the layer or the nearest one below that has one.
CArchive* OpenBuiltIn(int layer) {
  const CUIManager* ui = GetUIManager();
  int resource = 0, version = 0;
  if (ui == nullptr || !ui->UiFindMenuLayout(layer, &resource)) return nullptr;
  return OpenLayout((UINT)resource, &version);
}

// A layout saved by an older version, merged with that version's built-in layout and the
// current one; false when one of the built-in layouts is missing or something was damaged.
bool ReadMerged(HMENU target, CArchive& saved, int version) {
  CArchive* oldBuiltIn = OpenBuiltIn(MenuLayoutLayerOf(version));
  // The merge needs both built-in layouts: for a saved version 6 the old one is that of layer 1.
  // When either is missing, the saved layout is read below as it stands, without merging.
  CArchive* newBuiltIn = oldBuiltIn ? OpenBuiltIn(MenuLayoutLayerOf(MENU_LAYOUT_VERSION)) : nullptr;
  bool merged = false;
  if (newBuiltIn) {
    MenuMerger merger;
    merger.version = version;
    merged = ReadLayout(target, [&](HMENU document, HMENU context, int* sawContext) {
      // A failed merge is turned into an exception, so that ReadLayout handles it like a damaged
      // stream and drops the half-filled scratch menus.
      if (!merger.MergeMain(document, saved, *newBuiltIn, *oldBuiltIn, sawContext))
        FwThrowMemoryException();
      if (*sawContext && !merger.MergeContext(context, saved, *newBuiltIn, *oldBuiltIn))
        MenuRead(*newBuiltIn, context);
    });
  } else {
    merged = ReadPlain(target, saved);
  }
  LayoutCloseStream(newBuiltIn);
  LayoutCloseStream(oldBuiltIn);
  return merged;
}

// The user's file, merged when it is older; false when it gave nothing usable.
bool RestoreSaved(HMENU target) {
  int version = 0;
  CArchive* saved = OpenLayout(0, &version);
  if (saved == nullptr) return false;
  // Only a layout of exactly the current version is read directly; the other versions that
  // OpenLayout lets through are older ones to be merged.
  const bool read = version == MENU_LAYOUT_VERSION ? ReadPlain(target, *saved)
                                                   : ReadMerged(target, *saved, version);
  LayoutCloseStream(saved);
  return read;
}

bool RestoreBuiltIn(HMENU target) {
  CArchive* ar = OpenBuiltIn(MenuLayoutLayerOf(MENU_LAYOUT_VERSION));
  const bool read = ar && ReadPlain(target, *ar);
  LayoutCloseStream(ar);
  return read;
}

}  // namespace

bool MenuReadBuiltIn(HMENU document, HMENU context) {
  CArchive* ar = OpenBuiltIn(MenuLayoutLayerOf(MENU_LAYOUT_VERSION));
  if (ar == nullptr) return false;
  const HMENU scratch = CreateMenu();
  bool read = false;
  try {
    int sawContext = 0;
    // The main list is read even when the caller wants only the context menus, because they come
    // behind it in the stream. With both arguments null, both lists land in the same scratch menu.
    MenuRead(*ar, document ? document : scratch, &sawContext);
    if (sawContext) MenuRead(*ar, context ? context : scratch);
    read = true;
  } catch (CException&) {
  }
  // Covers only what went into the scratch menu; items read into the caller's menus stay there,
  // after a failure too, and are the caller's to release.
  UiReleaseMenuUserCommands(scratch);
  DestroyMenu(scratch);
  LayoutCloseStream(ar);
  return read;
}

int MenuLayoutVersionOk(int version) {
  if (MenuLayoutLayerOf(version) >= 0) return 1;
  LayoutReportError(nullptr, MENU_STREAM_NAME, true, LAYOUT_STR_BAD_VERSION);
  return 0;
}

int MenuLayoutLayerOf(int version) {
  switch (version) {
    case 3: return 0;
    case 6: return 1;
    case 9: return 2;
    case 12: return 3;
    default: return -1;
  }
}

// Works directly on the live bar, without the scratch menus of ReadLayout; an exception from
// MenuRead goes on to the caller, with the old items already gone.
void MenuLoadContextMenus(CArchive& ar) {
  const HMENU bar = ContextMenuBar();
  MenuClear(bar);
  MenuRead(ar, bar);
}

int MenuLayoutRestore(int options, int useSaved) {
  CUIManager* ui = GetUIManager();
  if (ui == nullptr) return 1;
  const bool shared = UiGetDocTemplate() != nullptr;
  // Taken before the main menu is rebuilt and handed to MenuBuildServerMenus afterwards.
  const int maximized = shared ? MenuIsChildMaximized() : 0;
  const HMENU target = ui->roleMenus[UI_MENU_MAIN];
  ui->UiBeginBatch();
  MenuLoadMarkers();

  // The user's layout, else the built-in one of this version, else the resource menus.
  if (!(useSaved && RestoreSaved(target)) && !RestoreBuiltIn(target)) MenuRefreshShortcuts(target);

  if (shared) {
    ui->restoreOptions = options;
    MenuBuildFrameDefault(options);
  }
  // Runs without an MDI frame too, since these menus need only the main role menu.
  MenuBuildServerMenus(maximized);
  if (CMDIFrameWnd* frame = shared ? MainMdiFrame() : nullptr) {
    // The MDI client rebuilds its window list first; the menu bar is then drawn with the result.
    if (frame->m_hWndMDIClient) SendMessageA(frame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    DrawMenuBar(frame->m_hWnd);
  }
  ui->UiEndBatch();
  return 1;
}

int MenuLayoutSave() {
  int version = MENU_LAYOUT_VERSION;
  CArchive* ar = LayoutOpenFileStream(false, MENU_STREAM_NAME, LAYOUT_KEY_MENUS, version,
                                      MENU_LAYOUT_FILE, nullptr);
  if (ar == nullptr) return 0;
  try {
    // The parts are written in the order ReadPlain takes them: the main list, then a tag and the
    // context list when there is a context-menu set, then the end tag.
    MenuWrite(RoleMenu(UI_MENU_MAIN), *ar);
    if (UiGetContextMenuSet()) {
      *ar << MENU_TAG_CONTEXT;
      MenuWrite(ContextMenuBar(), *ar);
    }
    *ar << MENU_TAG_END;
  } catch (CException&) {
    // After an exception the stream is aborted rather than closed, so that a partial layout does
    // not replace the old file.
    LayoutAbortStream(ar);
    return 0;
  }
  return LayoutCloseStream(ar) ? 1 : 0;
}

void MenuInsertPopupCopy(const char* title, HMENU source, HMENU target, int position) {
  const HMENU popup = CreatePopupMenu();
  if (popup == 0) return;
  const BOOL added = position < 0 ? AppendMenuA(target, MF_POPUP, (UINT_PTR)popup, title)
                                  : InsertMenuA(target, (UINT)position, MF_BYPOSITION | MF_POPUP,
                                                (UINT_PTR)popup, title);
  // A pop-up that was not attached has no owner and must be destroyed here; once attached, it goes
  // when the target menu is destroyed.
  if (!added) {
    DestroyMenu(popup);
    return;
  }
  MenuCopyItems(source, popup);
}

HMENU MenuFindPopup(HMENU menu, const char* title, CString* text, int last) {
  text->Empty();
  // A null menu counts as -1, so the loop does not run and the result is null with an empty text.
  const int count = menu ? GetMenuItemCount(menu) : -1;
  HMENU result = 0;
  for (int i = 0; i < count; ++i) {
    const CString itemText = MenuItemText(menu, i);
    CString clean = itemText;
    MenuTextClean(&clean, MENU_CLEAN_MNEMONIC | MENU_CLEAN_TAB);
    if (clean != title) continue;
    *text = itemText;
    MenuTextClean(text, MENU_CLEAN_TAB);
    // A matching plain command gives null here. Without last that null is returned at once, with
    // text set; with last a later match replaces it, and a command matching after a pop-up makes
    // the final result null.
    result = GetSubMenu(menu, i);
    if (!last) return result;
  }
  if (result == 0) text->Empty();
  return result;
}

void MenuReplaceCommand(int flags, HMENU menu, UINT id, UINT newId, const char* newText,
                        int* found) {
  // Separators have id 0, so ids up to 0 are refused; newId may be 0 only with flag 2, which
  // inserts nothing.
  if (menu == 0 || (int)id <= 0 || ((int)newId <= 0 && !(flags & 2))) return;
  // The count is asked again on each round, because a removal shortens the menu.
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      if (flags & 1) MenuReplaceCommand(flags, sub, id, newId, newText, found);
      continue;
    }
    if (GetMenuItemID(menu, i) != id) continue;
    // Set on a match but not cleared otherwise, so a caller must start it at 0.
    if (found) *found = 1;
    RemoveMenu(menu, (UINT)i, MF_BYPOSITION);
    if (flags & 2) {
      // After removing item 3 the former item 4 stands at 3; stepping back makes the loop look at
      // 3 again.
      --i;
    } else if (newText) {
      InsertMenuA(menu, (UINT)i, MF_BYPOSITION | MF_STRING, newId, newText);
    }
  }
}

int MenuIsChildMaximized() {
  const CMDIFrameWnd* frame = MainMdiFrame();
  BOOL maximized = FALSE;
  // Both parts are needed: without an active child there is nothing maximised, and the flag is
  // filled in by MDIGetActive.
  return frame && frame->MDIGetActive(&maximized) && maximized ? 1 : 0;
}

void MenuAddDefaultFilePopup(HMENU menu) {
  const HMENU builtIn = LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(MENU_DEFAULT_RESOURCE));
  if (builtIn == 0) return;
  CString clean = ResLoadString(MENU_STR_FILE);
  MenuTextClean(&clean, MENU_CLEAN_MNEMONIC | MENU_CLEAN_TAB);
  CString title;
  if (const HMENU file = MenuFindPopup(builtIn, clean, &title, 0)) {
    // The items are copied into a new pop-up, so the loaded menu can be destroyed afterwards
    // without touching the target.
    MenuInsertPopupCopy(title, file, menu, 0);
    MenuRefreshShortcuts(GetSubMenu(menu, 0));
  }
  DestroyMenu(builtIn);
}

void MenuBuildFrameDefault(int options) {
  CMDIFrameWnd* frame = MainMdiFrame();
  if (frame == nullptr || frame->m_hMenuDefault == 0) return;
  const HMENU menu = frame->m_hMenuDefault;
  const HMENU document = RoleMenu(UI_MENU_MAIN);
  MenuClear(menu);
  if (options & 1) {
    MenuCopyItems(document, menu);
  } else {
    for (UINT title : {MENU_STR_FILE, MENU_STR_VIEW, MENU_STR_TOOLS, MENU_STR_HELP})
      AppendPopupCopy(menu, document, title);
  }
  // A main menu with none of the four titles, or an empty one, would leave the frame without any
  // pop-up.
  if (GetMenuItemCount(menu) == 0) MenuAddDefaultFilePopup(menu);
  if (GetMenu(frame->m_hWnd) == menu) DrawMenuBar(frame->m_hWnd);
}

void MenuBuildServerMenus(int childMaximized) {
  const HMENU document = RoleMenu(UI_MENU_MAIN);
  // MDI puts the system menu of a maximised child at position 0 of the menu bar; it is no part of
  // the layout, so copying starts at 1.
  const int start = childMaximized ? 1 : 0;

  // The in-place container: File, two separators where the server's menus go, Window.
  if (const HMENU container = RoleMenu(UI_MENU_CONTAINER)) {
    MenuClear(container);
    AppendPopupCopy(container, document, MENU_STR_FILE);
    AppendMenuA(container, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(container, MF_SEPARATOR, 0, nullptr);
    AppendPopupCopy(container, document, MENU_STR_WINDOW);
    // A count of 2 means that only the separators were added: neither File nor Window was found.
    if (GetMenuItemCount(container) == 2) MenuAddDefaultFilePopup(container);
  }

  // The in-place server: every pop-up but File; two separators in Window's place.
  if (const HMENU server = RoleMenu(UI_MENU_IN_PLACE_SERVER)) {
    MenuClear(server);
    const int count = document ? GetMenuItemCount(document) : -1;
    // Without a main menu the whole method ends here, leaving the server menu empty; the embedding
    // menu below would need the same source.
    if (count < 0) return;
    for (int i = start; i < count; ++i) {
      const CString title = MenuItemText(document, i);
      const HMENU popup = GetSubMenu(document, i);
      if (TitleIs(title, MENU_STR_FILE)) continue;
      if (TitleIs(title, MENU_STR_WINDOW)) {
        AppendMenuA(server, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(server, MF_SEPARATOR, 0, nullptr);
        continue;
      }
      if (childMaximized && title.IsEmpty()) continue;
      if (popup) MenuInsertPopupCopy(title, popup, server, -1);
    }
    if (GetMenuItemCount(server) == 2) MenuAddDefaultFilePopup(server);
  }

  // Embedding: the document menu with Update and Save Copy As for Save and Save As.
  if (const HMENU embedding = RoleMenu(UI_MENU_EMBEDDING)) {
    MenuClear(embedding);
    const int count = document ? GetMenuItemCount(document) : -1;
    if (count < 0) return;
    for (int i = start; i < count; ++i) {
      const CString title = MenuItemText(document, i);
      if (childMaximized && title.IsEmpty()) continue;
      if (const HMENU popup = GetSubMenu(document, i))
        MenuInsertPopupCopy(title, popup, embedding, -1);
    }
    const CString update = ResLoadString(MENU_STR_UPDATE);
    const CString saveCopy = ResLoadString(MENU_STR_SAVE_COPY_AS);
    int save = 0, saveAs = 0;
    // Replaces the command in the copies, at any depth, so the main menu keeps its own items. save
    // and saveAs record whether there was anything to replace; whichever stays 0 is appended to
    // the File pop-up below.
    MenuReplaceCommand(1, embedding, 0xE103, MENU_ID_UPDATE, update, &save);
    MenuReplaceCommand(1, embedding, 0xE104, MENU_ID_SAVE_COPY_AS, saveCopy, &saveAs);
    CString clean = ResLoadString(MENU_STR_FILE), found;
    MenuTextClean(&clean, MENU_CLEAN_MNEMONIC | MENU_CLEAN_TAB);
    const HMENU file = MenuFindPopup(embedding, clean, &found, 0);
    if (file && !save) {
      AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
      AppendMenuA(file, MF_STRING, MENU_ID_UPDATE, update);
    }
    if (file && !saveAs) {
      // Keeps the added items under one separator: with both missing, the separator put before
      // Update serves for the two; with only this one missing, it gets its own.
      if (save) AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
      AppendMenuA(file, MF_STRING, MENU_ID_SAVE_COPY_AS, saveCopy);
    }
  }
}

void UiBeginMenuRebuild(HMENU menu, int options) {
  CUIManager* ui = GetUIManager();
  CMDIFrameWnd* frame = UiGetDocTemplate() ? MainMdiFrame() : nullptr;
  if (ui && frame) {
    // Remembered for UiEndMenuRebuild, which must put the menu back only if it was the one on the
    // frame.
    ui->rebuildingFrameMenu = GetMenu(frame->m_hWnd) == menu ? 1 : 0;
    if (ui->rebuildingFrameMenu && frame->m_hWndMDIClient) {
      // The frame shows this empty bar meanwhile, so it never displays a menu whose items are
      // being destroyed.
      ui->tempMenuBar = CreateMenu();
      SendMessageA(frame->m_hWndMDIClient, WM_MDISETMENU, (WPARAM)ui->tempMenuBar, 0);
    }
    // RemoveMenu detaches an item without destroying its pop-up.
    if (MenuIsChildMaximized()) RemoveMenu(menu, 0, MF_BYPOSITION);
  }
  // Has to come before the clearing, which takes away the ids to be released.
  if (options & 1) UiReleaseMenuUserCommands(menu);
  MenuClear(menu);
}

void UiEndMenuRebuild(HMENU menu) {
  CUIManager* ui = GetUIManager();
  CMDIFrameWnd* frame = UiGetDocTemplate() ? MainMdiFrame() : nullptr;
  if (ui == nullptr || frame == nullptr || frame->m_hWndMDIClient == 0) return;
  if (ui->rebuildingFrameMenu) {
    CString clean = ResLoadString(MENU_STR_WINDOW), found;
    MenuTextClean(&clean, MENU_CLEAN_MNEMONIC | MENU_CLEAN_TAB);
    // With last set, the last pop-up titled Window is taken; MDI appends its list of child windows
    // to it.
    const HMENU window = MenuFindPopup(menu, clean, &found, 1);
    SendMessageA(frame->m_hWndMDIClient, WM_MDISETMENU, (WPARAM)menu, (LPARAM)window);
    // Only after the frame has its own menu back may the temporary bar go, as it was in use until
    // then.
    DestroyMenu(ui->tempMenuBar);
    ui->tempMenuBar = 0;
    ui->rebuildingFrameMenu = 0;
  }
  SendMessageA(frame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
}

void UiReleaseMenuUserCommands(HMENU menu) {
  UserCommandTable* table = UiGetUserCommands();
  // Releases once for each occurrence: a user command that stands in the menu twice gives back two
  // references. Ids outside firstId to lastId, both inclusive, are ordinary commands and are
  // passed over.
  MenuForEachCommand(menu, [&](UINT id) {
    if (table && id >= table->firstId && id <= table->lastId) table->Release(id);
  });
}
