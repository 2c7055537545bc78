#include "runtime/fenster.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QTranslator>
#include <QWindow>
#include <vector>

#include "platform/codepage.h"
#include "platform/window.h"
#include "runtime/bildantwort.h"
#include "runtime/fensteroberflaeche.h"
#include "runtime/helfer.h"
#include "runtime/knopfstil.h"
#include "runtime/massstab.h"
#include "runtime/meldung.h"
#include "runtime/normalzustand.h"
#include "runtime/textdb.h"
#include "runtime/ton.h"
#include "runtime/zugang.h"
#include "runtime/zustand.h"

// The pictures of the windows (forms/bilder.qrc) sit in the static GUI library; the linker
// keeps them only when they are registered by name, which must happen outside a namespace.
static void bilder_einbinden() {
    Q_INIT_RESOURCE(bilder);
#ifdef FELMOR_EINGEBAUT
    Q_INIT_RESOURCE(eingebaut);
#endif
}

namespace felmor {

namespace {

Antworter& antworter() {
    static Antworter a;
    return a;
}

std::vector<QDialog*>& stapel() {
    static std::vector<QDialog*> s;
    return s;
}

// The answerer runs as a copy: one that sets another answerer, or none, while it answers (to
// answer one window only) would otherwise destroy itself, and what it holds, while it runs.
void antworte(QDialog* d) {
    const Antworter a = antworter();
    if (a) a(d);
}

// The fonts the layouts name and those they are drawn with, on every system alike.
struct Vorlagenschrift {
    const char* vorlage;
    const char* schrift;
};
constexpr Vorlagenschrift kVorlagenschriften[] = {{"MS Sans Serif", "Liberation Sans"},
                                                  {"Arial", "Liberation Sans"},
                                                  {"Lucida Console", "DejaVu Sans Mono"}};

// Where the program carries fonts and Qt's texts (a system without them), those.
const QString kEingebaut = QStringLiteral(":/eingebaut");

// Beside the title the title bar holds the window's icon and its buttons.
constexpr int kTitelleistenRand = 120;

// The width a window needs to show its whole title: the title in the bold font that window
// systems write titles in, and the rest of the title bar.
int titelbreite(const QString& titel) {
    QFont fett = QApplication::font();
    fett.setBold(true);
    return QFontMetrics(fett).horizontalAdvance(titel) + kTitelleistenRand;
}

// Qt fills an empty caption with the program's name on its way to the window system; the
// window system gets the empty caption itself. (A caption that is not empty goes through
// unchanged, as no application display name is set.)
void setze_leeren_titel(QWidget* fenster) {
    if (!fenster->windowTitle().isEmpty()) return;
    void* verbindung = nullptr;
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) return;  // another platform of Qt's: offscreen, Wayland
    verbindung = x11->connection();
#elif defined(Q_OS_WIN)
    // The window's handle is the system's on Windows' own platform only.
    if (QGuiApplication::platformName() != QLatin1String("windows")) return;
#endif
    platform::set_window_caption(verbindung, fenster->winId(), "");
}

// A window without border icons asks the window manager for none at all.
void ohne_rahmenknoepfe(QWidget* fenster) {
    const Qt::WindowFlags f = fenster->windowFlags();
    if (!(f & Qt::CustomizeWindowHint) ||
        (f & (Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)))
        return;
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 != nullptr) platform::set_window_without_buttons(x11->connection(), fenster->winId());
#endif
}

// A window opened over another belongs to it, as every window of the program belongs to its
// main window: the window system keeps it above that window, and where the program cannot
// place windows itself (Wayland), the compositor may centre it over it.
void gehoert_zu(QDialog* fenster, QWidget* darunter) {
    if (darunter == nullptr || fenster->parentWidget() != nullptr) return;
    QWindow* unten = darunter->windowHandle();
    if (unten == nullptr) return;
    fenster->winId();
    if (fenster->windowHandle()->transientParent() == nullptr)
        fenster->windowHandle()->setTransientParent(unten);
}

// The window a new modal window opens over: the modal window on top, else the main window.
QWidget* oberstes_fenster() {
    if (!stapel().empty()) return stapel().back();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<Fenster*>(w) != nullptr) return w;
    return nullptr;
}

// A window manager makes a window active when it is shown, and the window below active again
// when the one over it closes. An X server without one (a kiosk, Xvfb alone) does neither:
// keys would reach a window that never had its activation, and its focus, which selects the
// text of an edit field. There the program asks for it itself. (Wayland compositors activate
// the windows they show; Qt's offscreen platform activates every window.)
void aktiviere_im_fenstersystem(QWidget* fenster) {
    if (fenster != nullptr && QGuiApplication::platformName() == QLatin1String("xcb"))
        fenster->activateWindow();
}

}  // namespace

QString qs(const std::string& cp1252) {
    return QString::fromStdString(platform::cp1252_to_utf8(cp1252));
}

std::string cp(const QString& text) {
    return platform::utf8_to_cp1252_lossy(text.toStdString());
}

Fenster::Fenster(QWidget* owner, bool nur_erste_aktivierung)
    : QDialog(owner), nur_erste_(nur_erste_aktivierung) {}

void Fenster::aktiviere() {
    if (nur_erste_ && aktiviert_) return;
    aktiviert_ = true;
    FormActivate();
}

void Fenster::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    setze_leeren_titel(this);
    ohne_rahmenknoepfe(this);
    if (gezeigt_) return;
    gezeigt_ = true;
    aktiviere_im_fenstersystem(this);
    passe_in_arbeitsflaeche(this);
    platziere(this);
    halte_normalzustand(this);
    QMetaObject::invokeMethod(this, [this] { erste_aktivierung(); }, Qt::QueuedConnection);
}

void Fenster::keyPressEvent(QKeyEvent* e) {
    const bool ohne_umschalter = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (ohne_umschalter && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        e->accept();
        // A focused button that is no default button by Qt's rules (autoDefault off) passes
        // Enter on to its window.
        auto* knopf = qobject_cast<QPushButton*>(focusWidget());
        if (knopf == nullptr) {
            for (QPushButton* b : findChildren<QPushButton*>())
                if (b->isDefault() && b->isVisible()) knopf = b;
        }
        if (knopf != nullptr && knopf->isEnabled()) knopf->click();
        return;
    }
    if (drueckt_kuerzel(e)) return;
    if (ohne_umschalter && e->key() == Qt::Key_Escape) {
        e->accept();
        for (QPushButton* b : abbrechknoepfe()) {
            if (!b->isEnabled() || !b->isVisible()) continue;
            b->click();
            break;
        }
        return;
    }
    QDialog::keyPressEvent(e);
}

bool Fenster::drueckt_kuerzel(QKeyEvent* e) {
    if (qobject_cast<QAbstractButton*>(focusWidget()) == nullptr) return false;
    if ((e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::NoModifier)
        return false;
    if (e->text().isEmpty() || !e->text().at(0).isLetterOrNumber()) return false;
    // The accelerator as Qt reads it from the caption, Alt with the letter after the "&".
    const QKeySequence mit_alt(QKeyCombination(Qt::AltModifier, Qt::Key(e->key())));
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
        if (b->window() != this || !b->isVisible() || !b->isEnabled()) continue;
        if (QKeySequence::mnemonic(b->text()) != mit_alt) continue;
        e->accept();
        b->click();
        return true;
    }
    return false;
}

void Fenster::closeEvent(QCloseEvent* e) {
    e->ignore();
    schliessfeld();
}

void Fenster::erste_aktivierung() {
    aktiviere();
    if (isVisible()) antworte(this);
}

int zeige_modal(QDialog* fenster) {
    auto* eigenes = qobject_cast<Fenster*>(fenster);
    if (eigenes == nullptr) {
        QTimer::singleShot(0, fenster, [fenster] {
            // Qt's own windows (message boxes, the folder dialog) take their size as they
            // are shown, and are centred on the screen then.
            passe_in_arbeitsflaeche(fenster);
            zentriere_auf_schirm(fenster);
            halte_normalzustand(fenster);
            antworte(fenster);
        });
    }
    gehoert_zu(fenster, oberstes_fenster());
    stapel().push_back(fenster);
    // A window that ends in a handler which then lets events be processed (a wait, a test's
    // keys) has stopped its loop, but Qt's loop on Windows may wait on for the next message
    // (the inner pass takes the wake-up): a timer from the window's end on brings it.
    QTimer wecker;
    wecker.setInterval(10);
    QObject::connect(fenster, &QDialog::finished, &wecker, qOverload<>(&QTimer::start));
    const int ergebnis = fenster->exec();
    stapel().pop_back();
    if (!stapel().empty()) {
        if (auto* darunter = qobject_cast<Fenster*>(stapel().back())) darunter->aktiviere();
    }
    aktiviere_im_fenstersystem(oberstes_fenster());
    return ergebnis;
}

void zeige_nachricht(const std::string& titel, const std::string& text) {
    QMessageBox box;
    box.setWindowTitle(qs(titel));
    box.setText(qs(text));
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::NoIcon);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    // A short text would make a box too narrow for its title.
    if (auto* raster = qobject_cast<QGridLayout*>(box.layout()))
        raster->addItem(new QSpacerItem(titelbreite(box.windowTitle()), 0), raster->rowCount(), 0,
                        1, raster->columnCount());
    zeige_modal(&box);
}

void setze_antworter(Antworter a) { antworter() = std::move(a); }
Antworter hol_antworter() { return antworter(); }

void gui_einrichten() {
    bilder_einbinden();
    setze_knopfstil();
    richte_zugang_ein();
    // Qt's own dialogs and context menus speak German too.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    static QTranslator qt_texte;
    const QString eigene_texte = kEingebaut + QStringLiteral("/qt");
    if (qt_texte.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QDir(eigene_texte).exists()
                          ? eigene_texte
                          : QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt_texte);
    const QDir eigene_schriften(kEingebaut + QStringLiteral("/schriften"));
    for (const QString& datei : eigene_schriften.entryList(QDir::Files))
        QFontDatabase::addApplicationFont(eigene_schriften.filePath(datei));
    for (const Vorlagenschrift& s : kVorlagenschriften)
        QFont::insertSubstitution(QString::fromLatin1(s.vorlage), QString::fromLatin1(s.schrift));
    gib_compositor_zeit();
    schliesse_nach_bildantwort();
    setze_oberflaeche(&fenster_oberflaeche());
    setze_meldungs_routine(&zeig_meldung);
    setze_nachrichten_routine([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
    setze_cursor_routinen(
        [] {
            if (QApplication::overrideCursor() != nullptr)
                QApplication::changeOverrideCursor(Qt::WaitCursor);
            else
                QApplication::setOverrideCursor(Qt::WaitCursor);
        },
        [] {
            if (QApplication::overrideCursor() != nullptr)
                QApplication::changeOverrideCursor(Qt::ArrowCursor);
            else
                QApplication::setOverrideCursor(Qt::ArrowCursor);
        });
}

void setze_pixelschriften(QWidget* fenster) {
    QList<QWidget*> alle = fenster->findChildren<QWidget*>();
    alle.prepend(fenster);
    for (QWidget* w : alle) {
        const QVariant px = w->property("pixelSize");
        if (!px.isValid()) continue;
        QFont schrift = w->font();
        schrift.setPixelSize(px.toInt());
        w->setFont(schrift);
    }
}

void nimm_vorlagenschrift(QWidget* w) {
    const QString familie = w->font().family();
    for (const Vorlagenschrift& s : kVorlagenschriften) {
        if (familie.compare(QLatin1String(s.vorlage), Qt::CaseInsensitive) != 0) continue;
        QFont schrift = w->font();
        schrift.setFamily(QString::fromLatin1(s.schrift));
        w->setFont(schrift);
        return;
    }
}

}  // namespace felmor
