// The commands of the floating selection and the pending paste: merging the floating object
// into the image, floating the selection (or stamping a floating object) and moving it, placing
// a pasted object inside the selection and moving it there; with the undo record of a paste
// move. Each records itself (dispatch ids 107, 114 and 189; placing records nothing). Made with
// new on a document; see CCommand for who owns them. GUI thread only.
#pragma once
#include <cstdint>

#include "document/commands/command.h"
#include "document/commands/undo_record.h"
#include "platform/ole/dispatch.h"
#include "raster/rect.h"

struct ObjectNode;

inline constexpr DISPID AUTO_ID_MERGE_FLOATING = 107;
inline constexpr DISPID AUTO_ID_FLOAT_SELECTION = 114;
inline constexpr DISPID AUTO_ID_MOVE_PASTE = 189;

// Merges the floating object into the editable objects below it, undoably (a one-shot record
// that gives the floating object back).
class CMergeFloatingCommand : public CDocCommand {
  DECLARE_DYNAMIC(CMergeFloatingCommand)
 public:
  using CDocCommand::CDocCommand;
  bool IsEnabled() override;
  void Commit() override;
  int Do() override;
  void Done(int result) override;
};

// Lifts the selection into a floating object (a copy, or cut out of the image), or stamps the
// floating object there is into the image, and puts it at (x, y): the floating object's
// lower-left corner, or, for one it lifts, the masked area's, the object keeping its place in
// the area (in object mode it may hold only the editable objects' part of it).
class CFloatSelectionCommand : public CDocCommand {
  DECLARE_DYNAMIC(CFloatSelectionCommand)
 public:
  explicit CFloatSelectionCommand(CImageDocument* document, UINT undoTextId = 0);
  bool IsEnabled() override;
  void ApplyArguments() override;
  // Recorded with the top of the area from the top of the image.
  void Commit() override;
  int Do() override;
  void Done(int result) override;

  int32_t copy = 0;
  int32_t x = 0;
  int32_t y = 0;
  UINT undoTextId;
  RectL pasteRect = {0, 0, -1, 0};  // the pending paste's rect, when it was dropped
  int32_t pasteSaved = 0;
};

// Places the node (taken over) centred on the selection as the document's pending paste.
class CPlacePasteCommand : public CDocCommand {
  DECLARE_DYNAMIC(CPlacePasteCommand)
 public:
  using CDocCommand::CDocCommand;
  ~CPlacePasteCommand() override;
  int Do() override;

  ObjectNode* node = nullptr;
};

// Moves the pending paste inside the selection, at least one column and one row staying inside.
class CMovePasteCommand : public CDocCommand {
  DECLARE_DYNAMIC(CMovePasteCommand)
 public:
  using CDocCommand::CDocCommand;
  void ApplyArguments() override;
  void Commit() override;
  int Do() override;
  void Done(int result) override;

  RectL oldRect = {0, 0, -1, 0};
  int32_t dx = 0;
  int32_t dy = 0;
};

// A move of the pending paste, undone by the move back (a move command run uncommitted).
class CPasteMoveUndo : public CUndoRecord {
  DECLARE_DYNAMIC(CPasteMoveUndo)
 public:
  CPasteMoveUndo(CImageDocument* document, const char* description, UINT descriptionId,
                 int32_t dx, int32_t dy);
  bool Restore(int fromState) override;

  int32_t dx;
  int32_t dy;
};

// The document can be edited now and its record has a mask.
bool CanEditMask(CImageDocument* document);
