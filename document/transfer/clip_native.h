// The program's own format for objects on the clipboard, offered beside the picture so that
// another running copy of the program pastes the objects themselves, masks and all: the bytes of
// a native-format file of the objects above a record's base. The format is registered at
// start-up under the name of string 125; while it is 0 it is neither offered nor read.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/types.h"

class IDataObject;
struct DocRecord;

extern UINT g_clipFormat125;

// The native-format file of the objects above the record's base node (with the record's tone
// curves); false when there are none or they cannot be written.
bool ClipWriteNativeObjects(DocRecord* record, std::vector<uint8_t>* bytes);
// The objects of the data's g_clipFormat125 bytes as a new record: over a 2 x 2 base of the
// paper colour, or with `whole` over a base of their bounds filled with it, paletted objects
// showing the record's palette where theirs holds its colours; null when the data offers none
// or its bytes do not read.
DocRecord* PasteReadNative(const IDataObject& data, int whole);
