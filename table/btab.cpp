#include "table/btab.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <span>
#include <vector>

#include "platform/file.h"
#include "runtime/fensteroberflaeche.h"
#include "runtime/helfer.h"
#include "runtime/ioerr.h"
#include "runtime/massstab.h"
#include "runtime/meldung.h"
#include "runtime/zugang.h"
#include "runtime/zustand.h"
#include "table/gitter.h"
#include "table/spalten.h"
#include "table/tabelle.h"
#include "ui_btab.h"

namespace felmor {

namespace {

constexpr std::int32_t kOrtZeichnenSuchen = 101, kOrtZeichnenLesen = 102;
constexpr int kRand = 2;  // the grid's sunken border on each side

// The colour codes of a line's record: the font colours and the backgrounds they set.
struct Farbcode {
    char code;
    QRgb rgb;
};
constexpr Farbcode kSchriftfarben[] = {
    {'1', qRgb(0, 0, 0)},       {'2', qRgb(0, 0, 128)}, {'3', qRgb(255, 0, 0)},
    {'5', qRgb(255, 255, 255)}, {'8', qRgb(128, 0, 0)}, {'9', qRgb(0, 128, 0)},
};
constexpr Farbcode kGrundfarben[] = {
    {'1', qRgb(0, 0, 0)},     {'3', qRgb(255, 0, 0)},     {'4', qRgb(255, 255, 255)},
    {'6', qRgb(255, 255, 0)}, {'7', qRgb(166, 202, 240)}, {'9', qRgb(0, 128, 0)},
};

// A code without an entry in the table leaves the colour as it is.
void nimm_farbe(std::span<const Farbcode> tabelle, const std::string& code, QColor& farbe) {
    if (code.size() != 1) return;
    for (const Farbcode& f : tabelle)
        if (f.code == code[0]) farbe = QColor::fromRgb(f.rgb);
}

// A key that types: the space bar, or text without Ctrl, Alt or Meta.
bool tippt(const QKeyEvent* k) {
    if (k->key() == Qt::Key_Space) return true;
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    return !k->text().isEmpty() && k->text().at(0).isPrint();
}

// The header row: the grid's fixed row, painted by the window like every other cell.
class Kopfzeile : public QHeaderView {
public:
    Kopfzeile(Tbtabfrm* fenster, int hoehe)
        : QHeaderView(Qt::Horizontal, fenster), fenster_(fenster), hoehe_(hoehe) {}
    QSize sizeHint() const override { return {QHeaderView::sizeHint().width(), hoehe_}; }

protected:
    void paintSection(QPainter* p, const QRect& rect, int spalte) const override {
        p->save();
        fenster_->tabDrawCell(p, rect, 0, spalte, false, false);
        p->restore();
    }

private:
    Tbtabfrm* fenster_;
    int hoehe_;
};

class Zellmaler : public QStyledItemDelegate {
public:
    explicit Zellmaler(Tbtabfrm* fenster) : QStyledItemDelegate(fenster), fenster_(fenster) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        p->save();
        fenster_->tabDrawCell(p, option.rect, index.row() + 1, index.column(),
                              option.state & QStyle::State_Selected,
                              option.state & QStyle::State_HasFocus);
        p->restore();
    }

private:
    Tbtabfrm* fenster_;
};

}  // namespace

// The cell texts of the grid: row 0 is the header, row i the line i.
class TabellenModell : public QAbstractTableModel {
public:
    TabellenModell(int zeilen, int spalten, QObject* eltern)
        : QAbstractTableModel(eltern),
          zeilen_(zeilen),
          spalten_(spalten),
          zellen_(static_cast<std::size_t>(zeilen + 1) * spalten) {}

    int rowCount(const QModelIndex& eltern = {}) const override {
        return eltern.isValid() ? 0 : zeilen_;
    }
    int columnCount(const QModelIndex& eltern = {}) const override {
        return eltern.isValid() ? 0 : spalten_;
    }
    QVariant data(const QModelIndex& index, int rolle) const override {
        if (!index.isValid()) return {};
        return rolle_von(index.row() + 1, index.column(), rolle);
    }
    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle) const override {
        if (richtung != Qt::Horizontal) return {};
        return rolle_von(0, abschnitt, rolle);
    }

    const QString& zelle(int zeile, int spalte) const {
        return zellen_[static_cast<std::size_t>(zeile) * spalten_ + spalte];
    }
    // What a cell shows: in column 0 the text after the line number, which is never drawn.
    QString sichtbar(int zeile, int spalte) const {
        return spalte == 0 ? zelle(zeile, spalte).mid(5) : zelle(zeile, spalte);
    }
    // The header row as a screen reader names the grid: its cells as they are shown.
    QString kopf() const {
        QStringList teile;
        for (int j = 0; j < spalten_; ++j) teile.append(sichtbar(0, j));
        return teile.join(QLatin1Char(' ')).simplified();
    }
    void setze_zeile(int zeile, const std::vector<std::string>& texte) {
        for (int j = 0; j < spalten_ && j < static_cast<int>(texte.size()); ++j)
            zellen_[static_cast<std::size_t>(zeile) * spalten_ + j] = qs(texte[j]);
    }

private:
    // A screen reader reads a cell as it is shown, without the blanks that fill it.
    QVariant rolle_von(int zeile, int spalte, int rolle) const {
        if (rolle == Qt::DisplayRole) return zelle(zeile, spalte);
        if (rolle != Qt::AccessibleTextRole) return {};
        QString text = sichtbar(zeile, spalte);
        while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
        return text;
    }

    int zeilen_, spalten_;
    std::vector<QString> zellen_;
};

Tbtabfrm::Tbtabfrm(const Tabellenbild& tabelle) : ui_(std::make_unique<Ui::Tbtabfrm>()) {
    ui_->setupUi(this);
    setze_pixelschriften(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    tab = ui_->tab;
    button_ende = ui_->button_ende;
    button_druck = ui_->button_druck;
    button_hilfe = ui_->button_hilfe;
    button_db = ui_->button_db;
    button_mail = ui_->button_mail;
    button_extra = ui_->button_extra;

    // A missing picture leaves the button without one.
    const QPixmap ende(QStringLiteral(":/bilder/ende.png"));
    if (!ende.isNull()) button_ende->setIcon(ende);
    const QPixmap druck(QStringLiteral(":/bilder/druck.png"));
    if (!druck.isNull()) button_druck->setIcon(druck);
    button_hilfe->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    connect(button_ende, &QPushButton::clicked, this, &Tbtabfrm::button_endeClick);
    connect(button_druck, &QPushButton::clicked, this, &Tbtabfrm::button_druckClick);
    connect(button_hilfe, &QPushButton::clicked, this, &Tbtabfrm::button_hilfeClick);
    connect(button_db, &QPushButton::clicked, this, &Tbtabfrm::button_dbClick);
    connect(button_mail, &QPushButton::clicked, this, &Tbtabfrm::button_mailClick);
    connect(button_extra, &QPushButton::clicked, this, &Tbtabfrm::button_extraClick);

    const ListenKopf& kopf = listen_koepfe[listen_ebene];
    const int zeilen = kopf.zeilen;
    const int spalten = std::clamp<int>(kopf.spalten, 1, kMaxStopps);
    QScreen* schirm = screen();
    const QRect arbeit = schirm != nullptr ? schirm->availableGeometry() : QRect(0, 0, 800, 600);
    const QSize rahmen = rahmen_von(this);
    masse_ = berechne_masse(arbeit.width(), arbeit.height(), kopf, {rahmen.width(), rahmen.height()});
    max_zeilen = static_cast<std::uint16_t>(masse_.max_zeilen);

    button_ende->setText(qs(knopf_beschriftung(9604)));
    button_druck->setText(qs(knopf_beschriftung(9510)));
    button_hilfe->setText(qs(knopf_beschriftung(9608)));
    erstes_zeichnen = true;
    setWindowTitle(qs(tabelle.titel));

    button_druck->setEnabled(tab_drucken);
    button_hilfe->setEnabled(hilfe_nr != 0);

    if (tab_extra) {
        button_db->setVisible(false);
        button_extra->setVisible(true);
        button_extra->setText(qs(tab_extra_text));
    } else {
        button_extra->setVisible(false);
        button_db->setVisible(hook_gesetzt(tab_db_proc) && tab_db);
        if (!tab_db_korr) button_db->setText(qs("Daten f\xFCr &Export-DB"));
    }
    button_mail->setVisible(hook_gesetzt(tab_mail_proc));

    // The grid: a fixed header row over one row a line. Rows are 20 pixels and columns their
    // width; each takes a pixel more for its line when grid lines are drawn. (The window's
    // sizes count 21 pixels a row either way.)
    const int linie = tab_gitter ? 1 : 0;
    const int zeilenhoehe = kZeilenHoehe + linie;
    QFont schrift = tab->font();
    schrift.setFixedPitch(true);
    schrift.setStyleHint(QFont::TypeWriter);
    tab->setFont(schrift);
    auto* kopfzeile = new Kopfzeile(this, zeilenhoehe);
    kopfzeile->setFont(schrift);
    tab->setHorizontalHeader(kopfzeile);
    modell_ = new TabellenModell(zeilen, spalten, this);
    tab->setModel(modell_);
    tab->setItemDelegate(new Zellmaler(this));
    kopfzeile->setSectionsClickable(false);
    kopfzeile->setHighlightSections(false);
    kopfzeile->setMinimumSectionSize(1);
    kopfzeile->setSectionResizeMode(QHeaderView::Fixed);
    kopfzeile->setFixedHeight(zeilenhoehe);
    tab->verticalHeader()->setMinimumSectionSize(1);
    tab->verticalHeader()->setDefaultSectionSize(zeilenhoehe);
    tab->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tab->verticalHeader()->hide();
    tab->setShowGrid(tab_gitter);
    tab->setSelectionBehavior(tab_waehlen ? QAbstractItemView::SelectRows
                                          : QAbstractItemView::SelectItems);
    tab->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab and Shift+Tab go on to the next control; the arrow keys move within the table.
    tab->setTabKeyNavigation(false);
    tab->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    tab->setLineWidth(kRand);
    QPalette weiss = tab->palette();
    weiss.setColor(QPalette::Base, Qt::white);
    tab->setPalette(weiss);

    for (int j = 0; j < spalten; ++j) tab->setColumnWidth(j, kopf.breiten[j] * 8 + 4 + linie);

    tab->setHorizontalScrollBarPolicy(masse_.rollbalken_waagrecht ? Qt::ScrollBarAsNeeded
                                                                  : Qt::ScrollBarAlwaysOff);
    tab->setVerticalScrollBarPolicy(masse_.rollbalken_senkrecht ? Qt::ScrollBarAsNeeded
                                                                : Qt::ScrollBarAlwaysOff);
    tab->setGeometry(masse_.gitter_links, kGitterOben, masse_.gitter_breite, masse_.gitter_hoehe);
    button_mail->move(masse_.knoepfe.mail, 8);
    button_ende->move(masse_.knoepfe.ende, 8);
    button_druck->move(masse_.knoepfe.druck, 8);
    button_hilfe->move(masse_.knoepfe.hilfe, 8);
    button_db->move(masse_.knoepfe.db, 8);
    button_extra->move(masse_.knoepfe.extra, 8);

    // The cells: the header, then every line read from the list file in order.
    const GitterZellen gitter = lies_gitter(listen_datei, listen_satz, kopf, tilde_lassen);
    for (std::size_t i = 0; i < gitter.zeilen.size(); ++i)
        modell_->setze_zeile(static_cast<int>(i), gitter.zeilen[i]);
    if (gitter.ort != 0) ioerr_pruef(gitter.ort);
    tab->setAccessibleName(modell_->kopf());

    if (zeilen > 0) {
        const int z = masse_.auswahl - 1;
        tab->selectionModel()->setCurrentIndex(modell_->index(z, 0), QItemSelectionModel::NoUpdate);
        tab->selectionModel()->select(
            QItemSelection(modell_->index(z, 0), modell_->index(z, spalten - 1)),
            QItemSelectionModel::ClearAndSelect);
    }

    // In pick mode the highlighted line is the one Enter picks: whatever a click or a key
    // does to the selection (a click below the last line, Ctrl with a click or the space
    // bar), the current line stays highlighted and no other.
    if (tab_waehlen)
        connect(tab->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &Tbtabfrm::halte_auswahl);

    // Key preview in pick mode; the wheel and double-clicks of the grid come here always.
    for (QObject* o : std::initializer_list<QObject*>{
             tab, tab->viewport(), kopfzeile->viewport(), tab->horizontalScrollBar(),
             tab->verticalScrollBar(), button_ende, button_druck, button_hilfe, button_db,
             button_mail, button_extra})
        o->installEventFilter(this);
    setResult(0);

    setze_aussengroesse(this, {masse_.fenster_breite, masse_.fenster_hoehe});
    setProperty(kGroesseVonDerArbeitsflaeche, true);
    zentriere_auf_schirm(this);
    tab->setFocus();
}

Tbtabfrm::~Tbtabfrm() = default;

void Tbtabfrm::showEvent(QShowEvent* e) {
    Fenster::showEvent(e);
    if (oben_gesetzt_) return;
    oben_gesetzt_ = true;
    // The grid cannot show space below its last row: a top row too far down stops where the
    // last row reaches the bottom.
    if (modell_->rowCount() + 1 > masse_.max_zeilen)
        tab->verticalScrollBar()->setValue(masse_.oberste_zeile - 1);
}

void Tbtabfrm::halte_auswahl() {
    const QModelIndex aktuell = tab->currentIndex();
    if (!aktuell.isValid()) return;
    QItemSelectionModel* auswahl = tab->selectionModel();
    const QModelIndexList zeilen = auswahl->selectedRows();
    if (zeilen.size() == 1 && zeilen.front().row() == aktuell.row()) return;
    auswahl->select(aktuell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void Tbtabfrm::FormActivate() {
    if (!tab_waehlen) button_ende->setFocus();
}

int Tbtabfrm::oberste_zeile() const {
    return tab->rowAt(0) + 1;
}

int Tbtabfrm::aktuelle_zeile() const {
    const QModelIndex i = tab->currentIndex();
    return i.isValid() ? i.row() + 1 : masse_.auswahl;
}

bool Tbtabfrm::pruef_beim_zeichnen(std::int32_t ort) {
    const int code = platform::io_result();
    if (code == 0) return true;
    // Reported once, after the paint: a message window cannot open inside it. The report
    // comes even when the window closes first.
    lesefehler_ = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [ort, code] {
            platform::io_result();
            platform::set_io_result(code);
            ioerr_pruef(ort);
        },
        Qt::QueuedConnection);
    return false;
}

bool Tbtabfrm::lies_zum_zeichnen(int zeile) {
    if (lesefehler_) return false;
    listen_datei.seek(zeile - 1);
    if (!pruef_beim_zeichnen(kOrtZeichnenSuchen)) return false;
    listen_datei.read(listen_satz.bytes.data());
    return pruef_beim_zeichnen(kOrtZeichnenLesen);
}

void Tbtabfrm::tabDrawCell(QPainter* p, const QRect& rect, int zeile, int spalte, bool ausgewaehlt,
                           bool fokussiert) {
    const QPalette& pal = tab->palette();
    QRect zelle = rect;
    QFont schrift = tab->font();
    QColor grund, farbe(Qt::black);
    if (zeile == 0) {
        grund = pal.color(QPalette::Active, QPalette::Button);
        if (tab_gitter) {
            // The fixed row has its grid lines in its own rectangle.
            zelle.adjust(0, 0, -1, -1);
            p->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), Qt::black);
            p->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), Qt::black);
        }
    } else {
        if (ausgewaehlt) {
            grund = pal.color(QPalette::Active, QPalette::Highlight);
            farbe = pal.color(QPalette::Active, QPalette::HighlightedText);
        } else {
            grund = Qt::white;
        }
        if (!lies_zum_zeichnen(zeile)) {
            p->fillRect(zelle, grund);
            return;
        }
        if (listen_satz.schrift() == "3") farbe = QColor(255, 0, 0);
        if (!(tab_waehlen && (ausgewaehlt || fokussiert))) {
            grund = Qt::white;
            nimm_farbe(kSchriftfarben, listen_satz.schrift(), farbe);
            nimm_farbe(kGrundfarben, listen_satz.grund(), grund);
        }
        if (listen_satz.kursiv() != 0) {
            schrift.setItalic(true);
            schrift.setBold(false);
            schrift.setUnderline(false);
            schrift.setStrikeOut(false);
        }
        if (listen_satz.durchgestrichen() != 0) {
            schrift.setItalic(false);
            schrift.setBold(false);
            schrift.setUnderline(false);
            schrift.setStrikeOut(true);
        } else {
            schrift.setStrikeOut(false);
        }
    }

    const QString text = modell_->sichtbar(zeile, spalte);
    p->setClipRect(zelle);
    p->fillRect(zelle, grund);
    p->setFont(schrift);
    p->setPen(farbe);
    p->drawText(zelle.left() + 1, zelle.top() + 2 + QFontMetrics(schrift).ascent(), text);
    if (zeile > 0 && fokussiert && !tab_waehlen) {
        // Outside pick mode the cell's colours hide the selection; the focus frame shows
        // where the cursor is.
        QStyleOptionFocusRect rahmen;
        rahmen.initFrom(tab);
        rahmen.rect = zelle;
        rahmen.backgroundColor = grund;
        tab->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &rahmen, p, tab);
    }

    if (erstes_zeichnen && spalte == modell_->columnCount() - 1) {
        erstes_zeichnen = false;
        // The cell's right edge, its grid line included, seen from the grid's outer left.
        const int rechts = rect.right() + 1 + (zeile > 0 ? (tab_gitter ? 1 : 0) : 0) + 2 * kRand;
        const int breite =
            breite_nach_erstem_zeichnen(masse_, tab->width(), rechts, modell_->rowCount() + 1);
        if (breite != tab->width())
            QMetaObject::invokeMethod(
                this, [this, breite] { tab->resize(breite, tab->height()); }, Qt::QueuedConnection);
    }
}

void Tbtabfrm::gewaehlt(int zeile, bool doppelklick) {
    ergebnis = {13, zeile, doppelklick};
    done(QDialog::Accepted);
}

void Tbtabfrm::tabDblClick() {
    const int zeile = aktuelle_zeile();
    if (tab_zeilen_aktiv) {
        // The line's action gets its record.
        lies_listenzeile(zeile, kOrtDoppelSuchen, kOrtDoppelLesen);
        if (hook_gesetzt(tab_zeilen_proc)) tab_zeilen_proc();
        tab->viewport()->update();
        tab->horizontalHeader()->viewport()->update();
        return;
    }
    gewaehlt(zeile, true);
}

void Tbtabfrm::FormKeyPress(QKeyEvent* e) {
    e->accept();
    gewaehlt(aktuelle_zeile(), false);
}

void Tbtabfrm::FormKeyDown(QKeyEvent* e) {
    e->accept();
    button_hilfeClick();
}

bool Tbtabfrm::eventFilter(QObject* objekt, QEvent* e) {
    switch (e->type()) {
        case QEvent::FocusIn:
            // After Qt has told the screen reader of the grid, its line.
            if (objekt == tab)
                QMetaObject::invokeMethod(
                    this, [this] { melde_aktuelle_zelle(tab); }, Qt::QueuedConnection);
            break;
        case QEvent::Wheel:
            // The grid scrolls by its scroll bars and the keyboard only.
            if (objekt != button_ende && objekt != button_druck && objekt != button_hilfe &&
                objekt != button_db && objekt != button_mail && objekt != button_extra)
                return true;
            break;
        case QEvent::MouseButtonDblClick:
            if (tab_waehlen &&
                (objekt == tab->viewport() || objekt == tab->horizontalHeader()->viewport())) {
                tabDblClick();
                return true;
            }
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(e);
            // No button is the window's default; Enter clicks the focused one.
            auto* knopf = qobject_cast<QPushButton*>(objekt);
            if (knopf != nullptr && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
                if (e->type() == QEvent::KeyPress) knopf->click();
                return true;
            }
            // The grid has no search by typed text: the space bar and the letters leave
            // the highlighted line where it is.
            if (objekt == tab && e->type() == QEvent::KeyPress && tippt(k)) return true;
            if (!tab_waehlen) break;
            if (k->key() == Qt::Key_F1) {
                // Key down and key up both; an auto-repeated key sends no key up of its own.
                if (e->type() == QEvent::KeyPress || !k->isAutoRepeat()) FormKeyDown(k);
                return true;
            }
            // Enter on the grid picks the line.
            if (e->type() == QEvent::KeyPress && objekt == tab &&
                (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
                FormKeyPress(k);
                return true;
            }
            break;
        }
        default:
            break;
    }
    return Fenster::eventFilter(objekt, e);
}

void Tbtabfrm::keyPressEvent(QKeyEvent* e) {
    // Keys that reach the window itself in pick mode, with no control focused. A focused
    // button takes Enter itself; from anywhere else Enter clicks no button.
    if (tab_waehlen && e->key() == Qt::Key_F1) return FormKeyDown(e);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (tab_waehlen) return FormKeyPress(e);
        e->accept();
        return;
    }
    Fenster::keyPressEvent(e);
}

void Tbtabfrm::keyReleaseEvent(QKeyEvent* e) {
    if (tab_waehlen && e->key() == Qt::Key_F1 && !e->isAutoRepeat()) return FormKeyDown(e);
    Fenster::keyReleaseEvent(e);
}

void Tbtabfrm::button_endeClick() {
    ergebnis = {27, 0, false};
    done(QDialog::Rejected);
}

void Tbtabfrm::button_druckClick() {
    if (hook_gesetzt(tab_druck_proc)) tab_druck_proc();
    button_ende->setFocus();
}

void Tbtabfrm::button_hilfeClick() {
    zeig_hilfe();
}

void Tbtabfrm::button_dbClick() {
    if (hook_gesetzt(tab_db_proc)) tab_db_proc();
    button_ende->setFocus();
}

void Tbtabfrm::button_mailClick() {
    if (hook_gesetzt(tab_mail_proc)) tab_mail_proc();
    button_ende->setFocus();
}

void Tbtabfrm::button_extraClick() {
    ergebnis = {30, 0, false};
    done(QDialog::Rejected);
}

Tabellenantwort qt::zeig_tabelle(const Tabellenbild& tabelle) {
    Tbtabfrm f(tabelle);
    zeige_modal(&f);
    return f.ergebnis;
}

}  // namespace felmor
