// The table window on the offscreen platform: sizes, picking, buttons and keys, the cells
// as painted, and the fatal errors of reading the list file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "listen_hilfe.h"
#include "platform/seams.h"
#include "runtime/helfer.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"
#include "support/antworten.h"
#include "support/tasten.h"
#include "support/testtexte.h"
#include "table/btab.h"
#include "table/liste.h"
#include "table/tabelle.h"

using namespace felmor;
using testing_felmor::Antworten;
using testing_felmor::baue_liste;
using testing_felmor::schreibe_testzeile;

namespace {

class Tabelle : public ::testing::Test {
protected:
    testing_felmor::ListenLaufwerk lw;
    void SetUp() override {
        ASSERT_TRUE(testing_felmor::lade_testtexte(
            lw.drives, testing_felmor::read_file(FELMOR_DEMO_TEXTQUELLE)));
        fenster_titel = "Datensicherung einlesen (Installation)";
    }
    void TearDown() override { textdb_zuruecksetzen(); }
};

Tbtabfrm* als_tabelle(QDialog* d) {
    auto* f = qobject_cast<Tbtabfrm*>(d);
    EXPECT_NE(f, nullptr) << d->metaObject()->className();
    return f;
}

// Lets the first paint happen and what it queued run.
void gezeichnet(Tbtabfrm* f) {
    f->grab();
    QApplication::processEvents();
}

QModelIndex zelle(Tbtabfrm* f, int zeile, int spalte = 0) {
    return f->tab->model()->index(zeile - 1, spalte);
}

QImage bild(Tbtabfrm* f, int zeile, int spalte = 0) {
    return f->tab->viewport()->grab(f->tab->visualRect(zelle(f, zeile, spalte))).toImage();
}

bool nahe(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <=
           40;
}

int pixel_in(const QImage& img, QColor farbe, int bis_x = -1) {
    int n = 0;
    const int breite = bis_x < 0 ? img.width() : std::min(bis_x, img.width());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < breite; ++x)
            if (nahe(img.pixelColor(x, y), farbe)) ++n;
    return n;
}

// The longest horizontal run of pixels of that colour.
int laengste_linie(const QImage& img, QColor farbe) {
    int best = 0;
    for (int y = 0; y < img.height(); ++y) {
        int lauf = 0;
        for (int x = 0; x < img.width(); ++x) {
            lauf = nahe(img.pixelColor(x, y), farbe) ? lauf + 1 : 0;
            best = std::max(best, lauf);
        }
    }
    return best;
}

QColor hintergrund(const QImage& img) {
    return img.pixelColor(img.width() - 3, img.height() / 2);
}

// The frame the window system puts around the window (none on the offscreen platform).
QSize rahmen(const QWidget* f) {
    return f->frameGeometry().size() - f->size();
}

// The window's sizes are its outer sizes: with the frame, they are those computed.
void pruefe_masse(Tbtabfrm* f) {
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize r = rahmen(f);
    const TabellenMasse m =
        berechne_masse(a.width(), a.height(), listen_koepfe[listen_ebene], {r.width(), r.height()});
    EXPECT_EQ(f->max_zeilen, m.max_zeilen);
    EXPECT_EQ(f->frameGeometry().size(), QSize(m.fenster_breite, m.fenster_hoehe));
    EXPECT_EQ(f->tab->geometry().topLeft(), QPoint(m.gitter_links, kGitterOben));
    EXPECT_EQ(f->tab->height(), m.gitter_hoehe);
    EXPECT_EQ(f->tab->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff, m.rollbalken_senkrecht);
    EXPECT_EQ(f->tab->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff,
              m.rollbalken_waagrecht);
    EXPECT_EQ(f->button_ende->pos(), QPoint(m.knoepfe.ende, 8));
    EXPECT_EQ(f->button_db->pos(), QPoint(m.knoepfe.db, 8));
}

int g_aufrufe = 0;
std::int32_t g_schluessel = -1;
void merke_zeile() {
    ++g_aufrufe;
    g_schluessel = listen_satz.schluessel();
}

}  // namespace

TEST_F(Tabelle, EmptyListGivesTheMessageOnly) {
    testing_felmor::baue_liste(0);
    tab_waehlen = false;
    hilfe_nr = 5;
    tab_gewaehlt = true;
    taste = 0;
    Antworten a;
    a.klick("OK");
    zeig_tabelle(0, true, false, false, false);
    ASSERT_EQ(a.gezeigt.size(), 1u);
    EXPECT_EQ(a.gezeigt[0].klasse, "QMessageBox");
    EXPECT_EQ(a.gezeigt[0].text, QStringLiteral("Keine Information vorhanden"));
    EXPECT_FALSE(tab_gewaehlt);
    EXPECT_FALSE(tab_waehlen);
    EXPECT_EQ(hilfe_nr, 5);
    EXPECT_EQ(taste, 0);
}

TEST_F(Tabelle, ThreeBackupsAsTheRestoreSelectionShowsThem) {
    testing_felmor::baue_liste(3);
    listen_koepfe[1].auswahl_zeile = 3;
    Antworten a;
    a.dann([](QDialog* d) {
        Tbtabfrm* f = als_tabelle(d);
        pruefe_masse(f);
        EXPECT_EQ(f->max_zeilen, 4);
        EXPECT_EQ(f->frameGeometry().height(), 4 * 21 + 200);
        EXPECT_EQ(f->width(), 790);  // the designed width
        EXPECT_EQ(f->tab->columnWidth(0), 404);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Datensicherung einlesen (Installation)"));
        EXPECT_EQ(f->button_ende->text(), QStringLiteral("&Schließen"));
        EXPECT_EQ(f->button_druck->text(), QStringLiteral("&Drucken"));
        EXPECT_EQ(f->button_hilfe->text(), QStringLiteral("&Hilfe"));
        EXPECT_FALSE(f->button_druck->isEnabled());
        EXPECT_TRUE(f->button_hilfe->isEnabled());
        EXPECT_FALSE(f->button_db->isVisible());
        EXPECT_FALSE(f->button_mail->isVisible());
        EXPECT_FALSE(f->button_extra->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        EXPECT_EQ(QApplication::focusWidget(), f->tab);
        EXPECT_EQ(f->aktuelle_zeile(), 3);
        EXPECT_TRUE(f->tab->selectionModel()->isRowSelected(2, {}));
        // The first paint fits the grid to its column and the sunken border.
        gezeichnet(f);
        EXPECT_EQ(f->tab->width(), 404 + 4);
        f->button_ende->click();
    });
    zeig_tabelle(0, true, false, false, false);
    EXPECT_EQ(taste, 27);
    EXPECT_FALSE(tab_gewaehlt);
    EXPECT_EQ(hilfe_nr, 962);
}

TEST_F(Tabelle, MoreLinesThanFitScrollToThePresetLine) {
    testing_felmor::baue_liste(300);
    for (int preset : {120, 299}) {
        listen_koepfe[1].auswahl_zeile = static_cast<std::uint16_t>(preset);
        Antworten a;
        a.dann([preset](QDialog* d) {
            Tbtabfrm* f = als_tabelle(d);
            pruefe_masse(f);
            gezeichnet(f);
            EXPECT_TRUE(f->tab->verticalScrollBar()->isVisible());
            EXPECT_EQ(f->aktuelle_zeile(), preset);
            const int oben = f->masse().oberste_zeile;
            if (preset == 120) {
                EXPECT_EQ(oben, 120);
                EXPECT_EQ(f->oberste_zeile(), 120);
            } else {
                EXPECT_EQ(oben, 301 - f->max_zeilen + 2);
                // The grid shows no space below its last line: the top row stops where the
                // last line reaches the bottom.
                QScrollBar* bar = f->tab->verticalScrollBar();
                EXPECT_EQ(bar->value(), std::min(oben - 1, bar->maximum()));
                EXPECT_EQ(f->tab->rowAt(f->tab->viewport()->height() - 1) + 1, 300);
            }
            // The wheel does not scroll the grid.
            const int vorher = f->oberste_zeile();
            const QPointF p(20, 40);
            QWheelEvent rad(p, f->tab->viewport()->mapToGlobal(p), QPoint(), QPoint(0, 360),
                            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(f->tab->viewport(), &rad);
            EXPECT_EQ(f->oberste_zeile(), vorher);
            f->close();
        });
        zeig_tabelle(0, true, false, false, false);
        EXPECT_EQ(taste, 27);
    }
}

TEST_F(Tabelle, ColumnsWiderThanTheWindowTakeTheWorkArea) {
    Stopps stopps{};
    stopps[0] = 61;
    oeffne_liste(100, stopps, "Konto~ und Name");
    for (int i = 1; i <= 3; ++i) schreibe_testzeile(i, "Zeile");
    Antworten a;
    a.dann([](QDialog* d) {
        Tbtabfrm* f = als_tabelle(d);
        pruefe_masse(f);
        const QRect arbeit = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_EQ(f->frameGeometry().width(), arbeit.width());
        EXPECT_EQ(f->tab->columnWidth(0), 60 * 8 + 4);
        EXPECT_EQ(f->tab->columnWidth(1), 39 * 8 + 4);
        f->button_ende->click();
    });
    zeig_tabelle(0, true, false, false, false);
}

TEST_F(Tabelle, EnterAndDoubleClickPickTheSameLine) {
    for (int art = 0; art < 3; ++art) {
        testing_felmor::baue_liste(5);
        Antworten a;
        a.dann([art](QDialog* d) {
            Tbtabfrm* f = als_tabelle(d);
            const QPoint mitte = f->tab->visualRect(zelle(f, 3)).center();
            QTest::mouseClick(f->tab->viewport(), Qt::LeftButton, {}, mitte);
            if (art == 0) QTest::mouseDClick(f->tab->viewport(), Qt::LeftButton, {}, mitte);
            if (art == 1) QTest::keyClick(f->tab, Qt::Key_Return);
            if (art == 2) QTest::keyClick(f->tab, Qt::Key_Enter, Qt::KeypadModifier);
        });
        // The pick is kept for the next showing, which selects it again.
        a.taste(Qt::Key_Return);
        listen_satz = ListenSatz{};
        zeig_tabelle(0, true, false, false, false);
        EXPECT_EQ(taste, 13) << art;
        EXPECT_TRUE(tab_gewaehlt) << art;
        EXPECT_EQ(listen_satz.schluessel(), 3) << art;
        EXPECT_EQ(listen_satz.text().substr(0, 7), "Zeile 3") << art;
        EXPECT_EQ(listen_koepfe[listen_ebene].auswahl_zeile, 3) << art;
        listen_satz = ListenSatz{};
        zeig_tabelle(0, true, false, false, false);
        EXPECT_EQ(listen_satz.schluessel(), 3) << art;
        schliesse_liste();
    }
}

// Rows are 20 pixels, 21 with their grid line; the window counts 21 pixels a row.
TEST_F(Tabelle, RowsAre20PixelsAnd21WithGridLines) {
    for (bool gitter : {false, true}) {
        SCOPED_TRACE(gitter ? "grid lines" : "no grid lines");
        testing_felmor::baue_liste(3);
        Antworten a;
        a.dann([gitter](QDialog* d) {
            Tbtabfrm* f = als_tabelle(d);
            gezeichnet(f);
            const int hoehe = gitter ? 21 : 20;
            EXPECT_EQ(f->tab->horizontalHeader()->height(), hoehe);
            for (int zeile = 0; zeile < 3; ++zeile) {
                EXPECT_EQ(f->tab->rowHeight(zeile), hoehe) << zeile;
                EXPECT_EQ(f->tab->rowViewportPosition(zeile), zeile * hoehe) << zeile;
            }
            // The grid is sized for the header and the three lines at 21 pixels: with grid
            // lines they fill it inside its border, without them four pixels stay below.
            EXPECT_EQ(f->tab->viewport()->height(), 4 * 21 - hoehe);
            f->close();
        });
        zeig_tabelle(0, true, false, gitter, false);
        schliesse_liste();
    }
}

TEST_F(Tabelle, NoClickOrKeyRemovesTheHighlightedLineInPickMode) {
    struct Fall {
        const char* was;
        std::function<void(Tbtabfrm*)> tu;
        int gewaehlt;  // the line highlighted and picked by Enter afterwards
    } faelle[] = {
        {"click below the last line",
         [](Tbtabfrm* f) {
             // Room below the last line, as a grid taller than its rows has it.
             f->tab->resize(f->tab->width(), f->tab->height() + 30);
             const QPoint unten(20, f->tab->viewport()->height() - 5);
             EXPECT_FALSE(f->tab->indexAt(unten).isValid());
             QTest::mouseClick(f->tab->viewport(), Qt::LeftButton, {}, unten);
         },
         2},
        {"Ctrl and a click on the highlighted line",
         [](Tbtabfrm* f) {
             QTest::mouseClick(f->tab->viewport(), Qt::LeftButton, Qt::ControlModifier,
                               f->tab->visualRect(zelle(f, 2)).center());
         },
         2},
        {"Ctrl and the space bar",
         [](Tbtabfrm* f) { QTest::keyClick(f->tab, Qt::Key_Space, Qt::ControlModifier); }, 2},
        {"Ctrl+A", [](Tbtabfrm* f) { QTest::keyClick(f->tab, Qt::Key_A, Qt::ControlModifier); }, 2},
        {"Shift and the down arrow",
         [](Tbtabfrm* f) { QTest::keyClick(f->tab, Qt::Key_Down, Qt::ShiftModifier); }, 3},
        {"a drag from line 1 to below the last line",
         [](Tbtabfrm* f) {
             f->tab->resize(f->tab->width(), f->tab->height() + 30);
             QWidget* v = f->tab->viewport();
             QTest::mousePress(v, Qt::LeftButton, {}, f->tab->visualRect(zelle(f, 1)).center());
             QMouseEvent zug(QEvent::MouseMove, QPointF(20, v->height() - 5),
                             v->mapToGlobal(QPointF(20, v->height() - 5)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(v, &zug);
             QTest::mouseRelease(v, Qt::LeftButton, {}, QPoint(20, v->height() - 5));
         },
         1},
    };
    for (const auto& fall : faelle) {
        testing_felmor::baue_liste(3);
        listen_koepfe[1].auswahl_zeile = 2;
        Antworten a;
        a.dann([&](QDialog* d) {
            Tbtabfrm* f = als_tabelle(d);
            gezeichnet(f);
            fall.tu(f);
            QApplication::processEvents();
            const QModelIndexList zeilen = f->tab->selectionModel()->selectedRows();
            EXPECT_EQ(zeilen.size(), 1) << fall.was;
            if (!zeilen.empty()) {
                EXPECT_EQ(zeilen.front().row() + 1, fall.gewaehlt) << fall.was;
            }
            EXPECT_EQ(f->aktuelle_zeile(), fall.gewaehlt) << fall.was;
            QTest::keyClick(f->tab, Qt::Key_Return);
        });
        zeig_tabelle(0, true, false, false, false);
        EXPECT_EQ(taste, 13) << fall.was;
        EXPECT_EQ(listen_koepfe[listen_ebene].auswahl_zeile, fall.gewaehlt) << fall.was;
        schliesse_liste();
    }
}

TEST_F(Tabelle, LineActionKeepsTheWindowOpen) {
    testing_felmor::baue_liste(4);
    tab_zeilen_aktiv = true;
    tab_zeilen_proc = &merke_zeile;
    g_aufrufe = 0;
    Antworten a;
    a.dann([](QDialog* d) {
        Tbtabfrm* f = als_tabelle(d);
        const QPoint mitte = f->tab->visualRect(zelle(f, 2)).center();
        QTest::mouseClick(f->tab->viewport(), Qt::LeftButton, {}, mitte);
        QTest::mouseDClick(f->tab->viewport(), Qt::LeftButton, {}, mitte);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(g_aufrufe, 1);
        EXPECT_EQ(g_schluessel, 2);
        EXPECT_EQ(taste, 27);
        // Enter still picks.
        QTest::keyClick(f->tab, Qt::Key_Return);
    });
    zeig_tabelle(0, true, false, false, false);
    EXPECT_EQ(taste, 13);
    EXPECT_EQ(listen_koepfe[1].auswahl_zeile, 2);
}

TEST_F(Tabelle, LeavingWithoutAPick) {
    struct Fall {
        const char* was;
        std::function<void(Tbtabfrm*)> tu;
        int taste;
    } faelle[] = {
        {"Beenden", [](Tbtabfrm* f) { QTest::mouseClick(f->button_ende, Qt::LeftButton); }, 27},
        {"title bar", [](Tbtabfrm* f) { f->close(); }, 27},
        {"Enter on Beenden: no button is the default, the focused one takes Enter",
         [](Tbtabfrm* f) {
             for (auto* b : f->findChildren<QPushButton*>()) EXPECT_FALSE(b->isDefault());
             f->button_ende->setFocus();
             QTest::keyClick(f->button_ende, Qt::Key_Return);
         },
         27},
        {"Escape has no binding, then Beenden",
         [](Tbtabfrm* f) {
             QTest::keyClick(f->tab, Qt::Key_Escape);
             QTest::keyClick(f, Qt::Key_Escape);
             EXPECT_TRUE(f->isVisible());
             f->button_ende->click();
         },
         27},
        {"extra button",
         [](Tbtabfrm* f) {
             EXPECT_TRUE(f->button_extra->isVisible());
             EXPECT_FALSE(f->button_db->isVisible());
             EXPECT_EQ(f->button_extra->text(), QStringLiteral("&Weiter"));
             f->button_extra->click();
         },
         30},
    };
    testing_felmor::baue_liste(2);
    for (const auto& fall : faelle) {
        tab_extra = fall.taste == 30;
        tab_extra_text = "&Weiter";
        tab_db_proc = &merke_zeile;
        Antworten a;
        a.dann([&](QDialog* d) { fall.tu(als_tabelle(d)); });
        zeig_tabelle(0, true, false, false, true);
        EXPECT_EQ(taste, fall.taste) << fall.was;
        EXPECT_FALSE(tab_gewaehlt) << fall.was;
    }
}

TEST_F(Tabelle, HelpByButtonAndByF1GoingDownAndUp) {
    testing_felmor::baue_liste(2);
    Antworten a;
    a.dann([](QDialog* d) {
         Tbtabfrm* f = als_tabelle(d);
         f->button_hilfe->click();
         QTest::keyPress(f->tab, Qt::Key_F1);
         QTest::keyRelease(f->tab, Qt::Key_F1);
         f->button_ende->click();
     })
        .klick("button_ende")
        .klick("button_ende")
        .klick("button_ende");
    zeig_tabelle(0, true, false, false, false);
    ASSERT_EQ(a.gezeigt.size(), 4u);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(a.gezeigt[i].klasse, "felmor::Thilfefrm");
    EXPECT_EQ(hilfe_nr, 962);
}

TEST_F(Tabelle, OutsidePickModeTheHooksWorkAndNothingPicks) {
    testing_felmor::baue_liste(3);
    tab_druck_proc = tab_db_proc = tab_mail_proc = &merke_zeile;
    tab_db_korr = false;
    g_aufrufe = 0;
    Antworten a;
    a.dann([](QDialog* d) {
        Tbtabfrm* f = als_tabelle(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        EXPECT_EQ(QApplication::focusWidget(), f->button_ende);
        EXPECT_TRUE(f->button_druck->isEnabled());
        EXPECT_FALSE(f->button_hilfe->isEnabled());
        EXPECT_TRUE(f->button_mail->isVisible());
        EXPECT_TRUE(f->button_db->isVisible());
        EXPECT_EQ(f->button_db->text(), QStringLiteral("Daten für &Export-DB"));
        for (QPushButton* b : {f->button_druck, f->button_db, f->button_mail}) {
            f->tab->setFocus();
            b->click();
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), f->button_ende);
        }
        EXPECT_EQ(g_aufrufe, 3);
        f->tab->setFocus();
        QTest::keyClick(f->tab, Qt::Key_Return);
        EXPECT_TRUE(f->isVisible());
        const QPoint mitte = f->tab->visualRect(zelle(f, 2)).center();
        QTest::mouseClick(f->tab->viewport(), Qt::LeftButton, {}, mitte);
        QTest::mouseDClick(f->tab->viewport(), Qt::LeftButton, {}, mitte);
        EXPECT_TRUE(f->isVisible());
        QTest::keyClick(f->tab, Qt::Key_F1);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(g_aufrufe, 3);
        f->button_ende->click();
    });
    zeig_tabelle(0, false, true, true, true);
    EXPECT_EQ(taste, 27);
    EXPECT_FALSE(tab_gewaehlt);
    EXPECT_EQ(hilfe_nr, 0);

    // Without their hooks, or without db, the buttons stay hidden.
    tab_db_proc = tab_mail_proc = &tu_nichts;
    Antworten b;
    b.dann([](QDialog* d) {
        Tbtabfrm* f = als_tabelle(d);
        EXPECT_FALSE(f->button_mail->isVisible());
        EXPECT_FALSE(f->button_db->isVisible());
        f->close();
    });
    zeig_tabelle(0, false, false, false, true);
    tab_db_proc = &merke_zeile;
    Antworten c;
    c.dann([](QDialog* d) {
        Tbtabfrm* f = als_tabelle(d);
        EXPECT_FALSE(f->button_db->isVisible());
        EXPECT_EQ(f->button_db->text(), QStringLiteral("Daten für &Export-DB"));
        f->close();
    });
    zeig_tabelle(0, false, false, false, false);
}

TEST_F(Tabelle, CellsArePaintedFromTheirRecordsAtEveryPaint) {
    struct Zeile {
        const char* schrift;
        const char* grund;
        QColor farbe, hinten;
    } zeilen[] = {
        {"2", "6", QColor(0, 0, 128), QColor(255, 255, 0)},
        {"3", "6", QColor(255, 0, 0), QColor()},  // selected: red on the highlight
        {"3", "6", QColor(255, 0, 0), QColor(255, 255, 0)},
        {"5", "1", QColor(255, 255, 255), QColor(0, 0, 0)},
        {"8", "7", QColor(128, 0, 0), QColor(166, 202, 240)},
        {"9", "9", QColor(0, 128, 0), QColor(0, 128, 0)},
        {"x", "2", QColor(0, 0, 0), QColor(255, 255, 255)},  // no entries: black on white
        {"1", "3", QColor(0, 0, 0), QColor(255, 0, 0)},
        {"1", "4", QColor(0, 0, 0), QColor(255, 255, 255)},
    };
    oeffne_liste(50, {}, "Kopf");
    int n = 0;
    for (const auto& z : zeilen)
        schreibe_testzeile(++n, "ZZZZZ Muster", [&] {
            listen_satz.set_schrift(z.schrift);
            listen_satz.set_grund(z.grund);
        });
    // Italic, struck out, both.
    for (int flags = 1; flags <= 3; ++flags)
        schreibe_testzeile(++n, "ZZZZZ Muster", [flags] {
            listen_satz.set_kursiv(flags & 1);
            listen_satz.set_durchgestrichen(flags >> 1);
        });
    listen_koepfe[1].auswahl_zeile = 2;

    Antworten a;
    a.dann([&](QDialog* d) {
        Tbtabfrm* f = als_tabelle(d);
        const QColor markiert = f->tab->palette().color(QPalette::Active, QPalette::Highlight);
        for (int i = 1; i <= 9; ++i) {
            const QImage img = bild(f, i);
            const QColor hinten = zeilen[i - 1].hinten.isValid() ? zeilen[i - 1].hinten : markiert;
            EXPECT_TRUE(nahe(hintergrund(img), hinten))
                << "line " << i << ": " << hintergrund(img).name().toStdString();
            // The text starts at the cell's left: the line number is not drawn.
            EXPECT_GT(pixel_in(img, zeilen[i - 1].farbe, 12), 5) << "line " << i;
        }
        // The header row in the button face.
        QHeaderView* kopf = f->tab->horizontalHeader();
        const QImage k =
            kopf->viewport()->grab(QRect(0, 0, kopf->sectionSize(0), kopf->height())).toImage();
        EXPECT_TRUE(nahe(hintergrund(k), f->tab->palette().color(QPalette::Button)));

        const QImage normal = bild(f, 9), kursiv = bild(f, 10), durch = bild(f, 11),
                     beides = bild(f, 12);
        EXPECT_NE(kursiv, normal);
        EXPECT_LT(laengste_linie(normal, Qt::black), 20);
        EXPECT_LT(laengste_linie(kursiv, Qt::black), 20);
        EXPECT_GT(laengste_linie(durch, Qt::black), 60);
        EXPECT_EQ(beides, durch);  // struck out, not italic

        // Nothing is cached: a record changed in the file shows at the next paint.
        listen_datei.seek(0);
        ListenSatz s;
        listen_datei.read(s.bytes.data());
        s.set_grund("7");
        listen_datei.seek(0);
        listen_datei.write(s.bytes.data());
        EXPECT_EQ(platform::io_result(), 0);
        EXPECT_TRUE(nahe(hintergrund(bild(f, 1)), QColor(166, 202, 240)));
        f->close();
    });
    zeig_tabelle(0, true, false, false, false);
}

TEST_F(Tabelle, OutsidePickModeSelectedCellsKeepTheirColours) {
    oeffne_liste(50, {}, "");
    schreibe_testzeile(1, "ZZZZZ", [] { listen_satz.set_grund("6"); });
    schreibe_testzeile(2, "ZZZZZ", [] { listen_satz.set_schrift("3"); });
    Antworten a;
    a.dann([](QDialog* d) {
        Tbtabfrm* f = als_tabelle(d);
        EXPECT_TRUE(f->tab->selectionModel()->isRowSelected(0, {}));
        EXPECT_TRUE(nahe(hintergrund(bild(f, 1)), QColor(255, 255, 0)));
        EXPECT_TRUE(nahe(hintergrund(bild(f, 2)), Qt::white));
        EXPECT_GT(pixel_in(bild(f, 2), QColor(255, 0, 0)), 5);
        f->close();
    });
    zeig_tabelle(0, false, false, true, false);
}

// ---------------------------------------------------------------- fatal read errors

namespace {

// In the child: the table gets aktion, every other window reports itself on stderr.
void tabelle_und_meldungen(std::function<void(Tbtabfrm*)> aktion) {
    setze_antworter([aktion](QDialog* d) {
        if (auto* f = qobject_cast<Tbtabfrm*>(d)) {
            aktion(f);
            return;
        }
        auto* text = d->findChild<QLabel*>(QStringLiteral("Label1"));
        std::fprintf(stderr, "[%s] %s\n", d->windowTitle().toUtf8().constData(),
                     text != nullptr ? text->text().toUtf8().constData() : "");
        d->done(QDialog::Rejected);
    });
}

}  // namespace

using TabelleDeathTest = Tabelle;

TEST_F(TabelleDeathTest, AFailingReadEndsWithTheReportOfItsPlace) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Without the text database no text lookup touches a file between the counted operations.
    textdb_zuruecksetzen();
    using platform::seams::Op;
    struct Fall {
        Op art;
        int nummer;  // counted from the showing
        bool im_fenster;
        int taste;  // 0: just paint, 1: double-click, 2: Enter
        const char* meldung;
    } faelle[] = {
        {Op::kSeek, 1, false, 0, " 103:162"}, {Op::kRead, 2, false, 0, " 104:162"},
        {Op::kSeek, 2, false, 0, " 101:162"}, {Op::kRead, 4, false, 0, " 102:162"},
        {Op::kSeek, 1, true, 1, " 105:162"},  {Op::kRead, 1, true, 1, " 106:162"},
        {Op::kSeek, 1, true, 2, " 107:162"},  {Op::kRead, 1, true, 2, " 108:162"},
    };
    for (const auto& fall : faelle) {
        EXPECT_EXIT(
            {
                baue_liste(3);
                tabelle_und_meldungen([fall](Tbtabfrm* f) {
                    // Should the failure not come, the child does not wait for ever.
                    QTimer::singleShot(5000, f, [f] { f->close(); });
                    if (!fall.im_fenster) {
                        f->grab();
                        return;
                    }
                    gezeichnet(f);
                    platform::seams::inject_fault(fall.art, fall.nummer, 162);
                    // Sent directly, so that no paint reads in between.
                    if (fall.taste == 1) {
                        const QPointF p = f->tab->visualRect(zelle(f, 2)).center();
                        QMouseEvent doppel(QEvent::MouseButtonDblClick, p,
                                           f->tab->viewport()->mapToGlobal(p), Qt::LeftButton,
                                           Qt::LeftButton, Qt::NoModifier);
                        QApplication::sendEvent(f->tab->viewport(), &doppel);
                    } else {
                        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                        QApplication::sendEvent(f->tab, &enter);
                    }
                });
                if (!fall.im_fenster) platform::seams::inject_fault(fall.art, fall.nummer, 162);
                zeig_tabelle(0, true, false, false, false);
                std::fprintf(stderr, "returned\n");
            },
            ::testing::ExitedWithCode(0), fall.meldung)
            << fall.meldung;
    }
}

// (focused control, keys) -> what happens, with the newest of five backups highlighted as
// the restore selection has it: the grid gives Tab to the buttons and has no search by
// typed text, so no key but Enter and the arrows touches the highlighted line.
TEST_F(Tabelle, KeysByFocusedControl) {
    using testing_felmor::namen;
    const QKeyCombination enter(Qt::Key_Return), tab(Qt::Key_Tab), leer(Qt::Key_Space),
        rueck(Qt::ShiftModifier, Qt::Key_Backtab), esc(Qt::Key_Escape);
    struct Fall {
        const char* was;
        const char* fokus;
        std::vector<QKeyCombination> tasten;  // none: the title bar's close box
        std::vector<std::string> gedrueckt;
        bool offen;
        int zeile;  // highlighted line afterwards
        int taste;
        std::string fokus_danach = {};
        std::vector<std::string> darueber = {};
    };
    // clang-format off
    const Fall faelle[] = {
        {"Enter on the grid picks the highlighted line", "tab", {enter}, {}, false, 5, 13},
        {"Tab leaves the grid for Beenden", "tab", {tab}, {}, true, 5, 27, "button_ende"},
        {"Shift+Tab leaves the grid for Hilfe", "tab", {rueck}, {}, true, 5, 27, "button_hilfe"},
        {"Tab and Enter press Beenden", "tab", {tab, enter}, {"button_ende"}, false, 5, 27},
        {"the space bar does nothing in the grid", "tab", {leer}, {}, true, 5, 27, "tab"},
        {"nor do letters and digits", "tab", {Qt::Key_Z, Qt::Key_1, Qt::Key_A}, {}, true, 5, 27, "tab"},
        {"the arrow keys move the highlight", "tab", {Qt::Key_Up, Qt::Key_Up}, {}, true, 3, 27, "tab"},
        {"Esc has no binding", "tab", {esc}, {}, true, 5, 27, "tab"},
        {"Enter on Beenden", "button_ende", {enter}, {"button_ende"}, false, 5, 27},
        {"the space bar on Beenden", "button_ende", {leer}, {"button_ende"}, false, 5, 27},
        {"Tab from Beenden passes the disabled Drucken", "button_ende", {tab}, {}, true, 5, 27, "button_hilfe"},
        {"Tab from Hilfe comes back to the grid", "button_hilfe", {tab}, {}, true, 5, 27, "tab"},
        {"Enter on Hilfe opens the help", "button_hilfe", {enter}, {"button_hilfe"}, true, 5, 27,
         "button_hilfe", {"felmor::Thilfefrm"}},
        {"on Beenden the plain letter of Hilfe presses it", "button_ende", {Qt::Key_H}, {"button_hilfe"}, true, 5, 27,
         "button_ende", {"felmor::Thilfefrm"}},
        {"on Hilfe the plain letter of Beenden (Schließen) presses it", "button_hilfe", {Qt::Key_S}, {"button_ende"}, false, 5, 27},
        {"in the grid the letter of Beenden does nothing", "tab", {Qt::Key_S}, {}, true, 5, 27, "tab"},
        {"the close box leaves without a pick", "", {}, {}, false, 5, 27},
    };
    // clang-format on
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        testing_felmor::baue_liste(5);
        listen_koepfe[1].auswahl_zeile = 5;
        testing_felmor::Tastenwirkung w;
        int zeile = 0;
        Antworten a;
        a.dann([&](QDialog* d) {
            Tbtabfrm* f = als_tabelle(d);
            gezeichnet(f);
            w = fall.tasten.empty() ? testing_felmor::schliessfeld(d)
                                    : testing_felmor::druecke_tasten(d, fall.fokus, fall.tasten);
            const QModelIndexList zeilen = f->tab->selectionModel()->selectedRows();
            EXPECT_EQ(zeilen.size(), 1);
            zeile = zeilen.empty() ? 0 : zeilen.front().row() + 1;
            EXPECT_EQ(f->aktuelle_zeile(), zeile);
            if (w.offen) f->button_ende->click();
        });
        zeig_tabelle(0, true, false, false, false);
        EXPECT_EQ(namen(w.gedrueckt), namen(fall.gedrueckt));
        EXPECT_EQ(w.offen, fall.offen);
        EXPECT_EQ(zeile, fall.zeile);
        EXPECT_EQ(taste, fall.taste);
        EXPECT_EQ(tab_gewaehlt, fall.taste == 13);
        if (fall.taste == 13) {
            EXPECT_EQ(listen_koepfe[1].auswahl_zeile, fall.zeile);
        }
        if (!fall.fokus_danach.empty()) {
            EXPECT_EQ(w.fokus, fall.fokus_danach);
        }
        EXPECT_EQ(namen(w.darueber), namen(fall.darueber));
        schliesse_liste();
    }
}
