#include "partool/lsp_transport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zenk::par {
namespace {

// Input handed over a few bytes at a time, as a pipe may.
class PieceStreams final : public platform::ByteStreams {
 public:
  PieceStreams(std::string input, std::size_t piece) : input_(std::move(input)), piece_(piece) {}
  std::size_t read(char* buffer, std::size_t size) override {
    const std::size_t n = std::min({size, piece_, input_.size() - at_});
    input_.copy(buffer, n, at_);
    at_ += n;
    return n;
  }
  bool write(std::string_view) override { return true; }

 private:
  std::string input_;
  std::size_t piece_;
  std::size_t at_ = 0;
};

std::vector<Frame> frames_of(const std::string& input, std::size_t piece, std::size_t max = 100) {
  PieceStreams in(input, piece);
  MessageReader reader(in, max);
  std::vector<Frame> out;
  for (;;) {
    Frame f = reader.next();
    const bool end = f.status == FrameStatus::End;
    out.push_back(std::move(f));
    if (end) return out;
  }
}

TEST(LspTransport, FramesComeWholeHoweverTheInputIsCut) {
  const std::string input = frame_message("{\"a\":1}") + "\r\n" +  // a stray blank line
                            "content-length:  3\nContent-Type: x\n\n[1]" +
                            "X-Other: 1\r\n\r\n" +  // no length: skipped, the next is found
                            frame_message("{}");
  for (std::size_t piece : {1, 2, 7, 1000}) {
    const std::vector<Frame> frames = frames_of(input, piece);
    ASSERT_EQ(frames.size(), 5u) << piece;
    EXPECT_EQ(frames[0].body, "{\"a\":1}");
    EXPECT_EQ(frames[1].body, "[1]");
    EXPECT_EQ(frames[2].status, FrameStatus::BadHeader);
    EXPECT_EQ(frames[3].body, "{}");
    EXPECT_EQ(frames[4].status, FrameStatus::End);
  }
}

TEST(LspTransport, OversizedAndUnendedInputNeverHangs) {
  // A body beyond the limit is read past; the message behind it is found.
  std::vector<Frame> frames =
      frames_of(frame_message(std::string(500, 'x')) + frame_message("{}"), 9);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].status, FrameStatus::TooLarge);
  EXPECT_EQ(frames[1].body, "{}");
  // The input ends inside a body, inside a header, inside a huge claim.
  for (const std::string cut : {"Content-Length: 10\r\n\r\n{\"a\"", "Content-Le",
                                "Content-Length: 99999999999999\r\n\r\n{"}) {
    frames = frames_of(cut, 3);
    EXPECT_EQ(frames.back().status, FrameStatus::End) << cut;
    EXPECT_TRUE(std::none_of(frames.begin(), frames.end(), [](const Frame& f) {
      return f.status == FrameStatus::Message;
    })) << cut;
  }
  // A header that never ends is dropped in pieces, never kept whole.
  frames = frames_of(std::string(3 * MessageReader::kMaxHeader, 'h') + "\r\n" + frame_message("{}"),
                     4096);
  EXPECT_EQ(frames[frames.size() - 2].body, "{}");
  EXPECT_EQ(frames.front().status, FrameStatus::BadHeader);
}

}  // namespace
}  // namespace zenk::par
