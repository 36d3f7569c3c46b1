// The base of the program's document templates: every template takes the document strings,
// menus and accelerators of one shared resource (22002) and keeps its type's own resource id
// for its frames, icons and window titles. The menus of each role (main, embedding, in-place
// server, container) come from the UI container, which loads each once and owns it; every
// template loads accelerator tables of its own. The first template made becomes the UI
// record's.
#pragma once
#include "framework/doc/doc_template.h"

inline constexpr UINT IDR_SHARED_DOC = 22002;

class CSharedDocTemplate : public CMultiDocTemplate {
  DECLARE_DYNAMIC(CSharedDocTemplate)
 public:
  CSharedDocTemplate(UINT typeResourceId, const CRuntimeClass* docClass,
                     const CRuntimeClass* frameClass, const CRuntimeClass* viewClass);
  // The shared menus stay with the UI container.
  ~CSharedDocTemplate() override;

  // Fills each role that has an id and no menu yet: the shared menu (loaded into the menu
  // manager's cache when it has none, so a failed load is tried again by the next template)
  // and a new accelerator table. A role that has its menu is left alone; without a UI manager
  // no role is loaded. Called by the constructor; calling it again changes nothing.
  void LoadTemplate() override;
};
