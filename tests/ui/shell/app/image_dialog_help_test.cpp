// The Help button of the rotate, resample, duplicate and border-crop dialogs, driven in the
// started application: each opens the topic of its template id and leaves the dialog up.
#include <functional>
#include <string>

#include "document/dialogs/auto_crop_dialog.h"
#include "document/dialogs/duplicate_dialog.h"
#include "document/dialogs/image_size_dialog.h"
#include "document/dialogs/new_image.h"
#include "document/dialogs/rotate_dialog.h"
#include "document/doc_record.h"
#include "platform/help/help.h"
#include "platform/user/dialog.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/shell_fixture.h"

namespace {

class ImageDialogHelp : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(Start());
    record_ = DocPlaceholder();
    ASSERT_NE(record_, nullptr);
    // The recorder is a member of the fixture, so the pointer given here has to be withdrawn in
    // TearDown before the fixture dies.
    HelpSetRecorder(&help_);
  }
  void TearDown() override {
    WinHelpA(0, nullptr, HELP_QUIT, 0);
    HelpSetRecorder(nullptr);
    DocFree(&record_);
    ShellTest::TearDown();
  }
  HelpRecorder help_;
  DocRecord* record_ = nullptr;
};

// Tells the duplicate dialog that no document is open under whatever name it asks about.
bool NoneOpen(const char*) { return false; }

TEST_F(ImageDialogHelp, TheHelpButtonOpensTheTopicOfTheTemplate) {
  struct Case {
    int templateId;
    // Runs the dialog modally on the record and returns its result, 0 when cancelled.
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
         return RunImageSizeDialog(r, &result);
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
    // The recorder lives through all the cases; without this the count of one below would fail
    // from the second case on.
    help_.starts.clear();
    bool upAfterHelp = false;
    // The steps are queued first because the run below returns only once the dialog has closed.
    // Visibility is read in a step of its own, after the click and before Escape ends the dialog.
    Steps({[](HWND dialog) { SendMessageA(GetDlgItem(dialog, 9), BM_CLICK, 0, 0); },
           [&upAfterHelp](HWND dialog) { upAfterHelp = IsWindowVisible(dialog) != 0; },
           Press(VK_ESCAPE)});
    EXPECT_EQ(c.run(record_), 0) << c.templateId;
    EXPECT_TRUE(upAfterHelp) << c.templateId;
    // Stops the test here on an empty list, since the first start is read next.
    ASSERT_EQ(help_.starts.size(), 1u) << c.templateId << ": the Help button opens one topic";
    std::string args;
    for (const std::string& a : help_.starts[0]) args += a + " ";
    // The topic may stand anywhere in the arguments: for template 12006 any text containing
    // "12006.html" passes.
    EXPECT_NE(args.find(std::to_string(c.templateId) + ".html"), std::string::npos) << args;
  }
}

}  // namespace
