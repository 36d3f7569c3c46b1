/*
 * Keeps a registry of class records for look-up by name and answers type questions from the
 * records themselves. Each static CRuntimeClassRegistration adds its record as it is constructed,
 * and FromName searches under the same lock. IsDerivedFrom needs no registry: it follows the base
 * links.
 */
#include "framework/core/object.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Classes register during static construction and when a module is loaded; look-ups may
// come from any thread.
struct ClassRegistry {
  std::mutex lock;
  std::vector<const CRuntimeClass*> classes;
};

ClassRegistry& Registry() {
  // Built on first use, because registrations in other source files may run before this file's
  // statics are set up.
  static ClassRegistry registry;
  return registry;
}

}  // namespace

const CRuntimeClass CFwObject::s_runtimeClass = {"CFwObject", FW_NO_SCHEMA, nullptr, nullptr};
static const CRuntimeClassRegistration s_registration_CFwObject(RUNTIME_CLASS(CFwObject));

CRuntimeClassRegistration::CRuntimeClassRegistration(const CRuntimeClass* cls) {
  ClassRegistry& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.lock);
  registry.classes.push_back(cls);
}

CFwObject* CRuntimeClass::CreateObject() const {
  return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  // Starts at the class itself, so a class counts as derived from itself; the root's null base
  // ends the walk.
  for (const CRuntimeClass* cls = this; cls; cls = cls->m_pBaseClass)
    if (cls == base) return true;
  return false;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* className) {
  if (!className) return nullptr;
  ClassRegistry& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.lock);
  // Case matters, and of two classes with the same name the one registered first is found.
  for (const CRuntimeClass* cls : registry.classes)
    if (std::strcmp(cls->m_lpszClassName, className) == 0) return cls;
  return nullptr;
}

CFwObject* CRuntimeClass::CreateObject(const char* className) {
  const CRuntimeClass* cls = FromName(className);
  return cls ? cls->CreateObject() : nullptr;
}

const CRuntimeClass* CFwObject::GetRuntimeClass() const { return RUNTIME_CLASS(CFwObject); }

void CFwObject::Serialize(CArchive&) {}

bool CFwObject::IsKindOf(const CRuntimeClass* cls) const {
  return GetRuntimeClass()->IsDerivedFrom(cls);
}

bool CFwObject::IsSerializable() const {
  return GetRuntimeClass()->m_wSchema != FW_NO_SCHEMA;
}
