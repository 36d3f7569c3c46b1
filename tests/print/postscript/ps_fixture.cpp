/*
 * Gives the PostScript tests a job that writes to a temporary file, a way to run Ghostscript, and
 * a routine that prints one page from PsBeginJob to PsEndJob. GsDecode and GsAccepts both go
 * through RunGhostscript, which feeds the program to standard input and catches the error stream
 * in a file. PsPage reads the prolog straight from its source folder, while PsPrintPage first has
 * InstallPrologFiles copy the prolog files to the shared folder.
 */
#include "tests/print/postscript/ps_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "foundation/install.h"
#include "foundation/memory/mem_block.h"
#include "print/plate_list.h"
#include "print/postscript/ps_job.h"
#include "print/postscript/ps_target.h"
#include "render/pipeline.h"
#include "render/rp_calls.h"
#include "platform/mmio/mmio.h"
#include "tests/tool_run.h"

PsTestJob::PsTestJob() : job_(PrnJobCreate()) {
  char name[] = "/tmp/limner-ps-XXXXXX";
  const int fd = mkstemp(name);
  // Only the unique name is wanted; mmioOpenA opens the file again below.
  if (fd >= 0) close(fd);
  path_ = name;
  PrnOutputStateCreate(job_);
  PrnSetOutputMode(job_, PRN_MODE_FILE);
  job_->printerDevice = mmioOpenA(path_.c_str(), nullptr, MMIO_CREATE | MMIO_WRITE);
}

PsTestJob::~PsTestJob() {
  // printerDevice holds an mmio handle only in file mode. In pass-through mode it is a printer
  // context, which must not go to mmioClose.
  if (PrnOutputMode(job_) == PRN_MODE_FILE && job_->printerDevice)
    mmioClose(job_->printerDevice, 0);
  job_->printerDevice = 0;
  PrnJobFree(job_);
  std::filesystem::remove(path_);
}

// Once the file is closed the job has no device left, so this ends the writing. A second call
// reads the same text again, as the file stays until the destructor.
std::string PsTestJob::Text() {
  if (PrnOutputMode(job_) == PRN_MODE_FILE && job_->printerDevice)
    mmioClose(job_->printerDevice, 0);
  job_->printerDevice = 0;
  std::ifstream in(path_, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void InstallPrologFiles() {
  static bool done = false;
  if (done) return;
  char folder[MAX_PATH];
  // A failure here leaves the function with `done` still false, so the next call tries again.
  ASSERT_GT(InstGetSharedDir(folder, sizeof folder), 0);
  for (const auto& entry : std::filesystem::directory_iterator(LIMNER_PROLOG_DIR))
    if (entry.path().extension() == ".ps")
      std::filesystem::copy_file(entry.path(), std::filesystem::path(folder) / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  done = true;
}

int RunGhostscript(const std::vector<std::string>& args, const std::string& program,
                   std::string* out, std::string* err) {
  char errName[] = "/tmp/limner-gs-err-XXXXXX";
  const int fd = mkstemp(errName);
  if (fd >= 0) close(fd);
  // Through the shell, so that the error stream can be read.
  std::string line = "exec gs -q -dSAFER -dBATCH -dNOPAUSE";
  // Single quotes keep the shell from reading blanks or brackets in an argument, which must not
  // hold a single quote itself.
  for (const std::string& a : args) line += " '" + a + "'";
  line += std::string(" - 2>") + errName;
  const std::vector<std::string> command = {"sh", "-c", line};
  const int code = RunTool(command, out, program);
  if (err) {
    std::ifstream in(errName, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    *err = text.str();
  }
  std::filesystem::remove(errName);
  return code;
}

std::string GsDecode(const std::string& filters, const std::string& data) {
  // The loop reads up to 4096 bytes at a time and writes each piece before it tests readstring's
  // answer, so the last, shorter piece still goes out.
  const std::string program =
      // One procedure, so that the data begins right after the text the scanner has read.
      "{ /out (%stdout) (w) file def /src currentfile " + filters +
      " def /buf 4096 string def "
      "{ src buf readstring exch out exch writestring not { exit } if } loop out flushfile } "
      "exec\n" +
      data;
  std::string out;
  EXPECT_EQ(RunGhostscript({"-dNODISPLAY"}, program, &out), 0);
  return out;
}

std::string PsPage(const std::string& body) {
  std::ifstream in(std::string(LIMNER_PROLOG_DIR) + "/limner_prolog.ps", std::ios::binary);
  std::ostringstream text;
  text << "%!PS-Adobe-3.0\n" << in.rdbuf() << "LimnerDict begin\n" << body << "\nend showpage\n";
  return text.str();
}

::testing::AssertionResult GsAccepts(const std::string& program) {
  std::string out, err;
  const int code = RunGhostscript({"-sDEVICE=nullpage"}, program, &out, &err);
  // Exit code 0 is not enough: a word on either stream also counts as a failure.
  if (code == 0 && err.empty() && out.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "exit " << code << ", " << out << err;
}

void PsPrintImagePage(PrintJob* job, ImageRef* image, int32_t width, int32_t height,
                      uint32_t colorFlags) {
  PsPrintPage(job, [&](COutputDevice* chain) {
    const RectL rect{-width / 2, height / 2, width / 2, -height / 2};
    EXPECT_EQ(RpDrawBitmap(chain, image, &rect), RP_OK);
  }, width, height, colorFlags);
}

void PsPrintPage(PrintJob* job, const std::function<void(COutputDevice*)>& draw, int32_t width,
                 int32_t height, uint32_t colorFlags) {
  InstallPrologFiles();
  // Halves are whole units, so an odd size loses one: a width of 101 gives w = 50 and a paper
  // width of 100.
  const int32_t w = width / 2, h = height / 2;
  job->imageRect = PrnRect{-w, h, w, -h};
  job->paperWidth = 2 * w;
  job->paperHeight = 2 * h;
  job->copies = 1;
  job->screenAngle = 45000000;
  job->colorFlags = colorFlags;
  job->outputState->plateList = PrnPlateListCreate();
  // The list comes back locked, hence the unlock below without a lock here. The count stops before
  // the first spot entry, so the job starts with no spot plates.
  PlateListData* list = PrnPlateListGrow(job->outputState->plateList, uint32_t(PLATE_FIRST_SPOT));
  list->count = uint32_t(PLATE_FIRST_SPOT);
  MemBlockUnlock(job->outputState->plateList);
  EXPECT_EQ(PsBeginJob(job), 1);
  PsBeginPage(job);
  {
    CDevicePipeline chain(PS_TARGET_TYPE, job);
    job->deviceChain = &chain;
    draw(&chain);
    // The chain is a local of this block, so the job must let go of it before the block ends;
    // PsEndPage runs after the chain is gone.
    job->deviceChain = nullptr;
  }
  PsEndPage(job);
  EXPECT_EQ(PsEndJob(job), 1);
}

FillDesc PsUniformFill(const ColorRec& color) {
  FillDesc fill{};
  fill.kind = FILL_DESC_UNIFORM;
  fill.uniform.color = color;
  return fill;
}
