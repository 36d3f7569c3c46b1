// The end of an image command: the status bar's progress is taken off when the command's
// document is idle, unless the bar belongs to the running job of another, active document.
#include <gtest/gtest.h>

#include "document/commands/command.h"
#include "tests/document/docclass/command_fixture.h"

namespace cmd_test {
namespace {

class CDoneCommand : public CImageCommand {
 public:
  using CImageCommand::CImageCommand;
  int Do() override { return 1; }
};

class ImageCommandDone : public CommandTest {};

TEST_F(ImageCommandDone, EndsTheProgressUnlessAnotherActiveDocumentIsWorking) {
  struct Case {
    const char* active;  // "self", "other", "busy other" or "none"
    int ends;
  };
  for (const Case& c : {Case{"self", 1}, Case{"other", 1}, Case{"busy other", 0},
                        Case{"none", 1}}) {
    SCOPED_TRACE(c.active);
    CImageDocument* doc = NewDocument();
    CImageDocument* other = NewDocument();
    const std::string active = c.active;
    Shell().active = active == "self" ? doc : active == "none" ? nullptr : other;
    other->busy = active == "busy other" ? 1 : 0;
    Shell().progressEnds = 0;
    EXPECT_EQ((new CDoneCommand(doc))->Run(RUN_NO_UNDO), 1);
    EXPECT_EQ(Shell().progressEnds, c.ends);
    other->busy = 0;
  }
}

}  // namespace
}  // namespace cmd_test
