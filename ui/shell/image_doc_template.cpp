/*
 * Connects the document classes to the shell and opens their windows. Constructing the template
 * fills two hook tables with small adapter functions, through which document code reaches views,
 * colours, dialogs, the status bar and preferences. Opening a document passes a pending record
 * from the application to the new document, and g_takenRecord remembers which record was handed
 * out so that a caller can ask afterwards. Two further functions build documents around a 2 x 2
 * placeholder image, one in a normal window and one behind an invisible view.
 */
#include "ui/shell/image_doc_template.h"

#include "tools/settings/fill_settings.h"

#include "foundation/shell_services.h"

#include "color/color_rec.h"
#include "document/doc_hooks.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/interaction/interaction_hooks.h"
#include "document/interaction/marquee.h"
#include "foundation/report.h"
#include "foundation/shell_services.h"
#include "platform/user/input.h"
#include "raster/image.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/fill_sheet.h"
#include "tools/settings/pages/path_params_dialog.h"
#include "tools/settings/panel_notify.h"
#include "tools/settings/stroke_brush_dialog.h"
#include "tools/settings/texture_fill_calls.h"
#include "tools/tool_state.h"
#include "ui/controls/rollup_access.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_app.h"
#include "ui/shell/image_view.h"
#include "ui/shell/message_boxes.h"
#include "ui/shell/preferences.h"
#include "ui/shell/status_bar.h"
#include "ui/shell/view_paint.h"

IMPLEMENT_DYNAMIC(CImageDocTemplate, CSharedDocTemplate)

namespace {

constexpr int32_t IMG_TYPE_RGB = 1;
constexpr int32_t IMG_TYPE_GREY = 5;
constexpr int32_t SHELL_GREY = 191;
constexpr UINT VIEW_PANE_HIDDEN = 0xE901;

// The active view counts only if it shows this very document and is an image view; an active view
// of another document or class gives null, which callers must expect.
CImageView* ActiveViewOf(CImageDocument* doc) {
  CView* active = GetActiveView();
  return active && active->GetDocument() == doc && active->IsKindOf(RUNTIME_CLASS(CImageView))
             ? static_cast<CImageView*>(active)
             : nullptr;
}

void SetViewsState(CImageDocument* doc, int value) {
  for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
    CView* view = doc->GetNextView(pos);
    if (view->IsKindOf(RUNTIME_CLASS(CImageView))) static_cast<CImageView*>(view)->m_stateWord = value;
  }
}

// Id 0 empties the status text.
void StatusTextById(UINT id) {
  if (id)
    SetStatusTextId(id);
  else
    SetStatusText(nullptr);
}

DocRecord* ViewRecord(CImageView* view) { return view ? view->GetRecord() : nullptr; }

// Unlike ViewRecord and ViewWindow this one dereferences at once, so the view must not be null.
DrawContext* ViewContext(CImageView* view) { return view->m_ctx; }

HWND ViewWindow(CImageView* view) { return view ? view->m_hWnd : 0; }
int RebuildMarquee(CImageView* view, int kind, const RectL* rect) {
  return ViewRebuildMarquee(view, kind, rect);
}

// GetKeyState sets the high bit while a key is held, which makes the short negative. A lock key
// that is merely toggled on gives 1 and so counts as up.
int KeyDown(int virtualKey) { return ::GetKeyState(virtualKey) < 0 ? 1 : 0; }

int MaskMode() { return g_maskFromObjectsMode; }

int ToolAntiAlias() { return ToolStateGetAntiAlias(GetToolState()); }

DrawContext* AnyViewContext(CView* view) {
  return view && view->IsKindOf(RUNTIME_CLASS(CImageView)) ? static_cast<CImageView*>(view)->m_ctx
                                                            : nullptr;
}

// Without preferences the choice falls back to 1, as do both thresholds below.
int OutlineChoice() {
  const CAppPreferences* prefs = GetPreferences();
  return prefs ? prefs->m_outlineMode : 1;
}

int MaskThreshold() {
  const CAppPreferences* prefs = GetPreferences();
  return prefs ? prefs->m_option66 : 1;
}

int ObjectMaskThreshold() {
  const CAppPreferences* prefs = GetPreferences();
  return prefs ? prefs->m_option67 : 1;
}

// The pending record a document of the last open took as its own.
const DocRecord* g_takenRecord = nullptr;

void InstallHooks() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // The table is static because its address is handed on and must outlive this call.
  // DocClassFillHooks runs first, so the shell's entries below replace whatever it put in the same
  // slots.
  static DocHooks doc = {};
  DocClassFillHooks(&doc);
  doc.activeView = ActiveViewOf;
  doc.setViewsState = SetViewsState;
  doc.viewRecord = ViewRecord;
  doc.viewContext = ViewContext;
  doc.viewWindow = ViewWindow;
  doc.firstOpenRecord = GetFirstDocRecord;
  doc.nextOpenRecord = GetNextDocRecord;
  doc.rebuildMarquee = RebuildMarquee;
  doc.keyDown = KeyDown;
  doc.maskMode = MaskMode;
  doc.currentToolId = [] { return g_currentToolId; };
  doc.toolAntiAlias = ToolAntiAlias;
  doc.getCheckerColors = GetCheckerColors;
  doc.getCurrentColor = GetCurrentColor;
  doc.selectCurrentColor = [](int which, const ColorRec* colour) { SelectCurrentColor(which, colour); };
  doc.currentFill = [] { return static_cast<const FillRec*>(GetCurrentFill()); };
  doc.describeTextureFill = TextureFillDescribe;
  doc.runStrokeBrushDialog = RunDialog12052;
  doc.runStrokeModeDialog = RunDialog12205;
  doc.runPathParamsDialog = RunDialog12208;
  doc.runFillSheet = RunFillSheet;
  doc.applyFillSheet = ApplyFillSheet;
  doc.toImageModel = ClrToImageModel;
  doc.frameWarning = [](LPCSTR text) { FrameWarning(text); };
  doc.msgOkCancel = MsgOkCancel;
  doc.setStatusTextId = StatusTextById;
  doc.statusProgressStep = StatusProgressStep;
  doc.statusProgressCancelled = StatusProgressCancelled;
  doc.statusProgressEnd = [] { StatusProgressEnd(); };
  doc.notifyPanels1233 = NotifyPanels1233;
  doc.notifyPanels1250 = NotifyPanels1250;
  doc.notifyChannelsChanged = [] { NotifyPanel(PANEL_CHANNELS, PANEL_MASK_CHANGED, 0, 0); };
  DocSetHooks(&doc);
  static const InteractionHooks interaction = {
      .viewContext = AnyViewContext,
      .objectOutlineChoice = OutlineChoice,
      .maskThreshold = MaskThreshold,
      .objectMaskThreshold = ObjectMaskThreshold,
      .pumpMessage = AppPumpMessage,
  };
  InteractionSetHooks(&interaction);
}

}  // namespace

int TemplateInvalidateView(CView* view, const RectL* rect, int erase) {
  // Only an image view can map a document rectangle to its window; a view of another class is
  // invalidated as a whole and the rectangle is ignored.
  if (view->IsKindOf(RUNTIME_CLASS(CImageView)))
    return static_cast<CImageView*>(view)->InvalidateDocRect(rect, erase);
  view->Invalidate(erase);
  return 1;
}

DocRecord* TemplateTakePendingRecord() {
  DocRecord* record = GetPendingDocRecord();
  // Noted even when null, so the note matches the latest request. The application's pointer is
  // left alone here; OpenDocumentFile clears it once the open has ended.
  g_takenRecord = record;
  return record;
}

int TemplateNewDocumentRunning() { return g_app ? g_app->m_newDocumentRunning : 0; }

CImageDocTemplate::CImageDocTemplate(UINT resourceId, const CRuntimeClass* docClass,
                                     const CRuntimeClass* frameClass,
                                     const CRuntimeClass* viewClass)
    : CSharedDocTemplate(resourceId, docClass, frameClass, viewClass) {
  InstallHooks();
}

// Compares addresses only and never reads the record, so the answer holds until the next open
// resets the note. A null record is never taken.
bool PendingRecordTaken(const DocRecord* record) { return record && g_takenRecord == record; }

CDocument* CImageDocTemplate::OpenDocumentFile(const char* path, BOOL makeVisible) {
  // Forgets the record of an earlier open, which could otherwise be mistaken for one taken by this
  // open.
  g_takenRecord = nullptr;
  // The new-image dialog that fills the pending record when the flag is set comes with the
  // New command; a pending record marks the open as a new document's for its duration.
  if (g_app && !g_app->m_newDocumentRunning && g_app->m_pendingRecord)
    g_app->m_newDocumentRunning = 1;
  // The pending record and the flag must both stay set until this returns, since the document asks
  // for them while it is being opened.
  CDocument* doc = CMultiDocTemplate::OpenDocumentFile(path, makeVisible);
  // Runs for a failed open too, so that a stale record cannot reach the next document.
  // g_takenRecord stays, for PendingRecordTaken.
  if (g_app) {
    g_app->m_pendingRecord = nullptr;
    g_app->m_newDocumentRunning = 0;
  }
  return doc;
}

CImageDocument* NewDocumentShell(const char* name, int32_t width, int32_t height,
                                 int32_t xResolution, int32_t yResolution, int frameSequence) {
  (void)frameSequence;
  const ColorRec grey = ClrPlain(CLR_GRAY, SHELL_GREY, 0, 0, 0);
  ImageHeader* image =
      ImgCreate(IMG_TYPE_GREY, 2, 2, xResolution, yResolution, 2, &grey, nullptr);
  if (image == nullptr) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return nullptr;
  }
  DocRecord* record = DocFromBitmap(image);
  if (record == nullptr) return nullptr;
  // The record takes the requested size while its image stays 2 x 2: a shell for 800 x 600 has
  // width 800 and height 600 over four placeholder pixels. Code that uses the record's size must
  // not assume that many pixels exist yet.
  record->width = width;
  record->height = height;
  record->xResolution = xResolution;
  record->yResolution = yResolution;
  if (name && *name)
    DocSetFileName(record, name);
  else
    DocMakeUntitledName(record->fileName);
  OpenDocWindow(record);
  CImageDocument* doc = GetActiveDocument();
  // The window just opened is expected to be the active one. If another document is active, or
  // none, that result is returned without the forced first paint.
  if (doc == nullptr || doc->record != record) return doc;
  if (CImageView* view = ActiveViewOf(doc)) {
    // UpdateWindow paints at once rather than through the message queue, so the views' state word
    // is 0 for exactly that first paint and 1 from then on.
    SetViewsState(doc, 0);
    view->UpdateWindow();
    SetViewsState(doc, 1);
  }
  return doc;
}

CImageDocument* NewHiddenDocument() {
  const ColorRec grey = ClrPlain(CLR_RGB, SHELL_GREY, SHELL_GREY, SHELL_GREY, 0);
  ImageHeader* image = ImgCreate(IMG_TYPE_RGB, 2, 2, 0, 0, 2, &grey, nullptr);
  DocRecord* record = image ? DocFromBitmap(image) : nullptr;
  auto* doc = record ? new (std::nothrow) CImageDocument : nullptr;
  auto* view = doc ? new (std::nothrow) CImageView : nullptr;
  // Each step above runs only if the one before it succeeded, so a null view stands for a failure
  // at any of them. Whatever was made by then is released here.
  if (view == nullptr) {
    delete doc;
    if (record) DocFree(&record);
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return nullptr;
  }
  CWnd* parent = g_app ? g_app->m_pMainWnd : nullptr;
  const RECT r = {0, 0, 100, 100};
  // WS_CHILD without WS_VISIBLE keeps the view's window hidden, though it has a real handle and a
  // size of 100 x 100.
  if (!view->Create(nullptr, nullptr, WS_CHILD, r, parent, VIEW_PANE_HIDDEN, nullptr)) {
    delete view;
    delete doc;
    // The record is attached to the document only after the window exists, so at this point it
    // still has to be freed on its own.
    DocFree(&record);
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return nullptr;
  }
  doc->AddView(view);
  doc->AttachRecord(record);
  view->SetupContext(nullptr, nullptr);
  return doc;
}
