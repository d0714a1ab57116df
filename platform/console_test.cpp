#include "platform/console.h"
#include "platform/string_console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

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

// Long texts are converted in runs of ASCII: a high byte at any place
// around the runs' eight-byte steps, alone or next to another, converts as
// it does on its own.
TEST(Console, Cp437BytesConvertWhereverTheyStandInALongText) {
  EXPECT_EQ(cp437_to_utf8("\x84\xE1\x01 \x7F\xFF"), "\xC3\xA4\xC3\x9F\x01 \x7F\xC2\xA0");
  for (std::size_t at = 0; at < 20; ++at) {
    for (const char* high : {"\x84", "\x84\x81", "\xDB"}) {
      std::string text(24, 'a');
      text.replace(at, std::strlen(high), high);
      std::string expected;
      for (char c : text) expected += cp437_to_utf8(std::string_view(&c, 1));
      EXPECT_EQ(cp437_to_utf8(text), expected) << "high byte at " << at;
    }
  }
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
  // %c newline stay, a tab stays; this terminal is not UTF-8, so the code
  // page 437 byte 0x84 (a C1 control there) is made visible too.
  console.print("\aZeile %u %s: %s\r", 7u, "falsch", "A\x1B[2J\x07\tB\x7F\x84\x01\x1F");
  console.print("%-9.*s%c", 3, "ESC\x1B", '\n');
  console.print("[%5s|%-4s|%.2s|%04X|%llu|%d|%%]\n", "\x1B", "a", "\x01\x02\x03", 0x2Au,
                1234567890123ull, -5);
  EXPECT_EQ(console.text(),
            "\aZeile 7 falsch: A^[[2J^G\tB^?M-^D^A^_\r"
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

TEST(Console, OnAUtf8TerminalTheOperatorsTextIsCodePage437LikeTheFormat) {
  StringConsole console;
  console.set_terminal(true);
  console.set_utf8(true);
  // An INI's \x84 is the same letter as the format's: both show as UTF-8,
  // and no byte of the text reaches the terminal as a C1 control.
  console.print("Ger\x84usch %s|%-4s|\n", "\x84\x1B\x9B", "\x81");
  EXPECT_EQ(console.text(), "Ger\xC3\xA4usch \xC3\xA4^[\xC2\xA2|\xC3\xBC   |\n");
}

TEST(Console, OnATerminalThatIsNotUtf8TheProgramsOwnLettersAreSpelledOut) {
  StringConsole console;
  console.set_terminal(true);
  // The format's BEL and CR stay; its \x84 (IND on this terminal) does not.
  console.print("\aKan\x84le %s\r", "\x84");
  console.say("Ger\x84usch \x8E\x94\x99\x81\x9A\xE1 \x9B\n");
  EXPECT_EQ(console.text(), "\aKanaele M-^D\rGeraeusch AeoeOeueUess M-^[\n");
  // Into a file or a pipe, and on a console of code page 437, the bytes stay.
  for (bool screen : {false, true}) {
    StringConsole other;
    other.set_terminal(screen);
    other.set_cp437_screen(screen);
    other.say("Ger\x84usch\n");
    EXPECT_EQ(other.text(), "Ger\x84usch\n");
  }
}

// Records what goes to write() and what to write_name() apart.
class SplitConsole final : public Console {
 public:
  void write(std::string_view bytes) override { parts += "[" + std::string(bytes) + "]"; }
  std::string parts;

 protected:
  void write_name(std::string_view name) override { parts += "{" + std::string(name) + "}"; }
};

TEST(Console, EachKindOfTextIsShownByTheRulesOfTheConsole) {
  enum Form { Pipe, Utf8Terminal, ByteTerminal, Cp437Screen };
  // The operator's code page 437 text: an umlaut, CSI as one byte, ESC.
  const std::string text = "\x84\x9B\x1B";
  // A UTF-8 name: an umlaut, CSI as U+009B, then bytes that are no UTF-8
  // (a lone 0x9B, a cut-off character, 0xFF) and DEL.
  const std::string name = "\xC3\x84rger\xC2\x9B\x9B\xC3\xFF\x7F";
  struct Case {
    Form form;
    std::string shown_text;
    std::string shown_name;
  };
  const Case cases[] = {
      {Pipe, text, name},
      {Utf8Terminal, "\xC3\xA4\xC2\xA2^[", "\xC3\x84rgerM-^[M-^[M-CM-^?^?"},
      {ByteTerminal, "M-^DM-^[^[", "\xC3M-^Drger\xC2M-^[M-^[\xC3\xFF^?"},
      {Cp437Screen, "\x84\x9B^[", "\xC3\x84rgerM-^[M-^[M-CM-^?^?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    StringConsole console;
    console.set_terminal(c.form != Pipe);
    console.set_utf8(c.form == Utf8Terminal);
    console.set_cp437_screen(c.form == Cp437Screen);
    EXPECT_EQ(console.shown_text(text), c.shown_text);
    EXPECT_EQ(console.shown(name), c.shown_name);
    console.print("%s|%s\n", text.c_str(), FileName{name});
    EXPECT_EQ(console.text(), c.shown_text + "|" + c.shown_name + "\n");
  }

  // A console that shows code page 437 takes the names apart, to convert
  // them from UTF-8; the rest stays in one piece per message.
  SplitConsole screen;
  screen.set_terminal(true);
  screen.set_cp437_screen(true);
  screen.print("Datei %-6s fertig, %s.\n", FileName{"\xC3\x84.PAR"}, "\x84");
  screen.print("ohne Namen %u\n", 1u);
  EXPECT_EQ(screen.parts, "[Datei ]{\xC3\x84.PAR }[ fertig, \x84.\n][ohne Namen 1\n]");
}

TEST(Console, NumbersAreFormattedByTheirOwnTypeAsPrintfWould) {
  StringConsole console;
  console.set_terminal(true);  // the same on a terminal and elsewhere
  const std::size_t big = std::size_t{1} << 40;
  const short small = -3;
  console.print("%d|%u|%x|%X|%o|%5d|%-5d|%+d|%05d|%.3d|%*d|%-*d|%c|%%\n", -12, 4000000000u, -1,
                255u, 8, 42, 42, 42, -42, 7, 4, 9, -4, 9, 'x');
  console.print("%zu|%zx|%lld|%llu|%ld|%hd|%hhu|%#x|%.2f|%8.3e|%g\n", big, big, -1234567890123ll,
                18446744073709551615ull, -5l, small, static_cast<unsigned char>(200), 255u, 3.14159,
                1234.5, 0.5);
  char expected[256];
  std::snprintf(expected, sizeof expected, "%d|%u|%x|%X|%o|%5d|%-5d|%+d|%05d|%.3d|%*d|%-*d|%c|%%\n",
                -12, 4000000000u, -1, 255u, 8, 42, 42, 42, -42, 7, 4, 9, -4, 9, 'x');
  std::string both = expected;
  std::snprintf(expected, sizeof expected, "%zu|%zx|%lld|%llu|%ld|%hd|%hhu|%#x|%.2f|%8.3e|%g\n",
                big, big, -1234567890123ll, 18446744073709551615ull, -5l, small,
                static_cast<unsigned char>(200), 255u, 3.14159, 1234.5, 0.5);
  both += expected;
  EXPECT_EQ(console.text(), both);
}

// The check that stops the compile of a call whose format does not fit its
// arguments, asked here without stopping it.
TEST(Console, FormatsAreCheckedAgainstTheArgumentTypes) {
  using format_check::Fault;
  using format_check::fault_for;
  static_assert(fault_for<unsigned, const char*, std::string>("Zeile %u %s: %s\n") == Fault::None);
  static_assert(fault_for<int, const char*, char>("%-9.*s%c") == Fault::None);
  static_assert(fault_for<std::size_t, FileName, short, double>("%zu %s %hd %.1f %%") ==
                Fault::None);
  static_assert(fault_for<const char*>("%d") == Fault::TypeDoesNotFit);
  static_assert(fault_for<unsigned>("%zu") == Fault::TypeDoesNotFit);
  static_assert(fault_for<long long>("%d") == Fault::TypeDoesNotFit);
  static_assert(fault_for<int>("%s") == Fault::TypeDoesNotFit);
  static_assert(fault_for<std::size_t, const char*>("%.*s") == Fault::TypeDoesNotFit);
  static_assert(fault_for<const char*>("%s %s") == Fault::TooFewArguments);
  static_assert(fault_for<int>("%*d") == Fault::TooFewArguments);
  static_assert(fault_for<int, int>("%d") == Fault::TooManyArguments);
  static_assert(fault_for<int>("no conversion") == Fault::TooManyArguments);
  static_assert(fault_for<int>("%n") == Fault::UnknownConversion);
  static_assert(fault_for<long double>("%Lf") == Fault::UnknownConversion);
}

TEST(Console, PrecisionCountsTheBytesOfTheArgumentBeforeItIsShown) {
  StringConsole console;
  console.set_terminal(true);
  // The name is not NUL-terminated where the precision ends it.
  const char unterminated[3] = {'a', '\x1B', 'b'};
  console.print("%.2s|%.*s|%.1s|%.1s\n", unterminated, 1, std::string_view("xyz"),
                std::string("\x01z"), FileName{"\x7Fq"});
  EXPECT_EQ(console.text(), "a^[|x|^A|^?\n");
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
