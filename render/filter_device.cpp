/*
 * Passes drawing calls on to the next device in a chain, and steps in for clip stacks and for
 * metafiles given by path. For clipping, the entries are kept here and combined into one shape,
 * which is set on the next device after each push or pop. The flag m_native follows whether that
 * device holds a shape, so that a reset is sent just when there is something to take off.
 * Metafiles go to the registered players when the next device lacks the capability.
 */
#include "render/filter_device.h"

#include "render/metafile_players.h"

CFilterDevice::CFilterDevice(COutputDevice* owner, COutputDevice* next) : COutputDevice(owner) {
  this->next = next;
}

COutputDevice* CFilterDevice::Clone(int flag) { return next ? next->Clone(flag) : nullptr; }

int32_t CFilterDevice::IsVisible(const RectL* bounds) { return next->IsVisible(bounds); }

int32_t CFilterDevice::DrawTextNarrow(StyleRec* style, int32_t a, int32_t b, int32_t c,
                                      int32_t d, const Matrix2D* matrix,
                                      const int32_t* advances, const char* text, int32_t length,
                                      const RectL* bounds) {
  return next->DrawTextNarrow(style, a, b, c, d, matrix, advances, text, length, bounds);
}

CCapability6Device::CCapability6Device(COutputDevice* owner, COutputDevice* next, int32_t value,
                                       int32_t angle)
    : CFilterDevice(owner, next), m_value(value), m_angle(angle) {}

CCapability6Device::~CCapability6Device() {
  delete m_clips;
  ClipShapeFree(&m_combined);
}

bool CCapability6Device::NextNests() { return next->QueryCapability(RP_CAP_NESTED_CLIPS, 0) != 0; }

bool CCapability6Device::Apply() {
  m_native = false;
  ClipShapeFree(&m_combined);
  if (!ClipEntryChainCombine(m_clips, &m_combined)) return false;
  // An empty stack, or a combination that clips nothing, succeeds without touching the next
  // device; m_native stays false, so Remove later sends no reset for it.
  if (m_clips == nullptr || m_combined.state == CLIP_NONE) return true;
  if (next->SetClipShape(&m_combined) != RP_OK) return false;
  m_native = true;
  return true;
}

void CCapability6Device::Remove() {
  if (m_native) next->ResetClipShape();
  m_native = false;
}

int32_t CCapability6Device::PushClip(ClipShape* shape, int32_t mode, int32_t, int32_t a, int32_t b) {
  if (next == nullptr) return RP_UNHANDLED;
  const bool nests = NextNests();
  const bool wasNative = m_native;
  // A device that does not nest has its old shape taken off before the new combination is set; a
  // nesting one keeps the old shape beneath the new.
  if (!nests) Remove();
  auto* entry = new CClipEntry(mode, shape, 0, a, b);
  ClipEntryAppend(&m_clips, entry);
  if (Apply()) {
    // Recorded per entry so that PopClip can tell, once this entry is on top again, whether the
    // next device holds a shape for it.
    entry->saved = m_native;
    return RP_OK;
  }
  // Refused: the stack and the next device's shape as they were.
  ClipEntryPop(&m_clips);
  if (nests) {
    // A nesting device still has the earlier shape, so just the local combination and the flag are
    // rebuilt; going through Apply would stack that shape a second time.
    ClipShapeFree(&m_combined);
    ClipEntryChainCombine(m_clips, &m_combined);
    m_native = wasNative;
  } else {
    // Remove took the earlier shape off before the attempt, so it has to be sent again.
    Apply();
  }
  return RP_NO_CLIP;
}

int32_t CCapability6Device::PopClip() {
  if (m_clips == nullptr) return RP_MISSING;
  const bool nests = NextNests();
  Remove();
  ClipEntryPop(&m_clips);
  if (nests) {
    ClipShapeFree(&m_combined);
    ClipEntryChainCombine(m_clips, &m_combined);
    // The reset in Remove uncovered the shape of the level below, if that level set one; its saved
    // flag answers that without another SetClipShape.
    m_native = m_clips != nullptr && ClipEntryLast(m_clips)->saved != 0;
  } else {
    Apply();
  }
  return RP_OK;
}

CEmulationDevice::CEmulationDevice(COutputDevice* owner, COutputDevice* next)
    : CFilterDevice(owner, next) {}

void CEmulationDevice::SetDefaultAngle(int32_t angle) { m_defaultAngle = angle; }

int32_t CEmulationDevice::DrawWinMetafile(void* metafile, int32_t a, const RectL* rect, int32_t b) {
  const RpMetafilePlayers* players = RpMetafilePlayersGet();
  // The null tests come before the capability query, which needs a next device. Past this
  // condition the metafile pointer is read as a path string.
  if (metafile == nullptr || rect == nullptr || next == nullptr || next->QueryCapability(RP_CAP_WIN_METAFILES, 0))
    return COutputDevice::DrawWinMetafile(metafile, a, rect, b);
  if (players == nullptr) return RP_UNHANDLED;
  return players->import(next, static_cast<const char*>(metafile), rect, 1) == 0 ? RP_OK : RP_UNHANDLED;
}

int32_t CEmulationDevice::DrawEnhMetafile(void* metafile, int32_t a, const RectL* rect, int32_t b) {
  const RpMetafilePlayers* players = RpMetafilePlayersGet();
  if (metafile == nullptr || rect == nullptr || next == nullptr || next->QueryCapability(RP_CAP_ENH_METAFILES, 0))
    return COutputDevice::DrawEnhMetafile(metafile, a, rect, b);
  if (players == nullptr) return RP_UNHANDLED;
  // The player reports success as 0, and any other result becomes RP_UNHANDLED; a and b play no
  // part in an import.
  return players->import(next, static_cast<const char*>(metafile), rect, 1) == 0 ? RP_OK : RP_UNHANDLED;
}
