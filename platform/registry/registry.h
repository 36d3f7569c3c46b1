// The registry: three hives of keys holding string and integer values; key and value names
// match without regard to case and keep the case they were made with. The machine hive is the
// installation's file (REGISTRY_MACHINE_FILE of the installation folder) seen through a
// per-user overlay in the settings folder that takes every change; the classes and user hives
// are files of the settings folder. Every change is written through at once, each file
// replaced whole. Results are ERROR_* codes.
#pragma once
#include "platform/base/lasterror.h"
#include "platform/base/types.h"

#define HKEY_CLASSES_ROOT ((HKEY)0x80000000u)
#define HKEY_CURRENT_USER ((HKEY)0x80000001u)
#define HKEY_LOCAL_MACHINE ((HKEY)0x80000002u)

#define REG_NONE 0
#define REG_SZ 1
#define REG_DWORD 4

// Access rights are accepted and not checked: the store has no security.
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F

#define REG_OPTION_NON_VOLATILE 0
#define REG_CREATED_NEW_KEY 1
#define REG_OPENED_EXISTING_KEY 2

#ifndef ERROR_MORE_DATA
#define ERROR_MORE_DATA 234
#endif
#ifndef ERROR_KEY_DELETED
#define ERROR_KEY_DELETED 1018
#endif

typedef LONG LSTATUS;
typedef DWORD REGSAM;
typedef HKEY* PHKEY;

inline constexpr const char* REGISTRY_MACHINE_FILE = "machine.hive";
inline constexpr const char* REGISTRY_USER_FILE = "user.hive";
inline constexpr const char* REGISTRY_CLASSES_FILE = "classes.hive";

// Subkey paths separate keys with '\'; a null or empty path names the key itself (a new
// handle to it). A missing key gives ERROR_FILE_NOT_FOUND.
LSTATUS RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result);
LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
// Makes the key and any missing keys on its path.
LSTATUS RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result);
LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                        REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY result,
                        LPDWORD disposition);
LSTATUS RegCloseKey(HKEY key);

// The default value of the subkey as text (an empty text when it has none); `size` holds the
// buffer's size and receives the bytes with the terminator. ERROR_MORE_DATA when it does not
// fit (`size` then gives the size needed).
LSTATUS RegQueryValueA(HKEY key, LPCSTR subKey, LPSTR data, LONG* size);
// A named value (null or empty: the default value): its type, and its bytes when `data` is
// given (a string with its terminator, an integer as 4 bytes).
LSTATUS RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD size);
// Sets the subkey's default value (made with the subkey when missing); REG_SZ only.
LSTATUS RegSetValueA(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD size);
// REG_SZ takes the text up to its terminator or `size` bytes; REG_DWORD takes 4 bytes.
LSTATUS RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD size);

// The name of subkey `index` in order of names without regard to case; ERROR_NO_MORE_ITEMS
// past the last one, ERROR_MORE_DATA when the name does not fit `size` bytes.
LSTATUS RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD size);
// Deletes a subkey that has no subkeys of its own (ERROR_ACCESS_DENIED otherwise).
LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey);
LSTATUS RegDeleteValueA(HKEY key, LPCSTR name);
