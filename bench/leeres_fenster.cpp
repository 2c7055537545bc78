// The reference for the start time of felmor-setup: a Qt Widgets program that shows one
// window and, once it is shown, prints its title line and ends, as felmor-setup does with
// FELMOR_ENDE_NACH_START=1. With --text the window holds one line of text, so that the font
// database is set up before the window is shown (an empty window leaves that to the end of
// the program).
// Usage: bench_leeres_fenster [--text]
#include <QApplication>
#include <QLabel>
#include <QMetaObject>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <cstring>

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
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0)
        (new QVBoxLayout(&f))->addWidget(new QLabel(QStringLiteral("Eine Zeile Text"), &f));
    f.resize(480, 360);
    f.show();
    return QApplication::exec();
}
