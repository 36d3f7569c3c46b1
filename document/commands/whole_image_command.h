// Whole-image commands: the changes of size, geometry or pixel type of a whole document. None
// edits the record in place: the engine builds a complete new record from the document's (base
// image or every frame of its sequence, every object node, the mask) through the member's
// transforms, on a worker when the run is a background job, and Done puts it in the record's
// place on the GUI thread, keeping the old record in a record undo, so that undo and redo swap
// whole records. A command owns its target palette until the new record takes it. GUI thread
// only, except Do of a job.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "color/color_rec.h"
#include "document/commands/command.h"
#include "platform/ole/dispatch.h"
#include "raster/rect.h"

struct DocRecord;
struct DrawContext;
struct ImageHeader;
struct ObjectNode;
struct PaletteRec;
struct ToneCurveSet;

// The part of a masked node's progress that its image takes; its mask has the rest.
inline constexpr double WHOLE_IMAGE_NODE_IMAGE_SHARE = 0.8;

class CWholeImageCommand : public CImageCommand {
  DECLARE_DYNAMIC(CWholeImageCommand)
 public:
  // The target starts as the document's record is: its size, resolutions and colour modes.
  explicit CWholeImageCommand(CImageDocument* document);
  ~CWholeImageCommand() override;

  // The shared enable rule: the document can be edited, is in image editing with every
  // channel shown, and its record holds no sequence of only some of its file's frames.
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override;
  // A record on a linked image keeps neither objects nor mask: the user agrees first.
  bool AskParameters() override;
  // A floating object is merged before the image changes under it.
  bool NeedsFloatingMerged() override;
  // The engine: the new record becomes the document's incoming record.
  int Do() override;
  // On success the incoming record replaces the document's, which the command's record undo
  // keeps (made here, on the GUI thread); the frame hears of the new size.
  void Done(int result) override;

 protected:
  // The steps a member changes, in the order the engine calls them.
  // The new record with its transformed base image (a record of frames: MakeFrameRecord);
  // null fails.
  virtual DocRecord* MakeRecord();
  // The new record over a new sequence of as many frames, each transformed from its old frame,
  // the same frame current; the old sequence's current frame stays open. Null fails.
  virtual DocRecord* MakeFrameRecord();
  // Fills the destination (already made at its size) from the source; the default composites
  // the whole source over the whole destination, scaled with the context's resampling.
  virtual bool TransformImage(ImageHeader* dst, ImageHeader* src);
  // The same for an 8-bit mask; the default is TransformImage.
  virtual bool TransformMask(ImageHeader* dst, ImageHeader* src);
  // The transformed copy of one object node into `out` (null: the node is dropped); false
  // fails.
  virtual bool TransformNode(ObjectNode** out, ObjectNode* node);
  // The node's rect in the new record; the default keeps it.
  virtual void MapNodeRect(RectL* out, const ObjectNode* node);
  // Settles the target fields; the default takes copies of the record's palette.
  virtual void PrepareTarget();

  // A new image of the target's pixel type (paletted over the target palette) at the size and
  // the target resolutions; null (noted as out of memory) when it cannot be made.
  ImageHeader* NewTargetImage(int32_t width, int32_t height);
  // A new record around a new base image: the base node keeps the old base node's editable
  // flag and the record the target palette. Null when out of memory.
  DocRecord* NewRecordAround(ImageHeader* base);
  // Frees a record the engine made, leaving the target palette with the command.
  void FreeMade(DocRecord** made);
  // A transform failed: out of memory unless the user cancelled.
  void NoteFailure();
  // The node's copy cut to its box when it is the active object node (else null) and the
  // node to work on; false when the copy cannot be made.
  bool ActiveBoxCopy(ObjectNode* node, ObjectNode** copy, ObjectNode** work);

  DrawContext* workContext = nullptr;  // made at the start of Do, freed at its end
  UINT undoTextId = 0;
  DocRecord* sourceRecord = nullptr;  // the record the transforms read
  double objectShare = 0;             // the progress one object node accounts for
  double maskShare = 0;
  int32_t newWidth;
  int32_t newHeight;
  int32_t newResolutionX;
  int32_t newResolutionY;
  int32_t newColorMode;
  int32_t newUserColorMode;
  PaletteRec* newPalette = nullptr;  // owned until the new record takes it
  ToneCurveSet* newCurves = nullptr;  // the inks of a record of inks, copied into the new record
  int32_t noMemory = 0;              // reported in Done, on the GUI thread

 private:
  // The objects above the base node, bottom to top, and the mask, into the new record.
  bool TransformObjectsAndMask(DocRecord* made);
};

// A colour as recording calls carry it: CMYK its four bytes (model 3), black and white its
// 32-bit value (model 8), grey its byte (model 9), Lab its three bytes (model 18), any other
// model as RGB (model 5) red, green, blue; the unused values 0. No colour (model 0) is all 0.
struct WholeImageColorArgs {
  int32_t model;
  int32_t values[4];
};
WholeImageColorArgs WholeImageColorArgsOf(const ColorRec& color);

// Makes the recording call `id` on the document's history with the values (at most ten) as
// 32-bit integers.
void WholeImageRecord(CImageDocument* doc, DISPID id, std::initializer_list<int32_t> values);
// Records a palette as a script stages it: call `beginId` with the entry count, then the entry
// call (169) of each entry with its RGB colour and index.
void WholeImageRecordPalette(CImageDocument* doc, DISPID beginId, const PaletteRec* palette);

// On the area of a linked image the objects and the mask do not go into the whole image: the
// user is asked whether to go on (OK) when the record has either. True to go on.
bool AskLinkedImageLosses(CImageDocument* document);
