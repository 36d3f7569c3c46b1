#include "io/import/import_run.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "document/doc_hooks.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "foundation/memory/memory.h"
#include "foundation/settings.h"
#include "foundation/units.h"
#include "io/filter/filter_api.h"
#include "platform/base/handles.h"
#include "platform/kernel/files.h"
#include "raster/image.h"
#include "raster/transfer.h"

namespace {

// Request flags every import sets: the options step and the two bits of the layer beside it.
constexpr uint32_t IMPORT_FLAGS = FRQ_OPTIONS | 0x200000 | 0x800000;

// Progress of an import without owner: the status bar's phase.
double g_progressBase = 0;
double g_progressSpan = 100;

struct ImportState {
  DocRecord* owner;
  FilterRequest* request;
};

int RoundHalfAway(double value) { return int(value < 0 ? std::ceil(value - 0.5) : std::floor(value + 0.5)); }

// A resolution of the file as a whole number of dots per inch, kept in the records' unit.
int32_t SnapResolution(int32_t resolution) {
  const int dpi = RoundHalfAway(UnitConvertInverse(UNIT_INCH, UNIT_KILOMETRE, resolution));
  return RoundHalfAway(UnitConvertInverse(UNIT_KILOMETRE, UNIT_INCH, dpi));
}

int StatusProgress(int32_t percent, void*) {
  const int position = RoundHalfAway(g_progressBase) + RoundHalfAway(percent * g_progressSpan / 100.0);
  return DocHooksOf().statusProgressStep(position);
}

bool Owned(const ImportState* s) { return s->owner && s->owner->document; }
double Base(const ImportState* s) { return Owned(s) ? DocGetProgressBase(s->owner) : g_progressBase; }
double Span(const ImportState* s) { return Owned(s) ? DocGetProgressSpan(s->owner) : g_progressSpan; }
void SetPhase(const ImportState* s, double base, double span) { FilterProgressPhase(s->owner, base, span); }

// One page done: the phase moves on; false (cancelled) when the user asked to stop.
bool ProgressStep(const ImportState* s) {
  SetPhase(s, Base(s) + Span(s), Span(s));
  if (Owned(s) && !DocProgressCallback(0, s->owner)) {
    s->request->errorCode = FLT_ERR_CANCEL;
    return false;
  }
  return true;
}

// The module's image of the current page, taken from the request; null (the code set) when the
// read failed.
ImageHeader* ReadImage(ImportState* s) {
  FilterRequest* r = s->request;
  const uint32_t tileBit = r->flags2 & FRQ2_TILE_CACHE;
  r->flags2 &= ~FRQ2_TILE_CACHE;
  const int32_t read = FltImport(r);
  r->flags2 |= tileBit;
  ImageHeader* image = read ? r->resultImage : nullptr;
  r->resultImage = nullptr;
  if (image == nullptr) {
    if (r->errorCode == 0) r->errorCode = FLT_ERR_MEMORY;
    return nullptr;
  }
  if (!ProgressStep(s)) {
    ImgFree(image);
    return nullptr;
  }
  return image;
}

char* TakeText(char*& text) {
  char* taken = text;
  text = nullptr;
  return taken;
}

// The record's file name, saved state, resolution, texts and format.
void SetUpRecord(DocRecord* record, FilterRequest* r) {
  if (r->fileName) DocSetFileName(record, r->fileName);
  record->savedToFile = 1;
  DocSetModified(record, 0);
  record->xResolution = r->xResolution ? r->xResolution : FLT_RES_72DPI;
  record->yResolution = r->yResolution ? r->yResolution : FLT_RES_72DPI;
  MemFree(record->formatDetailText);
  MemFree(record->formatNameText);
  MemFree(record->formatText3);
  MemFree(record->formatText4);
  record->formatDetailText = TakeText(r->subFormatText);
  record->formatNameText = TakeText(r->infoText);
  record->formatText3 = TakeText(r->optionText);
  record->formatText4 = TakeText(r->infoText2);
  record->formatOptions = uint16_t(r->formatOption);
  record->formatId = int16_t(r->formatId);
}

// Copies an 8-bit page of the record's size into its mask; false (out of memory) when it
// cannot.
bool FillMask(DocRecord* record, ImageHeader* page) {
  if (page->bitsPerPixel != 8 || page->width != record->width || page->height != record->height)
    return false;
  ImageHeader* mask = DocGetMask(record, 0, 0);
  if (mask == nullptr) return false;
  const int32_t stride = ((page->width + 3) / 4) * 4;
  std::vector<uint8_t> rows;
  rows.resize(size_t(stride) * size_t(page->height));
  const ImgReadRequest read = {page, 0, 0, page->width, page->height, rows.data()};
  return ImgReadRect(&read) && ImgWriteRect(mask, 0, 0, page->width, page->height, stride, rows.data(), 0);
}

// A channel page: the first fills the mask; others are left out.
bool ReadChannelPage(ImportState* s, DocRecord* record, bool* maskFilled) {
  ImageHeader* page = ReadImage(s);
  if (page == nullptr) return false;
  const bool fills = !*maskFilled;
  const bool filled = !fills || FillMask(record, page);
  ImgFree(page);
  if (!filled) {
    s->request->errorCode = FLT_ERR_MEMORY;
    return false;
  }
  *maskFilled = true;
  return true;
}

// The plain reader: the wanted page as the record, channel pages as its mask.
DocRecord* ReadPages(ImportState* s) {
  FilterRequest* r = s->request;
  const int32_t wanted = r->page > 0 ? r->page : 1;
  const int32_t pages = (r->flags & FRQ_MULTIPART) ? wanted : (r->pageCount > 0 ? r->pageCount : 1);
  const int32_t first = (r->flags & FRQ_MULTIPART) ? wanted : 1;
  SetPhase(s, 0, 100.0 / (pages - first + 1));
  DocRecord* record = nullptr;
  bool maskFilled = false;
  for (int32_t p = first; p <= pages; ++p) {
    r->page = p;
    if (p != 1 && !FltBegin(r)) break;
    const uint32_t kind = r->pageKind;
    bool ok = true;
    if (kind == FPK_CHANNEL) {
      ok = record ? ReadChannelPage(s, record, &maskFilled) : ProgressStep(s);
    } else if (kind == FPK_OBJECT_MASK || kind == FPK_OBJECT || kind == FPK_PREVIEW ||
               kind == FPK_SKIP || kind == FPK_COMPOSITE || p != wanted || record) {
      ok = ProgressStep(s);
    } else {
      ImageHeader* image = ReadImage(s);
      record = image ? DocFromBitmap(image) : nullptr;
      if (record == nullptr) {
        if (image && r->errorCode == 0) r->errorCode = FLT_ERR_MEMORY;
        return nullptr;
      }
      SetUpRecord(record, r);
    }
    if (!ok) break;
  }
  if (record && r->errorCode) DocFree(&record);
  return record;
}

// Ends the request and shows its error; the code and text stay in the request.
void Finish(FilterRequest* r) {
  if (r->errorCode) ReportFilterError(r, 1);
  const uint32_t code = r->errorCode;
  char* text = r->errorText;
  r->errorText = nullptr;
  FltEnd(r);
  MemFree(r->errorText);
  r->errorCode = code;
  r->errorText = text;
}

}  // namespace

void FilterProgressBegin(DocRecord* owner, FilterRequest* request) {
  FilterProgressPhase(owner, 0, 100);
  request->progress = owner ? DocProgressCallback : StatusProgress;
  request->document = owner;
}

void FilterProgressPhase(const DocRecord* owner, double base, double span) {
  if (owner && owner->document) {
    DocSetProgressBase(owner, base);
    DocSetProgressSpan(owner, span);
  } else {
    g_progressBase = base < 100 ? base : 100;
    g_progressSpan = span;
  }
}

int ImportFileWritable(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, 0);
  if (file == INVALID_HANDLE_VALUE) return 0;
  CloseHandle(file);
  return 1;
}

void FreeRequestBlocks(FilterRequest* r) {
  for (char** text : {&r->errorText, &r->subFormatText, &r->infoText, &r->infoText2,
                      &r->optionText, &r->moduleText}) {
    MemFree(*text);
    *text = nullptr;
  }
  MemFree(r->palette);
  MemFree(r->subItems);
  MemFree(r->extraBlock);
  r->palette = nullptr;
  r->subItems = nullptr;
  r->extraBlock = nullptr;
  ImgFree(r->resultImage);
  r->resultImage = nullptr;
}

DocRecord* ImportRun(DocRecord* owner, FilterRequest* request, int progressMode,
                     int applySettings) {
  (void)progressMode;
  (void)applySettings;
  ImportState s = {owner, request};
  request->flags |= IMPORT_FLAGS;
  request->settingsPath = const_cast<char*>(IniGetPath());
  if (request->state == nullptr && !FltBegin(request)) {
    Finish(request);
    return nullptr;
  }
  FilterProgressBegin(owner, request);
  DocRecord* record = ReadPages(&s);
  Finish(request);
  if (record == nullptr) return nullptr;
  record->xResolution = SnapResolution(record->xResolution);
  record->yResolution = SnapResolution(record->yResolution);
  if (request->fileName && !ImportFileWritable(request->fileName)) record->saveFailed = 1;
  DocMaskChanged(record);
  return record;
}

DocRecord* ImportFile(DocRecord* owner, const char* path, int progressMode) {
  FilterRequest request = {};
  request.size = sizeof request;
  std::vector<char> name(path, path + std::strlen(path) + 1);
  request.fileName = name.data();
  DocRecord* record = ImportRun(owner, &request, progressMode, 0);
  FreeRequestBlocks(&request);
  return record;
}
