// The record's display and iteration state (the record of doc_types.h, included here): the
// coverage switch, the edit-target iteration of the objects an edit applies to, the node last
// made not editable and the object modes saved while the mask or a channel is edited as an
// image. One per record, made with it and freed by DocFree.
#pragma once
#include "document/doc_types.h"

// Sets edit and display mode 2, makes the state (0 when out of memory, reported) and the
// coverage of the whole record; 1.
int DocDisplayStateCreate(DocRecord* record);
void DocDisplayStateFree(DocRecord* record);
