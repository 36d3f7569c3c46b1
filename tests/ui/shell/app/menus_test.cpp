// The menu tree over an open photo: the ten pop-ups opened by their access keys against their
// goldens, and what the frame's route makes of a dozen items (an item no target handles is
// greyed).
#include <filesystem>
#include <string>

#include "document/docclass/image_document.h"
#include "framework/wnd/fw_ids.h"
#include "platform/user/menu.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/main_road_fixture.h"

namespace {

// The photo open and read to its end, so that its commands stand as they will.
void WaitIdle(CImageApp* app) {
  CImageDocument* doc = app->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  while (doc->IsBusy()) AfxGetApp()->PumpMessage();
  Pump();
}

// The state the frame's route gives an item, greyed without a handler as the menus do.
struct RoutedState : CCmdUI {
  int enabled = -1;
  void Enable(BOOL on) override {
    CCmdUI::Enable(on);
    enabled = on ? 1 : 0;
  }
};

TEST_F(MainRoad, MenusEachPopupOpensByItsKey) {
  // From the photo's own folder the recent-file entry is its bare name, wherever the tree lies.
  const std::string photo = WritePhoto(640, 480);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::path(photo).parent_path());
  struct Back {
    std::filesystem::path to;
    ~Back() { std::filesystem::current_path(to); }
  } back{before};
  ASSERT_TRUE(Start(photo));
  WaitIdle(app_.get());
  const HWND frame = app_->m_pMainWnd->m_hWnd;
  const struct {
    UINT key;
    const char* golden;
  } popups[] = {{'F', "menu_file"},  {'E', "menu_edit"},    {'V', "menu_view"},
                {'I', "menu_image"}, {'C', "menu_effects"}, {'M', "menu_mask"},
                {'O', "menu_object"}, {'T', "menu_tools"},  {'W', "menu_window"},
                {'H', "menu_help"}};
  for (const auto& popup : popups)
    EXPECT_EQ(MenuScreen(frame, popup.key, popup.golden, {}, true), "") << popup.golden;
}

TEST_F(MainRoad, MenusItemsWithoutAHandlerAreGreyed) {
  ASSERT_TRUE(Start(WritePhoto(640, 480)));
  WaitIdle(app_.get());
  const struct {
    UINT id;
    int enabled;
    const char* what;
  } cases[] = {
      {ID_FILE_NEW, 1, "New"},
      {ID_FILE_SAVE_AS, 1, "Save As"},
      {33050, 0, "Undo before an edit"},
      {0xE125, 0, "Paste: no handler yet"},
      {34800, 0, "Revert: no handler yet"},
      {34501, 1, "the pick tool"},
      {34534, 1, "the trace mask tool"},
      {0xD066, 0, "Customize: no handler yet"},
      {34812, 0, "Preferences: no handler yet"},
      {34365, 1, "Blur on an RGB photo"},
      {34313, 1, "Brightness and Contrast on an RGB photo"},
      {0xE801, 1, "Status Bar"},
      {0xE140, 1, "About"},
  };
  for (const auto& c : cases) {
    RoutedState state;
    state.m_nID = c.id;
    state.DoUpdate(g_app->m_pMainWnd, TRUE);
    EXPECT_EQ(state.enabled, c.enabled) << c.what;
  }
}

}  // namespace
