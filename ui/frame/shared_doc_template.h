// The base of the program's document templates: every template loads the document strings,
// menu and accelerators of one shared resource (22002) and keeps its type's own resource id
// for its frames, icons and window titles. The first template made becomes the UI record's,
// whose container takes its menus.
#pragma once
#include "framework/doc/doc_template.h"

inline constexpr UINT IDR_SHARED_DOC = 22002;

class CSharedDocTemplate : public CMultiDocTemplate {
  DECLARE_DYNAMIC(CSharedDocTemplate)
 public:
  CSharedDocTemplate(UINT typeResourceId, const CRuntimeClass* docClass,
                     const CRuntimeClass* frameClass, const CRuntimeClass* viewClass);
  // The menus loaded for 22002 stay: other templates and frames may still show them, and the
  // first template's belong to the UI container.
  ~CSharedDocTemplate() override;
};
