// Columns, tabs, cell texts and the sizes of the table window: plain computations.
#include <gtest/gtest.h>

#include "table/masse.h"
#include "table/spalten.h"

using namespace felmor;

namespace {

Stopps stopps_aus(std::initializer_list<int> werte) {
    Stopps s{};
    int i = 0;
    for (int w : werte) s[i++] = static_cast<std::uint8_t>(w);
    return s;
}

std::vector<int> breiten_von(const Spalten& s) {
    return std::vector<int>(s.breiten.begin(), s.breiten.begin() + s.anzahl);
}

}  // namespace

TEST(Spalten, WidthsFromTheStops) {
    Stopps alle22{};
    for (int i = 0; i < 22; ++i) alle22[i] = static_cast<std::uint8_t>(5 * (i + 1));
    struct Fall {
        const char* name;
        int zeilen_breite;
        Stopps stopps;
        std::vector<int> breiten;
    } faelle[] = {
        {"no stops: one column of the line width", 50, {}, {50}},
        {"stops 9 and 20", 50, stopps_aus({9, 20}), {8, 10, 30}},
        // 22 stops: the line width plays no part.
        {"22 stops", 50, alle22, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                  4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
        {"stop 1 leaves the first column empty", 30, stopps_aus({1}), {0, 29}},
        {"line width 0", 0, {}, {0}},
        {"line width past the text counts as 164", 200, stopps_aus({100}), {99, 64}},
        {"a stop at 164", 200, stopps_aus({164}), {163, 0}},
        // Faulty stops: the columns around them get no width, none wraps around.
        {"decreasing stop", 50, stopps_aus({20, 9, 30}), {19, 0, 20, 20}},
        {"repeated stop", 50, stopps_aus({20, 20}), {19, 0, 30}},
        {"stop past the text", 50, stopps_aus({10, 170}), {9, 0, 0}},
        {"stop past the line width", 50, stopps_aus({60}), {59, 0}},
    };
    for (const auto& f : faelle) {
        const Spalten s = berechne_spalten(static_cast<std::uint8_t>(f.zeilen_breite), f.stopps);
        EXPECT_EQ(breiten_von(s), f.breiten) << f.name;
    }
}

TEST(Spalten, FreshLineHasSeparatorsAtTheStops) {
    EXPECT_EQ(leere_zeile({}), std::string(162, ' '));

    const std::string z = leere_zeile(stopps_aus({9, 20}));
    ASSERT_EQ(z.size(), 162u);
    for (std::size_t i = 0; i < z.size(); ++i) {
        const bool stopp = i + 1 == 9 || i + 1 == 20;
        EXPECT_EQ(z[i], stopp ? kTrenner : ' ') << "position " << i + 1;
    }
    // Stops past the 162 characters, and those after the first 0, leave the line alone.
    EXPECT_EQ(leere_zeile(stopps_aus({163, 164})), std::string(162, ' '));
    EXPECT_EQ(leere_zeile(stopps_aus({0, 5})), std::string(162, ' '));
}

TEST(Spalten, TabsGoToTheNextStopOfEight) {
    struct Fall {
        std::string ein, aus;
    } faelle[] = {
        {"\tx", std::string(8, ' ') + "x"},
        {"1234567\tx", "1234567 x"},  // a tab at position 8 becomes one blank
        {"12345678\tx", "12345678" + std::string(8, ' ') + "x"},
        {"ab\tc\td", "ab      c       d"},
        {"\t\t", std::string(16, ' ')},
        {"ohne", "ohne"},
        {"", ""},
    };
    for (const auto& f : faelle) EXPECT_EQ(expandiere_tabs(f.ein), f.aus) << f.ein;
    EXPECT_EQ(expandiere_tabs(std::string(30, '\t')).size(), 164u);
}

TEST(Spalten, SetTextOverwritesInPlace) {
    const std::string frisch(162, ' ');
    std::string z = ueberschreibe(frisch, 10, "abc");
    EXPECT_EQ(z, std::string(9, ' ') + "abc" + std::string(150, ' '));

    // What follows keeps its place.
    z = ueberschreibe("0123456789", 3, "xy");
    EXPECT_EQ(z, "01xy456789");
    // Tabs are expanded before writing.
    EXPECT_EQ(ueberschreibe(std::string(20, '.'), 1, "a\tb"), "a       b" + std::string(11, '.'));
    // Cut at 164.
    EXPECT_EQ(ueberschreibe(frisch, 160, "123456789"), std::string(159, ' ') + "12345");
    // From 163 or 164 the text lands directly after the 162 characters.
    EXPECT_EQ(ueberschreibe(frisch, 163, "ab"), frisch + "ab");
    EXPECT_EQ(ueberschreibe(frisch, 164, "ab"), frisch + "ab");
    // Position 0 writes from the start.
    EXPECT_EQ(ueberschreibe("0123", 0, "x"), "x123");
}

TEST(Spalten, CellTexts) {
    ListenKopf k;
    k.stopps = stopps_aus({9, 20});
    const Spalten s = berechne_spalten(50, k.stopps);
    k.spalten = s.anzahl;
    k.breiten = s.breiten;

    std::string z = ueberschreibe(leere_zeile(k.stopps), 1, "Konto");
    z = ueberschreibe(z, 10, "Name~");
    z = ueberschreibe(z, 21, "Betrag ~x~");
    const std::string anzeige = zeile_anzeige(z, false);
    EXPECT_EQ(anzeige.find(kTrenner), std::string::npos);
    const auto c = zellen(anzeige, "   12", k);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0], "   12Konto   ");
    EXPECT_EQ(c[1], "Name      ");  // the first "~" of the line is a blank
    EXPECT_EQ(c[2], "Betrag ~x~" + std::string(20, ' '));
    // tilde_lassen keeps it.
    EXPECT_EQ(zellen(zeile_anzeige(z, true), "   12", k)[1], "Name~     ");

    // The header loses its first "~" and its first separator only.
    EXPECT_EQ(kopf_anzeige("a~b~c\xB3"
                           "d\xB3"),
              "a b~c d\xB3");
    // A short text gives short or empty cells.
    const auto kurz = zellen("abc", "     ", k);
    EXPECT_EQ(kurz[0], "     abc");
    EXPECT_EQ(kurz[1], "");
    EXPECT_EQ(kurz[2], "");
}

// ---------------------------------------------------------------- sizes of the window

namespace {

// Work area of a 1280 x 1024 screen with a taskbar: 42 rows of 21 pixels fit.
constexpr int kArbeitB = 1280, kArbeitH = 984;
// A window manager's frame; the designed window is as wide as its client area and that frame.
constexpr Rahmen kRahmen{6, 25};
constexpr int kFensterBreite = kInnenBreite + kRahmen.breite;

ListenKopf kopf_mit(int zeilen, std::initializer_list<int> breiten, int auswahl = 1) {
    ListenKopf k;
    k.zeilen = static_cast<std::uint16_t>(zeilen);
    k.auswahl_zeile = static_cast<std::uint16_t>(auswahl);
    int j = 0;
    for (int b : breiten) k.breiten[j++] = static_cast<std::uint8_t>(b);
    k.spalten = static_cast<std::uint8_t>(j);
    return k;
}

}  // namespace

// The window's sizes are outer sizes: its designed client area and the frame around it.
TEST(Masse, TheWindowsSizesAreOuterSizes) {
    for (const Rahmen r : {Rahmen{0, 0}, Rahmen{2, 21}, Rahmen{6, 25}}) {
        SCOPED_TRACE(std::to_string(r.breite) + "x" + std::to_string(r.hoehe));
        const TabellenMasse m = berechne_masse(kArbeitB, kArbeitH, kopf_mit(3, {50}), r);
        EXPECT_EQ(m.fenster_breite, kInnenBreite + r.breite);
        EXPECT_EQ(m.fenster_hoehe, 4 * 21 + 200);
        EXPECT_EQ(m.gitter_links, (kInnenBreite + r.breite - 404) / 2);
    }
}

TEST(Masse, FewLinesGetAHundredPixelsMore) {
    // The restore selection: one column of width 50, three backups.
    const TabellenMasse m = berechne_masse(kArbeitB, kArbeitH, kopf_mit(3, {50}), kRahmen);
    EXPECT_EQ(m.max_zeilen, 4);
    EXPECT_EQ(m.fenster_hoehe, 4 * 21 + 100 + 100);
    EXPECT_EQ(m.fenster_breite, kFensterBreite);  // the designed width; button_db counts
    EXPECT_EQ(m.gitter_breite, 404);
    EXPECT_EQ(m.gitter_hoehe, 4 * 21 + 4);
    EXPECT_EQ(m.gitter_links, (kFensterBreite - 404) / 2);
    EXPECT_FALSE(m.rollbalken_waagrecht);
    EXPECT_FALSE(m.rollbalken_senkrecht);
    EXPECT_EQ(m.knoepfe.ende, 176);
    EXPECT_EQ(m.knoepfe.db, 632);

    // Four lines: five rows, no extra room.
    EXPECT_EQ(berechne_masse(kArbeitB, kArbeitH, kopf_mit(4, {50}), kRahmen).fenster_hoehe, 5 * 21 + 100);
}

TEST(Masse, LinesThatFit) {
    const TabellenMasse m = berechne_masse(kArbeitB, kArbeitH, kopf_mit(20, {50}, 7), kRahmen);
    EXPECT_EQ(m.max_zeilen, 21);
    EXPECT_EQ(m.fenster_hoehe, 21 * 21 + 100);
    EXPECT_EQ(m.gitter_hoehe, 21 * 21 + 4);
    EXPECT_FALSE(m.rollbalken_senkrecht);
    EXPECT_EQ(m.auswahl, 7);
    EXPECT_EQ(m.oberste_zeile, 1);
}

TEST(Masse, MoreLinesThanFit) {
    TabellenMasse m = berechne_masse(kArbeitB, kArbeitH, kopf_mit(100, {50}, 99), kRahmen);
    EXPECT_EQ(m.max_zeilen, 42);
    EXPECT_EQ(m.fenster_hoehe, 42 * 21 + 100);
    EXPECT_TRUE(m.rollbalken_senkrecht);
    EXPECT_FALSE(m.rollbalken_waagrecht);
    EXPECT_EQ(m.gitter_hoehe, 42 * 21 + 4);
    EXPECT_EQ(m.gitter_breite, 424);  // room for the vertical bar
    // A line near the end: the top row is the row count less max_zeilen plus 2.
    EXPECT_EQ(m.oberste_zeile, 101 - 42 + 2);
    EXPECT_EQ(m.auswahl, 99);

    m = berechne_masse(kArbeitB, kArbeitH, kopf_mit(100, {50}, 10), kRahmen);
    EXPECT_EQ(m.oberste_zeile, 10);
    // A preset past the list selects its last line.
    m = berechne_masse(kArbeitB, kArbeitH, kopf_mit(100, {50}, 500), kRahmen);
    EXPECT_EQ(m.auswahl, 100);
    m = berechne_masse(kArbeitB, kArbeitH, kopf_mit(100, {50}, 0), kRahmen);
    EXPECT_EQ(m.auswahl, 1);
}

TEST(Masse, WideColumnsTakeTheWorkAreaAndMoveTheButtons) {
    // 972 pixels of columns: the work-area width, then narrowed to the grid.
    TabellenMasse m = berechne_masse(kArbeitB, kArbeitH, kopf_mit(3, {40, 40, 40}), kRahmen);
    EXPECT_EQ(m.gitter_breite, 972);
    EXPECT_EQ(m.gitter_links, 2);
    EXPECT_EQ(m.knoepfe.mail, 38);
    EXPECT_EQ(m.knoepfe.ende, 176 + 22);
    EXPECT_EQ(m.knoepfe.druck, 328 + 22);
    EXPECT_EQ(m.knoepfe.hilfe, 480 + 22);
    EXPECT_EQ(m.knoepfe.db, 632 + 22);
    EXPECT_EQ(m.knoepfe.extra, 648);
    EXPECT_EQ(m.fenster_breite, 2 + 972 + 32);

    // Wider than the screen: the work-area width, a horizontal bar and 21 pixels for it.
    m = berechne_masse(kArbeitB, kArbeitH, kopf_mit(3, {100, 63}), kRahmen);
    EXPECT_EQ(m.fenster_breite, kArbeitB);
    EXPECT_EQ(m.gitter_breite, kArbeitB - 20);
    EXPECT_TRUE(m.rollbalken_waagrecht);
    EXPECT_EQ(m.gitter_hoehe, 4 * 21 + 4 + 21);

    // And with more lines than fit: both bars.
    m = berechne_masse(kArbeitB, kArbeitH, kopf_mit(100, {100, 63}), kRahmen);
    EXPECT_TRUE(m.rollbalken_waagrecht);
    EXPECT_TRUE(m.rollbalken_senkrecht);
    EXPECT_EQ(m.gitter_hoehe, 42 * 21 - 21);
    EXPECT_EQ(m.gitter_links, 2);
}

TEST(Masse, FirstPaintFitsTheGridToItsColumns) {
    const TabellenMasse fit = berechne_masse(kArbeitB, kArbeitH, kopf_mit(3, {50}), kRahmen);
    EXPECT_EQ(breite_nach_erstem_zeichnen(fit, 404, 408, 4), 408);
    const TabellenMasse lang = berechne_masse(kArbeitB, kArbeitH, kopf_mit(100, {50}), kRahmen);
    EXPECT_EQ(breite_nach_erstem_zeichnen(lang, 424, 408, 101), 428);
    // A grid of 779 pixels or more keeps its width.
    EXPECT_EQ(breite_nach_erstem_zeichnen(lang, 1260, 900, 101), 1260);
}

// A small work area (a large scale factor: 1280 x 1024 at 2 is 640 x 512): the window stays
// inside it, the grid inside the window and scrolling where its rows or columns do not fit,
// and the buttons Beenden, Drucken and Hilfe inside the window, apart.
TEST(Masse, ASmallWorkAreaIsNeverExceeded) {
    struct Arbeit {
        int b, h;
    };
    struct Liste {
        const char* was;
        ListenKopf kopf;
    };
    const Liste listen[] = {{"four backups", kopf_mit(4, {50}, 4)},
                            {"a hundred backups", kopf_mit(100, {50}, 100)},
                            {"wide columns", kopf_mit(3, {100, 63})},
                            {"wide and long", kopf_mit(100, {100, 63})}};
    for (const Arbeit a : {Arbeit{640, 512}, Arbeit{640, 480}, Arbeit{512, 384}, Arbeit{800, 200}}) {
        for (const Liste& l : listen) {
            SCOPED_TRACE(std::to_string(a.b) + "x" + std::to_string(a.h) + " " + l.was);
            const TabellenMasse m = berechne_masse(a.b, a.h, l.kopf, kRahmen);
            EXPECT_LE(m.fenster_breite, a.b);
            EXPECT_LE(m.fenster_hoehe, a.h);
            const int innen_b = m.fenster_breite - kRahmen.breite;
            const int innen_h = m.fenster_hoehe - kRahmen.hoehe;
            EXPECT_GE(m.gitter_links, 0);
            EXPECT_LE(m.gitter_links + m.gitter_breite, innen_b);
            EXPECT_LE(kGitterOben + m.gitter_hoehe, innen_h);
            EXPECT_GT(m.gitter_hoehe, 0);
            const int zeilen_platz = (m.gitter_hoehe - 4) / kZeilenRaster;
            if (l.kopf.zeilen + 1 > zeilen_platz) {
                EXPECT_TRUE(m.rollbalken_senkrecht);
            }
            if (l.kopf.breiten[0] == 100) {
                EXPECT_TRUE(m.rollbalken_waagrecht);
            }
            EXPECT_LE(m.knoepfe.hilfe + kKnopfBreite, innen_b);
            EXPECT_LE(m.knoepfe.ende + kKnopfBreite, m.knoepfe.druck);
            EXPECT_LE(m.knoepfe.druck + kKnopfBreite, m.knoepfe.hilfe);
            // The grid's width after its first paint stays inside as well.
            EXPECT_LE(m.gitter_links + breite_nach_erstem_zeichnen(m, m.gitter_breite,
                                                                   m.gitter_breite + 30,
                                                                   l.kopf.zeilen + 1),
                      innen_b);
        }
    }
    // Where the designed window fits, nothing of it changes.
    const TabellenMasse gross = berechne_masse(kArbeitB, kArbeitH, kopf_mit(3, {50}), kRahmen);
    EXPECT_EQ(gross.fenster_breite, kFensterBreite);
    EXPECT_EQ(gross.knoepfe.ende, 176);
}
