// Where a command that brings something in puts it by default: the middle of what the document's
// active view shows.
#pragma once
#include "platform/base/types.h"

struct DocRecord;

// The centre of the record's active view's client area in image coordinates; without a view the
// image's centre.
POINT ViewClientCentre(const DocRecord* record);
