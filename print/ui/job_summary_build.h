// The job summary: a report of one print job (the document, the printer and paper, the job's
// options, the plates with their screens, the fonts and image files the output used) built as
// a plain record of texts, and written as text.
#pragma once
#include <cstdint>
#include <cstdio>

struct PrintJob;

inline constexpr int SUMMARY_SECTIONS = 8;
inline constexpr int SUMMARY_TEXT_BYTES = 256;
inline constexpr int SUMMARY_OPTION_LINES = 24;

enum : int {
  SUMMARY_DOCUMENT,
  SUMMARY_PRINTER,
  SUMMARY_OPTIONS,
  SUMMARY_PLATES,
  SUMMARY_FONTS_NEEDED,    // PostScript printers
  SUMMARY_FONTS_SUPPLIED,  // PostScript printers
  SUMMARY_FONTS,           // face names, every printer
  SUMMARY_FILES,           // PostScript printers
};

// JobOptionBlock option bits.
inline constexpr uint32_t SUMMARY_OPT_DOCUMENT = 1u << 0;
inline constexpr uint32_t SUMMARY_OPT_PRINTER = 1u << 1;
inline constexpr uint32_t SUMMARY_OPT_OPTIONS = 1u << 2;
inline constexpr uint32_t SUMMARY_OPT_PLATES = 1u << 3;
inline constexpr uint32_t SUMMARY_OPT_FONTS = 1u << 4;
inline constexpr uint32_t SUMMARY_OPT_FILES = 1u << 5;
inline constexpr uint32_t SUMMARY_OPT_WRITE_FILE = 1u << 6;
inline constexpr uint32_t SUMMARY_OPT_PRINT_PAGE = 1u << 7;

// JobOptionBlock texts.
enum : int { SUMMARY_FOLDER, SUMMARY_FILE_PATH, SUMMARY_DEVICE, SUMMARY_DRIVER, SUMMARY_PRINT_FILE };

struct SummarySection {
  char* title;   // SUMMARY_TEXT_BYTES
  char** lines;  // `count` texts of SUMMARY_TEXT_BYTES
  int32_t count;
};

// A section that was not built has no title.
struct JobSummary {
  char* title;
  SummarySection sections[SUMMARY_SECTIONS];
};

// Builds the title and the sections the job has (3 with separations, 4, 5 and 7 on PostScript
// printers) into the zeroed summary; 0 when memory runs out (what was built stays freeable).
int JobSummaryBuild(JobSummary* summary, PrintJob* job);
void JobSummaryFree(JobSummary* summary);
// Whether the text file and the page show the section under the option bits.
bool JobSummaryShows(const PrintJob* job, uint32_t optionBits, int section);
// Whether the dialog's list shows the section.
bool JobSummaryListShows(const PrintJob* job, int section);
// The summary's lines as they are written, the list's and the file's: the section title, each
// line after the prefix, and the closing line.
const char* JobSummaryLinePrefix();

void JobSummaryWriteText(const PrintJob* job, const JobSummary* summary, FILE* file);
// Creates the file at `path` (relative to `folder` when given) and writes the summary; 1, or 0
// when the file cannot be made.
int JobSummaryWriteFile(const PrintJob* job, const JobSummary* summary, const char* path,
                        const char* folder);
// The document's name with the summary file's extension and the job's output folder (buffers of
// PRN_PATH_BYTES); non-zero when either is not empty.
int JobSummaryDefaultFile(const PrintJob* job, char* folder, char* name);
