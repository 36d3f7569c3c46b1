/*
 * Supplies the record type and the grouping roles that the base recorder asks for. The base's
 * Invoke takes each new record from CreateRecord and uses Classify to decide whether the call
 * starts a sub-list, joins one or stands alone. Playing is left to the base's replay, which gets
 * an index range or a list of chosen indices.
 */
#include "automation/command_history.h"

#include <atomic>
#include <vector>

IMPLEMENT_SERIAL(CHistoryEntry, CRecordedCommand, 1)

namespace {

std::atomic<uint64_t> g_nextSerial{1};

// The roles of the recording ids that group; every other id is a plain call.
const DISPID kOpensGroup[] = {161, 175, 176, 178, 190, 191, 192, 193, 194, 195, 196, 197,
                              198, 199, 200, 258, 259, 261, 262, 263, 264, 265, 270, 275,
                              276, 277, 282, 283, 286, 298, 299, 300, 330, 334};
const DISPID kInGroup[] = {58,  59,  61,  62,  127, 140, 144, 145, 159, 163, 164,
                           165, 166, 167, 169, 172, 173, 181, 201, 274, 287, 301,
                           303, 305, 307, 309, 328, 331, 338, 346, 347, 348, 349, 350};
const DISPID kClosesGroup[] = {49,  60,  74,  75,  158, 174, 271, 288, 290, 302,
                               304, 306, 308, 310, 315, 316, 329, 332, 345};

template <size_t N>
bool Among(const DISPID (&ids)[N], DISPID id) {
  for (DISPID each : ids)
    if (each == id) return true;
  return false;
}

}  // namespace

CHistoryEntry::CHistoryEntry() : m_serial(g_nextSerial++) {}

CHistoryEntry::CHistoryEntry(const CHistoryEntry& other)
    : CRecordedCommand(other), m_enabled(other.m_enabled), m_serial(g_nextSerial++) {}

CRecordedCommand* CCommandHistory::CreateRecord() { return new CHistoryEntry; }

// A path recorded as 286, 287, 287, 288 gives opens, in group, in group, closes, so it ends as one
// top-level entry.
int CCommandHistory::Classify(DISPID id) {
  if (Among(kOpensGroup, id)) return REC_OPENS_GROUP;
  if (Among(kInGroup, id)) return REC_IN_GROUP;
  if (Among(kClosesGroup, id)) return REC_CLOSES_GROUP;
  return REC_PLAIN;
}

CHistoryEntry* CCommandHistory::EntryAt(INT_PTR index) const {
  POSITION pos = m_list.FindIndex(index);
  return pos ? static_cast<CHistoryEntry*>(m_list.GetAt(pos)) : nullptr;
}

// Addresses are compared before anything is read through entry, so a pointer to a deleted entry is
// not followed unless a listed record now has that address.
bool CCommandHistory::Holds(const CHistoryEntry* entry, uint64_t serial) const {
  for (POSITION pos = m_list.GetHeadPosition(); pos;) {
    if (m_list.GetNext(pos) == entry) return entry->Serial() == serial;
  }
  return false;
}

void CCommandHistory::Play(IDispatch* target, int first, int last) {
  Replay(m_list, target, REPLAY_PLAY_ALL, nullptr, first, last);
}

bool CCommandHistory::PlayEntries(IDispatch* target, const int* indices, int count,
                                  const ReplayPolicy& policy, ReplayFailure* failure) {
  return ReplayChosen(target, indices, count, policy, failure);
}

bool CCommandHistory::PlayEnabled(IDispatch* target, int first, int last,
                                  const ReplayPolicy& policy, ReplayFailure* failure) {
  // Indices count the switched-off entries too, so they stay positions in the list: for the range
  // 1 to 3 with entry 2 off, chosen holds 1 and 3. With none enabled, nothing is played and the
  // result is true.
  std::vector<int> chosen;
  int index = 0;
  for (POSITION pos = m_list.GetHeadPosition(); pos; ++index) {
    const auto* entry = static_cast<const CHistoryEntry*>(m_list.GetNext(pos));
    if (last != -1 && index > last) break;
    if (index >= first && entry->IsEnabled()) chosen.push_back(index);
  }
  return PlayEntries(target, chosen.data(), int(chosen.size()), policy, failure);
}
