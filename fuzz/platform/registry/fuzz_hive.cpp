// Reads a hive file made of the input into a key tree, writes it out and reads it again.
#include <cstdint>
#include <string>

#include "platform/registry/hive_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  RegNode root;
  std::vector<RegOp> ops = HiveParse(text, "/folder/");
  for (const auto& op : ops) HiveApply(&root, op);
  RegNode again;
  for (const auto& op : HiveParse(HiveFormat(HiveDump(root)), "/folder/")) HiveApply(&again, op);
  HiveParse(HiveFormat(ops), "/folder/");
  return 0;
}
