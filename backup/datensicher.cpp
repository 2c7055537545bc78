#include "backup/datensicher.h"

#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <limits>

#include "backup/datensicherfrm.h"
#include "backup/einlesen.h"
#include "backup/sichern.h"
#include "platform/file.h"
#include "platform/system.h"
#include "runtime/fensteroberflaeche.h"
#include "runtime/helfer.h"
#include "runtime/textdb.h"
#include "runtime/ton.h"
#include "runtime/zustand.h"
#include "ui_datensicher.h"

namespace felmor {

namespace {

Tdatensicherfrm* g_fenster = nullptr;

// The window repaints and answers the messages every 20 ms at most, often enough for the
// eye; a pass over the messages for every record, or a repaint for every percent, would
// cost more than the run itself.
constexpr std::uint32_t kNachrichtenAbstand = 20;  // ms
constexpr int kSchritteOhneUhr = 256;
std::uint32_t g_letzte_pause = 0;

// The steps from von to below bis show the same percentage in that window with that divisor.
struct Band {
    std::int64_t von = 0, bis = 0;
    std::int32_t teiler = 0;
    const Tdatensicherfrm* fenster = nullptr;
    int ohne_uhr = 0;
};
Band g_band;

void setze_farbe(QLabel* label, const QColor& farbe) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, farbe);
    label->setPalette(p);
}

}  // namespace

Tdatensicherfrm::Tdatensicherfrm()
    : Fenster(nullptr, true), ui_(std::make_unique<Ui::Tdatensicherfrm>()) {
    ui_->setupUi(this);
    setze_pixelschriften(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ProgressBar1 = ui_->ProgressBar1;
    Label1 = ui_->Label1;
    Label2 = ui_->Label2;
    Label4 = ui_->Label4;
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10);
    Timer1->setSingleShot(false);
    connect(Timer1, &QTimer::timeout, this, &Tdatensicherfrm::Timer1Timer);

    setze_farbe(Label1, QColor(0, 0, 128));
    setze_farbe(Label2, QColor(0, 0, 128));
    setze_farbe(Label4, Qt::red);
    Label4->setVisible(false);
    // A missing picture leaves the window without an icon of its own.
    const QIcon symbol(QStringLiteral(":/bilder/datensicher.png"));
    if (!symbol.availableSizes().isEmpty()) setWindowIcon(symbol);

    // FormCreate: a restore is centred on the screen, a backup keeps the designed place.
    if (sicher_modus == 0)
        zentriere_auf_schirm(this);
    else
        move(210, 164);
    g_fenster = this;
}

Tdatensicherfrm::~Tdatensicherfrm() {
    if (g_fenster == this) g_fenster = nullptr;
}

Tdatensicherfrm* Tdatensicherfrm::aktuelles() {
    return g_fenster;
}

void Tdatensicherfrm::FormActivate() {
    setWindowTitle(qs(fenster_titel));
    platform::io_result();
    Timer1->start();
}

void Tdatensicherfrm::Timer1Timer() {
    // First of all, so that no second run starts while this one shows its windows.
    Timer1->stop();
    Label1->setText(qs(ttext(9601)));
    Label1->adjustSize();
    Label4->setText(qs(kurz(ttext(9901) + ttext(9904), 160)));
    if (sicher_modus == 1)
        sichern();
    else
        einlesen();
    done(QDialog::Rejected);
}

void Tdatensicherfrm::zeige_prozent(std::int64_t p) {
    if (p == prozent_) return;
    prozent_ = p;
    // The bar would paint itself at once; it is painted with the rest of the window at the
    // next pass over the window messages.
    ProgressBar1->setUpdatesEnabled(false);
    ProgressBar1->setValue(static_cast<int>(p));
    ProgressBar1->setUpdatesEnabled(true);
    const char* art = sicher_modus == 1 ? " % gesichert" : " % eingelesen";
    Label2->setText(qs(zahl_text(static_cast<std::int32_t>(p), 4) + art));
    Label2->adjustSize();
}

void qt::zeig_datensicher() {
    Tdatensicherfrm f;
    zeige_modal(&f);
}

void qt::fortschritt(bool fertig) {
    // Most steps leave the percentage as it is: they only look at the clock now and then.
    if (!fertig && fortschritt_zaehler >= g_band.von && fortschritt_zaehler < g_band.bis &&
        fortschritt_teiler == g_band.teiler && g_fenster == g_band.fenster) {
        if (++g_band.ohne_uhr < kSchritteOhneUhr) return;
        g_band.ohne_uhr = 0;
        const std::uint32_t jetzt = platform::tick_count();
        if (jetzt - g_letzte_pause >= kNachrichtenAbstand) {
            g_letzte_pause = jetzt;
            warte(0);
        }
        return;
    }
    std::int64_t p = 100;
    // A divisor of 0 comes only from a damaged header; it counts as 1.
    const std::int64_t teiler = fortschritt_teiler > 0 ? fortschritt_teiler : 1;
    if (!fertig) p = static_cast<std::int64_t>(fortschritt_zaehler) / teiler;
    if (p > 100) p = 100;
    if (g_fenster != nullptr) g_fenster->zeige_prozent(p);
    if (fertig) {
        // The full bar stays in sight for one second.
        g_band = {};
        warte(0);
        warte(1000);
        g_letzte_pause = platform::tick_count();
        return;
    }
    // The steps that show the same percentage.
    g_band.von = p * teiler;
    g_band.bis = p < 100 ? (p + 1) * teiler : std::numeric_limits<std::int64_t>::max();
    g_band.teiler = fortschritt_teiler;
    g_band.fenster = g_fenster;
    g_band.ohne_uhr = 0;
    const std::uint32_t jetzt = platform::tick_count();
    if (jetzt - g_letzte_pause >= kNachrichtenAbstand) {
        g_letzte_pause = jetzt;
        warte(0);
    }
}

void qt::zeige_sicherwarnung(bool sichtbar) {
    if (g_fenster != nullptr) g_fenster->Label4->setVisible(sichtbar);
}

}  // namespace felmor
