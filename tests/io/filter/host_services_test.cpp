// The host service table's raster services, called through their slots as a format module
// calls them: the bit image from colour ranges, and the exchange format's stream descriptors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/filter/filter_manager.h"
#include "io/filter/host_slots.h"
#include "io/metafile/stream_desc.h"
#include "platform/kernel/memory.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/masks/range_bits.h"
#include "raster/transfer.h"
#include "tests/io/filter/probe.h"

namespace {

std::vector<uint8_t> Bytes(ImageHeader* bits) {
  // One bit per pixel is assumed here. The buffer starts zeroed, so bytes the read might leave
  // untouched cannot make two equal images differ.
  std::vector<uint8_t> row(size_t(ImgRowBytesFor(bits->width, 1)) * bits->height);
  ImgReadRequest request = {bits, 0, 0, bits->width, bits->height, row.data()};
  EXPECT_EQ(ImgReadRect(&request), 1);
  return row;
}

TEST(HostServices, BitsFromColourRangesThroughItsSlot) {
  // The layer has to be started first, as the slots are looked up in the manager's host service
  // table.
  ASSERT_EQ(StartProbeLayer(), 1);
  auto slot = HostService<HostImgBitsFromRangesProc>(g_filterManager.hostServices,
                                                     HOST_IMG_BITS_FROM_RANGES);
  ASSERT_NE(slot, nullptr);
  ImageHeader* gray = ImgCreate(IMG_GRAY8, 64, 9, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  std::vector<uint8_t> levels(64 * 9);
  // The levels wrap at 256, so the ramp crosses the range 100 to 150 repeatedly, first from i = 15
  // (105) to i = 21 (147).
  for (size_t i = 0; i < levels.size(); ++i) levels[i] = uint8_t(i * 7);
  ASSERT_EQ(ImgWriteRect(gray, 0, 0, 64, 9, 64, levels.data(), 0), 1);
  DrawContext* ctx = CtxCreate();
  const ColorRec low = ClrPlain(CLR_GRAY, 100, 0, 0, 0), high = ClrPlain(CLR_GRAY, 150, 0, 0, 0);
  // Each call makes an image of its own, which the test frees.
  ImageHeader* viaSlot = slot(ctx, gray, &low, &high, 1, 1);
  ImageHeader* direct = ImgBitsFromColorRanges(ctx, gray, &low, &high, 1, 1);
  ASSERT_NE(viaSlot, nullptr);
  ASSERT_NE(direct, nullptr);
  EXPECT_EQ(Bytes(viaSlot), Bytes(direct));
  // Rules out both calls agreeing on an empty image.
  EXPECT_NE(Bytes(viaSlot), std::vector<uint8_t>(Bytes(direct).size(), 0));
  ImgFree(viaSlot);
  ImgFree(direct);
  ImgFree(gray);
  CtxFree(ctx);
}

TEST(HostServices, StreamDescriptorsThroughTheirSlots) {
  ASSERT_EQ(StartProbeLayer(), 1);
  auto open = HostService<HostQxfStreamOpenProc>(g_filterManager.hostServices, HOST_QXF_STREAM_OPEN);
  auto close = HostService<HostQxfStreamCloseProc>(g_filterManager.hostServices, HOST_QXF_STREAM_CLOSE);
  ASSERT_NE(open, nullptr);
  ASSERT_NE(close, nullptr);
  StreamDesc desc;
  ASSERT_EQ(open(0, 0x81, 0, &desc), 1);
  EXPECT_EQ(desc.write(desc.handle, "module", 6), 6);
  // The close comes before the memory is looked at, and the block outlives it: the test owns it
  // and must free it.
  close(&desc);
  ASSERT_NE(desc.memory, 0u);
  // Six characters are taken by count because no terminator was written.
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(desc.memory)), 6), "module");
  GlobalUnlock(desc.memory);
  GlobalFree(desc.memory);
}

}  // namespace
