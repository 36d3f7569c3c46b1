/*
 * Sets up a document template on the shared resource and fills its menus and accelerators during
 * construction. LoadTemplate walks a table of roles, borrowing menu handles from the UI manager's
 * cache, and the destructor lets go of them without destroying them.
 */
#include "ui/frame/shared_doc_template.h"

#include "framework/doc/resources.h"
#include "ui/menus/ui_manager.h"
#include "ui/menus/ui_record.h"

IMPLEMENT_DYNAMIC(CSharedDocTemplate, CMultiDocTemplate)

CSharedDocTemplate::CSharedDocTemplate(UINT typeResourceId, const CRuntimeClass* docClass,
                                       const CRuntimeClass* frameClass,
                                       const CRuntimeClass* viewClass)
    : CMultiDocTemplate(IDR_SHARED_DOC, docClass, frameClass, viewClass, LoadLater{}) {
  m_nIDResource = typeResourceId;
  UiSetDocTemplate(this);
  LoadTemplate();
}

CSharedDocTemplate::~CSharedDocTemplate() {
  UiRecordForget(this);
  // Zeroed before the base destructor runs, which in MFC destroys a menu it still finds; other
  // templates share these handles.
  m_hMenuShared = 0;
  m_hMenuInPlace = 0;
  m_hMenuEmbedding = 0;
  m_hMenuInPlaceServer = 0;
}

void CSharedDocTemplate::LoadTemplate() {
  if (m_strDocStrings.IsEmpty()) m_strDocStrings.LoadString(IDR_SHARED_DOC);
  CUIManager* ui = GetUIManager();
  if (ui == nullptr) return;
  struct Role {
    UINT id;
    HMENU* menu;
    HACCEL* accel;
  };
  // The order matters: a role's position here is also its index in the manager's roleMenus.
  const Role roles[UI_MENU_ROLES] = {
      {IDR_SHARED_DOC, &m_hMenuShared, &m_hAccelTable},
      {m_nIDEmbeddingResource, &m_hMenuEmbedding, &m_hAccelEmbedding},
      {m_nIDServerResource, &m_hMenuInPlaceServer, &m_hAccelInPlaceServer},
      {m_nIDContainerResource, &m_hMenuInPlace, &m_hAccelInPlace},
  };
  for (int i = 0; i < UI_MENU_ROLES; ++i) {
    const Role& role = roles[i];
    if (role.id == 0 || *role.menu) continue;
    HMENU& cached = ui->roleMenus[i];
    if (cached == 0) cached = FwLoadMenu(role.id & 0xFFFF);
    *role.menu = cached;
    if (*role.accel == 0) *role.accel = FwLoadAccelerators(role.id);
  }
}
