// The commands that replace the current paths as a whole: paths traced from the mask, the
// current path deleted (with its file, when the user agrees) and the paths filled into the
// mask. Each keeps its own undo record in place of the base's. GUI thread only.
#pragma once
#include <cstdint>

#include "document/commands/path_command.h"
#include "foundation/memory/mem_helpers.h"
#include "geometry/geo_types.h"
#include "raster/rect.h"

struct DrawContext;

// The current collection rebuilt from the mask's outline, each polygon fitted into curves.
class CPathCommand293 : public CPathCommand {
  DECLARE_DYNAMIC(CPathCommand293)
 public:
  explicit CPathCommand293(CImageDocument* document, int32_t first = 1, int32_t second = 5);
  ~CPathCommand293() override;

  // The two values from the path dialog (12208, its numbers form); false when cancelled.
  bool AskParameters() override;
  // False without a mask or a current collection, or without undo record.
  bool Prepare() override;
  // The outline traced, then the paths replaced by it; 0 when the trace failed (reported)
  // or the values lie outside 1 to 10, the paths then as they were.
  int Do() override;
  void Done(int result) override;
  // 293 with the two values.
  void Commit() override;

  int32_t first, second;
  PolyList* outline = nullptr;
  GeoRect before = {0, 0, -1, 0};

 protected:
  CUndoRecord* MakeUndo() override;
};

// Deletes the current collection (and its file when asked) and puts an empty one of the
// default name at the head of the list in its place.
class CPathCommand289 : public CPathCommand {
  DECLARE_DYNAMIC(CPathCommand289)
 public:
  explicit CPathCommand289(CImageDocument* document, int32_t deleteFile = 0);

  // The document may be edited and its current collection has a first path with nodes.
  static bool CanRun(CImageDocument* document);
  // A collection with a file of its own asks (1344) whether the file goes too; cancel stops.
  bool AskParameters() override;
  bool Prepare() override;
  // The file goes only when the user said so: a flag that came from a script is asked first.
  int Do() override;
  void Done(int result) override;
  // 289 with the delete-file flag.
  void Commit() override;

  int32_t deleteFile;
  bool confirmed = false;
  GeoRect before = {0, 0, -1, 0};

 protected:
  CUndoRecord* MakeUndo() override;
};

// Fills the current paths into the mask by the mask mode, antialiased when asked; the whole
// mask is kept for the undo.
class CPathRenderCommand : public CPathCommand {
  DECLARE_DYNAMIC(CPathRenderCommand)
 public:
  explicit CPathRenderCommand(CImageDocument* document, int32_t antiAlias = 0);
  ~CPathRenderCommand() override;

  // The antialiasing flag from the path dialog (12208, its check box form); false when
  // cancelled.
  bool AskParameters() override;
  // False without a current collection, or when the mask or a drawing context cannot be
  // made (reported).
  bool Prepare() override;
  int Do() override;
  void Done(int result) override;
  // 294 with the antialiasing flag.
  void Commit() override;

  int32_t combineOp = 0;
  GeoRect bounds = {0, 0, -1, 0};
  RectL maskBefore = {0, -1, -1, 0};
  DrawContext* ctx = nullptr;
  int32_t antiAlias;

 protected:
  CUndoRecord* MakeUndo() override;
};
