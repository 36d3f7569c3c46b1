// Undo records of the document's list of objects: the whole list (its order, and copies of the
// objects that were selected), the objects a command removed, and the objects a command added
// from a record of its own. Objects are found again by their ids. Each record owns the records
// it holds nodes in, and the nodes while they are there. GUI thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "document/commands/node_flags_undo.h"
#include "document/commands/undo_record.h"
#include "raster/rect.h"

struct DocRecord;
struct ObjectNode;

// The list as it was: every id in order and a copy of every selected object. Each toggle makes
// the document's list follow the kept order, the objects that do not fit it going to the kept
// record and the kept ones the order names coming back, so one record undoes and redoes.
class CObjectListUndo : public CUndoRecord {
  DECLARE_DYNAMIC(CObjectListUndo)
 public:
  using CUndoRecord::CUndoRecord;
  ~CObjectListUndo() override;

  // False (reported, nothing kept) when a copy cannot be made.
  bool Save() override;
  // False for state 0, or when the order names an object that neither side can give.
  bool Restore(int fromState) override;

  DocRecord* keptRecord = nullptr;  // copies of the objects of the other side
  std::vector<int32_t> selectedIds;
  std::vector<int32_t> orderIds;  // -1: the object at this place goes to the kept record
  int32_t noRefresh = 0;          // set by the maker: no view refresh
  RectL selectionBounds = {0, 0, -1, 0};
  // The selection and editable objects of the other side, which a command that adds an object
  // changes beside the list.
  std::vector<NodeFlagEntry> flags;
};

// The objects a command took out of the list, held with the place each came from; the undo
// puts each back at its place and a redo takes them out again, as often as the user goes back
// and forth.
class CRestoreObjectsUndo : public CUndoRecord {
  DECLARE_DYNAMIC(CRestoreObjectsUndo)
 public:
  // Takes the holder (a zero-filled record; may be null).
  CRestoreObjectsUndo(CImageDocument* document, const char* description, UINT descriptionId,
                      DocRecord* holder);
  ~CRestoreObjectsUndo() override;

  // Takes the node out of the document's list into the holder, noting its place; false when
  // the list lacks it.
  bool Take(ObjectNode* node);
  // Undo brings the objects back (message 2075 and false without holder), redo takes them out
  // again (message 2075 and false when one is gone).
  bool Restore(int fromState) override;

  DocRecord* holder;
  RectL area = {0, 0, -1, 0};

 private:
  bool TakeAgain();

  std::vector<int32_t> m_places;  // of the holder's nodes, in the order they were taken
  std::vector<int32_t> m_restoredIds;
  bool m_restored = false;
};

// Objects a command added from a record of its own: their ids, kept at Save, are moved out of
// the document into the holder and back at each toggle. The holder becomes the record's once
// Save kept the ids; before that it stays the maker's.
class CObjectTransferUndo : public CUndoRecord {
  DECLARE_DYNAMIC(CObjectTransferUndo)
 public:
  // `bounds` is the area to redraw.
  CObjectTransferUndo(CImageDocument* document, const char* description, UINT descriptionId,
                      DocRecord* holder, const RectL& bounds);
  ~CObjectTransferUndo() override;

  // The ids of the holder's objects, in order, and the document's selection and editable
  // objects, which the undo gives back; false when the holder holds none.
  bool Save() override;
  // Message 2075 and false when an object cannot be found on the side it should be on.
  bool Restore(int fromState) override;

  DocRecord* holder;
  std::vector<int32_t> ids;
  std::vector<NodeFlagEntry> flags;  // of the other side
  RectL bounds;

 private:
  bool m_ownsHolder = false;
};

// Message 2075, shown while the record is idle: objects to move back cannot be found.
void ObjectsNotFound(const DocRecord* record);
