// The UI container: it owns what the customisable user interface needs at run time (the
// command database, the key translator, the user-command table, the context-menu set), holds
// the four menus the document templates share, the command ranges the framework fills itself,
// the version layers through which saved layouts of older versions are carried forward (their
// remap tables are static data), and the toolbar group ids. A member of the application;
// GetUIManager finds it once AppFoldersSet has run and UiManagerInit has registered it. No
// command entry is known yet.
#pragma once
#include <memory>
#include <vector>

#include "framework/core/object.h"
#include "platform/base/types.h"
#include "ui/menus/key_translator.h"

class CCmdUI;
class CDocTemplate;
class CMenu;
class CString;
class CommandDatabase;
class ContextMenuSet;
class UserCommandTable;
struct MSG;

// The ids the framework fills itself from the first on (recent files 0xE110..0xE11F, the verbs
// of an embedded object 0xE210..0xE21F); only the first is ever stored.
struct UiCommandRange {
  UINT first;
  UINT last;
};

// How an id of a saved layout of one version stands in the next: 0 for a command that is gone;
// the second value is what the toolbar layouts carry with each entry (0: none).
struct UiIdRemap {
  UINT oldId;
  UINT newId;
  UINT secondId;
};

// One version's remap table (sorted by old id) and built-in layouts (0: none).
struct UiLayer {
  const UiIdRemap* remapTable;
  int remapCount;
  int toolbarLayoutResource;
  int menuLayoutResource;
  int barLayoutResource;
};

inline constexpr int UI_LAYER_COUNT = 4;

// The template roles whose menus are shared.
enum UiMenuRole { UI_MENU_MAIN, UI_MENU_EMBEDDING, UI_MENU_IN_PLACE_SERVER, UI_MENU_CONTAINER,
                  UI_MENU_ROLES };

class CUIManager : public CFwObject {
  DECLARE_DYNAMIC(CUIManager)
 public:
  CUIManager() = default;
  // Frees what it owns and destroys the four menus it holds.
  ~CUIManager() override;
  CUIManager(const CUIManager&) = delete;
  CUIManager& operator=(const CUIManager&) = delete;

  // The toolbars' caption id while the customise mode is off.
  virtual int GetModeCaptionId() { return 0; }

  // Set-up, once, in this order. UiManagerInit stores the default menu's id, registers the
  // container and adds the two reserved ranges.
  void UiManagerInit(UINT defaultMenu);
  // 1 after storing the layer, 0 (nothing changed) when the slot is taken or there is none.
  int UiSetLayer(int index, int toolbarResource, int menuResource, int barResource,
                 const UiIdRemap* table, int count);
  void UiCreateUserCommands(UINT first, UINT last);
  void UiAddCommandProvider(const CRuntimeClass* providerClass);
  // Keeps the document template's menu id and loads the context menus (none for 0).
  void UiCreateContextMenus(UINT documentMenu, UINT contextMenu);
  // Makes the database, gives it to the translator, loads it over the registered template's
  // accelerator table and gives the menus their shortcut texts; what Init answers, 0 without a
  // database.
  int UiCreateCommandDatabase(UINT mainAccel, UINT reservedAccel, int plainKeysAllowed,
                              UINT firstGroupAccel);
  // The ids first..last in order.
  void UiSetGroupIds(int first, int last);
  void UiSetGroupIdArray(std::unique_ptr<int[]> ids, int count);

  // Queries and services.
  int UiGetGroupId(int index) const { return groupIds[index]; }
  int UiFindGroupId(int id) const;
  void UiAddReservedRange(UINT first, UINT last);
  int UiIsRangeStart(UINT id) const;
  // After the first id of a range up to its last, or from 0xFF00 up (a negative id is not).
  int UiIsReservedId(UINT id) const;
  const UiIdRemap* UiFindRemap(int layer, UINT id) const;
  // An id of a layout of `fromLayer` through the remap tables of every later layer; 1 when it
  // changed on the way (also when it came back to itself).
  int UiRemapId(int fromLayer, UINT id, UINT* newId, UINT* secondId = nullptr) const;
  // The built-in layout of the layer or the nearest one below it that has one: 1 and its id,
  // else 0 and 0.
  int UiFindToolbarLayout(int layer, int* resource) const;
  int UiFindMenuLayout(int layer, int* resource) const;
  int UiFindBarLayout(int layer, int* resource) const;
  bool UiRunUserCommand(UINT id);
  void UiUpdateUserCommand(CCmdUI* commandUi);
  // A copy of context menu `n`, until UiReleaseContextMenu; null without a context-menu set.
  CMenu* UiGetContextMenu(int n);
  void UiReleaseContextMenu();
  // Nonzero when the key translator consumed the message.
  BOOL UiPreTranslateMessage(MSG* msg);
  // Nonzero: the main group only (mode 2); 0: both groups, while the text tool takes text.
  void UiSetKeyMode(int flag);
  // Around many shortcut texts: the database's command index is built once.
  void UiBeginBatch();
  void UiEndBatch();
  // The keys of a command as a menu item shows them ("Ctrl+Z"); empty when it has none.
  void UiGetShortcutText(UINT id, CString* text);
  void UiGetUserShortcutText(const char* providerName, const char* parameter, CString* text);
  // The shortcut texts of the four menus and of the main frame's own menu; the caller brackets
  // it with UiBeginBatch and UiEndBatch.
  void UiRefreshMenuShortcuts();

  int groupIdsOwned = 0;
  int groupIdCount = -1;
  std::unique_ptr<int[]> groupIds;
  int customiseCaptionId = 0;
  ContextMenuSet* contextMenus = nullptr;
  UserCommandTable* userCommands = nullptr;
  CommandDatabase* commandDatabase = nullptr;
  CUIMessageWnd messageWindow;
  UINT defaultMenuResource = 0;
  UINT documentMenuResource = 0;
  // The menus the document templates share, one a role, loaded by the first template that
  // asks for the role.
  HMENU roleMenus[UI_MENU_ROLES] = {};
  HMENU tempMenuBar = 0;
  int restoreOptions = 0;
  int rebuildingFrameMenu = 0;
  int batchOpen = 0;
  std::vector<UiCommandRange> reservedRanges;
  std::unique_ptr<UiLayer> layers[UI_LAYER_COUNT];
  int lowestLayer = -1;

 private:
  int FindLayout(int layer, int UiLayer::*field, int* resource) const;
  template <class Ask>
  void AskShortcut(CString* text, Ask ask);
};

// The program's container, null until AppFoldersSet has run and the container is registered.
CUIManager* GetUIManager();
// Registers the container (null forgets it).
void UiSetManager(CUIManager* manager);

struct UiCommandEntry;
// Null: the command list has no entries yet.
const UiCommandEntry* GetCommandEntry(UINT id);
