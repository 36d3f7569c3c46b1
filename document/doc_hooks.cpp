/*
 * Holds the single hook table that callers reach through DocHooksOf, with a neutral default behind
 * each entry. DocSetHooks copies the given table into g_hooks entry by entry and puts the default
 * where an entry is null, so a caller can call an entry without testing it. Because the entries
 * are copied, later changes to the installed table take effect only when it is installed again.
 * g_installed keeps just the pointer, so that the next call can answer it and the former table can
 * be put back.
 */
#include "document/doc_hooks.h"

#include "document/markers.h"
#include "platform/base/msgbox_codes.h"

namespace {

void NoDoc(CImageDocument*, int) {}
double NoDocValue(CImageDocument*) { return 0; }
void NoDocValueSet(CImageDocument*, double) {}
// Origin 0 and unit 0 for a record without document.
void NoLayout(CImageDocument*, double origin[2], int units[2]) {
  origin[0] = origin[1] = 0;
  units[0] = units[1] = 0;
}
int NoDocAnswer(CImageDocument*) { return 0; }
void NoOrigin(CImageDocument*, double, double, int, int) {}
CMarkerList* NoMarkers(CImageDocument*) { return nullptr; }
// The hook takes ownership of the list. With no document to hand it to, deleting it here keeps it
// from leaking.
void DropMarkers(CImageDocument*, CMarkerList* list) { delete list; }
CBackgroundJob* NoJob(CImageDocument*) { return nullptr; }
int NoJobAnswer(CBackgroundJob*) { return 0; }
// 1 means carry on; a 0 would read as the user's cancel.
int JobGoesOn(CBackgroundJob*, int, int) { return 1; }
int NoViewsToInvalidate(CImageDocument*, const RectL*, int) { return 1; }
CImageView* NoView(CImageDocument*) { return nullptr; }
int NoCommand(CImageDocument*, ObjectNode*) { return 0; }
// The rect is not written, so it has no meaning when the answer is 0.
int NoPendingPaste(CImageDocument*, RectL*) { return 0; }
DocTileLoad* NoTileLoad(CImageDocument*) { return nullptr; }
DocRecord* NoViewRecord(CImageView*) { return nullptr; }
int NoMarquee(CImageView*, int, const RectL*) { return 1; }
DrawContext* NoViewContext(CImageView*) { return nullptr; }
HWND NoViewWindow(CImageView*) { return 0; }
// Serves as both first and next, so a walk over the open records ends at once.
DocRecord* NoOpenRecord(void**) { return nullptr; }
void NoTool() {}
void NoProgress() {}
int NoToolId() { return 0; }
int NoToolAnswer(int) { return 0; }
int NoAntiAlias() { return 0; }
void NoSnap(POINT*, int) {}
int NoKey(int) { return 0; }
int NewMaskMode() { return 33275; }
void NoStatusText(UINT) {}
// The opposite sense to NotCancelled below: here 1 means carry on, there 0 does.
int StatusGoesOn(int) { return 1; }
int NotCancelled() { return 0; }
void NoPanels() {}
// Answers at once without showing the text, so a command that asks for confirmation goes ahead,
// whereas the dialog defaults answer 0 for Cancel.
int AnswerOk(LPCSTR) { return IDOK; }
void NoWarning(LPCSTR) {}

// Any number other than 0 gives black, the paint colour.
void WhitePaper(int which, ColorRec* out) {
  *out = which == 0 ? ClrPlain(CLR_RGB, 255, 255, 255, 0) : ClrPlain(CLR_RGB, 0, 0, 0, 0);
}

void NoColourChange(int, const ColorRec*) {}
const FillRec* NoFill() { return nullptr; }
// Nothing is written to the call record, so its fields count only when the answer is another kind.
int32_t UnknownTexture(const FillRec*, TextureFillCall*) { return TEXTURE_FILL_UNKNOWN; }
int NoStrokeBrushDialog(StrokeBrushChoice*, CStrokeCommand*, int32_t, int) { return 0; }
int NoStrokeModeDialog(int32_t*) { return 0; }
int NoPathParamsDialog(int, int32_t*, int32_t*, int32_t*) { return 0; }
int NoFillSheet(CImageDocument*, FillSheetBlock*) { return 0; }
// The image type is ignored and the colour keeps the model it came in.
void SameModel(ColorRec* out, int, const ColorRec* in) { *out = *in; }

void GreyChecker(ColorRec* first, ColorRec* second) {
  *first = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  *second = ClrPlain(CLR_RGB, 192, 192, 192, 0);
}

int DefaultThreshold() { return 128; }

// Designated initializers must follow the order in which DocHooks declares its members. An entry
// left out here would be null, and then TAKE would have nothing to fall back on.
constexpr DocHooks kDefaults = {
    .setModified = NoDoc,
    .setPanelsStale = NoDoc,
    .getProgressBase = NoDocValue,
    .setProgressBase = NoDocValueSet,
    .getProgressSpan = NoDocValue,
    .setProgressSpan = NoDocValueSet,
    .setProgressMode = NoDoc,
    .isBusy = NoDocAnswer,
    .findJob = NoJob,
    .jobInWorker = NoJobAnswer,
    .jobReport = JobGoesOn,
    .jobCancelled = NoJobAnswer,
    .objectModeFlags = NoDocAnswer,
    .setObjectModeFlags = NoDoc,
    .setRulerOriginUnits = NoOrigin,
    .getLayout = NoLayout,
    .markers = NoMarkers,
    .setMarkers = DropMarkers,
    .takeObjectNumber = NoDocAnswer,
    .invalidateViews = NoViewsToInvalidate,
    .activeView = NoView,
    .setViewsState = NoDoc,
    .freeUndoData = NoDocAnswer,
    .deleteObject = NoCommand,
    .dropPendingPaste = NoPendingPaste,
    .tileLoad = NoTileLoad,
    .viewRecord = NoViewRecord,
    .rebuildMarquee = NoMarquee,
    .viewContext = NoViewContext,
    .viewWindow = NoViewWindow,
    .firstOpenRecord = NoOpenRecord,
    .nextOpenRecord = NoOpenRecord,
    .toolAbort = NoTool,
    .toolFinish = NoTool,
    .toolApplyState = NoTool,
    .toolAttachView = NoTool,
    .currentToolId = NoToolId,
    .toolUsesComposite = NoToolAnswer,
    .toolAntiAlias = NoAntiAlias,
    .toolSnapPoint = NoSnap,
    .setStatusTextId = NoStatusText,
    .statusProgressStep = StatusGoesOn,
    .statusProgressCancelled = NotCancelled,
    .statusProgressEnd = NoProgress,
    .notifyPanels1233 = NoPanels,
    .notifyPanels1250 = NoPanels,
    .notifyChannelsChanged = NoPanels,
    .keyDown = NoKey,
    .msgOkCancel = AnswerOk,
    .frameWarning = NoWarning,
    .getCurrentColor = WhitePaper,
    .selectCurrentColor = NoColourChange,
    .currentFill = NoFill,
    .describeTextureFill = UnknownTexture,
    .toImageModel = SameModel,
    .getCheckerColors = GreyChecker,
    .displayThreshold = DefaultThreshold,
    .maskMode = NewMaskMode,
    .runStrokeBrushDialog = NoStrokeBrushDialog,
    .runStrokeModeDialog = NoStrokeModeDialog,
    .runPathParamsDialog = NoPathParamsDialog,
    .runFillSheet = NoFillSheet,
    .applyFillSheet = NoFillSheet,
};

// Starts as a copy of the defaults, so hooks can be called before a table is installed.
DocHooks g_hooks = kDefaults;
// Not owned and not read through; it serves only as the answer to the next DocSetHooks.
const DocHooks* g_installed = nullptr;

}  // namespace

const DocHooks* DocSetHooks(const DocHooks* hooks) {
  const DocHooks* previous = g_installed;
  g_installed = hooks;
  const DocHooks& h = hooks ? *hooks : kDefaults;
  // Each entry the table gives replaces the default.
#define TAKE(entry) g_hooks.entry = h.entry ? h.entry : kDefaults.entry
  // The fallback is the default and not the entry in force: installing a table with only isBusy
  // set returns the other entries to their defaults, whatever an earlier table gave. A new hook
  // needs its member in DocHooks, its default in kDefaults and a line here; without the line, an
  // installed function would never be called.
  TAKE(setModified);
  TAKE(setPanelsStale);
  TAKE(getProgressBase);
  TAKE(setProgressBase);
  TAKE(getProgressSpan);
  TAKE(setProgressSpan);
  TAKE(setProgressMode);
  TAKE(isBusy);
  TAKE(findJob);
  TAKE(jobInWorker);
  TAKE(jobReport);
  TAKE(jobCancelled);
  TAKE(objectModeFlags);
  TAKE(setObjectModeFlags);
  TAKE(setRulerOriginUnits);
  TAKE(getLayout);
  TAKE(markers);
  TAKE(setMarkers);
  TAKE(takeObjectNumber);
  TAKE(invalidateViews);
  TAKE(activeView);
  TAKE(setViewsState);
  TAKE(freeUndoData);
  TAKE(deleteObject);
  TAKE(dropPendingPaste);
  TAKE(tileLoad);
  TAKE(viewRecord);
  TAKE(rebuildMarquee);
  TAKE(viewContext);
  TAKE(viewWindow);
  TAKE(firstOpenRecord);
  TAKE(nextOpenRecord);
  TAKE(toolAbort);
  TAKE(toolFinish);
  TAKE(toolApplyState);
  TAKE(toolAttachView);
  TAKE(currentToolId);
  TAKE(toolUsesComposite);
  TAKE(toolAntiAlias);
  TAKE(toolSnapPoint);
  TAKE(setStatusTextId);
  TAKE(statusProgressStep);
  TAKE(statusProgressCancelled);
  TAKE(statusProgressEnd);
  TAKE(notifyPanels1233);
  TAKE(notifyPanels1250);
  TAKE(notifyChannelsChanged);
  TAKE(keyDown);
  TAKE(msgOkCancel);
  TAKE(frameWarning);
  TAKE(getCurrentColor);
  TAKE(selectCurrentColor);
  TAKE(currentFill);
  TAKE(describeTextureFill);
  TAKE(toImageModel);
  TAKE(getCheckerColors);
  TAKE(displayThreshold);
  TAKE(maskMode);
  TAKE(runStrokeBrushDialog);
  TAKE(runStrokeModeDialog);
  TAKE(runPathParamsDialog);
  TAKE(runFillSheet);
  TAKE(applyFillSheet);
#undef TAKE
  // Passing this answer to DocSetHooks restores the former state; null brings back the defaults.
  return previous;
}

// The reference stays valid across installs, but the entries behind it change, so a function
// pointer copied out of it can go stale.
const DocHooks& DocHooksOf() { return g_hooks; }
