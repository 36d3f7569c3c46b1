/*
 * Gives each pair of provider name and parameter one entry under a command id. An id starts in
 * GetCommandId, is used by Run and UpdateUI, which pass the work to the entry's provider, and ends
 * with the last Release. Entries point straight at providers held in m_providers, a list that only
 * grows until the destructor, so those pointers stay good while the table lives. Ids can be given
 * only once firstId and lastId have been set from outside.
 */
#include "ui/menus/user_commands.h"

#include <cstring>

#include "foundation/res_string.h"
#include "framework/doc/app.h"
#include "framework/wnd/cmd_ui.h"
#include "ui/menus/ui_record.h"

IMPLEMENT_DYNCREATE(CCommandProvider, CFwObject)
IMPLEMENT_DYNCREATE(CCommandRecord, CCommandProvider)

namespace {

constexpr UINT STR_NOT_THERE = 21974;

// Null and "" count as the same name, so a provider whose GetName gives null answers to an empty
// name. Case matters.
bool Same(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : "") == 0; }

}  // namespace

CString UserCommandText(UINT id, const char* providerName, const char* parameter) {
  // One pass, so that a name holding "%2" stays as it is.
  CString out;
  for (const char* c = ResLoadString(id); *c; ++c) {
    // A "%" before any other character is copied as it stands, also at the end of the text, where
    // c[1] is the terminator. With the name "a%2" and the parameter "b", "%1: %2" becomes "a%2:
    // b".
    if (c[0] == '%' && (c[1] == '1' || c[1] == '2')) {
      out += c[1] == '1' ? providerName : parameter;
      ++c;
    } else {
      out += *c;
    }
  }
  return out;
}

void CCommandProvider::UpdateUI(CCmdUI* commandUi, UINT) { commandUi->Enable(TRUE); }

void CCommandRecord::Execute(const char* parameter) {
  AfxMessageBox(UserCommandText(USER_COMMAND_STR_CANNOT_RUN, m_name, parameter), MB_OK);
}

const char* CCommandRecord::GetDescription(const char* parameter) {
  // The text is kept in the member because the caller gets a bare pointer; the next call on this
  // record replaces it.
  m_text = UserCommandText(STR_NOT_THERE, m_name, parameter);
  return m_text;
}

UserCommandTable::UserCommandTable() { UiSetUserCommands(this); }

UserCommandTable::~UserCommandTable() {
  UiRecordForget(this);
  firstId = lastId = 0;
  // Entries go before the providers they point at.
  m_commands.clear();
  m_providers.clear();
}

void UserCommandTable::AddProvider(const CRuntimeClass* providerClass) {
  // The class check is what makes the static_cast below valid, as CreateObject gives only the base
  // type.
  if (providerClass == nullptr || !providerClass->IsDerivedFrom(RUNTIME_CLASS(CCommandProvider)))
    return;
  if (CFwObject* made = providerClass->CreateObject())
    m_providers.emplace_back(static_cast<CCommandProvider*>(made));
}

CCommandProvider* UserCommandTable::ProviderNamed(const char* name) const {
  for (const auto& provider : m_providers)
    if (Same(provider->GetName(), name)) return provider.get();
  return nullptr;
}

bool UserCommandTable::HasProvider(const char* name) const { return ProviderNamed(name) != nullptr; }

// Positions count from 1 so that 0 can mean the end: with two providers the position runs 1, 2, 0.
CCommandProvider* UserCommandTable::GetNextProvider(size_t& position) const {
  if (position == 0 || position > m_providers.size()) return nullptr;
  CCommandProvider* provider = m_providers[position - 1].get();
  position = position < m_providers.size() ? position + 1 : 0;
  return provider;
}

bool UserCommandTable::GetDescription(const char* providerName, const char* parameter,
                                      CString* out) const {
  CCommandProvider* provider = ProviderNamed(providerName);
  if (provider == nullptr) return false;
  *out = provider->GetDescription(parameter);
  return true;
}

UINT UserCommandTable::GetCommandId(const char* providerName, const char* parameter) {
  for (auto& [id, entry] : m_commands)
    if (Same(entry.parameter, parameter) && Same(entry.provider->GetName(), providerName)) {
      ++entry.refCount;
      return id;
    }
  // This also finds a placeholder made by an earlier call, so unknown pairs with the same name
  // share one, and HasProvider is true for that name from then on.
  CCommandProvider* provider = ProviderNamed(providerName);
  if (provider == nullptr) {
    auto placeholder = std::make_unique<CCommandRecord>();
    placeholder->SetName(providerName);
    // The plain pointer is taken before the move empties `placeholder`; the object itself stays
    // where it is when the vector grows.
    provider = placeholder.get();
    m_providers.push_back(std::move(placeholder));
  }
  const UINT id = AllocateId();
  if (id == 0) return 0;
  m_commands[id] = UserCommandEntry{parameter, provider, 1};
  return id;
}

UINT UserCommandTable::FindCommandId(const char* providerName, const char* parameter) const {
  for (const auto& [id, entry] : m_commands)
    if (Same(entry.parameter, parameter) && Same(entry.provider->GetName(), providerName))
      return id;
  return 0;
}

UINT UserCommandTable::AllocateId() const {
  if (lastId < firstId) return 0;
  // With the range 100..102 and ids 100 and 102 in use, the answer is 101.
  for (UINT id = firstId; id <= lastId; ++id)
    if (!m_commands.count(id)) return id;
  return 0;
}

bool UserCommandTable::Release(UINT id) {
  const auto it = m_commands.find(id);
  if (it == m_commands.end()) return false;
  // Two GetCommandId calls for a pair need two releases. After the last one the id may go to
  // another pair, so a kept copy of it can then name a different command.
  if (--it->second.refCount <= 0) m_commands.erase(it);
  return true;
}

const UserCommandEntry* UserCommandTable::Entry(UINT id) const {
  const auto it = m_commands.find(id);
  return it == m_commands.end() ? nullptr : &it->second;
}

bool UserCommandTable::IsUserCommand(UINT id) const { return Entry(id) != nullptr; }

int UserCommandTable::RefCount(UINT id) const {
  const UserCommandEntry* entry = Entry(id);
  return entry ? entry->refCount : 0;
}

// The pointer leads into the entry's own string and ends with the entry.
const char* UserCommandTable::GetParameter(UINT id) const {
  const UserCommandEntry* entry = Entry(id);
  return entry ? entry->parameter.GetString() : nullptr;
}

const char* UserCommandTable::GetProviderName(UINT id) const {
  const UserCommandEntry* entry = Entry(id);
  return entry ? entry->provider->GetName() : nullptr;
}

const char* UserCommandTable::FindProviderOfItem(const char* itemName) const {
  for (const auto& provider : m_providers) {
    bool found = false;
    // FindNext stands left of the || so that it runs on every turn: it moves the walk on, and the
    // walk goes to its end even after a match.
    for (HANDLE handle = provider->FindFirst(); handle;)
      found = Same(provider->FindNext(handle), itemName) || found;
    if (found) return provider->GetName();
  }
  return nullptr;
}

bool UserCommandTable::Run(UINT id) {
  const UserCommandEntry* entry = Entry(id);
  if (entry == nullptr) return false;
  // The entry may go while its command runs: the provider gets its own copy of the parameter.
  const CString parameter = entry->parameter;
  // Nothing reads `entry` after this call, so a command may release its own id.
  entry->provider->Execute(parameter);
  return true;
}

void UserCommandTable::UpdateUI(CCmdUI* commandUi) {
  if (const UserCommandEntry* entry = Entry(commandUi->m_nID))
    entry->provider->UpdateUI(commandUi, commandUi->m_nID);
}
