// A document window with the property bar: items made on the bar as the bar makes them, deleted
// at the test's end, and tools chosen through the main frame.
#pragma once
#include <vector>

#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tools/settings/toolbox.h"
#include "ui/frame/toolbars/app_toolbar.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "ui/shell/image_app.h"

class PropBarTest : public DocWindowTest {
 protected:
  CAppToolbar* Bar() { return FindBarById(BAR_PROPERTY, PropBarUpdateTarget()); }
  template <class T>
  T* Make(UINT id) {
    auto* item = new T;
    item->commandId = id;
    item->Attach(Bar(), 0);
    made_.push_back(item);
    return item;
  }
  void Select(int toolId) {
    g_app->m_pMainWnd->SendMessage(WM_COMMAND, MAKEWPARAM(toolId, 1), 0);
    Pump();
  }
  void TearDown() override {
    for (CBarItem* item : made_) item->Delete();
    DocWindowTest::TearDown();
  }
  std::vector<CBarItem*> made_;
};
