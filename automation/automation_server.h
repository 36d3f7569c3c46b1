// The automation server: the object through which the program's players of recorded calls
// drive the editor. It is bound to a document and a view, runs the methods of the dispatch map
// on them (automation/auto_methods.h), and keeps what the methods stage between calls: its own
// tool object, 50 colour ranges, a fill, six colour records, a kernel block, a palette and inks
// for a conversion, and the scale factors from the image a script was recorded on. What it
// needs of the application (the active view, a placeholder document, the mask mode, tool
// objects, the main window) comes through the hook table the shell installs. Made by
// AutoServerCreate holding one reference; the last Release of its dispatch interface deletes
// it. GUI thread only.
#pragma once
#include <cstdint>

#include "automation/auto_mesh.h"
#include "automation/auto_object_base.h"
#include "color/color_rec.h"
#include "platform/base/types.h"

class CAutomationServer;
class CImageDocument;
class CImageView;
class CToolBase;
struct FillRec;
struct PaletteRec;
struct TextureFillCall;
struct ToneCurveSet;

// Run flags the server gives the commands it runs.
inline constexpr int AUTO_RUN_COMMIT = 0x2;
inline constexpr int AUTO_RUN_ARGS = 0x80;

inline constexpr int AUTO_COLOUR_RANGES = 50;
inline constexpr int AUTO_COLOUR_RECORDS = 6;
inline constexpr int AUTO_DEFAULT_TOLERANCE = 10;
// The kernel block: 25 weights, then the divisor and the offset.
inline constexpr int AUTO_KERNEL_WORDS = 27;
// The staged values of the multi-call effects, and the block of four 256-entry tables.
inline constexpr int AUTO_EFFECT_WORDS = 40;
inline constexpr int AUTO_TABLE_BYTES = 1024;

struct AutoColourRange {
  int32_t inUse;  // 0: free
  ColorRec colour;
  int32_t tolerances[4];
};

// The settings of the colour-range mask made from the ranges.
struct AutoColourRangeSettings {
  int32_t kind;  // 0: the colour-list mask command; 1: the channel one
  int32_t parameters[3];
  int32_t option;
  int32_t maskModeId;  // 33275 + mask mode
};

// What the server asks of the application; an entry left null does what its comment says.
struct AutoServerHooks {
  // Binds the server to the active view and its document; 0 without one (null: none).
  int (*bindActiveView)(CAutomationServer* server);
  // In record-only mode: a document of the server's own around a placeholder, with its first
  // view, and its end (null: none is made).
  CImageDocument* (*openPlaceholder)(CImageView** view);
  void (*closePlaceholder)(CImageDocument* doc);
  // Whether the document's record holds a frame sequence (null: never).
  int (*hasFrames)(CImageDocument* doc);
  // The document's two scale factors from a script's coordinates to its pixels (null: kept).
  void (*setDocumentScale)(CImageDocument* doc, double x, double y);
  // The program-wide current mask mode, a mask command id (null: 33275, nothing stored).
  int (*maskMode)();
  void (*setMaskMode)(int modeId);
  // Tool objects: made for a tool id (null after a report), attached to a view, told to take
  // their settings again, and ended (aborted, pending work finished, deleted). Null: none.
  CToolBase* (*createTool)(int toolId);
  void (*toolAttachView)(CToolBase* tool, CImageView* view);
  void (*toolRefresh)(CToolBase* tool);
  void (*toolEnd)(CToolBase* tool);
  // The application's show command and the active frame shown with it (null: nothing).
  void (*showMainWindow)(int show);
  // Whether a command may ask its parameters in a dialog (null: it may); a method whose
  // command would ask then refuses with 1004.
  int (*mayAsk)();
  // Stores a current colour (0 paper, 1 paint) without telling anyone (null: nothing).
  void (*storeCurrentColour)(int which, const ColorRec* colour);
  // Makes the fill the texture fill a script names (an image file's pattern or a library
  // texture), 0 when it cannot; and frees what that made for a fill. Null: none is made.
  int (*makeTextureFill)(FillRec* fill, const TextureFillCall* call);
  void (*dropTextureFill)(FillRec* fill);
};

// Installs the table (null: none); answers the table installed before.
const AutoServerHooks* AutoSetServerHooks(const AutoServerHooks* hooks);
const AutoServerHooks& AutoServerHooksOf();

class CAutomationServer : public CAutoObjectBase {
  DECLARE_DYNCREATE(CAutomationServer)
 public:
  // Binds itself (a placeholder document of its own in record-only mode, else the active view)
  // and makes its fill; raises 1000, reported, when the fill cannot be made.
  CAutomationServer();
  // Ends its tool, gives back the user's mask mode, frees its fill, sets the scale factors
  // (the bound document's too) back to 1.0, closes a placeholder of its own and, while a
  // document is bound, shows the main window.
  ~CAutomationServer() override;

  void SetDocument(CImageDocument* document) { m_document = document; }
  CImageDocument* GetDocument() const { return m_document; }
  void SetView(CImageView* view) { m_view = view; }
  CImageView* GetView() const { return m_view; }
  // 1 (the default): the commands the server runs are committed to the document's history and
  // the recorded script.
  void SetCommitting(int on) { m_committing = on; }
  int IsCommitting() const { return m_committing; }
  // 1 while the server serves an outside client; the program's own players clear it.
  void SetExternal(int on) { m_external = on; }
  int IsExternal() const { return m_external; }
  // 1: a call whose command ran and failed with an error report raises 1004 once the method
  // is done, and one whose command the document does not offer (its menu item is greyed)
  // raises 1003, so that a player that must not go on without the step learns of it; 0 (the
  // default): the run's result is the method's own affair.
  void SetFailedRunsRaise(int on) { m_failedRunsRaise = on; }
  // Told by the methods' run protocol of each command whose run failed, and whether the
  // document offered the command.
  void NoteFailedRun(bool offered) {
    ++m_failedRuns;
    if (!offered) ++m_unofferedRuns;
  }
  void SetFrameRange(int first, int last) {
    m_firstFrame = first;
    m_lastFrame = last;
  }
  int FirstFrame() const { return m_firstFrame; }
  int LastFrame() const { return m_lastFrame; }
  // AUTO_RUN_ARGS unless the application records without executing, plus AUTO_RUN_COMMIT when
  // the server commits.
  int GetRunFlags() const;
  // Both frames given, a frame sequence in the document, an internal player, committing.
  bool UsesFrameRange() const;
  // Whether the first `n` parameters of the call being run were all given; false outside a
  // call.
  bool ArgsPresent(int n) const;
  // The bound document (the view), or 1002.
  CImageDocument* RequireDocument() const;
  CImageView* RequireView() const;
  // Makes the server's tool object the one of `toolId`: the same one told to take its
  // settings again, or the old one ended and a new one made and attached to the view.
  void UseTool(int toolId);
  int ToolId() const { return m_toolId; }
  CToolBase* Tool() const { return m_tool; }
  // A fill back to one colour: a texture fill's data freed, image data dropped, midpoint 50,
  // kind 2 keeping its colours.
  static void ResetFill(FillRec* fill);
  FillRec* Fill() const { return m_fill; }
  void SetFillImagePath(const char* path);
  const char* FillImagePath() const { return m_fillImagePath; }
  // The application's show command set to 5 (show) or 0 (hide), the active frame shown so.
  void ShowMainWindow(int show);

  // The staging areas of the colour-range and colour methods.
  AutoColourRange& ColourRange(int index) { return m_ranges[index]; }
  AutoColourRangeSettings& ColourRangeSettings() { return m_rangeSettings; }
  ColorRec& ColourRecord(int index) { return m_colours[index]; }
  // The staging area of the multi-call kernel: AUTO_KERNEL_WORDS words, zero at first.
  int32_t* KernelBlock() { return m_kernel; }
  // The staging areas of the multi-call effects: AUTO_EFFECT_WORDS words and AUTO_TABLE_BYTES
  // bytes, zero at first.
  int32_t* EffectValues() { return m_effectValues; }
  uint8_t* TableBlock() { return m_tables; }
  // The pending curve of the curve shift: its 256 entries and its three values.
  uint8_t* CurveBlock() { return m_curve; }
  int32_t* CurveValues() { return m_curveValues; }
  // The pending mesh of the mesh warp, zero at first.
  MeshGrid& PendingMesh() { return m_mesh; }
  // The palette a script stages for a conversion (the server's own, null when none); setting
  // one frees the one before.
  PaletteRec* StagedPalette() const { return m_palette; }
  void SetStagedPalette(PaletteRec* palette);
  // The inks a script stages for its next conversion to ink curves (the server's own, null when
  // none); setting a set frees the one before, and the conversion takes it.
  ToneCurveSet* StagedInks() const { return m_inks; }
  void SetStagedInks(ToneCurveSet* inks);
  ToneCurveSet* TakeStagedInks();
  // The factors from the recorded image's size to the bound document's.
  double ScaleX() const { return m_scaleX; }
  double ScaleY() const { return m_scaleY; }
  void SetScale(double x, double y);
  // A tool size scaled by the smaller factor.
  int32_t ScaledSize(int32_t size) const;

 protected:
  void RunMethod(const AutoMethodRow& row, AutoArgs& args) override;

 private:
  int m_firstFrame = 0;
  int m_lastFrame = 0;
  int m_external = 1;
  CImageView* m_view = nullptr;
  CImageDocument* m_document = nullptr;
  int m_committing = 1;
  int m_failedRunsRaise = 0;
  int m_failedRuns = 0;  // in the call being run
  int m_unofferedRuns = 0;  // of them, those the document did not offer
  int m_toolId = 0;
  int m_savedMaskMode = 0;
  CToolBase* m_tool = nullptr;
  AutoColourRange m_ranges[AUTO_COLOUR_RANGES];
  FillRec* m_fill = nullptr;
  char m_fillImagePath[MAX_PATH] = {};
  AutoColourRangeSettings m_rangeSettings = {};
  ColorRec m_colours[AUTO_COLOUR_RECORDS];
  int32_t m_kernel[AUTO_KERNEL_WORDS] = {};
  int32_t m_effectValues[AUTO_EFFECT_WORDS] = {};
  uint8_t m_tables[AUTO_TABLE_BYTES] = {};
  uint8_t m_curve[256] = {};
  int32_t m_curveValues[3] = {};
  MeshGrid m_mesh = {};
  PaletteRec* m_palette = nullptr;
  ToneCurveSet* m_inks = nullptr;
  double m_scaleX = 1.0;
  double m_scaleY = 1.0;
  CImageDocument* m_ownDocument = nullptr;  // the placeholder of record-only mode
};

// The creatable class the players make (null: CAutomationServer itself).
extern const CRuntimeClass* g_automationServerClass;

// A new server of that class holding one reference; null (reported) when it cannot be made.
CAutomationServer* AutoServerCreate();
