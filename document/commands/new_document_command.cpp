/*
 * Builds a new image from the dialog's spec and puts it into a window that is already open.
 * Prepare opens that window around a placeholder, Do makes the real record and Done swaps it in.
 * The record travels from Do to Done in the document's incomingRecord, so Done has to run after Do
 * to take it out again.
 */
#include "document/commands/new_document_command.h"

#include <cmath>
#include <cstring>
#include <string>

#include "automation/auto_arguments.h"
#include "automation/recording_driver.h"
#include "document/commands/open_file_command.h"
#include "document/commands/undo_settings.h"
#include "document/dialogs/new_image_dialog.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/image_like.h"
#include "framework/doc/app.h"
#include "framework/wnd/wnd.h"
#include "platform/user/paint.h"
#include "raster/palettes/palette.h"

IMPLEMENT_DYNAMIC(CNewDocumentCommand, CCommand)

namespace {

constexpr DISPID AUTO_ID_NEW = 39;
// Resolutions count dots per 1000 metres, so 11811024 divided by about 39370.08 rounds to 300 dots
// per inch.
constexpr double DOTS_PER_INCH_UNIT = 1000.0 / 0.0254;

int32_t DotsPerInch(uint32_t resolution) {
  return int32_t(std::lround(resolution / DOTS_PER_INCH_UNIT));
}

}  // namespace

CNewDocumentCommand::~CNewDocumentCommand() { PalFree(spec.palette); }

bool CNewDocumentCommand::AskParameters() {
  spec.restricted = 0;
  spec.unitX = spec.unitY = ShellHooksOf().preferencesUnit();
  if (!NewImageDialog(&spec)) return false;
  if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) UpdateWindow(main->m_hWnd);
  return true;
}

bool CNewDocumentCommand::Prepare() {
  // A document that is already set is kept and no second window is opened.
  if (document) return MergeFloating();
  CImageDocument* shell = ShellHooksOf().newDocumentShell(
      nullptr, int32_t(std::max(spec.width, 1u)), int32_t(std::max(spec.height, 1u)),
      int32_t(spec.resolutionX), int32_t(spec.resolutionY), 0);
  if (shell == nullptr) return false;
  document = shell;
  return MergeFloating();
}

void CNewDocumentCommand::Commit() {
  // The fixed words (the area of a large image, else zeros), then the paper colour's four
  // components as the image type reads them.
  std::string format;
  // Twelve longs and four shorts must match the arguments below in number and order, since the
  // variadic call cannot check them.
  for (int i = 0; i < 12; ++i) format += VTS_I4;
  for (int i = 0; i < 4; ++i) format += VTS_I2;
  int32_t c[4];
  const bool linked = spec.linked != 0;
  AutoImageTypeComponents(int(spec.colorMode), spec.paperColor, c);
  AutoInvoke(&document->recorder, AUTO_ID_NEW, DISPATCH_METHOD, VT_EMPTY, nullptr, format.c_str(),
             int32_t(spec.width), int32_t(spec.height), int32_t(spec.colorMode),
             DotsPerInch(spec.resolutionX), DotsPerInch(spec.resolutionY), int32_t(spec.linked),
             int32_t(spec.frames), int32_t(spec.frameCount), linked ? spec.areaLeft : 0,
             linked ? spec.areaTop : 0, linked ? spec.areaRight : 0, linked ? spec.areaBottom : 0,
             c[0], c[1], c[2], c[3]);
  CCommand::Commit();
}

int CNewDocumentCommand::Do() {
  DocRecord* made = DocFromNewImageSpec(&spec);
  if (made == nullptr) return 0;
  // The new record takes over the placeholder's name, which would otherwise be lost when the
  // placeholder is replaced.
  if (document->record) std::memcpy(made->fileName, document->record->fileName, sizeof made->fileName);
  document->incomingRecord = made;
  return 1;
}

void CNewDocumentCommand::Done(int value) {
  CCommand::Done(value);
  DocRecord* incoming = document->incomingRecord;
  // Cleared before the swap, so that the document keeps no pointer to a record freed below.
  document->incomingRecord = nullptr;
  if (!value || incoming == nullptr || !document->ReplaceRecord(incoming)) {
    // A record that was made but not taken over still belongs to this command.
    if (incoming) DocFree(&incoming);
    ClosePlaceholderWindows(document);
    return;
  }
  KeepHistoryByUndoMode(document);
}
