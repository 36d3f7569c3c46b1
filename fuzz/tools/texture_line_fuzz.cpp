// Reads a texture whose parameter and step lines hold any bytes: each input line becomes a
// parameter line (first byte even) or a step line of one base texture, which is loaded and
// generated with the built-in generators. Every token must keep to its buffer, a load must give
// at most 12 parameters, and a generation must give a whole 24-bit bitmap or nothing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/memory/memory.h"
#include "fuzz/tools/fuzz_tools_env.h"
#include "platform/base/dib.h"
#include "tools/settings/fill_module.h"
#include "tools/settings/texture_library.h"

namespace {

int Quiet(const char*, UINT) { return 1; }

// The library file, in the process's own folder.
std::string Setup() {
  static FuzzToolsFolder folder;
  FillMessageSetHook(Quiet);
  return folder.path.empty() ? std::string() : folder.path + "textures.ini";
}

void CheckTokens(const std::string& line) {
  const char* cursor = line.c_str();
  char token[8];
  for (int i = 0; i < 64 && *cursor; ++i) {
    const char* before = cursor;
    const int present = TextureNextToken(&cursor, token, sizeof token);
    if (std::strlen(token) >= sizeof token || present != (token[0] != 0)) __builtin_trap();
    if (cursor < before || cursor > line.c_str() + line.size()) __builtin_trap();
    if (cursor == before && *cursor != ';') __builtin_trap();  // only a comment stops the cursor
    if (*cursor == ';') break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = Setup();
  if (file.empty() || size > 4096) return 0;
  std::string text = "[Libraries]\nName=Standard\n[Standard]\nTexture0=T\nBase0=T\n[Standard:T]\n";
  int params = 0, steps = 0;
  std::string line;
  for (size_t i = 0; i <= size; ++i) {
    if (i < size && data[i] != '\n' && data[i] != '\r' && data[i] != 0) {
      line += char(data[i]);
      continue;
    }
    if (!line.empty()) {
      CheckTokens(line);
      const bool param = (uint8_t(line[0]) & 1) == 0;
      text += (param ? "Param" + std::to_string(params++) : "Step" + std::to_string(steps++)) +
              "=" + line.substr(1) + "\n";
    }
    line.clear();
  }
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  if (!TextureLibrariesOpen(file.c_str(), (file + ".user").c_str(), "/nonexistent/"))
    return 0;
  TextureSelection selection{};
  std::strcpy(selection.base, "T");
  TextureParam described[TEXTURE_MAX_PARAMS];
  if (TextureLoadParams(&selection, 1, described)) {
    if (selection.paramCount > TEXTURE_MAX_PARAMS) __builtin_trap();
    for (int i = 0; i < selection.paramCount; ++i)
      if (described[i].valueCount < 0 || described[i].valueCount > 4) __builtin_trap();
  } else if (selection.paramCount != 0) {
    __builtin_trap();
  }
  if (void* dib = TextureGenerate(&selection, 9, 7)) {
    DibLayout layout;
    if (!DibCheckPacked(dib, MemSize(dib), DIB_RGB_COLORS, &layout) || layout.bits != 24 ||
        layout.width != 9 || layout.height != 7)
      __builtin_trap();
    MemFree(dib);
  }
  return 0;
}
