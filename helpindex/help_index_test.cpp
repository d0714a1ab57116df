#include "helpindex/help_index.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "helpindex/reference_check.h"
#include "helpindex/help_scan.h"
#include "platform/string_console.h"
#include "platform/virtual_file_system.h"

namespace zenk {
namespace {

using namespace std::string_literals;

constexpr char kPath[] = "/home/TERMHELP.SCC";
constexpr char kTail[] = "\\\\INDEX\r\n---dummy---\r\n\r\n";

struct HelpRun {
  int status = -1;
  std::string out;
  std::string file;
};

HelpRun run_indexer(const std::string& content, bool fail_writes = false) {
  platform::VirtualFileSystem fs;
  fs.add(kPath, content);
  fs.fail_writes(fail_writes);
  DataFiles files(fs, "/home/");
  platform::StringConsole console;
  HelpRun run;
  run.status = index_help_file(files, console);
  run.out = console.text();
  run.file = fs.files[kPath].data;
  return run;
}

// Room for the index: lines of 60 blanks.
std::string blank_lines(int lines) {
  std::string out;
  for (int i = 0; i < lines; ++i) out += std::string(60, ' ') + "\r\n";
  return out;
}

// Exactly n bytes (n >= 2) of blank lines.
std::string room_bytes(std::size_t n) {
  std::string out;
  while (n >= 64) {
    out += std::string(60, ' ') + "\r\n";
    n -= 62;
  }
  return out + std::string(n - 2, ' ') + "\r\n";
}

std::string head(const std::string& keyword) { return "\\\\" + keyword + "\r\n"; }

std::string text_lines(int lines, const std::string& line = "Text") {
  std::string out;
  for (int i = 0; i < lines; ++i) out += line + "\r\n";
  return out;
}

// The index area at the head of the rewritten file, dummy tail included.
std::string area_of(const std::string& file) {
  std::size_t tail = file.find(kTail);
  return tail == std::string::npos ? std::string() : file.substr(0, tail + sizeof kTail - 1);
}

// The rows of the topic page, split at their line ends.
std::vector<std::string> page_rows(const std::string& file) {
  std::string area = area_of(file);
  std::size_t first = area.find("\\\\INDEX") + 7;
  std::size_t last = area.rfind("\r\n\\\\INDEX");
  std::vector<std::string> rows;
  for (std::size_t at = first; at < last;) {
    std::size_t next = area.find("\r\n", at + 2);
    rows.push_back(area.substr(at + 2, std::min(next, last) - at - 2));
    at = std::min(next, last);
  }
  return rows;
}

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string cell(const std::string& keyword) {
  return " ^" + keyword + "^" + std::string(10 - keyword.size(), ' ');
}

// Monitor's text at offset 600, Beacon's at 900.
std::string worked_example() {
  std::string file = text_lines(19, std::string(29, 'x'));                    // 589 bytes
  file += head("Monitor");                                                    // 600
  file += text_lines(9, std::string(27, 'm'));                                // 870
  file += std::string(9, 'm') + " ^Beacon^ " + std::string(8, 'm') + "\r\n";  // 890
  file += head("Beacon");                                                     // 900
  file += "See ^Monitor^.\r\nEnd\r\n";
  return file;
}

TEST(HelpIndex, WorkedExampleGivesEveryByte) {
  std::string before = worked_example();
  ASSERT_EQ(before.find("\\\\Monitor"), 589u);
  ASSERT_EQ(before.find("\\\\Beacon"), 890u);
  HelpRun run = run_indexer(before);
  EXPECT_EQ(run.status, 0);
  const std::string area =
      "MONITOR 600\r\n"
      "BEACON 900\r\n"
      "INDEX          53\r\n"
      "\\\\INDEX\r\n"
      "B  ^Beacon^    \r\n"
      "M  ^Monitor^   \r\n"
      "\\\\INDEX\r\n"
      "---dummy---\r\n"
      "\r\n";
  ASSERT_EQ(area.size(), 111u);
  for (std::size_t offset : {0, 13, 25, 44, 53, 70, 87, 96, 109}) {
    EXPECT_TRUE(offset == 0 || area.substr(offset - 2, 2) == "\r\n") << offset;
  }
  EXPECT_EQ(run.file.substr(0, 111), area);
  EXPECT_EQ(run.file.substr(111), before.substr(111));
  EXPECT_EQ(run.out,
            "Helpfile wird durchsucht...\n"
            "Zeile 0\r"
            "33 Zeilen und 2 Stichworte gefunden.\n"
            "Index wird geschrieben...\n"
            "Verzeichnis wird sortiert...\n"
            "Stichwort 0\r"
            "Querverweise werden auf Konsistenz gepr\x81"
            "ft...\n"
            "Indizierung des Helpfiles fertig.\n");

  // A second run over the indexed file writes the same bytes again.
  HelpRun again = run_indexer(run.file);
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.file, run.file);
}

TEST(HelpIndex, FileWithoutTopics) {
  const std::string area =
      "INDEX          28\r\n"
      "\\\\INDEX\r\n"
      "\\\\INDEX\r\n"
      "---dummy---\r\n"
      "\r\n";
  HelpRun empty = run_indexer("");
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.file, area);
  EXPECT_TRUE(has(empty.out, "\n0 Zeilen und 0 Stichworte gefunden.\n"));

  // Text without a head is never refused, however short; what lies behind
  // the area stays.
  std::string text = "Nur Text\r\n" + std::string(60, 'z');
  HelpRun short_text = run_indexer(text);
  EXPECT_EQ(short_text.status, 0);
  EXPECT_EQ(short_text.file, area + text.substr(area.size()));
  EXPECT_TRUE(has(short_text.out, "\r2 Zeilen und 0 Stichworte gefunden.\n"));
}

TEST(HelpIndex, BareLineEndsCountTheBytesThatAreThere) {
  std::string file = std::string(99, ' ') + "\n\\\\Alpha\nText\n";
  HelpRun run = run_indexer(file);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(area_of(run.file).substr(0, 11), "ALPHA 108\r\n");
  EXPECT_EQ(run.file.substr(area_of(run.file).size()), file.substr(area_of(run.file).size()));
}

TEST(HelpIndex, SameKeywordInTwoCases) {
  std::string file = blank_lines(20) + head("Help") + text_lines(2) + head("HELP") + text_lines(2);
  HelpRun run = run_indexer(file);
  EXPECT_EQ(run.status, 0);
  std::size_t first = 20 * 62 + 8, second = first + 12 + 8;
  EXPECT_EQ(area_of(run.file).substr(0, 22),
            "HELP " + std::to_string(first) + "\r\nHELP " + std::to_string(second) + "\r\n");
  EXPECT_EQ(page_rows(run.file), std::vector<std::string>{"H " + cell("Help")});
  EXPECT_EQ(occurrences(run.out, "doppelt"), 1u);
  EXPECT_TRUE(has(run.out, "Warnung: Stichwort Help doppelt\n"));
}

TEST(HelpIndex, KeywordLength) {
  std::string file =
      blank_lines(20) + head("ABCDEFGHIJKL") + text_lines(2) + head("Klmnopqrstu") + text_lines(2);
  HelpRun run = run_indexer(file);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(has(run.out, "Warnung: Stichwort 'ABCDEFGHIJKL' zu lang in Zeile 20\n"));
  EXPECT_EQ(occurrences(run.out, "zu lang"), 1u);
  std::string area = area_of(run.file);
  EXPECT_EQ(area.rfind("ABCDEFGHIJ ", 0), 0u);
  EXPECT_TRUE(has(area, "\r\nKLMNOPQRST "));
  EXPECT_TRUE(has(area, cell("ABCDEFGHIJ")));
  EXPECT_TRUE(has(area, cell("Klmnopqrst")));
}

TEST(HelpIndex, PageAndLengthHints) {
  const std::string ungunstig = "Hinweis: Ung\x81nstige Seitenl\x84nge Seite im Text ";
  const std::string leer = "Hinweis: Leere Seite im Text ";
  const std::string too_long = "Warnung: Text l\x84nger als maximal darstellbar vor Zeile ";
  struct Case {
    std::string topic;  // the lines of topic Page behind its head
    std::vector<std::string> expected;
  } cases[] = {
      // 161 lines counting the head fit; the 162nd is too many.
      {text_lines(160), {}},
      {text_lines(161), {too_long + "182\n"}},
      // The 19th and last line opens a page of its own.
      {text_lines(17) + "\r\n",
       {leer + "'Page' vor Zeile 39\n", ungunstig + "'Page' vor Zeile 39\n"}},
      {text_lines(17) + "a\r\n",
       {leer + "'Page' vor Zeile 39\n", ungunstig + "'Page' vor Zeile 39\n"}},
      {text_lines(17) + "ab\r\n", {ungunstig + "'Page' vor Zeile 39\n"}},
      // The length of a line ends at its first NUL.
      {text_lines(17) + "a\0bc\r\n"s,
       {leer + "'Page' vor Zeile 39\n", ungunstig + "'Page' vor Zeile 39\n"}},
      // Two heads in a row.
      {"", {ungunstig + "'Page' vor Zeile 21\n"}},
      {text_lines(17), {}},
  };
  for (const Case& c : cases) {
    std::string file = blank_lines(20) + head("Page") + c.topic + head("Next") + text_lines(2);
    HelpRun run = run_indexer(file);
    EXPECT_EQ(run.status, 0);
    std::string advice;
    for (std::size_t at = run.out.find("Hinweis"), w = run.out.find("Warnung");
         at != std::string::npos || w != std::string::npos;) {
      std::size_t from = std::min(at, w);
      std::size_t end = run.out.find('\n', from) + 1;
      advice += run.out.substr(from, end - from);
      at = run.out.find("Hinweis", end);
      w = run.out.find("Warnung", end);
    }
    std::string expected;
    for (const std::string& line : c.expected) expected += line;
    EXPECT_EQ(advice, expected) << c.topic.size();
  }
}

TEST(HelpIndex, LineWidth) {
  const std::string warning = "Warnung: Zeile zu lang im Text '";
  std::string file = blank_lines(20) + head("W68") + std::string(68, 'a') + "\r\n" + head("W69") +
                     std::string(69, 'a') + "\r\n" + std::string(75, 'b') + "\r\n" + head("W70") +
                     std::string(30, 'a') + "^W68^" + std::string(35, 'a') + "\r\n" +
                     // Wider than a piece: the first piece is too wide.
                     head("W100") + std::string(100, 'a') + "\r\n" +
                     // A line of three characters up to its NUL.
                     head("Nul") + "abc\0"s + std::string(75, 'c') + "\r\n";
  HelpRun run = run_indexer(file);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(occurrences(run.out, warning), 2u);
  EXPECT_TRUE(has(run.out, warning + "W69' ab Zeile 24\n"));
  EXPECT_TRUE(has(run.out, warning + "W100' ab Zeile 29\n"));
}

TEST(HelpIndex, KeywordsTheSortNeverReaches) {
  std::string file = blank_lines(20);
  for (const char* k : {" Blank", "-Dash", "!Bang", "0", "0", "X", "Ok"})
    file += head(k) + text_lines(2);
  HelpRun run = run_indexer(file);
  EXPECT_EQ(run.status, 0);
  std::string area = area_of(run.file);
  for (const char* line : {" BLANK ", "\n-DASH ", "\n!BANG ", "\n0 ", "\nX ", "\nOK "}) {
    EXPECT_TRUE(has(area, line)) << line;
  }
  EXPECT_EQ(occurrences(area, "\n0 "), 2u);
  EXPECT_EQ(page_rows(run.file), std::vector<std::string>{"O " + cell("Ok")});
  EXPECT_EQ(occurrences(run.out, "doppelt"), 1u);
  EXPECT_TRUE(has(run.out, "Warnung: Stichwort 0 doppelt\n"));
}

TEST(HelpIndex, HeadEndsAtItsFirstNul) {
  // Behind the NUL neither the INDEX nor the length of the head is seen: the
  // head texts are "Ab" and "Long", without a line end, so each loses its
  // last character. The offsets count every byte.
  std::string file = blank_lines(20) + "\\\\Ab\0INDEX\r\n"s + text_lines(2) +
                     "\\\\Long\0ABCDEFGHIJKLMN\r\n"s + text_lines(2);
  HelpRun run = run_indexer(file);
  EXPECT_EQ(run.status, 0);
  const std::size_t first = 20 * 62 + 12, second = first + 12 + 23;
  const std::string lines =
      "A " + std::to_string(first) + "\r\nLON " + std::to_string(second) + "\r\n";
  EXPECT_EQ(area_of(run.file).substr(0, lines.size()), lines);
  EXPECT_TRUE(has(run.out, "\r26 Zeilen und 2 Stichworte gefunden.\n"));
  EXPECT_FALSE(has(run.out, "zu lang"));
  EXPECT_EQ(page_rows(run.file), std::vector<std::string>{"L " + cell("Lon")});
}

TEST(HelpIndex, IndexHeadsOpenNoTopic) {
  std::string file = blank_lines(20) + head("Alpha") + text_lines(9) + head("MYINDEX") +
                     std::string(70, 'w') + "\r\n" + text_lines(7) + head("Beta") + text_lines(2);
  HelpRun run = run_indexer(file);
  EXPECT_EQ(run.status, 0);
  std::string area = area_of(run.file);
  EXPECT_EQ(area.rfind("ALPHA ", 0), 0u);
  EXPECT_FALSE(has(area, "MYINDEX"));
  EXPECT_TRUE(has(run.out, "\n42 Zeilen und 2 Stichworte gefunden.\n"));
  EXPECT_TRUE(has(run.out, "Warnung: Zeile zu lang im Text 'Alpha' ab Zeile 32\n"));
  EXPECT_TRUE(
      has(run.out, "Hinweis: Ung\x81nstige Seitenl\x84nge Seite im Text 'Alpha' vor Zeile 39\n"));
}

TEST(HelpIndex, RowsOfTheTopicPage) {
  std::string seven = blank_lines(20);
  for (int i = 1; i <= 7; ++i) seven += head("A" + std::to_string(i)) + text_lines(2);
  std::string full_row = "A ";
  for (int i = 1; i <= 6; ++i) full_row += cell("A" + std::to_string(i));
  EXPECT_EQ(full_row.size(), 80u);
  EXPECT_EQ(page_rows(run_indexer(seven).file),
            (std::vector<std::string>{full_row, "  " + cell("A7")}));

  // 103 keywords under one letter: rows 0 to 16 are full, row 17 stays
  // empty and row 18 repeats the letter.
  std::string many = blank_lines(80);
  for (int i = 0; i < 103; ++i) {
    char k[16];
    std::snprintf(k, sizeof k, "A%03d", i);
    many += head(k) + text_lines(2);
  }
  std::vector<std::string> rows = page_rows(run_indexer(many).file);
  ASSERT_EQ(rows.size(), 19u);
  for (int r = 0; r < 17; ++r) {
    EXPECT_EQ(rows[r].size(), 80u);
    EXPECT_EQ(rows[r].substr(0, 2), r == 0 ? "A " : "  ");
  }
  EXPECT_EQ(rows[17], "  ");
  EXPECT_EQ(rows[18], "A " + cell("A102"));

  // A new letter due on row 17 moves to row 18.
  std::string letters = blank_lines(20);
  for (char c = 'A'; c <= 'R'; ++c) letters += head(std::string(1, c) + "a") + text_lines(2);
  rows = page_rows(run_indexer(letters).file);
  ASSERT_EQ(rows.size(), 19u);
  EXPECT_EQ(rows[16], "Q " + cell("Qa"));
  EXPECT_EQ(rows[17], "  ");
  EXPECT_EQ(rows[18], "R " + cell("Ra"));
}

std::string numbered_topics(int count, int text) {
  std::string file = blank_lines(200);
  for (int i = 0; i < count; ++i) {
    char k[16];
    std::snprintf(k, sizeof k, "T%03d", i);
    file += head(k) + text_lines(text, "xx");
  }
  return file;
}

TEST(HelpIndex, TopicLimit) {
  // 399 topics of 100 lines: indexed, with line numbers past 32767.
  HelpRun most = run_indexer(numbered_topics(399, 99));
  EXPECT_EQ(most.status, 0);
  EXPECT_TRUE(has(most.out, "40100 Zeilen und 399 Stichworte gefunden.\n"));
  EXPECT_TRUE(has(most.out, "Zeile 39957\r"));
  EXPECT_FALSE(has(most.out, "Hinweis") || has(most.out, "Warnung"));
  EXPECT_TRUE(has(area_of(most.file), "\r\nT398 "));

  std::string four_hundred = numbered_topics(400, 1);
  HelpRun refused = run_indexer(four_hundred);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.file, four_hundred);
  EXPECT_TRUE(has(refused.out, "Fatal: zu viele Stichworte. Bitte an Tolvek melden!\n"));
  EXPECT_FALSE(has(refused.out, "gefunden") || has(refused.out, "geschrieben"));
}

TEST(HelpIndex, OldCellsBehindTheTailAreChecked) {
  // An older index with more topics left a longer page behind.
  std::string old_index =
      "ALPHA 999\r\nAPPLE 999\r\nAXE 999\r\nGONE 999\r\nINDEX          99\r\n\\\\INDEX\r\n"
      "A  ^Alpha^     ^Apple^     ^Axe^       ^Gone^      \r\n";
  std::string file = old_index + blank_lines(3) + head("Alpha") + "See ^alpha^.\r\n";
  HelpRun run = run_indexer(file);
  EXPECT_EQ(run.status, 0);
  std::size_t gone = run.file.find("^Gone^");
  ASSERT_GT(gone, area_of(run.file).size());
  EXPECT_EQ(occurrences(run.file.substr(0, gone), "\n"), 7u);
  EXPECT_TRUE(has(run.out, "Warnung: 'Apple' in Zeile 7 nicht im Index\n"));
  EXPECT_TRUE(has(run.out, "Warnung: 'Axe' in Zeile 7 nicht im Index\n"));
  EXPECT_TRUE(has(run.out, "Warnung: 'Gone' in Zeile 7 nicht im Index\n"));
  EXPECT_EQ(occurrences(run.out, "Warnung"), 3u);
}

TEST(HelpIndex, RefusesWhenTheRoomIsTooSmall) {
  // One topic needs 81 bytes of index in front of its head.
  std::string topic = head("Monitor") + "See ^Monitor^.\r\n";
  for (std::size_t room : {30u, 80u}) {
    std::string file = room_bytes(room) + topic;
    HelpRun run = run_indexer(file);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.file, file);
    char expected[96];
    std::snprintf(
        expected, sizeof expected,
        "\aFatal: Platz f\x81r den Index vor dem ersten Stichwort um %zu Bytes zu klein!\n",
        81 - room);
    EXPECT_TRUE(has(run.out, expected)) << run.out;
    EXPECT_FALSE(has(run.out, "geschrieben"));
  }
  std::string exact = room_bytes(81) + topic;
  HelpRun run = run_indexer(exact);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.file.substr(81), topic);
  EXPECT_EQ(run.file.substr(0, 12), "MONITOR 92\r\n");
}

TEST(HelpIndex, RoomIsCountedToTheLineThatHoldsTheFirstHead) {
  // A line of 79 + 9 characters arrives in two pieces; the second is a head.
  std::string long_line = std::string(79, 'x') + "\\\\Monitor\r\n";
  std::string file = room_bytes(100) + long_line + "See ^Monitor^.\r\n";
  HelpRun refused = run_indexer(room_bytes(60) + long_line);
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(has(refused.out, "um 22 Bytes zu klein!")) << refused.out;

  HelpRun indexed = run_indexer(file);
  EXPECT_EQ(indexed.status, 0) << indexed.out;
  EXPECT_EQ(indexed.file.substr(100), file.substr(100));
  EXPECT_EQ(run_indexer(indexed.file).file, indexed.file);
}

TEST(HelpIndex, NeverWritesOverTheCtrlZThatEndsTheText) {
  // The index of a file without topics takes 52 bytes; a Ctrl-Z before that
  // would be overwritten and the text hidden behind it would become part of
  // the file.
  std::string hidden = "\x1A" + head("Hidden") + "text\r\n";
  std::string early = "Intro\r\n" + hidden;
  HelpRun refused = run_indexer(early);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.file, early);
  EXPECT_TRUE(has(refused.out,
                  "\aFatal: Dateiende-Zeichen (Ctrl-Z) bei Offset 7 l\x84ge im Index, "
                  "Helpfile nicht ge\x84ndert!\n"))
      << refused.out;

  std::string late = room_bytes(60) + hidden;
  HelpRun indexed = run_indexer(late);
  EXPECT_EQ(indexed.status, 0) << indexed.out;
  EXPECT_EQ(indexed.file.substr(60), hidden);
  EXPECT_EQ(run_indexer(indexed.file).file, indexed.file);
}

// The check runs along with the writing of the new file, or, when it has too
// much to say, over the new file afterwards: either way it says what a check
// of the file as written says.
TEST(HelpIndex, CheckSaysWhatACheckOfTheNewFileSays) {
  std::string many_bad;
  for (int i = 0; i < 4000; ++i) many_bad += "^Nowhere" + std::to_string(i) + "^ ^Help^ ^open\r\n";
  const std::string files[] = {
      blank_lines(10) + head("Help") + "see ^help^ and ^Gone^\r\n",
      // ends at the Ctrl-Z, also when the copy goes on beyond its buffer
      blank_lines(10) + head("Help") + "^Help^ ^Gone\x1A^Gone^\r\n" + text_lines(9000, "^Gone^"),
      blank_lines(10) + head("Help") + "^averyveryverylong\r\nref^ ^x\r^\r\n",
      blank_lines(10) + head("Help") + many_bad,  // more than the check holds back
  };
  const std::string first_line =
      "Querverweise werden auf Konsistenz gepr\x81"
      "ft...\n";
  for (const std::string& file : files) {
    HelpRun run = run_indexer(file);
    ASSERT_EQ(run.status, 0) << run.out;
    HelpTopicTable table;
    platform::VirtualFileSystem fs;
    fs.add("/new", run.file);
    {
      auto opened = fs.open("/new", platform::OpenMode::Read);
      std::array<char, kHelpReadBuffer> buffer;
      platform::DosTextReader reader(*opened, buffer);
      platform::StringConsole ignored;
      scan_help_file(reader, table, ignored);
    }
    auto opened = fs.open("/new", platform::OpenMode::Read);
    platform::StringConsole alone;
    std::array<char, kHelpReadBuffer> buffer;
    check_help_references(*opened, table, alone, buffer);
    const std::size_t from = run.out.find(first_line);
    ASSERT_NE(from, std::string::npos);
    EXPECT_EQ(run.out.substr(from), alone.text() + "Indizierung des Helpfiles fertig.\n");
  }
}

TEST(HelpIndex, UnreadableFileIsLeftAlone) {
  platform::VirtualFileSystem fs;
  const std::string file = worked_example();
  fs.add(kPath, file);
  fs.fail_reads_after(700);
  DataFiles files(fs, "/home/");
  platform::StringConsole console;
  EXPECT_EQ(index_help_file(files, console), 1);
  EXPECT_TRUE(has(console.text(), "\aFatal: Helpfile TERMHELP.SCC kann nicht gelesen werden!\n"));
  EXPECT_EQ(fs.files[kPath].data, file);
}

// The bytes behind a Ctrl-Z are copied into the new file after the scan; a
// read that fails there refuses the new file, which would lack them.
TEST(HelpIndex, AFailedCopyOfTheBytesBehindCtrlZLeavesTheFileAlone) {
  platform::VirtualFileSystem fs;
  const std::string text = worked_example();
  const std::string file = text + "\x1A" + std::string(200, 'z');
  fs.add(kPath, file);
  fs.fail_reads_after(text.size() + 50);  // the scan's read ends behind the Ctrl-Z
  DataFiles files(fs, "/home/");
  platform::StringConsole console;
  EXPECT_EQ(index_help_file(files, console), 1);
  EXPECT_TRUE(
      has(console.text(), "\aFatal: Helpfile TERMHELP.SCC kann nicht geschrieben werden!\n"))
      << console.text();
  EXPECT_FALSE(has(console.text(), "Indizierung des Helpfiles fertig."));
  EXPECT_EQ(fs.files[kPath].data, file);
}

TEST(HelpIndex, FailedWriteIsFatal) {
  std::string file = worked_example();
  HelpRun run = run_indexer(file, true);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(has(run.out, "\aFatal: Helpfile TERMHELP.SCC kann nicht geschrieben werden!\n"));
  EXPECT_FALSE(has(run.out, "Querverweise"));
}

TEST(HelpIndex, OffsetsNeedingEightDigitsAreRefused) {
  std::string topic = head("Far") + "Text\r\n";
  std::string file = room_bytes(10'000'000 - 7) + topic;
  HelpRun refused = run_indexer(file);
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(refused.file == file);
  EXPECT_TRUE(has(refused.out,
                  "\aFatal: Helpfile zu gro\xE1"
                  ", Offset 10000000 passt nicht in den Index!\n"));

  file.erase(0, 1);
  HelpRun indexed = run_indexer(file);
  EXPECT_EQ(indexed.status, 0);
  EXPECT_EQ(indexed.file.substr(0, 14),
            "FAR 9999999\r\n"
            "I");
}

TEST(HelpIndex, MissingFile) {
  platform::VirtualFileSystem fs;
  DataFiles files(fs, "/home/");
  platform::StringConsole console;
  EXPECT_EQ(index_help_file(files, console), 1);
  EXPECT_EQ(console.text(), "Helpfile TERMHELP.SCC nicht gefunden\n");

  // Names are found regardless of case.
  fs.add("/home/termhelp.scc", "");
  console.clear();
  EXPECT_EQ(index_help_file(files, console), 0);
  EXPECT_EQ(fs.files["/home/termhelp.scc"].data.substr(0, 5), "INDEX");
}

// A failure or a kill at every write-like operation of the job, from the
// first to the last: the file holds its old bytes or the new ones, never a
// mix, and nothing else is left. The file is large enough to be copied in
// several pieces.
TEST(HelpIndex, StopAtAnyWriteLeavesTheOldFileOrTheNew) {
  std::string before = room_bytes(9000) + "Old index\r\n" + room_bytes(3000);
  for (int i = 0; i < 300; ++i) before += head("Topic" + std::to_string(i)) + text_lines(20);
  before += std::string(200'000, 'x');
  HelpRun clean = run_indexer(before);
  ASSERT_EQ(clean.status, 0) << clean.out;
  ASSERT_NE(clean.file, before);

  platform::VirtualFileSystem count_fs;
  count_fs.add(kPath, before);
  DataFiles count_files(count_fs, "/home/");
  platform::StringConsole count_console;
  ASSERT_EQ(index_help_file(count_files, count_console), 0);
  const std::size_t operations = count_fs.write_operations();
  ASSERT_GE(operations, 4u);

  for (auto how :
       {platform::VirtualFileSystem::Stop::Fail, platform::VirtualFileSystem::Stop::Kill}) {
    for (std::size_t n = 1; n <= operations; ++n) {
      SCOPED_TRACE(n);
      platform::VirtualFileSystem fs;
      fs.add(kPath, before);
      fs.stop_at(n, how);
      DataFiles files(fs, "/home/");
      platform::StringConsole console;
      int status = index_help_file(files, console);
      ASSERT_EQ(fs.files.size(), 1u);
      const std::string& after = fs.files[kPath].data;
      EXPECT_TRUE(after == before || after == clean.file);
      if (how == platform::VirtualFileSystem::Stop::Fail) {
        EXPECT_EQ(status, 1);
        EXPECT_EQ(after, before);
        EXPECT_TRUE(
            has(console.text(), "\aFatal: Helpfile TERMHELP.SCC kann nicht geschrieben werden!\n"));
      }
    }
  }
}

// Each indexer owns all it works with: two of them, alive together, each
// over a file of its own and run in turns, write what a single run writes.
TEST(HelpIndex, TwoIndexersInOneProcess) {
  std::string other = blank_lines(12) + head("Zulu") + "^alpha^\r\n" + head("Alpha") + "^Nix^\r\n";
  const std::string contents[] = {worked_example(), other};
  platform::VirtualFileSystem fs[2];
  std::optional<DataFiles> files[2];
  platform::StringConsole console[2];
  std::optional<HelpIndexer> indexer[2];
  for (int i = 0; i < 2; ++i) {
    fs[i].add(kPath, contents[i]);
    files[i].emplace(fs[i], "/home/");
    indexer[i].emplace(*files[i], console[i]);
  }
  for (int round = 0; round < 2; ++round) {
    for (int i : {1, 0}) {
      SCOPED_TRACE(i);
      // The second round indexes the file the first one wrote.
      HelpRun alone = run_indexer(fs[i].files[kPath].data);
      console[i].clear();
      EXPECT_EQ(indexer[i]->run(), 0);
      EXPECT_EQ(console[i].text(), alone.out);
      EXPECT_EQ(fs[i].files[kPath].data, alone.file);
    }
  }
  EXPECT_TRUE(has(console[1].text(), "Warnung: 'Nix' in Zeile"));
}

// Another program writes the help file while it is indexed (the test file
// system calls the writer before the reads). Seen to change, the file is
// left as the writer left it. A change the file does not show, as a write
// within one tick of the clock that keeps the size, cannot be seen; the new
// file then holds exactly the bytes the scan read, and its index describes
// them.
TEST(HelpIndex, AWriterMeanwhile) {
  std::string before = room_bytes(20'000);
  for (int i = 0; i < 300; ++i) {
    before += head("Topic" + std::to_string(i)) + text_lines(24, "A line of the topic's help text");
  }
  ASSERT_GT(before.size(), 3 * kHelpReadBuffer);
  // A head far behind the first read moves one byte to the front.
  std::string moved = before;
  const std::size_t late_head = moved.find("\\Topic250");
  moved.erase(late_head - 3, 1);
  moved.insert(late_head + 12, "Z");
  ASSERT_EQ(moved.size(), before.size());
  const std::string appended = before + head("Late") + "Text\r\n";
  const std::string changed =
      "\aFatal: Helpfile TERMHELP.SCC wurde w\x84hrend der Indizierung ge\x84ndert!\n";

  struct Case {
    const char* name;
    const std::string& written;
    int at_read;  // the writer comes before this read of the file
    bool seen;    // the file's version shows the write
  };
  for (const Case& c : {Case{"appended during the scan", appended, 2, true},
                        Case{"moved during the scan", moved, 2, true},
                        Case{"moved within one tick", moved, 2, false}}) {
    SCOPED_TRACE(c.name);
    platform::VirtualFileSystem fs;
    fs.add(kPath, before);
    int reads = 0;
    fs.before_read = [&](const std::string&) {
      if (++reads != c.at_read) return;
      fs.files[kPath].data = c.written;
      if (c.seen) ++fs.files[kPath].changes;
    };
    DataFiles files(fs, "/home/");
    platform::StringConsole console;
    const int status = index_help_file(files, console);
    ASSERT_GE(reads, c.at_read);
    if (c.seen) {
      EXPECT_EQ(status, 1);
      EXPECT_TRUE(has(console.text(), changed)) << console.text();
      EXPECT_FALSE(has(console.text(), "fertig"));
      EXPECT_EQ(fs.files[kPath].data, c.written);
    } else {
      EXPECT_EQ(status, 0) << console.text();
      // The first read saw the old bytes, the rest the new ones, which
      // differ only behind the first read.
      EXPECT_EQ(fs.files[kPath].data, run_indexer(c.written).file);
    }
  }
}

TEST(HelpIndex, ReadOnlyOrSpecialFileIsNotFound) {
  for (bool special : {false, true}) {
    platform::VirtualFileSystem fs;
    fs.add(kPath, worked_example());
    (special ? fs.files[kPath].special : fs.files[kPath].read_only) = true;
    DataFiles files(fs, "/home/");
    platform::StringConsole console;
    EXPECT_EQ(index_help_file(files, console), 1);
    EXPECT_EQ(console.text(), "Helpfile TERMHELP.SCC nicht gefunden\n");
    EXPECT_EQ(fs.files[kPath].data, worked_example());
  }
}

// Any bytes at all: no crash; either the file is left as it was or only the
// index area in front of the first topic changed.
TEST(HelpIndex, AnyBytes) {
  const char alphabet[] = "\\\\\\^^^\n\n\r\x1A\0 aZ\x81\xFFINDEX";
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  for (int round = 0; round < 40; ++round) {
    std::string file = round % 2 ? blank_lines(30) : std::string();
    std::size_t length = next() % 4000;
    for (std::size_t i = 0; i < length; ++i) {
      file += next() % 4 ? alphabet[next() % (sizeof alphabet - 1)] : static_cast<char>(next());
    }
    if (round == 0) file = std::string(5000, '\\');
    if (round == 1) file = std::string(3000, '^');
    HelpRun run = run_indexer(file);
    if (run.status != 0) {
      EXPECT_EQ(run.file, file) << round;
      continue;
    }
    std::size_t area = area_of(run.file).size();
    ASSERT_GT(area, 0u) << round;
    EXPECT_EQ(run.file.size(), std::max(area, file.size())) << round;
    EXPECT_EQ(run.file.substr(area), file.size() > area ? file.substr(area) : "") << round;
  }
}

}  // namespace
}  // namespace zenk
