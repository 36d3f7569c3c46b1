#include "document/commands/frame_file_commands.h"

#include <cstdio>
#include <new>

#include "automation/recording_driver.h"
#include "document/commands/frame_undo.h"
#include "document/composite.h"
#include "document/dialogs/frame_dialogs.h"
#include "document/doc_info.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/frame_seq.h"
#include "document/frame_seq_record.h"
#include "document/image_like.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "framework/doc/app.h"
#include "framework/wnd/wnd.h"
#include "io/dialogs/open_preview.h"
#include "io/filter/filter_api.h"
#include "io/filter/filter_text.h"
#include "io/import/file_paths.h"
#include "io/import/import_run.h"
#include "io/import/options_step.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"

IMPLEMENT_DYNAMIC(CFrameInsertFileCommand, CFileCommand)
IMPLEMENT_DYNAMIC(CFrameImportCommand, CFrameCommand)
IMPLEMENT_DYNAMIC(CFrameSaveWholeCommand, CSaveCommand)
IMPLEMENT_DYNAMIC(CMakeFrameSequenceCommand, CFrameCommand)

namespace {

constexpr UINT STR_INSERT_FILE_TITLE = 3010;
constexpr UINT STR_SAVE_BEFORE_RANGE = 1345;
constexpr int32_t OPEN_KIND_PART = 1;

void NoMemory(int line) { ReportError(1000, __FILE__, line, nullptr, 0); }

// The frames of a record read from a file as a sequence of their own (the record's, taken from
// it, or one frame holding what the record shows); the record is freed. Null when no sequence
// can be made.
FrameSeq* TakeFrames(DocRecord* record) {
  FrameSeq* frames = record->frames;
  record->frames = nullptr;
  if (frames == nullptr) {
    int compositeUsed = 0, callerFrees = 0;
    ImageHeader* image = DocGetOutputImage(record, &compositeUsed, &callerFrees);
    frames = FrameSeqFromImage(1, image);
    if (callerFrees) ImgFree(image);
  }
  DocFree(&record);
  return frames;
}

}  // namespace

// The frames of an image file.

CFrameInsertFileCommand::CFrameInsertFileCommand(CImageDocument* doc) : CFileCommand(doc, "") {
  dialogTitleId = STR_INSERT_FILE_TITLE;
  allowPartial = 0;
  dialogOption2 = 1;
  if (const FrameSeq* seq = FrameSequenceOf(doc)) frameNumber = FrameSeqCurrentNumber(seq);
}

bool CFrameInsertFileCommand::AskParameters() {
  const FrameSeq* seq = FrameSequenceOf(document);
  if (seq == nullptr || !CFileCommand::AskParameters()) return false;
  FrameInsertChoice choice = {FrameSeqCurrentNumber(seq), 0, 0, 0};
  if (!FrameInsertFileDialog(seq->firstNumber, FrameLastNumber(seq), &choice)) return false;
  frameNumber = choice.number;
  before = choice.before;
  return true;
}

bool CFrameInsertFileCommand::Prepare() {
  if (!CCommand::Prepare() || !PrepareRequest()) return false;
  if ((request.flags & FRQ_MULTIPART) && openKind != OPEN_KIND_PART) {
    request.firstFrame = 1;
    request.lastFrame = request.pageCount;
  }
  return true;
}

void CFrameInsertFileCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_FRAME_INSERT_FILE, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_PSTR VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, path, area.x0, area.top,
             area.x1, area.bottom, openKind, frameNumber, before);
  CCommand::Commit();
}

int CFrameInsertFileCommand::Do() {
  FrameSeq* seq = FrameSequenceOf(document);
  // A number from a script is held to the sequence.
  if (seq == nullptr || frameNumber < seq->firstNumber || frameNumber > FrameLastNumber(seq)) return 0;
  if (!ImportFile()) return 0;
  DocRecord* incoming = document->incomingRecord;
  document->incomingRecord = nullptr;
  FrameSeq* frames = TakeFrames(incoming);
  if (frames == nullptr) return 0;
  const int32_t at = frameNumber + (before ? 0 : 1);
  const int32_t current = FrameSeqCurrentNumber(seq);
  if (!FrameSeqInsertFrames(seq, frames, at)) {
    FrameSeqFree(&frames);
    return 0;
  }
  const ImageHeader* shown = FrameSeqGoTo(seq, at);
  if (shown) DocShowFrameImage(document->record, shown);
  if (ReleaseUndo()) {
    auto* undo =
        new (std::nothrow) CFrameInsertFileUndo(document, nullptr, FRAME_STR_INSERT_FILE, frames, at);
    if (undo) {
      undo->otherCurrent = current;
      frames = nullptr;
    } else {
      NoMemory(__LINE__);
    }
    undoRecord = undo;
    PrepareUndo();
  }
  FrameSeqFree(&frames);
  DocSetModified(document->record, 1);
  return 1;
}

void CFrameInsertFileCommand::Done(int value) {
  CImageCommand::Done(value);
  if (value) FrameAfterChange(document);
}

// Another range of the file's frames.

bool CFrameImportCommand::CanRun(CImageDocument* doc) {
  return CFrameCommand::CanRun(doc) && FrameSequenceOf(doc)->partial;
}

bool CFrameImportCommand::AskParameters() {
  FrameSeq* seq = FrameSequenceOf(document);
  saveFirst = 0;
  if (seq == nullptr || !seq->partial) return false;
  DocRecord* record = document->record;
  const int32_t first = seq->firstNumber, end = seq->rangeMark;
  int32_t total = seq->rangeTotal, added = 0;
  if (DocIsModified(record) && !record->saveFailed) {
    const int answer = AfxMessageBox(ResLoadString(STR_SAVE_BEFORE_RANGE), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) {
      // The frames editing added to the range are part of the file once it is saved.
      added = seq->frameCount + first - end - 1;
      total += added;
      // With no one to answer, the save dialog's opening name and format are the file's own:
      // the frames are saved into it, as its OK would save them.
      auto* save = new (std::nothrow)
          CSaveCommand(document, FltOptionsMayAsk() ? SAVE_KIND_SAVE_AS : SAVE_KIND_SAVE);
      if (save == nullptr) {
        NoMemory(__LINE__);
        return false;
      }
      const int saved = save->Run(RUN_INTERACTIVE);
      if (!saved) {
        delete save;
        return false;
      }
    }
  }
  CWnd* main = AfxGetMainWnd();
  COpenPreviewDlg dialog(record->fileName, total, 1, end + added, first, main ? main->m_hWnd : 0);
  if (dialog.DoModal() != IDOK) return false;
  rangeStart = dialog.rangeStart;
  rangeEnd = dialog.rangeEnd;
  return true;
}

void CFrameImportCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_FRAME_IMPORT, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4, rangeStart, rangeEnd);
  CCommand::Commit();
}

int CFrameImportCommand::Do() {
  if (FrameSequenceOf(document) == nullptr) return 0;
  DocRecord* record = document->record;
  if (saveFirst) {
    // A run that asked nothing keeps the frames of the range it leaves in the file.
    auto* save = new (std::nothrow) CSaveCommand(document, SAVE_KIND_SAVE);
    if (save == nullptr) {
      NoMemory(__LINE__);
      return 0;
    }
    std::snprintf(save->path, sizeof save->path, "%s", record->fileName);
    save->formatId = FRAME_SEQUENCE_FORMAT;
    save->exportOption = record->formatOptions;
    const int saved = save->Run(0);
    if (!saved) {
      delete save;
      return 0;
    }
  }
  char name[DOC_NAME_BYTES];
  std::snprintf(name, sizeof name, "%s", record->fileName);
  document->incomingRecord = ImportFileFrames(record, name, rangeStart, rangeEnd, 1);
  return document->incomingRecord != nullptr;
}

void CFrameImportCommand::Done(int value) {
  if (value && document->incomingRecord) {
    DocRecord* incoming = document->incomingRecord;
    document->incomingRecord = nullptr;
    document->ReplaceRecord(incoming);
  }
  CFrameCommand::Done(value);
}

// Save As of the whole sequence.

int CFrameSaveWholeCommand::Do() {
  if (FrameSeq* seq = FrameSequenceOf(document)) FrameSeqResetRange(seq);
  return CSaveCommand::Do();
}

// A single image made a one-frame sequence.

bool CMakeFrameSequenceCommand::CanRun(CImageDocument* doc) {
  // Never active in place nor embedded: neither exists here.
  return CanEditDocument(doc) && doc->record && doc->record->frames == nullptr &&
         doc->record->colorMode != DOC_MODE_INKS;
}

void CMakeFrameSequenceCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_MAKE_FRAME_SEQUENCE, DISPATCH_METHOD, VT_EMPTY, nullptr,
             "");
  CCommand::Commit();
}

bool CMakeFrameSequenceCommand::BeginChange() {
  if (!ReleaseUndo()) return false;
  undoRecord = new (std::nothrow) CFrameSequenceUndo(document, nullptr, FRAME_STR_MAKE_SEQUENCE);
  if (undoRecord == nullptr) {
    NoMemory(__LINE__);
    return false;
  }
  return PrepareUndo();
}

int CMakeFrameSequenceCommand::Do() {
  DocRecord* record = document ? document->record : nullptr;
  if (record == nullptr || record->frames || record->objects == nullptr) return 0;
  FrameSeq* seq = FrameSeqFromImage(1, record->objects->bitmap);
  if (seq == nullptr) return 0;
  // The format's name, the one text the sequence's format gives the record.
  FormatEntry format = {};
  char* formatName = nullptr;
  if (FltGetFormatInfo(FRAME_SEQUENCE_FORMAT, &format) && format.openName) {
    formatName = FltCopyText(format.openName);
    if (formatName == nullptr) {
      NoMemory(__LINE__);
      FrameSeqFree(&seq);
      return 0;
    }
  }
  const ImageHeader* frame = FrameSeqGoTo(seq, 1);
  // A composite of the lone base may share the old image's pixels, which the frame replaces.
  DocFreeComposite(record);
  if (frame == nullptr || !DocShowFrameImage(record, frame)) {
    MemFree(formatName);
    FrameSeqFree(&seq);
    return 0;
  }
  BeginChange();
  seq->document = document;
  record->frames = seq;
  // The record shows the frame with a palette of its own.
  if (frame->palette) {
    PaletteRec* palette = PalCopy(frame->palette);
    if (palette) {
      // The objects that showed through the old palette show through the new one.
      for (ObjectNode* node = record->objects->next; node; node = node->next) {
        if (!node->bitmap || node->bitmap->palette != record->palette) continue;
        node->bitmap->palette = palette;
        node->bitmap->flags |= IMG_FLAG_PALETTE_NOT_OWNED;
      }
      PalSetLookupMode(palette, PAL_LOOKUP_INVERSE_MAP);
      PalFree(record->palette);
      record->palette = palette;
    }
  }
  FileChangeExtension(record->fileName, FRAME_SEQUENCE_EXTENSION);
  record->formatId = FRAME_SEQUENCE_FORMAT;
  record->formatOptions = 0;
  DocSetModified(record, 1);
  record->savedToFile = 0;
  MemFree(record->formatText3);
  MemFree(record->formatText4);
  record->formatText3 = record->formatText4 = nullptr;
  MemFree(record->formatNameText);
  record->formatNameText = formatName;
  return 1;
}

void CMakeFrameSequenceCommand::Done(int value) {
  if (value) FrameSequenceShown(document);
  CFrameCommand::Done(value);
}
