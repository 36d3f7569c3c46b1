// A job printed plate by plate on the raster printer of the test's CUPS server.
#include <gtest/gtest.h>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/printer.h"
#include "platform/print/cups_printer.h"
#include "render/dev/dev_calls.h"
#include "render/rp_engine.h"
#include "tests/platform/print/cups_fixture.h"
#include "tests/print/targets/target_fixture.h"

namespace {

// Starts the engine and registers the CUPS printers once the server is ready, and takes the
// printer driver away again before the engine stops. The server is a member, so each test gets its
// own and it outlives TearDown.
class PlatePagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Ready()) << server_.Log();
    ASSERT_TRUE(RpEngineStart());
    CupsRegisterPrinters();
  }
  void TearDown() override {
    GdiSetPrinterDriver(nullptr);
    RpEngineStop();
  }
  CupsServer server_;
};

// The grey a plain GDI target prints for black at `percent` on a white memory DC.
int GreyOfBlack(int percent) {
  // The grey is measured rather than written down as a number, so the expected values follow
  // whatever tone the GDI target gives a percentage.
  DevRecord* rec = DevCreateCompatibleDC(nullptr);
  const HBITMAP bitmap = CreateBitmap(8, 8, 1, 32, nullptr);
  const HGDIOBJ old = SelectObject(rec->dc, bitmap);
  GdiTargetData data = {};
  data.device = rec;
  data.flatness = 1;
  FillDesc fill = Uniform(ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, percent));
  {
    CGdiTarget plain(nullptr, &data);
    FillBox(&plain, 0, 0, 8, 8, &fill);
  }
  const int grey = GetRValue(GetPixel(rec->dc, 4, 4));
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first,
  // after the pixel has been read.
  SelectObject(rec->dc, old);
  DeleteObject(bitmap);
  DevDeleteDC(rec);
  return grey;
}

// Four process plates and a spot plate, each one page: a process colour prints its share on
// each process plate, the registration colour prints everywhere, the spot only on its plate.
TEST_F(PlatePagesTest, EveryPlatePrintsOnceInItsGrey) {
  DevRecord* printer = DevCreateDC("WINSPOOL", CUPS_DRAFT_QUEUE, nullptr, nullptr);
  ASSERT_NE(printer, nullptr);
  SeparationJob job(printer);
  const DOCINFOA info = {sizeof(DOCINFOA), "Plates", nullptr, nullptr, 0};
  const int id = StartDocA(printer->dc, &info);
  ASSERT_GT(id, 0);
  const ColorRec plates[] = {ProcessPlate(0), ProcessPlate(1), ProcessPlate(2), ProcessPlate(3),
                             Spot(9, 100)};
  FillDesc process = Uniform(ClrPlain(CLR_CMYK_PERCENT, 20, 40, 60, 0));
  FillDesc registration = Uniform(Registration());
  FillDesc spot = Uniform(Spot(9, 50));
  for (const ColorRec& plate : plates) {
    ASSERT_GT(StartPage(printer->dc), 0);
    // The plate is chosen before the page's target is built, and all five pages draw the same
    // three fills; only the plate differs.
    job.SetPlate(plate);
    CPrintTarget16 target(nullptr, job.pair());
    FillBox(&target, 0, 0, 40, 40, &process);
    FillBox(&target, 50, 0, 90, 40, &registration);
    FillBox(&target, 100, 0, 140, 40, &spot);
    ASSERT_GT(EndPage(printer->dc), 0);
  }
  ASSERT_EQ(EndDoc(printer->dc), 1);
  // The offsets must be read while the printer DC still exists. They lead from the printable
  // area's origin, where drawing starts, to the captured page's corner.
  const int offsetX = GetDeviceCaps(printer->dc, PHYSICALOFFSETX);
  const int offsetY = GetDeviceCaps(printer->dc, PHYSICALOFFSETY);
  DevDeleteDC(printer);

  // The raster pages are fetched only after the server reports the job complete.
  ASSERT_TRUE(server_.WaitCompleted(id)) << server_.Log();
  const std::vector<CupsRasterPage> pages = server_.CapturedPages(CUPS_DRAFT_QUEUE);
  ASSERT_EQ(pages.size(), 5u);
  const int white = 255, black = GreyOfBlack(100);
  // If 20 percent and full black came out alike, the comparisons below would prove nothing.
  ASSERT_LT(black, GreyOfBlack(20));
  // Rows are plates and columns are boxes. The process colour has no black, so its box is white on
  // the fourth plate as well as on the spot plate.
  const int expected[5][3] = {{GreyOfBlack(20), black, white},
                              {GreyOfBlack(40), black, white},
                              {GreyOfBlack(60), black, white},
                              {white, black, white},
                              {white, black, GreyOfBlack(50)}};
  // Boxes are 40 wide and start 50 apart, so the samples at 20, 70 and 120 fall in their middles,
  // away from the edges.
  for (int p = 0; p < 5; ++p)
    for (int box = 0; box < 3; ++box)
      EXPECT_EQ(pages[p].At(offsetX + 20 + 50 * box, offsetY + 20), expected[p][box])
          << "plate " << p << ", box " << box;
}

}  // namespace
