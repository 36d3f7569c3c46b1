// The dialogs of the whole-image commands, driven by keys in the started application: the
// rotate dialog's direction, the image size dialog's lock and limits, the auto-crop dialog's
// colour radios and eyedropper and the duplicate dialog's names; the Help button of each; the
// caption of the document information dialog.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "document/commands/align_command.h"
#include "document/dialogs/align_dialog.h"
#include "document/dialogs/auto_crop_dialog.h"
#include "document/dialogs/duplicate_dialog.h"
#include "document/dialogs/image_size_dialog.h"
#include "document/dialogs/new_image.h"
#include "document/dialogs/rotate_dialog.h"
#include "document/doc_record.h"
#include "foundation/units.h"
#include "document/object_node.h"
#include "platform/help/help.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "raster/pixel.h"
#include "raster/view_map.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tools/tool_view.h"
#include "ui/controls/value_field_api.h"
#include "ui/shell/accessors.h"
#include "ui/shell/doc_child_frame.h"
#include "ui/shell/preferences.h"

namespace {

void Keys(std::initializer_list<UINT> keys) {
  for (UINT key : keys) HeadlessPress(key);
}

// Alt with a letter: a dialog's mnemonic.
void Alt(UINT letter) {
  HeadlessKey(VK_MENU, true);
  HeadlessPress(letter);
  HeadlessKey(VK_MENU, false);
}

// Empties the focused field and types the text.
void Retype(const char* text) {
  Keys({VK_END});
  for (int i = 0; i < 32; ++i) Keys({VK_BACK});
  HeadlessType(text);
}

class ImageDialogs : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(Start());
    Pump();
  }
};

TEST_F(ImageDialogs, TheAlignDialogWithNoBoxOnAlignsNothing) {
  Keys({VK_RETURN});
  EXPECT_EQ(AlignDialog(), 0);
  Alt('L');
  Alt('B');
  Keys({VK_RETURN});
  EXPECT_EQ(AlignDialog(), ALIGN_LEFT | ALIGN_BOTTOM);
  // The command asks, and without an alignment it does not run.
  CAlignCommand command(nullptr);
  Keys({VK_RETURN});
  EXPECT_FALSE(command.AskParameters());
  EXPECT_EQ(command.alignFlags, 0);
}

// The field holds 0 to 360; clockwise an angle is its complement to a whole turn, so 360 (and
// 0) clockwise is a whole turn and 360 counter-clockwise none.
TEST_F(ImageDialogs, TheRotateDialogTurnsClockwiseAnglesRound) {
  struct Case {
    const char* typed;
    bool counterClockwise;
    int32_t angle;
  };
  const Case cases[] = {{"90", false, 270}, {"90", true, 90},   {"360", true, 0},
                        {"360", false, 360}, {"0", false, 360}, {"999", true, 0}};
  for (const Case& c : cases) {
    int32_t angle = 0, keep = 1, smooth = 0;
    ColorRec background = {};
    Retype(c.typed);
    if (c.counterClockwise) Alt('O');
    Keys({VK_RETURN});
    ASSERT_EQ(RotateImageDialog(&angle, &keep, &smooth, 0, &background), 1) << c.typed;
    EXPECT_EQ(angle, c.angle) << c.typed << (c.counterClockwise ? " counter" : "");
    EXPECT_EQ(keep, 0);
  }
  // The field shows the angle given, a whole number; Cancel leaves it.
  int32_t angle = 45, keep = 0, smooth = 0;
  ColorRec background = {};
  char shown[16] = {};
  Steps({[&](HWND dialog) {
           if (const CValueField* field = VfFromItem(dialog, 100))
             GetWindowTextA(field->m_edit->m_hWnd, shown, sizeof shown);
         },
         Press(VK_ESCAPE)});
  EXPECT_EQ(RotateImageDialog(&angle, &keep, &smooth, 0, &background), 0);
  EXPECT_STREQ(shown, "45");
  EXPECT_EQ(angle, 45);
}

TEST_F(ImageDialogs, TheImageSizeDialogLocksTheAxesAndHoldsItsLimits) {
  ImageHeader* image = ImgCreate(IMG_RGB24, 1000, 500, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  DocRecord* record = DocFromBitmap(image);
  struct Case {
    const char* name;
    int tabs;  // from the unit list: 1 the width, 2 its percentage
    const char* typed;
    int32_t width, height;
  };
  const Case cases[] = {
      {"a percentage", 2, "50", 500, 250},
      {"pixels", 1, "40000", 30000, 15000},  // held to the field's limit
  };
  for (const Case& c : cases) {
    for (int i = 0; i < c.tabs; ++i) Keys({VK_TAB});
    Retype(c.typed);
    Keys({VK_RETURN});
    ImageSizeResult result = {};
    ASSERT_EQ(RunImageSizeDialog(record, UNIT_INCH, &result), 1) << c.name;
    EXPECT_EQ(result.width, c.width) << c.name;
    EXPECT_EQ(result.height, c.height) << c.name;
    EXPECT_EQ(result.method, 1) << c.name;
  }
  // The nearest pixel, by its radio button.
  Alt('N');
  Keys({VK_RETURN});
  ImageSizeResult result = {};
  ASSERT_EQ(RunImageSizeDialog(record, UNIT_INCH, &result), 1);
  EXPECT_EQ(result.method, 0);
  EXPECT_EQ(result.width, 1000);
  DocFree(&record);
}

// A record without a resolution starts at 72 dots per inch. A resolution typed keeps the printed
// size, so the pixel count follows it (both axes with the lock); with keep pixels only the
// resolution changes, and with it the printed size.
TEST_F(ImageDialogs, TheImageSizeDialogResolutionKeepsThePrintedSize) {
  DocRecord* record = DocFromBitmap(ImgCreate(IMG_RGB24, 1000, 500, 0, 0, IMG_STORE_TILES,
                                              nullptr, nullptr));
  const int32_t dpi144 = 5669291;
  ImageSizeResult result = {};
  Keys({VK_RETURN});
  ASSERT_EQ(RunImageSizeDialog(record, UNIT_INCH, &result), 1);
  // 72 dots per inch as the documents keep it (2834645.67 rounded), which a script's 72 replays.
  EXPECT_EQ(result.resolutionX, 2834646);
  EXPECT_EQ(result.resolutionY, result.resolutionX);
  struct Case {
    const char* name;
    KeyStep choose;  // before the resolution is typed
    int32_t width, height;
    int32_t resolutionY;
  };
  const Case cases[] = {
      {"locked", [](HWND) {}, 2000, 1000, dpi144},
      {"keep pixels", [](HWND) { Alt('K'); }, 1000, 500, dpi144},
      {"unlocked", [](HWND) { Alt('L'); }, 2000, 500, result.resolutionY},
      // At 36 with keep pixels the 1000 pixels print 27.8 inches wide, which 144 then fills.
      {"after keep pixels",
       [](HWND) {
         Alt('K');
         Alt('R');
         Retype("36");
         Alt('K');
       },
       4000, 2000, dpi144},
  };
  for (const Case& c : cases) {
    Steps({WaitFor("Resample"), c.choose, [](HWND) {
             Alt('R');
             Retype("144");
             Keys({VK_RETURN});
           }});
    result = {};
    ASSERT_EQ(RunImageSizeDialog(record, UNIT_INCH, &result), 1) << c.name;
    EXPECT_EQ(result.width, c.width) << c.name;
    EXPECT_EQ(result.height, c.height) << c.name;
    EXPECT_EQ(result.resolutionX, dpi144) << c.name;
    EXPECT_EQ(result.resolutionY, c.resolutionY) << c.name;
  }
  DocFree(&record);
}

// The unit list names every unit it offers, and the name beside it is the chosen one's.
TEST_F(ImageDialogs, TheImageSizeDialogNamesItsUnits) {
  DocRecord* record = DocFromBitmap(ImgCreate(IMG_RGB24, 40, 30, 0, 0, IMG_STORE_TILES, nullptr,
                                              nullptr));
  std::vector<std::string> entries;
  std::string chosen, beside;
  Steps({WaitFor("Resample"),
         [&](HWND dialog) {
           const int count = int(SendDlgItemMessageA(dialog, 116, CB_GETCOUNT, 0, 0));
           for (int i = 0; i < count; ++i) {
             char text[64] = {};
             SendDlgItemMessageA(dialog, 116, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
             entries.push_back(text);
           }
           const int index = int(SendDlgItemMessageA(dialog, 116, CB_GETCURSEL, 0, 0));
           if (index >= 0 && index < count) chosen = entries[size_t(index)];
           char text[64] = {};
           GetDlgItemTextA(dialog, 117, text, sizeof text);
           beside = text;
         },
         Press(VK_ESCAPE)});
  ImageSizeResult result = {};
  EXPECT_EQ(RunImageSizeDialog(record, UNIT_INCH, &result), 0);
  ASSERT_GT(entries.size(), 1u);
  for (const std::string& entry : entries) EXPECT_FALSE(entry.empty());
  EXPECT_FALSE(chosen.empty());
  EXPECT_EQ(beside, chosen);
  DocFree(&record);
}

// The document information dialog, from the window's system menu, is captioned in words of its
// own, not with the menu item's mnemonic and dots.
TEST_F(ImageDialogs, TheDocumentInfoDialogHasACaptionOfItsOwn) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  g_realBoxes = true;
  std::string caption;
  Steps({[&](HWND box) {
           char text[64] = {};
           GetWindowTextA(box, text, sizeof text);
           caption = text;
         },
         Press(VK_RETURN)});
  GetActiveView()->GetParentFrame()->SendMessage(WM_SYSCOMMAND, ID_DOCUMENT_INFO, 0);
  EXPECT_EQ(caption, "Document Information");
}

TEST_F(ImageDialogs, TheAutoCropPaintRadioTakesThePaintColour) {
  DocRecord* record = DocFromBitmap(ImgCreate(IMG_RGB24, 20, 20, 0, 0, IMG_STORE_TILES, nullptr,
                                              nullptr));
  ColorRec paint = {}, paper = {};
  GetCurrentColor(1, &paint);
  GetCurrentColor(0, &paper);
  ASSERT_FALSE(std::memcmp(paint.comp, paper.comp, 3) == 0);
  AutoCropParams params = {};
  Alt('T');  // another colour first
  Alt('I');  // then the paint colour
  Keys({VK_RETURN});
  ASSERT_EQ(RunAutoCropDialog(record, &params), 1);
  EXPECT_EQ(params.borderColor.model, CLR_RGB);
  EXPECT_EQ(std::memcmp(params.borderColor.comp, paint.comp, 3), 0);
  // The paper colour, the default.
  Keys({VK_RETURN});
  ASSERT_EQ(RunAutoCropDialog(record, &params), 1);
  EXPECT_EQ(std::memcmp(params.borderColor.comp, paper.comp, 3), 0);
  DocFree(&record);
}

// The buttons stand one gap below the lowest field, and the frame ends one margin below them.
TEST_F(ImageDialogs, TheAutoCropDialogHasNoEmptyAreaAboveItsButtons) {
  DocRecord* record = DocFromBitmap(ImgCreate(IMG_RGB24, 20, 20, 0, 0, IMG_STORE_TILES, nullptr,
                                              nullptr));
  int gap = -1, margin = -1;
  RECT allowed = {0, 0, 14, 10};
  Steps({WaitFor("Crop Border Colour"),
         [&](HWND dialog) {
           MapDialogRect(dialog, &allowed);
           RECT ok, client, item;
           GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
           int lowest = 0;
           for (int id = 100; id <= 116; ++id) {
             const HWND control = GetDlgItem(dialog, id);
             if (control == 0 || id == 115 || !IsWindowVisible(control)) continue;  // 115 drops
             GetWindowRect(control, &item);
             lowest = std::max<int>(lowest, item.bottom);
           }
           gap = ok.top - lowest;
           GetClientRect(dialog, &client);
           POINT bottom = {0, client.bottom};
           ClientToScreen(dialog, &bottom);
           margin = bottom.y - ok.bottom;
         },
         Press(VK_ESCAPE)});
  AutoCropParams params = {};
  EXPECT_EQ(RunAutoCropDialog(record, &params), 0);
  EXPECT_GT(gap, 0);
  EXPECT_LE(gap, allowed.right) << "the space between the fields and the buttons";
  EXPECT_GT(margin, 0);
  EXPECT_LE(margin, allowed.bottom);
  DocFree(&record);
}

// The eyedropper takes the colour under the point from the document's view, which the modal
// dialog has disabled with its frame.
TEST_F(ImageDialogs, TheAutoCropEyedropperTakesThePixelOfTheView) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  CImageView* view = ActiveImageView();
  ASSERT_NE(view, nullptr);
  DocRecord* record = view->GetRecord();
  POINT at, image;
  const POINT inImage = {40, 20};
  CtxImageToDevice(&at, view->m_ctx, &inImage);
  CtxDeviceToImage(&image, view->m_ctx, &at);
  ClientToScreen(view->m_hWnd, &at);
  ColorRec expected = {};
  ASSERT_TRUE(ImgGetPixel(&expected, record->objects->bitmap, image.x, image.y));
  HWND under = 0;
  Steps({WaitFor("Crop Border Colour"),
         [&](HWND dialog) {
           // Out of the view's way; then the Pick button pressed.
           SetWindowPos(dialog, 0, 600, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
           RECT pick;
           GetWindowRect(GetDlgItem(dialog, 116), &pick);
           HeadlessClick((pick.left + pick.right) / 2, (pick.top + pick.bottom) / 2);
         },
         [&](HWND) {
           under = DeepestWindowAt(at);
           HeadlessClick(at.x, at.y);
         },
         Press(VK_RETURN)});
  AutoCropParams params = {};
  ASSERT_EQ(RunAutoCropDialog(record, &params), 1);
  ASSERT_EQ(under, view->m_hWnd) << "the view is in sight";
  EXPECT_EQ(params.borderColor.model, CLR_RGB);
  EXPECT_EQ(std::memcmp(params.borderColor.comp, expected.comp, 3), 0);
}

const char* g_open = nullptr;
bool IsOpen(const char* path) { return g_open && std::strcmp(path, g_open) == 0; }

TEST_F(ImageDialogs, TheDuplicateDialogRefusesANameThatIsOpen) {
  DocRecord* record = DocFromBitmap(ImgCreate(IMG_RGB24, 8, 8, 0, 0, IMG_STORE_TILES, nullptr,
                                              nullptr));
  DocSetFileName(record, "/tmp/limner-dialogs/source.png");
  // The typed folder is replaced by the document's; the name offered is refused while open.
  g_open = "/tmp/limner-dialogs/taken.png";
  char path[DOC_NAME_BYTES] = {};
  int32_t merge = 1;
  Retype("/elsewhere/taken.png");
  Keys({VK_RETURN});  // refused: the warning, the dialog stays
  Retype("copy.png");
  Keys({VK_RETURN});
  ASSERT_EQ(RunDuplicateDialog(record, path, &merge, IsOpen), 1);
  EXPECT_STREQ(path, "/tmp/limner-dialogs/copy.png");
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("taken.png"), std::string::npos) << g_boxes[0];
  // With only the base node the merge box is off and greyed.
  EXPECT_EQ(merge, 0);
  // Cancelling twice offers the same untitled number both times.
  char first[DOC_NAME_BYTES] = {}, second[DOC_NAME_BYTES] = {};
  for (char* name : {first, second}) {
    DocMakeUntitledName(name);
    DocUndoUntitledNumber();
    Keys({VK_ESCAPE});
    EXPECT_EQ(RunDuplicateDialog(record, path, &merge, IsOpen), 0);
  }
  EXPECT_STREQ(first, second);
  g_open = nullptr;
  DocFree(&record);
}

bool NoneOpen(const char*) { return false; }

// The Help button opens the topic of the template id and leaves the dialog up.
TEST_F(ImageDialogs, TheHelpButtonOpensTheTopicOfTheTemplate) {
  DocRecord* record = DocPlaceholder();
  ASSERT_NE(record, nullptr);
  HelpRecorder help;
  HelpSetRecorder(&help);
  struct Case {
    int templateId;
    std::function<int(DocRecord*)> run;
  };
  const Case cases[] = {
      {12006, [](DocRecord*) {
         int32_t angle = 90, keepSize = 0, smooth = 0;
         ColorRec background = {};
         return RotateImageDialog(&angle, &keepSize, &smooth, 0, &background);
       }},
      {12014, [](DocRecord* r) {
         ImageSizeResult result = {};
         return RunImageSizeDialog(r, UNIT_INCH, &result);
       }},
      {12034, [](DocRecord* r) {
         char path[260] = "";
         int32_t merge = 0;
         return RunDuplicateDialog(r, path, &merge, NoneOpen);
       }},
      {12030, [](DocRecord* r) {
         AutoCropParams params = {};
         return RunAutoCropDialog(r, &params);
       }},
  };
  for (const Case& c : cases) {
    help.starts.clear();
    bool upAfterHelp = false;
    Steps({[](HWND dialog) { SendMessageA(GetDlgItem(dialog, 9), BM_CLICK, 0, 0); },
           [&upAfterHelp](HWND dialog) { upAfterHelp = IsWindowVisible(dialog) != 0; },
           Press(VK_ESCAPE)});
    EXPECT_EQ(c.run(record), 0) << c.templateId;
    EXPECT_TRUE(upAfterHelp) << c.templateId;
    ASSERT_EQ(help.starts.size(), 1u) << c.templateId << ": the Help button opens one topic";
    std::string args;
    for (const std::string& a : help.starts[0]) args += a + " ";
    EXPECT_NE(args.find(std::to_string(c.templateId) + ".html"), std::string::npos) << args;
  }
  WinHelpA(0, nullptr, HELP_QUIT, 0);
  HelpSetRecorder(nullptr);
  DocFree(&record);
}

}  // namespace
