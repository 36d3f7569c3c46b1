// The texture and the displacement over a file whose format module reads it without handing
// over a picture: message 2023 with the file's path, and the name cleared.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "effects/image_file_effects.h"
#include "foundation/install.h"
#include "foundation/res_string.h"
#include "io/filter/filter_list.h"
#include "io/import/filter_layer.h"
#include "tests/effects/effect_fixture.h"
#include "tests/foundation/install_folder.h"
#include "tests/io/format_list.h"

namespace fx_test {
namespace {

namespace fs = std::filesystem;

// For its scope, the filter layer over the no-picture module alone (files *.NOP), in an
// installation of its own under `base`, with the settings folder there too.
class NoPictureLayer {
 public:
  explicit NoPictureLayer(const fs::path& base) {
    const fs::path install = base / "install", filters = install / "filters";
    const fs::path module = LIMNER_NO_PICTURE_MODULE;
    fs::create_directories(filters);
    fs::create_symlink(module, filters / module.filename());
    std::ofstream(install / INST_SETTINGS_FILE) << "[Limner]\nFilterFolder=filters\nProgramFolder=.\n";
    std::string list;
    for (const std::string& line :
         IoListLines({{"NoPicture", module.filename().string(), 0, 1008, 0x5090, "*.NOP"}})) {
      list += line + "\r\n";
    }
    std::ofstream(install / FLT_LIST_FILE, std::ios::binary) << list;
    FilterLayerExit();  // the fixture's start
    installation_.emplace(install.string() + "/", (base / "config").string());
    started_ = installation_->pointed() && FilterLayerInit(nullptr) == 1;
  }
  ~NoPictureLayer() {
    if (started_) FilterLayerExit();
    installation_.reset();
    FilterLayerInit(nullptr);  // the fixture's again
  }
  NoPictureLayer(const NoPictureLayer&) = delete;
  NoPictureLayer& operator=(const NoPictureLayer&) = delete;
  bool started() const { return started_; }

 private:
  std::optional<ScopedInstallation> installation_;
  bool started_ = false;
};

class NoPicture : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    scratch_ = fs::temp_directory_path() / ("limner-no-picture-" + std::to_string(getpid()));
    fs::create_directories(scratch_);
  }
  void TearDown() override {
    std::error_code error;
    fs::remove_all(scratch_, error);
    EffectTest::TearDown();
  }
  fs::path scratch_;
};

TEST_F(NoPicture, AFileReadWithoutAPictureShowsItsMessageAndClearsTheName) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  CEffect12170 texture(doc);
  CEffect12139 displace(doc);
  const std::string folder = scratch_.string() + "/";
  std::ofstream(folder + "blank.nop") << std::string(64, '\x07');  // bytes no format claims
  char want[3 * MAX_PATH];
  std::snprintf(want, sizeof want, ResLoadString(2023), (folder + "blank.nop").c_str());
  {
    NoPictureLayer layer(scratch_ / "own");
    ASSERT_TRUE(layer.started());
    for (CImageFileEffect* effect : {static_cast<CImageFileEffect*>(&texture),
                                     static_cast<CImageFileEffect*>(&displace)}) {
      Messages().clear();
      std::snprintf(effect->folder, MAX_PATH, "%s", folder.c_str());
      std::snprintf(effect->fileName, MAX_PATH, "blank.nop");
      EXPECT_FALSE(effect->LoadImageFile(nullptr));
      EXPECT_EQ(Kinds(), "e");
      if (!Messages().empty()) {
        EXPECT_STREQ(Messages()[0].text, want);
      }
      EXPECT_EQ(effect->fileName[0], 0);
      EXPECT_EQ(effect->picture, nullptr);
    }
  }
  // The installation's own layer is back: its first texture loads again.
  texture.LoadSettings();
  EXPECT_TRUE(texture.LoadImageFile(nullptr));
  EXPECT_NE(texture.picture, nullptr);
  Close(doc);
}

}  // namespace
}  // namespace fx_test
