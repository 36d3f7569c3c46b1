// Record builders and comparison for the colour tests, and a file no one may open.
#pragma once
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "color/color_rec.h"

inline ColorRec Rec(int model, int c0, int c1 = 0, int c2 = 0, int c3 = 0, int kind = 5) {
  return ColorRec{static_cast<int16_t>(model),
                  static_cast<int16_t>(kind),
                  nullptr,
                  {static_cast<uint8_t>(c0), static_cast<uint8_t>(c1), static_cast<uint8_t>(c2),
                   static_cast<uint8_t>(c3)}};
}

// RGB is stored blue, green, red.
inline ColorRec Rgb(int red, int green, int blue) { return Rec(CLR_RGB, blue, green, red); }

// A record with a 16-bit first field (hue, index) and two bytes, or a 16-bit second field.
inline ColorRec RecWord(int model, int word, int c2, int c3) {
  ColorRec c = Rec(model, 0, 0, c2, c3);
  ClrSetWord(&c, 0, word);
  return c;
}

inline std::string Show(const ColorRec& c) {
  return "model " + std::to_string(c.model) + " kind " + std::to_string(c.kind) + " comp " +
         std::to_string(c.comp[0]) + "," + std::to_string(c.comp[1]) + "," +
         std::to_string(c.comp[2]) + "," + std::to_string(c.comp[3]) +
         (c.name ? std::string(" name ") + c.name : std::string());
}

inline bool Same(const ColorRec& a, const ColorRec& b) {
  return a.model == b.model && a.kind == b.kind && a.name == b.name && a.comp[0] == b.comp[0] &&
         a.comp[1] == b.comp[1] && a.comp[2] == b.comp[2] && a.comp[3] == b.comp[3];
}

#define EXPECT_COLOR(actual, expected) \
  EXPECT_TRUE(Same(actual, expected)) << Show(actual) << " expected " << Show(expected)

// A socket at `path`: the file is there, but no one may open it (not even the tests' root).
inline void MakeUnopenableFile(const std::string& path) {
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.size());
  const int socketFile = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(bind(socketFile, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  close(socketFile);
}
