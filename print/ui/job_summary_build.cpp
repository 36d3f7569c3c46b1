/*
 * Gathers the facts of one print job into a JobSummary of heap texts and writes that record as
 * plain text to a stream or a file. JobSummaryBuild first makes the titles of the sections the job
 * has, then gives the section functions SectionWriters, which append lines and remember a failed
 * allocation. Which sections exist depends on two facts of the job, separations and a PostScript
 * printer, and the build, the file and the dialog's list each apply them in their own way. The
 * summary must be zeroed before it is built and goes to JobSummaryFree afterwards, even when the
 * build returned 0.
 */
#include "print/ui/job_summary_build.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "color/cms_context.h"
#include "color/cms_state.h"
#include "foundation/memory/mem_block.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/units.h"
#include "platform/base/codepage.h"
#include "platform/base/paths.h"
#include "platform/print/dev_mode.h"
#include "platform/print/spooler.h"
#include "platform/profile/folders.h"
#include "print/font_list.h"
#include "print/impose.h"
#include "print/plate_list.h"
#include "print/postscript/ps_plate_names.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "render/fonts/font_service.h"

namespace {

// Section titles, in section order.
constexpr UINT SECTION_TITLES[SUMMARY_SECTIONS] = {12562, 12568, 12572, 12589, 12597, 12598, 12596, 12599};

// Names without a number continue from the one before them, so STR_DOCUMENT_TITLE is 12564 and
// STR_MADE_BY 12565. Adding a name inside such a run shifts those after it to other resource
// strings. Some values are also bases for arithmetic: STR_QUALITY_HIGH takes an offset of 0 to 3,
// the size and orientation labels one of 0 or 1.
enum : UINT {
  STR_TITLE = 12561,
  STR_DOCUMENT_PATH = 12563, STR_DOCUMENT_TITLE, STR_MADE_BY,
  STR_PRINTER = 12569, STR_PORT, STR_QUALITY,
  STR_QUALITY_HIGH = 12473,  // then medium, low, draft (-4 to -1)
  STR_QUALITY_DPI = 12489, STR_POINTS_FORMAT = 12492,
  STR_SIZE_LABEL = 13272, STR_ORIENTATION_LABEL = 13280,
  STR_LENGTH_FORMAT = 13290, STR_SIZE_FORMAT = 13291,
  STR_DEFAULT = 12613, STR_LANDSCAPE, STR_PORTRAIT, STR_NOT_APPLICABLE,
  STR_YES = 12603, STR_NO, STR_SEPARATIONS, STR_POSITIVE, STR_NEGATIVE, STR_READING, STR_MIRRORED,
  STR_BY_PLATE = 12610, STR_DEGREES, STR_LPI,
  STR_PRINTER_SCREENS = 12618,
  STR_ON = 12601, STR_OFF,
  STR_NONE = 12600,
  STR_ANGLE = 13665, STR_FREQUENCY = 13664,
  STR_COMPOSITE = 12297,
  STR_MONITOR_PROFILE = 12960, STR_PRINTER_PROFILE_ONLY,
  STR_SUMMARY_EXTENSION = 12472,
};
// The labels that a source kind chooses between.
constexpr int SOURCE_KINDS = 2;

constexpr const char* TITLE_FORMAT = "%s: %s";
// The tab parts label from value; the dialog's list box lines the values up with its tab stops.
constexpr const char* LABEL_VALUE = "%s\t%s";
constexpr const char* MADE_BY = "Limner";
constexpr const char* LINE_PREFIX = "    ";
constexpr const char* SECTION_END = "";
// The factor of the flatness setting, held in hundredths.
constexpr double FLATNESS_FACTOR = 0.01;

// Paper codes of the device mode and the source's page sizes; lengths in the internal unit.
struct PaperName {
  int32_t code;
  const char* name;
  int32_t width, height;
};
// The lengths run at 10,000 to the millimetre: A4, 210 by 297 mm, is 2100000 by 2970000.
constexpr PaperName PAPERS[] = {
    {DMPAPER_LETTER, "Letter", 2159000, 2794000},    {DMPAPER_TABLOID, "Tabloid", 2794000, 4318000},
    {DMPAPER_LEGAL, "Legal", 2159000, 3556000},      {DMPAPER_A3, "A3", 2970000, 4200000},
    {DMPAPER_A4, "A4", 2100000, 2970000},            {DMPAPER_A5, "A5", 1480000, 2100000},
    {DMPAPER_B5, "B5", 1820000, 2570000},
};
// Returns a pointer into the constant table, or null for a code that is not listed. The callers
// then write the measured size in place of a name.
const PaperName* PaperOf(int32_t code) {
  for (const PaperName& p : PAPERS)
    if (p.code == code) return &p;
  return nullptr;
}

// The zeroed buffer belongs to the summary once it is stored there, and JobSummaryFree releases
// it. Callers test for null.
char* NewText() { return static_cast<char*>(MemCalloc(1, SUMMARY_TEXT_BYTES)); }

// The buffer behind `out` must hold SUMMARY_TEXT_BYTES, since that is the bound used here; longer
// text is cut to 255 bytes and a terminator. Several formats come from string resources, so their
// placeholders must match the type and order of the arguments passed.
void Format(char* out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(out, SUMMARY_TEXT_BYTES, format, args);
  va_end(args);
}

// The lines of one section as they are added.
class SectionWriter {
 public:
  // The section is borrowed: the writer adds to it but frees nothing, so lines outlive the writer.
  explicit SectionWriter(SummarySection* section) : s_(section) {}
  bool ok() const { return ok_; }
  // Appends one empty line and returns its buffer for the caller to fill, or null when memory runs
  // out. After the first failure each later call returns null as well, so a section ends early but
  // has no gaps.
  char* Add() {
    if (!ok_) return nullptr;
    auto** grown = static_cast<char**>(MemRealloc(s_->lines, sizeof(char*) * size_t(s_->count + 1)));
    char* text = grown ? NewText() : nullptr;
    // The grown array is stored even when the text could not be made, because the reallocation may
    // have released the old one.
    if (grown) s_->lines = grown;
    if (!text) {
      ok_ = false;
      return nullptr;
    }
    // The count rises only together with a valid text, which is what lets JobSummaryFree walk
    // `count` entries after a failure.
    s_->lines[s_->count++] = text;
    return text;
  }
  void Text(const char* text) {
    if (char* line = Add()) lstrcpynA(line, text, SUMMARY_TEXT_BYTES);
  }
  void Value(UINT label, const char* value) {
    if (char* line = Add()) Format(line, LABEL_VALUE, ResLoadString(label), value);
  }
  void Name(UINT label, UINT name) { Value(label, ResLoadString(name)); }
  void YesNo(UINT label, bool yes) { Name(label, yes ? STR_YES : STR_NO); }
  void Number(UINT label, long value) { Value(label, std::to_string(value).c_str()); }
  // A line of format 13291: the label, a width and height and the unit's name.
  void Size(UINT label, int unit, double width, double height) {
    if (char* line = Add())
      Format(line, ResLoadString(STR_SIZE_FORMAT), ResLoadString(label), UnitFromInternal(unit, 0, width),
             UnitFromInternal(unit, 0, height), UnitGetName(unit, UNIT_NAME_LONG));
  }
  // A title holding the name once only.
  void Once(const char* name) {
    // A linear search through the lines so far, by exact and case-sensitive comparison. The first
    // use of a name sets its place in the list.
    for (int i = 0; i < s_->count; ++i)
      if (!std::strcmp(s_->lines[i], name)) return;
    Text(name);
  }

 private:
  SummarySection* s_;
  bool ok_ = true;
};

bool Separations(const PrintJob* job) { return job->outputFlags & OUT_SEPARATIONS; }
bool PostScript(const PrintJob* job) { return job->deviceFlags & DEV_POSTSCRIPT; }

// The unit chosen in the print dialog, or inches when the job has no dialog state or its unit is
// not one that printing allows.
int DialogUnit(const PrintJob* job) {
  const int unit = job->dialogState ? int(job->dialogState->unitCode) : int(UNIT_INCH);
  return PrnUnitAllowed(unit) ? unit : UNIT_INCH;
}

// A value of unit 1 (a plain number) as the summary writes it.
std::string Plain(double value) {
  // The number goes through the unit code as if it were inches, there and back, so that it gets
  // the same number formatting as lengths. The result is a copy, which lets PlateLines use two of
  // them in one call.
  const char* text = UnitFormat(UnitToInternal(UNIT_INCH, 0, value), UNIT_INCH, 0, 4);
  return text ? text : "";
}

void DocumentLines(const PrintJob* job, SectionWriter& out) {
  out.Value(STR_DOCUMENT_PATH, job->documentPath);
  char title[PRN_TITLE_BYTES + 1] = "";
  // At most PRN_TITLE_BYTES characters are taken, and the extra byte of the buffer holds the
  // terminator.
  lstrcpynA(title, job->title, sizeof title);
  out.Value(STR_DOCUMENT_TITLE, title);
  out.Value(STR_MADE_BY, MADE_BY);
  const PrintRequest* request = job->request;
  // A source kind outside the known labels takes the first.
  const int32_t kind = request ? request->sourceKind : 0;
  // The variant is added to both label numbers: kind 1 gives 13273 and 13281, while kind 5 or -1
  // falls back to 13272 and 13280.
  const UINT variant = kind >= 0 && kind < SOURCE_KINDS ? UINT(kind) : 0;
  const int32_t code = request ? request->sourceSizeCode : 0;
  // Codes 0 and 1 never reach the table, so such a source is written with its measured size,
  // although 1 is also the value of DMPAPER_LETTER.
  const PaperName* known = code != 0 && code != 1 ? PaperOf(code) : nullptr;
  const double width = double(job->imageRect.right) - job->imageRect.left;
  // The rectangle's vertical axis points up, hence top minus bottom. In the orientation test
  // below, equal sides count as landscape.
  const double height = double(job->imageRect.top) - job->imageRect.bottom;
  if (known) out.Value(STR_SIZE_LABEL + variant, known->name);
  else out.Size(STR_SIZE_LABEL + variant, DialogUnit(job), width, height);
  // Only a named page size has an orientation.
  out.Name(STR_ORIENTATION_LABEL + variant,
           !known ? STR_NOT_APPLICABLE : width >= height ? STR_LANDSCAPE : STR_PORTRAIT);
}

// The file-name part of the printer's port, or the driver's name when the printer cannot be
// opened.
std::string PortOf(const PrintJob* job) {
  const std::string driver = job->driverName ? job->driverName : "";
  HANDLE printer = 0;
  if (!job->deviceName || !OpenPrinterA(job->deviceName, &printer, nullptr)) return driver;
  DWORD needed = 0;
  // This call passes no buffer and only asks for the size; the second call below fills a block of
  // that size.
  GetPrinterA(printer, 2, nullptr, 0, &needed);
  // Starting from the driver's name means that each later step that fails leaves a usable answer.
  std::string port = driver;
  MemBlock* block = needed >= sizeof(PRINTER_INFO_2A) ? MemBlockAlloc(needed) : nullptr;
  auto* info = block ? static_cast<PRINTER_INFO_2A*>(MemBlockLock(block)) : nullptr;
  if (info && GetPrinterA(printer, 2, reinterpret_cast<LPBYTE>(info), needed, &needed) && info->pPortName) {
    char* name = nullptr;
    PrnSplitPath(info->pPortName, &name);
    // The name is copied into the string here, because the text it points to lies in the locked
    // block, which is released next.
    port = name ? name : info->pPortName;
  }
  if (info) MemBlockUnlock(block);
  MemBlockFree(block);
  ClosePrinter(printer);
  return port;
}

void PrinterLines(const PrintJob* job, SectionWriter& out) {
  out.Value(STR_PRINTER, job->deviceName ? job->deviceName : "");
  out.Value(STR_PORT, PortOf(job).c_str());
  // A device mode shorter than its fixed part has no fields.
  DEVMODEA mode = {};
  // When the block is missing, too short or cannot be locked, `mode` stays zero. The lines below
  // then fall to the job's own paper size and to the default orientation and quality.
  if (job->deviceMode && MemBlockSize(job->deviceMode) >= sizeof mode) {
    if (const void* bytes = MemBlockLock(job->deviceMode)) {
      std::memcpy(&mode, bytes, sizeof mode);
      MemBlockUnlock(job->deviceMode);
    }
  }
  const int unit = DialogUnit(job);
  if ((mode.dmFields & DM_PAPERSIZE) && mode.dmPaperSize != 0) {
    // A code outside the table, such as a driver's own paper, is written with the job's paper
    // width and height.
    if (const PaperName* paper = PaperOf(mode.dmPaperSize)) out.Value(STR_SIZE_LABEL, paper->name);
    else out.Size(STR_SIZE_LABEL, unit, job->paperWidth, job->paperHeight);
  } else {
    out.Size(STR_SIZE_LABEL, unit, job->paperWidth, job->paperHeight);
  }
  // Stays the default when the field is not set or holds a value other than the two known ones.
  UINT orientation = STR_DEFAULT;
  if (mode.dmFields & DM_ORIENTATION) {
    if (mode.dmOrientation == DMORIENT_PORTRAIT) orientation = STR_PORTRAIT;
    else if (mode.dmOrientation == DMORIENT_LANDSCAPE) orientation = STR_LANDSCAPE;
  }
  out.Name(STR_ORIENTATION_LABEL, orientation);
  // One field carries two meanings: a positive value is a resolution in dots per inch, and -4 to
  // -1 are the named grades from high to draft. Zero and other negative values are written as the
  // default.
  const int quality = mode.dmPrintQuality;
  if (quality > 0) {
    if (char* line = out.Add()) Format(line, ResLoadString(STR_QUALITY_DPI), ResLoadString(STR_QUALITY), quality);
  } else if (quality >= DMRES_HIGH && quality <= DMRES_DRAFT) {
    // For DMRES_MEDIUM, -3 - (-4) = 1, which gives string 12474.
    out.Name(STR_QUALITY, STR_QUALITY_HIGH + UINT(quality - DMRES_HIGH));
  } else {
    out.Name(STR_QUALITY, STR_DEFAULT);
  }
}

// The printer profile's name when the job's colour context prints through it.
std::string ProfileName(PrintJob* job) {
  if (!job->colorContext) return "";
  // The current setting is learnt by setting 0 and taking the value that comes back, then it is
  // restored at once. Without the second call, asking for the summary would change how the job
  // prints. This is also why the job is not const here.
  const int before = CmsSetAltProfile(job->colorContext, 0);
  CmsSetAltProfile(job->colorContext, before);
  char names[4][CMS_INFO_BYTES] = {};
  if (!before || !CmsProfileInfo(names[0], names[1], names[2], names[3])) return "";
  // An empty result means that no profile applies, and OptionLines then writes "no" for it.
  return Separations(job) ? names[1] : names[0];
}

void Points(SectionWriter& out, UINT label, int32_t length) {
  const char* text = UnitFormat(length, UNIT_POINT, 0, 0);
  if (char* line = out.Add()) Format(line, ResLoadString(STR_POINTS_FORMAT), ResLoadString(label), text ? text : "");
}

// Writes one line per option in a fixed order, where the bare numbers are the string numbers of
// the labels. Each branch adds exactly one line, "not applicable" included, so the section has 24
// lines (SUMMARY_OPTION_LINES) for every job. A new option should keep that and raise the
// constant.
void OptionLines(PrintJob* job, SectionWriter& out) {
  const uint32_t o = job->outputFlags, m = job->markFlags, c = job->colorFlags;
  const bool ps = PostScript(job), separations = Separations(job);
  const std::string profile = ProfileName(job);
  if (profile.empty()) out.Name(12580, STR_NO);
  else out.Value(12580, profile.c_str());
  out.Name(12573, separations ? STR_SEPARATIONS : STR_COMPOSITE);
  out.Name(12574, o & OUT_NEGATIVE ? STR_NEGATIVE : STR_POSITIVE);
  out.Name(12575, o & OUT_MIRROR ? STR_MIRRORED : STR_READING);
  // The setting is held in hundredths: 150 is written as 1.5.
  out.Value(12593, Plain(job->jobParameter * FLATNESS_FACTOR).c_str());
  out.YesNo(12576, o & OUT_PS_OPTION_28);
  // Trapping counts only together with separations. With the mark flag alone the line says no, and
  // the width and smallest size below are not applicable.
  const bool trapping = (m & MARK_TRAPPING) && separations;
  out.YesNo(12577, trapping);
  if (trapping) Points(out, 12594, job->trapWidth);
  else out.Name(12594, STR_NOT_APPLICABLE);
  if (trapping) Points(out, 12595, job->trapMinSize);
  else out.Name(12595, STR_NOT_APPLICABLE);
  out.Number(12578, job->targetValue);
  if (ps) out.YesNo(12621, c & (1u << 18));
  else out.Name(12621, STR_NOT_APPLICABLE);
  if (ps) out.YesNo(12622, c & (1u << 19));
  else out.Name(12622, STR_NOT_APPLICABLE);
  // Says on only when both flags are set; the spaces flag has no effect on a job that does not
  // print to a file.
  out.Name(12579, (o & OUT_TO_FILE) && (o & OUT_FILE_SPACES) ? STR_ON : STR_OFF);
  // Separations have a screen for each plate, listed by PlateLines, so one number would not do
  // here. Otherwise a frequency of 0 stands for the printer's own screens.
  if (separations) out.Name(12581, STR_BY_PLATE);
  else if (job->screenFrequency) out.Number(12581, job->screenFrequency);
  else out.Name(12581, STR_PRINTER_SCREENS);
  // The bleed is given as a length in the dialog's unit only for devices with this flag; for
  // others the line says no.
  if (job->deviceFlags & DEV_CLIP_BLEED) {
    const int unit = DialogUnit(job);
    if (char* line = out.Add())
      Format(line, ResLoadString(STR_LENGTH_FORMAT), ResLoadString(12582), UnitFromInternal(unit, 0, job->bleed),
             UnitGetName(unit, UNIT_NAME_LONG));
  } else {
    out.Name(12582, STR_NO);
  }
  out.YesNo(12583, m & MARK_CROP);
  out.YesNo(12584, m & MARK_REGISTRATION);
  out.YesNo(12585, m & MARK_FILE_INFO);
  out.YesNo(12962, m & MARK_PAGE_NUMBER);
  out.YesNo(12586, m & MARK_COLOR_BARS);
  out.YesNo(12587, m & MARK_DENSITY_PATCHES);
  out.Number(12588, job->copies);
  if (ps) out.Name(12619, c & COLOR_EXT_49 ? STR_ON : STR_OFF);
  else out.Name(12619, STR_NOT_APPLICABLE);
  if (ps) out.Name(12620, c & COLOR_NO_MONITOR_PROFILE ? STR_MONITOR_PROFILE : STR_PRINTER_PROFILE_ONLY);
  else out.Name(12620, STR_NOT_APPLICABLE);
}

// Writes one line for each plate that is set to print, with its screen angle and frequency. When
// the list is missing or cannot be locked, the error is reported and the section keeps its title
// without lines.
void PlateLines(const PrintJob* job, SectionWriter& out) {
  MemBlock* list = job->outputState ? job->outputState->plateList : nullptr;
  auto* plates = list ? static_cast<const PlateListData*>(MemBlockLock(list)) : nullptr;
  if (!plates) {
    ReportError(REPORT_CODE_BLOCK_LOCK, __FILE__, __LINE__, nullptr, 1);
    return;
  }
  // The count is held to the block's room.
  const size_t room = (MemBlockSize(list) - offsetof(PlateListData, entries)) / sizeof(PlateRec);
  // With a stored count of 9 and room for 5 records, 5 are read.
  const size_t count = plates->count < room ? plates->count : room;
  for (size_t i = 0; i < count; ++i) {
    const PlateRec& plate = plates->entries[i];
    // Plates that are switched off stay in the list but get no line.
    if (!(plate.flags & PLATE_PRINT)) continue;
    char label[SUMMARY_TEXT_BYTES] = "";
    PrnPlateColorLabel(&plate.color, label);
    if (char* line = out.Add())
      Format(line, "%s%s%s%s%s%s%s", label, ResLoadString(STR_ANGLE), Plain(plate.screenAngle).c_str(),
             ResLoadString(STR_DEGREES), ResLoadString(STR_FREQUENCY), Plain(plate.screenFrequency).c_str(),
             ResLoadString(STR_LPI));
  }
  MemBlockUnlock(list);
}

// Each entry of the output state's font list, while the list is locked; the count is held to
// the block's room.
template <typename Visit>
void ForEachFont(const PrintJob* job, Visit visit) {
  // A missing or unlockable font list simply visits nothing, without the error report that the
  // plate and file lists give.
  MemBlock* list = job->outputState ? job->outputState->fontUsage : nullptr;
  auto* fonts = list ? static_cast<const FontUsageData*>(MemBlockLock(list)) : nullptr;
  if (!fonts) return;
  const size_t bytes = MemBlockSize(list);
  // Tested before the subtraction because the sizes are unsigned: a block smaller than its header
  // would otherwise wrap round to a huge room.
  const size_t room = bytes > offsetof(FontUsageData, entries)
                          ? (bytes - offsetof(FontUsageData, entries)) / sizeof(PsFontEntry)
                          : 0;
  const size_t count = fonts->count < room ? fonts->count : room;
  // The entry lies in the locked block, so a visitor must copy what it wants to keep.
  for (size_t i = 0; i < count; ++i) visit(fonts->entries[i]);
  MemBlockUnlock(list);
}

// Splits one font list over two sections in a single walk. An entry whose kind is neither needed
// nor supplied is left out, and repeated names are written once.
void PsFontLines(const PrintJob* job, SectionWriter& needed, SectionWriter& supplied) {
  ForEachFont(job, [&](const PsFontEntry& entry) {
    char name[FONT_RESOURCE_NAME_BYTES + 1] = "";
    // The copy is sure to end in a terminator, whatever fills the entry's name field.
    lstrcpynA(name, entry.resourceName, sizeof name);
    if (entry.nameKind == FONT_NAME_NEEDED) needed.Once(name);
    else if (entry.nameKind == FONT_NAME_SUPPLIED) supplied.Once(name);
  });
}

void FaceLines(const PrintJob* job, SectionWriter& out) {
  ForEachFont(job, [&](const PsFontEntry& entry) {
    // The font is made only to ask for its face name and is released in the same visit. An entry
    // whose font cannot be made is left out, and several styles of one face name share a line.
    FsFont* font = FsCreateFont(entry.face, entry.styleBits, 1000);
    if (!font) return;
    char face[FS_FACE_NAME_BYTES] = "";
    if (FsGetFaceName(font, face, sizeof face) > 0) out.Once(face);
    FsReleaseFont(font);
  });
}

void FileLines(const PrintJob* job, SectionWriter& out) {
  MemBlock* list = job->outputState ? job->outputState->fileList : nullptr;
  auto* files = list ? static_cast<const FileNameData*>(MemBlockLock(list)) : nullptr;
  if (!files) {
    ReportError(REPORT_CODE_BLOCK_LOCK, __FILE__, __LINE__, nullptr, 1);
    return;
  }
  // Files keep the order of the list and, unlike fonts, are repeated when they are listed twice. A
  // list without texts gives no lines.
  for (uint32_t i = 0; i < files->used && files->texts; ++i) {
    char name[FILE_NAME_BYTES + 1] = "";
    lstrcpynA(name, files->texts[i], sizeof name);
    out.Text(name);
  }
  MemBlockUnlock(list);
}

// Decides which sections get a title. It must agree with the conditions under which
// JobSummaryBuild adds lines, because the writers of text and list pass over a section without a
// title.
bool Built(const PrintJob* job, int section) {
  switch (section) {
    case SUMMARY_PLATES: return Separations(job);
    case SUMMARY_FONTS_NEEDED:
    case SUMMARY_FONTS_SUPPLIED:
    case SUMMARY_FILES: return PostScript(job);
    default: return true;
  }
}

}  // namespace

// A title that cannot be made ends the build at once, while a line that cannot be made only spoils
// the result and the other sections are still filled.
int JobSummaryBuild(JobSummary* summary, PrintJob* job) {
  if (!(summary->title = NewText())) return 0;
  Format(summary->title, TITLE_FORMAT, ResLoadString(STR_TITLE), PathFileName(job->documentPath));
  bool ok = true;
  for (int s = 0; s < SUMMARY_SECTIONS; ++s) {
    if (!Built(job, s)) continue;
    if (!(summary->sections[s].title = NewText())) return 0;
    lstrcpynA(summary->sections[s].title, ResLoadString(SECTION_TITLES[s]), SUMMARY_TEXT_BYTES);
  }
  // Every section gets a writer, even one that is not built; an unused writer stays ok and does
  // not affect the result.
  SectionWriter document(&summary->sections[SUMMARY_DOCUMENT]), printer(&summary->sections[SUMMARY_PRINTER]),
      options(&summary->sections[SUMMARY_OPTIONS]), plates(&summary->sections[SUMMARY_PLATES]),
      needed(&summary->sections[SUMMARY_FONTS_NEEDED]), supplied(&summary->sections[SUMMARY_FONTS_SUPPLIED]),
      faces(&summary->sections[SUMMARY_FONTS]), files(&summary->sections[SUMMARY_FILES]);
  DocumentLines(job, document);
  PrinterLines(job, printer);
  OptionLines(job, options);
  if (Separations(job)) PlateLines(job, plates);
  if (PostScript(job)) {
    PsFontLines(job, needed, supplied);
    FileLines(job, files);
  }
  FaceLines(job, faces);
  // The name lists say so when they are empty.
  for (int s = SUMMARY_FONTS_NEEDED; s <= SUMMARY_FILES; ++s) {
    // This has to follow all the functions that add lines, since it goes by the final counts.
    // Sections 4 to 7 are looked at; without a PostScript printer only 6, the face names, is built
    // among them.
    if (!Built(job, s) || summary->sections[s].count) continue;
    SectionWriter none(&summary->sections[s]);
    none.Text(ResLoadString(STR_NONE));
    ok = ok && none.ok();
  }
  for (const SectionWriter* w : {&document, &printer, &options, &plates, &needed, &supplied, &faces, &files})
    ok = ok && w->ok();
  return ok ? 1 : 0;
}

// Frees each line before the array that holds it, then zeroes the record. No old pointer remains,
// and the record is again in the state that JobSummaryBuild expects.
void JobSummaryFree(JobSummary* summary) {
  MemFree(summary->title);
  for (SummarySection& s : summary->sections) {
    for (int i = 0; i < s.count; ++i) MemFree(s.lines[i]);
    MemFree(s.lines);
    MemFree(s.title);
  }
  *summary = {};
}

// One fonts bit covers three sections: on a PostScript printer it shows the needed and supplied
// names, on others the face names. The job's kind is tested as well as the bit, so a leftover
// plates or files bit shows nothing.
bool JobSummaryShows(const PrintJob* job, uint32_t bits, int section) {
  const bool ps = PostScript(job);
  switch (section) {
    case SUMMARY_DOCUMENT: return bits & SUMMARY_OPT_DOCUMENT;
    case SUMMARY_PRINTER: return bits & SUMMARY_OPT_PRINTER;
    case SUMMARY_OPTIONS: return bits & SUMMARY_OPT_OPTIONS;
    case SUMMARY_PLATES: return (bits & SUMMARY_OPT_PLATES) && Separations(job);
    case SUMMARY_FONTS_NEEDED:
    case SUMMARY_FONTS_SUPPLIED: return ps && (bits & SUMMARY_OPT_FONTS);
    case SUMMARY_FONTS: return !ps && (bits & SUMMARY_OPT_FONTS);
    case SUMMARY_FILES: return ps && (bits & SUMMARY_OPT_FILES);
    default: return false;
  }
}

// The list ignores the option bits, so the user sees sections that are not ticked for output. It
// shows face names on every printer and never the needed and supplied names, so on PostScript
// printers it differs from the text file.
bool JobSummaryListShows(const PrintJob* job, int section) {
  switch (section) {
    case SUMMARY_PLATES: return Separations(job);
    case SUMMARY_FONTS: return true;
    case SUMMARY_FILES: return PostScript(job);
    case SUMMARY_FONTS_NEEDED:
    case SUMMARY_FONTS_SUPPLIED: return false;
    default: return true;
  }
}

const char* JobSummaryLinePrefix() { return LINE_PREFIX; }

// Writes to a stream that the caller opened and will close. Without an option block the bits are
// 0, and only the summary's title is written.
void JobSummaryWriteText(const PrintJob* job, const JobSummary* summary, FILE* file) {
  const uint32_t bits = job->optionBlock ? job->optionBlock->optionBits : 0;
  std::fprintf(file, "%s\n\n", summary->title ? summary->title : "");
  for (int s = 0; s < SUMMARY_SECTIONS; ++s) {
    const SummarySection& section = summary->sections[s];
    if (!section.title || !JobSummaryShows(job, bits, s)) continue;
    std::fprintf(file, "%s\n", section.title);
    for (int i = 0; i < section.count; ++i) std::fprintf(file, "%s%s\n", LINE_PREFIX, section.lines[i]);
    std::fprintf(file, "%s\n", SECTION_END);
  }
}

int JobSummaryWriteFile(const PrintJob* job, const JobSummary* summary, const char* path, const char* folder) {
  std::string where = path ? path : "";
  if (where.empty()) return 0;
  // Folder "out" and path "a.txt" give "out/a.txt"; a path that begins with a separator is taken
  // as it stands.
  if (folder && *folder && !PathIsSeparator(where[0])) where = std::string(folder) + "/" + where;
  // The file goes into a folder that is there; its text is made in memory and replaces the file
  // in one step, so that a failed write keeps the old one.
  const std::filesystem::path parent = std::filesystem::path(where).parent_path();
  std::error_code error;
  // An empty parent means the current directory and passes. The overload with an error code does
  // not throw, so a folder that cannot be examined also returns 0.
  if (!parent.empty() && !std::filesystem::is_directory(parent, error)) return 0;
  char* bytes = nullptr;
  size_t length = 0;
  FILE* text = open_memstream(&bytes, &length);
  if (!text) return 0;
  JobSummaryWriteText(job, summary, text);
  // The stream must be closed before `bytes` and `length` are read, since closing flushes the text
  // and sets both to their final values.
  const bool made = std::fclose(text) == 0;
  const bool saved = made && ProfileReplaceFile(where, std::string(bytes, length));
  // The buffer of open_memstream belongs to the caller and is freed whether or not the file was
  // saved.
  std::free(bytes);
  return saved ? 1 : 0;
}

int JobSummaryDefaultFile(const PrintJob* job, char* folder, char* name) {
  // Both buffers are emptied first, so a part that cannot be made reads as an empty string.
  name[0] = folder[0] = 0;
  std::string file = PathFileName(job->documentPath);
  const std::string extension = ResLoadString(STR_SUMMARY_EXTENSION);
  // The last dot of the document's name and the first dot of the resource text are used: "a.b.doc"
  // with "*.txt" would give "a.b.txt". When either has no dot, no name is proposed.
  const size_t dot = file.rfind('.'), extensionDot = extension.find('.');
  if (dot != std::string::npos && extensionDot != std::string::npos) {
    file = file.substr(0, dot) + extension.substr(extensionDot);
    PathCopy(name, PRN_PATH_BYTES, file.c_str());
  }
  // Separators at the end are dropped, but a lone "/" is kept so that the root folder does not
  // become empty.
  std::string out = job->outputFolder;
  while (out.size() > 1 && PathIsSeparator(out.back())) out.pop_back();
  PathCopy(folder, PRN_PATH_BYTES, out.c_str());
  return name[0] || folder[0];
}
