// The registry store: hives loaded from their files, kept fresh when another process changes
// them, and key handles that name a hive and a path.
#include "platform/registry/registry.h"

#include <cstring>
#include <mutex>
#include <sys/stat.h>

#include "platform/base/handles.h"
#include "platform/profile/folders.h"
#include "platform/registry/hive_text.h"

namespace {

enum { HIVE_CLASSES, HIVE_USER, HIVE_MACHINE, HIVE_COUNT };

struct FileStamp {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  int64_t mtime = 0;
  bool operator==(const FileStamp&) const = default;
};

struct Hive {
  std::string basePath;   // the read-only file under the changes (machine hive), or empty
  std::string layerPath;  // the file that takes the changes
  FileStamp baseStamp, layerStamp;
  bool layerRefused = false;  // the layer file is there but cannot be read: never replaced
  bool loaded = false;
  RegNode tree;              // what reads see
  std::vector<RegOp> layer;  // the changes over the base file, in order (machine hive)
};

struct KeyObject {
  int hive;
  std::string path;
};

std::mutex g_lock;
Hive g_hives[HIVE_COUNT];

FileStamp StampOf(const std::string& path) {
  struct stat st;
  FileStamp s;
  if (path.empty() || stat(path.c_str(), &st) != 0) return s;
  s.exists = true;
  s.dev = st.st_dev;
  s.ino = st.st_ino;
  s.size = st.st_size;
  s.mtime = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return s;
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of('/') + 1); }

// The changes of a hive file; *refused tells of a file that is there but cannot be read.
std::vector<RegOp> ReadOps(const std::string& path, const std::string& folder,
                           bool* refused = nullptr) {
  std::string text;
  ProfileReadResult read = path.empty() ? PROFILE_READ_MISSING : ProfileReadFile(path, text);
  if (refused) *refused = read == PROFILE_READ_REFUSED;
  if (read != PROFILE_READ_OK) return {};
  return HiveParse(text, folder);
}

// The hive as its files are now: read again when a file changed or the folders moved.
Hive& Fresh(int index) {
  Hive& h = g_hives[index];
  std::string settings = ProfileSettingsFolder();
  std::string base, layer;
  switch (index) {
    case HIVE_CLASSES: layer = settings + REGISTRY_CLASSES_FILE; break;
    case HIVE_USER: layer = settings + REGISTRY_USER_FILE; break;
    default:
      base = ProfileInstallFolder() + REGISTRY_MACHINE_FILE;
      layer = settings + "installation/" + REGISTRY_MACHINE_FILE;
      break;
  }
  if (settings.empty()) layer.clear();  // no settings folder: nothing of the user's is used
  FileStamp baseStamp = StampOf(base), layerStamp = StampOf(layer);
  if (h.loaded && h.basePath == base && h.layerPath == layer && h.baseStamp == baseStamp &&
      h.layerStamp == layerStamp)
    return h;
  h.basePath = base;
  h.layerPath = layer;
  h.baseStamp = baseStamp;
  h.layerStamp = layerStamp;
  h.tree = RegNode{};
  // folder: values name the folder of the installation's file, also when they come from the
  // overlay.
  std::string folder = FolderOf(base.empty() ? layer : base);
  for (const auto& op : ReadOps(base, folder)) HiveApply(&h.tree, op);
  h.layer = ReadOps(layer, folder, &h.layerRefused);
  for (const auto& op : h.layer) HiveApply(&h.tree, op);
  if (base.empty()) h.layer.clear();
  h.loaded = true;
  return h;
}

// Adds a change to the machine hive's list, dropping the earlier changes it overrides.
void Record(std::vector<RegOp>& layer, const RegOp& op) {
  auto overridden = [&](const RegOp& o) {
    if (op.kind == REGOP_DELETE_KEY) return HivePathWithin(o.path, op.path);
    if (op.kind == REGOP_KEY) return false;
    return (o.kind == REGOP_VALUE || o.kind == REGOP_DELETE_VALUE) &&
           HiveNameEqual(o.path, op.path) && HiveNameEqual(o.value.name, op.value.name);
  };
  std::erase_if(layer, overridden);
  layer.push_back(op);
}

// Applies a change and writes the hive's file; on failure the hive is read again as it is.
LSTATUS Change(int index, const RegOp& op) {
  std::string layerPath = Fresh(index).layerPath;
  std::string folder = FolderOf(layerPath);
  if (!ProfileMakeFolders(folder)) return ERROR_ACCESS_DENIED;
  ProfileFolderLock lock(folder);
  Hive& h = Fresh(index);
  if (h.layerRefused) return ERROR_ACCESS_DENIED;
  // A change that leaves the file's text as it is does not write it: every start sets some
  // values again, and another process may be reading the file then.
  const std::string before = HiveFormat(h.basePath.empty() ? HiveDump(h.tree) : h.layer);
  HiveApply(&h.tree, op);
  if (h.basePath.empty()) {
    h.layer = HiveDump(h.tree);
  } else {
    Record(h.layer, op);
  }
  const std::string text = HiveFormat(h.layer);
  bool saved = text == before || ProfileReplaceFile(h.layerPath, text);
  if (h.basePath.empty()) h.layer.clear();
  h.loaded = false;
  Fresh(index);
  return saved ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

int PredefinedHive(HKEY key) {
  if (key == HKEY_CLASSES_ROOT) return HIVE_CLASSES;
  if (key == HKEY_CURRENT_USER) return HIVE_USER;
  if (key == HKEY_LOCAL_MACHINE) return HIVE_MACHINE;
  return -1;
}

// A key named by a handle and a subkey path.
struct KeyRef {
  int hive;
  std::string own;   // the handle's key
  std::string path;  // with the subkey path added
};

LSTATUS Resolve(HKEY key, LPCSTR subKey, KeyRef& ref, std::vector<std::string>& names) {
  ref.hive = PredefinedHive(key);
  ref.own.clear();
  if (ref.hive < 0) {
    auto* k = static_cast<KeyObject*>(HandleGet(key, HK_REGKEY));
    if (!k) return ERROR_INVALID_HANDLE;
    ref.hive = k->hive;
    ref.own = k->path;
  }
  ref.path = ref.own;
  if (subKey && subKey[0]) ref.path += (ref.path.empty() ? "" : "\\") + std::string(subKey);
  return HiveSplitPath(ref.path, names) ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
}

// The node of the key, null when it does not exist (ERROR_FILE_NOT_FOUND); ERROR_KEY_DELETED
// when the handle's own key is gone.
LSTATUS FindNode(HKEY key, LPCSTR subKey, KeyRef& ref, RegNode*& node) {
  node = nullptr;
  std::vector<std::string> names, own;
  LSTATUS r = Resolve(key, subKey, ref, names);
  if (r != ERROR_SUCCESS) return r;
  RegNode* root = &Fresh(ref.hive).tree;
  if (HiveSplitPath(ref.own, own) && !HiveFind(root, own)) return ERROR_KEY_DELETED;
  node = HiveFind(root, names);
  return node ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LSTATUS NewHandle(int hive, const std::string& path, PHKEY result) {
  auto* k = new KeyObject{hive, path};
  HKEY h = HandleAlloc(HK_REGKEY, k);
  if (!h) {
    delete k;
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  *result = h;
  return ERROR_SUCCESS;
}

// Copies `bytes` into `data` of *size bytes, or tells the size needed.
LSTATUS CopyOut(const std::string& bytes, LPBYTE data, DWORD* size) {
  DWORD need = DWORD(bytes.size());
  if (!size) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  DWORD room = *size;
  *size = need;
  if (!data) return ERROR_SUCCESS;
  if (room < need) return ERROR_MORE_DATA;
  memcpy(data, bytes.data(), need);
  return ERROR_SUCCESS;
}

std::string StoredBytes(const RegValue& v) {
  return v.type == REG_SZ ? v.data + std::string(1, '\0') : v.data;
}

LSTATUS SetValue(HKEY key, LPCSTR subKey, RegValue value) {
  KeyRef ref;
  RegNode* node;
  LSTATUS r = FindNode(key, subKey, ref, node);
  if (r != ERROR_SUCCESS && r != ERROR_FILE_NOT_FOUND) return r;
  return Change(ref.hive, {REGOP_VALUE, ref.path, std::move(value)});
}

}  // namespace

LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = 0;
  std::lock_guard<std::mutex> lock(g_lock);
  KeyRef ref;
  RegNode* node;
  LSTATUS r = FindNode(key, subKey, ref, node);
  return r == ERROR_SUCCESS ? NewHandle(ref.hive, ref.path, result) : r;
}

LSTATUS RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
  return RegOpenKeyExA(key, subKey, 0, KEY_ALL_ACCESS, result);
}

LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM,
                        LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = 0;
  std::lock_guard<std::mutex> lock(g_lock);
  KeyRef ref;
  RegNode* node;
  LSTATUS r = FindNode(key, subKey, ref, node);
  if (r == ERROR_FILE_NOT_FOUND) r = Change(ref.hive, {REGOP_KEY, ref.path, {}});
  else if (r == ERROR_SUCCESS && disposition) *disposition = REG_OPENED_EXISTING_KEY;
  if (r != ERROR_SUCCESS) return r;
  if (disposition && !node) *disposition = REG_CREATED_NEW_KEY;
  return NewHandle(ref.hive, ref.path, result);
}

LSTATUS RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
  return RegCreateKeyExA(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                         nullptr, result, nullptr);
}

LSTATUS RegCloseKey(HKEY key) {
  if (PredefinedHive(key) >= 0) return ERROR_SUCCESS;
  auto* k = static_cast<KeyObject*>(HandleFree(key, HK_REGKEY));
  if (!k) return ERROR_INVALID_HANDLE;
  delete k;
  return ERROR_SUCCESS;
}

LSTATUS RegQueryValueA(HKEY key, LPCSTR subKey, LPSTR data, LONG* size) {
  std::lock_guard<std::mutex> lock(g_lock);
  KeyRef ref;
  RegNode* node;
  LSTATUS r = FindNode(key, subKey, ref, node);
  if (r != ERROR_SUCCESS) return r;
  RegValue* v = HiveFindValue(node, "");
  if (v && v->type != REG_SZ) return ERROR_INVALID_DATA;
  DWORD room = size ? DWORD(*size) : 0;
  r = CopyOut(std::string(v ? v->data : "") + '\0', reinterpret_cast<LPBYTE>(data),
              size ? &room : nullptr);
  if (size) *size = LONG(room);
  return r;
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data,
                         LPDWORD size) {
  std::lock_guard<std::mutex> lock(g_lock);
  KeyRef ref;
  RegNode* node;
  LSTATUS r = FindNode(key, nullptr, ref, node);
  if (r != ERROR_SUCCESS) return r;
  RegValue* v = HiveFindValue(node, name ? name : "");
  if (!v) return ERROR_FILE_NOT_FOUND;
  if (type) *type = v->type;
  return CopyOut(StoredBytes(*v), data, size);
}

LSTATUS RegSetValueA(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD) {
  if (type != REG_SZ || !data) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> lock(g_lock);
  return SetValue(key, subKey, {"", REG_SZ, data});
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  if (!data && size) return ERROR_INVALID_PARAMETER;
  RegValue v{name ? name : "", type, {}};
  if (type == REG_SZ) {
    const char* text = reinterpret_cast<const char*>(data);
    v.data.assign(text ? text : "", text ? strnlen(text, size) : 0);
  } else if (type == REG_DWORD && size == 4) {
    v.data.assign(reinterpret_cast<const char*>(data), 4);
  } else {
    return ERROR_INVALID_PARAMETER;
  }
  if (v.name.size() > 16383) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> lock(g_lock);
  return SetValue(key, nullptr, std::move(v));
}

LSTATUS RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD size) {
  std::lock_guard<std::mutex> lock(g_lock);
  KeyRef ref;
  RegNode* node;
  LSTATUS r = FindNode(key, nullptr, ref, node);
  if (r != ERROR_SUCCESS) return r;
  if (index >= node->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  const std::string& n = node->subkeys[index]->name;
  if (!name || size < n.size() + 1) return ERROR_MORE_DATA;
  memcpy(name, n.c_str(), n.size() + 1);
  return ERROR_SUCCESS;
}

LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey) {
  if (!subKey || !subKey[0]) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> lock(g_lock);
  KeyRef ref;
  RegNode* node;
  LSTATUS r = FindNode(key, subKey, ref, node);
  if (r != ERROR_SUCCESS) return r;
  if (!node->subkeys.empty()) return ERROR_ACCESS_DENIED;
  return Change(ref.hive, {REGOP_DELETE_KEY, ref.path, {}});
}

LSTATUS RegDeleteValueA(HKEY key, LPCSTR name) {
  std::lock_guard<std::mutex> lock(g_lock);
  KeyRef ref;
  RegNode* node;
  LSTATUS r = FindNode(key, nullptr, ref, node);
  if (r != ERROR_SUCCESS) return r;
  if (!HiveFindValue(node, name ? name : "")) return ERROR_FILE_NOT_FOUND;
  return Change(ref.hive, {REGOP_DELETE_VALUE, ref.path, {name ? name : "", REG_SZ, {}}});
}
