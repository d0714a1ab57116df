// The page has no standard input to serve a protocol over: the input is at
// its end at once and nothing is written.

#include "platform/byte_streams.h"

namespace zenk::platform {

StandardStreams::StandardStreams() = default;
std::size_t StandardStreams::read(char*, std::size_t) { return 0; }
bool StandardStreams::write(std::string_view) { return false; }

}  // namespace zenk::platform
