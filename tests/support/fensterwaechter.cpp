#include "support/fensterwaechter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <string>

namespace testing_felmor {

namespace {

std::chrono::milliseconds frist{30000};

// The modal window on top and since when; checked from the event loop, which a modal window
// runs while it waits.
struct Waechter : QObject {
    QTimer takt;
    QPointer<QWidget> oben;
    QElapsedTimer seit;

    explicit Waechter(QObject* eltern) : QObject(eltern) {
        takt.setInterval(100);
        connect(&takt, &QTimer::timeout, this, &Waechter::pruefe);
        takt.start();
    }

    void pruefe() {
        QWidget* jetzt = QApplication::activeModalWidget();
        if (jetzt != oben) {
            oben = jetzt;
            seit.start();
            return;
        }
        if (jetzt == nullptr || seit.elapsed() < frist.count()) return;
        const std::string meldung = "the window " + std::string(jetzt->metaObject()->className()) +
                                    " \"" + jetzt->windowTitle().toStdString() + "\" waited " +
                                    std::to_string(seit.elapsed() / 1000) +
                                    " s for an answer; it is closed";
        // In a role (a second process of a test) no case runs: its test reads the message.
        if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr)
            ADD_FAILURE() << meldung;
        else
            std::fprintf(stderr, "%s\n", meldung.c_str());
        oben = nullptr;
        if (auto* d = qobject_cast<QDialog*>(jetzt))
            d->done(QDialog::Rejected);
        else
            jetzt->hide();
    }
};

}  // namespace

void starte_fensterwaechter() {
    new Waechter(QCoreApplication::instance());
}

std::chrono::milliseconds setze_fensterfrist(std::chrono::milliseconds neu) {
    const auto alt = frist;
    frist = neu;
    return alt;
}

}  // namespace testing_felmor
