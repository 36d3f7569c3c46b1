// The warning of PostScript printing: the texts of each warning, the skip button offered as the
// warning says, and what each button and the check box answer.
#include "print/ui/ps_warning_dlg.h"

#include <gtest/gtest.h>

#include <functional>

#include "foundation/res_string.h"
#include "print/postscript/ps_limit_check.h"
#include "tests/print/ui/dialog_fixture.h"

namespace {

class PsWarningTest : public PrintDialogTest {
 protected:
  // Runs the dialog for `warning`; `steps` get it once it is up.
  int32_t Warn(PsWarning* warning, std::function<void(HWND)> steps) {
    return int32_t(RunSteps([&] {
      PostMessageA(host_, WM_STEPS, 0, 0);
      return INT_PTR(PrnPsWarningRun(warning));
    }, [steps = std::move(steps)](HWND) { steps(GetActiveWindow()); }));
  }
};

TEST_F(PsWarningTest, EachWarningShowsItsTexts) {
  for (int code = PS_WARN_LONG_PATH; code <= PS_WARN_BANDING; ++code) {
    PsWarning warning{code, code != PS_WARN_LONG_CLIP, job_, 0, 0};
    Warn(&warning, [&](HWND dialog) {
      ASSERT_NE(GetDlgItem(dialog, PSW_ID_FIRST_LINE), 0u) << code;
      for (int i = 0; i < PSW_LINES; ++i)
        EXPECT_EQ(Text(dialog, PSW_ID_FIRST_LINE + i), ResLoadString(PsWarningTextBase(code) + UINT(i))) << code;
      EXPECT_FALSE(Text(dialog, PSW_ID_FIRST_LINE).empty()) << code;
      EXPECT_EQ(Enabled(dialog, PS_WARN_SKIP), code != PS_WARN_LONG_CLIP) << code;
      Press(dialog, PS_WARN_PRINT);
    });
  }
}

TEST_F(PsWarningTest, TheButtonsAnswer) {
  const struct {
    int button;
    bool tick, cancelled;
  } cases[] = {{PS_WARN_SKIP, false, false}, {PS_WARN_STOP, false, true}, {PS_WARN_PRINT, true, false}};
  for (const auto& c : cases) {
    job_->cancelled = 0;
    PsWarning warning{PS_WARN_LONG_PATH, 1, job_, 0, 0};
    const int32_t answer = Warn(&warning, [&](HWND dialog) {
      if (c.tick) Click(dialog, PSW_ID_DO_NOT_ASK);
      Press(dialog, c.button);
    });
    EXPECT_EQ(answer, c.button);
    EXPECT_EQ(warning.doNotAsk, int(c.tick)) << c.button;
    EXPECT_EQ(job_->cancelled, int(c.cancelled)) << c.button;
  }
  job_->cancelled = 0;
}

}  // namespace
