#include "ui/frame/shared_doc_template.h"

#include "ui/menus/ui_record.h"

IMPLEMENT_DYNAMIC(CSharedDocTemplate, CMultiDocTemplate)

CSharedDocTemplate::CSharedDocTemplate(UINT typeResourceId, const CRuntimeClass* docClass,
                                       const CRuntimeClass* frameClass,
                                       const CRuntimeClass* viewClass)
    : CMultiDocTemplate(IDR_SHARED_DOC, docClass, frameClass, viewClass) {
  m_nIDResource = typeResourceId;
  UiSetDocTemplate(this);
}

CSharedDocTemplate::~CSharedDocTemplate() {
  UiRecordForget(this);
  m_hMenuShared = 0;
  m_hMenuInPlace = 0;
  m_hMenuEmbedding = 0;
  m_hMenuInPlaceServer = 0;
}
