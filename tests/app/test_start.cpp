// The guard against running beside FELMOR and its tools.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/installation.h"
#include "app/inventar.h"
#include "app/start.h"
#include "platform/codes.h"
#include "platform/system.h"
#include "support/antworten.h"
#include "support/prozess.h"
#include "support/temp_drives.h"

using namespace felmor;
using namespace testing_felmor;

namespace {

// The guard's names are free again after each test. On Linux every test gets a folder of
// mutexes of its own; on Windows they are the system's.
struct Waechter : ::testing::Test {
    std::string ordner;
    void SetUp() override {
#ifndef _WIN32
        std::string muster = (std::filesystem::temp_directory_path() / "felmor-run-XXXXXX");
        ASSERT_NE(::mkdtemp(muster.data()), nullptr);
        ordner = muster;
        ::setenv("XDG_RUNTIME_DIR", ordner.c_str(), 1);
#endif
    }
    void TearDown() override {
        schliesse_mutex();
#ifndef _WIN32
        ::unsetenv("XDG_RUNTIME_DIR");
        std::filesystem::remove_all(ordner);
#endif
    }
};

FELMOR_ROLLE(pruefe_mutex) {
    // The error code tells a new mutex from an existing one, so it is read before another platform
    // call can change it.
    platform::create_mutex(argumente.at(0));
    std::fputs(platform::last_error() == platform::kAlreadyExists ? "gehalten" : "frei", stdout);
}

// Whether another process finds the mutex held.
bool gehalten(const char* name) {
    // Anything but this exact word counts as free, even the empty output of a child that failed.
    return lauf_rolle("pruefe_mutex", {name}).ausgabe == "gehalten";
}

FELMOR_ROLLE(setup) {
    sichere_alleinlauf(false);
}

// The guard showed one message box, with the application's title and this text.
void pruef_meldung(const Antworten& a, const QString& text) {
    ASSERT_EQ(a.gezeigt.size(), 1u);
    EXPECT_EQ(a.gezeigt[0].klasse, "QMessageBox");
    EXPECT_EQ(a.gezeigt[0].titel, "FELMOR-Setup");
    EXPECT_EQ(a.gezeigt[0].text, text);
}

}  // namespace

TEST_F(Waechter, NothingRunningTakesAllThree) {
    Antworten a;
    EXPECT_TRUE(sichere_alleinlauf(false));
    EXPECT_TRUE(a.gezeigt.empty());
    for (const char* m : {"FELMOR.EXE", "ZARIZUR.EXE", "ZERUR.EXE"}) EXPECT_TRUE(gehalten(m)) << m;
}

TEST_F(Waechter, SecondSetupFindsFelmorHeld) {
    Child erstes("setup");
    ASSERT_TRUE(erstes.bereit());
    Antworten a;
    a.klick("OK");
    EXPECT_FALSE(sichere_alleinlauf(false));
    pruef_meldung(a, QString::fromUtf8("FELMOR läuft bereits!"));
}

TEST_F(Waechter, OnlyTheThirdToolRunning) {
    Child werkzeug("halte_mutex", {"ZERUR.EXE"});
    ASSERT_TRUE(werkzeug.bereit());
    Antworten a;
    a.klick("OK");
    EXPECT_FALSE(sichere_alleinlauf(false));
    ASSERT_EQ(a.gezeigt.size(), 1u);
    EXPECT_EQ(a.gezeigt[0].text, QString::fromUtf8("ZERUR läuft bereits!"));
    EXPECT_TRUE(gehalten("FELMOR.EXE"));
    EXPECT_TRUE(gehalten("ZARIZUR.EXE"));
}

// When the names cannot be created, nobody can tell whether FELMOR runs: the setup stops,
// and says why, in its window or, unattended, on standard error.
TEST_F(Waechter, ANameThatCannotBeCreatedStopsTheSetup) {
#ifdef _WIN32
    // Windows keeps the names itself; one that an object of another kind holds is no mutex.
    Child ereignis("halte_ereignis", {"FELMOR.EXE"});
    ASSERT_TRUE(ereignis.bereit());
    const QString text = QString::fromUtf8(
        "Ob FELMOR läuft, lässt sich nicht prüfen: Windows meldet beim Anlegen des Namens den "
        "Fehler 6. Darum wird nichts installiert.");
#else
    const std::string fehlt = ordner + "/fehlt";
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(fehlt));
    const QString text =
        QString::fromUtf8(("Ob FELMOR läuft, lässt sich nicht prüfen: Der Ordner " + fehlt +
                           " (XDG_RUNTIME_DIR) fehlt. Darum wird nichts installiert.")
                              .c_str());
#endif
    {
        Antworten a;
        a.klick("OK");
        EXPECT_FALSE(sichere_alleinlauf(false));
        pruef_meldung(a, text);
    }
    Antworten a;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sichere_alleinlauf(true));
    EXPECT_EQ(QString::fromStdString(testing::internal::GetCapturedStderr()),
              "felmor-setup: " + text + "\n");
    EXPECT_TRUE(a.gezeigt.empty());
}

TEST(Start, CancelEndsTheMessageLoop) {
    TempDrives t;
    // The setup attaches the restore and the backup to the run; the cases after this one,
    // in the same process on Windows, expect the run as it was.
    const Proc wiederherstellung = starte_wiederherstellung;
    const Vorsicherung vorsicherung = starte_vorsicherung;
    Antworten a;
    a.klick("k_esc");
    starte_setup();  // returns once the window is closed
    starte_wiederherstellung = wiederherstellung;
    starte_vorsicherung = vorsicherung;
    ASSERT_EQ(a.gezeigt.size(), 1u);
    EXPECT_EQ(a.gezeigt[0].klasse, "felmor::Tsetupfrm");
    EXPECT_EQ(a.gezeigt[0].titel, QString::fromUtf8("Installationsprogramm für FELMOR"));
}

// The removal with windows asks first, Nein by default: Enter, Esc and Nein leave everything
// as it is; Ja removes the program and says so.
TEST(Start, TheRemovalAsksBeforeItRemovesAnything) {
    TempDrives t;
    make_dirs(t.host('C', "ZARUZORI/TDB"));
    make_dirs(t.host('C', "ZARUZORI/BUCH"));
    write_file(t.host('C', "ZARUZORI/TDB/text.txt"), "Texte");
    write_file(t.host('C', "ZARUZORI/BUCH/STAMM.DAT"), "Stamm");
    ASSERT_EQ(ergaenze_inventar({"\\ZARUZORI\\TDB\\text.txt"}), 0);
    Optionen o;
    o.deinstallieren = true;
    for (int antwort : {0, int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        SCOPED_TRACE(antwort);
        Antworten a;
        if (antwort == 0)
            a.klick("&Nein");
        else
            a.taste(antwort);
        EXPECT_EQ(starte_deinstallation(o), 1);
        ASSERT_EQ(a.gezeigt.size(), 1u);
        EXPECT_EQ(a.gezeigt[0].titel, "FELMOR-Setup");
        EXPECT_TRUE(a.gezeigt[0].text.startsWith(
            QString::fromUtf8("Soll FELMOR von Laufwerk C: entfernt werden?")));
        EXPECT_TRUE(exists(t.host('C', "ZARUZORI/TDB/text.txt")));
    }
    Antworten a;
    a.klick("&Ja").klick("OK");
    EXPECT_EQ(starte_deinstallation(o), 0);
    ASSERT_EQ(a.gezeigt.size(), 2u);
    EXPECT_TRUE(
        a.gezeigt[1].text.startsWith(QString::fromUtf8("FELMOR wurde von Laufwerk C: entfernt.")));
    EXPECT_FALSE(exists(t.host('C', "ZARUZORI/TDB")));
    EXPECT_EQ(read_file(t.host('C', "ZARUZORI/BUCH/STAMM.DAT")), "Stamm");
}
