/*
 * Checks DosTextReader and write_dos_text against files held in a VirtualFileSystem. lines_of
 * reads a whole file through read_line, and the tests compare its lines, plain_piece against
 * read_line, the positions after reads, the raw runs and the bytes a write leaves behind. Small
 * buffer sizes make every case cross a refill.
 */
#include "platform/text_stream.h"
#include "platform/virtual_file_system.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zenk::platform {
namespace {

// Keeps calling read_line until it returns 0; each line is taken up to its NUL, so a line holding
// a NUL is cut there.
std::vector<std::string> lines_of(const std::string& content, std::size_t max_chars,
                                  std::size_t buffer_size = 16384) {
  VirtualFileSystem fs;
  fs.add("/f", content);
  auto file = fs.open("/f", OpenMode::Read);
  std::vector<char> buffer(buffer_size);
  DosTextReader reader(*file, buffer);
  std::vector<std::string> lines;
  std::vector<char> line(max_chars + 1);
  while (reader.read_line(line.data(), max_chars) > 0) lines.emplace_back(line.data());
  return lines;
}

TEST(DosTextReader, LineEndsCtrlZAndPieces) {
  using L = std::vector<std::string>;
  EXPECT_EQ(lines_of("A 1\r\nB 2\r\n", 140), (L{"A 1\n", "B 2\n"}));
  EXPECT_EQ(lines_of("A 1\nB 2", 140), (L{"A 1\n", "B 2"}));
  EXPECT_EQ(lines_of("A\r1\r\n\x1A"
                     "B 2\n",
                     140),
            (L{"A1\n"}));
  // A Ctrl-Z at the start of a later buffer, and one right after a CR.
  EXPECT_EQ(lines_of("AB\x1A"
                     "CD\n",
                     140, 2),
            (L{"AB"}));
  // A buffer of 3 takes "AB\r" first; the CR is dropped only after the next refill, which is cut
  // to nothing by the Ctrl-Z at its start.
  EXPECT_EQ(lines_of("AB\r\x1A"
                     "CD\n",
                     140, 3),
            (L{"AB"}));
  // With a one-byte buffer the very first refill is cut to nothing, so read_line returns 0 at
  // once.
  EXPECT_EQ(lines_of("\x1A"
                     "CD\n",
                     140, 1),
            L{});
  // With max_chars 2, a line without its end comes back in pieces of 2.
  EXPECT_EQ(lines_of("ABCDE\n", 2), (L{"AB", "CD", "E\n"}));
  EXPECT_EQ(lines_of("", 140), L{});
  // A small buffer gives the same lines as a large one.
  EXPECT_EQ(lines_of("A 1\r\nBB 2\r\n", 140, 3), (L{"A 1\n", "BB 2\n"}));
}

// Plain pieces are taken straight from the buffer; every piece, and where
// it ends, must be what read_line gives, whatever the buffer holds.
TEST(DosTextReader, PlainPiecesAreWhatReadLineGives) {
  // The pieces around 77 to 80 characters sit at the limit of 79 used below: 78 characters and
  // their line end fill it exactly, while 79 or more are split and leave a piece holding only the
  // line end.
  const std::string pieces[] = {"short\r\n",
                                "\r\n",
                                "\n",
                                "bare line end\n",
                                "cr\rinside\r\n",
                                "nul\0inside\r\n",
                                "cr at end\r",
                                "cr cr\r\r\n",
                                std::string(77, 'a') + "\r\n",
                                std::string(78, 'b') + "\r\n",
                                std::string(79, 'c') + "\r\n",
                                std::string(80, 'd') + "\n",
                                std::string(200, 'e') + "\r\n"};
  std::string content;
  // A fixed seed gives the same 400 pieces on every run, so a failure can be repeated.
  unsigned seed = 11;
  for (int i = 0; i < 400; ++i) {
    seed = seed * 1103515245u + 12345u;
    content += pieces[(seed >> 16) % std::size(pieces)];
  }
  // Nothing after the Ctrl-Z may reach either reading.
  content +=
      "\x1A"
      "after the end\r\n";
  using Piece = std::pair<std::string, std::uint64_t>;  // text, position after it
  auto read = [&](std::size_t buffer_size, bool plain) {
    VirtualFileSystem fs;
    fs.add("/f", content);
    auto file = fs.open("/f", OpenMode::Read);
    std::vector<char> buffer(buffer_size);
    DosTextReader reader(*file, buffer);
    std::vector<Piece> out;
    char line[80];
    for (;;) {
      // With plain false every piece goes through read_line, which gives the expected result.
      if (auto piece = plain ? reader.plain_piece(79) : std::nullopt) {
        out.emplace_back(std::string(piece->text) + (piece->line_end ? "\n" : ""),
                         reader.position());
        continue;
      }
      std::size_t n = reader.read_line(line, 79);
      if (n == 0) break;
      out.emplace_back(std::string(line, n), reader.position());
    }
    return out;
  };
  // A buffer of 1 leaves no line end in the buffer, so plain_piece always returns nullopt; 81 and
  // 100 hold about one piece; 65536 holds the whole file.
  for (std::size_t buffer_size : {1, 16, 81, 100, 65536}) {
    EXPECT_EQ(read(buffer_size, true), read(buffer_size, false)) << buffer_size;
  }
}

// "ab\r\n" counts 4 real bytes even though read_line stores 3, and the 4-byte buffer forces a
// refill between the lines.
TEST(DosTextReader, PositionsCountRealBytes) {
  VirtualFileSystem fs;
  fs.add("/f", "ab\r\ncd\n");
  auto file = fs.open("/f", OpenMode::Read);
  char buffer[4];
  DosTextReader reader(*file, buffer);
  char line[10];
  reader.read_line(line, 9);
  EXPECT_EQ(reader.position(), 4u);
  reader.read_line(line, 9);
  EXPECT_EQ(reader.position(), 7u);
  // After the seek, get drops the CR at offset 2 and gives the line end.
  ASSERT_TRUE(reader.seek(1));
  EXPECT_EQ(reader.get(), 'b');
  EXPECT_EQ(reader.get(), '\n');
}

TEST(DosTextReader, RawRunsStopAtCtrlZ) {
  VirtualFileSystem fs;
  fs.add("/f", "ab\r\ncd\r\r\nef\x1Agh");
  auto file = fs.open("/f", OpenMode::Read);
  char buffer[3];
  DosTextReader reader(*file, buffer);
  std::string text;
  for (std::string_view run = reader.next_raw_run(); !run.empty(); run = reader.next_raw_run()) {
    text += run;
  }
  EXPECT_EQ(text, "ab\r\ncd\r\r\nef");
  EXPECT_TRUE(reader.ended_at_ctrl_z());
  // The run text is 11 bytes long, so 11 is the Ctrl-Z's own offset.
  EXPECT_EQ(reader.position(), 11u);
}

TEST(DosTextWriter, NewlinesBecomeCrLf) {
  VirtualFileSystem fs;
  fs.add("/f", "0123456789");
  // Update writes from offset 0 without cutting the file, so the 6 bytes written replace "012345"
  // and "6789" stays.
  auto file = fs.open("/f", OpenMode::Update);
  ASSERT_TRUE(write_dos_text(*file, "a\nb\n"));
  EXPECT_EQ(fs.files["/f"].data, "a\r\nb\r\n6789");
}

}  // namespace
}  // namespace zenk::platform
