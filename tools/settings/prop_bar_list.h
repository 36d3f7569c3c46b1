// The live instances of one property-bar control class: the list exists exactly while there is
// an instance, the one the user touched last at its head, so that a class refreshes all its
// instances together and reads a user's choice from the head. A list that cannot be made is
// reported (code 1000) and its control stays unlisted. GUI thread only.
#pragma once
#include <algorithm>
#include <new>
#include <vector>

#include "foundation/report.h"

template <class T>
class CPropBarInstances {
 public:
  static void Add(T* item) {
    if (list_ == nullptr) {
      list_ = new (std::nothrow) std::vector<T*>;
      if (list_ == nullptr) {
        ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
        return;
      }
      list_->reserve(10);
    }
    list_->push_back(item);
    ++count_;
  }
  static void Remove(T* item) {
    if (list_ == nullptr) return;
    auto at = std::find(list_->begin(), list_->end(), item);
    if (at == list_->end()) return;
    list_->erase(at);
    if (--count_ == 0) {
      delete list_;
      list_ = nullptr;
    }
  }
  static void MoveToHead(T* item) {
    if (list_ == nullptr) return;
    auto at = std::find(list_->begin(), list_->end(), item);
    if (at != list_->end()) std::rotate(list_->begin(), at, at + 1);
  }
  template <class F>
  static void ForEach(F&& run) {
    if (list_ == nullptr) return;
    for (T* item : *list_) {
      if (item == nullptr) break;
      run(item);
    }
  }
  static T* Head() { return list_ && !list_->empty() ? list_->front() : nullptr; }
  static int Count() { return count_; }
  static bool Listed() { return list_ != nullptr; }

 private:
  static inline std::vector<T*>* list_ = nullptr;
  static inline int count_ = 0;
};
