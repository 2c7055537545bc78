// The backup/restore window and the progress of a run.
#include "backup/datensicher.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "backup/datensicherfrm.h"
#include "platform/system.h"
#include "runtime/zustand.h"
#include "sicherhilfe.h"

namespace testing_felmor {
namespace {

namespace f = felmor;

using Fortschritt = SicherTest;

TEST_F(Fortschritt, PercentRightAlignedInFourCharactersAndCappedAt100) {
    f::sicher_modus = 0;
    f::Tdatensicherfrm fenster;
    f::fortschritt_zaehler = 0;
    f::fortschritt_teiler = 3;
    for (int i = 0; i < 126; ++i) f::fortschritt(false);
    EXPECT_EQ(fenster.Label2->text(), "  42 % eingelesen");
    EXPECT_EQ(fenster.ProgressBar1->value(), 42);
    for (int i = 126; i < 300; ++i) f::fortschritt(false);
    EXPECT_EQ(fenster.Label2->text(), " 100 % eingelesen");
    for (int i = 0; i < 10; ++i) f::fortschritt(false);
    EXPECT_EQ(fenster.ProgressBar1->value(), 100);
    EXPECT_EQ(f::fortschritt_zaehler, 310);
}

TEST_F(Fortschritt, ADivisorOfZeroCountsAsOne) {
    f::sicher_modus = 1;
    f::Tdatensicherfrm fenster;
    f::fortschritt_zaehler = 0;
    f::fortschritt_teiler = 0;
    for (int i = 0; i < 5; ++i) f::fortschritt(false);
    EXPECT_EQ(fenster.Label2->text(), "   5 % gesichert");
}

TEST_F(Fortschritt, TheLastStepShowsTheFullBarForASecond) {
    f::sicher_modus = 0;
    f::Tdatensicherfrm fenster;
    f::fortschritt_zaehler = 0;
    f::fortschritt_teiler = 1000;
    f::fortschritt(false);
    const std::uint32_t start = platform::tick_count();
    f::fortschritt(true);
    EXPECT_GE(platform::tick_count() - start, 1000u);
    EXPECT_EQ(fenster.Label2->text(), " 100 % eingelesen");
    EXPECT_EQ(fenster.ProgressBar1->value(), 100);
}

TEST_F(Fortschritt, WithoutAWindowOnlyTheCountAdvances) {
    f::fortschritt_zaehler = 7;
    f::fortschritt_teiler = 1;
    f::fortschritt(false);
    EXPECT_EQ(f::fortschritt_zaehler, 8);
}

// The window as the launcher shows it; the run is a restore that the user cancels at the
// question for the missing counter file.
TEST_F(Fortschritt, RestoreWindowIsCentredTitledAndRunsOnceThenCloses) {
    f::setup_aufruf = false;
    QRect ort;
    QString fenstertitel;
    bool timer_aus = false;
    bool esc_schliesst = true;
    antworten
        .dann([&](QDialog* d) {
            ort = d->frameGeometry();
            fenstertitel = d->windowTitle();
            EXPECT_EQ(d->size(), QSize(549, 231));
            EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
            QTest::keyClick(d, Qt::Key_Escape);
            d->close();
            esc_schliesst = !d->isVisible();
        })
        .dann([&](QDialog* d) {
            auto* f = f::Tdatensicherfrm::aktuelles();
            ASSERT_NE(f, nullptr);
            timer_aus = !f->Timer1->isActive();
            EXPECT_EQ(f->Label1->text(), "Bitte warten, die Daten werden übertragen ...");
            EXPECT_FALSE(f->Label4->isVisible());
            Antworten::klicke(d, "button_esc");
        })
        .klick("button_ok");
    EXPECT_TRUE(f::starte_datensicher(2300, 0, false, 'C'));
    EXPECT_FALSE(esc_schliesst);
    EXPECT_TRUE(timer_aus);
    EXPECT_EQ(fenstertitel, "Datensicherung einlesen (Installation)");
    const QRect schirm = QGuiApplication::primaryScreen()->availableGeometry();
    // Centred with its frame, to the pixel that halving leaves.
    EXPECT_LE((ort.center() - schirm.center()).manhattanLength(), 2);
    ASSERT_EQ(antworten.gezeigt.size(), 3u);
    EXPECT_EQ(titel(), (std::vector<std::string>{"Datensicherung einlesen (Installation)",
                                                 "Hinweis  (9407)", "Hinweis  (9408)"}));
    EXPECT_EQ(f::Tdatensicherfrm::aktuelles(), nullptr);
}

TEST_F(Fortschritt, BackupWindowOpensAtItsDesignedPlace) {
    // The run ends at once: the data folder is empty.
    QPoint ort;
    antworten.dann([&](QDialog* d) { ort = d->pos(); }).klick("button_ok").klick("button_ok");
    EXPECT_TRUE(f::starte_datensicher(2300, 1, false, 'C'));
    EXPECT_EQ(ort, QPoint(210, 164));
    EXPECT_EQ(titel()[1], "Fehler  (9404)");
    EXPECT_EQ(titel()[2], "Hinweis  (9406)");
}

}  // namespace
}  // namespace testing_felmor
