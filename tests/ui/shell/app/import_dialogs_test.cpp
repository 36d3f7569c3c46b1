// Opening a part of a file or the file at a smaller size: the memory figures, the resample
// dialog's sizes, percentages and resolutions written into the request, the crop dialog's
// fields and preview over a photo, and both chosen in the open dialog, opening a document of
// the part or of the smaller size.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "foundation/units.h"
#include "io/dialogs/flt_open_dialog.h"
#include "io/dialogs/import_crop_dialog.h"
#include "io/dialogs/import_resample_dialog.h"
#include "io/filter/filter_request.h"
#include "io/import/filter_layer.h"
#include "platform/base/msgbox_codes.h"
#include "platform/comdlg/commdlg.h"
#include "platform/backend/headless/headless.h"
#include "platform/controls/controls.h"
#include "platform/gdi/surface.h"
#include "platform/user/paint.h"
#include "platform/user/dialog.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "tests/platform/user/golden.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/file_dialog_keys.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "ui/controls/value_field_api.h"
#include "ui/shell/image_app.h"


namespace {

constexpr int ID_KINDS = 60005;

std::string Text(HWND dialog, int id) {
  char text[128] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// A value typed into a field and taken over, as the user does.
void Enter(HWND dialog, int id, double value, int unit = UNIT_PIXEL) {
  VfSetValue(dialog, id, value, unit);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, VFN_COMMITTED), LPARAM(GetDlgItem(dialog, id)));
}

void Click(HWND dialog, int id) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
}

void ChooseUnit(HWND dialog, int id, int unit) {
  const int* list = IMPORT_SIZE_UNITS;
  for (int i = 0; list[i] >= 0; ++i)
    if (list[i] == unit) SendDlgItemMessageA(dialog, id, CB_SETCURSEL, WPARAM(i), 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(GetDlgItem(dialog, id)));
}

TEST(ImportDialogs, MemoryFiguresAndResolutions) {
  struct Case {
    int64_t w, h;
    int32_t bits;
    int64_t plain, padded;
  } cases[] = {
      {1000, 500, 24, 1500000, 1500000},
      {101, 10, 24, 3030, 3040},  // rows padded to 304 bytes
      {9, 2, 1, 4, 8},
      {9, 2, 4, 10, 16},
      {3, 3, 16, 18, 24},
      {5, 5, 12, 0, 40},  // no plain size for 12 bits
      {0, 480, 24, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ImageMemory(c.w, c.h, c.bits), c.plain) << c.w << " " << c.bits;
    EXPECT_EQ(CropMemory(c.w, c.h, c.bits), c.padded) << c.w << " " << c.bits;
  }
  EXPECT_EQ(DpiToResolution(150), 5905512);
  EXPECT_EQ(DpiToResolution(300), 11811024);
  EXPECT_EQ(ResolutionToDpi(2834646), 72);
  EXPECT_EQ(ResolutionToDpi(0), 0);
  // The crop dialog reads its preview at the image's fit into the control.
  const RECT fit = FitPreview({0, 0, 200, 200}, 640, 480);
  EXPECT_EQ((std::vector<LONG>{fit.left, fit.top, fit.right, fit.bottom}),
            (std::vector<LONG>{0, 25, 200, 175}));
}

FilterRequest PhotoRequest(const char* name) {
  FilterRequest r = {};
  r.size = sizeof r;
  r.fileName = const_cast<char*>(name);
  r.width = 1000;
  r.height = 500;
  r.xResolution = r.yResolution = 11811024;  // 300 dpi
  r.outBitsPerPixel = 24;
  return r;
}

TEST_F(MainRoad, TheResampleDialogWritesTheSmallerSizeAndResolutions) {
  ASSERT_TRUE(Start());
  FilterRequest request = PhotoRequest("/pictures/photo-1000x500.png");
  std::string golden = "not shown", sourceMemory, newMemory, inches, pixelsAgain;
  double heightPercent = 0, newWidth = 0, newHeight = 0;
  const VirtualClock clock;  // the fields' caret stays drawn in the picture
  Steps({WaitFor("Resample Image"), [&](HWND dialog) {
    golden = CompareWindowGolden(dialog, "io/dialogs", "resample_dialog");
    sourceMemory = Text(dialog, 122);
    // Half the width with the proportions kept: the height follows.
    Enter(dialog, 108, 50, UNIT_COUNT_WHOLE);
    heightPercent = VfGetValue(dialog, 116, UNIT_COUNT_WHOLE);
    newWidth = VfGetValue(dialog, 125, UNIT_PIXEL);
    newHeight = VfGetValue(dialog, 127, UNIT_PIXEL);
    newMemory = Text(dialog, 134);
    // In inches the source shows its length at 300 dpi; back in pixels its pixels.
    ChooseUnit(dialog, 129, UNIT_INCH);
    inches = Text(dialog, 120);
    ChooseUnit(dialog, 129, UNIT_PIXEL);
    pixelsAgain = Text(dialog, 120);
    // The resolutions apart.
    CheckDlgButton(dialog, 142, BST_UNCHECKED);
    Click(dialog, 142);
    Enter(dialog, 138, 150, UNIT_COUNT_WHOLE);
    Enter(dialog, 140, 300, UNIT_COUNT_WHOLE);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  }});
  CImportResampleDlg dialog(&request, 0);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(golden, "");
  EXPECT_EQ(sourceMemory, "1,500,000 bytes");
  EXPECT_EQ(heightPercent, 50);
  EXPECT_EQ(newWidth, 500);
  EXPECT_EQ(newHeight, 250);
  EXPECT_EQ(newMemory, "375,000 bytes");
  EXPECT_EQ(inches.substr(0, 4), "3.33");
  EXPECT_EQ(pixelsAgain, "1000");
  EXPECT_EQ(request.area[2], 499);
  EXPECT_EQ(request.area[3], 249);
  EXPECT_EQ(request.xResolution, 5905512);
  EXPECT_EQ(request.yResolution, 11811024);
}

TEST_F(MainRoad, TheResampleDialogKeepsTheRequestOnCancel) {
  ASSERT_TRUE(Start());
  FilterRequest request = PhotoRequest("photo.png");
  request.xResolution = request.yResolution = 0;  // none: 96 dpi
  std::string dpi;
  Steps({[&](HWND dialog) {
    dpi = Text(dialog, 136);
    Enter(dialog, 108, 50, UNIT_COUNT_WHOLE);
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }});
  CImportResampleDlg dialog(&request, 0);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dpi, "96");
  EXPECT_EQ(request.area[2], 0);
  EXPECT_EQ(request.xResolution, 0);
}

class CropDialog : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(FilterLayerInit(g_colorContext));
    path_ = WritePhoto(640, 480, "photo.png");
    request_.size = sizeof request_;
    request_.fileName = path_.data();
    request_.flags = FRQ_OPTIONS;
  }
  void TearDown() override {
    request_.fileName = nullptr;
    FilterLayerExit();
    MainRoad::TearDown();
  }
  std::string path_;
  FilterRequest request_ = {};
};

TEST_F(CropDialog, FieldsFollowTheRectangleHeldInsideTheImage) {
  struct Shown {
    long width, height, left, top;
    std::string memory;
  };
  auto read = [](HWND d) {
    auto pixels = [d](int id) { return std::lround(VfGetValue(d, id, UNIT_PIXEL)); };
    return Shown{pixels(101), pixels(102), pixels(107), pixels(106), Text(d, 114)};
  };
  Shown first, leftAt600, widthAt640;
  std::string golden = "not shown";
  RECT client = {}, previewArea = {};
  double widthInInches = 0;
  CImportCropDlg dialog(&request_, 0);
  // The fields' caret blinks only on the clock the steps move: the screen has it drawn. Steps
  // that the clock makes due at once wait for the dialog.
  const VirtualClock clock;
  Steps({WaitFor("Crop Image"), [&](HWND d) {
    first = read(d);
    // The dialog below the file's name, whose folder differs by run.
    RECT name, outer;
    GetWindowRect(GetDlgItem(d, 113), &name);
    GetWindowRect(d, &outer);
    outer.top = name.bottom;
    UpdateWindow(d);
    Surface screen;
    golden = HeadlessScreenshot(&screen)
                 ? CompareGolden(SurfaceCrop(screen, outer), "io/dialogs", "crop_dialog")
                 : "no screenshot";
    GetClientRect(GetDlgItem(d, 108), &client);
    previewArea = dialog.PreviewArea();
    Enter(d, 107, 600);
    leftAt600 = read(d);
    Enter(d, 101, 640);
    widthAt640 = read(d);
    // The photo has no resolution: 300 dpi.
    ChooseUnit(d, 110, UNIT_INCH);
    widthInInches = VfGetValue(d, 101, UNIT_INCH);
    // A double click in the preview accepts.
    SendMessageA(GetDlgItem(d, 108), WM_LBUTTONDBLCLK, 0, MAKELPARAM(50, 50));
  }});
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(golden, "");
  EXPECT_EQ(first.width, 640);
  EXPECT_EQ(first.height, 480);
  EXPECT_EQ(first.left, 0);
  EXPECT_EQ(first.memory, "921,600");
  const RECT fit = FitPreview(client, 640, 480);
  EXPECT_EQ((std::vector<LONG>{previewArea.left, previewArea.top, previewArea.right, previewArea.bottom}),
            (std::vector<LONG>{fit.left, fit.top, fit.right, fit.bottom}));
  EXPECT_EQ(leftAt600.width, 40);
  EXPECT_EQ(leftAt600.left, 600);
  EXPECT_EQ(widthAt640.width, 40);
  EXPECT_NEAR(widthInInches, 40.0 / 300, 0.0005);  // shown to three places
  EXPECT_EQ((std::vector<int32_t>(request_.area, request_.area + 4)),
            (std::vector<int32_t>{600, 0, 639, 479}));
  EXPECT_TRUE(request_.flags & FRQ_NO_DIALOG);
}

TEST_F(CropDialog, AFileThatCannotBeReadCancelsAtOnce) {
  const std::string broken = (folder_ / "broken.png").string();
  FILE* f = std::fopen(broken.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("\x89PNG not really", f);
  std::fclose(f);
  request_.fileName = const_cast<char*>(broken.c_str());
  CImportCropDlg dialog(&request_, 0);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  request_.fileName = path_.data();
}

// The open dialog with the photo chosen and the way of opening it picked.
KeyStep ChooseKind(const std::string& path, int kind) {
  return [path, kind](HWND shown) {
    SetDlgItemTextA(shown, edt1, path.c_str());
    SendMessageA(shown, WM_COMMAND, MAKEWPARAM(edt1, EN_CHANGE), LPARAM(GetDlgItem(shown, edt1)));
    HWND own = OwnControls(shown);
    SendDlgItemMessageA(own, ID_KINDS, CB_SETCURSEL, WPARAM(kind), 0);
    SendMessageA(own, WM_COMMAND, MAKEWPARAM(ID_KINDS, CBN_SELCHANGE),
                 LPARAM(GetDlgItem(own, ID_KINDS)));
  };
}

TEST_F(MainRoad, TheOpenDialogOpensACropOfThePhoto) {
  ASSERT_TRUE(Start());
  const std::string path = WritePhoto(640, 480, "photo.png");
  std::vector<std::string> kinds;
  Steps({[&](HWND shown) {
           HWND list = GetDlgItem(OwnControls(shown), ID_KINDS);
           for (int i = 0; i < int(SendMessageA(list, CB_GETCOUNT, 0, 0)); ++i) {
             char text[64] = {};
             SendMessageA(list, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
             kinds.push_back(text);
           }
         },
         ChooseKind(path, 1), Press(VK_RETURN),
         [](HWND crop) {
           Enter(crop, 107, 20);
           Enter(crop, 106, 10);
           Enter(crop, 101, 100);
           Enter(crop, 102, 50);
           SendMessageA(crop, WM_COMMAND, IDOK, 0);
         }});
  app_->FileOpenCommand();
  EXPECT_EQ(g_boxes, std::vector<std::string>{});
  EXPECT_EQ(kinds, (std::vector<std::string>{"Open", "Crop", "Resample"}));
  ASSERT_EQ(DocumentCount(), 1);
  POSITION pos = CImageDocument::GetFirstDocumentPosition();
  DocRecord* record = CImageDocument::GetNextDocument(pos)->record;
  ASSERT_EQ(record->width, 100);
  ASSERT_EQ(record->height, 50);
  // The part's pixels: rows 10 to 59 of the photo, columns 20 to 119 (the record's rows from
  // the bottom).
  const std::vector<uint8_t> photo = PhotoPixels(640, 480), part = BasePixels(record);
  ASSERT_EQ(part.size(), size_t(100 * 50 * 3));
  int differ = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x)
      for (int c = 0; c < 3; ++c)
        differ += part[(size_t(49 - y) * 100 + x) * 3 + 2 - c] !=  // blue, green, red
                  photo[(size_t(10 + y) * 640 + 20 + x) * 3 + c];
  EXPECT_EQ(differ, 0);
}

TEST_F(MainRoad, TheOpenDialogOpensAResampleOfThePhoto) {
  // Half the size at half the resolution: the rows and columns the nearest-pixel scaling of
  // a read takes, every second one from the second on.
  ASSERT_TRUE(Start());
  const std::string path = WritePhoto(640, 480, "photo.png");
  Steps({ChooseKind(path, 2), Press(VK_RETURN), [](HWND resample) {
           Enter(resample, 108, 50, UNIT_COUNT_WHOLE);
           Enter(resample, 138, 48, UNIT_COUNT_WHOLE);
           SendMessageA(resample, WM_COMMAND, IDOK, 0);
         }});
  app_->FileOpenCommand();
  EXPECT_EQ(g_boxes, std::vector<std::string>{});
  ASSERT_EQ(DocumentCount(), 1);
  POSITION pos = CImageDocument::GetFirstDocumentPosition();
  DocRecord* record = CImageDocument::GetNextDocument(pos)->record;
  ASSERT_EQ(record->width, 320);
  ASSERT_EQ(record->height, 240);
  const int32_t dpi48 = int32_t(std::lround(48 * 1000000 / 25.4));
  EXPECT_EQ(record->xResolution, dpi48);
  EXPECT_EQ(record->yResolution, dpi48);
  const std::vector<uint8_t> photo = PhotoPixels(640, 480), scaled = BasePixels(record);
  ASSERT_EQ(scaled.size(), size_t(320 * 240 * 3));
  int differ = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      for (int c = 0; c < 3; ++c)
        differ += scaled[(size_t(239 - y) * 320 + x) * 3 + 2 - c] !=  // blue, green, red
                  photo[(size_t(2 * y + 1) * 640 + 2 * x + 1) * 3 + c];
  EXPECT_EQ(differ, 0);
}

TEST_F(MainRoad, ACancelledCropOrResampleOpensNothing) {
  ASSERT_TRUE(Start());
  const std::string path = WritePhoto(640, 480, "photo.png");
  for (int kind : {1, 2}) {
    Steps({ChooseKind(path, kind), Press(VK_RETURN),
           [](HWND shown) { SendMessageA(shown, WM_COMMAND, IDCANCEL, 0); }});
    app_->FileOpenCommand();
    EXPECT_EQ(DocumentCount(), 0) << kind;
  }
}

}  // namespace
