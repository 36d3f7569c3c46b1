// The base of every effect command: the run protocol of an effect (the rectangles it works on,
// the work mask of several objects, the messages that refuse a run, the undo record made before
// the first pixel changes and resolved at the end) and the in-place application of a
// descriptor to each edit target. The derived bases (in-place, histogram, source, masked,
// filter) refine where the pixels are read and written. A command owns its work mask, result
// image, descriptors and pending undo record. GUI thread, except Do of a background job.
#pragma once
#include <cstdint>

#include "document/commands/command.h"
#include "effects/effect_target.h"
#include "raster/rect.h"

struct DocRecord;
struct DrawContext;
struct EffectDesc;
struct ImageHeader;
struct ObjectNode;
struct PaletteRec;

// The empty rect of the effects: left 0, top -1, right -1, bottom 0.
inline constexpr RectL FX_NO_RECT = {0, -1, -1, 0};

class CEffectCommand : public CImageCommand {
  DECLARE_DYNAMIC(CEffectCommand)
 public:
  CEffectCommand(CImageDocument* document, UINT textId);
  ~CEffectCommand() override;

  // EffectCheckWork on the command's document.
  bool IsEnabled() override;
  // Notes the ask, the composite mode (a handed-over one once), the rectangles, the notice of
  // several editable objects, the empty active object (1365) and the work mask (1347).
  bool AskParameters() override;
  // After an ask only the floating-object step; otherwise the same checks without the notice,
  // and AcceptsImage refusing silently.
  bool Prepare() override;
  // In place on every edit target of the work rect.
  int Do() override;
  // After success the views over the work rect (while idle) and the modified flag; the work
  // mask goes and the ask is forgotten.
  void Done(int result) override;

  // The pending undo record of an application; the base's is MakeAreaUndo over the work rect.
  virtual bool PrepareArea();
  virtual bool AcceptsImage();
  // Builds the descriptors: EFFECT_DONE, or EFFECT_NO_MEMORY when one cannot be made.
  virtual int BeginApply();
  // Frees the descriptors and nulls them; EFFECT_DONE.
  virtual int EndApply();
  virtual int ApplyToTarget(DrawContext* ctx, EffectTarget* target);
  // An undo record of each edit target's pixels over the rect (the command's previous undo
  // data released first) as the pending record; false after message 5201 when it cannot keep its data, or after
  // the report of a failed allocation.
  virtual bool MakeAreaUndo(PaletteRec* palette, const RectL& rect);
  // Memory (-108) as the reporter's 1000; an empty source mapping, missing masks and a tile
  // that cannot be locked as an error naming the cause.
  virtual void ReportEngineError(int engineResult);
  virtual bool IsNeutral();
  virtual void GetWorkRect(DocRecord* record, RectL* out);
  virtual void GetEditBounds(DocRecord* record, RectL* out);
  virtual bool MasksOverlap();
  // Result 1 makes the pending record the command's undo data (while undo keeps data); any
  // other restores the area from it. The pending record is gone either way.
  virtual void FinishUndo(int result);
  virtual bool PrepareWorkMask();

  ImageHeader* workMask = nullptr;
  ImageHeader* resultImage = nullptr;
  EffectDesc* desc = nullptr;
  CUndoRecord* pendingUndo = nullptr;
  RectL workRect = FX_NO_RECT;
  RectL editBounds = FX_NO_RECT;
  int32_t textId;
  int32_t workType;
  int32_t compositeMode = 0;
  int32_t asked = 0;
  int32_t tiled = 0;
  // Set by the source-copy effects whose dialog previews the visible area alone.
  int32_t limited = 0;

 protected:
  DocRecord* Record() const;
  // Object mode on, the base node not editable and no floating object.
  bool ActiveObjectCase() const;
  // The topmost editable node.
  ObjectNode* ActiveObject() const;
  // The engine's result as a step result, reported by ReportEngineError unless it is 0.
  int StepResult(int engineResult);
  // The palette checks of the in-place effects: messages 1356 and 1357 when `tell`.
  bool PaletteAllowed(bool tell);
  // The undo record made and saved as the pending one; false (with the message) otherwise.
  bool KeepPending(CUndoRecord* record);
  // A work mask over the edit bounds holding the combined masks of the objects; false (the
  // failed creation reported) when it cannot be made or rendered.
  bool MakeWorkMask();
  // The end of every Do: not enough memory reported for result 3, the pending record
  // resolved; true for result 1.
  bool EndDo(int result);

 private:
  // GetEditBounds, GetWorkRect and MasksOverlap.
  void ComputeRects();
  // The active object's mask not empty (else warning 1365) and the work mask made (else
  // warning 1347).
  bool CheckWorkArea();
};

// The node whose bitmap `bitmap` is (the floating object or a node of the list), or null.
ObjectNode* EffectNodeOfBitmap(DocRecord* record, const ImageHeader* bitmap);
