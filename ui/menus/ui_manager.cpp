/*
 * Holds the shared state of the customisable interface and passes requests on to the context
 * menus, user commands and command database, each of which may be absent. UiManagerInit registers
 * the object so that GetUIManager can find it; the tables are then created by their own set-up
 * calls. Shortcut lookups go through AskShortcut, which uses the index of an open batch or builds
 * one for a single text. Saved layout ids are carried upward through the layers by UiRemapId,
 * while built-in layouts are searched downward by FindLayout.
 */
#include "ui/menus/ui_manager.h"

#include <algorithm>

#include "foundation/app_folders.h"
#include "framework/doc/doc_template.h"
#include "framework/doc/frame.h"
#include "framework/thread/thread.h"
#include "framework/wnd/cmd_ui.h"
#include "platform/user/menu.h"
#include "ui/menus/command_database.h"
#include "ui/menus/context_menus.h"
#include "ui/menus/menu_ops.h"
#include "ui/menus/ui_record.h"
#include "ui/menus/user_commands.h"

IMPLEMENT_DYNAMIC(CUIManager, CFwObject)

namespace {

CUIManager* g_manager = nullptr;

constexpr UiCommandRange RECENT_FILES = {0xE110, 0xE11F};
constexpr UiCommandRange OBJECT_VERBS = {0xE210, 0xE21F};
constexpr int WINDOW_LIST_FIRST = 0xFF00;

}  // namespace

// Callers must expect null, also while a manager is registered but the environment is not ready.
CUIManager* GetUIManager() { return g_uiEnv.ready ? g_manager : nullptr; }
void UiSetManager(CUIManager* manager) { g_manager = manager; }

CUIManager::~CUIManager() {
  delete contextMenus;
  delete userCommands;
  delete commandDatabase;
  for (HMENU menu : roleMenus)
    if (menu) DestroyMenu(menu);
  // Only the registered manager clears the pointer, so destroying another one leaves the
  // registration alone.
  if (g_manager == this) g_manager = nullptr;
}

void CUIManager::UiManagerInit(UINT defaultMenu) {
  defaultMenuResource = defaultMenu;
  g_uiEnv.templateId = static_cast<int>(defaultMenu);
  UiSetManager(this);
  // Each call appends the ranges again, so this runs once for a manager.
  UiAddReservedRange(RECENT_FILES.first, RECENT_FILES.last);
  UiAddReservedRange(OBJECT_VERBS.first, OBJECT_VERBS.last);
}

int CUIManager::UiSetLayer(int index, int toolbarResource, int menuResource, int barResource,
                           const UiIdRemap* table, int count) {
  // A slot is filled once; a second call for the same index changes nothing and answers 0.
  if (index < 0 || index >= UI_LAYER_COUNT || layers[index]) return 0;
  layers[index].reset(
      new UiLayer{table, table ? count : 0, toolbarResource, menuResource, barResource});
  return 1;
}

void CUIManager::UiCreateUserCommands(UINT first, UINT last) {
  // A repeated call keeps the table with its providers and changes only the id range.
  if (userCommands == nullptr) userCommands = new UserCommandTable;
  userCommands->firstId = first;
  userCommands->lastId = last;
}

void CUIManager::UiAddCommandProvider(const CRuntimeClass* providerClass) {
  // Without the table the provider is dropped, so UiCreateUserCommands has to come first.
  if (userCommands) userCommands->AddProvider(providerClass);
}

void CUIManager::UiCreateContextMenus(UINT documentMenu, UINT contextMenu) {
  // The document menu's id is stored before the test, so it is kept even when there are no context
  // menus to load.
  documentMenuResource = documentMenu;
  if (contextMenu == 0) return;
  if (contextMenus == nullptr) contextMenus = new ContextMenuSet;
  contextMenus->Load(static_cast<int>(contextMenu));
}

int CUIManager::UiCreateCommandDatabase(UINT mainAccel, UINT reservedAccel, int plainKeysAllowed,
                                        UINT firstGroupAccel) {
  if (commandDatabase == nullptr) commandDatabase = new CommandDatabase;
  messageWindow.AttachDatabase();
  // The database replaces the registered template's table whenever it rebuilds its keys.
  CDocTemplate* tmpl = UiGetDocTemplate();
  // The database gets the address of the template's handle, not its value, so that it can exchange
  // the table later. A template of another class, or none, gives null.
  HACCEL* table = tmpl && tmpl->IsKindOf(RUNTIME_CLASS(CMultiDocTemplate))
                      ? &static_cast<CMultiDocTemplate*>(tmpl)->m_hAccelTable
                      : nullptr;
  const bool loaded =
      commandDatabase->Init(table, mainAccel, reservedAccel, plainKeysAllowed, firstGroupAccel);
  // The menu texts are refreshed whether or not the keys were loaded; the result of Init only
  // decides the return value.
  UiBeginBatch();
  UiRefreshMenuShortcuts();
  UiEndBatch();
  return loaded ? 1 : 0;
}

void CUIManager::UiSetGroupIds(int first, int last) {
  // Both ends count: 100 to 103 gives four ids. A `last` below `first` gives an empty array.
  const int count = last >= first ? last - first + 1 : 0;
  std::unique_ptr<int[]> ids(new int[static_cast<size_t>(count)]);
  for (int i = 0; i < count; ++i) ids[i] = first + i;
  groupIdsOwned = 1;
  UiSetGroupIdArray(std::move(ids), count);
}

void CUIManager::UiSetGroupIdArray(std::unique_ptr<int[]> ids, int count) {
  groupIds = std::move(ids);
  groupIdCount = count;
}

int CUIManager::UiFindGroupId(int id) const {
  // Before any ids are set the count is -1, so the loop does not run and the null array is not
  // read.
  for (int i = 0; i < groupIdCount; ++i)
    if (groupIds[i] == id) return i;
  return -1;
}

void CUIManager::UiAddReservedRange(UINT first, UINT last) {
  reservedRanges.push_back({first, last});
}

int CUIManager::UiIsRangeStart(UINT id) const {
  for (const UiCommandRange& range : reservedRanges)
    if (range.first == id) return 1;
  return 0;
}

int CUIManager::UiIsReservedId(UINT id) const {
  // The first id is left out because it stands for the whole range in a layout: 0xE110 answers 0
  // here and 1 in UiIsRangeStart, while 0xE111 to 0xE11F answer 1 here.
  for (const UiCommandRange& range : reservedRanges)
    if (range.first < id && id <= range.last) return 1;
  // The signed comparison keeps ids with the top bit set, such as the -1 GetMenuItemID gives for a
  // popup, out of the window list.
  return static_cast<int>(id) >= WINDOW_LIST_FIRST ? 1 : 0;
}

const UiIdRemap* CUIManager::UiFindRemap(int layer, UINT id) const {
  if (layer <= lowestLayer || layer < 0 || layer >= UI_LAYER_COUNT || !layers[layer])
    return nullptr;
  const UiLayer& l = *layers[layer];
  for (int i = 0; l.remapTable && i < l.remapCount; ++i) {
    // The table must be sorted by old id: the search gives up at the first larger one, so an entry
    // out of order would be missed.
    if (l.remapTable[i].oldId > id) return nullptr;
    if (l.remapTable[i].oldId == id) return &l.remapTable[i];
  }
  return nullptr;
}

int CUIManager::UiRemapId(int fromLayer, UINT id, UINT* newId, UINT* secondId) const {
  *newId = id;
  if (secondId) *secondId = 0;
  int changed = 0;
  // Each layer looks up the result of the one before it. With 100 to 200 in one layer and 200 to
  // 100 in the next, the id ends as 100, yet the answer is 1 because `changed` is never reset.
  for (int layer = fromLayer + 1; layer < UI_LAYER_COUNT; ++layer) {
    const UiIdRemap* entry = UiFindRemap(layer, *newId);
    if (entry) {
      *newId = entry->newId;
      if (entry->newId == 0 || entry->newId != id) changed = 1;
    }
    if (secondId == nullptr) continue;
    // The second value is taken from the command's own entry while it is still 0. After that it is
    // looked up as an id itself: for a value of 50, an entry with new id 60 gives 60, or 70 if
    // that entry has the second value 70.
    if (*secondId == 0) {
      if (entry) *secondId = entry->secondId;
    } else if (const UiIdRemap* second = UiFindRemap(layer, *secondId)) {
      *secondId = second->secondId ? second->secondId : second->newId;
    }
  }
  return changed;
}

int CUIManager::FindLayout(int layer, int UiLayer::*field, int* resource) const {
  *resource = 0;
  // The search starts no higher than the top slot, so a layer of 9 begins at 3, and it stops above
  // lowestLayer. Empty slots and layers with a 0 in the field are passed over.
  for (int l = std::min(layer, UI_LAYER_COUNT - 1); l > lowestLayer && l >= 0; --l)
    if (layers[l] && (*layers[l]).*field) {
      *resource = (*layers[l]).*field;
      return 1;
    }
  return 0;
}

int CUIManager::UiFindToolbarLayout(int layer, int* resource) const {
  return FindLayout(layer, &UiLayer::toolbarLayoutResource, resource);
}

int CUIManager::UiFindMenuLayout(int layer, int* resource) const {
  return FindLayout(layer, &UiLayer::menuLayoutResource, resource);
}

int CUIManager::UiFindBarLayout(int layer, int* resource) const {
  return FindLayout(layer, &UiLayer::barLayoutResource, resource);
}

bool CUIManager::UiRunUserCommand(UINT id) { return userCommands && userCommands->Run(id); }

void CUIManager::UiUpdateUserCommand(CCmdUI* commandUi) {
  if (userCommands) userCommands->UpdateUI(commandUi);
}

CMenu* CUIManager::UiGetContextMenu(int n) {
  return contextMenus ? contextMenus->GetPopup(n) : nullptr;
}

void CUIManager::UiReleaseContextMenu() {
  if (contextMenus) contextMenus->ReleasePopup();
}

BOOL CUIManager::UiPreTranslateMessage(MSG* msg) { return messageWindow.PreTranslateMessage(msg); }

void CUIManager::UiSetKeyMode(int flag) {
  if (commandDatabase) commandDatabase->SetMode(flag ? 2 : 3);
}

// Batches do not nest: `batchOpen` is a flag, not a count, so an inner UiEndBatch would free the
// index the outer one still uses.
void CUIManager::UiBeginBatch() {
  if (commandDatabase == nullptr) return;
  commandDatabase->BuildCommandIndex();
  batchOpen = 1;
}

void CUIManager::UiEndBatch() {
  if (commandDatabase == nullptr) return;
  commandDatabase->FreeCommandIndex();
  batchOpen = 0;
}

template <class Ask>
void CUIManager::AskShortcut(CString* text, Ask ask) {
  text->Empty();
  if (commandDatabase == nullptr) return;
  // A single text outside a batch has an index of its own.
  const bool own = !batchOpen;
  if (own) commandDatabase->BuildCommandIndex();
  ask(*commandDatabase);
  if (own) commandDatabase->FreeCommandIndex();
  text->TrimLeft();
  text->TrimRight();
}

void CUIManager::UiGetShortcutText(UINT id, CString* text) {
  AskShortcut(text, [&](const CommandDatabase& db) { db.GetShortcutText(id, text); });
}

void CUIManager::UiGetUserShortcutText(const char* providerName, const char* parameter,
                                       CString* text) {
  AskShortcut(text, [&](const CommandDatabase& db) {
    db.GetUserShortcutText(providerName, parameter, text);
  });
}

void CUIManager::UiRefreshMenuShortcuts() {
  for (HMENU menu : roleMenus) MenuRefreshShortcuts(menu);
  // The main frame's own menu, shown while no document is.
  CWnd* main = AfxGetMainWnd();
  // The cast needs a frame window, and the frame's menu is touched only once a document template
  // is registered.
  if (UiGetDocTemplate() && main && main->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
    MenuRefreshShortcuts(static_cast<CFrameWnd*>(main)->m_hMenuDefault);
}

const UiCommandEntry* GetCommandEntry(UINT) { return nullptr; }
