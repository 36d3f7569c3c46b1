#include "foundation/res_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "tests/foundation/res_fixture.h"

namespace {

constexpr int LONG_IDS = 12;  // ids 1..12: 255 times the letter 'a' + id - 1
constexpr UINT EMPTY_ID = 50;
constexpr UINT MISSING_ID = 99;

std::string LongText(UINT id) { return std::string(255, static_cast<char>('a' + id - 1)); }

std::string Script() {
  std::string s = "strings {\n";
  for (UINT id = 1; id <= LONG_IDS; ++id) s += std::to_string(id) + " \"" + LongText(id) + "\"\n";
  s += "50 \"\"\n60 \"short\"\n}\n";
  return s;
}

// Each case starts on a thread of its own, so its ring starts at offset 0.
void OnFreshThread(const std::function<void()>& body) { std::thread(body).join(); }

TEST(ResString, FullStringAtTheLastSlotEndsOnTheLastByteAndWraps) {
  ScopedResModule module(Script());
  OnFreshThread([] {
    char* first[LONG_IDS];
    for (UINT id = 1; id <= 10; ++id) first[id - 1] = ResLoadString(id);
    char* ring = first[0];
    for (int i = 0; i < 10; ++i) EXPECT_EQ(first[i] - ring, 256 * i);
    EXPECT_EQ(first[9] - ring, RES_RING_LAST_SLOT);
    EXPECT_EQ(std::strlen(first[9]), 255u);
    EXPECT_EQ(first[9] + 255 - ring, RES_RING_BYTES - 1);  // its terminator on the last byte

    // The offset went back to 0: the eleventh load takes the first slot.
    EXPECT_EQ(ResLoadString(11), ring);
    EXPECT_EQ(std::string(ring), LongText(11));
    EXPECT_EQ(std::string(first[1]), LongText(2));
  });
}

TEST(ResString, MissingOrEmptyStringsAreEmptyAndMoveTheOffsetByOne) {
  ScopedResModule module(Script());
  OnFreshThread([] {
    char* missing = ResLoadString(MISSING_ID);
    char* empty = ResLoadString(EMPTY_ID);
    char* next = ResLoadString(60);
    ASSERT_NE(missing, nullptr);
    EXPECT_STREQ(missing, "");
    EXPECT_STREQ(empty, "");
    EXPECT_EQ(empty - missing, 1);
    EXPECT_EQ(next - empty, 1);
    EXPECT_STREQ(next, "short");
  });
  OnFreshThread([] {
    // Loads that end exactly on 2304 leave that slot in use; one byte past it wraps.
    char* ring = ResLoadString(1);
    for (UINT id = 2; id <= 9; ++id) ResLoadString(id);
    char* atLast = ResLoadString(MISSING_ID);
    EXPECT_EQ(atLast - ring, RES_RING_LAST_SLOT);
    EXPECT_EQ(ResLoadString(60), ring);
  });
}

TEST(ResString, EarlierStringsStayValidUntilTheRingComesRound) {
  ScopedResModule module(Script());
  OnFreshThread([] {
    std::vector<std::pair<char*, UINT>> loaded;
    for (int i = 0; i < 40; ++i) {
      const UINT id = 1 + (i * 7) % LONG_IDS;
      loaded.push_back({ResLoadString(id), id});
      // The ten latest loads of 255 characters are intact after every load.
      for (size_t k = loaded.size() > 10 ? loaded.size() - 10 : 0; k < loaded.size(); ++k) {
        ASSERT_EQ(std::string(loaded[k].first), LongText(loaded[k].second)) << i << " " << k;
      }
    }
  });
}

TEST(ResString, EachThreadHasARingOfItsOwn) {
  ScopedResModule module(Script());
  OnFreshThread([] {
    char* mine = ResLoadString(1);
    OnFreshThread([mine] {
      for (int i = 0; i < 30; ++i) EXPECT_NE(ResLoadString(2 + i % 11), mine);
    });
    EXPECT_EQ(std::string(mine), LongText(1));
  });

  // Threads loading at the same time each keep their own ten latest strings.
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      char* recent[10] = {};
      UINT ids[10] = {};
      for (int i = 0; i < 3000; ++i) {
        const UINT id = 1 + (i + 3 * t) % LONG_IDS;
        recent[i % 10] = ResLoadString(id);
        ids[i % 10] = id;
        for (int k = 0; k < 10 && k <= i; ++k) {
          ASSERT_EQ(recent[k][0], 'a' + static_cast<char>(ids[k] - 1)) << t << " " << i;
          ASSERT_EQ(std::strlen(recent[k]), 255u);
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
}

}  // namespace
