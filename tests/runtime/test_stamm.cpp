#include <gtest/gtest.h>

#include "runtime/stamm.h"

using namespace felmor;

TEST(Stamm, FieldsAtTheirOffsets) {
    Stamm s;
    s.set_fehler_nummer(-2);
    s.set_fehler_art(4);
    s.set_fehler_code(0x8001);
    s.set_tonschalter(1);
    s.set_planein_anzahl(0x1234);
    s.set_planaus_anzahl(7);
    EXPECT_EQ(s.bytes[87], 0xFE);
    EXPECT_EQ(s.bytes[90], 0xFF);
    EXPECT_EQ(s.bytes[92], 4);
    EXPECT_EQ(s.bytes[95], 0x01);
    EXPECT_EQ(s.bytes[96], 0x80);
    EXPECT_EQ(s.bytes[105], 1);
    EXPECT_EQ(s.bytes[127], 0x34);  // odd offset, little-endian
    EXPECT_EQ(s.bytes[128], 0x12);
    EXPECT_EQ(s.bytes[129], 7);
    EXPECT_EQ(s.fehler_nummer(), -2);
    EXPECT_EQ(s.fehler_code(), 0x8001);
    EXPECT_EQ(s.planein_anzahl(), 0x1234);
}

TEST(Stamm, VersionTestKeepsTheBytesAfterTheText) {
    Stamm s;
    s.set_version("3.6.11");
    s.set_version("3.7");
    EXPECT_TRUE(s.ist_aktuell());  // "3.7" with ".11" left over after it
    EXPECT_EQ(s.bytes[112], '.');
    EXPECT_EQ(s.version(), "3.7");
    s.set_version("3.70");
    EXPECT_FALSE(s.ist_aktuell());
    s.set_version("");
    EXPECT_FALSE(s.ist_aktuell());
}

TEST(Stamm, VersionOrder) {
    EXPECT_LT(vergleiche_version("", "3.6"), 0);
    EXPECT_LT(vergleiche_version("3.5", "3.6"), 0);
    EXPECT_LT(vergleiche_version("3", "3.6"), 0);
    EXPECT_EQ(vergleiche_version("3.6", "3.6"), 0);
    EXPECT_GT(vergleiche_version("3.6.1", "3.6"), 0);
    EXPECT_GT(vergleiche_version("3.8", "3.7"), 0);
    EXPECT_GT(vergleiche_version("4", "3.7"), 0);
}
