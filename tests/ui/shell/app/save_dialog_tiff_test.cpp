// The save dialog as the user sees it with TIFF chosen: the type, the name and the format's
// sub-formats dropped down, against the golden picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/backend/headless/headless.h"
#include "platform/comdlg/commdlg.h"
#include "platform/controls/controls.h"
#include "platform/gdi/surface.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "tests/platform/user/golden.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/file_dialog_keys.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "framework/wnd/fw_ids.h"
#include "ui/shell/accessors.h"

namespace {

constexpr int ID_SUB_FORMATS = 1138;
constexpr int32_t FORMAT_TIFF = 0x304;

TEST_F(MainRoad, TheSaveDialogShowsTiffWithItsSubFormats) {
  const std::string photo = WritePhoto(40, 30, "photo.png");
  ASSERT_TRUE(Start(photo));
  std::string golden = "not shown";
  Steps({NameAndType("picture.tif", FORMAT_TIFF),
         [&](HWND shown) {
           HWND own = OwnControls(shown);
           SendDlgItemMessageA(own, ID_SUB_FORMATS, CB_SETCURSEL, 0, 0);
           SendDlgItemMessageA(own, ID_SUB_FORMATS, CB_SHOWDROPDOWN, TRUE, 0);
         },
         // Once the dropped list is painted: the dialog below its folder's name (which holds
         // the process id) with the list.
         [&](HWND shown) {
           HWND own = OwnControls(shown);
           RECT outer, dropped = {}, folder;
           GetWindowRect(shown, &outer);
           GetWindowRect(GetDlgItem(shown, stc1), &folder);
           outer.top = folder.bottom;
           SendDlgItemMessageA(own, ID_SUB_FORMATS, CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&dropped));
           outer.bottom = std::max(outer.bottom, dropped.bottom);
           Surface screen;
           golden = HeadlessScreenshot(&screen)
                        ? CompareGolden(SurfaceCrop(screen, outer), "io/dialogs", "save_dialog_tiff")
                        : "no screenshot";
           SendDlgItemMessageA(own, ID_SUB_FORMATS, CB_SHOWDROPDOWN, FALSE, 0);
         },
         Press(VK_ESCAPE)});
  SendFrameCommand(ID_FILE_SAVE_AS);
  EXPECT_EQ(golden, "");
}

}  // namespace
