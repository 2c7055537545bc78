// Windows and the screen: a layout that does not fit into the work area shrinks as a whole,
// a modal window belongs to the window below it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "runtime/fenster.h"
#include "runtime/massstab.h"
#include "support/antworten.h"

namespace {

namespace f = felmor;

QRect arbeit() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A window of fixed size with a text in a font of 20 pixels, a button with a picture and a
// picture.
struct Probefenster : f::Fenster {
    QLabel* text;
    QPushButton* knopf;
    QLabel* bild;
    explicit Probefenster(QSize groesse) {
        text = new QLabel(QStringLiteral("Ein Text"), this);
        text->setGeometry(100, 40, 300, 30);
        QFont schrift = text->font();
        schrift.setPixelSize(20);
        text->setFont(schrift);
        knopf = new QPushButton(QStringLiteral("OK"), this);
        knopf->setGeometry(200, groesse.height() - 50, 120, 40);
        knopf->setIconSize(QSize(20, 20));
        QPixmap p(200, 100);
        p.fill(Qt::darkBlue);
        bild = new QLabel(this);
        bild->setGeometry(500, 20, 200, 100);
        bild->setPixmap(p);
        setFixedSize(groesse);
    }
};

TEST(Massstab, TheFactorThatFitsAWindowWithItsFrame) {
    struct Fall {
        QSize innen, rahmen, arbeit;
        double faktor;
    };
    const Fall faelle[] = {
        {{555, 382}, {6, 33}, {640, 512}, 1.0},                // fits: unchanged
        {{555, 382}, {6, 33}, {512, 384}, 506.0 / 555},        // too wide and too high
        {{808, 580}, {0, 0}, {400, 580}, 400.0 / 808},         // too wide only
        {{555, 382}, {6, 33}, {0, 0}, 1.0},                    // no screen known
        {{555, 382}, {6, 33}, {20, 20}, 0.1},                  // never below a tenth
    };
    for (const Fall& fall : faelle)
        EXPECT_DOUBLE_EQ(f::passender_massstab(fall.innen, fall.rahmen, fall.arbeit), fall.faktor)
            << fall.arbeit.width() << "x" << fall.arbeit.height();
}

TEST(Massstab, AFixedWindowLargerThanTheWorkAreaShrinksAsAWhole) {
    const QRect a = arbeit();
    const QSize gross(a.width() + 200, 300);
    Probefenster fenster(gross);
    fenster.show();
    QApplication::processEvents();
    // The frame the platform gives the window (offscreen: a thin one), else the estimate.
    QSize rahmen = fenster.frameGeometry().size() - fenster.size();
    if (rahmen.isEmpty()) rahmen = f::kRahmenSchaetzung;
    const double faktor = f::passender_massstab(gross, rahmen, a.size());
    ASSERT_LT(faktor, 1.0);
    EXPECT_NEAR(fenster.width(), gross.width() * faktor, 1);
    EXPECT_EQ(fenster.minimumSize(), fenster.maximumSize());
    // With its frame it lies inside the work area.
    EXPECT_TRUE(a.contains(QRect(fenster.pos(), fenster.size() + rahmen)))
        << fenster.pos().x() << "," << fenster.pos().y();
    // Places, sizes, fonts and pictures by the same factor.
    EXPECT_NEAR(fenster.knopf->x(), 200 * faktor, 1);
    EXPECT_NEAR(fenster.knopf->width(), 120 * faktor, 1);
    EXPECT_NEAR(fenster.text->font().pixelSize(), 20 * faktor, 1);
    EXPECT_NEAR(fenster.knopf->iconSize().width(), 20 * faktor, 1);
    EXPECT_NEAR(fenster.bild->pixmap().width(), 200 * faktor, 1);
    // Every control stays inside the window, a one-line text whole.
    for (QWidget* w : fenster.findChildren<QWidget*>())
        EXPECT_TRUE(fenster.rect().contains(w->geometry())) << w->metaObject()->className();
    EXPECT_LE(fenster.text->sizeHint().width(), fenster.text->width());
}

TEST(Massstab, AWindowThatFitsIsLeftAsDesigned) {
    Probefenster fenster(QSize(700, 300));
    fenster.show();
    QApplication::processEvents();
    EXPECT_EQ(fenster.size(), QSize(700, 300));
    EXPECT_EQ(fenster.knopf->geometry(), QRect(200, 250, 120, 40));
    EXPECT_EQ(fenster.text->font().pixelSize(), 20);
    EXPECT_FALSE(fenster.knopf->testAttribute(Qt::WA_SetFont));
}

TEST(Massstab, AWindowOfChangingSizeTakesNoMoreThanTheWorkArea) {
    const QRect a = arbeit();
    QWidget fenster;
    fenster.resize(a.width() + 300, a.height() + 300);
    f::passe_in_arbeitsflaeche(&fenster);
    EXPECT_LE(fenster.width() + f::kRahmenSchaetzung.width(), a.width());
    EXPECT_LE(fenster.height() + f::kRahmenSchaetzung.height(), a.height());
}

TEST(Fensterzustand, AModalWindowBelongsToTheWindowBelowIt) {
    Probefenster haupt(QSize(400, 300));
    haupt.show();
    QApplication::processEvents();
    QWindow* ueber_haupt = nullptr;
    QWindow* ueber_erstem = nullptr;
    QWindow* erstes_fenster = nullptr;
    testing_felmor::Antworten antworten;
    antworten
        .dann([&](QDialog* d) {
            ueber_haupt = d->windowHandle()->transientParent();
            erstes_fenster = d->windowHandle();
            // A second window over the first.
            Probefenster zweites(QSize(300, 200));
            f::zeige_modal(&zweites);
            d->reject();
        })
        .dann([&](QDialog* d) {
            ueber_erstem = d->windowHandle()->transientParent();
            d->reject();
        });
    Probefenster erstes(QSize(300, 200));
    f::zeige_modal(&erstes);
    EXPECT_EQ(ueber_haupt, haupt.windowHandle());
    EXPECT_EQ(ueber_erstem, erstes_fenster);
    EXPECT_EQ(antworten.unerwartet, 0);
}

}  // namespace
