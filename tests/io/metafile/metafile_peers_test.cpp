// A drawing of filled and outlined rectangles, rounded rectangles, ellipses, polygons with holes
// under both fill rules and polylines, converted once to a Windows and an enhanced metafile
// (kept beside it), imported through a GDI target chain on a 640 x 480 memory context: the
// pixels against the peers' renderings and against our reviewed goldens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "io/metafile/metafile_import.h"
#include "metafile_fixture.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/objects.h"
#include "render/dev/dev_calls.h"
#include "render/metafile_players.h"
#include "render/rp_calls.h"
#include "render/rp_engine.h"
#include "render/targets/gdi_target_data.h"
#include "tests/platform/gdi/golden.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

std::string DataPath(const std::string& name) {
  return std::string(LIMNER_TEST_DATA) + "/io/metafile/" + name;
}

class MetafilePixels : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RpEngineStart());
    rec = DevCreateCompatibleDC(nullptr);
    ASSERT_NE(rec, nullptr);
    bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    old = SelectObject(rec->dc, bitmap);
    PatBlt(rec->dc, 0, 0, kWidth, kHeight, WHITENESS);
    // Chain units are pixels with y up.
    DevSetMapMode(rec, MM_ANISOTROPIC);
    DevSetWindowExt(rec, 1, -1, nullptr);
    DevSetViewportExt(rec, 1, 1, nullptr);
    data.device = rec;
    data.flatness = 1;
    data.fillRule = 1;
  }
  void TearDown() override {
    SelectObject(rec->dc, old);
    DeleteObject(bitmap);
    DevDeleteDC(rec);
    RpEngineStop();
  }
  int32_t Import(const std::string& name) {
    COutputDevice* chain = RpCreate(1, &data);
    const RectL destination = {0, 0, kWidth, -kHeight};
    const int32_t result = MetafileImport(chain, DataPath(name).c_str(), &destination, 1);
    RpDestroy(chain);
    return result;
  }
  DevRecord* rec = nullptr;
  HBITMAP bitmap = 0;
  HGDIOBJ old = 0;
  GdiTargetData data = {};
};

struct Box {
  int left, top, right, bottom;
};

// The share of pixels within 16 per channel of the reference, over the pixels whose 3 x 3
// neighbourhood in the reference is of one colour (away from every edge) and outside `skip`.
double Agreement(const RgbImage& ours, const RgbImage& reference, Box skip = {0, 0, 0, 0}) {
  int counted = 0, agreeing = 0;
  auto px = [](const RgbImage& im, int x, int y, int c) { return im.rgb[3 * (y * im.width + x) + c]; };
  for (int y = 1; y + 1 < reference.height; ++y) {
    for (int x = 1; x + 1 < reference.width; ++x) {
      bool flat = true;
      for (int dy = -1; dy <= 1 && flat; ++dy)
        for (int dx = -1; dx <= 1 && flat; ++dx)
          for (int c = 0; c < 3; ++c)
            if (std::abs(px(reference, x + dx, y + dy, c) - px(reference, x, y, c)) > 16) flat = false;
      if (!flat || (x >= skip.left && x < skip.right && y >= skip.top && y < skip.bottom)) continue;
      ++counted;
      bool close = true;
      for (int c = 0; c < 3; ++c)
        if (std::abs(px(ours, x, y, c) - px(reference, x, y, c)) > 16) close = false;
      agreeing += close;
    }
  }
  return counted ? static_cast<double>(agreeing) / counted : 0;
}

// The peer's PNG, made now; false when the peer is not installed.
bool PeerPng(const std::string& command, const std::string& out, RgbImage* image) {
  if (std::system(("command -v " + command.substr(0, command.find(' ')) + " >/dev/null").c_str()) != 0)
    return false;
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) return false;
  return ReadPng(out, image);
}

TEST_F(MetafilePixels, WindowsMetafileMatchesThePeersAndItsGolden) {
  ASSERT_EQ(Import("shapes.wmf"), 0);
  const RgbImage ours = DcImage(rec->dc);
  EXPECT_EQ(CompareGolden(rec->dc, "shapes_wmf", "io/metafile"), "");

  const std::string svg = ScratchPath("svg.png"), wmf = ScratchPath("wmf.png");
  RgbImage reference;
  if (PeerPng("rsvg-convert -w 640 -h 480 -o " + svg + " " + DataPath("shapes.svg"), svg, &reference))
    EXPECT_GE(Agreement(ours, reference), 0.99) << "against the drawing";
  else
    ADD_FAILURE() << "rsvg-convert (librsvg2-bin) is not installed";
  if (PeerPng("wmf2gd --maxwidth=640 --maxheight=480 --maxsize -o " + wmf + " " + DataPath("shapes.wmf"), wmf, &reference))
    // The peer fills every polygon set alternately: the hole of the drawing's winding-rule
    // square is left out of the comparison.
    EXPECT_GE(Agreement(ours, reference, {70, 340, 160, 410}), 0.99) << "against the peer's rendering";
  else
    ADD_FAILURE() << "wmf2gd (libwmf-bin) is not installed";
}

TEST_F(MetafilePixels, EnhancedMetafileMatchesTheDrawingAndItsGolden) {
  ASSERT_EQ(Import("shapes.emf"), 0);
  EXPECT_EQ(CompareGolden(rec->dc, "shapes_emf", "io/metafile"), "");
  const std::string svg = ScratchPath("svg.png");
  RgbImage reference;
  if (PeerPng("rsvg-convert -w 640 -h 480 -o " + svg + " " + DataPath("shapes.svg"), svg, &reference))
    EXPECT_GE(Agreement(DcImage(rec->dc), reference), 0.99) << "against the drawing";
  else
    ADD_FAILURE() << "rsvg-convert (librsvg2-bin) is not installed";
}

// The chain's own metafile operation: its emulation device imports the file into the target;
// without the players installed nothing handles it.
TEST_F(MetafilePixels, TheChainDrawsAMetafileByPathThroughItsEmulationDevice) {
  RpSetMetafilePlayers(nullptr);
  COutputDevice* chain = RpCreate(1, &data);
  const RectL destination = {0, 0, kWidth, -kHeight};
  const std::string path = DataPath("shapes.wmf");
  EXPECT_EQ(chain->DrawWinMetafile(const_cast<char*>(path.c_str()), 0, &destination, 0), RP_UNHANDLED);
  MetafileInstallPlayers();
  EXPECT_EQ(chain->DrawWinMetafile(const_cast<char*>(path.c_str()), 0, &destination, 0), RP_OK);
  const std::string missing = ScratchPath("none.wmf");
  EXPECT_EQ(chain->DrawWinMetafile(const_cast<char*>(missing.c_str()), 0, &destination, 0), RP_UNHANDLED);
  RpDestroy(chain);
  EXPECT_EQ(CompareGolden(rec->dc, "shapes_wmf", "io/metafile"), "");
}

// PlayMetaFile on a context: the interpreter into a GDI target chain, onto the viewport that
// the play helper sets between the two corners.
TEST_F(MetafilePixels, PlayingOntoADeviceFillsItsRectangle) {
  MetafileInstallPlayers();
  DevSetMapMode(rec, MM_TEXT);
  const POINT corners[2] = {{0, 0}, {kWidth, kHeight}};
  ASSERT_EQ(WmfPlayToDevice(rec, DataPath("shapes.wmf").c_str(), 0, corners), 1);
  EXPECT_EQ(CompareGolden(rec->dc, "shapes_wmf", "io/metafile"), "");
  EXPECT_EQ(WmfPlayToDevice(rec, ScratchPath("none.wmf").c_str(), 0, corners), 0);
  EXPECT_EQ(WmfToEmfFile(0, ScratchPath("x.emf").c_str()), 0);
}

}  // namespace
