// The colour-management engine module over Little CMS 2. A profile is an ICC file read whole
// into memory; a piece and a joined transform are a chain of steps (profile, kind, intent),
// and the Little CMS transforms are made from the chain on its first conversion for each pair
// of pixel layouts and kept with it. Input and output pieces enter their profile once, and
// Little CMS takes each in the direction the colour space reached so far calls for; a link
// piece enters its profile twice, so that the colours go through the device and back.
//
// A gamut piece ends a chain: the colours reached by the steps before it are taken to Lab, then
// through the gamut device and back to Lab with the piece's intent; a pixel whose round trip
// moves it by more than CMS_GAMUT_DELTA_E (CIE 1976) lies outside the gamut and gets mask byte
// 255, every other pixel 0.
//
// Only the entry points below are exported. Errors are answered as codes, never thrown.
#include <lcms2.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "color/engine/cms_abi.h"

#define CMS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr double CMS_GAMUT_DELTA_E = 3.0;
constexpr long MAX_PROFILE_BYTES = 64L << 20;

enum : int32_t {
  ERR_ARGUMENT = 1,
  ERR_PROFILE = 2,
  ERR_MEMORY = 3,
  ERR_TRANSFORM = 4,
  ERR_LAYOUT = 5,
};

using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

struct Engine {
  cmsContext context;
};

struct Profile {
  cmsContext context;
  Bytes bytes;
};

struct Step {
  Bytes bytes;
  int32_t kind;  // 0 for a whole device link
  int32_t intent;
};

// Little CMS profiles opened for one transform, closed with it.
struct OpenProfiles {
  std::vector<cmsHPROFILE> handles;
  ~OpenProfiles() {
    for (cmsHPROFILE h : handles) cmsCloseProfile(h);
  }
};

struct Made {
  cmsUInt32Number in;
  cmsUInt32Number out;
  cmsHTRANSFORM forward;    // the whole chain, or up to Lab for a gamut chain
  cmsHTRANSFORM roundTrip;  // a gamut chain's Lab through its device and back, else null
};

struct Chain {
  cmsContext context;
  std::vector<Step> steps;
  std::mutex lock;
  // The pixel layouts of the first profile's device side and the last one's (the connection
  // side of a device link), read on the first conversion; 0 until then.
  cmsUInt32Number firstLayout = 0;
  cmsUInt32Number lastLayout = 0;
  std::vector<Made> made;
  ~Chain() {
    for (const Made& m : made) {
      cmsDeleteTransform(m.forward);
      if (m.roundTrip) cmsDeleteTransform(m.roundTrip);
    }
  }
};

template <typename Call>
int32_t Guarded(Call call) {
  try {
    return call();
  } catch (const std::bad_alloc&) {
    return ERR_MEMORY;
  } catch (...) {
    return ERR_TRANSFORM;
  }
}

Bytes ReadFile(const char* path) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return nullptr;
  std::vector<uint8_t> data;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    if (size > 0 && size <= MAX_PROFILE_BYTES && std::fseek(file, 0, SEEK_SET) == 0) {
      data.resize(static_cast<size_t>(size));
      if (std::fread(data.data(), 1, data.size(), file) != data.size()) data.clear();
    }
  }
  std::fclose(file);
  if (data.empty()) return nullptr;
  return std::make_shared<const std::vector<uint8_t>>(std::move(data));
}

cmsHPROFILE Open(cmsContext context, const Bytes& bytes) {
  return cmsOpenProfileFromMemTHR(context, bytes->data(),
                                  static_cast<cmsUInt32Number>(bytes->size()));
}

// Opens the steps' profiles in chain order; a link enters its profile twice.
bool OpenSteps(cmsContext context, const std::vector<Step>& steps, size_t count,
               OpenProfiles* open, std::vector<cmsUInt32Number>* intents) {
  for (size_t i = 0; i < count; ++i) {
    cmsHPROFILE h = Open(context, steps[i].bytes);
    if (!h) return false;
    open->handles.push_back(h);
    intents->push_back(static_cast<cmsUInt32Number>(steps[i].intent));
    if (steps[i].kind == CMS_PIECE_LINK) {
      cmsHPROFILE again = Open(context, steps[i].bytes);
      if (!again) return false;
      open->handles.push_back(again);
      intents->push_back(static_cast<cmsUInt32Number>(steps[i].intent));
    }
  }
  return true;
}

// Pixels entering as Lab are converted one by one through the whole chain: Little CMS would
// otherwise sample it into a grid over Lab, which bends where a device channel runs steeply
// near black and where the grid points beyond the gamut are clipped, and so moves saturated
// colours (a cyan of red 52 comes back as 35) by up to 40 levels.
cmsHTRANSFORM Create(cmsContext context, OpenProfiles& open,
                     const std::vector<cmsUInt32Number>& intents, cmsUInt32Number in,
                     cmsUInt32Number out) {
  const size_t n = open.handles.size();
  std::vector<cmsBool> bpc(n, FALSE);
  std::vector<cmsFloat64Number> adaptation(n, 1.0);
  const cmsUInt32Number flags = T_COLORSPACE(in) == PT_Lab ? cmsFLAGS_NOOPTIMIZE : 0;
  return cmsCreateExtendedTransform(context, static_cast<cmsUInt32Number>(n),
                                    open.handles.data(), bpc.data(),
                                    const_cast<cmsUInt32Number*>(intents.data()),
                                    adaptation.data(), nullptr, 0, in, out, flags);
}

// The 8-bit layout of a profile's device side (or its connection side), 0 when it cannot be
// read.
cmsUInt32Number LayoutOf(cmsContext context, const Bytes& bytes, bool connectionSide) {
  cmsHPROFILE h = Open(context, bytes);
  if (!h) return 0;
  const cmsUInt32Number format = connectionSide ? cmsFormatterForPCSOfProfile(h, 1, FALSE)
                                                : cmsFormatterForColorspaceOfProfile(h, 1, FALSE);
  cmsCloseProfile(h);
  return format;
}

// The layout Little CMS reads or writes for a side of `channels` bytes a pixel, 0 when the
// profile's colour space has another count.
cmsUInt32Number SideLayout(cmsUInt32Number layout, int channels, bool reversed) {
  if (!layout || static_cast<int>(T_CHANNELS(layout)) != channels) return 0;
  return reversed && channels > 1 ? layout | DOSWAP_SH(1) : layout;
}

void ReadLayouts(Chain& chain) {
  std::lock_guard<std::mutex> guard(chain.lock);
  if (chain.firstLayout) return;
  const Step& last = chain.steps.back();
  chain.lastLayout = LayoutOf(chain.context, last.bytes, last.kind == 0);
  chain.firstLayout = LayoutOf(chain.context, chain.steps.front().bytes, false);
}

bool IsGamut(const Chain& chain) { return chain.steps.back().kind == CMS_PIECE_GAMUT; }

// Makes the transforms of the chain for one pair of layouts.
Made MakeTransforms(Chain& chain, cmsUInt32Number in, cmsUInt32Number out) {
  Made made = {in, out, nullptr, nullptr};
  const size_t n = chain.steps.size();
  OpenProfiles open;
  std::vector<cmsUInt32Number> intents;
  if (!IsGamut(chain)) {
    if (OpenSteps(chain.context, chain.steps, n, &open, &intents)) {
      made.forward = Create(chain.context, open, intents, in, out);
    }
    return made;
  }
  // A gamut chain: its colours to Lab, then Lab through the device and back.
  if (n < 2 || !OpenSteps(chain.context, chain.steps, n - 1, &open, &intents)) return made;
  cmsHPROFILE lab = cmsCreateLab4ProfileTHR(chain.context, nullptr);
  if (!lab) return made;
  open.handles.push_back(lab);
  intents.push_back(intents.back());
  made.forward = Create(chain.context, open, intents, in, TYPE_Lab_DBL);
  OpenProfiles trip;
  const Step& device = chain.steps.back();
  trip.handles = {cmsCreateLab4ProfileTHR(chain.context, nullptr), Open(chain.context, device.bytes),
                  Open(chain.context, device.bytes), cmsCreateLab4ProfileTHR(chain.context, nullptr)};
  for (cmsHPROFILE h : trip.handles) {
    if (!h) return made;
  }
  const std::vector<cmsUInt32Number> tripIntents(4, static_cast<cmsUInt32Number>(device.intent));
  made.roundTrip = Create(chain.context, trip, tripIntents, TYPE_Lab_DBL, TYPE_Lab_DBL);
  return made;
}

// The transforms for the layouts, made once and kept with the chain (a copy of the handles,
// which live as long as the chain); false when they cannot be made.
bool TransformsFor(Chain& chain, cmsUInt32Number in, cmsUInt32Number out, Made* found) {
  std::lock_guard<std::mutex> guard(chain.lock);
  for (const Made& m : chain.made) {
    if (m.in == in && m.out == out) {
      *found = m;
      return true;
    }
  }
  const Made made = MakeTransforms(chain, in, out);
  if (!made.forward || (IsGamut(chain) && !made.roundTrip)) {
    if (made.forward) cmsDeleteTransform(made.forward);
    if (made.roundTrip) cmsDeleteTransform(made.roundTrip);
    return false;
  }
  chain.made.push_back(made);
  *found = made;
  return true;
}

// Where a side's pixels start and in which order its channels lie: in memory order, reversed,
// or another order (then `offsets` names each channel's byte).
struct Side {
  uint8_t* first;
  int channels;
  int stride;
  bool inOrder;
  bool reversed;
  int offsets[CMS_DESC_MAX_CHANNELS];
};

bool ReadSide(const CmsBitmapDesc* desc, Side* side) {
  if (!desc || desc->version != CMS_DESC_VERSION || desc->channels < 1 ||
      desc->channels > CMS_DESC_MAX_CHANNELS || desc->bytesPerPixel != desc->channels) {
    return false;
  }
  const int n = desc->channels;
  uint8_t* first = desc->channel[0];
  for (int i = 0; i < n; ++i) {
    if (!desc->channel[i]) return false;
    first = std::min(first, desc->channel[i]);
  }
  bool seen[CMS_DESC_MAX_CHANNELS] = {};
  side->inOrder = side->reversed = true;
  for (int i = 0; i < n; ++i) {
    const long offset = desc->channel[i] - first;
    if (offset >= n || seen[offset]) return false;
    seen[offset] = true;
    side->offsets[i] = static_cast<int>(offset);
    side->inOrder &= offset == i;
    side->reversed &= offset == n - 1 - i;
  }
  side->first = first;
  side->channels = n;
  side->stride = desc->stride;
  return true;
}

// Pixels of a row in channel order, to or from the side's own order.
void Gather(const Side& side, const uint8_t* row, uint8_t* out, int width) {
  for (int x = 0; x < width; ++x) {
    for (int c = 0; c < side.channels; ++c) out[x * side.channels + c] = row[x * side.channels + side.offsets[c]];
  }
}
void Scatter(const Side& side, const uint8_t* in, uint8_t* row, int width) {
  for (int x = 0; x < width; ++x) {
    for (int c = 0; c < side.channels; ++c) row[x * side.channels + side.offsets[c]] = in[x * side.channels + c];
  }
}

bool Plain(const Side& side) { return side.inOrder || side.reversed; }

// One row through the gamut transforms into mask bytes.
void GamutRow(const Made& made, const uint8_t* in, uint8_t* mask, int width,
              std::vector<cmsCIELab>* lab, std::vector<cmsCIELab>* back) {
  cmsDoTransform(made.forward, in, lab->data(), static_cast<cmsUInt32Number>(width));
  cmsDoTransform(made.roundTrip, lab->data(), back->data(), static_cast<cmsUInt32Number>(width));
  for (int x = 0; x < width; ++x) {
    mask[x] = cmsDeltaE(&(*lab)[x], &(*back)[x]) > CMS_GAMUT_DELTA_E ? 255 : 0;
  }
}

int32_t Convert(Chain& chain, const CmsBitmapDesc* src, const CmsBitmapDesc* dst) {
  Side in, out;
  if (!ReadSide(src, &in) || !ReadSide(dst, &out) || src->width != dst->width ||
      src->rows != dst->rows || src->width < 0 || src->rows < 0) {
    return ERR_ARGUMENT;
  }
  const int width = src->width, rows = src->rows;
  if (width == 0 || rows == 0) return 0;
  const bool gamut = IsGamut(chain);
  if (gamut && out.channels != 1) return ERR_LAYOUT;
  ReadLayouts(chain);
  const cmsUInt32Number inFormat = SideLayout(chain.firstLayout, in.channels, in.reversed && !in.inOrder);
  const cmsUInt32Number outFormat =
      gamut ? TYPE_GRAY_8 : SideLayout(chain.lastLayout, out.channels, out.reversed && !out.inOrder);
  if (!inFormat || !outFormat) return ERR_LAYOUT;
  Made made;
  if (!TransformsFor(chain, inFormat, outFormat, &made)) return ERR_TRANSFORM;

  if (!gamut && Plain(in) && Plain(out)) {
    cmsDoTransformLineStride(made.forward, in.first, out.first, static_cast<cmsUInt32Number>(width),
                             static_cast<cmsUInt32Number>(rows), static_cast<cmsUInt32Number>(in.stride),
                             static_cast<cmsUInt32Number>(out.stride), 0, 0);
    return 0;
  }
  // Row by row, through rows of their own where a side's order is neither kind.
  std::vector<uint8_t> rowIn(Plain(in) ? 0 : static_cast<size_t>(width) * in.channels);
  std::vector<uint8_t> rowOut(gamut || Plain(out) ? 0 : static_cast<size_t>(width) * out.channels);
  std::vector<cmsCIELab> lab(gamut ? width : 0), back(gamut ? width : 0);
  for (int y = 0; y < rows; ++y) {
    const uint8_t* s = in.first + static_cast<ptrdiff_t>(y) * in.stride;
    uint8_t* d = out.first + static_cast<ptrdiff_t>(y) * out.stride;
    if (!Plain(in)) {
      Gather(in, s, rowIn.data(), width);
      s = rowIn.data();
    }
    if (gamut) {
      GamutRow(made, s, d, width, &lab, &back);
    } else if (Plain(out)) {
      cmsDoTransform(made.forward, s, d, static_cast<cmsUInt32Number>(width));
    } else {
      cmsDoTransform(made.forward, s, rowOut.data(), static_cast<cmsUInt32Number>(width));
      Scatter(out, rowOut.data(), d, width);
    }
  }
  return 0;
}

}  // namespace

CMS_EXPORT int32_t LimnerCmsInit(CmsHandle* engine, int32_t, int32_t, const CmsEngineParams*) {
  if (!engine) return ERR_ARGUMENT;
  *engine = nullptr;
  return Guarded([&]() -> int32_t {
    cmsContext context = cmsCreateContext(nullptr, nullptr);
    if (!context) return ERR_MEMORY;
    *engine = new Engine{context};
    return 0;
  });
}

CMS_EXPORT int32_t LimnerCmsShutdown(CmsHandle* engine) {
  if (!engine || !*engine) return ERR_ARGUMENT;
  auto* e = static_cast<Engine*>(*engine);
  cmsDeleteContext(e->context);
  delete e;
  *engine = nullptr;
  return 0;
}

CMS_EXPORT int32_t LimnerCmsAttachThread(CmsHandle, int32_t, int32_t) { return 0; }
CMS_EXPORT int32_t LimnerCmsDetachThread(CmsHandle) { return 0; }

CMS_EXPORT int32_t LimnerCmsOpenProfile(CmsHandle engine, const char* path, int32_t,
                                        CmsHandle* profile) {
  if (!engine || !path || !profile) return ERR_ARGUMENT;
  *profile = nullptr;
  return Guarded([&]() -> int32_t {
    cmsContext context = static_cast<Engine*>(engine)->context;
    Bytes bytes = ReadFile(path);
    if (!bytes) return ERR_PROFILE;
    cmsHPROFILE check = Open(context, bytes);
    if (!check) return ERR_PROFILE;
    cmsCloseProfile(check);
    *profile = new Profile{context, std::move(bytes)};
    return 0;
  });
}

CMS_EXPORT int32_t LimnerCmsCloseProfile(CmsHandle* profile) {
  if (!profile || !*profile) return ERR_ARGUMENT;
  delete static_cast<Profile*>(*profile);
  *profile = nullptr;
  return 0;
}

CMS_EXPORT int32_t LimnerCmsMakePiece(CmsHandle profile, int32_t intent, int32_t kind,
                                      CmsHandle* piece) {
  if (!profile || !piece || kind < CMS_PIECE_INPUT || kind > CMS_PIECE_LINK || intent < 0 ||
      intent > 3) {
    return ERR_ARGUMENT;
  }
  *piece = nullptr;
  return Guarded([&]() -> int32_t {
    const auto* p = static_cast<Profile*>(profile);
    auto* chain = new Chain{};
    chain->context = p->context;
    chain->steps.push_back(Step{p->bytes, kind, intent});
    *piece = chain;
    return 0;
  });
}

CMS_EXPORT int32_t LimnerCmsPieceFromMemory(int32_t bytes, const void* data, CmsHandle* piece) {
  if (bytes <= 0 || !data || !piece) return ERR_ARGUMENT;
  *piece = nullptr;
  return Guarded([&]() -> int32_t {
    const auto* begin = static_cast<const uint8_t*>(data);
    Bytes copy = std::make_shared<const std::vector<uint8_t>>(begin, begin + bytes);
    cmsHPROFILE check = Open(nullptr, copy);
    if (!check) return ERR_PROFILE;
    const bool link = cmsGetDeviceClass(check) == cmsSigLinkClass;
    cmsCloseProfile(check);
    if (!link) return ERR_PROFILE;
    auto* chain = new Chain{};
    chain->context = nullptr;
    chain->steps.push_back(Step{std::move(copy), 0, 0});
    *piece = chain;
    return 0;
  });
}

CMS_EXPORT int32_t LimnerCmsJoin(int32_t count, CmsHandle* transforms, CmsHandle* joined,
                                 int32_t* reserved, int32_t, int32_t) {
  if (count != 2 || !transforms || !transforms[0] || !transforms[1] || !joined) return ERR_ARGUMENT;
  *joined = nullptr;
  if (reserved) *reserved = 0;
  return Guarded([&]() -> int32_t {
    const auto* first = static_cast<Chain*>(transforms[0]);
    const auto* second = static_cast<Chain*>(transforms[1]);
    if (first->steps.back().kind == CMS_PIECE_GAMUT) return ERR_TRANSFORM;
    auto* chain = new Chain{};
    chain->context = first->context;
    chain->steps = first->steps;
    chain->steps.insert(chain->steps.end(), second->steps.begin(), second->steps.end());
    *joined = chain;
    return 0;
  });
}

CMS_EXPORT int32_t LimnerCmsFreeTransform(CmsHandle* transform) {
  if (!transform || !*transform) return ERR_ARGUMENT;
  delete static_cast<Chain*>(*transform);
  *transform = nullptr;
  return 0;
}

CMS_EXPORT int32_t LimnerCmsConvert(CmsHandle transform, const CmsBitmapDesc* src,
                                    const CmsBitmapDesc* dst, int32_t, int32_t) {
  if (!transform) return ERR_ARGUMENT;
  return Guarded([&]() -> int32_t { return Convert(*static_cast<Chain*>(transform), src, dst); });
}
