#include "platform/console.h"

#include <gtest/gtest.h>

namespace zenk::platform {
namespace {

TEST(Console, OwnTextsBecomeUtf8OnlyInUtf8Mode) {
  StringConsole console;
  console.print("Ger\x84usch %s\n", "\x84");
  EXPECT_EQ(console.text(), "Ger\x84usch \x84\n");

  console.clear();
  console.set_utf8(true);
  // The format is the program's own text; the argument is the user's and
  // passes unchanged.
  console.print("Ger\x84usch %s\n", "\x84");
  console.say("\x81" "berpr\x81" "fen \xE1\n");
  EXPECT_EQ(console.text(), "Ger\xC3\xA4usch \x84\n\xC3\xBC" "berpr\xC3\xBC" "fen \xC3\x9F\n");
}

TEST(Console, LongMessagesAreNotCut) {
  StringConsole console;
  std::string line(2000, 'x');
  console.print("Zeile %u falsch: %s\n", 7u, line.c_str());
  EXPECT_EQ(console.text(), "Zeile 7 falsch: " + line + "\n");
}

}  // namespace
}  // namespace zenk::platform
