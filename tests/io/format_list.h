// The lines of a filter list file (under the section "Limner") that name format modules of a
// filter folder: one list key line for each format and its section.
#pragma once
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// One format section: its list key line is added by IoListLines.
struct IoFormatLine {
  std::string section;
  std::string module;  // file name in the filter folder
  int index;
  int formatId;
  uint32_t flags;
  std::string patterns = "*.PRB";
  std::string family = "Limner";
  bool hidden = false;
};

inline std::vector<std::string> IoListLines(const std::vector<IoFormatLine>& formats) {
  std::vector<std::string> lines = {"[Limner]"};
  for (size_t i = 0; i < formats.size(); ++i) {
    const IoFormatLine& f = formats[i];
    lines.push_back(std::string(f.hidden ? "Off" : "") + "Filter" + std::to_string(i + 1) + "=" +
                    f.section + "," + f.module);
  }
  for (const IoFormatLine& f : formats) {
    std::ostringstream flags;
    flags << "0x" << std::hex << f.flags;
    lines.insert(lines.end(), {"", "[" + f.section + "]", "Family=" + f.family,
                               "Index=" + std::to_string(f.index), "OpenName=" + f.section,
                               "Info1=", "Info2=", "Info3=", "Info4=", "OpenPatterns=" + f.patterns,
                               "FormatId=" + std::to_string(f.formatId), "Flags=" + flags.str(),
                               "Extra=0", "Options=0"});
  }
  return lines;
}
