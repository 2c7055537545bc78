#include "table/masse.h"

#include <algorithm>

#include "table/gitter.h"

namespace felmor {

TabellenMasse berechne_masse(int arbeit_breite, int arbeit_hoehe, const ListenKopf& kopf,
                             Rahmen rahmen) {
    TabellenMasse m;
    m.rahmen = rahmen;
    const int zeilen = kopf.zeilen;
    const int zeilen_anzahl = zeilen + 1;  // grid rows with the header
    const int spalten = std::clamp<int>(kopf.spalten, 1, kMaxStopps);

    // Rows that fit on the screen, at most the rows there are; the height follows from them.
    m.max_zeilen = std::max(0, (arbeit_hoehe - 100) / kZeilenRaster);
    if (zeilen_anzahl < m.max_zeilen) m.max_zeilen = zeilen_anzahl;
    m.fenster_hoehe = m.max_zeilen * kZeilenRaster + 100;
    if (m.max_zeilen < 5) m.fenster_hoehe += 100;

    int s = 0;
    for (int j = 0; j < spalten; ++j) s += kopf.breiten[j] * 8 + 4;
    m.fenster_breite = s > 770 ? arbeit_breite : kInnenBreite + rahmen.breite;
    // Never wider than the work area (a small screen, a large scale factor): the grid scrolls.
    if (arbeit_breite > 0) m.fenster_breite = std::min(m.fenster_breite, arbeit_breite);

    s += 20;
    if (s < m.fenster_breite - 20) {
        m.gitter_breite = s;
    } else {
        m.gitter_breite = m.fenster_breite - 20;
        m.rollbalken_waagrecht = true;
    }

    if (zeilen < m.max_zeilen) {
        m.gitter_hoehe = m.max_zeilen * kZeilenRaster + 4;
        if (s > m.fenster_breite - 20)
            m.gitter_hoehe += kZeilenRaster;  // room for the horizontal bar
        else
            m.gitter_breite -= 20;
    } else {
        m.rollbalken_waagrecht = false;
        m.rollbalken_senkrecht = true;
        m.gitter_hoehe = m.max_zeilen * kZeilenRaster + 4;
    }

    m.gitter_links = 2;
    if (s > m.gitter_breite && zeilen_anzahl > m.max_zeilen) {
        m.rollbalken_waagrecht = m.rollbalken_senkrecht = true;
        m.gitter_hoehe = m.max_zeilen * kZeilenRaster - kZeilenRaster;
    } else if (m.fenster_breite < 800) {
        m.gitter_links = (m.fenster_breite - m.gitter_breite) / 2;
    }

    if (m.gitter_breite > 810) {
        const int d = m.gitter_links + 20;
        m.knoepfe.mail = m.gitter_links + 36;
        m.knoepfe.ende += d;
        m.knoepfe.druck += d;
        m.knoepfe.hilfe += d;
        m.knoepfe.db += d;
    }

    // A window narrower than its row of buttons (Beenden, Drucken, Hilfe) draws them closer
    // together, so that the last of them stays inside.
    const int innen_breite = m.fenster_breite - rahmen.breite;
    if (const int rechts = Knopfplaetze{}.hilfe + kKnopfBreite + 8; innen_breite < rechts) {
        const double f = std::max(0.0, static_cast<double>(innen_breite - kKnopfBreite - 8) /
                                           Knopfplaetze{}.hilfe);
        for (int* x : {&m.knoepfe.mail, &m.knoepfe.ende, &m.knoepfe.druck, &m.knoepfe.hilfe,
                       &m.knoepfe.db, &m.knoepfe.extra})
            *x = static_cast<int>(*x * f);
    }

    // Never higher than the work area either: the grid keeps below the buttons what room is
    // left and scrolls.
    if (arbeit_hoehe > 0 && m.fenster_hoehe > arbeit_hoehe) {
        m.fenster_hoehe = arbeit_hoehe;
        const int platz = std::max(kZeilenRaster, m.fenster_hoehe - rahmen.hoehe - kGitterOben - 4);
        if (m.gitter_hoehe > platz) {
            m.gitter_hoehe = platz;
            m.rollbalken_senkrecht = true;
        }
    }

    // A preset line outside the list selects the nearest line there is.
    m.auswahl = vorgewaehlte_zeile(kopf);
    if (zeilen_anzahl > m.max_zeilen)
        m.oberste_zeile =
            m.auswahl + m.max_zeilen > zeilen_anzahl ? zeilen_anzahl - m.max_zeilen + 2 : m.auswahl;

    const int rechts = std::max(m.gitter_links + m.gitter_breite, m.knoepfe.db + 153);
    if (rechts + 32 < m.fenster_breite) m.fenster_breite = rechts + 32;
    return m;
}

int breite_nach_erstem_zeichnen(const TabellenMasse& m, int gitter_breite, int rechter_rand,
                                int zeilen_anzahl) {
    if (gitter_breite >= 779) return gitter_breite;
    int b = rechter_rand;
    if (zeilen_anzahl > m.max_zeilen) b += 20;
    // Within the window, whose work area may be narrower than the columns.
    return std::min(b,
                    std::max(gitter_breite, m.fenster_breite - m.rahmen.breite - m.gitter_links - 2));
}

}  // namespace felmor
