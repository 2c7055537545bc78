#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "fenstertexte.h"
#include "platform/seams.h"
#include "runtime/fenster.h"
#include "runtime/frage.h"
#include "runtime/hilfe.h"
#include "runtime/info.h"
#include "runtime/meldung.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"
#include "support/antworten.h"
#include "support/fensterwaechter.h"
#include "support/temp_drives.h"
#include "support/testtexte.h"

namespace {

using testing_felmor::Antworten;
namespace f = felmor;

QPushButton* knopf(QDialog* d, const char* name) {
    auto* b = d->findChild<QPushButton*>(QString::fromUtf8(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
}

QLabel* label(QDialog* d, const char* name) {
    auto* l = d->findChild<QLabel*>(QString::fromUtf8(name));
    EXPECT_NE(l, nullptr) << name;
    return l;
}

// Where a key goes: the control with the focus.
QWidget* ziel(QDialog* d) {
    return d->focusWidget() != nullptr ? d->focusWidget() : d;
}

// The box of a picture's drawn pixels (alpha above 0), in the coordinates of its label.
QRect gemalt(const QLabel* bildfeld) {
    const QImage b = bildfeld->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QRect r;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (qAlpha(b.pixel(x, y)) > 0) r |= QRect(x, y, 1, 1);
    return r;
}

// The pixels that differ from the background colour (the top-left pixel), row by row.
std::vector<int> tinte_je_zeile(const QImage& bild) {
    std::vector<int> n(static_cast<std::size_t>(bild.height()), 0);
    const QRgb grund = bild.pixel(0, 0);
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (bild.pixel(x, y) != grund) ++n[static_cast<std::size_t>(y)];
    return n;
}

class Meldungen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_felmor::lade_testtexte(laufwerke, testing_felmor::kFensterTexte));
        f::textdat_melden = true;
    }
    void TearDown() override { f::textdb_zuruecksetzen(); }

    testing_felmor::TempDrives laufwerke;
    Antworten antworten;
};

TEST_F(Meldungen, InfoShowsNumberedTitleTextAndCaptions) {
    f::slot_i = "15";
    antworten.dann([](QDialog* d) {
        EXPECT_EQ(knopf(d, "button_ok")->text(), "&OK");
        EXPECT_EQ(knopf(d, "button_esc")->text(), "&Abbrechen");
        EXPECT_EQ(knopf(d, "button_Hilfe")->text(), "&Hilfe");
        EXPECT_FALSE(knopf(d, "button_esc")->isEnabled());
        EXPECT_FALSE(knopf(d, "button_Hilfe")->isEnabled());
        EXPECT_EQ(label(d, "Label1")->palette().color(QPalette::WindowText), QColor(Qt::black));
        EXPECT_FALSE(label(d, "Label1")->font().bold());
        EXPECT_EQ(label(d, "Label1")->font().pixelSize(), 15);
        EXPECT_EQ(d->size(), QSize(588, 145));
        Antworten::klicke(d, "button_ok");
    });
    f::zeig_info(9601, 0, false);
    ASSERT_EQ(antworten.gezeigt.size(), 1u);
    EXPECT_EQ(antworten.gezeigt[0].klasse, "felmor::Tinfofrm");
    EXPECT_EQ(antworten.gezeigt[0].titel, "Hinweis  (9601)");
    EXPECT_EQ(antworten.gezeigt[0].text, "Auf der Festplatte sind weniger als 15 MB frei.");
    EXPECT_EQ(f::slot_i, "");
    EXPECT_EQ(f::taste, 13);
}

// An answerer that removes itself while it answers (to answer one window only) still holds
// what it holds until it returns: here the one owner of a value.
TEST_F(Meldungen, AnAnswererThatRemovesItselfLivesUntilItReturns) {
    static std::weak_ptr<int> gehalten;
    auto wert = std::make_shared<int>(9601);
    gehalten = wert;
    f::setze_antworter([wert = std::move(wert)](QDialog* d) {
        f::setze_antworter({});
        EXPECT_FALSE(gehalten.expired());
        Antworten::klicke(d, "button_ok");
    });
    f::zeig_info(9601, 0, false);
    EXPECT_TRUE(gehalten.expired());
    EXPECT_EQ(f::taste, 13);
}

TEST_F(Meldungen, InfoKeysAndButtonsLeaveTheirKeyCode) {
    struct Fall {
        bool mit_abbrechen;
        std::vector<int> tasten;  // pressed in this order; the last one closes
        std::uint8_t taste;
    };
    const Fall faelle[] = {
        {false, {Qt::Key_Return}, 13},
        {true, {Qt::Key_Escape}, 27},
        {false, {Qt::Key_Escape, Qt::Key_Return}, 13},  // Esc without Abbrechen: nothing
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.mit_abbrechen);
        f::taste = 99;
        antworten.dann([&fall](QDialog* d) {
            for (std::size_t i = 0; i < fall.tasten.size(); ++i) {
                EXPECT_TRUE(d->isVisible()) << "closed before key " << i;
                QTest::keyClick(ziel(d), static_cast<Qt::Key>(fall.tasten[i]));
            }
            EXPECT_FALSE(d->isVisible());
        });
        f::zeig_info(9601, 0, fall.mit_abbrechen);
        EXPECT_EQ(f::taste, fall.taste);
    }
}

TEST_F(Meldungen, F1OpensTheGeneralHelpOnKeyDownAndOnKeyUpThoughHilfeIsDisabled) {
    QString zeilen;
    antworten
        .dann([](QDialog* d) {
            EXPECT_FALSE(knopf(d, "button_Hilfe")->isEnabled());
            QTest::keyPress(ziel(d), Qt::Key_F1);
            QTest::keyRelease(ziel(d), Qt::Key_F1);
            Antworten::klicke(d, "button_ok");
        })
        .dann([&zeilen](QDialog* d) {
            zeilen = label(d, "StaticText1")->text();
            EXPECT_EQ(knopf(d, "button_ende")->text(), "&Schließen");
            EXPECT_EQ(d->palette().color(QPalette::Window), QColor(192, 220, 192));
            EXPECT_EQ(d->size(), QSize(633, 341));
            Antworten::klicke(d, "button_ende");
        })
        .klick("button_ende");
    f::zeig_info(9601, 0, false);
    EXPECT_EQ(f::hilfe_nr, 965);
    ASSERT_EQ(antworten.gezeigt.size(), 3u);
    EXPECT_EQ(antworten.gezeigt[1].klasse, "felmor::Thilfefrm");
    EXPECT_EQ(antworten.gezeigt[1].titel, "Hilfe (965)");
    EXPECT_EQ(antworten.gezeigt[2].titel, "Hilfe (965)");
    EXPECT_EQ(zeilen, "Allgemeine Hilfe, erste Zeile\nzweite Zeile\n\n\n\n\n\n\n\nletzte Zeile\n");
    EXPECT_EQ(f::taste, 13);
}

TEST_F(Meldungen, HelpWithoutLinesShowsTenEmptyLinesAndEscDoesNotCloseIt) {
    f::hilfe_nr = 123;
    antworten.dann([](QDialog* d) {
        EXPECT_EQ(label(d, "StaticText1")->text(), QString(10, QLatin1Char('\n')));
        QTest::keyClick(ziel(d), Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        Antworten::klicke(d, "button_ende");
    });
    f::zeig_hilfe();
    ASSERT_EQ(antworten.gezeigt.size(), 1u);  // no report for missing help lines
    EXPECT_EQ(antworten.gezeigt[0].titel, "Hilfe (123)");
    EXPECT_EQ(f::hilfe_nr, 123);
}

TEST_F(Meldungen, PicturesStayClearOfTheText) {
    constexpr int kAbstand = 4;  // free pixels at least between a picture and its text
    f::Tinfofrm info;
    f::Tfragefrm frage;
    f::Thilfefrm hilfe;
    // The layouts as designed: picture box 65 x 105 at the top left, the text beside it.
    for (f::Fenster* d : std::initializer_list<f::Fenster*>{&info, &frage, &hilfe})
        EXPECT_EQ(label(d, "Image1")->geometry(), QRect(0, 0, 65, 105));
    EXPECT_EQ(info.Label1->geometry(), QRect(56, 16, 513, 57));
    EXPECT_EQ(frage.Label1->geometry(), QRect(56, 16, 537, 49));
    EXPECT_EQ(hilfe.StaticText1->geometry(), QRect(8, 72, 601, 201));

    for (auto [bild, text] : {std::pair{info.Image1, info.Label1}, {frage.Image1, frage.Label1}}) {
        const QRect r = gemalt(bild);
        EXPECT_GT(r.width(), 40) << text->window()->metaObject()->className();
        EXPECT_LE(bild->x() + r.right(), text->x() - 1 - kAbstand)
            << text->window()->metaObject()->className();
    }
    const QRect r = gemalt(hilfe.Image1);
    EXPECT_GT(r.width(), 40);
    EXPECT_LE(hilfe.Image1->y() + r.bottom(), hilfe.StaticText1->y() - 1 - kAbstand);
}

TEST_F(Meldungen, HelpLinesWrapAtWordBoundaries) {
    f::textdb_zuruecksetzen();
    // 86 characters, wider than the window: its edge lies in "angegeben".
    const std::string lang =
        "Die Sicherung liegt im Ordner WSICH-FELMORD auf dem Laufwerk, das Sie angegeben haben.";
    ASSERT_TRUE(testing_felmor::lade_testtexte(
        laufwerke, testing_felmor::kFensterTexte + "H\t9700\t" + lang + "\nH\t9702\tEnde\n"));
    f::hilfe_nr = 970;
    antworten.dann([](QDialog* d) {
        QLabel* text = label(d, "StaticText1");
        const int zeile = QFontMetrics(text->font()).lineSpacing();
        const QImage bild = text->grab().toImage();
        // Nothing drawn in the last pixels before the right edge: no word runs into it.
        const QImage rand = bild.copy(bild.width() - 3, 0, 3, bild.height());
        for (int n : tinte_je_zeile(rand)) EXPECT_EQ(n, 0);
        // The long line takes two rows, and "Ende", the third line, comes after its empty
        // second line. A row's ink is counted in the middle third of its height, where
        // every letter has some and no descender of the row above reaches.
        const std::vector<int> tinte = tinte_je_zeile(bild);
        auto reihe = [&](int i) {
            int summe = 0;
            for (int y = i * zeile + zeile / 3; y < i * zeile + 2 * zeile / 3; ++y)
                summe += tinte[static_cast<std::size_t>(y)];
            return summe;
        };
        EXPECT_GT(reihe(0), 0);
        EXPECT_GT(reihe(1), 0);
        EXPECT_EQ(reihe(2), 0);
        EXPECT_GT(reihe(3), 0);
        EXPECT_EQ(reihe(4), 0);
        Antworten::klicke(d, "button_ende");
    });
    f::zeig_hilfe();
    ASSERT_EQ(antworten.gezeigt.size(), 1u);
}

TEST_F(Meldungen, QuestionAnswersByKey) {
    struct Fall {
        bool vorgabe, mit_abbrechen;
        Qt::Key taste;
        bool antwort;
        std::uint8_t taste_danach;
    };
    const Fall faelle[] = {
        {true, false, Qt::Key_Return, true, 0},  // Enter follows the default answer
        {false, false, Qt::Key_Return, false, 0},
        {true, false, Qt::Key_Escape, false, 0},  // without Abbrechen Esc means Nein
        {true, true, Qt::Key_Escape, false, 27},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(testing::Message() << fall.vorgabe << fall.mit_abbrechen << fall.taste);
        f::taste = 99;
        f::antwort = !fall.antwort;
        antworten.taste(fall.taste);
        f::zeig_frage(9500, 0, fall.vorgabe, fall.mit_abbrechen);
        EXPECT_EQ(f::antwort, fall.antwort);
        EXPECT_EQ(f::taste, fall.taste_danach);
    }
}

TEST_F(Meldungen, QuestionShowsCaptionsAndButtonsSetTheAnswer) {
    struct Fall {
        const char* knopf;
        bool antwort;
        std::uint8_t taste;
    };
    for (const Fall& fall : {Fall{"button_ja", true, 0}, Fall{"button_nein", false, 0},
                             Fall{"button_esc", false, 27}}) {
        SCOPED_TRACE(fall.knopf);
        antworten.dann([&fall](QDialog* d) {
            EXPECT_EQ(knopf(d, "button_ja")->text(), "&Ja");
            EXPECT_EQ(knopf(d, "button_nein")->text(), "&Nein");
            EXPECT_EQ(knopf(d, "button_esc")->text(), "&Abbrechen");
            EXPECT_EQ(knopf(d, "button_Hilfe")->text(), "&Hilfe");
            EXPECT_TRUE(knopf(d, "button_Hilfe")->isEnabled());
            EXPECT_EQ(d->size(), QSize(621, 131));
            Antworten::klicke(d, fall.knopf);
        });
        f::zeig_frage(9500, 4, false, true);
        EXPECT_EQ(f::antwort, fall.antwort);
        EXPECT_EQ(f::taste, fall.taste);
        EXPECT_EQ(f::hilfe_nr, 4);
    }
    ASSERT_EQ(antworten.gezeigt.size(), 3u);
    EXPECT_EQ(antworten.gezeigt[0].klasse, "felmor::Tfragefrm");
    EXPECT_EQ(antworten.gezeigt[0].titel, "Frage  (9500)");
    EXPECT_EQ(antworten.gezeigt[0].text, "Sollen die Daten übernommen werden?");
}

TEST_F(Meldungen, ClosingTheHelpActivatesTheQuestionAgain) {
    antworten
        .dann([](QDialog* d) {
            knopf(d, "button_esc")->setFocus();  // the user has moved the focus
            QTest::keyPress(ziel(d), Qt::Key_F1);
            // Activated again: the focus is back on the default answer.
            EXPECT_EQ(d->focusWidget(), knopf(d, "button_ja"));
            QTest::keyClick(ziel(d), Qt::Key_Return);
        })
        .dann([](QDialog* d) { Antworten::klicke(d, "button_ende"); });
    f::zeig_frage(9500, 7, true, true);
    EXPECT_TRUE(f::antwort);
    EXPECT_EQ(f::taste, 0);
    ASSERT_EQ(antworten.gezeigt.size(), 2u);
    EXPECT_EQ(antworten.gezeigt[1].titel, "Hilfe (7)");
}

TEST_F(Meldungen, PlainMessageCutsTitleTo40AndTextTo80) {
    const std::string titel = "\xDC" + std::string(49, 't');  // Ü and 49 more
    const std::string text = std::string(79, 'x') + "yz";
    antworten.dann([](QDialog* d) {
        EXPECT_FALSE(knopf(d, "button_esc")->isEnabled());
        EXPECT_TRUE(knopf(d, "button_Hilfe")->isEnabled());
        Antworten::klicke(d, "button_ok");
    });
    f::zeig_meldung(titel, text, 12);
    ASSERT_EQ(antworten.gezeigt.size(), 1u);
    EXPECT_EQ(antworten.gezeigt[0].titel, QString("Ü") + QString(39, QLatin1Char('t')));
    EXPECT_EQ(antworten.gezeigt[0].text, QString(79, QLatin1Char('x')) + "y");
    EXPECT_EQ(f::hilfe_nr, 12);
    EXPECT_EQ(f::taste, 13);
}

TEST_F(Meldungen, ErrorTextIsRedAndBoldUnderItsNumber) {
    antworten.dann([](QDialog* d) {
        EXPECT_EQ(label(d, "Label1")->palette().color(QPalette::WindowText), QColor(Qt::red));
        EXPECT_TRUE(label(d, "Label1")->font().bold());
        EXPECT_EQ(knopf(d, "button_Hilfe")->text(), "&Hilfe");
        EXPECT_FALSE(knopf(d, "button_Hilfe")->isEnabled());
        Antworten::klicke(d, "button_ok");
    });
    f::zeig_fehler(9406, 0);
    ASSERT_EQ(antworten.gezeigt.size(), 1u);
    EXPECT_EQ(antworten.gezeigt[0].titel, "Fehler  (9406)");
    EXPECT_EQ(antworten.gezeigt[0].text,
              "Bitte geben Sie einen Laufwerksbuchstaben von A bis Z ein.");
}

TEST_F(Meldungen, PruefZeichenShowsTheErrorForAnInputOutsideTheSet) {
    const f::Zeichenmenge a_bis_z = f::zeichen_von_bis('A', 'Z');
    EXPECT_TRUE(f::pruef_zeichen("Cxy", a_bis_z, 0, 9406));
    antworten.klick("button_ok").klick("button_ok");
    EXPECT_FALSE(f::pruef_zeichen("", a_bis_z, 0, 9406));
    EXPECT_FALSE(f::pruef_zeichen("c", a_bis_z, 0, 9406));
    EXPECT_FALSE(f::pruef_zeichen("", a_bis_z, 0, 0));  // no error number: nothing shown
    ASSERT_EQ(antworten.gezeigt.size(), 2u);
    EXPECT_EQ(antworten.gezeigt[1].titel, "Fehler  (9406)");
}

TEST_F(Meldungen, MissingTextIsReportedInAMessageWindowFirst) {
    antworten.klick("button_ok").klick("button_ok");
    f::zeig_info(4711, 0, false);
    ASSERT_EQ(antworten.gezeigt.size(), 2u);
    EXPECT_EQ(antworten.gezeigt[0].titel, "TEXTDAT-Fehler");
    EXPECT_EQ(antworten.gezeigt[0].text, "TEXTDAT not ok.:I4711");
    EXPECT_EQ(antworten.gezeigt[1].titel, "Hinweis  (4711)");
    EXPECT_EQ(antworten.gezeigt[1].text, "");
}

TEST_F(Meldungen, SignalsFollowTheWindowKind) {
    f::stamm.set_tonschalter(1);
    platform::seams::record_tones(true);
    using T = platform::seams::Tone;
    const std::vector<T> kurz = {{300, 100}};
    const std::vector<T> lang = {{100, 300}, {200, 300}, {300, 300}, {400, 300}, {500, 300}};
    struct Fall {
        std::function<void()> zeige;
        std::vector<T> toene;
    };
    const Fall faelle[] = {
        {[] { f::zeig_meldung("t", "m", 0); }, kurz},
        {[] { f::zeig_fehler(9406, 0); }, lang},
        {[] { f::zeig_info(9601, 0, false); }, lang},
        {[] { f::zeig_frage(9500, 0, true, false); }, lang},
        {[] { f::zeig_hilfe(); }, {}},
    };
    for (const Fall& fall : faelle) {
        platform::seams::clear_tones();
        antworten.dann([](QDialog* d) { d->done(QDialog::Rejected); });
        fall.zeige();
        EXPECT_EQ(platform::seams::recorded_tones(), fall.toene);
    }
}

}  // namespace

// A window that no test answers fails the case once it has waited the time set, and is
// closed, so that the case ends.
TEST(Fensterwaechter, AWindowNobodyAnswersFailsTheCaseAndIsClosed) {
    const auto frist = testing_felmor::setze_fensterfrist(std::chrono::milliseconds(300));
    static int ergebnis;
    ergebnis = -1;
    EXPECT_NONFATAL_FAILURE(
        {
            QDialog d;
            d.setWindowTitle(QStringLiteral("Niemand antwortet"));
            ergebnis = f::zeige_modal(&d);
        },
        "the window QDialog \"Niemand antwortet\" waited");
    testing_felmor::setze_fensterfrist(frist);
    EXPECT_EQ(ergebnis, QDialog::Rejected);
}
