// The Customize sheet on the main road: a command opens it, and once it is up a step sees the
// sheet with its shown page, then a button ends it.
#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "framework/wnd/wnd.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "ui/menus/customize_sheet.h"

template <class Page>
class CustomizeRoad : public MainRoad {
 protected:
  // The page the sheet `shown` shows, or null when that is no Customize sheet or another page.
  static Page* ShownPage(HWND shown) {
    auto* sheet = dynamic_cast<CCustomizeSheet*>(CWnd::FromHandlePermanent(shown));
    return sheet ? dynamic_cast<Page*>(sheet->GetActivePage()) : nullptr;
  }
  void RunSheet(UINT command, const std::function<void(CCustomizeSheet&, Page&)>& act, int button) {
    bool acted = false;
    Steps({[&](HWND shown) {
      Page* page = ShownPage(shown);
      ASSERT_NE(page, nullptr);
      act(*static_cast<CCustomizeSheet*>(CWnd::FromHandlePermanent(shown)), *page);
      acted = true;
      SendMessageA(shown, WM_COMMAND, WPARAM(button), 0);
    }});
    this->app_->m_pMainWnd->SendMessage(WM_COMMAND, command);
    EXPECT_TRUE(acted);
  }
};
