#include "app/unbeaufsichtigt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QKeyEvent>
#include <cstdio>
#include <map>

#include "platform/system.h"
#include "runtime/endebild.h"
#include "runtime/fenster.h"
#include "runtime/zustand.h"

namespace felmor {

Optionen lies_optionen(const std::vector<std::string>& argumente) {
    Optionen o;
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        const std::string& a = argumente[i];
        if (a == "--unattended") {
            o.unbeaufsichtigt = true;
        } else if (a == "--help" || a == "-h") {
            o.hilfe = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--medium" || a.rfind("--medium=", 0) == 0) {
            if (a == "--medium" && i + 1 >= argumente.size()) {
                o.fehler = "--medium braucht den Ordner des Installationsmediums";
                return o;
            }
            o.medium = a == "--medium" ? argumente[++i] : a.substr(9);
            if (o.medium.empty()) {
                o.fehler = "--medium braucht den Ordner des Installationsmediums";
                return o;
            }
        } else if (a == "--drive" || a.rfind("--drive=", 0) == 0) {
            std::string wert;
            if (a == "--drive") {
                if (i + 1 >= argumente.size()) {
                    o.fehler = "--drive braucht einen Laufwerksbuchstaben, zum Beispiel --drive D";
                    return o;
                }
                wert = argumente[++i];
            } else {
                wert = a.substr(8);
            }
            if (!wert.empty() && wert.back() == ':') wert.pop_back();
            if (wert.size() != 1 || !std::isalpha(static_cast<unsigned char>(wert[0]))) {
                o.fehler =
                    "--drive nimmt einen Laufwerksbuchstaben von A bis Z, nicht '" + wert + "'";
                return o;
            }
            o.laufwerk = static_cast<char>(std::toupper(static_cast<unsigned char>(wert[0])));
        } else {
            o.fehler = "unbekannte Option " + a + " (siehe --help)";
            return o;
        }
    }
    if (o.laufwerk != 0 && !o.unbeaufsichtigt)
        o.fehler = "--drive gilt nur zusammen mit --unattended";
    return o;
}

std::string optionen_text() {
    return "Aufruf: felmor-setup [--medium ORDNER] [--unattended [--drive X]]\n"
           "       felmor-setup --help | --version\n"
           "\n"
           "Ohne Optionen öffnet das Setup seine Fenster für den Menschen am Rechner.\n"
           "\n"
           "  --medium ORDNER  der Ordner des Installationsmediums, der das\n"
           "                   Installationspaket f_elmoD.000 enthält. Ohne die Option:\n"
           "                   der Arbeitsordner, wenn er das Paket enthält, sonst der\n"
           "                   Ordner direkt unter /run/media/$USER, /media/$USER, /media\n"
           "                   oder /mnt, der es enthält ($FELMOR_MEDIA_ROOTS, eine durch\n"
           "                   Doppelpunkte getrennte Liste von Ordnern, ersetzt diese\n"
           "                   Orte); bei mehreren öffnet sich eine Auswahl, bei keinem\n"
           "                   ein Ordnerdialog\n"
           "  --unattended     installiert ohne jemanden am Rechner: Jedes Fenster wird\n"
           "                   mit seiner Vorgabe beantwortet und als eine Zeile\n"
           "                   ausgegeben; ohne Anzeige läuft es auf der\n"
           "                   Offscreen-Plattform von Qt\n"
           "  --drive X        installiert auf Laufwerk X statt auf dem vorgeschlagenen\n"
           "  --help           zeigt diesen Text\n"
           "  --version        zeigt die Version\n"
           "\n"
           "Exit-Codes mit --unattended: 0 installiert, 1 nicht installiert (abgebrochen,\n"
           "ein schwerer Dateifehler, ein Fenster zum dritten Mal, kein\n"
           "Installationsmedium oder mehrere), 2 FELMOR oder eines seiner Werkzeuge läuft,\n"
           "64 falsche Optionen. Ohne --unattended endet jeder Lauf mit Exit-Code 0; ohne\n"
           "Anzeige startet das Setup nicht (Exit-Code 1). Laufwerke stehen für Ordner des\n"
           "Rechners ($FELMOR_DRIVES); das Installationsmedium ist ein Laufwerk für sich\n"
           "(siehe README).\n";
}

std::string protokoll_zeile(const std::string& titel_utf8, const std::string& text_utf8) {
    std::string zeile = "[" + titel_utf8 + "]";
    if (!text_utf8.empty()) zeile += " " + text_utf8;
    // A zero character holds its place (the window draws a placeholder for it) and does
    // not end the line.
    for (auto& c : zeile)
        if (c == '\n' || c == '\r' || c == '\0') c = ' ';
    return zeile;
}

namespace {

QString text_von(QDialog* d) {
    if (auto* box = qobject_cast<QMessageBox*>(d)) return box->text();
    // The table viewer: the line its default action picks, so that a table that comes back
    // with another line preselected is another window.
    if (auto* tab = d->findChild<QTableView*>(QStringLiteral("tab"));
        tab != nullptr && tab->model() != nullptr && tab->currentIndex().isValid()) {
        QStringList zellen;
        for (int s = 0; s < tab->model()->columnCount(); ++s)
            zellen << tab->model()->index(tab->currentIndex().row(), s).data().toString();
        // The first five characters of a line hold its number in the list file.
        return zellen.join(QLatin1Char(' ')).mid(5).trimmed();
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

}  // namespace

void starte_unbeaufsichtigt(char laufwerk) {
    g_vorher = qInstallMessageHandler(leise_meldungen);
    setze_ende_code(kEndeAbgebrochen);
    auto gesehen = std::make_shared<std::map<std::string, int>>();
    setze_antworter([laufwerk, gesehen](QDialog* d) {
        const QString titel = d->windowTitle();
        const QString text = text_von(d);
        std::string zeile = protokoll_zeile(titel.toStdString(), text.toStdString());
        zeile += '\n';
        std::fwrite(zeile.data(), 1, zeile.size(), stdout);
        std::fflush(stdout);

        if (qobject_cast<QMessageBox*>(d) != nullptr && text == QStringLiteral("Installation abgebrochen"))
            setze_ende_code(kEndeAbgebrochen);
        if (titel.endsWith(QStringLiteral("  (32)")) && d->metaObject()->className() == std::string("felmor::Tinfofrm"))
            setze_ende_code(kEndeErfolg);

        int& mal = (*gesehen)[std::string(d->metaObject()->className()) + "\x1f" + zeile];
        ++mal;
        if (mal >= 3) {
            std::fprintf(stderr,
                         "felmor-setup: Dasselbe Fenster kam zum dritten Mal; abgebrochen\n");
            beende_lauf(kEndeAbgebrochen);
        }
        if (mal == 2 && qobject_cast<QMessageBox*>(d) == nullptr && knopf(d, "k_ok") == nullptr) {
            abbrechen(d, laufwerk);
            return;
        }
        antworte_vorgabe(d, laufwerk);
    });
}

}  // namespace felmor
