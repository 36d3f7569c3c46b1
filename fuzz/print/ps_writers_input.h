// A PostScript stream written by the writers from any job flags, path, fill, pen and image
// bytes, and the check that its strings are closed and escaped and no comment spans two lines.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The page's stream as a printer takes it (no prolog).
std::string PsWritersStream(const uint8_t* data, size_t size);
bool PsStreamWellFormed(const std::string& text);
