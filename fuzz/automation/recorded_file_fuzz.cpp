// Loads any bytes as a recorded-command file into a command history: loading may only end in
// an archive or memory exception with the history as it was, never read past the data, leak or
// crash. What loads is shown as script lines and written back.
#include <cstdint>
#include <new>

#include "automation/auto_methods.h"
#include "automation/command_history.h"
#include "automation/script_header.h"
#include "framework/core/archive.h"
#include "framework/core/mem_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CCommandHistory history(AutoMethodTypeInfo(), SCRIPT_NAME);
  CMemFile file(const_cast<uint8_t*>(data), UINT(size));
  try {
    CArchive ar(&file, CArchive::load);
    history.Serialize(ar);
  } catch (CException&) {
    return 0;
  } catch (std::bad_alloc&) {
    return 0;
  }
  for (POSITION pos = history.GetList().GetHeadPosition(); pos;)
    (void)history.GetList().GetNext(pos)->FormatText();
  CMemFile out;
  try {
    CArchive ar(&out, CArchive::store);
    history.Serialize(ar);
    ar.Close();
  } catch (CException&) {
  }
  return 0;
}
