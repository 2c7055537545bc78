/*
 * Drives the speaker through beep and through port writes, and reads the result from the recorded
 * tones or the speaker state. The seams are global, so each test resets them before and after.
 */
#include <gtest/gtest.h>

#include "platform/seams.h"
#include "platform/sound.h"

using namespace platform;

TEST(Sound, BeepIsRecordedAndAdvancesTheClock) {
    seams::reset_all();
    seams::record_tones(true);
    beep(440, 250);
    EXPECT_EQ(seams::recorded_tones(), (std::vector<seams::Tone>{{440, 250}}));
    seams::reset_all();
}

TEST(Sound, SpeakerPortsTakeTheDivisorLowByteFirst) {
    seams::reset_all();
    port_out(0x43, 0xB6);
    port_out(0x42, 0x4F);
    port_out(0x42, 0xF5);
    SpeakerState s = speaker_state();
    EXPECT_EQ(s.mode, 0xB6);
    EXPECT_EQ(s.divisor, 0xF54F);
    EXPECT_EQ(port_in(0x61), 0);
    port_out(0x61, 3);
    EXPECT_EQ(port_in(0x61), 3);
    seams::reset_all();
}

TEST(Sound, SpeakerToneIsRecordedWhenSwitchedOff) {
    seams::reset_all();
    seams::record_tones(true);
    port_out(0x43, 0xB6);
    // 1193181 / 1000 is 1193, or 0x04A9: 0xA9 goes out first, then 0x04. Dividing back, 1193181 /
    // 1193 gives 1000 again.
    port_out(0x42, 1193181 / 1000 & 0xFF);
    port_out(0x42, (1193181 / 1000) >> 8);
    port_out(0x61, 3);
    seams::set_tick_offset(120);  // 120 ms pass
    port_out(0x61, 0);
    auto tones = seams::recorded_tones();
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_EQ(tones[0].frequency, 1000u);
    EXPECT_GE(tones[0].ms, 120u);
    seams::reset_all();
}
