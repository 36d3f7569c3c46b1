// A print job whose PostScript stream goes to a file of its own (output mode 2), read back as
// text; and Ghostscript run on a program fed through its standard input.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "print/print_job.h"
#include "render/fill_desc.h"

class PsTestJob {
 public:
  PsTestJob();
  ~PsTestJob();
  PsTestJob(const PsTestJob&) = delete;
  PsTestJob& operator=(const PsTestJob&) = delete;

  PrintJob* operator->() const { return job_; }
  PrintJob* get() const { return job_; }
  // Closes the file and answers everything written to it.
  std::string Text();

 private:
  PrintJob* job_;
  std::string path_;
};

// Copies the prolog files into the test installation's shared folder (once).
void InstallPrologFiles();
// Runs gs -q -dSAFER -dBATCH -dNOPAUSE with `args` after those, the program on its input;
// answers the exit code, with its standard output in `out` and its error stream in `err`.
int RunGhostscript(const std::vector<std::string>& args, const std::string& program,
                   std::string* out, std::string* err = nullptr);
// The bytes that a filter chain (e.g. "/ASCII85Decode filter") makes of `data` in Ghostscript.
std::string GsDecode(const std::string& filters, const std::string& data);
// A page of `body` over the main prolog, as a file of the stream would hold it.
std::string PsPage(const std::string& body);
// Ghostscript reads the program through the null device without an error message.
::testing::AssertionResult GsAccepts(const std::string& program);
// One page (width x height units) of a job of the colour flags, centred on the job's reference
// point, drawn by `draw` into a device chain of the PostScript target.
void PsPrintPage(PrintJob* job, const std::function<void(class COutputDevice*)>& draw,
                 int32_t width, int32_t height, uint32_t colorFlags);
// The image as the whole page.
void PsPrintImagePage(PrintJob* job, struct ImageRef* image, int32_t width, int32_t height,
                      uint32_t colorFlags);
// A uniform fill of the colour.
FillDesc PsUniformFill(const ColorRec& color);
