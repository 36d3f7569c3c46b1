// Clip entries: one pushed clip each (a shape of its own with a combine mode), chained in push
// order; the chain is recombined into one effective shape after every push and pop.
#pragma once
#include <cstdint>

#include "render/devices/clip_shape.h"

enum : int32_t { CLIP_MODE_REPLACE = 0, CLIP_MODE_INTERSECT = 1 };
enum : int32_t { CLIP_KIND_PLAIN = 0, CLIP_KIND_LIMIT = 1, CLIP_KIND_COUNTED = 2 };

class CClipEntry {
 public:
  // The shape (or null for none) is copied.
  CClipEntry(int32_t mode, const ClipShape* shape, int32_t kept, int32_t kind, int32_t limit);
  CClipEntry(const CClipEntry&) = delete;
  CClipEntry& operator=(const CClipEntry&) = delete;
  // Deletes the entries after it that are not kept.
  virtual ~CClipEntry();

  // Called on the first entry: links entry behind the last one and answers it.
  CClipEntry* Append(CClipEntry* entry);
  CClipEntry* Last();
  // n(n + 1) / 2 for the n entries from this one to the end.
  int32_t ChainWeight() const;
  // Called on the first entry: out (freed by the caller beforehand) becomes the chain's effective
  // shape; CLIP_NONE when every entry was passed over. 0 when memory ran out.
  int Combine(ClipShape* out) const;

  int32_t kept;
  ClipShape shape;
  int32_t mode;
  CClipEntry* previous = nullptr;
  CClipEntry* next = nullptr;
  int32_t saved = 0;
  int32_t kind;
  int32_t limit;
};

// The calls the devices use: append to the chain (which may be empty), its last entry, its
// effective shape and its weight (0 for an empty chain).
void ClipEntryAppend(CClipEntry** chain, CClipEntry* entry);
CClipEntry* ClipEntryLast(CClipEntry* chain);
// Takes the last entry off and deletes it (unless kept); the chain may become empty.
void ClipEntryPop(CClipEntry** chain);
int ClipEntryChainCombine(const CClipEntry* chain, ClipShape* out);
int32_t ClipEntryChainDepth(const CClipEntry* chain);
