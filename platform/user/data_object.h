// A data object: what a paste or a drop reads, the formats its source offers and the data of
// each. The data stays the object's and is valid while the object lives.
#pragma once
#include "platform/base/types.h"

class IDataObject {
 public:
  virtual bool Offers(UINT format) const = 0;
  // The data of the format (a device bitmap for CF_BITMAP, else a movable global block), or 0.
  virtual HANDLE Get(UINT format) const = 0;

 protected:
  ~IDataObject() = default;
};
