/*
 * Attaches a memory file directly to a module resource's bytes, without copying them, so the
 * archive code can read a built-in layout like a file.
 */
#include "ui/frame/layout/resource_mem_file.h"

#include "platform/resource/resource.h"

IMPLEMENT_DYNAMIC(CResourceMemFile, CMemFile)

bool CResourceMemFile::AttachResource(HMODULE module, UINT id, UINT type) {
  if (module == 0) return false;
  const HRSRC found = FindResourceA(module, id, type);
  if (found == 0) return false;
  const DWORD size = SizeofResource(module, found);
  m_hResource = LoadResource(module, found);
  const void* bytes = m_hResource ? LockResource(m_hResource) : nullptr;
  // An empty resource counts as missing, so success means there are bytes to read.
  if (bytes == nullptr || size == 0) return false;
  Attach(static_cast<BYTE*>(const_cast<void*>(bytes)), size, 0);
  return true;
}
