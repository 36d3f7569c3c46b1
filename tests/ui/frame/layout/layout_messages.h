// The layout store's messages and the program's name, as a resource script's string table.
#pragma once

inline constexpr char LAYOUT_STORE_MESSAGES[] = R"(
strings {
  10100 "Limner"
  21778 "open %1"
  21779 "bad %1"
  21780 "read-only %1"
  21781 "version %1"
  21782 "; load"
  21783 "; loaded"
  21784 "; store"
  21785 "Loading"
  21786 "Saving"
  21787 "file %1"
}
)";
