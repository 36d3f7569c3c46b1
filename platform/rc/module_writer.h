// Lays compiled resources out as a resource module file and writes it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rc/script.h"

// The module bytes for the script's resources (directory sorted by type and id); false with
// a message when the module would not fit the 32-bit offsets.
bool RcBuildModule(const RcScript& script, std::vector<uint8_t>* out, std::string* error);

// Writes `bytes` to a new file beside `path` and renames it over `path`, so a failed write
// leaves an older module as it was.
bool RcWriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);
