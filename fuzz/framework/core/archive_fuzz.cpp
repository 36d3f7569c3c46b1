// Loads archive data of every kind the archive reads: each step's first byte picks a string,
// a count, an object tree, an array of objects or a raw block. Loading may only end in an
// archive exception, never read past the data, leak or crash.
#include <cstdint>
#include <cstring>
#include <memory>

#include "framework/core/archive.h"
#include "framework/core/array.h"
#include "framework/core/list.h"
#include "framework/core/mem_file.h"

namespace {

class CFuzzLeaf : public CFwObject {
  DECLARE_SERIAL(CFuzzLeaf)
 public:
  uint16_t flags = 0;
  double weight = 0;
  CStringArray words;
  void Serialize(CArchive& ar) override {
    ar >> flags >> weight;
    words.Serialize(ar);
  }
};
IMPLEMENT_SERIAL(CFuzzLeaf, CFwObject, 1)

class CFuzzNode : public CFwObject {
  DECLARE_SERIAL(CFuzzNode)
 public:
  CString name;
  int32_t value = 0;
  CTypedPtrArray<CObArray, CFuzzNode*> children;
  CFuzzLeaf* leaf = nullptr;
  CStringList texts;
  ~CFuzzNode() override {
    for (INT_PTR i = 0; i < children.GetSize(); ++i) delete children[i];
    delete leaf;
  }
  void Serialize(CArchive& ar) override {
    ar >> name >> value;
    children.Serialize(ar);
    ar >> leaf;
    texts.Serialize(ar);
  }
};
IMPLEMENT_SERIAL(CFuzzNode, CFwObject, 1)

struct CLeafArray : CTypedPtrArray<CObArray, CFuzzLeaf*> {
  ~CLeafArray() override {
    for (INT_PTR i = 0; i < GetSize(); ++i) delete GetAt(i);
  }
};

void LoadSteps(CArchive& ar) {
  while (ar.GetBytesLeft() > 0) {
    uint8_t step;
    ar >> step;
    switch (step % 5) {
      case 0: {
        CString text;
        ar >> text;
        break;
      }
      case 1:
        ar.ReadCount();
        break;
      case 2:
        delete static_cast<CFuzzNode*>(ar.ReadObject(RUNTIME_CLASS(CFuzzNode)));
        break;
      case 3: {
        CLeafArray leaves;
        leaves.Serialize(ar);
        break;
      }
      default: {
        uint8_t block[300];
        ar.Read(block, step);
        break;
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The data in a block of exactly its size, so that any read past it is an address error.
  std::unique_ptr<BYTE[]> exact(new BYTE[size ? size : 1]);
  if (size) std::memcpy(exact.get(), data, size);
  CMemFile file(exact.get(), static_cast<UINT>(size));
  CArchive ar(&file, CArchive::load, 64);
  try {
    LoadSteps(ar);
  } catch (const CArchiveException&) {
  }
  return 0;
}
