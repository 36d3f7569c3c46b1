// Root object of the framework: every framework class carries a run-time class record that
// names it, links it to its base, creates an instance when the class is creatable and tells
// the archive its schema when the class is serialisable. Classes are found by name as well.
#pragma once
#include <cstdint>

class CArchive;
class CFwObject;

struct CRuntimeClass {
  const char* m_lpszClassName;
  uint16_t m_wSchema;  // FW_NO_SCHEMA for classes the archive does not store
  CFwObject* (*m_pfnCreateObject)();
  const CRuntimeClass* m_pBaseClass;

  // A new object of this class, or null when the class is not creatable.
  CFwObject* CreateObject() const;
  bool IsDerivedFrom(const CRuntimeClass* base) const;

  // The registered class of that name, or null.
  static const CRuntimeClass* FromName(const char* className);
  // A new object of the registered class of that name, or null.
  static CFwObject* CreateObject(const char* className);
};

constexpr uint16_t FW_NO_SCHEMA = 0xFFFF;

// Adds a class to the by-name registry; the IMPLEMENT_ macros make one per class.
struct CRuntimeClassRegistration {
  explicit CRuntimeClassRegistration(const CRuntimeClass* cls);
};

class CFwObject {
 public:
  virtual ~CFwObject() = default;

  virtual const CRuntimeClass* GetRuntimeClass() const;
  // Stores or loads the object's own record; the root has none.
  virtual void Serialize(CArchive& ar);

  bool IsKindOf(const CRuntimeClass* cls) const;
  bool IsSerializable() const;

  static const CRuntimeClass s_runtimeClass;

 protected:
  CFwObject() = default;
  CFwObject(const CFwObject&) = default;
  CFwObject& operator=(const CFwObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::s_runtimeClass)

#define DECLARE_DYNAMIC(class_name)                              \
 public:                                                         \
  static const CRuntimeClass s_runtimeClass;                     \
  const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CFwObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define FW_IMPLEMENT_CLASS(class_name, base_name, schema, create)                    \
  const CRuntimeClass class_name::s_runtimeClass = {#class_name, schema, create,     \
                                                    RUNTIME_CLASS(base_name)};       \
  const CRuntimeClass* class_name::GetRuntimeClass() const {                         \
    return RUNTIME_CLASS(class_name);                                                \
  }                                                                                  \
  static const CRuntimeClassRegistration s_registration_##class_name(                \
      RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_name) \
  FW_IMPLEMENT_CLASS(class_name, base_name, FW_NO_SCHEMA, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_name)                             \
  CFwObject* class_name::CreateObject() { return new class_name; }             \
  FW_IMPLEMENT_CLASS(class_name, base_name, FW_NO_SCHEMA, &class_name::CreateObject)

// `schema` is the version number stored with the class record (below 0xFFFF).
#define IMPLEMENT_SERIAL(class_name, base_name, schema)                        \
  CFwObject* class_name::CreateObject() { return new class_name; }             \
  FW_IMPLEMENT_CLASS(class_name, base_name, schema, &class_name::CreateObject)
