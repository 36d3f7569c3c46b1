// The selected and editable flags of a document's objects, kept by id for the undo records
// whose commands change them beside the list itself (a new object made the only editable and
// selected one), and given back to the objects that are still there.
#pragma once
#include <cstdint>
#include <vector>

#include "raster/rect.h"

struct DocRecord;

struct NodeFlagEntry {
  int32_t id, selected, editable;
};

// The flags of every object of the record's list, the base included.
std::vector<NodeFlagEntry> NodeFlagsOf(const DocRecord* record);
// Each object of the list that `kept` names takes its flags again; `area` grows by the rect of
// every object whose flags changed.
void NodeFlagsApply(DocRecord* record, const std::vector<NodeFlagEntry>& kept, RectL* area);
