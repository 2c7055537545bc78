#include "runtime/endebild.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <memory>
#include <optional>

#include "runtime/bildfeld.h"
#include "runtime/fenster.h"
#include "runtime/fensteroberflaeche.h"
#include "runtime/helfer.h"
#include "runtime/jpeg.h"
#include "runtime/massstab.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"
#include "ui_endebild.h"

namespace felmor {

// The closing screen: the maker's branding on navy, closed by its timer.
class Tendebildfrm : public Fenster {
    Q_OBJECT
public:
    Tendebildfrm();
    ~Tendebildfrm() override;

    QLabel* Image1;
    QLabel* Image2;
    QLabel* Image3;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label7;
    QLabel* Label9;
    QTimer* Timer1;

    void FormCreate();
    void Timer1Timer();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    std::unique_ptr<Ui::Tendebildfrm> ui_;
    QSize inhalt_;  // the designed content with a margin, taken at the first resize
    bool skaliert_ = false;
};

namespace {

constexpr int kEndebildDauer = 2000;  // ms
constexpr int kFensterBreite = 808, kFensterHoehe = 580;
constexpr int kRand = 8;  // right of and below the content, at the least

int arbeitsbreite() {
    const QScreen* schirm = QGuiApplication::primaryScreen();
    return schirm != nullptr ? schirm->availableGeometry().width() : 0;
}

}  // namespace

Tendebildfrm::Tendebildfrm() : ui_(std::make_unique<Ui::Tendebildfrm>()) {
    ui_->setupUi(this);
    setze_pixelschriften(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Image1 = ui_->Image1;
    Image2 = ui_->Image2;
    Image3 = ui_->Image3;
    Label1 = ui_->Label1;
    Label2 = ui_->Label2;
    Label3 = ui_->Label3;
    Label7 = ui_->Label7;
    Label9 = ui_->Label9;
    Label2->adjustSize();

    zeige_bild(Image2, lade_jpeg_datei(QStringLiteral(":/bilder/landschaft.jpg")), true, false);
    zeige_bild(Image3, QImage(QStringLiteral(":/bilder/sprechblase.png")), false, true);
    zeige_bild(Image1, QImage(QStringLiteral(":/bilder/trevin.png")), false, false);
    // What the speech bubble says is no text of the window; a screen reader hears it with it.
    setAccessibleDescription(Image3->accessibleDescription());

    Timer1 = new QTimer(this);
    Timer1->setInterval(kEndebildDauer);
    connect(Timer1, &QTimer::timeout, this, &Tendebildfrm::Timer1Timer);
    Timer1->start();
    FormCreate();
}

Tendebildfrm::~Tendebildfrm() = default;

void Tendebildfrm::FormCreate() {
    // Decided at the first closing screen of the run and kept. The window system hears one
    // state only: a window announced as maximised and then given a fixed size of its own
    // breaks the Wayland protocol, and the compositor ends the program for it.
    static std::optional<bool> als_fenster;
    if (!als_fenster) als_fenster = endebild_als_fenster(arbeitsbreite());
    if (*als_fenster) {
        setze_aussengroesse(this, {kFensterBreite, kFensterHoehe});
        zentriere_auf_schirm(this);
    } else {
        // The work area's size before the window manager maximises it, so that the screen
        // fits also where none does.
        if (const QScreen* schirm = QGuiApplication::primaryScreen())
            resize(schirm->availableGeometry().size());
        setWindowState(Qt::WindowMaximized);
    }
}

void Tendebildfrm::resizeEvent(QResizeEvent* e) {
    Fenster::resizeEvent(e);
    // Maximised on a small work area the window is smaller than its content: the content is
    // drawn smaller as a whole, picture and all.
    if (inhalt_.isEmpty()) {
        const QRect r = childrenRect();
        inhalt_ = QSize(r.right() + 1 + kRand, r.bottom() + 1 + kRand);
    }
    const double f = passender_massstab(inhalt_, QSize(0, 0), size());
    if (f < 1.0 || skaliert_) {
        skaliere_inhalt(this, f);
        skaliert_ = true;
    }
}

// Nothing else closes the screen: it has no button and no close box.
void Tendebildfrm::Timer1Timer() {
    done(QDialog::Rejected);
}

void qt::zeig_endebild(const std::string& titel, const std::string& text) {
    Tendebildfrm f;
    QPalette p = f.palette();
    p.setColor(QPalette::Window, QColor(0, 0, 128));
    f.setPalette(p);
    f.Label1->setText(qs(text));
    f.Label1->adjustSize();
    f.setWindowTitle(qs(titel));
    zeige_modal(&f);
}

}  // namespace felmor

#include "endebild.moc"
