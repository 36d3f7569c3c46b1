// The providers of the script files of a folder: every file with the script extension (string
// 16415, any case) is an item named by its file name without its extension, first letter upper
// case and the rest lower case; running an item runs that very file. An item name is never a
// path: one with a separator or ".." is refused, as is a file that lies outside the folder.
#pragma once
#include <string>

#include "ui/menus/user_commands.h"

// The folder's provider; the trees sort its items.
class CCommandRecordBase : public CCommandProvider {
  DECLARE_DYNCREATE(CCommandRecordBase)
 public:
  const char* GetName() override { return m_name; }
  void SetName(const char* name) override { m_name = name; }
  int IsListed() override { return 1; }
  HANDLE FindFirst() override;
  const char* FindNext(HANDLE& handle) override;
  // Runs the item's file; an item that is not a file of the folder shows message 21973.
  void Execute(const char* parameter) override;
  // The description the script file holds, carriage returns as ';' and line feeds as blanks;
  // empty for a file that cannot be read. Valid until the next call.
  const char* GetDescription(const char* parameter) override;
  bool HasFixedOrder() override { return false; }
  void UpdateUI(CCmdUI*, UINT) override {}

  // The file of the folder whose item is `parameter`; empty when there is none.
  std::string ItemFile(const char* parameter) const;

  CString m_name;
  std::string m_folder;  // with a closing separator
  CString m_previousItem;
  CString m_currentItem;
};

// The script folder the installation settings name ("Script" + "Folder"), by default the
// scripts folder of the settings folder; named by string 21948. The one the program registers.
class CConfiguredScriptRecord : public CCommandRecordBase {
  DECLARE_DYNCREATE(CConfiguredScriptRecord)
 public:
  CConfiguredScriptRecord();
};

// The installation folder's scripts, named by string 21947.
class CProgramScriptRecord : public CCommandRecordBase {
  DECLARE_DYNCREATE(CProgramScriptRecord)
 public:
  CProgramScriptRecord();
};

// The script runner the providers call (the automation layer's by default; tests give their
// own).
using ScriptRunProc = int (*)(const char* path);
void ScriptProviderSetRunner(ScriptRunProc run);
