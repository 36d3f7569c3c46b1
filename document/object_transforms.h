// The step that puts copies of objects on top of a record's list as the selected ones.
#pragma once

struct DocRecord;

// Before transforming copies: the copies in `temp` become the selected objects on top of
// `record` (copied groups taking their first copy's id), the nodes of `temp` moved over (and
// `temp` freed with `freeTemp`), the topmost editable object the only editable one. 0 when
// nothing is selected in `record`.
int DocAddNodesSelected(DocRecord* record, DocRecord* temp, int freeTemp);
