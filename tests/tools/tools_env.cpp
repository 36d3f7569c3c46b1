/*
 * Gives the tools' tests a private temporary folder for settings, cache and scratch files, and a
 * known global state for each case. The process-wide environment creates the folders and starts
 * the resource module and the raster engine once, and removes the folder at the end. The fixture
 * empties the folders before each case and routes frame errors and warnings into two shared lists
 * that the cases read.
 */
#include "tests/tools/tools_env.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/install.h"
#include "foundation/res_module.h"
#include "foundation/shell_services.h"
#include "platform/kernel/files.h"
#include "raster/kernels/engine.h"
#include "tools/brush_presets.h"
#include "tools/tool_state.h"

namespace fs = std::filesystem;

namespace {

std::string g_base, g_config, g_scratch;
std::vector<std::string> g_errors, g_warnings;

class ToolsEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char base[] = "/tmp/limner-tools-XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    g_base = base;
    setenv("XDG_CONFIG_HOME", (g_base + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (g_base + "/cache").c_str(), 1);
    g_config = g_base + "/config/limner/";
    g_scratch = g_base + "/scratch/";
    fs::create_directories(g_config);
    fs::create_directories(g_scratch);
    InstForget();
    ASSERT_NE(ResLoadModule(RES_MODULE_NAME), 0u);
    ASSERT_EQ(ImgEngineStart(), 1);
  }
  void TearDown() override {
    ImgEngineStop();
    std::error_code ignored;
    fs::remove_all(g_base, ignored);
  }
};

// Registered during static initialisation, before the tests run; gtest owns and deletes the
// object.
const testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new ToolsEnvironment);

LRESULT Error(LPCSTR text) {
  g_errors.push_back(text);
  return 0;
}
LRESULT Warning(LPCSTR text) {
  g_warnings.push_back(text);
  return 0;
}

// A missing folder yields an empty iteration, and the folder itself is kept.
void EmptyFolder(const std::string& folder) {
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored)) fs::remove_all(entry, ignored);
}

}  // namespace

const std::string& ToolsConfigFolder() { return g_config; }
const std::string& ToolsScratchFolder() { return g_scratch; }

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are written before the
  // caller goes on.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string>& ToolsTest::Errors() { return g_errors; }
std::vector<std::string>& ToolsTest::Warnings() { return g_warnings; }

void ToolsTest::SetUp() {
  EmptyFolder(g_config);
  EmptyFolder(g_scratch);
  Errors().clear();
  Warnings().clear();
  ShellSetFrameError(Error);
  ShellSetServices(nullptr, Warning);
  // The images are freed before the state is overwritten, since the assignment would lose the only
  // pointers to them.
  ToolStateFreeImages(&g_toolState);
  g_toolState = ToolState{};
  g_currentToolId = 0;
  BrushFamilySetFilePath(nullptr);
}

void ToolsTest::TearDown() {
  FileSetWriteLimit(-1);
  ToolStateFreeImages(&g_toolState);
  ShellSetFrameError(nullptr);
  ShellSetServices(nullptr, nullptr);
}
