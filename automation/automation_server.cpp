/*
 * Holds the state a script builds up between automation calls, such as the document, the tool, the
 * fill and the staged palette and inks, and runs each method against it. The rest of the program
 * is reached through a table of hooks, each entry tested for null before use. The constructor
 * binds a document and saves the mask mode, and the destructor puts things back in a fixed order.
 * Calls arrive from CAutoObjectBase through RunMethod, which can turn failed runs into raised
 * errors.
 */
#include "automation/automation_server.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "automation/auto_arguments.h"
#include "automation/auto_errors.h"
#include "automation/macro_script.h"
#include "color/tone_curves.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "raster/fill.h"
#include "raster/fills/fill_access.h"
#include "raster/palettes/palette.h"

IMPLEMENT_DYNCREATE(CAutomationServer, CAutoObjectBase)

const CRuntimeClass* g_automationServerClass = nullptr;

namespace {

constexpr int MASK_MODE_DEFAULT = 33275;
constexpr int SHOW_NORMAL = 5;
constexpr UINT STR_RUN_FAILED = 36962;  // a run that failed with a message of its own
constexpr int FILL_MIDPOINT_DEFAULT = 50;

const AutoServerHooks kNoHooks = {};
const AutoServerHooks* g_serverHooks = &kNoHooks;

const ColorRec kDefaultColour = ClrPlain(CLR_RGB, 0, 0, 0, 0);

}  // namespace

// The table is kept by pointer and has to outlive its use. The answer is null when none was set,
// and passing it back restores the earlier state.
const AutoServerHooks* AutoSetServerHooks(const AutoServerHooks* hooks) {
  const AutoServerHooks* previous = g_serverHooks == &kNoHooks ? nullptr : g_serverHooks;
  g_serverHooks = hooks ? hooks : &kNoHooks;
  return previous;
}

const AutoServerHooks& AutoServerHooksOf() { return *g_serverHooks; }

CAutomationServer::CAutomationServer() {
  const AutoServerHooks& hooks = AutoServerHooksOf();
  // The fill first: a server that cannot be made binds nothing.
  m_fill = ImgFillCreate(FILL_UNIFORM, 0, 1, &kDefaultColour, nullptr, &kDefaultColour,
                         &kDefaultColour, 0, 0, 0, 0, nullptr, nullptr, 0);
  if (m_fill == nullptr) AutoThrowMemory(__FILE__, __LINE__);
  // m_ownDocument marks a document the destructor must close; one bound in the other branch is not
  // the server's to close.
  if (MacroRecordOnly()) {
    if (hooks.openPlaceholder) m_ownDocument = hooks.openPlaceholder(&m_view);
    m_document = m_ownDocument;
  } else if (hooks.bindActiveView) {
    hooks.bindActiveView(this);
  }
  m_savedMaskMode = hooks.maskMode ? hooks.maskMode() : MASK_MODE_DEFAULT;
  for (AutoColourRange& range : m_ranges) {
    range = AutoColourRange{0, ClrPlain(CLR_RGB, 0, 0, 0, 0), {}};
    for (int32_t& t : range.tolerances) t = AUTO_DEFAULT_TOLERANCE;
  }
  for (ColorRec& colour : m_colours) colour = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  m_rangeSettings.parameters[0] = 1;
  BindTypeInfo();
}

CAutomationServer::~CAutomationServer() {
  const AutoServerHooks& hooks = AutoServerHooksOf();
  // The tool goes first, while the document and view it may work on are still there.
  if (m_tool && hooks.toolEnd) hooks.toolEnd(m_tool);
  m_tool = nullptr;
  if (hooks.setMaskMode) hooks.setMaskMode(m_savedMaskMode);
  ResetFill(m_fill);
  ImgFillFree(m_fill);
  PalFree(m_palette);
  ToneCurvesFree(m_inks);
  m_scaleX = m_scaleY = 1.0;
  if (m_document && hooks.setDocumentScale) hooks.setDocumentScale(m_document, 1.0, 1.0);
  if (m_ownDocument) {
    // A placeholder is about to be closed, so it must not count below as a document to show the
    // main window for.
    if (m_document == m_ownDocument) m_document = nullptr;
    if (hooks.closePlaceholder) hooks.closePlaceholder(m_ownDocument);
  }
  if (m_document) ShowMainWindow(1);
}

// Takes ownership: the palette is freed at the next call or by the destructor, so the one already
// staged must not be passed again.
void CAutomationServer::SetStagedPalette(PaletteRec* palette) {
  PalFree(m_palette);
  m_palette = palette;
}

void CAutomationServer::SetStagedInks(ToneCurveSet* inks) {
  ToneCurvesFree(m_inks);
  m_inks = inks;
}

ToneCurveSet* CAutomationServer::TakeStagedInks() {
  ToneCurveSet* inks = m_inks;
  // The caller owns the curves from here; the null keeps the destructor from freeing them too.
  m_inks = nullptr;
  return inks;
}

int CAutomationServer::GetRunFlags() const {
  return (MacroRecordOnly() ? 0 : AUTO_RUN_ARGS) | (m_committing ? AUTO_RUN_COMMIT : 0);
}

bool CAutomationServer::UsesFrameRange() const {
  const AutoServerHooks& hooks = AutoServerHooksOf();
  return m_firstFrame && m_lastFrame && m_document && hooks.hasFrames &&
         hooks.hasFrames(m_document) && !m_external && m_committing;
}

bool CAutomationServer::ArgsPresent(int n) const {
  const uint32_t mask = MissingMask();
  // All ones means that no call is running, so the answer is false even for n = 0.
  if (mask == UINT32_MAX) return false;
  if (n <= 0) return true;
  // For n = 3 wanted is binary 111: a mask of 100 fails, one of 1000 passes. A shift by 32 would
  // be undefined, hence the separate case.
  const uint32_t wanted = n >= 32 ? UINT32_MAX : (1u << n) - 1;
  return (mask & wanted) == 0;
}

CImageDocument* CAutomationServer::RequireDocument() const {
  if (m_document == nullptr) AutoThrow(AUTO_ERROR_NO_DOCUMENT);
  return m_document;
}

CImageView* CAutomationServer::RequireView() const {
  if (m_view == nullptr) AutoThrow(AUTO_ERROR_NO_DOCUMENT);
  return m_view;
}

void CAutomationServer::UseTool(int toolId) {
  const AutoServerHooks& hooks = AutoServerHooksOf();
  if (m_tool && m_toolId == toolId) {
    if (hooks.toolRefresh) hooks.toolRefresh(m_tool);
    return;
  }
  if (m_tool && hooks.toolEnd) hooks.toolEnd(m_tool);
  m_tool = nullptr;
  // Set even when no tool can be made; the test of m_tool above then makes the next call try
  // again.
  m_toolId = toolId;
  if (hooks.createTool) m_tool = hooks.createTool(toolId);
  if (m_tool && hooks.toolAttachView) hooks.toolAttachView(m_tool, m_view);
}

void CAutomationServer::ResetFill(FillRec* fill) {
  if (fill == nullptr) return;
  // The hook has to see the fill before image and textureData are cleared.
  if (const auto drop = AutoServerHooksOf().dropTextureFill) drop(fill);
  fill->image = nullptr;
  fill->textureData = 0;
  ImgFillSetMidpoint(fill, FILL_MIDPOINT_DEFAULT);
  ImgFillSet(fill, FILL_UNIFORM, fill->steps, fill->stopCount, fill->stops, fill->positions,
             &fill->color1, &fill->color2, fill->angle, fill->centerX, fill->centerY,
             fill->edgePad, nullptr, nullptr, fill->fillRule);
}

void CAutomationServer::SetFillImagePath(const char* path) {
  std::snprintf(m_fillImagePath, sizeof m_fillImagePath, "%s", path ? path : "");
}

void CAutomationServer::ShowMainWindow(int show) {
  const AutoServerHooks& hooks = AutoServerHooksOf();
  if (hooks.showMainWindow) hooks.showMainWindow(show ? SHOW_NORMAL : 0);
}

void CAutomationServer::SetScale(double x, double y) {
  m_scaleX = x;
  m_scaleY = y;
}

int32_t CAutomationServer::ScaledSize(int32_t size) const {
  return AutoScaledSize(size, m_scaleX, m_scaleY);
}

void CAutomationServer::RunMethod(const AutoMethodRow& row, AutoArgs& args) {
  m_failedRuns = 0;
  m_unofferedRuns = 0;
  // The snapshot tells reports made during this method from earlier ones.
  const unsigned reports = ReportErrorCount();
  row.fn(*this, args);
  // A run that failed with an error report, or whose command the image does not offer (an
  // effect on a black-and-white image); one that found nothing to do fails no call.
  if (!m_failedRunsRaise || m_failedRuns == 0) return;
  // An error report outweighs an unoffered command when both happened.
  if (ReportErrorCount() != reports)
    throw COleDispatchException(uint16_t(AUTO_ERROR_REFUSED), ResLoadString(STR_RUN_FAILED), 0);
  if (m_unofferedRuns > 0) AutoThrow(AUTO_ERROR_NOT_AVAILABLE);
}

CAutomationServer* AutoServerCreate() {
  const CRuntimeClass* cls = g_automationServerClass ? g_automationServerClass
                                                     : RUNTIME_CLASS(CAutomationServer);
  // Makes the cast below valid for whatever class g_automationServerClass names.
  if (!cls->IsDerivedFrom(RUNTIME_CLASS(CAutomationServer))) return nullptr;
  try {
    return static_cast<CAutomationServer*>(cls->CreateObject());
  } catch (COleDispatchException&) {
    // Reported where it failed.
    return nullptr;
  } catch (std::bad_alloc&) {
    // Unlike the failure that AutoThrowMemory raises after its own report, this one has not been
    // reported yet.
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return nullptr;
  }
}
