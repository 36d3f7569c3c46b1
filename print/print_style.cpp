#include "print/print_style.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "color/cms_context.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "platform/profile/profile.h"
#include "print/layout_grid.h"
#include "print/paper_store.h"
#include "print/placements.h"
#include "print/plate_options.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "print/sheet_layout.h"

namespace {

// How a key's value is stored: a signed or an unsigned decimal (each with its missing-value
// marker), or a text read through a buffer of kTextBytes.
enum Form : uint8_t { FORM_INT, FORM_UINT, FORM_INT_OR_MINUS1, FORM_TEXT };

// What a key's value is in the job.
enum Target : uint8_t {
  OUTPUT_BIT,
  MARK_BIT,
  COLOR_BIT,
  COLOR_NOT_BIT,  // the flag stored is the bit cleared
  DEVICE_BIT,
  OPTION_BIT,     // of the option block's word
  VALUE,          // a plain integer of the job
  LENGTH,         // a length of the job, 0 or more
  SHEET_SIDE,     // `bit`: 0 left, 1 right, 2 top, 3 bottom of the sheet rectangle
  SCALE_X,
  SCALE_Y,
  FREQUENCY,
  FOUNTAIN_STEPS,  // 0 for the printer's default
  MARKS_FILE,
  TINT_STEPS,
  LAYOUT_NAME,
  PAPER_NAME,
};

struct StyleKey {
  UINT key;
  int8_t setting;
  Form form;
  Target target;
  int8_t bit;
  int32_t PrintJob::*value;
};

constexpr int kTextBytes = 30;
constexpr int32_t kLengthMax = 457200000;
constexpr int32_t kStepsMin = 2, kStepsMax = 250, kStepsMaxPostScript = 2000;
constexpr char kTintDelimiter = ',';
// The colour flags of compressed image data and of its JPEG form.
constexpr uint32_t kCompressedImages = 1u << 17, kJpegImages = 1u << 24;

// Every key of every setting, in the order of the settings.
constexpr StyleKey kKeys[] = {
    {12704, 0, FORM_INT, OUTPUT_BIT, 26, nullptr},
    {12705, 1, FORM_INT, OUTPUT_BIT, 30, nullptr},
    {12699, 2, FORM_INT, MARK_BIT, 8, nullptr},
    {12707, 3, FORM_INT, MARK_BIT, 10, nullptr},
    {12765, 4, FORM_TEXT, MARKS_FILE, 0, nullptr},
    {12754, 5, FORM_INT, MARK_BIT, 9, nullptr},
    {12700, 6, FORM_INT, MARK_BIT, 7, nullptr},
    {12708, 7, FORM_INT, MARK_BIT, 20, nullptr},
    {12701, 8, FORM_INT, MARK_BIT, 11, nullptr},
    {12702, 9, FORM_INT, MARK_BIT, 18, nullptr},
    {12703, 10, FORM_INT, MARK_BIT, 17, nullptr},
    {12764, 11, FORM_TEXT, TINT_STEPS, 0, nullptr},
    {12766, 12, FORM_INT, SHEET_SIDE, 0, nullptr},
    {12767, 12, FORM_INT, SHEET_SIDE, 1, nullptr},
    {12768, 12, FORM_INT, SHEET_SIDE, 2, nullptr},
    {12769, 12, FORM_INT, SHEET_SIDE, 3, nullptr},
    {12761, 13, FORM_INT, OUTPUT_BIT, 20, nullptr},
    {12709, 14, FORM_INT, SCALE_X, 0, nullptr},
    {12710, 15, FORM_INT, SCALE_Y, 0, nullptr},
    {12711, 16, FORM_INT, OUTPUT_BIT, 22, nullptr},
    {12712, 17, FORM_INT, OUTPUT_BIT, 23, nullptr},
    {12713, 18, FORM_INT, OUTPUT_BIT, 24, nullptr},
    {12714, 19, FORM_INT, OUTPUT_BIT, 25, nullptr},
    {12693, 20, FORM_INT, LENGTH, 0, &PrintJob::tileOverlap},
    {12733, 21, FORM_INT, DEVICE_BIT, 25, nullptr},
    {12734, 21, FORM_INT, LENGTH, 0, &PrintJob::bleed},
    {12691, 22, FORM_TEXT, LAYOUT_NAME, 0, nullptr},
    {12692, 23, FORM_TEXT, PAPER_NAME, 0, nullptr},
    {12695, 24, FORM_INT, OUTPUT_BIT, 16, nullptr},
    {12696, 25, FORM_INT, OUTPUT_BIT, 17, nullptr},
    {12706, 26, FORM_INT, OUTPUT_BIT, 31, nullptr},
    {12760, 27, FORM_INT, MARK_BIT, 0, nullptr},
    {12763, 28, FORM_INT, MARK_BIT, 1, nullptr},
    {12697, 29, FORM_INT, OUTPUT_BIT, 18, nullptr},
    {12715, 30, FORM_INT, MARK_BIT, 2, nullptr},
    {12716, 31, FORM_INT, MARK_BIT, 3, nullptr},
    {12717, 32, FORM_UINT, LENGTH, 0, &PrintJob::trapWidth},
    {12718, 33, FORM_UINT, LENGTH, 0, &PrintJob::trapMinSize},
    {12774, 34, FORM_INT_OR_MINUS1, MARK_BIT, 4, nullptr},
    {12698, 35, FORM_INT, MARK_BIT, 6, nullptr},
    {12720, 36, FORM_INT, OPTION_BIT, 0, nullptr},
    {12721, 36, FORM_INT, OPTION_BIT, 1, nullptr},
    {12722, 36, FORM_INT, OPTION_BIT, 2, nullptr},
    {12723, 36, FORM_INT, OPTION_BIT, 3, nullptr},
    {12724, 36, FORM_INT, OPTION_BIT, 4, nullptr},
    {12725, 36, FORM_INT, OPTION_BIT, 5, nullptr},
    {12726, 37, FORM_INT, OPTION_BIT, 6, nullptr},
    {12727, 37, FORM_INT, OPTION_BIT, 7, nullptr},
    {12719, 38, FORM_INT, FOUNTAIN_STEPS, 0, nullptr},
    {12762, 39, FORM_INT, FREQUENCY, 0, nullptr},
    {12735, 40, FORM_UINT, COLOR_NOT_BIT, 31, nullptr},
    {12736, 41, FORM_UINT, COLOR_NOT_BIT, 29, nullptr},
    {12737, 42, FORM_UINT, COLOR_NOT_BIT, 28, nullptr},
    {12738, 43, FORM_UINT, COLOR_BIT, 27, nullptr},
    {12739, 44, FORM_UINT, COLOR_BIT, 25, nullptr},
    {12740, 44, FORM_UINT, COLOR_BIT, 26, nullptr},
    {12741, 45, FORM_UINT, MARK_BIT, 19, nullptr},
    {12742, 46, FORM_UINT, VALUE, 0, &PrintJob::psPathLimit},
    {12743, 47, FORM_UINT, VALUE, 0, &PrintJob::jobParameter},
    {12744, 48, FORM_UINT, OUTPUT_BIT, 28, nullptr},
    {12745, 49, FORM_UINT, COLOR_BIT, 13, nullptr},
    {12772, 50, FORM_UINT, COLOR_BIT, 15, nullptr},
    {12773, 51, FORM_UINT, COLOR_BIT, 16, nullptr},
    {12746, 52, FORM_UINT, COLOR_BIT, 3, nullptr},
    {12747, 53, FORM_UINT, COLOR_BIT, 2, nullptr},
    {12748, 54, FORM_UINT, COLOR_BIT, 17, nullptr},
    {12770, 55, FORM_UINT, COLOR_BIT, 24, nullptr},
    {12771, 56, FORM_UINT, VALUE, 0, &PrintJob::deviceValue},
    {12749, 57, FORM_UINT, COLOR_BIT, 18, nullptr},
    {12750, 58, FORM_UINT, COLOR_BIT, 19, nullptr},
    {12751, 59, FORM_UINT, COLOR_BIT, 14, nullptr},
    {12752, 60, FORM_UINT, COLOR_BIT, 10, nullptr},
    {12753, 61, FORM_UINT, COLOR_BIT, 11, nullptr},
};

// The settings in the order they are written: a failed write of the first ones fails the whole.
constexpr int8_t kWriteOrder[] = {22, 23, 21, 24, 25, 29, 35, 36, 37, 2,  4,  5,  6,  8,  9,  10,
                                  11, 12, 0,  1,  26, 27, 28, 3,  7,  13, 14, 15, 18, 17, 16, 19,
                                  20, 30, 31, 32, 33, 34, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
                                  48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61};
constexpr int kCheckedWrites = 25;

// The keys in the order they are read: the layout and the paper first, since the scales
// depend on the layout.
constexpr UINT kReadOrder[] = {
    12691, 12692, 12733, 12734, 12695, 12696, 12697, 12698, 12720, 12721, 12722, 12723, 12724,
    12725, 12726, 12727, 12699, 12765, 12754, 12700, 12701, 12702, 12703, 12764, 12766, 12767,
    12768, 12769, 12704, 12705, 12706, 12760, 12763, 12707, 12708, 12713, 12712, 12711, 12761,
    12709, 12710, 12714, 12693, 12715, 12716, 12717, 12718, 12774, 12719, 12762, 12735, 12736,
    12737, 12738, 12739, 12740, 12741, 12742, 12743, 12744, 12745, 12772, 12773, 12746, 12747,
    12748, 12770, 12771, 12749, 12750, 12751, 12752, 12753};

// The settings a document's default style holds: the layout and paper, where and how large
// the image prints, tiling, separations, the crop marks, file information and page numbers,
// and the screen frequency.
constexpr int8_t kDefaultStyle[] = {22, 23, 14, 15, 16, 17, 18, 19, 24, 6, 2, 5, 39, PRN_STYLE_SETTINGS};

static_assert(sizeof kReadOrder / sizeof kReadOrder[0] == sizeof kKeys / sizeof kKeys[0]);
static_assert(sizeof kWriteOrder == PRN_STYLE_SETTINGS);

const StyleKey* KeyOf(UINT key) {
  for (const StyleKey& k : kKeys)
    if (k.key == key) return &k;
  return nullptr;
}

bool Bit(uint32_t word, int bit) { return (word >> bit) & 1u; }

// The whole name, however long the file's section names are.
std::string SectionOf(const char* name) {
  return std::string(ResLoadString(PRN_STR_STYLE_SECTION)) + name;
}

uint32_t* WordOf(PrintJob* job, Target target) {
  switch (target) {
    case OUTPUT_BIT: return &job->outputFlags;
    case MARK_BIT: return &job->markFlags;
    case COLOR_BIT:
    case COLOR_NOT_BIT: return &job->colorFlags;
    case DEVICE_BIT: return &job->deviceFlags;
    case OPTION_BIT: return job->optionBlock ? &job->optionBlock->optionBits : nullptr;
    default: return nullptr;
  }
}

int32_t& SheetSide(PrnRect& r, int side) {
  return side == 0 ? r.left : side == 1 ? r.right : side == 2 ? r.top : r.bottom;
}

int32_t ScaleStored(double percent) {
  return int32_t(std::clamp(percent * PRN_STYLE_SCALE_FACTOR, double(INT_MIN), double(INT_MAX)));
}

// The tint steps as one text, each number followed by the delimiter.
std::string TintText(const PrintJob* job) {
  std::string text;
  const int32_t count = std::clamp(job->tintStepCount, 0, PRN_TINT_STEPS);
  for (int32_t i = 0; i < count; ++i) text += std::to_string(job->tintSteps[i]) + kTintDelimiter;
  return text;
}

// At most PRN_TINT_STEPS numbers of a tint text, each held to 0..100.
void TintRead(PrintJob* job, const char* text) {
  int32_t count = 0;
  for (const char* at = text; *at && count < PRN_TINT_STEPS;) {
    char* end = nullptr;
    const long value = std::strtol(at, &end, 10);
    if (end == at) break;
    job->tintSteps[count++] = int32_t(std::clamp(value, 0L, 100L));
    at = *end == kTintDelimiter ? end + 1 : end;
  }
  job->tintStepCount = count;
}

// Writes one key of the job's settings; whether the file took it.
int WriteKey(PrintJob* job, const char* file, const char* section, const StyleKey& k) {
  int32_t value = 0;
  std::string text;
  switch (k.target) {
    case OUTPUT_BIT:
    case MARK_BIT:
    case COLOR_BIT:
    case DEVICE_BIT:
    case OPTION_BIT: {
      const uint32_t* word = WordOf(job, k.target);
      value = word && Bit(*word, k.bit) ? 1 : 0;
      break;
    }
    case COLOR_NOT_BIT: value = Bit(job->colorFlags, k.bit) ? 0 : 1; break;
    case VALUE:
    case LENGTH: value = job->*k.value; break;
    case SHEET_SIDE: {
      PrnRect crop;
      PrnCropRect(job, &crop);
      value = SheetSide(crop, k.bit);
      break;
    }
    case SCALE_X: value = ScaleStored(job->scaleX); break;
    case SCALE_Y: value = ScaleStored(job->scaleY); break;
    case FREQUENCY: value = job->screenFrequency; break;
    case FOUNTAIN_STEPS: value = job->fountainSteps; break;
    case MARKS_FILE: text = job->marksFileName; break;
    case TINT_STEPS: text = TintText(job); break;
    case LAYOUT_NAME: text = job->layoutName; break;
    case PAPER_NAME: text = job->paperName; break;
  }
  switch (k.form) {
    case FORM_TEXT: return PrnStyleSetString(file, section, k.key, text.c_str());
    case FORM_UINT: return PrnStyleSetUInt(file, section, k.key, uint32_t(value));
    default: return PrnStyleSetInt(file, section, k.key, value);
  }
}

// Reads one key: its number or its text; whether it was there.
bool ReadKey(const char* file, const char* section, const StyleKey& k, int32_t* value, char* text) {
  switch (k.form) {
    case FORM_TEXT: return PrnStyleGetString(file, section, k.key, text, kTextBytes) != 0;
    case FORM_INT: return PrnStyleGetInt(file, section, k.key, value) != 0;
    default: *value = PrnStyleGetIntOrMinus1(file, section, k.key); return *value != -1;
  }
}

// A changed separation choice prints every plate again; whether it changed.
bool SeparationChange(PrintJob* job, uint32_t* word, int bit, bool on) {
  if (Bit(*word, bit) == on) return false;
  job->singlePlate = 100;
  job->deviceFlags = (job->deviceFlags & ~DEV_PLATE_FILTER_MASK) | (11u << DEV_PLATE_FILTER_SHIFT);
  PrnSetBits(word, 1u << bit, on);
  return true;
}

bool Measured(const PrintJob* job) { return job->colorFlags & COLOR_MEASURED; }
bool Separating(const PrintJob* job) { return job->outputFlags & OUT_SEPARATIONS; }

// The spot-colour and six-colour choices a style does not hold are given up without
// separations; the plates follow either choice once the pages are measured.
void ReadPlateChoice(PrintJob* job, const StyleKey& k, bool found, int32_t value) {
  uint32_t* word = WordOf(job, k.target);
  const bool sixColour = k.key == 12760;
  if (found) {
    if (SeparationChange(job, word, k.bit, value != 0) && Measured(job)) {
      if (sixColour) PrnPlatesSixColour(job);
      else PrnPlatesSpotToProcess(job);
    }
  } else if (!Separating(job) && Bit(*word, k.bit)) {
    SeparationChange(job, word, k.bit, false);
    if (Measured(job)) PrnPlatesSpotToProcess(job);
  }
}

// What reading found of the placement settings.
struct ScalesFound {
  bool x = false, y = false;
  int32_t storedX = 0, storedY = 0;
  uint32_t placement = 0;  // PLACE_APPLY_* of what was found
};

// Gives the job the value of a key found; false when the value cannot be taken (a layout or
// paper the job does not know).
bool TakeValue(PrintJob* job, const StyleKey& k, int32_t value, const char* text, ScalesFound* scales) {
  switch (k.target) {
    case OUTPUT_BIT:
    case MARK_BIT:
    case COLOR_BIT:
    case DEVICE_BIT:
    case OPTION_BIT:
      if (uint32_t* word = WordOf(job, k.target)) PrnSetBits(word, 1u << k.bit, value != 0);
      break;
    case COLOR_NOT_BIT: PrnSetBits(&job->colorFlags, 1u << k.bit, value == 0); break;
    case VALUE: job->*k.value = value; break;
    case LENGTH: job->*k.value = std::clamp(value, 0, kLengthMax); break;
    case SHEET_SIDE: SheetSide(job->sheetRect, k.bit) = std::clamp(value, -kLengthMax, kLengthMax); break;
    case SCALE_X: scales->x = true, scales->storedX = value; break;
    case SCALE_Y: scales->y = true, scales->storedY = value; break;
    case FREQUENCY: job->screenFrequency = uint16_t(std::clamp(value, 0, 0xFFFF)); break;
    case FOUNTAIN_STEPS: {
      const int32_t most = job->deviceFlags & DEV_POSTSCRIPT ? kStepsMaxPostScript : kStepsMax;
      job->fountainSteps = value <= 0 ? 0 : std::clamp(value, kStepsMin, most);
      break;
    }
    case MARKS_FILE: lstrcpynA(job->marksFileName, text, sizeof job->marksFileName); break;
    case TINT_STEPS: TintRead(job, text); break;
    case LAYOUT_NAME:
      if (!LayoutSelectByName(job, text)) return false;
      // Whether a sheet holds one page is the new layout's.
      if (job->sheetLayout) PrnLayoutRebuild(job);
      break;
    case PAPER_NAME: return PaperSelectByName(job, text) != 0;
  }
  return true;
}

// The scales found, as percentages: one alone stands for both when the proportions are kept,
// and a sheet of several pages prints them at their size.
void TakeScales(PrintJob* job, ScalesFound* s) {
  const auto percent = [](int32_t stored) {
    return std::clamp(double(stored) / PRN_STYLE_SCALE_FACTOR, PRN_STYLE_SCALE_MIN, PRN_STYLE_SCALE_MAX);
  };
  if (s->x) job->scaleX = percent(s->storedX);
  if (s->y) job->scaleY = percent(s->storedY);
  if ((job->outputFlags & OUT_KEEP_PROPORTIONS) && s->x != s->y) {
    if (s->x) job->scaleY = job->scaleX;
    else job->scaleX = job->scaleY;
  }
  if (!PrnJobIsSinglePage(job)) {
    job->scaleX = job->scaleY = 100.0;
    s->x = s->y = false;
    PrintStyleInclude(job, 14, 0);
    PrintStyleInclude(job, 15, 0);
  }
  if (s->x) s->placement |= PLACE_APPLY_SCALE_X;
  if (s->y) s->placement |= PLACE_APPLY_SCALE_Y;
}

}  // namespace

int PrintStyleIncludes(const PrintJob* job, int32_t setting) {
  if (setting < 0 || setting >= PRN_STYLE_SETTINGS) return 0;
  return (job->styleMask[setting / 8] >> (setting % 8)) & 1;
}

void PrintStyleInclude(PrintJob* job, int32_t setting, int on) {
  if (setting < 0 || setting >= PRN_STYLE_SETTINGS) return;
  const uint8_t bit = uint8_t(1u << (setting % 8));
  job->styleMask[setting / 8] = on ? job->styleMask[setting / 8] | bit : job->styleMask[setting / 8] & ~bit;
}

int PrintStyleNameValid(const char* name) {
  return name && name[0] && !std::strchr(name, '[') && !std::strchr(name, ']') ? 1 : 0;
}

int PrintStyleNamesEqual(const char* a, const char* b) { return CharEqualNoCase(a, b) ? 1 : 0; }

int PrintStyleEnum(PrintJob*, PrintStyleProc proc, void* context) {
  return PrnStyleEnumSections(PrnSettingsPath(), ResLoadString(PRN_STR_STYLE_SECTION), context, proc);
}

int PrintStyleExists(PrintJob* job, const char* name) {
  if (!name || !name[0]) return 0;
  struct Find {
    const char* name;
    bool found;
  } find = {name, false};
  const int read = PrintStyleEnum(job, [](void* context, const char* stored) {
    auto* f = static_cast<Find*>(context);
    if (PrintStyleNamesEqual(f->name, stored)) f->found = true;
    return 1;
  }, &find);
  return read && find.found ? 1 : 0;
}

int PrintStyleRemove(PrintJob*, const char* name) {
  return PrnStyleDeleteSection(PrnSettingsPath(), SectionOf(name).c_str());
}

int PrintStyleWrite(PrintJob* job, const char* name) {
  const char* file = PrnSettingsPath();
  const std::string section = SectionOf(name);
  // One series of writes, not interleaved with another program's.
  ProfileFileLock lock(file);
  if (!PrnStyleDeleteSection(file, section.c_str())) return 0;
  for (int i = 0; i < PRN_STYLE_SETTINGS; ++i) {
    const int setting = kWriteOrder[i];
    if (!PrintStyleIncludes(job, setting)) continue;
    for (const StyleKey& k : kKeys)
      if (k.setting == setting && !WriteKey(job, file, section.c_str(), k) && i < kCheckedWrites) return 0;
  }
  lstrcpynA(job->styleName, name, sizeof job->styleName);
  job->deviceFlags &= ~DEV_STYLE_MODIFIED;
  return 1;
}

int PrintStyleRead(PrintJob* job, const char* name) {
  if (!PrintStyleExists(job, name)) return 0;
  const char* file = PrnSettingsPath();
  const std::string section = SectionOf(name);
  std::memset(job->styleMask, 0, sizeof job->styleMask);
  ScalesFound scales;
  for (UINT key : kReadOrder) {
    const StyleKey& k = *KeyOf(key);
    int32_t value = 0;
    char text[kTextBytes] = "";
    const bool found = ReadKey(file, section.c_str(), k, &value, text);
    bool taken = found;
    if (key == 12706 || key == 12760) ReadPlateChoice(job, k, found, value);
    else if (found && key == 12695) SeparationChange(job, &job->outputFlags, k.bit, value != 0);
    else if (found) taken = TakeValue(job, k, value, text, &scales);
    if (!taken) continue;
    PrintStyleInclude(job, k.setting, 1);
    if (key == 12711) scales.placement |= PLACE_APPLY_CENTRE;
    if (key == 12712) scales.placement |= PLACE_APPLY_FIT;
    if (key == 12713) scales.placement |= PLACE_APPLY_KEEP;
    // The JPEG choice goes with compressed images only.
    if (key == 12770 && !(job->colorFlags & kCompressedImages)) job->colorFlags &= ~kJpegImages;
  }

  // The colour engine's output mode follows the six-colour plates of a separating job.
  if (!(Separating(job) && (job->markFlags & MARK_SIX_COLOUR))) job->markFlags &= ~(1u << 1);
  const int mode = (job->markFlags >> 1) & 1;
  if (CmsGetOutputMode(job->colorContext) != mode) CmsSetOutputMode(job->colorContext, mode);

  // The placements of every page take the scales and placement settings found.
  TakeScales(job, &scales);
  if (scales.placement && job->pageRecs && job->pageList) {
    const uint32_t out = job->outputFlags;
    PrnPlacementsApply(job, nullptr, int32_t(job->scaleX), int32_t(job->scaleY), (out & OUT_CENTRE) != 0,
                       (out & OUT_FIT) != 0, (out & OUT_KEEP_PROPORTIONS) != 0,
                       scales.placement | PLACE_APPLY_EVERY_PAGE);
  }
  lstrcpynA(job->styleName, name, sizeof job->styleName);
  job->deviceFlags &= ~DEV_STYLE_MODIFIED;
  return 1;
}

int PrintStyleLoadInitial(PrintJob* job) {
  char name[PRN_STYLE_NAME_BYTES];
  if (job->styleName[0]) {
    if ((job->deviceFlags & DEV_STYLE_MODIFIED) || !PrintStyleExists(job, job->styleName)) return 1;
    lstrcpynA(name, job->styleName, sizeof name);
  } else {
    // The document's own style; its title may hold the brackets a section name cannot.
    char formatted[RES_STRING_MAX + PRN_TITLE_BYTES];
    std::snprintf(formatted, sizeof formatted, ResLoadString(PRN_STR_DEFAULT_STYLE), job->title);
    for (char* c = formatted; *c; ++c)
      if (*c == '[' || *c == ']') *c = *c == '[' ? '(' : ')';
    lstrcpynA(name, formatted, sizeof name);
  }
  if (PrintStyleRead(job, name)) return 1;
  std::memset(job->styleMask, 0, sizeof job->styleMask);
  for (const int8_t* s = kDefaultStyle; *s != PRN_STYLE_SETTINGS; ++s) PrintStyleInclude(job, *s, 1);
  PrintStyleWrite(job, name);
  return 1;
}
