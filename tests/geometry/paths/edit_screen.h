// A stand-in for the view's exclusive-or drawing: every mark drawn toggles its picture (node,
// place and look), so a balanced edit leaves exactly the marks of the marked nodes on screen.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <tuple>

#include "geometry/paths/edit_state.h"
#include "geometry/paths/node_types.h"

struct EditScreen {
  using Mark = std::tuple<int, int32_t, int32_t, bool>;
  std::map<Mark, int> marks;
  int calls = 0;
  PathEditCallbacks cb{this, &DrawMark, &DrawSegment, &DrawFeedback, 0};

  static void DrawMark(void* owner, intptr_t, const GeoPoint* p, const uint8_t* t, int, int i) {
    auto* s = static_cast<EditScreen*>(owner);
    ++s->calls;
    s->marks[Mark{i, p[i].x, p[i].y, (t[i] & NODE_SELECTED) != 0}] ^= 1;
  }
  static void DrawSegment(void* owner, intptr_t, const GeoPoint*, const uint8_t*, int, int) {
    ++static_cast<EditScreen*>(owner)->calls;
  }
  static void DrawFeedback(void* owner, intptr_t, const GeoPoint*, const uint8_t*, int, int,
                           double) {
    ++static_cast<EditScreen*>(owner)->calls;
  }

  std::set<Mark> Shown() const {
    std::set<Mark> s;
    for (const auto& [m, on] : marks) {
      if (on) s.insert(m);
    }
    return s;
  }
  static std::set<Mark> Expected(const GeoPoint* p, const uint8_t* t, int n) {
    std::set<Mark> s;
    for (int i = 0; i < n; ++i) {
      if (t[i] & NODE_MARKED) s.insert(Mark{i, p[i].x, p[i].y, (t[i] & NODE_SELECTED) != 0});
    }
    return s;
  }
};
