// The guard against running beside FELMOR and its tools.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/start.h"
#include "platform/child.h"
#include "platform/codes.h"
#include "platform/system.h"
#include "support/antworten.h"
#include "support/temp_drives.h"

using namespace felmor;
using namespace testing_felmor;

namespace {

// Every test gets a folder of mutexes of its own: the mutexes that the guard creates stay
// held by this process.
struct Waechter : ::testing::Test {
    std::string ordner;
    void SetUp() override {
        std::string muster = (std::filesystem::temp_directory_path() / "felmor-run-XXXXXX");
        ASSERT_NE(::mkdtemp(muster.data()), nullptr);
        ordner = muster;
        ::setenv("XDG_RUNTIME_DIR", ordner.c_str(), 1);
    }
    void TearDown() override {
        schliesse_mutex();
        ::unsetenv("XDG_RUNTIME_DIR");
        std::filesystem::remove_all(ordner);
    }
};

// Whether another process finds the mutex held.
bool gehalten(const char* name) {
    int fund = -1;
    int rohr[2];
    if (::pipe(rohr) != 0) return false;
    {
        Child c([&] {
            platform::create_mutex(name);
            const char e = platform::last_error() == platform::kAlreadyExists ? 1 : 0;
            [[maybe_unused]] auto w = ::write(rohr[1], &e, 1);
        });
        char e = 0;
        if (::read(rohr[0], &e, 1) == 1) fund = e;
    }
    ::close(rohr[0]);
    ::close(rohr[1]);
    return fund == 1;
}

}  // namespace

TEST_F(Waechter, NothingRunningTakesAllThree) {
    Antworten a;
    EXPECT_TRUE(sichere_alleinlauf());
    EXPECT_TRUE(a.gezeigt.empty());
    for (const char* m : {"FELMOR.EXE", "ZARIZUR.EXE", "ZERUR.EXE"}) EXPECT_TRUE(gehalten(m)) << m;
}

TEST_F(Waechter, SecondSetupFindsFelmorHeld) {
    Child erstes([] { sichere_alleinlauf(); });
    Antworten a;
    a.klick("OK");
    EXPECT_FALSE(sichere_alleinlauf());
    ASSERT_EQ(a.gezeigt.size(), 1u);
    EXPECT_EQ(a.gezeigt[0].klasse, "QMessageBox");
    EXPECT_EQ(a.gezeigt[0].titel, "FELMOR-Setup");
    EXPECT_EQ(a.gezeigt[0].text, QString::fromUtf8("FELMOR läuft bereits!"));
}

TEST_F(Waechter, OnlyTheThirdToolRunning) {
    Child werkzeug([] { platform::create_mutex("ZERUR.EXE"); });
    Antworten a;
    a.klick("OK");
    EXPECT_FALSE(sichere_alleinlauf());
    ASSERT_EQ(a.gezeigt.size(), 1u);
    EXPECT_EQ(a.gezeigt[0].text, QString::fromUtf8("ZERUR läuft bereits!"));
    EXPECT_TRUE(gehalten("FELMOR.EXE"));
    EXPECT_TRUE(gehalten("ZARIZUR.EXE"));
}

TEST(Start, CancelEndsTheMessageLoop) {
    TempDrives t;
    Antworten a;
    a.klick("k_esc");
    starte_setup();  // returns once the window is closed
    ASSERT_EQ(a.gezeigt.size(), 1u);
    EXPECT_EQ(a.gezeigt[0].klasse, "felmor::Tsetupfrm");
    EXPECT_EQ(a.gezeigt[0].titel, QString::fromUtf8("Installationsprogramm für FELMOR"));
}
