#include "ui/menus/ui_manager.h"

#include "platform/user/menu.h"

namespace {

CUIManager* g_manager = nullptr;

}  // namespace

CMenuManager::~CMenuManager() {
  for (HMENU menu : m_roleMenus)
    if (menu) DestroyMenu(menu);
}

CUIManager* GetUIManager() { return g_manager; }
void UiSetManager(CUIManager* manager) { g_manager = manager; }

void UiSetDocTemplate(CDocTemplate* tmpl) {
  if (g_manager && g_manager->m_template == nullptr) g_manager->SetDocTemplate(tmpl);
}

int MenuLayoutLoad(int, int) { return 1; }
int MenuLayoutSave() { return 1; }
CMenu* UiGetContextMenu(UINT) { return nullptr; }
const UiCommandEntry* GetCommandEntry(UINT) { return nullptr; }
