// The texture and the displacement over a picture from an image file: their folder, file and
// values from the settings file, the picture loaded through the filter layer and converted,
// the failures that clear the name, the reset, the recorded path and its replay rule, an asked
// run that loads its file or is refused without one; after Do the document holds the factory's
// FxRun over the composite on every type at 1 and 8 threads and through a document mask; Undo
// and Redo byte for byte; a replayed call makes the same pixels.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "automation/auto_errors.h"
#include "automation/dispatch_ids.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "effects/effect_strings.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/picture_effects.h"
#include "effects/image_file_effects.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "platform/ole/variant.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/workers.h"
#include "tests/effects/effect_fixture.h"
#include "tests/foundation/install_folder.h"
#include "tests/foundation/memory/memory_ceiling.h"
#include "tests/tool_run.h"

namespace fx_test {
namespace {

namespace fs = std::filesystem;

class ImageFileEffects : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    scratch_ = fs::temp_directory_path() / ("limner-picture-" + std::to_string(getpid()));
    fs::create_directories(scratch_);
  }
  void TearDown() override {
    ImgWorkersSetCount(0);
    std::error_code error;
    fs::remove_all(scratch_, error);
    EffectTest::TearDown();
  }
  static std::string Text(UINT key) {
    char out[MAX_PATH] = {};
    const std::string section = ResLoadString(FX_STR_SECTION);
    IniGetString(section.c_str(), ResLoadString(key), "-", out, MAX_PATH);
    return out;
  }
  // A picture made by ImageMagick in the scratch folder from `args` (its output last).
  std::string Magick(const std::string& name, std::vector<std::string> args) {
    const std::string path = (scratch_ / name).string();
    args.insert(args.begin(), "convert");
    args.push_back(path);
    EXPECT_EQ(RunTool(args), 0) << name;
    return path;
  }
  // The recorded path of the newest history entry.
  static std::string NewestPath(CImageDocument* doc) {
    CHistoryEntry* entry = doc->history->EntryAt(doc->history->GetCount() - 1);
    VARIANT v;
    VariantInit(&v);
    std::string path;
    if (entry && entry->GetArgument(0, &v) && v.vt == VT_BSTR) path = BstrToUtf8(v.bstrVal);
    VariantClear(&v);
    return path;
  }
  // The method with the path and the values through a server of the program's own.
  static int CallWithPath(CImageDocument* doc, DISPID id, const std::string& path,
                          const std::vector<int32_t>& values) {
    CAutomationServer* server = AutoServerCreate();
    server->SetExternal(0);
    server->SetDocument(doc);
    std::vector<VARIANT> block;
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
      VARIANT v;
      v.vt = VT_I4;
      v.lVal = *it;
      block.push_back(v);
    }
    VARIANT text;
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocStringUtf8(path.c_str());
    block.push_back(text);
    DISPPARAMS params = {block.data(), nullptr, UINT(block.size()), 0};
    EXCEPINFO info = {};
    const HRESULT status = server->GetIDispatch(FALSE)->Invoke(
        id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, &info, nullptr);
    SysFreeString(text.bstrVal);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
    server->GetIDispatch(FALSE)->Release();
    return status == DISP_E_EXCEPTION ? info.wCode : status == S_OK ? 0 : -1;
  }

  fs::path scratch_;
};

TEST_F(ImageFileEffects, TheImageFilesOfTheEffects) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  // An empty settings file: the installation's folder and its first file (sorted), written
  // back at once.
  CEffect12170 texture(doc);
  texture.LoadSettings();
  const std::string textures = texture.DefaultFolder();
  ASSERT_FALSE(textures.empty());
  EXPECT_TRUE(textures.ends_with("/textures/"));
  EXPECT_EQ(std::string(texture.folder), textures);
  EXPECT_EQ(std::string(texture.fileName), "bricks.png");
  EXPECT_EQ(Text(2542), textures);
  EXPECT_EQ(Text(2543), "bricks.png");
  CEffect12139 displace(doc);
  displace.LoadSettings();
  EXPECT_TRUE(std::string(displace.folder).ends_with("/maps/"));
  EXPECT_EQ(std::string(displace.fileName), "cloud.png");
  EXPECT_EQ(Text(2551), "cloud.png");

  // The recorded path: the name alone in the default folder, the full path in its own case
  // elsewhere.
  EXPECT_EQ(texture.RecordedPath(), "bricks.png");
  const std::string other = (scratch_ / "Mixed Case/").string();
  std::snprintf(texture.folder, MAX_PATH, "%s", other.c_str());
  std::snprintf(texture.fileName, MAX_PATH, "Stone.PNG");
  EXPECT_EQ(texture.RecordedPath(), other + "Stone.PNG");
  EXPECT_EQ(std::string(texture.folder), other);  // nothing is changed in place

  // Pictures: CMYK kept as CMYK, grey and paletted ones as 24-bit colour.
  struct Load {
    const char* name;
    std::vector<std::string> args;
    int32_t type;
  };
  const Load loads[] = {
      {"cmyk.tif", {"-size", "9x7", "gradient:red-blue", "-colorspace", "CMYK"}, IMG_CMYK32},
      {"grey.png", {"-size", "9x7", "gradient:", "-type", "Grayscale"}, IMG_RGB24},
      {"palette.png", {"-size", "9x7", "plasma:fractal", "-type", "Palette"}, IMG_RGB24},
  };
  for (const Load& l : loads) {
    const std::string path = Magick(l.name, l.args);
    std::snprintf(texture.folder, MAX_PATH, "%s/", scratch_.c_str());
    std::snprintf(texture.fileName, MAX_PATH, "%s", l.name);
    ASSERT_TRUE(texture.LoadImageFile(nullptr)) << l.name;
    ASSERT_NE(texture.picture, nullptr);
    EXPECT_EQ(texture.picture->type, l.type) << l.name;
    EXPECT_EQ(texture.picture->width, 9);
    EXPECT_EQ(std::string(texture.fileName), l.name);
  }
  EXPECT_EQ(Kinds(), "");

  // No picture: message 2023; no memory for the converted one: 2001; each clears the name.
  EXPECT_FALSE(texture.TakePicture(nullptr));
  EXPECT_EQ(Kinds(), "e");
  EXPECT_NE(std::string(Messages()[0].text).find("palette.png"), std::string::npos);
  EXPECT_EQ(texture.fileName[0], 0);
  EXPECT_EQ(texture.picture, nullptr);
  Messages().clear();
  std::snprintf(texture.fileName, MAX_PATH, "grey.png");
  ImageHeader* big =
      ImgCreate(IMG_GRAY8, 4000, 4000, 72, 72, IMG_STORE_STRIP, nullptr, nullptr);
  ASSERT_NE(big, nullptr);
  {
    MemoryCeiling ceiling;
    ceiling.Take({4096, 1024, 256, 64, 16});
    EXPECT_FALSE(texture.TakePicture(big));
  }
  EXPECT_EQ(Kinds(), "e");
  EXPECT_NE(std::string(Messages()[0].text).find(ResLoadString(2001)), std::string::npos);
  EXPECT_EQ(texture.fileName[0], 0);
  Close(doc);
}

TEST_F(ImageFileEffects, ValuesAreHeldAndTheResetLoadsTheDefaultPicture) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  const std::string section = ResLoadString(FX_STR_SECTION);
  for (const auto& [key, value] : std::vector<std::pair<UINT, int>>{
           {2544, 300}, {2545, -200}, {2547, -1}, {2549, 5}, {2552, 101}, {2554, -1},
           {2555, 7}}) {
    IniSetInt(section.c_str(), ResLoadString(key), value);
  }
  CEffect12170 texture(doc);
  texture.LoadSettings();
  EXPECT_EQ(std::vector<int>(texture.value, texture.value + 6),
            (std::vector<int>{100, -100, 0, 0, 0, 2}));
  CEffect12139 displace(doc);
  displace.LoadSettings();
  EXPECT_EQ(std::vector<int>(displace.value, displace.value + 4),
            (std::vector<int>{100, 10, 0, 1}));

  // On its defaults with no picture kept the reset answers 0; after a change 1, with the
  // default picture loaded; while a picture is kept, 1 again.
  CEffect12139 fresh(doc);
  std::snprintf(fresh.folder, MAX_PATH, "%s", fresh.DefaultFolder().c_str());
  std::snprintf(fresh.fileName, MAX_PATH, "cloud.png");
  EXPECT_FALSE(fresh.ResetDefaults());
  EXPECT_EQ(fresh.picture, nullptr);
  fresh.value[CEffect12139::P] = 1;
  EXPECT_TRUE(fresh.ResetDefaults());
  EXPECT_EQ(fresh.value[CEffect12139::P], 0);
  EXPECT_EQ(std::string(fresh.fileName), "cloud.png");
  ASSERT_NE(fresh.picture, nullptr);
  EXPECT_EQ(fresh.picture->width, 256);
  EXPECT_TRUE(fresh.ResetDefaults());
  ASSERT_NE(fresh.picture, nullptr);
  displace.value[CEffect12139::A] = 0;
  displace.value[CEffect12139::B] = 0;
  EXPECT_TRUE(displace.IsNeutral());
  displace.value[CEffect12139::B] = 1;
  EXPECT_FALSE(displace.IsNeutral());
  EXPECT_EQ(Kinds(), "");
  Close(doc);
}

// The reset takes the first picture of the default folder; a folder without one leaves the
// effect with none and tells nothing, and a run then says that a file is to be chosen.
TEST_F(ImageFileEffects, TheResetTakesTheDefaultFoldersPictureOrLeavesNone) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  const fs::path install = scratch_ / "install";
  fs::create_directories(install / "textures");
  fs::create_directories(install / "maps");
  std::ofstream(install / INST_SETTINGS_FILE) << "[Limner]\nProgramFolder=.\n";
  std::ofstream(install / "textures" / "notes.txt") << "no picture";
  Magick("install/maps/ripple.png", {"-size", "30x20", "plasma:fractal"});
  ScopedInstallation own(install.string() + "/", (scratch_ / "config").string());
  ASSERT_TRUE(own.pointed());
  struct Case {
    bool displacement;
    const char* name;  // the default file
  };
  for (const Case& c : {Case{false, ""}, Case{true, "ripple.png"}}) {
    CImageFileEffect* effect = c.displacement ? static_cast<CImageFileEffect*>(new CEffect12139(doc))
                                              : new CEffect12170(doc);
    std::snprintf(effect->folder, MAX_PATH, "%s/", scratch_.c_str());
    std::snprintf(effect->fileName, MAX_PATH, "elsewhere.png");
    effect->value[0] = 1;
    Messages().clear();
    EXPECT_TRUE(effect->ResetDefaults()) << c.name;
    EXPECT_EQ(Kinds(), "") << c.name;
    EXPECT_EQ(std::string(effect->folder), install.string() + "/" + (c.displacement ? "maps/" : "textures/"));
    EXPECT_EQ(std::string(effect->fileName), c.name);
    EXPECT_EQ(effect->value[0], effect->row.params[0].def);
    EXPECT_EQ(effect->picture != nullptr, c.name[0] != 0) << c.name;
    if (c.name[0]) {
      EXPECT_EQ(effect->picture->width, 30);
      delete effect;
      continue;
    }
    EXPECT_EQ(effect->Run(RUN_COMMIT), 0);
    ASSERT_EQ(Kinds(), "e");
    EXPECT_NE(std::string(Messages()[0].text).find("needs an image file"), std::string::npos)
        << Messages()[0].text;
    delete effect;
  }
  Close(doc);
}

TEST_F(ImageFileEffects, RecordedCallsAndTheReplayRule) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 60, 40, 3);
  auto* texture = new CEffect12170(doc);
  texture->LoadSettings();
  const int32_t v[6] = {80, 10, -20, 150, 30, 1};  // A, B, C, D, E, mode
  std::copy(v, v + 6, texture->value);
  ASSERT_EQ(texture->Run(RUN_COMMIT), 1);
  EXPECT_EQ(NewestPath(doc), "bricks.png");
  std::vector<int> args = NewestArguments(doc);
  args.erase(args.begin());
  EXPECT_EQ(args, (std::vector<int>{80, 150, 10, -20, 1, 30}));

  // A file elsewhere is recorded by its full path, which the replay takes as it is.
  const std::string map = Magick("My Map.png", {"-size", "30x20", "plasma:fractal"});
  auto* displace = new CEffect12139(doc);
  std::snprintf(displace->folder, MAX_PATH, "%s/", scratch_.c_str());
  std::snprintf(displace->fileName, MAX_PATH, "My Map.png");
  displace->value[CEffect12139::A] = 30;
  displace->value[CEffect12139::Q] = 1;
  ASSERT_EQ(displace->Run(RUN_COMMIT), 1);
  EXPECT_EQ(NewestPath(doc), map);
  args = NewestArguments(doc);
  args.erase(args.begin());
  EXPECT_EQ(args, (std::vector<int>{0, 1, 30, 10}));
  CImageDocument* replayed = NewImageDocument(IMG_RGB24, 60, 40, 3);
  EXPECT_EQ(ReplayHistory(doc, replayed), 0);
  EXPECT_EQ(cmd_test::ImageHash(replayed->record->objects->bitmap),
            cmd_test::ImageHash(doc->record->objects->bitmap));

  // A file that is gone: the missing-file message and 1004, before any command is made.
  const uint64_t before = cmd_test::ImageHash(replayed->record->objects->bitmap);
  const int commands = replayed->history->GetCount();
  for (const std::string& gone : {(scratch_ / "gone.png").string(), std::string("gone.png"),
                                  std::string(300, 'a')}) {
    Messages().clear();
    EXPECT_EQ(CallWithPath(replayed, AUTO_ID_EFFECT_12139, gone, {0, 0, 10, 10}),
              AUTO_ERROR_REFUSED);
    EXPECT_EQ(Kinds(), "e") << gone;
    const std::string shown = Messages()[0].text;
    EXPECT_EQ(shown.rfind("The file ", 0), 0u) << shown;
    EXPECT_NE(shown.find(gone.substr(0, 8)), std::string::npos) << shown;
  }
  EXPECT_EQ(replayed->history->GetCount(), commands);
  EXPECT_EQ(cmd_test::ImageHash(replayed->record->objects->bitmap), before);
  // A name alone is looked for in the installation's folder.
  EXPECT_EQ(CallWithPath(replayed, AUTO_ID_EFFECT_12170, "stone.png", {100, 100, 0, 0, 0, 0}), 0);
  EXPECT_EQ(NewestPath(replayed), "stone.png");
  Close(doc);
  Close(replayed);
}

// An asked run loads the file its dialog left unloaded; with no file named, or one that cannot
// be read, the run is refused before anything is recorded, saying why, and the command is the
// caller's to delete.
TEST_F(ImageFileEffects, AnAskedRunWithoutAPictureLoadsItsFileOrIsRefusedSayingWhy) {
  const std::string broken = (scratch_ / "broken.png").string();
  { std::ofstream(broken) << "not a picture"; }
  struct Case {
    const char* file;  // left named by the dialog, in the scratch folder; null: none
    int ran;
    const char* kinds;  // of the messages: the filter layer reports its own failures
    const char* shown;  // a part of the message
  };
  const Case cases[] = {
      {nullptr, 0, "e", "needs an image file: choose one in its dialog"},
      {"broken.png", 0, "r", "broken.png"},
      {"good.png", 1, "", nullptr},
  };
  Magick("good.png", {"-size", "30x20", "plasma:fractal"});
  for (const bool displacement : {false, true}) {
    for (const Case& c : cases) {
      const std::string what = std::string(displacement ? "displace " : "texture ") +
                               (c.file ? c.file : "no file");
      CImageDocument* doc = NewImageDocument(IMG_RGB24, 60, 40, 3);
      const uint64_t before = cmd_test::ImageHash(doc->record->objects->bitmap);
      CImageFileEffect* effect = displacement ? static_cast<CImageFileEffect*>(new CEffect12139(doc))
                                              : new CEffect12170(doc);
      Dialog() = [&](CEffectCommand*, UINT) {
        std::snprintf(effect->folder, MAX_PATH, "%s/", scratch_.c_str());
        std::snprintf(effect->fileName, MAX_PATH, "%s", c.file ? c.file : "");
        return FX_DIALOG_OK;
      };
      Messages().clear();
      ASSERT_EQ(effect->Run(RUN_INTERACTIVE | RUN_COMMIT), c.ran) << what;
      ASSERT_EQ(Kinds(), c.kinds) << what;
      if (c.ran) {
        EXPECT_NE(cmd_test::ImageHash(doc->record->objects->bitmap), before) << what;
        EXPECT_EQ(doc->GetUndoTop(), effect) << what;
      } else {
        EXPECT_NE(std::string(Messages()[0].text).find(c.shown), std::string::npos)
            << what << ": " << Messages()[0].text;
        EXPECT_EQ(cmd_test::ImageHash(doc->record->objects->bitmap), before) << what;
        EXPECT_EQ(doc->GetUndoTop(), nullptr) << what;
        EXPECT_EQ(doc->history->GetCount(), 0) << what;
        delete effect;
      }
      Close(doc);
    }
  }
}

// ---- Pixels ----

using Params = std::vector<int32_t>;

struct ClassCase {
  const char* name;
  std::function<CImageFileEffect*(CImageDocument*, const Params&)> make;
  std::function<EffectDesc*(int32_t type, const Params&, const ImageHeader* picture)> factory;
  std::vector<Params> sets;
  std::vector<int32_t> types;
};

std::vector<ClassCase> Classes() {
  return {
      {"texture",
       [](CImageDocument* d, const Params& p) -> CImageFileEffect* {
         auto* c = new CEffect12170(d);
         c->LoadSettings();
         std::copy(p.begin(), p.end(), c->value);
         return c;
       },
       [](int32_t t, const Params& p, const ImageHeader* picture) {
         return FxCreateTexture(t, p[0], p[3], p[1], p[2], p[4], p[5], picture);
       },
       {{100, 0, 0, 100, 0, 0}, {70, 30, -40, 60, 25, 1}},
       {IMG_RGB24, IMG_GRAY8, IMG_CMYK32, IMG_LAB24, IMG_MASK8}},
      {"displace",
       [](CImageDocument* d, const Params& p) -> CImageFileEffect* {
         auto* c = new CEffect12139(d);
         c->LoadSettings();
         std::copy(p.begin(), p.end(), c->value);
         return c;
       },
       [](int32_t t, const Params& p, const ImageHeader* picture) {
         return FxCreateDisplace(t, p[2], p[3], p[0], p[1], picture);
       },
       {{10, 10, 0, 0}, {40, 25, 1, 1}},
       {IMG_RGB24, IMG_GRAY8, IMG_CMYK32, IMG_LAB24, IMG_MASK8}},
  };
}

constexpr int32_t kWidth = 300, kHeight = 280;

class ImageFilePixels : public ImageFileEffects {
 protected:
  // What the Do makes of the composite over `area`: each row of the source's tiles in it from
  // the factory's FxRun with the work rect as bounds, put back into a copy of the source.
  ImagePtr Expected(const ClassCase& c, const Params& p, ImageHeader* source,
                    const RectL& area) {
    ImagePtr out(ImgDuplicate(source));
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 8, 8);
    std::unique_ptr<CImageFileEffect> loader(c.make(doc, p));
    EXPECT_TRUE(loader->LoadImageFile(nullptr));
    EffectDesc* desc = c.factory(source->type, p, loader->picture);
    EXPECT_NE(desc, nullptr);
    loader.reset();
    Close(doc);
    const int32_t h = source->tileHeight;
    for (int32_t y = area.bottom; y <= area.top;) {
      const int32_t top = std::min(area.top, (y / h + 1) * h - 1);
      const RectL block = {area.x0, top, area.x1, y};
      const int32_t bw = RectWidth(block), bh = RectHeight(block);
      ImagePtr result(CreateImageLike(source, bw, bh));
      const RectL at = {0, bh - 1, bw - 1, 0};
      EXPECT_EQ(FxRun(result.get(), source, &at, &block, &area, desc, nullptr), FX_DONE);
      EXPECT_TRUE(ImgComposite(nullptr, out.get(), block.x0, block.bottom, bw, bh, nullptr,
                               result.get(), 0, 0, bw, bh, nullptr, 0));
      y = top + 1;
    }
    FxFree(desc);
    return out;
  }
  int64_t Differences(const ClassCase& c, const Params& p, int32_t type, bool masked) {
    return RunDifferences(
        type, kWidth, kHeight, masked, RUN_COMMIT,
        [&](CImageDocument* doc) { return c.make(doc, p); },
        [&](ImageHeader* before, const RectL& area) { return Expected(c, p, before, area); });
  }
};

TEST_F(ImageFilePixels, EveryClassEqualsItsFactorysRun) {
  for (const ClassCase& c : Classes()) {
    for (const Params& p : c.sets) {
      for (const int32_t type : c.types) {
        for (const int threads : {1, 8}) {
          ImgWorkersSetCount(threads);
          EXPECT_EQ(Differences(c, p, type, false), 0)
              << c.name << " set " << p[0] << " type " << type << " threads " << threads;
        }
      }
      EXPECT_EQ(Differences(c, p, IMG_RGB24, true), 0) << c.name << " masked";
    }
  }
  EXPECT_EQ(Kinds(), "");
}

TEST_F(ImageFilePixels, APalettedDocumentTakesItsFactorysRun) {
  const ClassCase c = Classes()[1];
  CImageDocument* doc = NewImageDocument(IMG_PAL8_STD, 150, 110, 4);
  ImageHeader* base = doc->record->objects->bitmap;
  ASSERT_EQ(base->type, IMG_PALETTED);
  ImagePtr before(ImgDuplicate(base));
  const ImagePtr want = Expected(c, c.sets[1], before.get(), {0, 109, 149, 0});
  ASSERT_EQ(c.make(doc, c.sets[1])->Run(RUN_COMMIT), 1);
  EXPECT_EQ(cmd_test::ImageHash(base), cmd_test::ImageHash(want.get()));
  EXPECT_NE(cmd_test::ImageHash(base), cmd_test::ImageHash(before.get()));
  Close(doc);
}

TEST_F(ImageFilePixels, UndoAndRedoByteForByteAndAReplayMakesTheSamePixels) {
  for (const ClassCase& c : Classes()) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 160, 120, 9);
    CImageDocument* replayed = NewImageDocument(IMG_RGB24, 160, 120, 9);
    SetDocumentMask(doc, {10, 100, 140, 20}, 200);
    SetDocumentMask(replayed, {10, 100, 140, 20}, 200);
    ImageHeader* base = doc->record->objects->bitmap;
    const uint64_t before = cmd_test::ImageHash(base);
    ASSERT_EQ(c.make(doc, c.sets[1])->Run(RUN_COMMIT), 1) << c.name;
    const uint64_t after = cmd_test::ImageHash(base);
    EXPECT_NE(after, before) << c.name;
    ASSERT_EQ(doc->Undo(), 1) << c.name;
    EXPECT_EQ(cmd_test::ImageHash(base), before) << c.name;
    ASSERT_EQ(doc->Redo(), 1) << c.name;
    EXPECT_EQ(cmd_test::ImageHash(base), after) << c.name;
    EXPECT_EQ(ReplayHistory(doc, replayed), 0) << c.name;
    EXPECT_EQ(cmd_test::ImageHash(replayed->record->objects->bitmap), after) << c.name;
    EXPECT_EQ(Kinds(), "") << c.name;
    Close(doc);
    Close(replayed);
  }
}

}  // namespace
}  // namespace fx_test
