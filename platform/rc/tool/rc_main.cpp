// limner-rc: compiles a resource script and what it includes into a resource module.
//   limner-rc SCRIPT -o MODULE [-d DEPFILE]
// The dependency file lists every file read, for the build to know when to run again.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/rc/module_writer.h"
#include "platform/rc/script.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: limner-rc SCRIPT -o MODULE [-d DEPFILE]\n");
  return 2;
}

// Make-style escaping of a path in a dependency line.
std::string DepEscape(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '\\') out.push_back('\\');
    if (c == '$') out.push_back('$');
    out.push_back(c);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string script, output, depfile;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
      output = argv[++i];
    } else if (std::strcmp(argv[i], "-d") == 0 && i + 1 < argc) {
      depfile = argv[++i];
    } else if (argv[i][0] != '-' && script.empty()) {
      script = argv[i];
    } else {
      return Usage();
    }
  }
  if (script.empty() || output.empty()) return Usage();

  RcScript parsed;
  std::vector<uint8_t> module;
  std::string error;
  if (!RcParseFile(script, &parsed, &error) || !RcBuildModule(parsed, &module, &error) ||
      !RcWriteFile(output, module, &error)) {
    std::fprintf(stderr, "limner-rc: %s\n", error.c_str());
    return 1;
  }
  if (!depfile.empty()) {
    std::string text = DepEscape(output) + ":";
    for (const std::string& f : parsed.files) text += " " + DepEscape(f);
    text += "\n";
    if (!RcWriteFile(depfile, std::vector<uint8_t>(text.begin(), text.end()), &error)) {
      std::fprintf(stderr, "limner-rc: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
