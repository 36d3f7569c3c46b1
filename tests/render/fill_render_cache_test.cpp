// The fill renderers' cache of one offscreen image and one row buffer.
#include <gtest/gtest.h>

#include "render/fill_render_cache.h"
#include "render/targets/gdi_target_data.h"

namespace {

// Identity of the returned pointers shows what is shared: requests up to the cache's full size get
// one image, and a single column more gets a separate image of exactly the size asked for.
TEST(FillRenderCache, FittingFountainsShareTheImageAndLargerOnesGetTheirOwn) {
  FillRenderCache* cache = FillRenderCacheCreate();
  ASSERT_NE(cache, nullptr);
  GdiTargetData target = {};
  FillRenderCacheBind(cache, &target);
  EXPECT_FALSE(cache->dither);

  COffscreenImage* small = FillRenderCacheImage(cache, 10, 20);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->width, FILL_CACHE_WIDTH);
  EXPECT_EQ(FillRenderCacheImage(cache, FILL_CACHE_WIDTH, FILL_CACHE_HEIGHT), small);
  FillRenderCacheRelease(cache, small);  // kept
  COffscreenImage* large = FillRenderCacheImage(cache, FILL_CACHE_WIDTH + 1, 3);
  ASSERT_NE(large, nullptr);
  EXPECT_NE(large, small);
  EXPECT_EQ(large->width, FILL_CACHE_WIDTH + 1);
  EXPECT_EQ(large->height, 3);
  FillRenderCacheRelease(cache, large);  // destroyed
  // An empty size is refused, and the kept image stays in place.
  EXPECT_EQ(FillRenderCacheImage(cache, 0, 5), nullptr);
  EXPECT_EQ(cache->image, small);

  // The row buffer grows and is kept for shorter rows.
  uint8_t* row = FillRenderCacheRow(cache, 100);
  ASSERT_NE(row, nullptr);
  // A row of 100 pixels has three bytes to a pixel, so 299 is its last byte.
  row[299] = 7;
  // Asking for 50 neither moves nor shrinks the buffer; asking for 1000 exceeds the capacity of
  // 100 and makes it grow.
  EXPECT_EQ(FillRenderCacheRow(cache, 50), row);
  EXPECT_EQ(cache->rowCapacity, 100);
  ASSERT_NE(FillRenderCacheRow(cache, 1000), nullptr);
  EXPECT_EQ(cache->rowCapacity, 1000);
  FillRenderCacheFree(cache);
  FillRenderCacheFree(nullptr);
}

}  // namespace
