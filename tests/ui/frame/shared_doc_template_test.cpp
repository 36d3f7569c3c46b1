// The shared document template: the shared resource's strings, menu and keys under the
// type's own id, the UI manager's first template, one menu a role for every template from the
// UI container's cache, an accelerator table of each template's own, and a failed menu load
// tried again by the next template.
#include <gtest/gtest.h>

#include "foundation/app_folders.h"
#include "framework/core/module_state.h"
#include "platform/user/menu.h"
#include "tests/framework/doc/doc_fixture.h"
#include "ui/frame/shared_doc_template.h"
#include "ui/menus/ui_manager.h"
#include "ui/menus/ui_record.h"

namespace {

const char SHARED_SCRIPT[] = R"(
strings {
  22002 "\nShared\nShared\nShared files\n.shr\nLimner.Shared\nShared"
}
menu 22002 {
  popup "&File" {
    item 0xE100 "&New"
  }
}
accelerators 22002 {
  key 0x4E 0xE100 control
}
menu 22003 {
  popup "&Embedded" {
    item 0xE100 "&New"
  }
}
accelerators 22003 {
  key 0x4E 0xE100 control
}
)";

class SharedTemplate : public DocTest {
 protected:
  SharedTemplate() : DocTest(SHARED_SCRIPT) {}
  // The container answers once the installation's folders are known.
  void SetUp() override {
    DocTest::SetUp();
    AppFolders folders;
    AppFoldersClear(&folders);
    AppFoldersSet(&folders);
    UiSetManager(&manager_);
  }
  void TearDown() override {
    UiSetManager(nullptr);
    g_uiEnv.ready = 0;
    DocTest::TearDown();
  }
  static CSharedDocTemplate* Make(UINT typeId) {
    return new CSharedDocTemplate(typeId, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestChild),
                                  RUNTIME_CLASS(CTestView));
  }
  HMENU Cached(UiMenuRole role) { return manager_.roleMenus[role]; }

  CUIManager manager_;
};

TEST_F(SharedTemplate, TemplatesShareOneMenuARoleAndKeepAcceleratorsOfTheirOwn) {
  CSharedDocTemplate* first = Make(200);
  CSharedDocTemplate* second = Make(300);
  EXPECT_EQ(UiGetDocTemplate(), first);
  for (CSharedDocTemplate* t : {first, second}) {
    CString name;
    EXPECT_TRUE(t->GetDocString(name, CDocTemplate::fileNewName));
    EXPECT_STREQ(name, "Shared");
    EXPECT_NE(t->m_hAccelTable, (HACCEL)0);
  }
  EXPECT_EQ(first->m_nIDResource, 200u) << "frames load the type's own resources";
  EXPECT_EQ(second->m_nIDResource, 300u);
  ASSERT_NE(first->m_hMenuShared, (HMENU)0);
  EXPECT_EQ(first->m_hMenuShared, second->m_hMenuShared);
  EXPECT_EQ(first->m_hMenuShared, Cached(UI_MENU_MAIN));
  EXPECT_NE(first->m_hAccelTable, second->m_hAccelTable);

  // Embedding, server and container ids of 0: only the main role is loaded.
  for (CSharedDocTemplate* t : {first, second}) {
    EXPECT_EQ(t->m_hMenuEmbedding, (HMENU)0);
    EXPECT_EQ(t->m_hMenuInPlaceServer, (HMENU)0);
    EXPECT_EQ(t->m_hMenuInPlace, (HMENU)0);
    EXPECT_EQ(t->m_hAccelEmbedding, (HACCEL)0);
  }
  for (UiMenuRole role : {UI_MENU_EMBEDDING, UI_MENU_IN_PLACE_SERVER, UI_MENU_CONTAINER})
    EXPECT_EQ(Cached(role), (HMENU)0) << role;

  // A role given later is loaded by the next call, once for both templates; whatever id the
  // second names for it, it gets the cached menu.
  first->SetServerInfo(22003, 0);
  first->LoadTemplate();
  second->SetServerInfo(22002, 0);
  second->LoadTemplate();
  ASSERT_NE(first->m_hMenuEmbedding, (HMENU)0);
  EXPECT_EQ(first->m_hMenuEmbedding, second->m_hMenuEmbedding);
  EXPECT_EQ(first->m_hMenuEmbedding, Cached(UI_MENU_EMBEDDING));
  EXPECT_NE(first->m_hAccelEmbedding, (HACCEL)0);
  EXPECT_NE(first->m_hAccelEmbedding, second->m_hAccelEmbedding);

  // The menus outlive the templates: the UI container owns them.
  const HMENU shared = first->m_hMenuShared;
  delete first;
  delete second;
  EXPECT_EQ(GetMenuItemCount(shared), 1) << "the shared menu stays";
}

TEST_F(SharedTemplate, ASecondLoadChangesNothing) {
  CSharedDocTemplate* t = Make(200);
  const HMENU menu = t->m_hMenuShared;
  const HACCEL keys = t->m_hAccelTable;
  t->LoadTemplate();
  AfxGetApp()->AddDocTemplate(t);  // the framework's own call
  EXPECT_EQ(t->m_hMenuShared, menu);
  EXPECT_EQ(t->m_hAccelTable, keys);
  EXPECT_EQ(Cached(UI_MENU_MAIN), menu);
}

TEST_F(SharedTemplate, AFailedMenuLoadIsTriedAgainByTheNextTemplate) {
  // A resource module without the shared menu.
  ScriptModule bare("strings {\n  22002 \"\\nShared\"\n}\n");
  AfxSetResourceHandle(bare.handle());
  CSharedDocTemplate* first = Make(200);
  EXPECT_EQ(first->m_hMenuShared, (HMENU)0);
  EXPECT_EQ(first->m_hAccelTable, (HACCEL)0);
  EXPECT_EQ(Cached(UI_MENU_MAIN), (HMENU)0) << "nothing cached";
  AfxSetResourceHandle(module_.handle());
  CSharedDocTemplate* second = Make(300);
  EXPECT_NE(second->m_hMenuShared, (HMENU)0);
  EXPECT_EQ(Cached(UI_MENU_MAIN), second->m_hMenuShared);
  delete first;
  delete second;
}

}  // namespace
