// A print run on the test's CUPS server: a request whose pages are 2 x 1 inch cyan rectangles
// (page 3 is blank), a folder of its own for the print file, and the steps that prepare a
// begun job as the print dialog would before the run prints it.
#pragma once
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "print/page_list.h"
#include "print/page_table.h"
#include "print/ui/print_progress.h"
#include "print/ui/print_run.h"
#include "render/fill_desc.h"
#include "render/rp_calls.h"
#include "tests/print/postscript/ps_fixture.h"
#include "tests/print/ui/dialog_fixture.h"

// The pages the run drew (not those it measured), and the cancel the next page asks for.
inline std::vector<int32_t> g_printed;
inline int g_stopAfter = 0;

// A 2 x 1 inch page with a cyan rectangle (page 3 of a job is blank), placed through the
// request like the document's page.
inline int32_t DrawPage(COutputDevice* chain, COutputDevice*, int32_t page, int32_t, PrintRequest* request) {
  const int32_t type = RpGetTargetType(chain);
  if (type == 15 || type == 16) {
    g_printed.push_back(page);
    if (g_stopAfter && int(g_printed.size()) >= g_stopAfter) PrnQueryCancelFromRequest(request);
  }
  FillDesc fill = {};
  fill.kind = FILL_DESC_UNIFORM;
  fill.uniform.color.model = CLR_CMYK_PERCENT;
  fill.uniform.color.comp[0] = 100;
  StyleRec style = {&fill, nullptr, nullptr, 0, nullptr, nullptr};
  const RectL bounds = {-254000, 127000, 254000, -127000};
  if (page != 3) RpDrawRectangle(chain, &style, 0, 0, 508000, 254000, 0, 0, &bounds, 0);
  request->imageRect = {-254000, 127000, 254000, -127000};
  PrnPreparePage(request);
  return 1;
}

// The bytes of the file at `path` (empty when there is none).
inline std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// How often `what` stands in `text`, overlapping ones counted.
inline int Occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class PrintRunFixture : public PrintDialogTest {
 protected:
  void SetUp() override {
    PrintDialogTest::SetUp();
    InstallPrologFiles();
    char folder[] = "/tmp/limner-run-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    std::snprintf(title_, sizeof title_, "Run");
    std::snprintf(outputFolder_, sizeof outputFolder_, "%s", folder);
    std::snprintf(outputName_, sizeof outputName_, "job.ps");
    request_->ownerWindow = host_;
    request_->titleText = title_;
    request_->documentPath = path_;
    request_->outputFolder = outputFolder_;
    request_->outputName = outputName_;
    request_->drawPage = DrawPage;
    request_->imageRect = {-254000, 127000, 254000, -127000};
    request_->showProgress = 0;
    Pages(1);
    g_printed.clear();
    g_stopAfter = 0;
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    PrintDialogTest::TearDown();
  }

  void Pages(int32_t count) {
    request_->pageCount = count;
    request_->firstPage = 1;
    request_->lastPage = count;
  }
  std::string File() const { return folder_ + "/job.ps"; }
  std::string Printed() const { return FileText(File()); }
  static int Count(const std::string& text, const std::string& what) { return Occurrences(text, what); }
  // The dialog's part without the dialog: a begun working job with its page list and pages
  // measured, changed by `change`, then handed to the request's job as Print does.
  void Prepare(const std::function<void(PrintJob*)>& change) {
    PrintJob* working = PrnPrepareJob(request_);
    ASSERT_NE(working, nullptr);
    working->outputFlags |= OUT_TO_FILE;
    PrnJobBuildPageList(working);
    ASSERT_EQ(PrnPrepareLayout(working, 0, host_, 0), 1);
    change(working);
    PrnJobToRequest(request_, working);
    PrnJobCopy(request_->job, working);
    PrnJobFree(working);
  }

  // The raster printer draft becomes the default printer and the job's.
  void UseDraftPrinter() {
    ProfileSetPrinterSections(
        [] { return std::string("[windows]\r\ndevice=draft,cups,lpt1\r\n[devices]\r\ndraft=cups,lpt1\r\n"); });
    job_->printerText[0] = 0;
    job_->deviceName = job_->driverName = job_->portName = nullptr;
    ASSERT_EQ(PrnReadPrinterCaps(job_, 0), 1);
  }

  std::string folder_;
  char title_[PRN_PATH_BYTES] = "";
  char path_[PRN_PATH_BYTES] = "/tmp/run.img";
  char outputFolder_[PRN_PATH_BYTES] = "";
  char outputName_[PRN_PATH_BYTES] = "";
};
