// Hive files as text, one change a line, applied in order:
//   [Key\Path]             makes the key; the values below belong to it
//   [-Key\Path]            deletes the key with everything under it
//   @="text"  "name"="text"  "name"=dword:0000000a  "name"=-   sets or deletes a value
//   "name"=folder:         a text value: the folder of the hive file, ending in '/'
// Texts escape '"' and '\' with '\' and control bytes as \n, \r, \t or \xHH; lines starting
// with ';' are comments. Lines that cannot be read are skipped.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/types.h"

struct RegValue {
  std::string name;  // empty: the default value
  DWORD type;        // REG_SZ or REG_DWORD
  std::string data;  // the text without terminator, or 4 little-endian bytes
};

struct RegNode {
  std::string name;
  std::vector<RegValue> values;
  std::vector<std::unique_ptr<RegNode>> subkeys;
};

enum RegOpKind { REGOP_KEY, REGOP_DELETE_KEY, REGOP_VALUE, REGOP_DELETE_VALUE };

struct RegOp {
  RegOpKind kind;
  std::string path;  // key names joined by '\', empty for the hive's root
  RegValue value;    // REGOP_VALUE; the name alone for REGOP_DELETE_VALUE
};

// `folder` is what folder: values become.
std::vector<RegOp> HiveParse(std::string_view text, const std::string& folder);
std::string HiveFormat(const std::vector<RegOp>& ops);

// The key names of a path; false when a name is empty or longer than 255 bytes.
bool HiveSplitPath(std::string_view path, std::vector<std::string>& names);
bool HiveNameEqual(std::string_view a, std::string_view b);
// Whether `path` is `root` or lies below it.
bool HivePathWithin(std::string_view path, std::string_view root);

RegNode* HiveFind(RegNode* root, const std::vector<std::string>& names);
RegNode* HiveMake(RegNode* root, const std::vector<std::string>& names, bool* made = nullptr);
RegValue* HiveFindValue(RegNode* node, std::string_view name);
void HiveApply(RegNode* root, const RegOp& op);
// The changes that make the tree from an empty hive.
std::vector<RegOp> HiveDump(const RegNode& root);
