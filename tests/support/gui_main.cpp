// main() of the window tests: a QApplication on the offscreen platform with a watch on windows
// that wait for an answer no one gives; then the tests, or the role named on the command line
// (see prozess.h).
#include <gtest/gtest.h>

#include <QApplication>

#include "runtime/fenster.h"
#include "support/fensterwaechter.h"
#include "support/prozess.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    felmor::gui_einrichten();
    testing_felmor::starte_fensterwaechter();
    if (const int code = testing_felmor::spiele_rolle(argc, argv); code >= 0) return code;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
