// Window titles as the window system has them: the X11 property a window manager shows
// (_NET_WM_NAME, else WM_NAME), read from the X server for every kind of top-level window.
// Runs on Qt's xcb platform under Xvfb (see CMakeLists.txt).
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

#include "app/mediumwahl.h"
#include "app/setupunit.h"
#include "app/setupzeiglws.h"
#include "app/start.h"
#include "app/umsetzrout.h"
#include "backup/datensicherfrm.h"
#include "backup/inputzeiglws.h"
#include "runtime/fenster.h"
#include "runtime/meldung.h"
#include "runtime/zustand.h"
#include "support/antworten.h"
#include "support/temp_drives.h"
#include "support/testtexte.h"
#include "table/liste.h"
#include "table/tabelle.h"

using namespace felmor;
using testing_felmor::Antworten;

namespace {

// Qt's own connection, null on a platform other than xcb. The X server handles the requests of one
// connection in order, so a title that Qt has already sent is in place when it is read here.
xcb_connection_t* verbindung() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t atom(const char* name) {
    xcb_connection_t* c = verbindung();
    // With 0 for only_if_exists the server creates an unknown name instead of answering with no
    // atom.
    auto* r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r != nullptr ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    // xcb hands over replies allocated with malloc; the caller frees them, and free accepts the
    // null of a failed request.
    std::free(r);
    return a;
}

// The property as bytes; nullopt when the window has none.
std::optional<std::string> eigenschaft(xcb_window_t w, xcb_atom_t name) {
    xcb_connection_t* c = verbindung();
    // Offset and length count units of four bytes, so at most 16384 bytes are read; the first 0
    // leaves the property in place.
    auto* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr);
    if (r == nullptr) return std::nullopt;
    std::optional<std::string> wert;
    // A property that exists but is empty still has a type, and gives an empty string instead of
    // nullopt. The rows for windows with an empty title depend on this difference.
    if (r->type != XCB_ATOM_NONE)
        wert = std::string(static_cast<const char*>(xcb_get_property_value(r)),
                           static_cast<std::size_t>(xcb_get_property_value_length(r)));
    // The value lies inside the reply, so it has to be copied into wert before this.
    std::free(r);
    return wert;
}

// What a window manager shows as the title of the window.
QString titel_im_fenstersystem(QWidget* fenster) {
    const auto w = static_cast<xcb_window_t>(fenster->winId());
    // Presence decides, not content: an empty _NET_WM_NAME is the answer, and WM_NAME is then not
    // asked. The first is decoded as UTF-8, the second as Latin-1.
    if (auto netz = eigenschaft(w, atom("_NET_WM_NAME"))) return QString::fromStdString(*netz);
    if (auto alt = eigenschaft(w, XCB_ATOM_WM_NAME))
        return QString::fromLatin1(alt->data(), static_cast<qsizetype>(alt->size()));
    // Differs from an empty title, so a window with neither property fails a row that expects an
    // empty one.
    return QStringLiteral("<kein Titel>");
}

class Fenstertitel : public ::testing::Test {
protected:
    void SetUp() override {
        // Off xcb, verbindung returns null, so a fatal check stops the test before its body asks
        // for a title.
        ASSERT_EQ(QGuiApplication::platformName(), "xcb")
            << "run under Xvfb with QT_QPA_PLATFORM=xcb";
        ASSERT_TRUE(
            testing_felmor::lade_testtexte(t,
                                           "I\t32\tFELMOR wurde installiert.\n"
                                           "T\t9608\tHilfe\nT\t9609\tHinweis\nT\t9602\tFehler\n"
                                           "T\t9605\tFrage\nF\t9500\tWeiter\nE\t9406\tFalsch\n"
                                           "K\t1\tk\nU\t1\tu\nH\t9650\th\n"));
    }

    // Shows the windows of a routine, records the title of each as the window system has
    // it and closes it.
    std::vector<QString> titel_von(const std::function<void()>& routine, int fenster = 1) {
        // The handlers are queued before routine runs, because the modal windows block it until
        // they are closed. They fill titel by reference, and a window that does not open leaves it
        // shorter than fenster.
        std::vector<QString> titel;
        Antworten a;
        for (int i = 0; i < fenster; ++i)
            a.dann([&titel](QDialog* d) {
                // Read while the window is still shown, before done hides it.
                titel.push_back(titel_im_fenstersystem(d));
                // Past the windows' own refusal to close while their work runs.
                d->done(QDialog::Rejected);
            });
        routine();
        return titel;
    }

    testing_felmor::TempDrives t;
};

}  // namespace

TEST_F(Fenstertitel, AsSpecifiedWithNothingAppended) {
    struct Fall {
        const char* was;
        std::function<void()> zeige;
        QString erwartet;
    } faelle[] = {
        {"setup window",
         [] {
             Tsetupfrm f;
             zeige_modal(&f);
         },
         QStringLiteral("Installationsprogramm für FELMOR")},
        {"drive chooser (empty title)",
         [] {
             // The chooser gets its drives from these globals, so they are set before it is built.
             lw_anzahl = 2;
             lw_liste[0] = "D";
             lw_liste[1] = "E";
             Tsetupzeiglwsfrm f(nullptr);
             zeige_modal(&f);
         },
         QString()},
        {"medium chooser",
         [] {
             Tmediumwahlfrm f({"/a", "/b"});
             zeige_modal(&f);
         },
         QStringLiteral("FELMOR-Setup")},
        {"plain message box", [] { show_message("Installation abgebrochen"); },
         QStringLiteral("FELMOR-Setup")},
        {"message with an empty title", [] { zeig_meldung("", "Programmfehler Nr. 1", 0); },
         QString()},
        {"info window", [] { zeig_info(32, 0, false); }, QStringLiteral("Hinweis  (32)")},
        {"error window", [] { zeig_fehler(9406, 0); }, QStringLiteral("Fehler  (9406)")},
        {"question window", [] { zeig_frage(9500, 0, true, true); },
         QStringLiteral("Frage  (9500)")},
        {"help window",
         [] {
             hilfe_nr = 965;
             zeig_hilfe();
         },
         QStringLiteral("Hilfe (965)")},
        {"conversion window (empty title)",
         [] {
             Tumsetzroutfrm f(nullptr);
             zeige_modal(&f);
         },
         QString()},
        {"backup drive chooser (empty title)",
         [] {
             sicher_lw_anzahl = 2;
             sicher_lw_liste[0] = "C";
             sicher_lw_liste[1] = "E";
             Tinputzeiglwsfrm f(nullptr);
             zeige_modal(&f);
         },
         QString()},
        {"progress window (title set when it is shown)",
         [] {
             // The title travels in the global fenster_titel, which has to be set before the
             // window is shown.
             fenster_titel = "Datensicherung einlesen (Installation)";
             Tdatensicherfrm f;
             zeige_modal(&f);
         },
         QStringLiteral("Datensicherung einlesen (Installation)")},
        {"table viewer",
         [] {
             // Set again here, so the row does not rest on the one before. The heading given to
             // oeffne_liste must not turn up in the window title.
             fenster_titel = "Datensicherung einlesen (Installation)";
             oeffne_liste(50, Stopps{}, "Vorhandene Sicherungen");
             neue_zeile();
             schreibe_zeile(1);
             zeig_tabelle(0, true, false, false, false);
             schliesse_liste();
         },
         QStringLiteral("Datensicherung einlesen (Installation)")},
    };
    for (auto& f : faelle) {
        const std::vector<QString> titel = titel_von(f.zeige);
        // Protects titel[0]; a failure ends the test, and the rows after it do not run.
        ASSERT_EQ(titel.size(), 1u) << f.was;
        EXPECT_EQ(titel[0].toStdString(), f.erwartet.toStdString()) << f.was;
    }
}

// Qt's folder dialog, asked for the medium when none is found: our title, and Qt's own
// texts in German.
TEST_F(Fenstertitel, FolderDialogForTheMediumSpeaksGerman) {
    ::setenv("FELMOR_MEDIA_ROOTS", (t.base() + "/keine").c_str(), 1);
    // Title and button texts are copied out while the dialog is open; the checks on them run after
    // waehle_medium has returned.
    QString titel;
    QStringList knoepfe;
    Antworten a;
    a.dann([&](QDialog* d) {
        titel = titel_im_fenstersystem(d);
        for (auto* b : d->findChildren<QPushButton*>()) knoepfe << b->text();
        d->reject();
    });
    // Rejecting the dialog counts as no choice, hence false.
    EXPECT_FALSE(waehle_medium("", false));
    ::unsetenv("FELMOR_MEDIA_ROOTS");
    EXPECT_EQ(titel.toStdString(), "Bitte wählen Sie den Ordner des Installationsmediums");
    EXPECT_TRUE(knoepfe.contains(QStringLiteral("Abbrechen"))) << knoepfe.join(", ").toStdString();
}
