#include <gtest/gtest.h>

#include "platform/seams.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "runtime/ton.h"
#include "runtime/zustand.h"

using namespace felmor;
using platform::seams::Tone;

namespace {
int g_paesse = 0;
// A message pump that lets 100 ms pass at each call, so waits need no real time.
void pumpe_100ms() {
    ++g_paesse;
    platform::seams::advance_ticks(100);
}

class Ton : public ::testing::Test {
protected:
    void SetUp() override {
        platform::seams::reset_all();
        zustand_zuruecksetzen();
        platform::seams::record_tones(true);
    }
    void TearDown() override {
        setze_nachrichten_routine(nullptr);
        platform::seams::reset_all();
    }
};
}  // namespace

TEST_F(Ton, LongAndShortSignalOnTheNtFamily) {
    stamm.set_tonschalter(1);
    ton(false);
    EXPECT_EQ(platform::seams::recorded_tones(),
              (std::vector<Tone>{{100, 300}, {200, 300}, {300, 300}, {400, 300}, {500, 300}}));
    platform::seams::clear_tones();
    ton(true);
    EXPECT_EQ(platform::seams::recorded_tones(), (std::vector<Tone>{{300, 100}}));
}

TEST_F(Ton, ToneSwitchOffPlaysNothingButSwitchesTheSpeakerOff) {
    platform::seams::set_platform_id(1);
    platform::port_out(0x61, 0x0D);
    ton(false);
    EXPECT_TRUE(platform::seams::recorded_tones().empty());
    EXPECT_EQ(platform::port_in(0x61), 0x0C);
}

TEST_F(Ton, OlderFamilyProgramsTheSpeaker) {
    platform::seams::set_platform_id(1);
    lautsprecher_an(18);
    EXPECT_EQ(platform::speaker_state().mode_writes, 0);
    EXPECT_EQ(platform::speaker_state().divisor_writes, 0);
    lautsprecher_an(19);
    auto s = platform::speaker_state();
    EXPECT_EQ(s.divisor, 62799);
    EXPECT_EQ(s.mode, 0xB6);
    EXPECT_EQ(s.mode_writes, 1);
    EXPECT_EQ(s.port61 & 3, 3);
    lautsprecher_an(1000);
    s = platform::speaker_state();
    EXPECT_EQ(s.divisor, 1193);
    EXPECT_EQ(s.mode_writes, 1);  // not written again while the speaker is on
    EXPECT_EQ(s.divisor_writes, 4);
    lautsprecher_aus();
    EXPECT_EQ(platform::port_in(0x61) & 3, 0);
}

TEST_F(Ton, OlderFamilySignalSoundsEachToneForItsDuration) {
    platform::seams::set_platform_id(1);
    setze_nachrichten_routine(pumpe_100ms);
    stamm.set_tonschalter(1);
    ton(false);
    auto tones = platform::seams::recorded_tones();
    ASSERT_EQ(tones.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(tones[i].frequency, 1193181u / (1193181u / (100u * (i + 1)))) << i;
        EXPECT_GE(tones[i].ms, 300u);
    }
}

TEST_F(Ton, WarteAcrossTheTickWrap) {
    setze_nachrichten_routine(pumpe_100ms);
    for (std::uint32_t start_near : {0xFFFFFFFFu - 450u, 0x80000000u + 10u}) {
        // Put the tick count just before the wrap, or past 2^31.
        platform::seams::set_tick_offset(0);
        std::uint32_t now = platform::tick_count();
        platform::seams::set_tick_offset(start_near - now);
        std::uint32_t begin = platform::tick_count();
        g_paesse = 0;
        warte(1000);
        std::uint32_t elapsed = platform::tick_count() - begin;
        EXPECT_GE(elapsed, 1000u);
        EXPECT_LT(elapsed, 1300u);
    }
}

TEST_F(Ton, WarteZeroOrNegativeMakesOnePass) {
    setze_nachrichten_routine([] { ++g_paesse; });
    g_paesse = 0;
    warte(0);
    warte(-5);
    EXPECT_EQ(g_paesse, 2);
}
