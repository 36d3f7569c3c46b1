// The read-only memory file over the bytes of a built-in layout resource. The bytes belong to
// the resource module: the file never grows, reallocates or frees them.
#pragma once
#include "framework/core/mem_file.h"

class CResourceMemFile : public CMemFile {
  DECLARE_DYNAMIC(CResourceMemFile)
 public:
  CResourceMemFile() : CMemFile(1024) {}

  // Finds resource `id` of `type` in `module` and reads from its bytes; false when it is
  // missing or empty.
  bool AttachResource(HMODULE module, UINT id, UINT type);
  void SetFilePath(const char* path) override { m_strFileName = path; }

  HGLOBAL m_hResource = 0;

 protected:
  BYTE* Alloc(SIZE_T) override { return nullptr; }
  BYTE* Realloc(BYTE*, SIZE_T) override { return nullptr; }
  BYTE* Memcpy(BYTE*, const BYTE*, SIZE_T) override { return nullptr; }
  void Free(BYTE*) override {}
  void GrowFile(SIZE_T) override {}
};
