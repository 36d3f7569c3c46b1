// The record's display and iteration state: the coverage switch, the edit-target iteration of
// the objects an edit applies to, the node last made not editable and the object modes saved
// while the mask or a channel is edited as an image. One per record, made with it and freed
// by DocFree.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "raster/rect.h"

struct DocRecord;
struct ObjectNode;

struct DocDisplayState {
  int32_t coverageOff;  // editable objects carry no coverage records
  DocRecord* record;
  ObjectNode* iterNode;
  RectL iterArea;
  POINT savedImageOrigin;
  POINT savedDeviceOrigin;
  ObjectNode* currentObject;  // the node last made not editable, else the base node
  int32_t savedObjectModes;
};

// Sets edit and display mode 2, makes the state (0 when out of memory, reported) and the
// coverage of the whole record; 1.
int DocDisplayStateCreate(DocRecord* record);
void DocDisplayStateFree(DocRecord* record);
