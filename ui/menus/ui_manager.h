// The UI container: what start-up tells it of the program's menus, commands and layouts, kept
// for the menu, toolbar and customising code to come. The menu layout keeps the resource
// menus: there is no layout file yet, so loading and saving leave the menus as they are, and
// the accelerators are the frame's own table, which also gives the shortcut texts of the menus.
// No context menu or command entry is known yet. The menu manager keeps the menus the document
// templates share, one per template role; it owns them and destroys them with itself.
#pragma once
#include <vector>

#include "platform/base/types.h"

class CDocTemplate;
class CMenu;
class CString;

struct UiLayoutVersion {
  int version;
  UINT toolbarLayout;
  UINT menuLayout;
  UINT paneLayout;
  const UINT* translation;  // pairs of old and new command ids
  int translationCount;
};

struct UiCommandEntry;

// The template roles whose menus are shared.
enum UiMenuRole { UI_MENU_MAIN, UI_MENU_EMBEDDING, UI_MENU_IN_PLACE_SERVER, UI_MENU_CONTAINER,
                  UI_MENU_ROLES };

class CMenuManager {
 public:
  CMenuManager() = default;
  ~CMenuManager();
  CMenuManager(const CMenuManager&) = delete;
  CMenuManager& operator=(const CMenuManager&) = delete;

  // The shared menu of a role, null until a template loads it.
  HMENU m_roleMenus[UI_MENU_ROLES] = {};
};

class CUIManager {
 public:
  void Init(UINT templateId) { m_templateId = templateId; }
  void AddLayoutVersion(const UiLayoutVersion& version) { m_versions.push_back(version); }
  void CreateCommandList(UINT first, UINT last) {
    m_firstCommand = first;
    m_lastCommand = last;
  }
  void AddCommandTable(const UINT* table, int count) {
    m_commandTable = table;
    m_commandCount = count;
  }
  void SetMenus(UINT shared, UINT inPlace) {
    m_sharedMenu = shared;
    m_inPlaceMenu = inPlace;
  }
  void CreateCommandDatabase(UINT a, UINT b, UINT c, UINT d) {
    m_database[0] = a;
    m_database[1] = b;
    m_database[2] = c;
    m_database[3] = d;
  }
  void SetHintRange(UINT first, UINT last) {
    m_firstHint = first;
    m_lastHint = last;
  }
  void SetDocTemplate(CDocTemplate* tmpl) { m_template = tmpl; }
  CMenuManager* GetMenuManager() { return &m_menuManager; }

  UINT m_templateId = 0;
  std::vector<UiLayoutVersion> m_versions;
  UINT m_firstCommand = 0, m_lastCommand = 0;
  const UINT* m_commandTable = nullptr;
  int m_commandCount = 0;
  UINT m_sharedMenu = 0, m_inPlaceMenu = 0;
  UINT m_database[4] = {};
  UINT m_firstHint = 0, m_lastHint = 0;
  CDocTemplate* m_template = nullptr;
  CMenuManager m_menuManager;
};

// The program's container (the application sets it at construction).
CUIManager* GetUIManager();
void UiSetManager(CUIManager* manager);
// The manager keeps the first template it is given.
void UiSetDocTemplate(CDocTemplate* tmpl);

// 1: the resource menus stay in force.
int MenuLayoutLoad(int reserved, int apply);
int MenuLayoutSave();
// Null: no context menu is defined.
CMenu* UiGetContextMenu(UINT id);
// Null: the command list has no entries yet.
const UiCommandEntry* GetCommandEntry(UINT id);

// The keys of a command as a menu item shows them after its text ("Ctrl+Z"): the first entry of
// the command in the accelerators the main frame translates; empty when it has none.
void UiGetShortcutText(UINT command, CString* out);
