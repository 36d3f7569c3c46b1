/*
 * Runs a plug-in filter on a document as an undoable command. Checks tests the document and calls
 * Start, which claims the one global filter slot, finds the filter and lets PrepareArea build a
 * work image and launch the filter on it. Do then finishes the filter, puts the work image into
 * the document and hands the temporary record to the undo record. Done frees what is left, and
 * Commit records the call for scripts. g_filterRunning, g_runningFilter and the idle event are
 * shared by all commands, so a claimed slot has to be given back through EndRun.
 */
#include "document/commands/plugin_filter_command.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "document/commands/apply_masked.h"
#include "document/commands/swap_undo.h"
#include "document/commands/undo_settings.h"
#include "document/composite.h"
#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/render.h"
#include "document/selection.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "io/plugins/plugin_pixels.h"
#include "io/plugins/plugins.h"
#include "platform/kernel/sync.h"
#include "raster/composite/composite.h"
#include "raster/cache/image_fill.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/masks/mask_bounds.h"

IMPLEMENT_DYNAMIC(CPlugInFilterCommand, CImageCommand)

CPlugInFilterCommand* g_runningFilter = nullptr;
// Filled by Done after a successful run; a longer title is cut to PLUGIN_TITLE_KEPT characters.
char g_lastFilterTitle[PLUGIN_TITLE_KEPT + 1] = {};

namespace {

// While the record is not idle the text is dropped, and the caller's false is the only sign of the
// failure.
void Warn(const DocRecord* record, UINT textId) {
  if (DocIsIdle(record)) DocHooksOf().frameWarning(ResLoadString(textId));
}

const PlugInFilterEntry* EntryOf(int index) { return PlugInFilter(index); }

// The topmost editable object above the base, or null.
ObjectNode* TopmostEditable(const DocRecord* record) {
  ObjectNode* top = nullptr;
  // The list runs upwards from the base, so the walk goes on to the end and the last match wins.
  for (ObjectNode* n = record->objects ? record->objects->next : nullptr; n; n = n->next)
    if (n->editable) top = n;
  return top;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

CPlugInFilterCommand::CPlugInFilterCommand(CImageDocument* doc) : CImageCommand(doc) { keep = 1; }

CPlugInFilterCommand::~CPlugInFilterCommand() {
  PlugInFreeHostRecord(&hostRecord);
  FreeWork();
  // A command that does not hold the slot must not end the run of another one.
  if (g_runningFilter == this) EndRun();
}

// Runs after a failed start, in Done and again in the destructor, so the pointers are nulled to
// make a repeated call harmless.
void CPlugInFilterCommand::FreeWork() {
  ImgFree(inputCopy);
  ImgFree(maskCopy);
  inputCopy = maskCopy = nullptr;
  // The work image and its mask live in the temporary record, which an undo record may have
  // taken.
  userData.mask = nullptr;
  DocFree(&tempRecord);
  workImage = nullptr;
  userData.input = userData.output = userData.mask8 = PlugInBuffer{};
}

// Wakes a Start that waits on the idle event and opens the slot again. With started back at 0, the
// next Prepare goes through Checks anew.
void CPlugInFilterCommand::EndRun() {
  if (g_filterRunning && g_plugInIdleEvent) SetEvent(g_plugInIdleEvent);
  g_filterRunning = 0;
  if (g_runningFilter == this) g_runningFilter = nullptr;
  started = 0;
}

// ---- Parameters ----

bool CPlugInFilterCommand::DecodeParameters(const std::string& text, int32_t length,
                                            std::vector<uint8_t>* out) {
  // The length counts bytes, two digits each: "1F" goes with length 1 and gives 1 * 16 + 15 = 31.
  // A wrong length leaves the output untouched, a bad digit leaves it partly filled, so it counts
  // only when the answer is true.
  if (length < 1 || length > PLUGIN_MAX_PARAMETERS || text.size() != size_t(length) * 2)
    return false;
  out->assign(size_t(length), 0);
  for (int32_t i = 0; i < length; ++i) {
    const int hi = HexValue(text[size_t(2 * i)]), lo = HexValue(text[size_t(2 * i + 1)]);
    if (hi < 0 || lo < 0) return false;
    (*out)[size_t(i)] = uint8_t(hi * 16 + lo);
  }
  return true;
}

// The inverse of DecodeParameters, with capital digits: 31 becomes "1F".
std::string CPlugInFilterCommand::EncodeParameters(const uint8_t* bytes, size_t length) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text(length * 2, '0');
  for (size_t i = 0; i < length; ++i) {
    text[2 * i] = digits[bytes[i] >> 4];
    text[2 * i + 1] = digits[bytes[i] & 15];
  }
  return text;
}

// ---- The filter case and the buffers ----

int CPlugInFilterCommand::ChooseFilterCase(const PlugInFilterEntry& filter,
                                           const DocRecord* record, int objectMode) {
  const bool floating = record->floating != nullptr;
  // A floating object takes precedence: with one present the mask plays no part in the choice.
  const bool mask = record->mask != nullptr && !floating;
  const bool baseEditable = record->objects && record->objects->editable;
  if (filter.kind == PLUGIN_KIND_OLD) return floating ? 3 : mask ? 2 : 1;
  if (filter.kind != PLUGIN_KIND_CASES) return 0;
  // Cases count from 1 and the table from 0; a nonzero first byte means the filter takes the case.
  auto accepts = [&filter](int c) { return filter.cases[c - 1].bytes[0] != 0; };
  // Candidates go from the most specific to the plain whole image, and the first one accepted
  // wins. With a mask, a base that is not editable and object mode off, the order is 7, 2, 1; a
  // filter that takes only 1 and 2 gets 2.
  int tries[5];
  int count = 0;
  if (floating) tries[count++] = 3;
  if (objectMode && !baseEditable) tries[count++] = mask ? 5 : 4;
  if (!baseEditable && !objectMode) tries[count++] = mask ? 7 : 6;
  if (mask) tries[count++] = 2;
  tries[count++] = 1;
  for (int i = 0; i < count; ++i)
    if (accepts(tries[i])) return tries[i];
  return 0;
}

// Rows are padded to a multiple of 4 bytes. Three planes of width 5 need 15 bytes and get 16; a
// 1-bit row of width 10 needs 2 and gets 4, whatever the plane count. The data callbacks size and
// check their rows with this too.
int32_t CPlugInFilterCommand::BufferRowBytes(int imageType, int32_t width, int planes) {
  if (imageType == IMG_BITS1) return ((width + 7) / 8 + 3) & ~3;
  return (planes * width + 3) & ~3;
}

// ---- The run ----

bool CPlugInFilterCommand::CanRun(CImageDocument* doc, int id) {
  if (!CanEditDocument(doc) || !doc->record || PlugInFilterCount() == 0 || g_filterRunning)
    return false;
  // An id of 0 stands for the filter that last ran successfully, as in Start.
  return DocCountEditable(doc->record) > 0 &&
         PlugInFilterSupports(id ? id : g_plugInLastCommand, doc->record);
}

// True means more than a passed test: the filter has been launched and the slot is held.
bool CPlugInFilterCommand::Checks() {
  DocRecord* record = document->record;
  if (!record || !record->objects) return false;
  const bool baseEditable = record->objects->editable != 0;
  if ((document->objectModeFlags & 2) && !baseEditable) {
    ObjectNode* top = TopmostEditable(record);
    RectL bounds = {0, -1, -1, 0};
    // An object without a mask passes, since PrepareArea treats it as fully covered.
    if (!top || (top->nodeMask && !ImgMaskBounds(&bounds, top->nodeMask))) {
      Warn(record, PLUGIN_MSG_EMPTY_OBJECT_MASK);
      return false;
    }
  }
  // The mask must meet what is editable.
  if (!record->floating && !baseEditable && record->mask) {
    RectL bounds, meet;
    if (!DocEditBounds(&bounds, record) || !RectIntersect(&meet, &bounds, &record->maskBounds)) {
      Warn(record, PLUGIN_MSG_MASK_OUTSIDE);
      return false;
    }
  }
  return Start();
}

// On success the filter is already started, so the Prepare that follows skips Checks and does not
// launch it twice.
bool CPlugInFilterCommand::AskParameters() {
  interactive = 1;
  if (!document || !Checks()) {
    interactive = 0;
    return false;
  }
  return true;
}

bool CPlugInFilterCommand::Prepare() {
  if (!document || !document->record) return false;
  if (!started && !Checks()) return false;
  // Comes after the start, so the filter case and the work image are taken from the record as it
  // was before this call.
  return MergeFloating();
}

bool CPlugInFilterCommand::Start() {
  PlugInLoadFilters();
  // One filter at a time: a start while another runs fails at once.
  if (g_filterRunning) return false;
  // The idle event is reset while a filter runs.
  if (g_plugInIdleEvent) {
    // A timeout fails here before anything is claimed, so there is nothing to undo. Once the event
    // is reset, a failure has to pass through EndRun, or later starts would find the slot taken.
    if (WaitForSingleObject(g_plugInIdleEvent, PLUGIN_IDLE_WAIT_MS) != WAIT_OBJECT_0) return false;
    ResetEvent(g_plugInIdleEvent);
  }
  g_filterRunning = 1;
  g_runningFilter = this;
  request = {};
  userData = {};
  // The filter: by its command id (0: the last one) or by its category and title.
  filterIndex = -1;
  if (byCommandId) {
    const int id = commandId ? commandId : g_plugInLastCommand;
    if (PlugInIsFilterCommand(id)) filterIndex = id - PLUGIN_FIRST_COMMAND;
  } else {
    // The first entry with both the same category and title is taken.
    for (int i = 0; i < PlugInFilterCount() && filterIndex < 0; ++i) {
      const PlugInFilterEntry* e = EntryOf(i);
      if (category == e->category && title == e->title) filterIndex = i;
    }
    if (filterIndex >= 0) {
      std::vector<uint8_t> bytes;
      paramHandle = 0;
      if (DecodeParameters(paramText, paramLength, &bytes)) {
        paramHandle = PlugInNewHandle(bytes.size());
        if (!paramHandle) ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
      }
      // A filter called by name needs its parameters: text that does not decode, or a handle that
      // cannot be made, counts as filter not found.
      if (!paramHandle) {
        filterIndex = -1;
      } else {
        std::memcpy(PlugInHandleData(paramHandle), bytes.data(), bytes.size());
        PlugInSetFilterParameters(filterIndex, paramHandle);
      }
    }
  }
  const PlugInFilterEntry* entry = EntryOf(filterIndex);
  if (!entry || !PlugInFilterSupports(PLUGIN_FIRST_COMMAND + filterIndex, document->record) ||
      !PrepareArea()) {
    FreeWork();
    EndRun();
    return false;
  }
  // Set from the index also when the filter was found by name, because Done keeps the id for a
  // repeat and Commit records title and category.
  commandId = PLUGIN_FIRST_COMMAND + filterIndex;
  title = entry->title;
  category = entry->category;
  started = 1;
  return true;
}

// May fail with the work image, mask or copies half built; Start then clears them with FreeWork.
bool CPlugInFilterCommand::PrepareArea() {
  const PlugInFilterEntry& entry = *EntryOf(filterIndex);
  DocRecord* record = document->record;
  workRecord = record;
  // Only the default: the filter can replace these flags through the host extension callback, and
  // Do acts on what they are by then.
  flags = PLUGIN_FLAG_WRITE_BACK;
  const int objectMode = (document->objectModeFlags & 2) ? 1 : 0;
  const int filterCase = ChooseFilterCase(entry, record, objectMode);
  if (!filterCase) return false;
  const bool baseEditable = record->objects->editable != 0;
  // Rects include their last column and row, and rows count from the bottom: a 100 x 50 document
  // gives x 0 to 99 and rows 0 to 49.
  const RectL whole = {0, record->height - 1, record->width - 1, 0};
  RectL edit = whole;
  DocEditBounds(&edit, record);
  const RectL maskRect = record->mask ? record->maskBounds
                         : record->floating ? record->floating->rect
                                            : whole;
  // The area by the case.
  switch (filterCase) {
    case 1: area = whole; break;
    case 2: area = entry.forcing ? whole : maskRect; break;
    case 3: area = maskRect; break;
    case 4: area = whole; break;
    case 5:
    case 7: area = maskRect; break;
    default: area = edit; break;
  }
  if (filterCase >= 4) userData.editBounds = edit;
  RectL clipped;
  // A mask or floating object may reach beyond the document; the part outside is cut off, and
  // nothing left is an error.
  if (!RectIntersect(&clipped, &area, &whole)) {
    Warn(record, PLUGIN_MSG_EMPTY_AREA);
    return false;
  }
  area = clipped;
  if (entry.forcing && !baseEditable) {
    Warn(record, PLUGIN_MSG_BASE_NOT_EDITABLE);
    return false;
  }
  // The work image of the area's size in a record of its own.
  const int32_t w = RectWidth(area), h = RectHeight(area);
  // Made like the base object's bitmap but of the area's size, so a position in it is the document
  // position less the area's corner.
  workImage = CreateImageLike(record->objects->bitmap, w, h);
  if (!workImage || !(tempRecord = DocFromBitmap(workImage))) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
    workImage = nullptr;
    return false;
  }
  // Cases 4 and 5: the topmost editable object's mask over the area goes with the pixels, as the
  // work record's mask.
  if (filterCase == 4 || filterCase == 5) {
    ObjectNode* top = TopmostEditable(record);
    ImageHeader* mask = ImgCreate(IMG_MASK8, w, h, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
    if (!top || !mask) {
      ImgFree(mask);
      ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
      return false;
    }
    // An object without a mask covers the whole area at 255. Otherwise the level starts at 0, so
    // that whatever its mask does not reach stays uncovered.
    ImgFillLevel(mask, top->nodeMask ? 0 : 255);
    // The mask is placed relative to the area: with the object at x 30 and the area starting at
    // 10, it lands at column 20.
    if (top->nodeMask &&
        !ImgComposite(nullptr, mask, top->rect.x0 - area.x0, top->rect.bottom - area.bottom,
                      top->nodeMask->width, top->nodeMask->height, nullptr, top->nodeMask, 0, 0,
                      top->nodeMask->width, top->nodeMask->height, nullptr, 0xC0000)) {
      ImgFree(mask);
      return false;
    }
    // From here the temporary record owns the mask and userData only borrows it, which is why the
    // failures above free it by hand and later ones do not.
    tempRecord->objects->nodeMask = mask;
    userData.mask = mask;
  }
  const PlugInCaseEntry caseEntry = entry.cases[filterCase - 1];
  // The present pixels are left out only for a filter that writes every one itself, and never with
  // the copy mark, as inputCopy is made from them below.
  if (entry.copyMark || !(caseEntry.bytes[2] & 1)) {
    if (!DocRender(workImage, 0, 0, record, &area, 2, 6)) return false;
  }
  userData.area = area;
  userData.workRecord = workRecord;
  userData.filterCase = filterCase;
  userData.caseEntry = caseEntry;
  // The request.
  request.filterIndex = filterIndex;
  request.hasMask = record->mask != nullptr;
  request.hasFloating = record->floating != nullptr;
  // In case 3 the floating object passes for the whole image: size and filter rect start at 0, and
  // the callbacks take the filter's rects as already relative to the work image.
  request.imageWidth = filterCase == 3 ? w : record->width;
  request.imageHeight = filterCase == 3 ? h : record->height;
  request.documentWidth = record->width;
  request.documentHeight = record->height;
  request.areaLeft = area.x0;
  request.areaBottom = area.bottom;
  request.xResolution = int16_t(record->xResolution / 39370);
  request.yResolution = int16_t(record->yResolution / 39370);
  // Cases 4 and 5 add the object's mask as one more plane, so three colour planes are announced as
  // four.
  request.planes = ImageTypePlanes(workImage->type) + (filterCase == 4 || filterCase == 5);
  request.mode = PsModeFromImageType(workImage->type);
  request.filterCase = filterCase;
  DocHooksOf().getCurrentColor(1, &request.foreground);
  DocHooksOf().getCurrentColor(0, &request.background);
  if (!entry.copyMark)
    PlugInRectToFilter(&request.filterRect, &area, record->height);
  else
    request.filterRect = {area.x0, area.bottom, area.x1 + 1, area.top + 1};
  if (filterCase == 3) request.filterRect = {0, 0, w, h};
  request.callbacks = PlugInFilterCallbacks();
  // The callbacks cast this pointer back to the command, so the command must stay alive and in
  // place while the filter runs.
  request.userData = this;
  // The run starts; a filter with the copy mark gets copies of the image and the mask.
  if (entry.copyMark) {
    // The filter reads its input from this copy, so what it writes to the work image does not
    // change what it reads later.
    inputCopy = CreateImageLike(workImage, w, h);
    if (!inputCopy || !ImgComposite(nullptr, inputCopy, 0, 0, w, h, nullptr, workImage, 0, 0, w,
                                    h, nullptr, 0xC0000)) {
      ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
      return false;
    }
  }
  abortValue = 0;
  // The progress callback sets the value when the user interface asks to stop, and the abort test
  // reads it.
  abortFlag = &abortValue;
  extensionWarned = 0;
  return PlugInRunFilter(&request, &entry, &hostRecord) == 0;
}

int CPlugInFilterCommand::Do() {
  const PlugInFilterEntry* entry = EntryOf(filterIndex);
  DocRecord* record = document->record;
  // The finish call gets the host record that the start in PrepareArea left behind.
  int ok = entry && PlugInFinishFilter(hostRecord, &request, entry, &hostRecord) == 0;
  // No filter asks to run on here: the fragments that keep the continue flag are none.
  request.continueFlag = 0;
  if (ok) {
    DocAddDirtyRect(record, &area);
    DocSetModified(record, 1);
    if (flags & PLUGIN_FLAG_PALETTE_CHANGED) DocSwapPalettes(record, tempRecord);
    if (flags & PLUGIN_FLAG_WRITE_BACK) {
      const int swap = GetUndoMode() != 0;
      ok = DocPutImage(record, {workImage, userData.mask}, &area, swap, entry->forcing);
      // Nulling the pointer hands the record over, so FreeWork does not free what undo needs. If
      // BeginChange fails, the record stays here to be freed and the change stands without undo.
      if (ok && swap && BeginChange()) tempRecord = nullptr;  // the undo record holds it
    }
  }
  // Runs after failure as well, so the slot does not stay taken.
  PlugInFreeHostRecord(&hostRecord);
  EndRun();
  return ok;
}

// Needs tempRecord still set, so Do calls it before dropping its own pointer. Any earlier undo
// record is released first.
bool CPlugInFilterCommand::BeginChange() {
  if (!ReleaseUndo()) return false;
  undoRecord = new (std::nothrow)
      CPutImageUndo(document, text, 0, tempRecord, ownsWorkRecord, area, flags);
  if (!undoRecord) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
    return false;
  }
  return true;
}

void CPlugInFilterCommand::Done(int value) {
  CImageCommand::Done(value);
  FreeWork();
  if (value) {
    // The "%s" keeps a percent sign in the title from being read as a format.
    std::snprintf(g_lastFilterTitle, sizeof g_lastFilterTitle, "%s", title.c_str());
    g_plugInLastCommand = commandId;
    // The area is a member that FreeWork leaves alone, so it still holds here.
    if (DocIsIdle(document->record)) document->InvalidateViews(&area, 0);
  }
}

void CPlugInFilterCommand::Commit() {
  const PlugInFilterEntry* entry = EntryOf(filterIndex);
  const PlugInHandle handle = entry ? entry->parameters : 0;
  // The same limits as in DecodeParameters, so what is recorded can be decoded again.
  const size_t length = PlugInHandleSize(handle);
  // Parameters a script cannot carry leave no entry; the change still undoes.
  if (length < 1 || length > size_t(PLUGIN_MAX_PARAMETERS)) return;
  const std::string hex = EncodeParameters(PlugInHandleData(handle), length);
  // The length passed is that of the bytes, not of the text: 3 bytes go as length 3 with 6 digits,
  // as DecodeParameters expects.
  AutoInvoke(&document->recorder, AUTO_ID_PLUGIN_FILTER, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_PSTR VTS_PSTR VTS_I4 VTS_I4 VTS_PSTR, category.c_str(), title.c_str(), 1,
             int32_t(length), hex.c_str());
  CCommand::Commit();
  text = title.c_str();
}
