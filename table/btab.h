// The table window: the list of the current level in a grid under a fixed header row, with
// the buttons to close, print, get help and hand the data on.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/fenster.h"
#include "runtime/oberflaeche.h"
#include "table/masse.h"
#include "table/tabelle.h"

class QEvent;
class QKeyEvent;
class QPainter;
class QPushButton;
class QRect;
class QTableView;
namespace Ui {
class Tbtabfrm;
}

namespace felmor {

class TabellenModell;

class Tbtabfrm : public Fenster {
    Q_OBJECT
public:
    // Builds the window for the list of the current level with the viewer options in force.
    explicit Tbtabfrm(const Tabellenbild& tabelle = aktuelle_tabelle());
    ~Tbtabfrm() override;

    QTableView* tab;
    QPushButton* button_ende;
    QPushButton* button_druck;
    QPushButton* button_hilfe;
    QPushButton* button_db;
    QPushButton* button_mail;
    QPushButton* button_extra;

    std::uint16_t max_zeilen = 0;
    // How the window was closed: Beenden, the extra button, or a line picked.
    Tabellenantwort ergebnis;
    bool erstes_zeichnen = false;

    void FormActivate() override;
    void button_endeClick();
    void button_druckClick();
    void button_hilfeClick();
    void button_dbClick();
    void button_mailClick();
    void button_extraClick();
    void tabDblClick();
    // Paints one cell: row 0 is the header, row i the list's line i.
    void tabDrawCell(QPainter* p, const QRect& rect, int zeile, int spalte, bool ausgewaehlt,
                     bool fokussiert);

    // The sizes the window was built with.
    const TabellenMasse& masse() const { return masse_; }
    // The grid row shown first below the header, and the current row.
    int oberste_zeile() const;
    int aktuelle_zeile() const;

protected:
    bool eventFilter(QObject* objekt, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // Closing by the title bar leaves without a pick, as Beenden does.
    void schliessfeld() override { button_endeClick(); }

private:
    void FormKeyDown(QKeyEvent* e);
    void FormKeyPress(QKeyEvent* e);
    bool lies_zum_zeichnen(int zeile);
    bool pruef_beim_zeichnen(std::int32_t ort);
    void gewaehlt(int zeile, bool doppelklick);
    // Pick mode: the current line highlighted, alone.
    void halte_auswahl();

    std::unique_ptr<Ui::Tbtabfrm> ui_;
    TabellenModell* modell_ = nullptr;
    TabellenMasse masse_;
    bool lesefehler_ = false;
    bool oben_gesetzt_ = false;
};

}  // namespace felmor
