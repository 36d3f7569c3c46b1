// The print preview over the headless screen on the test's CUPS server: a begun working job of
// the run fixture's two-page request, measured and laid out as the print dialog hands it to the
// preview, with the host window as the program's main window.
#pragma once
#include <cstring>

#include "print/page_list.h"
#include "print/page_table.h"
#include "print/preview/ui/print_preview.h"
#include "print/preview/ui/preview_run.h"
#include "print/sheet_layout.h"
#include "tests/print/ui/print_run_fixture.h"

// The visible top-level window of that caption, or null.
inline HWND ShownWindowCaptioned(const char* caption) {
  struct Search {
    const char* caption;
    HWND found;
  } search = {caption, 0};
  EnumWindows(
      [](HWND window, LPARAM out) -> BOOL {
        auto* s = reinterpret_cast<Search*>(out);
        char text[64] = "";
        GetWindowTextA(window, text, sizeof text);
        if (std::strcmp(text, s->caption) != 0 || !IsWindowVisible(window)) return TRUE;
        s->found = window;
        return FALSE;
      },
      LPARAM(&search));
  return search.found;
}

class PreviewFixture : public PrintRunFixture {
 protected:
  void SetUp() override {
    PrintRunFixture::SetUp();
    std::snprintf(title_, sizeof title_, "Main window");
    SetWindowTextA(host_, title_);
    Pages(2);
    working_ = PrnPrepareJob(request_);
    ASSERT_NE(working_, nullptr);
    PrnJobBuildPageList(working_);
    ASSERT_EQ(PrnPrepareLayout(working_, 0, host_, 0), 1);
    ASSERT_EQ(PrnLayoutBuild(working_), 1);
  }
  void TearDown() override {
    if (working_) {
      PrnReleaseLayout(working_);
      PrnJobEnd(working_);
      PrnJobFree(working_);
    }
    PrintRunFixture::TearDown();
  }

  // Runs the preview from the dialog's side; `steps` run with it open, as the first message
  // its loop takes.
  int32_t RunPreview(std::function<void(CPrintPreview*)> steps) {
    steps_ = [this, steps = std::move(steps)](HWND) { steps(static_cast<CPrintPreview*>(working_->preview)); };
    PostMessageA(host_, WM_STEPS, 0, 0);
    return PrnPreviewFromDialog(request_, working_);
  }

  PrintJob* working_ = nullptr;
};
