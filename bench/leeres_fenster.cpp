// The reference for the start time of felmor-setup: a Qt Widgets program that shows one
// window and, once it is shown, prints its title line and ends, as felmor-setup does with
// FELMOR_ENDE_NACH_START=1.
#include <QApplication>
#include <QMetaObject>
#include <QWidget>
#include <cstdio>

namespace {

class Fenster : public QWidget {
protected:
    void showEvent(QShowEvent* e) override {
        QWidget::showEvent(e);
        QMetaObject::invokeMethod(
            this,
            [this] {
                std::printf("[%s]\n", qPrintable(windowTitle()));
                std::fflush(stdout);
                QCoreApplication::quit();
            },
            Qt::QueuedConnection);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Fenster f;
    f.setWindowTitle(QStringLiteral("Fenster"));
    f.resize(480, 360);
    f.show();
    return QApplication::exec();
}
