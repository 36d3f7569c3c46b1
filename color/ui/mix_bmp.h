// The mixing images' bitmap files: a reader of uncompressed 1-, 4-, 8- and 24-bit bitmap files
// (information or core header, rows bottom-up) into a new RGB image the caller frees, and a
// writer of an RGB image as a 24-bit file that replaces the old file only once it is whole.
#pragma once

struct ImageHeader;

// Error codes of the reader and the writer.
enum : int {
  BMP_OK = 0,
  BMP_UNSUPPORTED = 2,  // compressed, 16 or 32 bits, or rows top-down
  BMP_INVALID = 3,      // unreadable, truncated or inconsistent
  BMP_NO_FILE = 4,
  BMP_NO_MEMORY = 5,
};

inline constexpr int BMP_MAX_SIDE = 30000;

// On BMP_OK *out is the picture as an RGB image.
int BmpFileRead(const char* path, ImageHeader** out);
// Writes an RGB image; BMP_INVALID when the file cannot be written (the old one stays).
int BmpFileWrite(ImageHeader* image, const char* path);
