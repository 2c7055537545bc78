// A text from the text database, a file name or a list line with markup in it shows as the
// characters it is: no window takes it for rich text.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTableView>
#include <string>

#include "app/setupunit.h"
#include "app/setupzeiglws.h"
#include "app/umsetzrout.h"
#include "runtime/fenster.h"
#include "runtime/frage.h"
#include "runtime/hilfe.h"
#include "runtime/info.h"
#include "runtime/meldung.h"
#include "runtime/textdb.h"
#include "support/antworten.h"
#include "support/testtexte.h"
#include "table/btab.h"
#include "table/listen_hilfe.h"
#include "table/tabelle.h"

using namespace felmor;
using namespace testing_felmor;

namespace {

const std::string kMarkup = "<b>x</b> <img src=x>";
const QString kRoh = QString::fromLatin1("<b>x</b> <img src=x>");

// Every label of a window that carries text takes it as plain text.
void alle_labels_schlicht(QWidget* w) {
    for (auto* l : w->findChildren<QLabel*>()) {
        // Pictures, and the parts Qt's own boxes have for themselves.
        if (!l->pixmap().isNull() || l->objectName().startsWith(QStringLiteral("qt_"))) continue;
        EXPECT_EQ(l->textFormat(), Qt::PlainText)
            << w->metaObject()->className() << "::" << l->objectName().toStdString();
    }
}

// The text a message window shows, after checking how it shows it.
QString gezeigter_text(QDialog* d) {
    alle_labels_schlicht(d);
    if (auto* box = qobject_cast<QMessageBox*>(d)) {
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        return box->text();
    }
    auto* l = d->findChild<QLabel*>(QStringLiteral("Label1"));
    EXPECT_NE(l, nullptr) << d->metaObject()->className();
    return l != nullptr ? l->text() : QString();
}

// A text database whose error, question and information texts carry markup.
bool lade_markup_texte(const TempDrives& t) {
    return lade_testtexte(t, "E\t9406\t" + kMarkup + "\nF\t9500\t" + kMarkup + "\nI\t9601\t" +
                                 kMarkup +
                                 "\nT\t9602\tFehler\nT\t9603\tAbbrechen\nT\t9604\tSchließen\n"
                                 "T\t9605\tFrage\nT\t9606\tJa\nT\t9607\tNein\nT\t9608\tHilfe\n"
                                 "T\t9609\tHinweis\nH\t9650\th\nK\t1\tk\nU\t1\tu\n");
}

}  // namespace

TEST(Markup, MessageWindowsShowDatabaseTextsAndNamesLiterally) {
    TempDrives t;
    ASSERT_TRUE(lade_markup_texte(t));
    std::vector<QString> texte;
    Antworten a;
    for (int i = 0; i < 5; ++i)
        a.dann([&texte](QDialog* d) {
            texte.push_back(gezeigter_text(d));
            EXPECT_EQ(d->windowTitle().contains(QStringLiteral("<b>")),
                      texte.size() == 4);  // zeig_meldung's caption is the marked-up one
            d->done(QDialog::Rejected);
        });
    zeig_fehler(9406, 0);
    zeig_info(9601, 0, false);
    zeig_frage(9500, 0, true, false);
    zeig_meldung(kMarkup, kMarkup, 0);
    show_message("Die Datei \\ZARUZORI\\" + kMarkup + " konnte nicht geschrieben werden");
    ASSERT_EQ(texte.size(), 5u);
    EXPECT_EQ(texte[0], kRoh);
    EXPECT_EQ(texte[1], kRoh);
    EXPECT_EQ(texte[2], kRoh + QStringLiteral("?"));  // the question mark of every question
    EXPECT_EQ(texte[3], kRoh);
    EXPECT_EQ(texte[4], QString::fromLatin1("Die Datei \\ZARUZORI\\") + kRoh +
                            QString::fromLatin1(" konnte nicht geschrieben werden"));
    EXPECT_EQ(a.unerwartet, 0);
    textdb_zuruecksetzen();
}

TEST(Markup, EveryWindowTakesItsLabelsAsPlainText) {
    TempDrives t;
    ASSERT_TRUE(lade_markup_texte(t));
    Tinfofrm info;
    Tfragefrm frage;
    Thilfefrm hilfe;
    Tsetupfrm setup;
    Tsetupzeiglwsfrm wahl(nullptr);
    Tumsetzroutfrm umsetzung(nullptr);
    for (QWidget* w :
         std::initializer_list<QWidget*>{&info, &frage, &hilfe, &setup, &wahl, &umsetzung})
        alle_labels_schlicht(w);
    textdb_zuruecksetzen();
}

// The status line of the setup window names each file of the package as it is copied.
TEST(Markup, TheStatusLineShowsAFileNameLiterally) {
    TempDrives t;
    Tsetupfrm setup;
    // The window hands itself to the run as its SetupOberflaeche; so does the test.
    auto& oberflaeche = (SetupOberflaeche&)setup;
    oberflaeche.setze_status("\\ZARUZORI\\" + kMarkup + " wird kopiert");
    auto* status = setup.findChild<QLabel*>(QStringLiteral("Label5"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->textFormat(), Qt::PlainText);
    EXPECT_EQ(status->text(),
              QString::fromLatin1("\\ZARUZORI\\") + kRoh + QString::fromLatin1(" wird kopiert"));
}

// A cell is painted as its characters: the marked-up line takes far more ink than the "x"
// that rich text would make of it.
TEST(Markup, TableCellsPaintTheirTextLiterally) {
    ListenLaufwerk l;
    oeffne_liste(50, {}, "Kopf");
    schreibe_testzeile(1, kMarkup);
    schreibe_testzeile(2, "x");
    const auto tinte = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128) ++n;
        return n;
    };
    int markup = 0, x = 0;
    Antworten a;
    a.dann([&](QDialog* d) {
        auto* f = qobject_cast<Tbtabfrm*>(d);
        ASSERT_NE(f, nullptr);
        f->tab->clearSelection();
        const auto bild = [f](int zeile) {
            return f->tab->viewport()
                ->grab(f->tab->visualRect(f->tab->model()->index(zeile, 0)))
                .toImage();
        };
        markup = tinte(bild(0));
        x = tinte(bild(1));
        f->close();
    });
    zeig_tabelle(0, false, false, false, false);
    EXPECT_GT(x, 0);
    EXPECT_GT(markup, 6 * x);
}
