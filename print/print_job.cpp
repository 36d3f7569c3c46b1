/*
 * Creates, fills, copies and frees print jobs and the requests that drive them. A request owns one
 * job, and PrnRequestToJob and PrnJobToRequest carry values between the two, sharing
 * kDeviceOptions for flags that sit at different bits on each side. PrnJobCopy assigns the whole
 * struct, forgets the shared pointers and then duplicates the owned blocks one by one, so that
 * FreeOwned can clean up after a failure at any step. The structs are raw memory without
 * constructors or destructors, so a new owned pointer needs a place in the free, detach and copy
 * functions alike.
 */
#include "print/print_job.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "color/cms_context.h"
#include "foundation/file_path.h"
#include "foundation/memory/mem_block.h"
#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "foundation/units.h"
#include "platform/base/codepage.h"
#include "print/block_copy.h"
#include "print/font_list.h"
#include "print/page_table.h"
#include "print/print_settings.h"
#include "print/print_strings.h"
#include "print/printer_caps.h"
#include "print/sheet_layout.h"

namespace {

// The unit the request's trap lengths are given in.
inline constexpr int kTrapUnit = 4;
// The size includes the terminator, which leaves 29 bytes for text.
inline constexpr int kProgressTextBytes = 30;
// The order must match ProgressTexts::texts, as ProgressTextsLoad uses one index for both.
const UINT kProgressStrings[6] = {PRN_STR_PROGRESS_C, PRN_STR_PROGRESS_B, PRN_STR_PROGRESS_D,
                                  PRN_STR_PROGRESS_A, PRN_STR_PROGRESS_E, PRN_STR_PROGRESS_F};
const int32_t kTintSteps[PRN_TINT_STEPS] = {0, 5, 25, 50, 75, 95, 100};


// A request's deviceOptions bits and the job words and bits they travel to.
enum Word { W_OUTPUT, W_MARK, W_COLOR };
struct DeviceOption {
  uint32_t requestBit;
  Word word;
  uint32_t jobBit;
};
// Read in both directions: request bit 3, for example, travels to bit 4 of colorFlags and back.
// Request bit 7 has no row because PrnRequestToJob merges it with a colour option.
const DeviceOption kDeviceOptions[] = {
    {1u << 0, W_OUTPUT, OUT_LANDSCAPE}, {1u << 1, W_OUTPUT, OUT_PS_OPTION_27},
    {1u << 2, W_OUTPUT, OUT_PS_OPTION_29}, {1u << 3, W_COLOR, 1u << 4},
    {1u << 4, W_COLOR, 1u << 5},        {1u << 5, W_COLOR, 1u << 18},
    {1u << 6, W_COLOR, 1u << 11},       {1u << 8, W_COLOR, 1u << 6},
    {1u << 9, W_MARK, MARK_DEVICE_2},   {1u << 10, W_MARK, MARK_DEVICE_3},
    {1u << 11, W_MARK, MARK_DEVICE_5},  {1u << 12, W_COLOR, COLOR_EXT_50},
};

uint32_t* JobWord(PrintJob* job, Word w) {
  return w == W_OUTPUT ? &job->outputFlags : w == W_MARK ? &job->markFlags : &job->colorFlags;
}

// A null source counts as success and gives a null copy, so false means that a duplication failed.
bool DupBlock(MemBlock** out, const MemBlock* source) {
  *out = source ? MemBlockDup(source) : nullptr;
  return !source || *out;
}

// A job's printer names point into its own printerText. After a struct copy they would still point
// into the source's buffer, so the offset is carried over: a name 40 bytes into the source's text
// is 40 bytes into the target's. A null name, or one outside the buffer, becomes null.
char* NameInside(PrintJob* target, const PrintJob* source, const char* name) {
  if (!name || name < source->printerText || name >= source->printerText + PRN_PRINTER_TEXT_BYTES)
    return nullptr;
  return target->printerText + (name - source->printerText);
}

// The caller must clear or replace the job's outputState and targetData afterwards, since both
// would point into freed memory.
void FreeOutputState(PrintOutputState* os) {
  if (!os) return;
  MemBlockFree(os->plateList);
  MemBlockFree(os->fontUsage);
  PrnFileListFree(os->fileList);
  MemFree(os);
}

void FreeOptionBlock(JobOptionBlock* block) {
  if (!block) return;
  for (char* text : block->texts) MemFree(text);
  MemBlockFree(block->deviceMode);
  MemFree(block);
}

// Forgets, without freeing, every block a shallow copy shares with its source.
void DetachOwned(PrintJob* job) {
  // Pointers not listed here, such as request and the callbacks, stay shared with the source after
  // PrnJobCopy.
  job->pageRangeText = nullptr;
  job->deviceMode = nullptr;
  job->outputState = nullptr;
  job->targetData = nullptr;
  job->dialogState = nullptr;
  job->pageList = nullptr;
  job->sheetLayout = nullptr;
  job->cellCursor = nullptr;
  job->sheetCursor = nullptr;
  job->gridRecord.frontCells = job->gridRecord.backCells = nullptr;
  job->optionBlock = nullptr;
  job->progressTexts = nullptr;
  job->pageRecs = nullptr;
  // The count goes with the pointer, so that no loop walks records that are gone.
  job->pageRecCount = 0;
}

// Frees the dialog's state, the sheet layout and its two cursors, and forgets them.
void FreeLayoutState(PrintJob* job) {
  // The inner block is reached through dialogState, so it has to go first.
  if (job->dialogState) MemFree(job->dialogState->inner);
  MemFree(job->dialogState);
  PrnSheetLayoutFree(job->sheetLayout);
  MemFree(job->cellCursor);
  MemFree(job->sheetCursor);
  job->dialogState = nullptr;
  job->sheetLayout = nullptr;
  job->cellCursor = nullptr;
  job->sheetCursor = nullptr;
}

// Frees every block the job owns and forgets it.
void FreeOwned(PrintJob* job) {
  MemFree(job->pageRangeText);
  MemBlockFree(job->deviceMode);
  MemFree(job->pageList);
  MemFree(job->gridRecord.frontCells);
  MemFree(job->gridRecord.backCells);
  PrnJobFreeRunRecords(job);
  // Clears the pointers just freed, so the job can be filled again or freed once more. Detaching
  // any earlier would lose the blocks before they were released.
  DetachOwned(job);
}

bool CopyOutputState(PrintJob* target, const PrintJob* source) {
  const PrintOutputState* s = source->outputState;
  if (!s) return true;
  auto* os = static_cast<PrintOutputState*>(MemAlloc(sizeof(PrintOutputState)));
  if (!os) return false;
  *os = *s;
  // The struct copy still points at the source's blocks. They are cleared before the target takes
  // the state, or a failure below would make the clean-up free the source's lists.
  os->plateData = os->fontData = nullptr;
  os->plateList = os->fontUsage = os->fileList = nullptr;
  target->outputState = os;
  // targetData refers to storage in the output state, so the copy must refer to its own state and
  // not the source's.
  if (source->targetData) target->targetData = os->targetData;
  if (!DupBlock(&os->plateList, s->plateList) || !DupBlock(&os->fontUsage, s->fontUsage))
    return false;
  os->fileList = PrnFileListCopy(s->fileList);
  // A null list is a failure only when the source had one.
  return !s->fileList || os->fileList;
}

bool CopyDialogState(PrintJob* target, const PrintJob* source) {
  if (!source->dialogState) return true;
  target->dialogState = static_cast<PrintUiState*>(MemAlloc(sizeof(PrintUiState)));
  if (!target->dialogState) return false;
  *target->dialogState = *source->dialogState;
  if (PrnDupAllocated(&target->dialogState->inner, source->dialogState->inner)) return true;
  // Keeps the count from promising entries that were not copied.
  target->dialogState->innerCount = 0;
  return false;
}

bool CopyOptionBlock(PrintJob* target, const PrintJob* source) {
  const JobOptionBlock* s = source->optionBlock;
  if (!s) return true;
  // Zeroed memory leaves the texts not yet copied null, so FreeOptionBlock can release a block
  // that was only partly filled.
  auto* b = static_cast<JobOptionBlock*>(MemCalloc(1, sizeof(JobOptionBlock)));
  if (!b) return false;
  target->optionBlock = b;
  b->optionBits = s->optionBits;
  for (int i = 0; i < 5; ++i)
    if (!PrnDupAllocated(&b->texts[i], s->texts[i])) return false;
  if (!s->deviceMode) return true;
  // The copy has the fixed size whatever the source block holds; taking the smaller of the two
  // sizes below avoids reading past a short source or writing past the target.
  b->deviceMode = MemBlockAlloc(PRN_DEVICE_MODE_BYTES);
  if (!b->deviceMode) return false;
  const void* from = MemBlockLock(s->deviceMode);
  std::memcpy(MemBlockLock(b->deviceMode), from,
              std::min<size_t>(PRN_DEVICE_MODE_BYTES, MemBlockSize(s->deviceMode)));
  return true;
}

bool CopyProgressTexts(PrintJob* target, const PrintJob* source) {
  const ProgressTexts* s = source->progressTexts;
  if (!s) return true;
  auto* p = static_cast<ProgressTexts*>(MemAlloc(sizeof(ProgressTexts)));
  if (!p) return false;
  *p = *s;
  // The texts and the work buffer still belong to the source, so they are cleared before the
  // target owns the struct. The loaded flag is kept, and with it the copied texts count as loaded.
  for (char*& text : p->texts) text = nullptr;
  p->work = nullptr;
  target->progressTexts = p;
  for (int i = 0; i < 6; ++i)
    if (!PrnDupAllocated(&p->texts[i], s->texts[i])) return false;
  return PrnDupAllocated(&p->work, s->work);
}

bool CopySheetLayout(PrintJob* target, const PrintJob* source) {
  if (!source->sheetLayout) return true;
  // The new layout is attached before it is filled, so a failed copy is still released along with
  // the target.
  target->sheetLayout = PrnSheetLayoutAlloc();
  return target->sheetLayout && PrnSheetLayoutCopy(target->sheetLayout, source->sheetLayout);
}

bool CopyPageRecs(PrintJob* target, const PrintJob* source) {
  if (!source->pageRecs) return true;
  if (!PrnDupAllocated(&target->pageRecs, source->pageRecs)) return false;
  target->pageRecCount = source->pageRecCount;
  // A separate first pass over all the records: if duplication fails at record 3, the clean-up
  // must not find the source's blocks in records 4 and later. Placements that a record does not
  // own stay shared.
  for (int32_t i = 0; i < target->pageRecCount; ++i) {
    PrintPageRec& rec = target->pageRecs[i];
    rec.plateList = nullptr;
    if (rec.ownsPlacements) rec.placements = nullptr;
  }
  for (int32_t i = 0; i < target->pageRecCount; ++i) {
    PrintPageRec& rec = target->pageRecs[i];
    const PrintPageRec& from = source->pageRecs[i];
    if (!DupBlock(&rec.plateList, from.plateList)) return false;
    if (from.ownsPlacements && !PrnDupAllocated(&rec.placements, from.placements)) {
      // The record gives up its claim to placements it did not get, and the count follows.
      rec.ownsPlacements = 0;
      rec.placementCount = 0;
      return false;
    }
  }
  return true;
}

bool NoMonitorProfile() {
  const ColorContext* context = CmsCurrentContext();
  return !context || !context->table;
}

// The printer: until a printer device reads its capabilities, none, and the whole paper.
void SetNoPrinter(PrintJob* job) {
  job->printerText[0] = 0;
  job->deviceName = job->driverName = job->portName = nullptr;
  job->dpiX = job->dpiY = 0;
  job->deviceFlags &= ~(DEV_DUPLEX | DEV_COPIES | DEV_POSTSCRIPT | (1u << 8) | DEV_COLOR_PRINTER);
  // If either dimension is missing both are replaced, so the paper never mixes a given width with
  // a default height.
  if (job->paperWidth == 0 || job->paperHeight == 0) {
    job->paperWidth = PRN_LETTER_WIDTH;
    job->paperHeight = PRN_LETTER_HEIGHT;
  }
  job->printableWidth = job->paperWidth;
  job->printableHeight = job->paperHeight;
  job->printableOffsetX = job->printableOffsetY = 0;
  // The origin is the paper's centre and y grows upwards. Subtracting the half from the whole
  // keeps odd sizes exact: a width of 5 runs from -2 to 3, and a height of 7 from 3 down to -4.
  job->printableRect = {-job->paperWidth / 2, job->paperHeight / 2,
                        job->paperWidth - job->paperWidth / 2,
                        job->paperHeight / 2 - job->paperHeight};
  PrnSetBits(&job->outputFlags, OUT_LANDSCAPE, job->paperWidth > job->paperHeight);
}

// A null text leaves the destination as it was, which both transfer functions rely on. Longer text
// is cut to size - 1 bytes plus the terminator.
void CopyText(char* out, int size, const char* text) {
  if (text) lstrcpynA(out, text, size);
}

}  // namespace

PrintRequest* PrnRequestAlloc() {
  return static_cast<PrintRequest*>(MemCalloc(1, sizeof(PrintRequest)));
}

PrintRequest* PrnRequestCreate() {
  PrintRequest* request = PrnRequestAlloc();
  if (!request) return nullptr;
  PrnRequestSetDefaults(request);
  // PrnRequestSetDefaults returns 1 even when no job could be created, so the job pointer is what
  // tells success from failure.
  if (!request->job) {
    MemFree(request);
    return nullptr;
  }
  return request;
}

// The job goes with its request, so nothing may use that job afterwards.
void PrnRequestFree(PrintRequest* request) {
  if (!request) return;
  PrnJobFree(request->job);
  MemFree(request);
}

int PrnRequestSetDefaults(PrintRequest* r) {
  if (!r) return 0;
  r->showProgress = 1;
  r->forceProgress = 0;
  r->deviceOption = 0;
  r->interactive = 1;
  r->callerInteger = 1;
  r->callerOptions = 0;
  std::memset(r->callerWords, 0, sizeof r->callerWords);
  const int32_t unit = PrnGetIntSetting(PRN_SET_UNIT, 1);
  // A stored unit that is not allowed falls back to 1.
  r->unitCode = PrnUnitAllowed(unit) ? unit : 1;
  r->sourceKind = 0;
  r->cancelQuery = nullptr;
  r->drawPage = nullptr;
  r->pageIsLandscape = nullptr;
  r->callbackWord = 0;
  r->sourceCode = 0;
  r->firstPageLeft = 1;
  r->hasDevice = 0;
  r->currentIndex = 1;
  r->selectedCount = 1;
  r->selectedPages = nullptr;
  r->fontUsage = nullptr;
  r->extraValue = 0;
  r->pageMapFunction = nullptr;
  r->pageRangeGiven = 0;
  // An existing job is reset in place, so pointers to it stay valid.
  if (r->job)
    PrnJobSetDefaults(r->job);
  else
    r->job = PrnJobCreate();
  r->previewMenuId = 0;
  if (r->job) {
    // The link is set first because PrnJobToRequest takes callerOptions from the job's request
    // when that is a different one. The call then brings the job's defaults into the request, so
    // the two start out in agreement.
    r->job->request = r;
    PrnJobToRequest(r, r->job);
  }
  return 1;
}

void PrnRequestToJob(PrintJob* job, PrintRequest* request) {
  // A job re-points to the request it now serves; the one before stays its owner's.
  job->request = request;
  job->drawPage = request->drawPage;
  job->pageIsLandscape = request->pageIsLandscape;
  job->document = request->document;
  std::memcpy(job->targetSetup, request->targetSetup, sizeof job->targetSetup);
  job->extraValue = request->extraValue;
  job->pageMapFunction = request->pageMapFunction;
  job->sourceCode = request->sourceCode;
  PrnSetBits(&job->outputFlags, OUT_REQUEST_OPTION, request->optionWord & 1);
  job->screenAngle = request->screenAngle;
  job->imageRect = job->placeRect = request->imageRect;

  // Has to run before pageListCount is overwritten. Going from 5 pages to 1 sets the flag and from
  // 1 to 5 clears it, while an unchanged count keeps the job's present choice.
  if (request->pageCount != job->pageListCount)
    PrnSetBits(&job->outputFlags, OUT_SAME_PAGES, request->pageCount == 1);
  job->pageListCount = request->pageCount;
  job->firstPage = request->firstPage;
  job->lastPage = request->lastPage;

  job->layoutKind = request->layoutKind;
  job->rows = request->rows;
  job->columns = request->columns;
  job->callerValue = request->callerValue;
  job->colorContext = request->colorContext;
  PrnSetBits(&job->colorFlags, COLOR_FONTS_FROM_REQUEST, request->fontUsage != nullptr);

  // Texts the request does not give leave the job's own in place.
  CopyText(job->title, PRN_TITLE_BYTES, request->titleText);
  CopyText(job->documentPath, PRN_PATH_BYTES, request->documentPath);
  if (request->callerOptions & CALLER_DOCUMENTS) {
    job->marksFileName[0] = 0;
  } else if (request->documentPath) {
    // The path is cut and shortened in a local buffer, so the request's text is not altered.
    char shown[MAX_PATH];
    lstrcpynA(shown, request->documentPath, PRN_MARKS_NAME_BYTES);
    FileShortenForDisplay(shown, PRN_MARKS_NAME_SHOWN);
    lstrcpynA(job->marksFileName, shown, PRN_MARKS_NAME_BYTES);
  }
  CopyText(job->outputFolder, PRN_PATH_BYTES, request->outputFolder);
  CopyText(job->outputName, PRN_PATH_BYTES, request->outputName);

  PrnSetBits(&job->colorFlags, COLOR_OPTION_2, request->colorOptions & 1);
  PrnSetBits(&job->colorFlags, COLOR_OPTION_3, request->colorOptions & 2);

  // Without a device in the request, the job keeps its output mode, printer device and trap
  // values.
  if (request->hasDevice) {
    PrnSetBits(&job->outputFlags, OUT_DEVICE_OPTION, request->deviceOption & 1);
    PrnSetOutputMode(job, PRN_MODE_FILE);
    job->outputFlags |= OUT_PS_OPTION_28;
    job->printerDevice = request->device;
    job->targetValue = request->targetValue;
    for (const DeviceOption& o : kDeviceOptions)
      PrnSetBits(JobWord(job, o.word), o.jobBit, request->deviceOptions & o.requestBit);
    // Either of two request bits sets this flag. As the job cannot tell which one it was,
    // PrnJobToRequest writes neither back.
    PrnSetBits(&job->colorFlags, COLOR_NO_MONITOR_PROFILE,
           (request->deviceOptions & (1u << 7)) || (request->colorOptions & 4));
    job->deviceValue = request->deviceValue;
    // Rounded to the nearest internal unit instead of cut off by the integer conversion.
    job->trapWidth = int32_t(std::lround(UnitToInternal(kTrapUnit, 0, request->trapWidth)));
    job->trapMinSize = int32_t(std::lround(UnitToInternal(kTrapUnit, 0, request->trapMinSize)));
  }

  // The flags are settled at the end, when the new layout kind and rectangles are in the job. Kind
  // 8 skips the centring step.
  if (job->layoutKind == 8) {
    job->deviceFlags |= DEV_NO_SHRINK;
    job->deviceFlags &= ~DEV_CENTRE;
  } else {
    job->deviceFlags |= DEV_CENTRE;
    PrnCentreContent(job);
  }
}

void PrnJobToRequest(PrintRequest* request, PrintJob* job) {
  // A job that has been serving another request brings that request's caller options along.
  if (job->request && job->request != request) request->callerOptions = job->request->callerOptions;
  request->drawPage = job->drawPage;
  request->pageIsLandscape = job->pageIsLandscape;
  request->document = job->document;
  std::memcpy(request->targetSetup, job->targetSetup, sizeof request->targetSetup);
  request->extraValue = job->extraValue;
  request->pageMapFunction = job->pageMapFunction;
  request->sourceCode = job->sourceCode;
  request->optionWord = (request->optionWord & ~1u) | (job->outputFlags & OUT_REQUEST_OPTION);
  request->screenAngle = job->screenAngle;
  request->imageRect = job->imageRect;
  request->pageCount = job->pageListCount;
  request->firstPage = job->firstPage;
  request->lastPage = job->lastPage;
  request->layoutKind = job->layoutKind;
  request->rows = job->rows;
  request->columns = job->columns;
  request->callerValue = job->callerValue;
  request->colorContext = job->colorContext;
  // The texts go into buffers the request already points to, and a null one is skipped. Each
  // buffer must be writable and have room for PRN_PATH_BYTES, the title's included.
  CopyText(request->titleText, PRN_PATH_BYTES, request->titleText ? job->title : nullptr);
  CopyText(request->documentPath, PRN_PATH_BYTES, request->documentPath ? job->documentPath : nullptr);
  CopyText(request->outputFolder, PRN_PATH_BYTES, request->outputFolder ? job->outputFolder : nullptr);
  CopyText(request->outputName, PRN_PATH_BYTES, request->outputName ? job->outputName : nullptr);
  // Only bits 0 and 1 are replaced: colorOptions of 4 with just COLOR_OPTION_2 set in the job
  // becomes 5.
  request->colorOptions = (request->colorOptions & ~3u) |
                          ((job->colorFlags & COLOR_OPTION_2) ? 1 : 0) |
                          ((job->colorFlags & COLOR_OPTION_3) ? 2 : 0);
  if (request->hasDevice) {
    request->deviceOption = (job->outputFlags & OUT_DEVICE_OPTION) ? 1 : 0;
    request->device = job->printerDevice;
    request->targetValue = job->targetValue;
    // The same table read backwards; request bits without a row keep their value.
    for (const DeviceOption& o : kDeviceOptions)
      PrnSetBits(&request->deviceOptions, o.requestBit, *JobWord(job, o.word) & o.jobBit);
    request->deviceValue = job->deviceValue;
    request->trapWidth = UnitFromInternal(kTrapUnit, 0, job->trapWidth);
    request->trapMinSize = UnitFromInternal(kTrapUnit, 0, job->trapMinSize);
  }
}

void PrnRequestCopy(PrintRequest* target, const PrintRequest* source) {
  const PrintRequest keep = *target;
  *target = *source;
  // Each request keeps its own job. Sharing one would make PrnRequestFree release it twice.
  target->job = keep.job;
  target->hasDevice = keep.hasDevice;
  // Pointers and callbacks the source does not give stay the target's.
  auto keepNull = [](auto& field, const auto& kept) {
    // Applies only to the fields passed below. Others, such as selectedPages and fontUsage, take
    // the source's value even when it is null. Text pointers are shared with the source, not
    // duplicated.
    if (!field) field = kept;
  };
  keepNull(target->titleText, keep.titleText);
  keepNull(target->documentPath, keep.documentPath);
  keepNull(target->outputFolder, keep.outputFolder);
  keepNull(target->outputName, keep.outputName);
  keepNull(target->documentNames, keep.documentNames);
  keepNull(target->cancelQuery, keep.cancelQuery);
  keepNull(target->drawPage, keep.drawPage);
  keepNull(target->pageIsLandscape, keep.pageIsLandscape);
  keepNull(target->pageMapFunction, keep.pageMapFunction);
  // hasDevice stays the target's, and a source without a device leaves the target's device values
  // as they were.
  if (!source->hasDevice) {
    target->device = keep.device;
    target->deviceOption = keep.deviceOption;
    target->targetValue = keep.targetValue;
    target->deviceOptions = keep.deviceOptions;
    target->deviceValue = keep.deviceValue;
    target->trapWidth = keep.trapWidth;
    target->trapMinSize = keep.trapMinSize;
  }
}

// A missing request or job also gives 0, so 0 alone does not prove that separations are on.
int PrnRequestIsComposite(const PrintRequest* request) {
  return request && request->job && !(request->job->outputFlags & OUT_SEPARATIONS);
}

PrintJob* PrnJobCreate() {
  auto* job = static_cast<PrintJob*>(MemCalloc(1, sizeof(PrintJob)));
  if (job) PrnJobSetDefaults(job);
  return job;
}

// Also resets a job already in use, so the job must be zeroed or properly filled: the pointers it
// holds are freed here. Flag bits outside the masks below survive a reset.
void PrnJobSetDefaults(PrintJob* job) {
  job->pageListCount = job->firstPage = job->lastPage = 1;
  job->layoutKind = job->rows = job->columns = 1;
  job->gapX = job->gapY = 0;
  MemFree(job->pageRangeText);
  job->pageRangeText = nullptr;
  job->screenAngle = 45000000;

  const uint32_t outputClear = (1u << 0) | (1u << 1) | (1u << 7) | (7u << 11) | (1u << 16) |
                               (1u << 17) | (1u << 19) | (7u << 21) | (0x7Fu << 25);
  job->outputFlags = (job->outputFlags & ~outputClear) | OUT_DIALOG | OUT_ASK_ROTATE |
                     OUT_SAME_PAGES | OUT_KEEP_PROPORTIONS;

  const int32_t marks = PrnGetIntSetting(PRN_SET_MARK_OPTIONS, 1);
  // Five bits are kept before the shift, so an out-of-range setting cannot spill into neighbouring
  // flags: 33 becomes 1.
  const uint32_t kind = uint32_t(PrnGetIntSetting(PRN_SET_MARK_KIND, 1)) & 31u;
  uint32_t m = job->markFlags;
  m &= ~((0xFu << 2) | (0x1Fu << 7) | MARK_REG_KIND_MASK | (3u << 17) | (1u << 30) | 1u);
  m |= kind << MARK_REG_KIND_SHIFT;
  // A setting of 0 clears both bits, 2 sets both, and any other value sets only the first.
  PrnSetBits(&m, MARK_SETTING_21, marks != 0);
  PrnSetBits(&m, MARK_SETTING_22, marks == 2);
  m |= (1u << 28) | (1u << 29) | (1u << 31);
  job->markFlags = m;

  job->sheetRect = {};
  job->deviceFlags &= ~(1u << 12);

  uint32_t c = job->colorFlags | 1u | (1u << 11);
  PrnSetBits(&c, COLOR_NO_MONITOR_PROFILE, NoMonitorProfile());
  c &= ~((1u << 6) | (1u << 18) | (1u << 19) | (1u << 24));
  // Bits 13 to 16 move together: all on for other output modes, all off for PRN_MODE_FILE.
  PrnSetBits(&c, 0xFu << 13, PrnOutputMode(job) != PRN_MODE_FILE);
  job->colorFlags = c;
  job->deviceValue = 2;

  job->offsetX = job->offsetY = 0;
  job->scaleX = job->scaleY = 100.0;
  job->driverExtLibrary = HMODULE(0);
  job->driverExtQuery = nullptr;
  job->copies = 1;
  // The default printer, when there is one: a job that has its printer is not set up again
  // when it begins, after the request's values were taken into it.
  SetNoPrinter(job);
  PrnReadPrinterCaps(job, 0);

  job->jobParameter = 100;
  job->tilesAcross = 1;
  job->plateCount = 1;
  job->screenFrequency = 0;
  // Depends on DEV_POSTSCRIPT, which SetNoPrinter clears, so it must come after the printer's
  // capabilities have been read.
  job->targetValue = (job->deviceFlags & DEV_POSTSCRIPT) ? 128 : 64;
  FreeLayoutState(job);
  job->deviceChain = nullptr;
  job->trapWidth = 1763;
  job->trapMinSize = 63500;
  job->screenAngle2 = 45000000;

  PrnSetBits(&job->colorFlags, COLOR_OPTION_3, PrnGetIntSetting(PRN_SET_COLOR_3, 1));
  PrnSetBits(&job->colorFlags, COLOR_OPTION_2, PrnGetIntSetting(PRN_SET_COLOR_2, 1));
  PrnSetBits(&job->colorFlags, 1u << 8, PrnGetIntSetting(PRN_SET_COLOR_8, 1));
  job->psPathLimit = PrnGetIntSetting(PRN_SET_PATH_LIMIT, 1500);

  // The filter is a field of several bits, so the old value is masked out before 11 goes in.
  job->deviceFlags = (job->deviceFlags & ~DEV_PLATE_FILTER_MASK) | (11u << DEV_PLATE_FILTER_SHIFT);
  job->singlePlate = 100;
  job->colorFlags &= ~COLOR_FONTS_FROM_REQUEST;
  job->deviceFlags = (job->deviceFlags | (1u << 24)) & ~((1u << 23) | DEV_BEGUN);
  job->markFlags = (job->markFlags | MARK_PREVIEW_26) & ~MARK_PREVIEW_27;

  job->markTexts0[0] = job->markTexts1[0] = job->markTexts2[0] = job->markTexts3[0] = 0;
  job->marksFileName[0] = 0;
  std::memcpy(job->tintSteps, kTintSteps, sizeof kTintSteps);
  job->tintStepCount = PRN_TINT_STEPS;
}

int PrnJobCopy(PrintJob* target, const PrintJob* source) {
  if (!target || !source) return 0;
  // Copying a job onto itself must stop here, because the next step would free the very blocks to
  // be copied.
  if (target == source) return 1;
  FreeOwned(target);
  *target = *source;
  // Must directly follow the assignment: until then both jobs point to the same blocks, and
  // freeing the target would destroy the source's.
  DetachOwned(target);
  // The chain stops at the first failure, and the steps not reached leave their pointers null from
  // DetachOwned.
  const bool copied =
      PrnDupAllocated(&target->pageRangeText, source->pageRangeText) &&
      DupBlock(&target->deviceMode, source->deviceMode) && CopyOutputState(target, source) &&
      CopyDialogState(target, source) &&
      PrnDupAllocated(&target->gridRecord.frontCells, source->gridRecord.frontCells) &&
      PrnDupAllocated(&target->gridRecord.backCells, source->gridRecord.backCells) &&
      CopyOptionBlock(target, source) && CopyProgressTexts(target, source) &&
      PrnDupAllocated(&target->pageList, source->pageList) && CopySheetLayout(target, source) &&
      PrnDupAllocated(&target->cellCursor, source->cellCursor) &&
      PrnDupAllocated(&target->sheetCursor, source->sheetCursor) && CopyPageRecs(target, source);
  target->deviceName = NameInside(target, source, source->deviceName);
  target->driverName = NameInside(target, source, source->driverName);
  target->portName = NameInside(target, source, source->portName);
  if (copied) return 1;
  // A failed copy does not bring back the target's former content: its old blocks are gone and its
  // plain values are the source's. The job itself still has to be freed by its owner.
  FreeOwned(target);
  return 0;
}

// A null source makes PrnJobCopy return 0, so the new job is freed and the result is null.
PrintJob* PrnJobClone(const PrintJob* source) {
  PrintJob* job = PrnJobCreate();
  if (job && !PrnJobCopy(job, source)) {
    PrnJobFree(job);
    return nullptr;
  }
  return job;
}

int PrnJobFree(PrintJob* job) {
  if (!job) return 0;
  FreeOwned(job);
  MemFree(job);
  return 1;
}

int PrnJobIsSinglePage(const PrintJob* job) {
  // A sheet layout with slots decides before layoutKind does; without one, only kind 1 counts as a
  // single page.
  if (job->sheetLayout && job->sheetLayout->slotsPerSheet > 0)
    return job->sheetLayout->firstMarkSlot == 1;
  return job->layoutKind == 1;
}

JobOptionBlock* JobOptionBlockCreate() {
  auto* block = static_cast<JobOptionBlock*>(MemCalloc(1, sizeof(JobOptionBlock)));
  if (!block) return nullptr;
  block->deviceMode = MemBlockAlloc(PRN_DEVICE_MODE_BYTES);
  if (!block->deviceMode) {
    // The block is new and zeroed, so it holds no texts to free.
    MemFree(block);
    return nullptr;
  }
  JobOptionBlockReset(block);
  return block;
}

// Sets bits 0 to 5 and bit 7, which makes 0xBF, and clears bit 6 and above. The texts and the
// device mode are left alone.
void JobOptionBlockReset(JobOptionBlock* block) { block->optionBits = 0x3Fu | (1u << 7); }

int ProgressTextsCreate(PrintJob* job) {
  ProgressTextsFree(job);
  auto* p = static_cast<ProgressTexts*>(MemCalloc(1, sizeof(ProgressTexts)));
  if (!p) return 0;
  // Attached before its buffers exist, so that ProgressTextsFree can release a half-built set.
  job->progressTexts = p;
  bool ok = true;
  // After the first failed allocation ok stays false and the rest are skipped; their pointers are
  // still null from MemCalloc.
  for (char*& text : p->texts) ok = ok && (text = static_cast<char*>(MemCalloc(1, kProgressTextBytes)));
  ok = ok && (p->work = static_cast<char*>(MemCalloc(1, PRN_PATH_BYTES)));
  if (!ok) ProgressTextsFree(job);
  return ok;
}

void ProgressTextsFree(PrintJob* job) {
  ProgressTexts* p = job->progressTexts;
  if (!p) return;
  for (char* text : p->texts) MemFree(text);
  MemFree(p->work);
  MemFree(p);
  job->progressTexts = nullptr;
}

void PrnJobFreeRunRecords(PrintJob* job) {
  FreeOutputState(job->outputState);
  job->outputState = nullptr;
  // Cleared with outputState, since PrnOutputStateCreate points it at that state's data.
  job->targetData = nullptr;
  FreeLayoutState(job);
  FreeOptionBlock(job->optionBlock);
  job->optionBlock = nullptr;
  ProgressTextsFree(job);
  PrnPageTableFree(job);
}

// Replaces any earlier state. On failure both outputState and targetData end up null, not pointing
// to the freed one.
int PrnOutputStateCreate(PrintJob* job) {
  FreeOutputState(job->outputState);
  job->outputState = static_cast<PrintOutputState*>(MemCalloc(1, sizeof(PrintOutputState)));
  job->targetData = job->outputState ? job->outputState->targetData : nullptr;
  return job->outputState != nullptr;
}

int ProgressTextsLoad(ProgressTexts* p) {
  // The strings are read once per set of texts; later calls leave the buffers as they are.
  if (p->loaded) return 1;
  // Strings longer than 29 bytes are cut, and an entry without a buffer is skipped. The set still
  // counts as loaded.
  for (int i = 0; i < 6; ++i)
    if (p->texts[i]) lstrcpynA(p->texts[i], ResLoadString(kProgressStrings[i]), kProgressTextBytes);
  p->loaded = 1;
  return 1;
}
