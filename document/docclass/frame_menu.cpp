// The frame commands of the document: the steps to the first, last, next and previous frame, a
// frame by its number, play and stop, frames inserted (blank or from a file), deleted and
// moved, another range of the file's frames, the save of the whole sequence and the making of
// a sequence. Each runs its command interactive and committed; each item is greyed while its
// command could not run.
#include <new>

#include "document/commands/background_job.h"
#include "document/commands/frame_commands.h"
#include "document/commands/frame_file_commands.h"
#include "document/commands/frame_play_command.h"
#include "document/commands/linked_area_command.h"
#include "document/doc_modes.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/menu_command.h"
#include "document/docclass/shell_hooks.h"
#include "document/frame_seq.h"
#include "framework/wnd/cmd_ui.h"

namespace {

constexpr int RUN_MENU = RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND;

struct FrameMenuRow {
  UINT id;
  CCommand* (*make)(CImageDocument* doc);
  bool (*enabled)(CImageDocument* doc);
};

template <class Command>
CCommand* Make(CImageDocument* doc) {
  return new (std::nothrow) Command(doc);
}

CCommand* MakeInsert(CImageDocument* doc) { return new (std::nothrow) CFrameInsertCommand(doc, 0); }

// The item of another range of the file's frames chooses another area of a linked image.
CCommand* MakeImportRange(CImageDocument* doc) {
  if (doc->record && doc->record->linkedImage) return new (std::nothrow) CLinkedAreaCommand(doc);
  return new (std::nothrow) CFrameImportCommand(doc);
}

bool CanImportRange(CImageDocument* doc) {
  if (doc->record && doc->record->linkedImage) return CLinkedAreaCommand::CanRun(doc);
  return CFrameImportCommand::CanRun(doc);
}

CCommand* MakeGoto(CImageDocument* doc) {
  return new (std::nothrow) CFrameGotoCommand(doc, FRAME_STR_GOTO);
}

const FrameMenuRow kRows[] = {
    {ID_FRAME_FIRST, Make<CFrameFirstCommand>, CFramePrevCommand::CanRun},
    {ID_FRAME_LAST, Make<CFrameLastCommand>, CFrameNextCommand::CanRun},
    {ID_FRAME_NEXT, Make<CFrameNextCommand>, CFrameNextCommand::CanRun},
    {ID_FRAME_PREVIOUS, Make<CFramePrevCommand>, CFramePrevCommand::CanRun},
    {ID_FRAME_PLAY, Make<CFramePlayCommand>, CFramePlayCommand::CanRun},
    {ID_FRAME_INSERT, MakeInsert, CFrameCommand::CanRun},
    {ID_FRAME_INSERT_FILE, Make<CFrameInsertFileCommand>, CFrameCommand::CanRun},
    {ID_FRAME_DELETE, Make<CFrameCommand5189>, CFrameCommand5189::CanRun},
    {ID_FRAME_MOVE, Make<CFrameCommand5190>, CFrameCommand5189::CanRun},
    {ID_FRAME_GOTO, MakeGoto, CFrameGotoCommand::CanRun},
    {ID_FRAME_MAKE_SEQUENCE, Make<CMakeFrameSequenceCommand>, CMakeFrameSequenceCommand::CanRun},
    {ID_FRAME_IMPORT_RANGE, MakeImportRange, CanImportRange},
    {ID_FRAME_SAVE_WHOLE, Make<CFrameSaveWholeCommand>, CFrameImportCommand::CanRun},
};

const FrameMenuRow* RowOf(UINT id) {
  for (const FrameMenuRow& row : kRows) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

// The stop's conditions but the playing itself: a sequence, edits to the image, every channel
// shown and the customisation sheet closed.
bool MayStop(const CImageDocument* doc) {
  return FrameSequenceOf(doc) && doc->record->editMode == DOC_EDIT_IMAGE &&
         doc->record->shownChannel == -1 && !ShellHooksOf().modalSheetOpen();
}

bool Playing(const CImageDocument* doc) {
  return MayStop(doc) && doc->IsBusy() && FrameSequenceOf(doc)->playing;
}

}  // namespace

void CImageDocument::OnFrameCommand(UINT id) {
  if (id == ID_FRAME_STOP) {
    // The play's job answers stop at its next report.
    if (!Playing(this)) return;
    if (CBackgroundJob* job = ProgressFindActive(jobBlock)) JobRequestCancel(job);
    return;
  }
  const FrameMenuRow* row = RowOf(id);
  if (row == nullptr || !row->enabled(this)) return;
  const int ran = RunMenuCommand(row->make(this), RUN_MENU);
  if (id == ID_FRAME_PLAY && !ran) {
    if (FrameSeq* seq = FrameSequenceOf(this)) seq->playing = 0;
  }
}

void CImageDocument::OnUpdateFrameCommand(CCmdUI* ui) {
  if (ui->m_nID == ID_FRAME_STOP) {
    const bool playing = Playing(this);
    ui->Enable(playing);
    ui->SetCheck(!playing && MayStop(this) ? 1 : 0);
    return;
  }
  const FrameMenuRow* row = RowOf(ui->m_nID);
  ui->Enable(row && row->enabled(this));
  if (ui->m_nID == ID_FRAME_PLAY) {
    const FrameSeq* seq = FrameSequenceOf(this);
    ui->SetCheck(seq && seq->playing ? 1 : 0);
  }
}
