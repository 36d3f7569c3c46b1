// A colour engine module for the tests: it logs every call, one line each, to the file that
// LIMNER_CMS_LOG names, and converts every channel byte b to 255 - b (channels beyond the
// source's are 0; a one-channel destination gets LIMNER_CMS_MASK, default 0). The makePiece
// call numbered LIMNER_CMS_FAIL_PIECE (from 1) fails.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "color/engine/cms_abi.h"

// Unmangled names with default visibility let a loader find the functions by name, even in a build
// that hides symbols.
#define CMS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Step {
  std::string name;
  int kind;
  int intent;
};
// What a transform handle points to. A piece holds one step; a join holds the steps of both its
// inputs in order.
struct Chain {
  std::vector<Step> steps;
};
struct Profile {
  std::string name;
};

// Counts makePiece calls since the last init, failed ones included.
int g_pieces = 0;
// Only its address is used, as a non-null engine handle.
int g_engine = 1;


// Opens and closes the file for each line, so a test can read complete lines while the module is
// still loaded. Without the variable nothing is logged.
void Log(const std::string& line) {
  const char* path = std::getenv("LIMNER_CMS_LOG");
  if (!path) return;
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

int EnvInt(const char* name, int def) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : def;
}

std::string BaseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

}  // namespace

// Restarts the piece count, so LIMNER_CMS_FAIL_PIECE is counted anew from each init. Null
// parameters are logged as size 0.
CMS_EXPORT int32_t LimnerCmsInit(CmsHandle* engine, int32_t, int32_t, const CmsEngineParams* p) {
  Log("init " + std::to_string(p ? p->size : 0));
  g_pieces = 0;
  *engine = &g_engine;
  return 0;
}

CMS_EXPORT int32_t LimnerCmsShutdown(CmsHandle* engine) {
  Log("shutdown");
  *engine = nullptr;
  return 0;
}

CMS_EXPORT int32_t LimnerCmsAttachThread(CmsHandle, int32_t, int32_t) {
  Log("attach");
  return 0;
}

CMS_EXPORT int32_t LimnerCmsDetachThread(CmsHandle) {
  Log("detach");
  return 0;
}

// Logs and keeps the name without its folder, so expected logs don't depend on where the profiles
// lie.
CMS_EXPORT int32_t LimnerCmsOpenProfile(CmsHandle, const char* path, int32_t, CmsHandle* profile) {
  Log("open " + BaseName(path));
  *profile = new Profile{BaseName(path)};
  return 0;
}

CMS_EXPORT int32_t LimnerCmsCloseProfile(CmsHandle* profile) {
  auto* p = static_cast<Profile*>(*profile);
  Log("close " + p->name);
  delete p;
  *profile = nullptr;
  return 0;
}

CMS_EXPORT int32_t LimnerCmsMakePiece(CmsHandle profile, int32_t intent, int32_t kind,
                                      CmsHandle* piece) {
  const auto* p = static_cast<Profile*>(profile);
  Log("piece " + p->name + " " + std::to_string(kind) + " " + std::to_string(intent));
  // The count starts at 1, so the default 0 never matches. With 2, the first call makes a piece,
  // the second returns 7 and leaves *piece untouched, and the third succeeds.
  if (++g_pieces == EnvInt("LIMNER_CMS_FAIL_PIECE", 0)) return 7;
  *piece = new Chain{{Step{p->name, kind, intent}}};
  return 0;
}

CMS_EXPORT int32_t LimnerCmsPieceFromMemory(int32_t bytes, const void*, CmsHandle* piece) {
  Log("memory " + std::to_string(bytes));
  *piece = new Chain{{Step{"memory", 0, 0}}};
  return 0;
}

CMS_EXPORT int32_t LimnerCmsJoin(int32_t count, CmsHandle* transforms, CmsHandle* joined, int32_t*,
                                 int32_t, int32_t) {
  Log("join " + std::to_string(count));
  // The join is a copy; both inputs stay the caller's and need their own free.
  auto* chain = new Chain(*static_cast<Chain*>(transforms[0]));
  const auto* second = static_cast<Chain*>(transforms[1]);
  chain->steps.insert(chain->steps.end(), second->steps.begin(), second->steps.end());
  *joined = chain;
  return 0;
}

CMS_EXPORT int32_t LimnerCmsFreeTransform(CmsHandle* transform) {
  auto* chain = static_cast<Chain*>(*transform);
  // The number of steps tells a joined chain from a piece: two joined pieces log "free 2".
  Log("free " + std::to_string(chain->steps.size()));
  delete chain;
  *transform = nullptr;
  return 0;
}

CMS_EXPORT int32_t LimnerCmsConvert(CmsHandle, const CmsBitmapDesc* src, const CmsBitmapDesc* dst,
                                    int32_t, int32_t) {
  Log("convert " + std::to_string(src->channels) + " " + std::to_string(dst->channels));
  const int mask = EnvInt("LIMNER_CMS_MASK", 0);
  for (int y = 0; y < src->rows; ++y) {
    for (int x = 0; x < src->width; ++x) {
      // The whole source pixel is read before any channel is written, so converting in place works
      // even with another channel order. Source 10, 20, 30 gives 245, 235, 225, 0 in four
      // channels.
      uint8_t in[CMS_DESC_MAX_CHANNELS];
      for (int c = 0; c < src->channels; ++c) {
        // The cast makes the row offset a pointer-sized product, which an int could overflow on
        // large bitmaps.
        in[c] = src->channel[c][static_cast<ptrdiff_t>(y) * src->stride + x * src->bytesPerPixel];
      }
      for (int c = 0; c < dst->channels; ++c) {
        const uint8_t out = dst->channels == 1 ? static_cast<uint8_t>(mask)
                            : c < src->channels ? static_cast<uint8_t>(255 - in[c])
                                                : 0;
        dst->channel[c][static_cast<ptrdiff_t>(y) * dst->stride + x * dst->bytesPerPixel] = out;
      }
    }
  }
  return 0;
}
