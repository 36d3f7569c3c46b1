// Copies of the selected objects of a record: into a new record, or into the record's spare
// list. The caller owns the new record (DocFree).
#pragma once

struct DocRecord;

// A new record without base node, display state or document holding a copy of every selected
// object in list order, each named anew: with their ids (`keepIds`) or new ones. Null when
// nothing is selected or a copy fails.
DocRecord* DocCopySelectedObjects(DocRecord* record);
DocRecord* DocCopySelectedObjectsEx(DocRecord* record, int keepIds);
// A duplicate of every selected node goes to the spare list (fitted to its mask in object
// mode); 0 when nothing is selected or a duplicate fails.
int DocDuplicateSelectedInPlace(DocRecord* record);
