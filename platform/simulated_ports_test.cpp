/*
 * Checks the SCC control port's register pointer, the latch and fixed ports, where parsed devices
 * land on the bus, and which device keeps a shared port. It also checks that every malformed
 * device fails the whole list and is named in the error.
 */
#include "platform/simulated_ports.h"

#include <gtest/gtest.h>

namespace zenk::platform {
namespace {

TEST(SimulatedPorts, SccControlPortFollowsTheRegisterPointer) {
  SimulatedPort c = SimulatedPort::scc_control();
  EXPECT_EQ(c.read(), 0x44);  // pointer at 0: status
  c.write(13);                // selects register 13 ("point high" plus 5)
  EXPECT_EQ(c.read(), 0x00);
  c.write(13);
  c.write(0xAA);  // into register 13, pointer back to 0
  EXPECT_EQ(c.read(), 0x44);
  c.write(13);
  EXPECT_EQ(c.read(), 0xAA);
  EXPECT_EQ(c.read(), 0x44);  // the read reset the pointer

  c.write(0x2D);  // bits 5..3 are 101: register 5, not 13
  c.write(0x77);
  c.write(13);
  EXPECT_EQ(c.read(), 0xAA);  // register 13 unchanged

  c.write(0x05);  // register 5 without "point high"
  c.write(13);    // lands in register 5
  EXPECT_EQ(c.read(), 0x44);
  c.write(0x0B);  // "point high" plus 3: register 11
  c.write(0x55);
  c.write(13);
  EXPECT_EQ(c.read(), 0xAA);
}

TEST(SimulatedPorts, LatchAndFixedPort) {
  SimulatedPort latch = SimulatedPort::latch();
  latch.write(0x5A);
  EXPECT_EQ(latch.read(), 0x5A);
  latch.write(0xA5);
  EXPECT_EQ(latch.read(), 0xA5);

  SimulatedPort fixed = SimulatedPort::fixed(0x12);
  fixed.write(0xFF);
  EXPECT_EQ(fixed.read(), 0x12);
}

TEST(SimulatedPorts, DeviceListPlacesEveryDevice) {
  std::string error;
  // Covers each kind, decimal 768, octal 0100 and a trailing ";;". digi@768/1 puts its one control
  // port at 0x310.
  auto bus = parse_simulated_bus("user@0x300/2;digi@768/1;latch@0x3F8;fixed@0100=0x7;;", error);
  ASSERT_TRUE(bus) << error;
  // User card: control ports 0x304 and 0x305; 0x306 floats.
  for (std::uint16_t p : {0x304, 0x305, 0x310}) EXPECT_EQ(bus->in(p), 0x44) << p;
  for (std::uint16_t p : {0x300, 0x303, 0x306, 0x311, 0x3F9}) EXPECT_EQ(bus->in(p), 0xFF) << p;
  bus->out(0x3F8, 0x33);
  EXPECT_EQ(bus->in(0x3F8), 0x33);
  EXPECT_EQ(bus->in(0100), 0x07);  // octal 0100 = 64

  auto empty = parse_simulated_bus("", error);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->in(0x300), 0xFF);
}

TEST(SimulatedPorts, FirstDeviceKeepsAPort) {
  std::string error;
  // The fixed port claims 0x304 first, so the user card adds only 0x305.
  auto bus = parse_simulated_bus("fixed@0x304=0x00;user@0x300/2", error);
  ASSERT_TRUE(bus) << error;
  bus->out(0x304, 13);
  // The write of 13 is ignored, and reads stay 0x00 instead of following a register pointer.
  EXPECT_EQ(bus->in(0x304), 0x00);
  EXPECT_EQ(bus->in(0x304), 0x00);
  EXPECT_EQ(bus->in(0x305), 0x44);
}

TEST(SimulatedPorts, MalformedDevicesAreNamed) {
  for (const char* bad :
       {"user@0x300/5", "digi@0x300/13", "user@0x300", "user@/2", "user@0x30G/2", "user@-1/2",
        "latch@", "latch@0x10000", "latch@0x", "latch@ 1", "fixed@0x300", "fixed@0x300=256",
        "fixed@0x300=", "foo@1", "latch", "LATCH@1", "user@08/2"}) {
    std::string error;
    // The good device in front shows that one bad entry fails the whole list. "user@08/2" fails
    // because 8 is no octal digit, and "latch@0x" fails because 0x has no digits.
    EXPECT_FALSE(parse_simulated_bus(std::string("latch@1;") + bad, error)) << bad;
    EXPECT_NE(error.find(std::string("\"") + bad + "\""), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace zenk::platform
