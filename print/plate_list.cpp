/*
 * Builds and edits the list of separation plates kept in a lockable memory block, and decides
 * which of them print. PLATE_ENABLED holds the lasting choice while PLATE_PRINT says what prints
 * now; the sheet selection clears the second and rebuilds it from the first and from the plate
 * lists of the pages on the sheet. Positions 0 to 3 are process plates, 4 to 9 inks and the rest
 * spot colours, and the rules here rely on that order. Growing a list can move its block, so
 * pointers into it must be fetched again afterwards.
 */
#include "print/plate_list.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "color/cms_convert.h"
#include "color/convert.h"
#include "color/spot_lab.h"
#include "foundation/memory/mem_block.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/profile/profile.h"
#include "platform/user/msgbox.h"
#include "print/page_table.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "print/print_strings.h"
#include "print/sheet_layout.h"

namespace {

// Ink numbers of the ink plates 4 to 9, and the process plates each of them also selects.
const int kInkNumbers[6] = {4, 3, 1, 6, 2, 5};
// Bit k stands for plate k: the fifth entry, bits 1 and 2, makes plate 8 call for magenta and
// yellow.
const uint32_t kInkProcess[6] = {1u << 0, 1u << 1, 1u << 2, 1u << 3, (1u << 1) | (1u << 2),
                                 (1u << 0) | (1u << 2)};
const double kProcessAngles[4] = {15, 75, 0, 45};
// Defaults for plates 4 to 9; the last two reuse the angles of the first two.
const double kInkAngles[6] = {15, 75, 0, 45, 15, 75};
const double kFrequencyRounding = 0.5;

ColorRec ProcessColor(int plate) {
  return ClrPlain(CLR_CMYK_PERCENT, plate == 0 ? 100 : 0, plate == 1 ? 100 : 0,
                  plate == 2 ? 100 : 0, plate == 3 ? 100 : 0);
}

ColorRec InkColor(int ink) {
  ColorRec c = {CLR_SPOT_LAB, CLR_KIND_SPOT_LAB, nullptr, {0, 0, 0, 0}};
  ClrSetWord(&c, 0, kInkNumbers[ink]);
  ClrSetWord(&c, 2, 100);
  return c;
}

PlateListData* Lock(MemBlock* block, int line) {
  auto* data = static_cast<PlateListData*>(MemBlockLock(block));
  if (!data) ReportError(REPORT_CODE_BLOCK_LOCK, __FILE__, line, nullptr, 1);
  return data;
}

// Null without a report when the job has no plate list; a failed lock is reported.
PlateListData* JobPlates(const PrintJob* job) {
  if (!job->outputState || !job->outputState->plateList) return nullptr;
  return Lock(job->outputState->plateList, __LINE__);
}

bool SixColour(const PrintJob* job) { return job->markFlags & MARK_SIX_COLOUR; }
bool ProcessMode(const PrintJob* job) { return job->outputFlags & OUT_PROCESS_PLATES; }

bool SameColour(const ColorRec& a, const ColorRec& b) {
  return a.model == b.model && a.kind == b.kind && std::memcmp(a.comp, b.comp, 4) == 0;
}

ClrSixInk InksOf(const ColorRec* color) {
  ClrSixInk inks;
  ClrSpotLabLoad();
  ClrToInkPercents(&inks, color);
  ClrSpotLabRelease();
  return inks;
}

}  // namespace

ColorRec PrnPlateCmyk(const ColorContext* context, const ColorRec* color) {
  ColorRec c = *color;
  ClrNormalizeStored(&c);
  ColorRec cmyk = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 0);
  CmsConvertColor(context, &cmyk, CMS_KIND_SEPARATION, &c);
  return cmyk;
}

MemBlock* PrnPlateListCreate() {
  const uint32_t capacity = PLATE_DEFAULT_COUNT + PLATE_DEFAULT_FREE;
  MemBlock* block = MemBlockAlloc(PlateListBytes(capacity));
  if (!block) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 1);
    return nullptr;
  }
  PlateListData* d = Lock(block, __LINE__);
  if (!d) return block;
  std::memset(d, 0, PlateListBytes(capacity));
  d->count = PLATE_DEFAULT_COUNT;
  d->free = PLATE_DEFAULT_FREE;
  for (int i = 0; i < 4; ++i) {
    d->entries[i].color = ProcessColor(i);
    d->entries[i].screenAngle = kProcessAngles[i];
  }
  for (int i = 0; i < 6; ++i) {
    d->entries[PLATE_FIRST_INK + i].color = InkColor(i);
    d->entries[PLATE_FIRST_INK + i].screenAngle = 45;
  }
  MemBlockUnlock(block);
  return block;
}

PlateListData* PrnPlateListGrow(MemBlock* list, uint32_t newCapacity) {
  PlateListData* d = Lock(list, __LINE__);
  // A capacity below the plates in use is refused, as shrinking would cut off entries.
  if (!d || newCapacity < d->count) return nullptr;
  if (!MemBlockRealloc(list, PlateListBytes(newCapacity))) {
    ReportError(REPORT_CODE_BLOCK_RESIZE, __FILE__, __LINE__, nullptr, 1);
    return nullptr;
  }
  // The block may have moved, so the earlier pointer is dropped. Growing 15 used plates to 30
  // leaves 15 free.
  d = Lock(list, __LINE__);
  if (d) d->free = newCapacity - d->count;
  return d;
}

int PrnPlateListFind(const PlateListData* list, const ColorRec* color) {
  // Registration belongs to every plate, so it counts as present and never gets one of its own.
  if (color->model == CLR_REGISTRATION) return 1;
  for (uint32_t i = 0; i < list->count; ++i) {
    const ColorRec& c = list->entries[i].color;
    if (color->model == CLR_CATALOG) {
      // Only the index word is compared, so all tints of a spot colour share one plate.
      if (c.model == CLR_CATALOG && ClrGetWord(c, 0) == ClrGetWord(*color, 0)) return 1;
    } else if (SameColour(c, *color)) {
      return 1;
    }
  }
  return 0;
}

// Spot colours get plates of their own, while other colours only change flags on existing ones.
// The error return puts the code in the high word and leaves the low word zero.
int32_t PrnPlateListAddColor(MemBlock* list, const ColorRec* color,
                             const ColorContext* colorContext, int32_t* allProcessOut) {
  if (allProcessOut) *allProcessOut = 0;
  if (color->model == CLR_REGISTRATION) return 1;
  PlateListData* d = Lock(list, __LINE__);
  if (!d) return REPORT_CODE_BLOCK_LOCK << 16;
  int32_t result = 1;
  if (color->model == CLR_CATALOG) {
    // A spot colour: one plate each.
    if (!PrnPlateListFind(d, color)) {
      // A new list has room for five spots; the sixth grows it from 15 to 30 entries.
      if (d->free == 0) d = PrnPlateListGrow(list, d->count + PLATE_GROW_BY);
      if (!d) {
        ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 1);
        return REPORT_CODE_GENERAL << 16;
      }
      PlateRec& p = d->entries[d->count];
      std::memset(&p, 0, sizeof p);
      p.color = *color;
      ClrSetWord(&p.color, 2, 100);
      p.screenAngle = 45;
      p.flags = PLATE_PRINT | PLATE_ENABLED;
      d->count += 1;
      d->free -= 1;
    }
  } else if (color->model == CLR_SPOT_LAB) {
    // A six-ink catalogue colour: its inks, and the process plates they print on.
    const ClrSixInk inks = InksOf(color);
    // Ink numbers start at 1 and the percentages at 0: plate 4 has ink number 4, so it reads
    // comp[3].
    for (int i = 0; i < 6; ++i)
      if (inks.comp[kInkNumbers[i] - 1]) d->entries[PLATE_FIRST_INK + i].flags |= PLATE_PRINT | PLATE_ENABLED;
    // The enabled flags are copied before the process plates are added, so a process plate raised
    // only by the loop below prints without becoming enabled.
    for (uint32_t k = 0; k < d->count; ++k)
      d->entries[k].flags = (d->entries[k].flags & ~PLATE_ENABLED) |
                            ((d->entries[k].flags & PLATE_PRINT) ? PLATE_ENABLED : 0);
    for (int i = 0; i < 6; ++i)
      if (d->entries[PLATE_FIRST_INK + i].flags & PLATE_PRINT)
        for (int k = 0; k < 4; ++k)
          if (kInkProcess[i] & (1u << k)) d->entries[k].flags |= PLATE_PRINT;
  } else if (color->model != CLR_NONE) {
    const ColorRec cmyk = PrnPlateCmyk(colorContext, color);
    int all = 1;
    for (int k = 0; k < 4; ++k) {
      if (cmyk.comp[k]) d->entries[k].flags |= PLATE_PRINT;
      if (!(d->entries[k].flags & PLATE_PRINT)) all = 0;
    }
    if (allProcessOut) *allProcessOut = all;
  }
  MemBlockUnlock(list);
  return result;
}

int PrnPlateListAddColors(PrintJob* job, MemBlock* sourceList, MemBlock* targetList) {
  PlateListData* s = Lock(sourceList, __LINE__);
  if (!s) return 0;
  for (uint32_t i = 0; i < s->count; ++i)
    if (s->entries[i].flags & PLATE_PRINT) {
      const ColorRec color = s->entries[i].color;
      PrnPlateListAddColor(targetList, &color, job->colorContext, nullptr);
      s = static_cast<PlateListData*>(MemBlockLock(sourceList));
    }
  return 1;
}

int PrnPlateListEnableSelected(PrintJob* job) {
  PlateListData* d = JobPlates(job);
  if (!d) return 0;
  for (uint32_t i = 0; i < d->count; ++i)
    d->entries[i].flags = (d->entries[i].flags & ~PLATE_ENABLED) |
                          ((d->entries[i].flags & PLATE_PRINT) ? PLATE_ENABLED : 0);
  return 1;
}

// Six-colour output prints the ink plates alone and wins over process output, which prints the
// first four alone. With neither, the inks are dropped and the rest keep their flags. Returns how
// many plates print.
int32_t PrnPlatesByColorMode(PrintJob* job) {
  PlateListData* d = JobPlates(job);
  if (!d) return 0;
  auto choose = [&](uint32_t k, bool on) {
    if (on)
      d->entries[k].flags |= PLATE_PRINT;
    else
      d->entries[k].flags &= ~PLATE_PRINT;
  };
  const bool six = SixColour(job), process = !six && ProcessMode(job);
  int32_t printed = 0;
  for (uint32_t k = 0; k < d->count; ++k) {
    const bool ink = k >= PLATE_FIRST_INK && k < PLATE_FIRST_SPOT;
    if (six)
      choose(k, ink);
    else if (process)
      choose(k, k < PLATE_FIRST_INK);
    else if (ink)
      choose(k, false);
    if (d->entries[k].flags & PLATE_PRINT) ++printed;
  }
  return printed;
}

// Decides by plate kind: registration first, then spots, process plates and inks. The job's list,
// plates, supplies the enabled flags; pagePlates says what the page itself needs.
int PrnPageUsesPlate(const PrintJob* job, const PlateListData* pagePlates,
                     const PlateListData* plates, const ColorRec* plateColor, int plateIndex) {
  if (plateColor && plateColor->model == CLR_REGISTRATION) return 1;
  const bool six = SixColour(job), process = ProcessMode(job);
  auto pagePrints = [&](int k) {
    return uint32_t(k) < pagePlates->count && (pagePlates->entries[k].flags & PLATE_PRINT);
  };
  auto enabled = [&](int k) {
    return uint32_t(k) < plates->count && (plates->entries[k].flags & PLATE_ENABLED);
  };
  // A spot plate is used only when neither process nor six-colour output is on, and then only if
  // the page lists that colour.
  if (plateIndex >= PLATE_FIRST_SPOT || (plateColor && plateColor->model == CLR_CATALOG))
    return plateColor && !process && !six && PrnPlateListFind(pagePlates, plateColor);
  if (plateIndex >= 0 && plateIndex < PLATE_FIRST_INK) {
    if (six) return 0;
    if (pagePrints(plateIndex)) return 1;
    // Spots count only for an enabled plate and when the page lists some: a spot with magenta in
    // its CMYK makes plate 1 used even if nothing else on the page does.
    if (!process || pagePlates->count <= PLATE_FIRST_SPOT || !enabled(plateIndex)) return 0;
    // The page's spot colours print as process colours.
    for (uint32_t s = PLATE_FIRST_SPOT; s < pagePlates->count; ++s)
      if (PrnPlateCmyk(job->colorContext, &pagePlates->entries[s].color).comp[plateIndex]) return 1;
    return 0;
  }
  // With six-colour output, an enabled ink plate counts as used even when the page lacks that ink.
  if (plateIndex >= PLATE_FIRST_INK && plateIndex < PLATE_FIRST_SPOT)
    return six && (pagePrints(plateIndex) || enabled(plateIndex));
  return 0;
}

int PrnPageUsesPlateAt(const PrintJob* job, const PlateListData* pagePlates,
                       const PlateListData* plates, const ColorRec* plateColor, int plateIndex) {
  return PrnPageUsesPlate(job, pagePlates, plates, plateColor, plateIndex);
}

// Leaves the enabled flags alone and sets the print flags anew for the current sheet side. Without
// a valid current sheet no plate prints and plateCount becomes 0.
int PrnPlateSelectForSheet(PrintJob* job) {
  PlateListData* d = JobPlates(job);
  if (!d) return 0;
  for (uint32_t k = 0; k < d->count; ++k) d->entries[k].flags &= ~PLATE_PRINT;
  const SheetLayout* L = job->sheetLayout;
  const bool six = SixColour(job), process = !six && ProcessMode(job);
  const uint32_t first = six ? PLATE_FIRST_INK : 0;
  // Half-open range of plates that may print: 4 to 9 for six-colour, 0 to 3 for process, otherwise
  // the whole list.
  const uint32_t end = six ? uint32_t(PLATE_FIRST_SPOT) : process ? uint32_t(PLATE_FIRST_INK) : d->count;
  if (L && L->currentSheet >= 0 && L->currentSheet < L->sheetCount) {
    const ImposeSlot* slots = (L->twoSided && L->side == 1) ? L->backSlots : L->frontSlots;
    // Sheet 2 with 4 slots per sheet starts at slot 8.
    const int32_t base = L->currentSheet * L->slotsPerSheet;
    for (int32_t j = 0; j < L->firstMarkSlot; ++j) {
      const int32_t code = slots[base + j].page;
      if (code < 0 || code >= job->pageListCount || !job->pageList || !job->pageRecs) continue;
      const PrintPageRec& rec = job->pageRecs[PrnPageIndexOf(job, job->pageList[code])];
      if (!rec.plateList) continue;
      const PlateListData* page = Lock(rec.plateList, __LINE__);
      if (!page) return 0;
      for (uint32_t k = first; k < end && k < d->count; ++k) {
        // A plate stays set once one page needs it, so the sheet gets the union of its pages'
        // plates. OUT_EVERY_PLATE skips the test of the page but not the enabled flag.
        PlateRec& p = d->entries[k];
        if ((p.flags & PLATE_ENABLED) &&
            ((job->outputFlags & OUT_EVERY_PLATE) ||
             PrnPageUsesPlateAt(job, page, d, &p.color, int(k))))
          p.flags |= PLATE_PRINT;
      }
    }
  }
  job->plateCount = 0;
  for (uint32_t k = 0; k < d->count; ++k)
    if (d->entries[k].flags & PLATE_PRINT) ++job->plateCount;
  return 1;
}

int PrnPlateListHasSpots(const PrintJob*, const PlateListData* list) {
  return list->count > PLATE_FIRST_SPOT;
}

double PrnPlateMaxFrequency(PrintJob* job) {
  PlateListData* d = JobPlates(job);
  double best = 0;
  if (d)
    for (uint32_t k = 0; k < d->count; ++k)
      if (d->entries[k].screenFrequency > best) best = d->entries[k].screenFrequency;
  // The added half makes truncation to a whole number round: 59.7 becomes 60.2 and then 60. With
  // no frequency set the result is -0.5, which truncates to 0.
  return best > 0 ? best + kFrequencyRounding : best - kFrequencyRounding;
}

void PrnPlateSetFrequency(PrintJob* job, double frequency) {
  if (PlateListData* d = JobPlates(job))
    for (uint32_t k = 0; k < d->count; ++k) d->entries[k].screenFrequency = frequency;
}

// With a null key the profile call returns the section's key names, each ended by a zero and the
// list by another. The keys are read as resolutions and the nearest wins: for 600 dpi, keys 300
// and 635 lie 300 and 35 away, so the value of 635 is used. A tie keeps the earlier key.
int32_t PrnDefaultScreenFrequency(PrintJob*, int32_t dpi) {
  char keys[4096];
  const char* file = PrnSettingsPath();
  GetPrivateProfileStringA(PRN_SCREENS_SECTION, nullptr, "", keys, sizeof keys, file);
  if (!keys[0]) return 60;
  const char* best = nullptr;
  long distance = 32000;
  for (const char* key = keys; *key; key += std::strlen(key) + 1) {
    const long d = std::labs(std::strtol(key, nullptr, 10) - dpi);
    if (d < distance) {
      distance = d;
      best = key;
    }
  }
  if (!best) return 60;
  return int32_t(GetPrivateProfileIntA(PRN_SCREENS_SECTION, best, 60, file));
}

int PrnPlateLoadInkScreens(PrintJob* job, double frequency) {
  PlateListData* d = JobPlates(job);
  if (!d || d->count < PLATE_FIRST_SPOT) return 0;
  const char* file = PrnSettingsPath();
  // Text that does not begin with a number gives the default; a stored 0 is taken as 0.
  auto read = [&](const char* key, double def) {
    char text[64];
    GetPrivateProfileStringA(PRN_INK_SCREENS_SECTION, key, "", text, sizeof text, file);
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    return end != text ? v : def;
  };
  const double f = read("Frequency", frequency);
  for (int i = 0; i < 6; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "Angle%d", i + 1);
    d->entries[PLATE_FIRST_INK + i].screenAngle = read(key, kInkAngles[i]);
    d->entries[PLATE_FIRST_INK + i].screenFrequency = f;
  }
  return 1;
}

int PrnPlateResetScreens(PrintJob* job) {
  PlateListData* d = JobPlates(job);
  if (!d) return 0;
  const double f = job->screenFrequency ? job->screenFrequency
                                        : PrnDefaultScreenFrequency(job, job->dpiX);
  for (uint32_t k = 0; k < d->count; ++k) {
    // The ink plates get their screens from the settings in the last call, with f as the fallback
    // frequency.
    if (k >= PLATE_FIRST_INK && k < PLATE_FIRST_SPOT) continue;
    d->entries[k].screenAngle = k < PLATE_FIRST_INK ? kProcessAngles[k] : 45;
    d->entries[k].screenFrequency = f;
  }
  return PrnPlateLoadInkScreens(job, f);
}

// Only hands the bars back to automatic placing; PrnPlateBarsPlace computes the positions.
void PrnPlateBarsAuto(PrintJob* job) {
  PlateListData* d = JobPlates(job);
  if (!d) {
    ReportMessageBox(job->request ? job->request->ownerWindow : HWND(0),
                     ResLoadString(PRN_STR_NO_MEMORY), job->title, MB_OK | MB_ICONSTOP);
    return;
  }
  for (uint32_t k = 0; k < d->count; ++k) d->entries[k].barAuto = 1;
}

void PrnPlateBarsPlace(PrintJob* job, const PrnRect* rect) {
  PlateListData* d = JobPlates(job);
  if (!d) return;
  for (uint32_t k = 0; k < d->count; ++k) {
    PlateRec& p = d->entries[k];
    if (!p.barAuto) continue;
    p.barOrientation = 0;
    // Plate 0 goes lower left, 1 upper left, 2 upper right, and 3 onwards all lower right.
    const bool left = k == 0 || k == 1, low = k == 0 || k >= 3;
    // The left offset is the bar's width of 70612 plus a gap of 50800, and the upper one its
    // length of 494284 plus 101600, so the gaps match those on the opposite sides. Coordinates
    // grow upwards.
    p.barX = left ? rect->left - 121412 : rect->right + 50800;
    p.barY = low ? rect->bottom + 101600 : rect->top - 595884;
  }
}

void PrnPlateBarGet(PrintJob* job, int plateIndex, PrnRect* rectOut, int32_t* orientationOut) {
  PlateListData* d = JobPlates(job);
  if (!d || plateIndex < 0 || uint32_t(plateIndex) >= d->count) return;
  const PlateRec& p = d->entries[plateIndex];
  if (rectOut) {
    const bool vertical = p.barOrientation == 0;
    rectOut->left = p.barX;
    rectOut->bottom = p.barY;
    rectOut->right = p.barX + (vertical ? PLATE_BAR_STEP : PLATE_BAR_LENGTH);
    rectOut->top = p.barY + (vertical ? PLATE_BAR_LENGTH : PLATE_BAR_STEP);
  }
  if (orientationOut) *orientationOut = p.barOrientation;
}

void PrnPlateBarSet(PrintJob* job, int plateIndex, const int32_t* position, int32_t orientation) {
  PlateListData* d = JobPlates(job);
  if (!d || plateIndex < 0 || uint32_t(plateIndex) >= d->count) return;
  PlateRec& p = d->entries[plateIndex];
  if (position) {
    p.barX = position[0];
    p.barY = position[1];
  }
  // A bar placed by hand is skipped by later automatic placing.
  p.barAuto = 0;
  p.barOrientation = orientation;
}

int32_t PrnCurrentPlateSlot(const PrintJob* job, const PrintOutputState* state) {
  if (!(job->outputFlags & OUT_SEPARATIONS)) return PLATE_SLOT_COMPOSITE;
  const ColorRec& c = state->plateColor;
  if (c.model == CLR_CATALOG) return PLATE_SLOT_SPOT;
  if (c.model == CLR_SPOT_LAB) {
    const ClrSixInk inks = InksOf(&c);
    // The first ink with a percentage decides; the sixth is not tested and is what remains.
    for (int i = 0; i < 5; ++i)
      if (inks.comp[kInkNumbers[i] - 1]) return PLATE_FIRST_INK + i;
    return PLATE_FIRST_INK + 5;
  }
  // A process plate's colour has a single component at 100, so black is what is left when the
  // first three are not.
  for (int k = 0; k < 3; ++k)
    if (c.comp[k] == 100) return k;
  return PLATE_BLACK;
}

int PrnConfirmSpotPlates(PrintJob* job) {
  if (!(job->outputFlags & OUT_SEPARATIONS) || ProcessMode(job) || SixColour(job) ||
      !(job->colorFlags & COLOR_ASK_SPOTS))
    return 1;
  PlateListData* d = JobPlates(job);
  if (!d) return 1;
  int32_t spots = 0;
  for (uint32_t k = PLATE_FIRST_SPOT; k < d->count; ++k)
    if (d->entries[k].flags & PLATE_PRINT) ++spots;
  // With the default of 2 the question comes from the third spot plate on.
  if (spots <= PrnGetIntSetting(PRN_SET_SPOT_PLATES, 2)) return 1;
  char text[RES_STRING_MAX + 16];
  std::snprintf(text, sizeof text, ResLoadString(PRN_STR_MANY_SPOTS), spots);
  const HWND owner = (job->markFlags & MARK_PREVIEW_RUNNING) ? job->previewWindow
                     : job->request                          ? job->request->ownerWindow
                                                             : HWND(0);
  // Only No cancels the job; any other result goes on printing.
  if (ReportMessageBox(owner, text, job->title, MB_YESNO | MB_ICONQUESTION) == IDNO) {
    job->cancelled = 1;
    return 0;
  }
  return 1;
}
