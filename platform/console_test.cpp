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
  console.say(
      "\x81"
      "berpr\x81"
      "fen \xE1\n");
  EXPECT_EQ(console.text(),
            "Ger\xC3\xA4usch \x84\n\xC3\xBC"
            "berpr\xC3\xBC"
            "fen \xC3\x9F\n");
}

TEST(Console, LongMessagesAreNotCut) {
  StringConsole console;
  std::string line(2000, 'x');
  console.print("Zeile %u falsch: %s\n", 7u, line.c_str());
  EXPECT_EQ(console.text(), "Zeile 7 falsch: " + line + "\n");
}

TEST(Console, OnATerminalTheOperatorsTextShowsItsControlCharacters) {
  StringConsole console;
  console.set_terminal(true);
  // Only the %s arguments are the operator's: the format's BEL and CR and a
  // %c newline stay, tabs and code page 437 letters stay.
  console.print("\aZeile %u %s: %s\r", 7u, "falsch", "A\x1B[2J\x07\tB\x7F\x84\x01\x1F");
  console.print("%-9.*s%c", 3, "ESC\x1B", '\n');
  console.print("[%5s|%-4s|%.2s|%04X|%llu|%d|%%]\n", "\x1B", "a", "\x01\x02\x03", 0x2Au,
                1234567890123ull, -5);
  EXPECT_EQ(console.text(),
            "\aZeile 7 falsch: A^[[2J^G\tB^?\x84^A^_\r"
            "ESC      \n"
            "[   ^[|a   |^A^B|002A|1234567890123|-5|%]\n");

  // Into a file or a pipe the bytes stay exactly as they are.
  console.clear();
  console.set_terminal(false);
  console.print("Zeile %u %s: %s\n", 7u, "falsch", "A\x1B[2J\x7F");
  EXPECT_EQ(console.text(), "Zeile 7 falsch: A\x1B[2J\x7F\n");
  EXPECT_EQ(console.shown("\x1B"), "\x1B");
  console.set_terminal(true);
  EXPECT_EQ(console.shown(std::string("a\0b", 3)), "a^@b");
}

TEST(Console, TerminalAndUtf8TogetherConvertOnlyTheFormat) {
  StringConsole console;
  console.set_terminal(true);
  console.set_utf8(true);
  console.print("Ger\x84usch %s\n", "\x84\x1B");
  EXPECT_EQ(console.text(), "Ger\xC3\xA4usch \x84^[\n");
}

TEST(Console, AFailedWriteEndsTheProgramWithOneLineAndStatusOne) {
  StringConsole out;
  StringConsole err;
  out.write("fine\n");
  EXPECT_EQ(finish_output(0, out, err, "zenk", "Ausgabe kann nicht geschrieben werden"), 0);
  EXPECT_EQ(finish_output(2, out, err, "zenk", "Ausgabe kann nicht geschrieben werden"), 2);
  EXPECT_EQ(err.text(), "");

  out.fail_writes();
  out.write("lost\n");
  EXPECT_EQ(out.text(), "fine\n");
  EXPECT_EQ(finish_output(0, out, err, "zenk", "Ausgabe kann nicht geschrieben werden"), 1);
  EXPECT_EQ(err.text(), "zenk: Ausgabe kann nicht geschrieben werden: No space left on device\n");
}

}  // namespace
}  // namespace zenk::platform
