/*
 * Tests make_ports with openers passed in, so no test needs real port access. Each setting is
 * checked for the layer it yields, and the unset case is checked both with and without port
 * access. Malformed settings must be refused with the bad part in the message. A real trace file
 * must take each access as one appended line.
 */
#include "platform/ports.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace zenk::platform {
namespace {

// Stands in for a process without port access.
std::unique_ptr<PortIo> no_permission() { return nullptr; }
// Stands in for granted port access; a floating bus is enough to tell the cases apart.
std::unique_ptr<PortIo> permission() { return std::make_unique<FloatingBus>(); }

TEST(Ports, SettingChoosesTheLayer) {
  std::string error;
  auto none = make_ports("none", nullptr, error, permission);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->reachable());
  EXPECT_EQ(none->in(0x300), 0xFF);

  // An empty trace file name means no tracing, the same as null.
  auto sim = make_ports("sim:latch@0x300", "", error, no_permission);
  ASSERT_TRUE(sim);
  sim->out(0x300, 0x42);
  EXPECT_EQ(sim->in(0x300), 0x42);
  EXPECT_TRUE(sim->reachable());

  // error still empty: no earlier call in this test failed.
  EXPECT_TRUE(make_ports("direct", nullptr, error, permission));
  EXPECT_TRUE(error.empty()) << error;
}

TEST(Ports, UnsetFallsBackToAnUnreachableBus) {
  // Both spellings of unset must behave the same.
  for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
    std::string error;
    auto with = make_ports(unset, nullptr, error, permission);
    ASSERT_TRUE(with);
    EXPECT_TRUE(with->reachable());
    auto without = make_ports(unset, nullptr, error, no_permission);
    ASSERT_TRUE(without);
    EXPECT_FALSE(without->reachable());
    EXPECT_EQ(without->in(0x300), 0xFF);
    EXPECT_TRUE(error.empty());
  }
}

TEST(Ports, MalformedSettingsAreRefusedWithTheBadPart) {
  struct Bad {
    const char* setting;
    const char* named;
  };
  // "direct" fails only because no_permission is passed, and its message names it unquoted; the
  // sim cases must name just the bad device, not the whole setting.
  for (Bad bad : {Bad{"direct", "direct"}, Bad{"Direct", "\"Direct\""}, Bad{"sim", "\"sim\""},
                  Bad{"nonesuch", "\"nonesuch\""}, Bad{"sim:user@0x300/9", "\"user@0x300/9\""},
                  Bad{"sim:latch@0x300;fixd@1=2", "\"fixd@1=2\""}}) {
    std::string error;
    EXPECT_FALSE(make_ports(bad.setting, nullptr, error, no_permission)) << bad.setting;
    EXPECT_NE(error.find(bad.named), std::string::npos) << error;
  }
}

TEST(Ports, TraceAppendsEveryAccess) {
  zenk::testing::TempDir dir;
  std::string file = dir / "ports.log";
  // This line must survive: the trace appends rather than truncating.
  zenk::testing::write_file(file, "OUT 0001 02\n");
  std::string error;
  {
    auto ports = make_ports("sim:latch@0x3F8;fixed@0x2F8=0x5A", file.c_str(), error);
    ASSERT_TRUE(ports) << error;
    ports->out(0x3F8, 0xAB);
    EXPECT_EQ(ports->in(0x3F8), 0xAB);
    EXPECT_EQ(ports->in(0x2F8), 0x5A);
    EXPECT_EQ(ports->in(0x10), 0xFF);
  }
  EXPECT_EQ(zenk::testing::read_file(file),
            "OUT 0001 02\nOUT 03F8 AB\nIN 03F8 AB\nIN 02F8 5A\nIN 0010 FF\n");

  // Tracing also wraps the unreachable fallback, and reachable passes through the trace.
  auto traced = make_ports(nullptr, file.c_str(), error, no_permission);
  ASSERT_TRUE(traced);
  EXPECT_FALSE(traced->reachable());

  // The folder does not exist, so opening fails and the message must name the path.
  std::string missing = dir / "no/such/folder/ports.log";
  EXPECT_FALSE(make_ports("none", missing.c_str(), error));
  EXPECT_NE(error.find(missing), std::string::npos) << error;
}

}  // namespace
}  // namespace zenk::platform
