// The shared document template: the shared resource's strings, menu and keys under the
// type's own id, the UI manager's first template, and the shared menu outliving a template.
#include <gtest/gtest.h>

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
)";

class SharedTemplate : public DocTest {
 protected:
  SharedTemplate() : DocTest(SHARED_SCRIPT) {}
  void SetUp() override {
    DocTest::SetUp();
    UiSetManager(&manager_);
  }
  void TearDown() override {
    UiSetManager(nullptr);
    DocTest::TearDown();
  }
  static CSharedDocTemplate* Make(UINT typeId) {
    return new CSharedDocTemplate(typeId, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestChild),
                                  RUNTIME_CLASS(CTestView));
  }

  CUIManager manager_;
};

TEST_F(SharedTemplate, TwoInARowShareTheResourceAndTheManagerKeepsTheFirst) {
  CSharedDocTemplate* first = Make(200);
  CSharedDocTemplate* second = Make(300);
  EXPECT_EQ(UiGetDocTemplate(), first);
  for (CSharedDocTemplate* t : {first, second}) {
    CString name;
    EXPECT_TRUE(t->GetDocString(name, CDocTemplate::fileNewName));
    EXPECT_STREQ(name, "Shared");
    EXPECT_NE(t->m_hMenuShared, (HMENU)0);
    EXPECT_NE(t->m_hAccelTable, (HACCEL)0);
  }
  EXPECT_EQ(first->m_nIDResource, 200u) << "frames load the type's own resources";
  EXPECT_EQ(second->m_nIDResource, 300u);

  const HMENU menus[] = {first->m_hMenuShared, second->m_hMenuShared};
  delete first;
  delete second;
  for (HMENU menu : menus) {
    EXPECT_EQ(GetMenuItemCount(menu), 1) << "the shared menu stays";
    DestroyMenu(menu);
  }
}

}  // namespace
