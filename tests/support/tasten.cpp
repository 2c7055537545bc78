#include "support/tasten.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>

#include "runtime/fenster.h"

namespace testing_felmor {

namespace {

// Runs tu with every button click of the window noted and every window opened over it
// closed, then tells what happened.
Tastenwirkung beobachte(QDialog* fenster, const std::function<void()>& tu) {
    Tastenwirkung w;
    std::vector<QMetaObject::Connection> verbindungen;
    for (QPushButton* b : fenster->findChildren<QPushButton*>())
        verbindungen.push_back(QObject::connect(b, &QPushButton::clicked, [&w, b] {
            w.gedrueckt.push_back(b->objectName().toStdString());
        }));
    const felmor::Antworter vorher = felmor::hol_antworter();
    felmor::setze_antworter([&w](QDialog* oben) {
        w.darueber.push_back(oben->metaObject()->className());
        oben->done(QDialog::Rejected);
    });
    QPointer<QDialog> da(fenster);
    tu();
    QApplication::processEvents();
    felmor::setze_antworter(vorher);
    for (const auto& v : verbindungen) QObject::disconnect(v);
    w.offen = da != nullptr && da->isVisible();
    if (da != nullptr && da->focusWidget() != nullptr)
        w.fokus = da->focusWidget()->objectName().toStdString();
    return w;
}

}  // namespace

Tastenwirkung druecke_tasten(QDialog* fenster, const std::string& fokus,
                             const std::vector<QKeyCombination>& tasten) {
    fenster->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(fenster)) << fenster->metaObject()->className();
    if (!fokus.empty()) {
        auto* ziel = fenster->findChild<QWidget*>(QString::fromStdString(fokus));
        EXPECT_NE(ziel, nullptr) << fokus;
        if (ziel != nullptr) ziel->setFocus(Qt::TabFocusReason);
    }
    QPointer<QDialog> da(fenster);
    return beobachte(fenster, [&] {
        for (QKeyCombination k : tasten) {
            if (da == nullptr || !da->isVisible()) break;
            QTest::keyClick(fenster->windowHandle(), k.key(), k.keyboardModifiers());
        }
    });
}

Tastenwirkung schliessfeld(QDialog* fenster) {
    return beobachte(fenster, [fenster] { fenster->close(); });
}

void spiele(QDialog* fenster, const Tastenfall& fall) {
    const Tastenwirkung w = fall.tasten.empty() ? schliessfeld(fenster)
                                                : druecke_tasten(fenster, fall.fokus, fall.tasten);
    EXPECT_EQ(namen(w.gedrueckt), namen(fall.gedrueckt));
    EXPECT_EQ(w.offen, fall.offen);
    if (!fall.fokus_danach.empty()) {
        EXPECT_EQ(w.fokus, fall.fokus_danach);
    }
    EXPECT_EQ(namen(w.darueber), namen(fall.darueber));
}

namespace {
constexpr QKeyCombination kEnter(Qt::Key_Return), kEsc(Qt::Key_Escape), kLeer(Qt::Key_Space),
    kTab(Qt::Key_Tab);
}  // namespace

// clang-format off
const std::vector<Wahlfall> kWahlTasten = {
    {{"Enter with nothing picked", "", {kEnter}, {}, true}, 0},
    {{"Esc: no cancel button", "", {kEsc}, {}, true}, 0},
    {{"the space bar picks the first item", "", {kLeer}, {}, true}, 1},
    {{"the down arrow picks the next", "", {kLeer, Qt::Key_Down}, {}, true}, 2},
    {{"the down arrow picks with nothing picked", "", {Qt::Key_Down}, {}, true}, 2},
    {{"the arrows go round: up from the first, down from the last", "", {Qt::Key_Up, Qt::Key_Down}, {}, true}, 1},
    {{"an arrow enables the button as a click does", "", {Qt::Key_Down, kTab, kEnter}, {"button_ok"}, false}, 2},
    {{"the plain letter of S&chließen on an item presses it", "", {Qt::Key_Down, Qt::Key_C}, {"button_ok"}, false}, 2},
    {{"the plain letter while S&chließen is disabled: nothing", "", {Qt::Key_C}, {}, true}, 0},
    {{"Enter on a picked item: no default button", "", {kLeer, kEnter}, {}, true}, 1},
    {{"Tab to the button and Enter", "", {kLeer, kTab, kEnter}, {"button_ok"}, false}, 1},
    {{"the close box: none", "", {}, {}, true}, 0},
};
// clang-format on

void spiele_wahltasten(const std::function<void()>& zeige, const std::function<int()>& gewaehlt) {
    const felmor::Antworter vorher = felmor::hol_antworter();
    for (const Wahlfall& z : kWahlTasten) {
        SCOPED_TRACE(z.fall.was);
        bool erstes = true;
        felmor::setze_antworter([&](QDialog* d) {
            if (erstes) {
                erstes = false;
                spiele(d, z.fall);
            }
            if (d->isVisible()) d->done(QDialog::Rejected);
        });
        zeige();
        EXPECT_EQ(gewaehlt(), z.wahl);
    }
    felmor::setze_antworter(vorher);
}

std::string namen(const std::vector<std::string>& liste) {
    std::string s;
    for (const std::string& n : liste) s += (s.empty() ? "" : ", ") + n;
    return s;
}

}  // namespace testing_felmor
