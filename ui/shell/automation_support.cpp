/*
 * Connects the automation server to the running application. AppStartAutomation hands the server a
 * table of functions and then has each library register its method rows; from then on the server
 * calls back through the table to find the active view, open a placeholder document, drive tools
 * or show the main window. Two rows of the shell's own let a script set the paper and paint
 * colours, and both end in SetColour. The functions keep no state of their own: they work on
 * g_app, the active frame and program-wide settings.
 */
#include "ui/shell/automation_support.h"

#include "automation/auto_arguments.h"
#include "automation/auto_errors.h"
#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/recording_driver.h"
#include "automation/server_methods.h"
#include "document/commands/command_methods.h"
#include "document/commands/object_geometry_methods.h"
#include "document/commands/object_mask_methods.h"
#include "document/commands/object_shadow_methods.h"
#include "document/commands/object_methods.h"
#include "document/commands/paint_methods.h"
#include "document/commands/whole_image_methods.h"
#include "document/commands/linked_area_command.h"
#include "document/commands/floating_methods.h"
#include "document/commands/mask_methods.h"
#include "document/dialogs/new_image.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "effects/effect_methods.h"
#include "framework/doc/frame.h"
#include "raster/draw_context.h"
#include "tools/curve_tool_methods.h"
#include "tools/gradient_tool_methods.h"
#include "tools/mask_tool_methods.h"
#include "tools/path_stamp_methods.h"
#include "tools/settings/texture_fill_calls.h"
#include "tools/shape_tool_methods.h"
#include "tools/stroke_methods.h"
#include "tools/text_tool_methods.h"
#include "tools/tool_base.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_app.h"
#include "ui/shell/image_view.h"
#include "ui/shell/main_frame.h"
#include "ui/shell/preferences.h"
#include "ui/shell/tools.h"

namespace {

// Looks at the first view alone: when that is of another class the result is null, even if an
// image view follows it. A null document or one without views gives null too.
CImageView* FirstView(CDocument* doc) {
  POSITION pos = doc ? doc->GetFirstViewPosition() : nullptr;
  CView* view = pos ? doc->GetNextView(pos) : nullptr;
  return view && view->IsKindOf(RUNTIME_CLASS(CImageView)) ? static_cast<CImageView*>(view)
                                                           : nullptr;
}

int BindActiveView(CAutomationServer* server) {
  CWnd* frame = GetActiveFrame();
  ActiveViewAnswer answer = {};
  // The frame fills `answer` through the pointer in LPARAM, which works because SendMessage
  // returns only once the message is handled. The view is looked at only after a nonzero reply.
  if (frame == nullptr || !frame->m_hWnd ||
      !::SendMessageA(frame->m_hWnd, WM_APP_ACTIVE_VIEW, 0, LPARAM(&answer)) ||
      !answer.view->IsKindOf(RUNTIME_CLASS(CImageView)))
    return 0;
  // Reached only when every test has passed, so a 0 result leaves the server's earlier view and
  // document in place.
  server->SetView(static_cast<CImageView*>(answer.view));
  server->SetDocument(answer.document);
  return 1;
}

// `view` is written only when a document is returned, and may then still be null if the document's
// first view is no image view.
CImageDocument* OpenPlaceholder(CImageView** view) {
  DocRecord* record = DocPlaceholder();
  CDocument* doc = record && g_app ? g_app->OpenDocRecord(record) : nullptr;
  if (doc == nullptr || !doc->IsKindOf(RUNTIME_CLASS(CImageDocument))) return nullptr;
  *view = FirstView(doc);
  return static_cast<CImageDocument*>(doc);
}

// The record and the document each carry a modified mark, and both are cleared first so that the
// placeholder closes as unchanged. The caller must not use `doc` afterwards, as closing may delete
// it.
void ClosePlaceholder(CImageDocument* doc) {
  if (doc->record) DocSetModified(doc->record, 0);
  doc->SetModifiedFlag(FALSE);
  doc->OnCloseDocument();
}

int HasFrames(CImageDocument* doc) { return doc->record && doc->record->frames ? 1 : 0; }

void SetDocumentScale(CImageDocument* doc, double x, double y) {
  doc->scaleX = x;
  doc->scaleY = y;
}

int MaskMode() { return g_maskFromObjectsMode; }
// The mode is a program-wide global, so a value set here stays until it is set again; nothing here
// restores the old one.
void SetMaskMode(int modeId) { g_maskFromObjectsMode = modeId; }

void ToolAttachView(CToolBase* tool, CImageView* view) { tool->OnAttachView(view); }

// Takes ownership: the tool is detached, finished and its script state ended while it still
// exists, then deleted, so the caller's pointer is dead on return.
void ToolEnd(CToolBase* tool) {
  tool->OnDetach();
  tool->OnFinish();
  ToolScriptStateEnd(tool);
  delete tool;
}

void ShowMain(int show) {
  if (g_app == nullptr) return;
  // Stored even when there is no frame window yet to show.
  g_app->m_nCmdShow = show;
  if (CWnd* frame = GetActiveFrame(); frame && frame->m_hWnd) frame->ShowWindow(show);
}

constexpr AutoServerHooks kServerHooks = {
    .bindActiveView = BindActiveView,
    .openPlaceholder = OpenPlaceholder,
    .closePlaceholder = ClosePlaceholder,
    .hasFrames = HasFrames,
    .setDocumentScale = SetDocumentScale,
    .maskMode = MaskMode,
    .setMaskMode = SetMaskMode,
    .createTool = CreateTool,
    .toolAttachView = ToolAttachView,
    .toolRefresh = nullptr,
    .toolEnd = ToolEnd,
    .showMainWindow = ShowMain,
    .mayAsk = AppMayAsk,
    .storeCurrentColour = StoreCurrentColor,
    .makeTextureFill = TextureFillMake,
    .dropTextureFill = TextureFillDrop,
};

// The view's drawing context and the server's tool's take the colour as their back (paper) or
// fore (paint) colour, and it becomes the program's current colour without notice. The tool
// is made by the stroke settings that open a stroke's group, before the group's colour plays:
// it would paint with the colour it was made with.
void SetColour(int which, CAutomationServer& server, AutoArgs& args) {
  // Document, view and colour are all obtained before anything changes, so a refused argument
  // leaves the contexts and the current colour as they were.
  server.RequireDocument();
  CImageView* view = server.RequireView();
  ColorRec colour;
  if (!AutoColourArgument(args, 0, AUTO_LAB_KEPT, &colour)) AutoThrow(AUTO_ERROR_REFUSED);
  CToolBase* tool = server.Tool();
  for (DrawContext* ctx : {view->m_ctx, tool ? tool->m_ctx : nullptr}) {
    if (ctx == nullptr) continue;
    if (which == CURRENT_PAPER)
      CtxSetBackColor(nullptr, ctx, &colour);
    else
      CtxSetForeColor(nullptr, ctx, &colour);
  }
  StoreCurrentColor(which, &colour);
}

void SetPaperColor(CAutomationServer& server, AutoArgs& args) {
  SetColour(CURRENT_PAPER, server, args);
}

void SetPaintColor(CAutomationServer& server, AutoArgs& args) {
  SetColour(CURRENT_PAINT, server, args);
}

// A call of id 61, for example, runs SetPaperColor, which passes CURRENT_PAPER to SetColour and so
// sets the back colour; id 62 takes the fore colour branch.
const AutoMethodRow kRows[] = {
    {61, "SetPaperColor", VTS_COLOUR, AUTO_ARGS_ALWAYS, SetPaperColor},
    {62, "SetPaintColor", VTS_COLOUR, AUTO_ARGS_ALWAYS, SetPaintColor},
};

}  // namespace

// Without an application object the answer is 1, as it is when someone is there to ask.
int AppMayAsk() { return g_app && g_app->NoOneToAsk() ? 0 : 1; }

void ShellRegisterMethods() { AutoRegisterMethods(kRows); }

void AppStartAutomation() {
  AutoSetServerHooks(&kServerHooks);
  AutoRegisterServerMethods();
  CommandsRegisterMethods();
  ObjectCommandsRegisterMethods();
  ObjectGeometryRegisterMethods();
  ObjectMaskRegisterMethods();
  ObjectShadowRegisterMethods();
  WholeImageRegisterMethods();
  LinkedAreaRegisterMethods();
  MaskRegisterMethods();
  FloatingRegisterMethods();
  EffectsRegisterMethods();
  ShellRegisterMethods();
  ToolsRegisterMethods();
  MaskToolsRegisterMethods();
  ShapeToolsRegisterMethods();
  PathStampRegisterMethods();
  CurveToolRegisterMethods();
  GradientToolsRegisterMethods();
  TextToolRegisterMethods();
  PaintRegisterMethods();
}

// Undoes only the first step of AppStartAutomation, so starting again would run every registration
// once more.
void AppStopAutomation() { AutoSetServerHooks(nullptr); }
