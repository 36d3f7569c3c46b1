// The commands that change the record's current path collection: their base, which records the
// whole current path for scripts (once the change is made), keeps a copy of the collection for
// the undo and brings the current node and the panels up to date; adding a node; dragging the
// selected nodes; and putting a given path in place of the current collection (what a played
// script's path becomes). The
// current collection belongs to the record; a command never owns it. GUI thread only.
#pragma once
#include <cstdint>

#include "document/commands/command.h"
#include "geometry/geo_types.h"
#include "geometry/paths/edit_state.h"

class CPathCollection;
struct DocRecord;
class CPathPoints;

class CPathCommand : public CCommand {
  DECLARE_DYNAMIC(CPathCommand)
 public:
  CPathCommand(CImageDocument* document, UINT undoTextId);

  // The current collection joined into one path: 286, 287 for every node, 288, then the
  // base commit. The run commits before the change: the calls wait for Done and record the
  // path the change made. Nothing is recorded for a collection without nodes.
  void Commit() override;
  // Runs Do, records the path a waiting commit left to it, then Done.
  int Execute() override;
  // A copy of the current collection for the undo; true without undo record when the
  // command keeps no undo data, false when the record cannot be made.
  bool BeginChange() override;
  // The panels hear of a changed collection; the current node becomes the last node of the
  // first used path (-1 for none).
  void Done(int result) override;

  UINT undoTextId;

 protected:
  CPathCollection* Paths() const;
  // The record BeginChange makes: a copy of the current collection.
  virtual CUndoRecord* MakeUndo();

 private:
  void RecordPath();
  bool m_changed = false;      // Do has run
  bool m_commitLater = false;  // the run's commit waits for the change
};

// Adds a node on the first used path: with an index, the node there and the one before it
// move to (x, y); else appended, or inserted after the current node.
class CPathAppendCommand : public CPathCommand {
  DECLARE_DYNAMIC(CPathAppendCommand)
 public:
  CPathAppendCommand(CImageDocument* document, int32_t x, int32_t y, int32_t append,
                     int32_t index = -1);
  // 0 without a current collection or a used path, or when the path cannot grow.
  int Do() override;
  void Done(int result) override;

  int32_t x, y;
  int32_t append;
  int32_t index;
};

// Drags the selected nodes (or the hit point of a curve) of every path of the current
// collection by (dx, dy), from the paths as they are, elastically when asked; the tool's
// callbacks draw the marks. The undo keeps the collection as the base does: a drag back would
// not give a curve or an elastic drag back exactly.
class CPathCommand7939 : public CPathCommand {
  DECLARE_DYNAMIC(CPathCommand7939)
 public:
  CPathCommand7939(CImageDocument* document, const PathEditCallbacks* callbacks, int32_t dx,
                   int32_t dy, int32_t elastic = 0);
  // 0 without a current collection.
  int Do() override;
  // The union of the bounds before and after is redrawn.
  void Done(int result) override;

  int32_t dx, dy;
  int32_t elastic;
  const PathEditCallbacks* callbacks;
  GeoRect before = {0, 0, -1, 0};
};

// Puts a path in place of the current collection: the current one is deleted, a new one of
// the default name takes the path (copied), split at its subpath starts, and becomes current at
// the head of the list. Keeps no undo data. The path stays the caller's and is let go in Done.
class CPathCopyCommand : public CPathCommand {
  DECLARE_DYNAMIC(CPathCopyCommand)
 public:
  CPathCopyCommand(CImageDocument* document, CPathPoints* path);
  // The path's points from script coordinates into image coordinates.
  void ApplyArguments() override;
  // 0 without path or when memory runs out (reported).
  int Do() override;
  void Done(int result) override;

  CPathPoints* path;
  CPathCollection* made = nullptr;
};

// A new empty collection of the default name at the head of the record's list, made current;
// null when memory runs out (told).
CPathCollection* PathsAddEmpty(DocRecord* record);
// The record's current collection; when it has none, a new empty one, the panels told (what
// the path tool does once it is picked). Null without a list of collections, or when memory
// runs out (told).
CPathCollection* PathsCurrentOrMade(CImageDocument* document);
