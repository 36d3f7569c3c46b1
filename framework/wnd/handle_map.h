// The maps from platform handles to framework objects, one set per thread. A permanent entry
// is an object that owns its handle (attached by the program); a temporary entry is an object
// the framework made to stand for a handle nobody attached, deleted at the thread's next idle
// time (DeleteTemp), so a pointer from FromHandle is good until then only.
#pragma once
#include <unordered_map>

template <class T, class H, H T::*Handle>
class CHandleMap {
 public:
  CHandleMap() = default;
  CHandleMap(const CHandleMap&) = delete;
  CHandleMap& operator=(const CHandleMap&) = delete;
  ~CHandleMap() { DeleteTemp(); }

  // The permanent object of `h`, else a temporary one, made on first use; null for handle 0.
  T* FromHandle(H h) {
    if (h == 0) return nullptr;
    if (T* p = LookupPermanent(h)) return p;
    if (T* p = LookupTemporary(h)) return p;
    T* p = new T;
    p->*Handle = h;
    m_temporary[h] = p;
    return p;
  }
  T* LookupPermanent(H h) const { return Find(m_permanent, h); }
  T* LookupTemporary(H h) const { return Find(m_temporary, h); }
  void SetPermanent(H h, T* p) { m_permanent[h] = p; }
  void RemoveHandle(H h) { m_permanent.erase(h); }
  size_t TemporaryCount() const { return m_temporary.size(); }

  // `object` takes `h` and becomes its permanent object; false when `h` is 0 or the object
  // holds a handle already.
  bool Attach(T* object, H h) {
    if (h == 0 || object->*Handle != 0) return false;
    object->*Handle = h;
    SetPermanent(h, object);
    return true;
  }
  // `object` lets go of its handle, which it answers; its permanent entry goes.
  H Detach(T* object) {
    const H h = object->*Handle;
    if (h && LookupPermanent(h) == object) RemoveHandle(h);
    object->*Handle = 0;
    return h;
  }

  // Deletes the temporary objects; they let go of their handles first.
  void DeleteTemp() {
    auto temporary = std::move(m_temporary);
    m_temporary.clear();
    for (auto& [h, p] : temporary) {
      p->*Handle = 0;
      delete p;
    }
  }

 private:
  static T* Find(const std::unordered_map<H, T*>& map, H h) {
    auto it = map.find(h);
    return it == map.end() ? nullptr : it->second;
  }

  std::unordered_map<H, T*> m_permanent;
  std::unordered_map<H, T*> m_temporary;
};
