// The save dialog as the user sees it with TIFF chosen: the type, the name and the format's
// sub-formats dropped down, against the golden picture. Over a list of its own: a sub-format
// whose code has a zero low byte offered and chosen, and the formats that add to a file saving
// over it without the question whether to replace it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/memory/memory.h"
#include "io/dialogs/flt_save_dialog.h"
#include "io/export/save_dialog.h"
#include "io/filter/filter_manager.h"

#include "platform/backend/headless/headless.h"
#include "platform/comdlg/commdlg.h"
#include "platform/controls/controls.h"
#include "platform/gdi/surface.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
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
  const VirtualClock clock;  // the name's caret stays drawn in the picture
  Steps({WaitFor("Save As"), NameAndType("picture.tif", FORMAT_TIFF),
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

// No shown control of the dialog's own panel lies over another, so that every button's
// caption can be read (an empty note line stood over the Settings and About buttons).
TEST_F(MainRoad, TheSaveDialogsOwnControlsLieClearOfEachOther) {
  const std::string photo = WritePhoto(40, 30, "photo.png");
  ASSERT_TRUE(Start(photo));
  std::vector<std::string> overlaps;
  bool seen = false;
  Steps({[&](HWND shown) {
           HWND own = OwnControls(shown);
           std::vector<std::pair<int, RECT>> controls;
           for (HWND c = GetWindow(own, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
             RECT r;
             if (!IsWindowVisible(c) || !GetWindowRect(c, &r)) continue;
             char name[32] = {};
             GetClassNameA(c, name, sizeof name);
             // A drop-down list's rectangle holds its dropped list, which opens over others.
             if (std::string(name) == "ComboBox") r.bottom = r.top + 1;
             controls.push_back({GetDlgCtrlID(c), r});
           }
           seen = controls.size() > 4;
           for (size_t i = 0; i < controls.size(); ++i)
             for (size_t j = i + 1; j < controls.size(); ++j) {
               RECT both;
               if (IntersectRect(&both, &controls[i].second, &controls[j].second))
                 overlaps.push_back(std::to_string(controls[i].first) + " over " +
                                    std::to_string(controls[j].first));
             }
         },
         Press(VK_ESCAPE)});
  SendFrameCommand(ID_FILE_SAVE_AS);
  EXPECT_TRUE(seen);
  EXPECT_EQ(overlaps, std::vector<std::string>());
}

// The extension of a format in the lists below: "f" and its number's last two digits.
std::string Extension(int32_t id) { return "f" + std::to_string(id % 100); }

// A save list of the given formats, each with the same option group.
struct OwnList {
  std::string filters;
  std::vector<int32_t> ids;
  std::vector<uint8_t> blob;
  FormatDialogList list = {};
  OwnList(const std::vector<int32_t>& formats, const std::vector<uint8_t>& group) {
    for (int32_t id : formats) {
      const std::string ext = Extension(id);
      filters += "Format " + std::to_string(id) + " (*." + ext + ")" + '\0' + "*." + ext + '\0';
      blob.insert(blob.end(), group.begin(), group.end());
    }
    filters += '\0';
    ids = formats;
    list.filterString = filters.data();
    list.formatIds = ids.data();
    list.optionBlob = blob.data();
    list.filterCount = int32_t(formats.size());
  }
};

TEST_F(MainRoad, ASubFormatWhoseCodeEndsInAZeroByteIsOfferedAndChosen) {
  ASSERT_TRUE(Start());
  // 0x8007 "After", then 0x8100 "Big".
  const std::vector<uint8_t> group = {2, 0x07, 0x80, 'A', 'f', 't', 'e', 'r', 0,
                                      0x00, 0x81, 'B', 'i', 'g', 0};
  struct Case {
    uint32_t mask;
    std::vector<std::string> offered;
  } cases[] = {
      {0x8000, {"After", "Big"}},
      {0x0100, {"Big"}},  // only the code that shares the mask's bit
  };
  for (const Case& c : cases) {
    OwnList own({2001}, group);
    SaveDialogSetup setup = {};
    setup.formatMask = c.mask;
    setup.formatId = 2001;
    std::snprintf(setup.path, sizeof setup.path, "%s/picture.f1", folder_.string().c_str());
    FilterRequest request = {};
    std::vector<std::string> offered;
    bool settingsShown = false;
    Steps({[&](HWND shown) {
             HWND dialog = OwnControls(shown);
             settingsShown = IsWindowVisible(GetDlgItem(dialog, 60058));
             const int count = int(SendDlgItemMessageA(dialog, ID_SUB_FORMATS, CB_GETCOUNT, 0, 0));
             for (int i = 0; i < count; ++i) {
               char text[32] = {};
               SendDlgItemMessageA(dialog, ID_SUB_FORMATS, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
               offered.emplace_back(text);
             }
             SendDlgItemMessageA(dialog, ID_SUB_FORMATS, CB_SETCURSEL, WPARAM(count - 1), 0);
           },
           Press(VK_RETURN)});
    CFltSaveDialog dialog(&own.list, &setup, &request, 0, nullptr, true);
    ASSERT_EQ(dialog.DoModal(), IDOK) << c.mask;
    EXPECT_EQ(offered, c.offered) << c.mask;
    EXPECT_TRUE(settingsShown) << "the settings sheet is offered";
    EXPECT_EQ(setup.option, int32_t(c.offered.size() - 1)) << c.mask;
    ASSERT_NE(request.subFormatText, nullptr);
    EXPECT_STREQ(request.subFormatText, "Big") << c.mask;
    MemFree(request.subFormatText);
    MemFree(request.optionText);
  }
}

TEST_F(MainRoad, FormatsThatAddToAFileSaveOverItWithoutTheQuestion) {
  ASSERT_TRUE(Start());
  const std::vector<uint8_t> group = {1, 0xFF, 0xFF, 'S', 0};
  OwnList own({1302, 1303, 0x304}, group);
  for (int32_t format : own.ids) {
    const std::string path = WritePhoto(8, 8, "there." + Extension(format));
    SaveDialogSetup setup = {};
    setup.formatMask = 0xFFFF;
    setup.formatId = format;
    std::snprintf(setup.path, sizeof setup.path, "%s", path.c_str());
    FilterRequest request = {};
    // Return on the existing file's name; the question, when it comes, is answered yes.
    std::string asked;
    Steps({Press(VK_RETURN), NoteCaption(&asked), Press(VK_RETURN)});
    CFltSaveDialog dialog(&own.list, &setup, &request, 0, nullptr, true);
    EXPECT_EQ(dialog.DoModal(), IDOK) << format;
    Steps({});
    const bool adds = format == 1302 || format == 1303;
    EXPECT_EQ(asked.empty(), adds) << format << " asked: " << asked;
    MemFree(request.subFormatText);
    MemFree(request.optionText);
  }
}

}  // namespace
