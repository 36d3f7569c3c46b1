// Command histories: a recorder whose records are history entries (recorded calls that can be
// switched off for playing) and whose dispatch ids group by the roles of the program's
// recording calls: a stroke, a fill, a colour list or palette definition or a multi-call
// effect stands in a history as one entry whose sub-list holds the calls after its opening
// call. Each document keeps two (its committed commands and those taken back from it), the
// application one (the recorded script).
#pragma once
#include <cstdint>

#include "automation/command_recorder.h"

class CHistoryEntry : public CRecordedCommand {
  DECLARE_SERIAL(CHistoryEntry)
 public:
  CHistoryEntry();
  // A copy of the call, its arguments, its sub-list and its enabled flag, with a serial of its
  // own.
  CHistoryEntry(const CHistoryEntry& other);
  CHistoryEntry& operator=(const CHistoryEntry&) = delete;

  int IsEnabled() const { return m_enabled; }
  void SetEnabled(int value) { m_enabled = value; }
  // A number no other entry made in this run shares, so that an entry can be found again by
  // pointer and number even when another one took the address of a deleted one.
  uint64_t Serial() const { return m_serial; }

 private:
  int m_enabled = 1;  // 0: kept, but left out when the script is played
  uint64_t m_serial;
};

class CCommandHistory : public CCommandRecorder {
 public:
  using CCommandRecorder::CCommandRecorder;

  CRecordedCommand* CreateRecord() override;
  int Classify(DISPID id) override;

  // The entry at `index` from the head, or null.
  CHistoryEntry* EntryAt(INT_PTR index) const;
  INT_PTR GetCount() const { return m_list.GetCount(); }
  // Whether the entry is still at the top level of the list (pointer and serial).
  bool Holds(const CHistoryEntry* entry, uint64_t serial) const;

  // Plays the entries from index `first` to `last` (-1: to the end) through `target`.
  void Play(IDispatch* target, int first, int last);
  // Plays the entries at the ascending indices through `target` (the macro player's choice)
  // as the policy says: false with `*failure` filled when a call the policy names failed.
  bool PlayEntries(IDispatch* target, const int* indices, int count,
                   const ReplayPolicy& policy = REPLAY_PLAY_ALL, ReplayFailure* failure = nullptr);
  // Plays the entries from `first` to `last` (-1: to the end) that are switched on, as every
  // player of a script does (the macro player, the batch, a script file run); stepping alone
  // plays an entry whatever its switch.
  bool PlayEnabled(IDispatch* target, int first, int last, const ReplayPolicy& policy,
                   ReplayFailure* failure);
};
