/*
 * Prints either from the dialog in AskParameters, which keeps its result in m_printed for Do, or
 * directly in Do when no dialog has set that field.
 */
#include "document/commands/print_command.h"

#include "automation/recording_driver.h"
#include "document/docclass/image_document.h"
#include "framework/doc/app.h"
#include "framework/wnd/wnd.h"
#include "io/export/print_document.h"

IMPLEMENT_DYNAMIC(CPrintCommand, CImageCommand)

namespace {

constexpr DISPID AUTO_ID_PRINT = 87;

HWND MainWindow() {
  CWnd* main = AfxGetMainWnd();
  return main ? main->m_hWnd : 0;
}

}  // namespace

CPrintCommand::CPrintCommand(CImageDocument* doc) : CImageCommand(doc) {
  // Printing changes nothing that could be undone.
  unlisted = 1;
}

bool CPrintCommand::CanRun(CImageDocument* doc) { return doc && CanEditDocument(doc); }

bool CPrintCommand::IsEnabled() { return CanRun(document); }

bool CPrintCommand::AskParameters() {
  m_printed = PrintDocument(MainWindow(), document->record, 1);
  return m_printed != 0;
}

void CPrintCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_PRINT, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  CCommand::Commit();
}

int CPrintCommand::Do() {
  // A value of 0 or more is the dialog's own result, returned as it is so that one run does not
  // print twice; -1 falls through to a direct print.
  if (m_printed >= 0) return m_printed;
  return PrintDocument(MainWindow(), document->record, 0);
}

int CPrintCommand::Execute() { return CCommand::Execute(); }
