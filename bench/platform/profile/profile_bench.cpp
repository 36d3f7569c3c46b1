// Settings files of many sections, many keys and one long line: listing the sections, listing
// the keys of a section and looking up the last key, each beside a plain read of the same file
// (the least any reader must spend). bench/platform/profile/run.sh turns the figures into the
// growth per doubling of the file.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/profile/profile.h"

namespace {

enum Shape { SECTIONS, KEYS, LONG_LINE };

// One file per shape and count, made on first use in a folder removed at exit.
const std::string& File(Shape shape, int64_t count) {
  static std::string folder;
  static std::map<std::pair<int, int64_t>, std::string> files;
  if (folder.empty()) {
    char pattern[] = "/tmp/limner-bench-profile-XXXXXX";
    folder = mkdtemp(pattern) ? pattern : "/tmp";
    std::atexit([] { std::filesystem::remove_all(folder); });
  }
  std::string& path = files[{shape, count}];
  if (!path.empty()) return path;
  path = folder + "/" + std::to_string(shape) + "-" + std::to_string(count) + ".ini";
  std::string text;
  char line[64];
  if (shape == SECTIONS) {
    for (int64_t i = 0; i < count; ++i) {
      snprintf(line, sizeof line, "[Section%07lld]\r\nKey=%lld\r\n", static_cast<long long>(i),
               static_cast<long long>(i));
      text += line;
    }
  } else if (shape == KEYS) {
    text = "[Keys]\r\n";
    for (int64_t i = 0; i < count; ++i) {
      snprintf(line, sizeof line, "Key%07lld=%lld\r\n", static_cast<long long>(i),
               static_cast<long long>(i));
      text += line;
    }
  } else {
    text = "[Long]\r\nLine=" + std::string(size_t(count), 'x') + "\r\nLast=1\r\n";
  }
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

void ListSections(benchmark::State& state) {
  const std::string& file = File(SECTIONS, state.range(0));
  std::vector<char> buffer(size_t(state.range(0)) * 16 + 2);
  for (auto _ : state) {
    DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", buffer.data(), DWORD(buffer.size()),
                                       file.c_str());
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ListKeys(benchmark::State& state) {
  const std::string& file = File(KEYS, state.range(0));
  std::vector<char> buffer(size_t(state.range(0)) * 16 + 2);
  for (auto _ : state) {
    DWORD n = GetPrivateProfileStringA("Keys", nullptr, "", buffer.data(), DWORD(buffer.size()),
                                       file.c_str());
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The last key of a file of many sections: the look-up passes every line.
void LookUpLast(benchmark::State& state) {
  const std::string& file = File(SECTIONS, state.range(0));
  std::string section = "Section" + std::to_string(10000000 + state.range(0) - 1).substr(1);
  for (auto _ : state) {
    char value[32];
    DWORD n = GetPrivateProfileStringA(section.c_str(), "Key", "", value, sizeof value,
                                       file.c_str());
    benchmark::DoNotOptimize(n);
  }
}

// The key behind a line of range(0) bytes.
void LongLine(benchmark::State& state) {
  const std::string& file = File(LONG_LINE, state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(GetPrivateProfileIntA("Long", "Last", 0, file.c_str()));
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The peer: the file's bytes read into fresh memory of its size, nothing parsed.
void PlainRead(benchmark::State& state) {
  const std::string& file = File(LONG_LINE, state.range(0));
  for (auto _ : state) {
    int fd = open(file.c_str(), O_RDONLY);
    struct stat st;
    fstat(fd, &st);
    std::string bytes(size_t(st.st_size), '\0');
    for (size_t done = 0; done < bytes.size();) {
      ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += size_t(n);
    }
    close(fd);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(ListSections)->Arg(10000)->Arg(40000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(ListKeys)->Arg(10000)->Arg(40000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(LookUpLast)->Arg(10000)->Arg(40000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(LongLine)->Arg(100 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainRead)->Arg(100 << 20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
