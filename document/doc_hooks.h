// The one table through which the document records reach the window side: the owning
// document's state (modified flag, progress values, busy test, background jobs, object modes,
// object names, views, undo data), the current tool, the status bar, message boxes, the
// current colours, the display threshold and the dialogs commands ask their values in. The
// document class and the shell install it; until then, and for every entry left null, a record
// behaves as one without document: idle, never cancelled, without views or keys held, on white
// paper (RGB, kind 5), with a grey checker, the display threshold 128, the mask mode 33275 and
// every dialog cancelled.
#pragma once
#include "color/color_rec.h"
#include "platform/base/types.h"
#include "raster/rect.h"

class CBackgroundJob;
class CImageDocument;
class CImageView;
class CMarkerList;
class CStrokeCommand;
struct DocRecord;
struct DocTileLoad;
struct DrawContext;
struct FillRec;
struct FillSheetBlock;
struct ObjectNode;

// A stroke's brush: the tool (a brush family 34526 or 34527, or a stroke tool 34531, 34516,
// 34517), the variant's string id and the index of the named brush.
struct StrokeBrushChoice {
  int32_t toolId;
  int32_t variantId;
  int32_t brushIndex;
};

// A texture fill (kind 9) as a script names it: either the tiled pattern of an image file with
// how its tiles lie (the tile's width and height, its x and y offsets and shift, its flags), or
// a library texture by its library, texture and base names.
inline constexpr int TEXTURE_FILL_NAME_BYTES = 32;
enum : int32_t { TEXTURE_FILL_UNKNOWN = 0, TEXTURE_FILL_IMAGE = 1, TEXTURE_FILL_LIBRARY = 2 };
struct TextureFillCall {
  int32_t kind;
  char path[MAX_PATH];
  int32_t tileWidth, tileHeight;
  int16_t offsetX, offsetY, shift;
  uint16_t flags;
  char names[3][TEXTURE_FILL_NAME_BYTES];
};

struct DocHooks {
  // The owning document. Called only for records that have one.
  void (*setModified)(CImageDocument* doc, int flag);  // the framework's modified flag
  void (*setPanelsStale)(CImageDocument* doc, int value);
  double (*getProgressBase)(CImageDocument* doc);
  void (*setProgressBase)(CImageDocument* doc, double percent);
  double (*getProgressSpan)(CImageDocument* doc);
  void (*setProgressSpan)(CImageDocument* doc, double percent);
  void (*setProgressMode)(CImageDocument* doc, int mode);
  int (*isBusy)(CImageDocument* doc);
  // The document's background job registered for the calling thread, or null.
  CBackgroundJob* (*findJob)(CImageDocument* doc);
  int (*jobInWorker)(CBackgroundJob* job);                       // the job runs on a worker thread
  int (*jobReport)(CBackgroundJob* job, int percent, int flag);  // 0: the user cancelled
  int (*jobCancelled)(CBackgroundJob* job);  // the job's cancel event is signalled
  int (*objectModeFlags)(CImageDocument* doc);
  void (*setObjectModeFlags)(CImageDocument* doc, int flags);
  // The rulers' origin (internal length units) and the measuring units across and down that a
  // file kept.
  void (*setRulerOriginUnits)(CImageDocument* doc, double x, double y, int unitX, int unitY);
  // The origin pair (internal length units) and the measuring units across and down.
  void (*getLayout)(CImageDocument* doc, double origin[2], int units[2]);
  // The document's guides (null: none), and a list that a file kept, which the document takes
  // in place of its own.
  CMarkerList* (*markers)(CImageDocument* doc);
  void (*setMarkers)(CImageDocument* doc, CMarkerList* list);
  int (*takeObjectNumber)(CImageDocument* doc);  // the object-name counter, then incremented
  int (*invalidateViews)(CImageDocument* doc, const RectL* rect, int erase);
  // The application's active view when it is one of the document's views, else null.
  CImageView* (*activeView)(CImageDocument* doc);
  void (*setViewsState)(CImageDocument* doc, int value);  // every view's progressive drawing
  int (*freeUndoData)(CImageDocument* doc);
  // Deletes the node through the document's delete-objects command (not undoable); 0 when the
  // command cannot be made.
  int (*deleteObject)(CImageDocument* doc, ObjectNode* node);
  // Frees the document's pending paste, its rect going out, and, for the document's current
  // record, redraws its outline and invalidates the rect; 0 when there was none.
  int (*dropPendingPaste)(CImageDocument* doc, RectL* rect);
  // The document's image loaded on demand (doc_owner.h); null for none.
  DocTileLoad* (*tileLoad)(CImageDocument* doc);

  // Views, for any record.
  DocRecord* (*viewRecord)(CImageView* view);  // the record of the view's document
  // Rebuilds an outline of the view (kind 0 the mask, 1 the objects, 2 the pending paste) over
  // the rect (null: all).
  int (*rebuildMarquee)(CImageView* view, int kind, const RectL* rect);
  // The drawing context that maps the view's window onto the image; null for none.
  DrawContext* (*viewContext)(CImageView* view);
  // The view's window; 0 for none.
  HWND (*viewWindow)(CImageView* view);
  // The records of the open documents in turn; null at the end (by default there are none).
  DocRecord* (*firstOpenRecord)(void** position);
  DocRecord* (*nextOpenRecord)(void** position);

  // The current tool.
  void (*toolAbort)();
  void (*toolFinish)();
  void (*toolApplyState)();
  void (*toolAttachView)();
  int (*currentToolId)();
  int (*toolUsesComposite)(int toolId);
  int (*toolAntiAlias)();
  // The tools' snapping of a window point (type -1: a handle drag).
  void (*toolSnapPoint)(POINT* point, int type);

  // The status bar and the user.
  void (*setStatusTextId)(UINT id);        // 0 clears it
  int (*statusProgressStep)(int percent);  // 0: the user pressed Esc
  int (*statusProgressCancelled)();
  void (*statusProgressEnd)();  // takes the progress off the status bar
  void (*notifyPanels1233)();
  void (*notifyPanels1250)();  // the objects panel: the floating object came or went
  void (*notifyChannelsChanged)();  // the channels panel: the mask channels changed
  int (*keyDown)(int virtualKey);  // the key is held now
  int (*msgOkCancel)(LPCSTR text);  // IDOK or IDCANCEL
  void (*frameWarning)(LPCSTR text);

  // Colours and preferences.
  void (*getCurrentColor)(int which, ColorRec* out);  // 0 the paper colour, 1 the paint colour
  void (*selectCurrentColor)(int which, const ColorRec* colour);  // made current, told around
  // The program's current fill (null: none, the paint colour stands for it); not the caller's.
  const FillRec* (*currentFill)();
  // What a texture fill stands for (by default TEXTURE_FILL_UNKNOWN, recorded as nothing).
  int32_t (*describeTextureFill)(const FillRec* fill, TextureFillCall* out);
  // The colour in the model of images of the type (the current colours' model otherwise).
  void (*toImageModel)(ColorRec* out, int imageType, const ColorRec* in);
  void (*getCheckerColors)(ColorRec* first, ColorRec* second);
  int (*displayThreshold)();
  // The mask mode: how a new shape combines with the mask (33275 new, 33276 add, 33277
  // subtract, 33278 exclusive).
  int (*maskMode)();

  // The dialogs commands ask their values in; each answers 0 for Cancel (by default: no
  // dialog, cancelled).
  // The stroke brush (12052), previewed through the command when one is given, over the area
  // of the mode (7821 the current path, 7822 none, else the mask); background 0 draws the
  // preview of some tools over the image.
  int (*runStrokeBrushDialog)(StrokeBrushChoice* choice, CStrokeCommand* command, int32_t areaMode,
                              int background);
  int (*runStrokeModeDialog)(int32_t* mode);  // 12205: on, inside or outside the mask outline
  // 12208: mode 0 the two curve-fitting values (1..10), mode 1 the anti-aliasing tick.
  int (*runPathParamsDialog)(int mode, int32_t* first, int32_t* second, int32_t* flag);
  // 12191: the fill command's source, merge mode and transparency, edited in the block.
  int (*runFillSheet)(CImageDocument* doc, FillSheetBlock* block);
  // 12191 without its panes: the block's transparency mask made anew over the fill area from
  // its type, levels, handles and fill (by default none: 0).
  int (*applyFillSheet)(CImageDocument* doc, FillSheetBlock* block);
};

// Installs the table (null: none) over the defaults; entries left null keep their default.
// Answers the table installed before, null for none. Install it before records are used.
const DocHooks* DocSetHooks(const DocHooks* hooks);

// The table in force, every entry set.
const DocHooks& DocHooksOf();
