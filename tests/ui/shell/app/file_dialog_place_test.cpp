// The file dialogs open centred on the main frame, as the other dialogs do: File > Open (the
// test application notes the menu's command, so its handler is run) and File > Save As, and
// the classic forms of both.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "framework/wnd/fw_ids.h"
#include "io/dialogs/flt_open_dialog.h"
#include "io/dialogs/flt_save_dialog.h"
#include "io/export/save_dialog.h"
#include "io/filter/filter_api.h"
#include "io/filter/filter_manager.h"
#include "io/import/filter_layer.h"
#include "io/import/open_dialog.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_app.h"

namespace {

// Each case opens a modal dialog, so its run does not return until the dialog closes; the steps
// that measure the dialog and press Escape are therefore queued before the run.
TEST_F(MainRoad, TheFileDialogsOpenCentredOnTheFrame) {
  ASSERT_TRUE(Start(WritePhoto(40, 30, "photo.png")));
  ASSERT_TRUE(FilterLayerInit(nullptr));
  FilterManager* manager = FltGetManager();
  // The classic save case takes saveList straight from the manager, so the list is built here,
  // before any case runs.
  ASSERT_TRUE(manager->BuildDialogList(&manager->saveList, 0x2000 | 0x4000 | 0x10, 0, 1));
  FilterRequest request = {};
  request.size = sizeof request;
  OpenDialogSetup openSetup = {};
  SaveDialogSetup saveSetup = {};
  saveSetup.optionFlags = SAVE_DLG_NO_REMEMBER;
  // The functions capture the manager, the setups and the request by reference, so these must stay
  // alive until the loop below has run the last case.
  const struct {
    const char* name;
    std::function<void()> run;
  } cases[] = {
      {"File > Open", [&] { app_->FileOpenCommand(); }},
      {"File > Save As", [] { SendFrameCommand(ID_FILE_SAVE_AS); }},
      {"classic open",
       [&] { CFltOpenDialogClassic(&manager->openList, &openSetup, &request, g_hwndMain).DoModal(); }},
      {"classic save",
       [&] {
         CFltSaveDialog(&manager->saveList, &saveSetup, &request, g_hwndMain, nullptr, false)
             .DoModal();
       }},
  };
  RECT frame;
  ASSERT_TRUE(GetWindowRect(g_hwndMain, &frame));
  for (const auto& c : cases) {
    // Both start empty for each case: if no dialog came up, owner stays 0 and the check fails
    // instead of passing on the values of the case before.
    RECT shown = {};
    HWND owner = 0;
    Steps({[&](HWND dialog) {
             GetWindowRect(dialog, &shown);
             owner = GetWindow(dialog, GW_OWNER);
           },
           Press(VK_ESCAPE)});
    c.run();
    ASSERT_EQ(owner, g_hwndMain) << c.name;
    // Left plus right is twice the centre, so the sums can be compared without rounding. A frame
    // from 100 to 900 gives 1000; a dialog 301 wide can only stand at 349..650 (999) or 350..651
    // (1001), hence the allowed difference of 1.
    EXPECT_LE(std::abs((shown.left + shown.right) - (frame.left + frame.right)), 1) << c.name;
    EXPECT_LE(std::abs((shown.top + shown.bottom) - (frame.top + frame.bottom)), 1) << c.name;
  }
  FilterLayerExit();
}

}  // namespace
