// The reference for the start time of felmor-setup: a Qt Widgets program that shows one
// window with the texts and pictures of the setup window (the same labels in the same fonts,
// the drive field, the two buttons with their icons, the assistant's picture decoded from the
// same JPEG, the window icon) and, once it is shown, prints its title line and ends, as
// felmor-setup does with FELMOR_ENDE_NACH_START=1. With --leer the window is empty.
// Usage: bench_leeres_fenster [--leer]
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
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

QLabel* text(QWidget* f, const QString& t, QRect wo, int pixel, bool fett, bool umbruch) {
    auto* l = new QLabel(t, f);
    l->setGeometry(wo);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setWordWrap(umbruch);
    QFont s(QStringLiteral("Liberation Sans"));
    s.setPixelSize(pixel);
    s.setBold(fett);
    l->setFont(s);
    return l;
}

void fuelle(Fenster& f) {
    f.setWindowIcon(QIcon(QStringLiteral(BENCH_BILDER "/programm.png")));
    QFont s(QStringLiteral("Liberation Sans"));
    s.setPixelSize(11);
    f.setFont(s);
    text(&f,
         QStringLiteral("Bitte geben Sie das Festplattenlaufwerk an, auf dem FELMOR installiert "
                        "werden soll; i.a. \"c\""),
         {24, 208, 281, 41}, 13, false, true);
    (new QLineEdit(QStringLiteral("C"), &f))->setGeometry(312, 208, 25, 21);
    text(&f, QStringLiteral("Demo-Version"), {16, 88, 337, 25}, 13, true, false);
    text(&f, QString(), {16, 120, 337, 73}, 13, false, true);
    text(&f, QString(), {16, 272, 513, 25}, 13, true, false)->setStyleSheet(
        QStringLiteral("color: navy;"));
    auto* bild = new QLabel(&f);
    bild->setGeometry(368, 16, 169, 225);
    QPixmap p(QStringLiteral(BENCH_BILDER "/setup_assistent.jpg"));
    if (p.width() > 169 || p.height() > 225)
        p = p.scaled(169, 225, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    bild->setPixmap(p);
    text(&f, QStringLiteral("Setup-Assistentin Anna Berger"), {363, 248, 173, 13}, 11, false,
         false);
    auto* ok = new QPushButton(QStringLiteral("OK"), &f);
    ok->setGeometry(128, 332, 113, 33);
    ok->setIcon(f.style()->standardIcon(QStyle::SP_DialogOkButton));
    auto* esc = new QPushButton(QStringLiteral("Abbrechen"), &f);
    esc->setGeometry(320, 332, 113, 33);
    esc->setIcon(f.style()->standardIcon(QStyle::SP_DialogCancelButton));
    f.setFixedSize(555, 382);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Fenster f;
    f.setWindowTitle(QStringLiteral("Installationsprogramm f\u00fcr FELMOR"));
    if (argc > 1 && std::strcmp(argv[1], "--leer") == 0)
        f.resize(480, 360);
    else
        fuelle(f);
    f.show();
    return QApplication::exec();
}
