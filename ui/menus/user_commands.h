// User commands: the items of command providers (the script files of a script folder) that menus,
// toolbars and shortcuts name by (provider name, parameter). The table hands each such pair a
// command id from its range, counted by reference, runs the commands and updates their state.
// The table owns its providers and entries; it is registered in the UI record while it lives.
// GUI thread only.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/fw_string.h"
#include "framework/core/object.h"
#include "platform/base/types.h"

class CCmdUI;

// A source of user commands. The base has no items and enables its commands.
class CCommandProvider : public CFwObject {
  DECLARE_DYNCREATE(CCommandProvider)
 public:
  // The name shown as the group of the provider's items and stored with its commands; null
  // for none.
  virtual const char* GetName() { return nullptr; }
  virtual void SetName(const char*) {}
  // Nonzero: the provider is shown in command trees.
  virtual int IsListed() { return -1; }
  // The items, one a call: FindFirst starts (0 when there are none), FindNext gives one name
  // and sets the handle to 0 with the last one.
  virtual HANDLE FindFirst() { return 0; }
  virtual const char* FindNext(HANDLE&) { return nullptr; }
  virtual void Execute(const char*) {}
  virtual const char* GetDescription(const char*) { return nullptr; }
  // False: trees sort the items.
  virtual bool HasFixedOrder() { return true; }
  virtual void UpdateUI(CCmdUI* commandUi, UINT id);
};

// The placeholder of a provider name that no registered provider answers (one read from a
// file): it is never listed and has no items; running its commands tells that they cannot run.
class CCommandRecord : public CCommandProvider {
  DECLARE_DYNCREATE(CCommandRecord)
 public:
  const char* GetName() override { return m_name; }
  void SetName(const char* name) override { m_name = name; }
  int IsListed() override { return 0; }
  // Message 21973 with %1 the provider's name and %2 the parameter.
  void Execute(const char* parameter) override;
  // String 21974 formatted the same way.
  const char* GetDescription(const char* parameter) override;
  void UpdateUI(CCmdUI*, UINT) override {}

  CString m_name;
  CString m_text;
};

// String `id` with %1 the provider's name and %2 the parameter.
CString UserCommandText(UINT id, const char* providerName, const char* parameter);
// The message of a command that cannot run (21973).
inline constexpr UINT USER_COMMAND_STR_CANNOT_RUN = 21973;

struct UserCommandEntry {
  CString parameter;
  CCommandProvider* provider;  // one of the table's
  int refCount;
};

class UserCommandTable {
 public:
  UserCommandTable();
  ~UserCommandTable();
  UserCommandTable(const UserCommandTable&) = delete;
  UserCommandTable& operator=(const UserCommandTable&) = delete;

  // Appends a new object of the class when it can be made.
  void AddProvider(const CRuntimeClass* providerClass);
  bool HasProvider(const char* name) const;
  // The providers in the order they came: a position of 0 ends the walk.
  size_t GetFirstProvider() const { return m_providers.empty() ? 0 : 1; }
  CCommandProvider* GetNextProvider(size_t& position) const;
  // The description of the first provider of the name; false when there is none.
  bool GetDescription(const char* providerName, const char* parameter, CString* out) const;
  // The id of the pair, one more reference on it; a new pair takes the lowest free id (a
  // provider name that none answers gets a placeholder provider). 0 when no id is free.
  UINT GetCommandId(const char* providerName, const char* parameter);
  // The id of a known pair without a reference; 0 when it has none.
  UINT FindCommandId(const char* providerName, const char* parameter) const;
  // One reference fewer; the last frees the id. False for an id the table does not hold.
  bool Release(UINT id);
  bool IsUserCommand(UINT id) const;
  const char* GetParameter(UINT id) const;
  const char* GetProviderName(UINT id) const;
  // The name of the first provider that lists the item; null when none does.
  const char* FindProviderOfItem(const char* itemName) const;
  // The provider runs the command; false for an id the table does not hold.
  bool Run(UINT id);
  void UpdateUI(CCmdUI* commandUi);
  UINT AllocateId() const;
  int RefCount(UINT id) const;

  UINT firstId = 0, lastId = 0;

 private:
  CCommandProvider* ProviderNamed(const char* name) const;
  const UserCommandEntry* Entry(UINT id) const;

  std::vector<std::unique_ptr<CCommandProvider>> m_providers;
  std::map<UINT, UserCommandEntry> m_commands;
};
