// The three-frame GIF of the frame preview's cases: frames of their own colours, each with a
// white box at its own place, written by ImageMagick.
#pragma once
#include <string>
#include <vector>

#include "tests/tool_run.h"

// True when the GIF was written at `path`.
inline bool WriteThreeFrameGif(const std::string& path, int width, int height) {
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  std::vector<std::string> args = {"convert", "-delay", "10"};
  const char* colours[] = {"#c02040", "#20c040", "#2040c0"};
  for (int k = 0; k < 3; ++k) {
    const int x = 20 + 70 * k;
    args.insert(args.end(), {"(", "-size", size, std::string("xc:") + colours[k], "-fill", "white",
                             "-draw",
                             "rectangle " + std::to_string(x) + ",40 " + std::to_string(x + 50) + ",140",
                             ")"});
  }
  args.push_back(path);
  return RunTool(args) == 0;
}
