// For the picture programs: a window drawn as a person sees it, that is as the active
// window with its focus (a selected field, the frame of the focused button).
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QWidget>

namespace testing_felmor {

inline QPixmap wie_gesehen(QWidget* fenster) {
    fenster->activateWindow();
    QElapsedTimer uhr;
    uhr.start();
    while (!fenster->isActiveWindow() && uhr.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return fenster->grab();
}

}  // namespace testing_felmor
