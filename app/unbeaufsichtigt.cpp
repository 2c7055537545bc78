#include "app/unbeaufsichtigt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "platform/system.h"
#include "runtime/fenster.h"
#include "runtime/oberflaeche.h"
#include "runtime/zustand.h"
#include "table/gitter.h"

namespace felmor {

namespace {

QString text_von(QDialog* d) {
    if (auto* box = qobject_cast<QMessageBox*>(d)) return box->text();
    // The table viewer: the line its default action picks, so that a table that comes back
    // with another line preselected is another window.
    if (auto* tab = d->findChild<QTableView*>(QStringLiteral("tab"));
        tab != nullptr && tab->model() != nullptr && tab->currentIndex().isValid()) {
        std::vector<std::string> zellen;
        for (int s = 0; s < tab->model()->columnCount(); ++s)
            zellen.push_back(
                cp(tab->model()->index(tab->currentIndex().row(), s).data().toString()));
        return qs(zeilen_text(zellen));
    }
    // The main window: its prompt.
    if (d->findChild<QPushButton*>(QStringLiteral("k_ok")) != nullptr) {
        if (auto* l = d->findChild<QLabel*>(QStringLiteral("Label2"))) return l->text();
    }
    if (auto* l = d->findChild<QLabel*>(QStringLiteral("Label1"))) return l->text();
    return {};
}

QPushButton* knopf(QDialog* d, const char* name) {
    auto* b = d->findChild<QPushButton*>(QString::fromLatin1(name));
    return b != nullptr && b->isEnabled() && b->isVisible() ? b : nullptr;
}

// The button a person pressing Enter would press: the focused one, else the default one.
QAbstractButton* vorgabe_knopf(QDialog* d) {
    if (auto* box = qobject_cast<QMessageBox*>(d)) {
        auto knoepfe = box->buttons();
        return knoepfe.isEmpty() ? nullptr : knoepfe.first();
    }
    if (auto* f = qobject_cast<QPushButton*>(d->focusWidget()); f != nullptr && f->isEnabled())
        return f;
    for (auto* b : d->findChildren<QPushButton*>())
        if (b->isDefault() && b->isEnabled() && b->isVisible()) return b;
    return nullptr;
}

void antworte_vorgabe(QDialog* d, char laufwerk);

void abbrechen(QDialog* d, char laufwerk) {
    for (const char* name : {"button_esc", "abbrechen", "k_esc"}) {
        if (auto* b = knopf(d, name)) {
            b->click();
            return;
        }
    }
    if (auto* b = vorgabe_knopf(d); b != nullptr && qobject_cast<QMessageBox*>(d) != nullptr) {
        b->click();
        return;
    }
    // No cancel button: the close box, where the window has one; else the default answer
    // once more (a third time ends the run).
    d->close();
    if (d->isVisible()) antworte_vorgabe(d, laufwerk);
}

void antworte_vorgabe(QDialog* d, char laufwerk) {
    // The main window: the run starts as if OK were clicked.
    if (auto* ok = knopf(d, "k_ok")) {
        if (laufwerk != 0) {
            if (auto* e = d->findChild<QLineEdit*>(QStringLiteral("Edit1")))
                e->setText(QString(QChar(laufwerk)));
        }
        ok->click();
        return;
    }
    // Drive choosers: the first item, then close.
    if (auto* gruppe = d->findChild<QGroupBox*>(QStringLiteral("RadioGroup1"))) {
        auto punkte = gruppe->findChildren<QRadioButton*>();
        if (!punkte.isEmpty()) punkte.first()->click();
        if (auto* b = knopf(d, "button_ok")) b->click();
        return;
    }
    // The table viewer: its preselected line.
    if (auto* tab = d->findChild<QWidget*>(QStringLiteral("tab"))) {
        QKeyEvent druck(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QKeyEvent los(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        tab->setFocus();
        QApplication::sendEvent(tab, &druck);
        QApplication::sendEvent(tab, &los);
        return;
    }
    if (auto* b = vorgabe_knopf(d)) {
        b->click();
        return;
    }
    // Windows without buttons (progress, conversion, closing screen) close themselves.
}

// The offscreen platform's notes about window features it lacks are no news for the
// administrator reading the protocol.
QtMessageHandler g_vorher = nullptr;

void leise_meldungen(QtMsgType typ, const QMessageLogContext& kontext, const QString& text) {
    if (typ == QtWarningMsg && text.contains(QStringLiteral("does not support"))) return;
    if (g_vorher != nullptr)
        g_vorher(typ, kontext, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

int protokolliere_fenster(QDialog* d) {
    return protokolliere(d->metaObject()->className(), d->windowTitle().toStdString(),
                         text_von(d).toStdString());
}

// Says once that the window is the active one: its activation has been handled, its focus
// widget has the focus (Qt gives it after the activation event, hence the queued call).
class Ansage : public QObject {
public:
    explicit Ansage(QDialog* d) : QObject(d), fenster_(d) {
        if (d->isActiveWindow())
            melde_bald();
        else
            d->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == fenster_ && e->type() == QEvent::WindowActivate) {
            fenster_->removeEventFilter(this);
            melde_bald();
        }
        return false;
    }

private:
    void melde_bald() {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!fenster_->isVisible() || !fenster_->isActiveWindow()) {
                    fenster_->installEventFilter(this);
                    return;
                }
                std::printf("FENSTER %s\n", fenster_->metaObject()->className());
                std::fflush(stdout);
            },
            Qt::QueuedConnection);
    }

    QDialog* fenster_;
};

}  // namespace

void starte_unbeaufsichtigt(char laufwerk) {
    g_vorher = qInstallMessageHandler(leise_meldungen);
    melde_ausgang_im_exit_code();
    setze_antworter([laufwerk](QDialog* d) {
        const int mal = protokolliere_fenster(d);
        // The main window is never cancelled, nor is the message box, which has one button.
        const bool kann_abbrechen =
            qobject_cast<QMessageBox*>(d) == nullptr && knopf(d, "k_ok") == nullptr;
        if (abbrechen_beim_wiederholen(mal, kann_abbrechen)) {
            abbrechen(d, laufwerk);
            return;
        }
        antworte_vorgabe(d, laufwerk);
    });
}

void starte_mit_tasten() {
    g_vorher = qInstallMessageHandler(leise_meldungen);
    melde_ausgang_im_exit_code();
    setze_antworter([](QDialog* d) {
        protokolliere_fenster(d);
        new Ansage(d);
    });
}

}  // namespace felmor
