// The demo data set of the installation medium: every catalogue file, with a master record
// of data version 3.6 and a few bookings, customers and articles of a small firm. Texts are
// Windows-1252.
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "backup/format.h"
#include "platform/codes.h"
#include "runtime/bytes.h"
#include "runtime/stamm.h"
#include "tools/backup/werkzeug.h"
#include "tools/hostdatei.h"

namespace felmor::werkzeug {

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// One record of a file being built.
class Satz {
  public:
    // Starts with zero bytes, so a field that no setter touches is stored as 0.
    explicit Satz(std::size_t groesse) : b_(groesse, 0) {}
    explicit Satz(Bytes b) : b_(std::move(b)) {}
    // A text takes up its capacity plus one byte: with capacity 30 at offset 0, the next field
    // starts at 31. The setters return the record so that calls can be chained, and the caller
    // must keep each field inside the record's size.
    Satz& text(std::size_t o, std::size_t kapazitaet, const std::string& t) {
        put_short_string(&b_[o], kapazitaet, t);
        return *this;
    }
    Satz& zahl16(std::size_t o, std::uint16_t v) {
        put_le16(&b_[o], v);
        return *this;
    }
    Satz& zahl32(std::size_t o, std::int32_t v) {
        // The cast keeps the two's complement bits, so a negative amount survives: -1785 is stored
        // as 07 F9 FF FF.
        put_le32(&b_[o], static_cast<std::uint32_t>(v));
        return *this;
    }
    Satz& byte(std::size_t o, std::uint8_t v) {
        b_[o] = v;
        return *this;
    }
    const Bytes& bytes() const { return b_; }

  private:
    Bytes b_;
};

// The file contents, records one after the other.
class Daten {
  public:
    // Appends to the end of the file, so the order of the calls is the order of the records. A
    // header record has to be added before the data of its file.
    void satz(const std::string& datei, const Satz& s) {
        auto& d = dateien_[datei];
        d.insert(d.end(), s.bytes().begin(), s.bytes().end());
    }
    // The header record of an indexed file: the number of records and the next free
    // number, both inside the 14 bytes that a backup keeps.
    void kopfsatz(const std::string& datei, std::size_t groesse, std::int32_t anzahl) {
        // Six records give 6 at offset 0 and 7 at offset 4, an empty file 0 and 1. The count is
        // taken from the caller and must match the records added afterwards.
        satz(datei, Satz(groesse).zahl32(0, anzahl).zahl32(4, anzahl + 1));
    }
    // Not const because operator[] creates an empty entry for a name without records; such a file
    // reads as empty instead of failing.
    const Bytes& inhalt(const std::string& datei) { return dateien_[datei]; }

  private:
    std::map<std::string, Bytes> dateien_;
};

// Returns 0 for a name that is not in the catalogue. neuer would then make a record without room
// for any field, so the builders may only use catalogue names.
std::uint16_t satzlaenge(std::string_view name) {
    for (const auto& k : datei_katalog)
        if (k.name == name) return k.satzlaenge;
    return 0;
}

Satz neuer(std::string_view name) {
    return Satz(satzlaenge(name));
}

void stammdaten(Daten& d) {
    // The firm's data, then the fields that the setup reads.
    Stamm s;
    put_short_string(&s.bytes[0], 40, "Demo-Firma M\xFCller & S\xF6hne");
    // The literal is split because the "e" after \xDF would otherwise be read as a further hex
    // digit.
    put_short_string(&s.bytes[140], 40,
                     "Musterstra\xDF"
                     "e 12");
    put_short_string(&s.bytes[181], 10, "12345");
    put_short_string(&s.bytes[192], 40, "Musterstadt");
    put_short_string(&s.bytes[233], 20, "2024");
    s.set_version(kAeltesteVersion);
    s.set_tonschalter(0);
    // These two counts must equal the number of records that plaene writes to PLANEIN.DAT and
    // PLANAUS.DAT.
    s.set_planein_anzahl(12);
    s.set_planaus_anzahl(8);
    // The record takes its size from Stamm itself, not from the catalogue as the other files do.
    d.satz("STAMM.DAT", Satz(Bytes(s.bytes.begin(), s.bytes.end())));

    d.satz("PP.DAT", neuer("PP.DAT").text(0, 30, "Standard").zahl16(31, 1).zahl16(33, 12));

    // The chart of accounts: one record with a few accounts.
    struct Konto {
        std::uint16_t nummer;
        const char* name;
    };
    const Konto konten[] = {{1000, "Kasse"},
                            {1200, "Bank"},
                            {1400, "Forderungen"},
                            {1600, "Verbindlichkeiten"},
                            {4300, "Erl\xF6se 7 %"},
                            {4400, "Erl\xF6se 19 %"},
                            {4210, "Miete"},
                            {4930,
                             "B\xFC"
                             "robedarf"}};
    Satz rahmen = neuer("RAHMEN.DAT");
    rahmen.text(0, 40, "Kontenrahmen SKR 03");
    // The accounts begin at offset 100 and take 40 bytes each: a number, then a name at +2 that
    // fills 31 bytes. The eighth starts at 380 and ends before 413, so a longer list needs a
    // record with room for it.
    std::size_t o = 100;
    for (const auto& k : konten) {
        rahmen.zahl16(o, k.nummer).text(o + 2, 30, k.name);
        o += 40;
    }
    d.satz("RAHMEN.DAT", rahmen);

    // The two numbers stand first and their names follow in the same order: 190 with "Regelsatz",
    // 70 with the reduced rate.
    d.satz("MWST.DAT", neuer("MWST.DAT")
                           .zahl16(0, 190)
                           .zahl16(2, 70)
                           .text(4, 30, "Regelsatz")
                           .text(35, 30, "erm\xE4\xDFigter Satz"));
}

// Cash book, receipts and payments: date, amount in cent, account, text.
void kasse(Daten& d) {
    // Three files share this layout, and datei decides where a row goes. Money going out is
    // negative, such as -1785 for the printer paper.
    struct Posten {
        const char* datei;
        const char* datum;
        std::int32_t cent;
        std::uint16_t konto;
        const char* text;
    };
    const Posten posten[] = {
        {"KASSE.DAT", "02.01.2024", 50000, 1000, "Anfangsbestand"},
        {"KASSE.DAT", "05.01.2024", -1785, 4930, "Druckerpapier"},
        {"KASSE.DAT", "09.01.2024", 11900, 4400, "Barverkauf"},
        {"KASSE.DAT", "15.01.2024", -4280, 4930, "Porto"},
        {"KASSE.DAT", "31.01.2024", -20000, 1200, "Einzahlung Bank"},
        {"EIN.DAT", "10.01.2024", 119000, 4400, "Rechnung 2024-001"},
        {"EIN.DAT", "17.01.2024", 53500, 4300, "Rechnung 2024-002"},
        {"EIN.DAT", "24.01.2024", 23800, 4400, "Rechnung 2024-003"},
        {"AUS.DAT", "01.01.2024", -85000, 4210, "Miete Januar"},
        {"AUS.DAT", "12.01.2024", -3570, 4930,
         "B\xFC"
         "romaterial"},
        {"AUS.DAT", "01.02.2024", -85000, 4210, "Miete Februar"},
    };
    // Rows of one file keep their order from the table, so each file comes out sorted by date.
    for (const auto& p : posten)
        d.satz(p.datei, neuer(p.datei)
                            .text(0, 10, p.datum)
                            .zahl32(11, p.cent)
                            .zahl16(15, p.konto)
                            .text(17, 30, p.text));
}

// Bookings: number, date, debit and credit account, amount in cent, text.
void buchungen(Daten& d) {
    // The amount is positive here because the debit and credit accounts give the direction: the
    // paper that is -1785 in the cash book is 1785 from account 1000 to 4930.
    struct Buchung {
        const char* datum;
        std::uint16_t soll, haben;
        std::int32_t cent;
        const char* text;
    };
    const Buchung buchungen[] = {
        {"02.01.2024", 1000, 1600, 50000, "Anfangsbestand Kasse"},
        {"05.01.2024", 4930, 1000, 1785, "Druckerpapier"},
        {"10.01.2024", 1400, 4400, 119000, "Rechnung 2024-001"},
        {"17.01.2024", 1400, 4300, 53500, "Rechnung 2024-002"},
        {"24.01.2024", 1200, 1400, 119000, "Zahlung Rechnung 2024-001"},
        {"01.02.2024", 4210, 1200, 85000, "Miete Februar"},
    };
    // The 6 is written by hand and must follow the table above. The bookings get the numbers 1 to
    // 6, so the header's next number, 7, is the first one unused.
    d.kopfsatz("BUCHDB.DAT", satzlaenge("BUCHDB.DAT"), 6);
    std::int32_t nummer = 1;
    for (const auto& b : buchungen)
        d.satz("BUCHDB.DAT", neuer("BUCHDB.DAT")
                                 .zahl32(0, nummer++)
                                 .text(4, 10, b.datum)
                                 .zahl16(15, b.soll)
                                 .zahl16(17, b.haben)
                                 .zahl32(19, b.cent)
                                 .text(23, 40, b.text));

    // The count has to grow with each customer record added below; the same holds for the article
    // and bank files.
    d.kopfsatz("KUNDE.DAT", satzlaenge("KUNDE.DAT"), 2);
    d.satz("KUNDE.DAT", neuer("KUNDE.DAT")
                            .zahl32(0, 10001)
                            .text(4, 40,
                                  "B\xE4"
                                  "ckerei Schneider")
                            .text(45, 40,
                                  "Hauptstra\xDF"
                                  "e 3")
                            .text(86, 40, "12345 Musterstadt"));
    d.satz("KUNDE.DAT", neuer("KUNDE.DAT")
                            .zahl32(0, 10002)
                            .text(4, 40, "Elektro Wagner GmbH")
                            .text(45, 40, "Am Markt 7")
                            .text(86, 40, "12346 Beispielheim"));

    d.kopfsatz("ARTIKEL.DAT", satzlaenge("ARTIKEL.DAT"), 3);
    struct Artikel {
        std::int32_t nummer;
        const char* text;
        std::int32_t cent;
    };
    const Artikel artikel[] = {{100, "Beratung je Stunde", 8500},
                               {200, "Wartungsvertrag monatlich", 4900},
                               {300, "Anfahrtspauschale", 3500}};
    for (const auto& a : artikel)
        d.satz("ARTIKEL.DAT",
               neuer("ARTIKEL.DAT").zahl32(0, a.nummer).text(4, 40, a.text).zahl32(45, a.cent));

    d.kopfsatz("BANKDAT.DAT", satzlaenge("BANKDAT.DAT"), 1);
    d.satz("BANKDAT.DAT", neuer("BANKDAT.DAT")
                              .text(0, 30, "Musterbank")
                              .text(31, 8, "12030000")
                              .text(40, 10, "4711"));

    // The text and salutation files start directly with their data. As they are not empty, the
    // header loop in demo_daten passes over them too.
    d.satz("RTXT.DAT", neuer("RTXT.DAT").text(0, 200, "Vielen Dank f\xFCr Ihren Auftrag."));
    d.satz("RTXT.DAT",
           neuer("RTXT.DAT").text(0, 200, "Zahlbar innerhalb von 14 Tagen ohne Abzug."));
    d.satz("ANRE.DAT", neuer("ANRE.DAT").text(0, 20, "Herr").text(21, 60, "Sehr geehrter Herr"));
    d.satz("ANRE.DAT", neuer("ANRE.DAT").text(0, 20, "Frau").text(21, 60, "Sehr geehrte Frau"));
}

// Plan records of the old data version: 30 entries of 19 bytes, the first with an account
// and a planned amount.
void plaene(Daten& d) {
    // Twelve and eight records, as announced in the master record. The planned income rises from
    // 100000 cent in the first record to 155000 in the last, and the other entries of a record
    // stay zero.
    for (int r = 0; r < 12; ++r)
        d.satz("PLANEIN.DAT",
               neuer("PLANEIN.DAT").zahl16(0, 4400).zahl32(2, 100000 + 5000 * r).byte(8, 1));
    for (int r = 0; r < 8; ++r)
        d.satz("PLANAUS.DAT", neuer("PLANAUS.DAT").zahl16(0, 4210).zahl32(2, 85000).byte(8, 1));
}

}  // namespace

// Writes the demo data to a new or empty folder. All contents are built in memory first, then each
// catalogue file is written in turn; every failure is reported on err and returns kAbgelehnt.
int demo_daten(const std::string& ziel_dir, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // When the folder cannot be read, is_empty returns false, so it counts as not empty and is
    // refused.
    if (fs::exists(ziel_dir, ec) && !fs::is_empty(ziel_dir, ec)) {
        err << "felmor-backup: " << ziel_dir
            << " ist nicht leer; der Demo-Datenbestand kommt nur in einen neuen oder leeren "
               "Ordner\n";
        return kAbgelehnt;
    }
    fs::create_directories(ziel_dir, ec);
    // The error code is tested and not the return value, because create_directories also returns
    // false for a folder that already exists.
    if (ec) {
        err << "felmor-backup: Der Ordner " << ziel_dir << " konnte nicht angelegt werden: "
            << platform::error_text(ec) << "\n";
        return kAbgelehnt;
    }

    // The four builders fill different files, so their order among themselves does not matter.
    Daten d;
    stammdaten(d);
    kasse(d);
    buchungen(d);
    plaene(d);
    // Every other indexed file holds its header record alone.
    for (const auto& k : datei_katalog) {
        // This has to run after the builders: earlier, each indexed file would look empty and get
        // a header with count 0 in front of its real one.
        std::string name(k.name);
        if (!name.empty() && k.kopfsatz == 1 && d.inhalt(name).empty())
            d.kopfsatz(name, k.satzlaenge, 0);
    }

    int dateien = 0;
    for (const auto& k : datei_katalog) {
        // Catalogue entries without a name have no file. The loop goes by the catalogue, so data
        // stored under any other name would not be written, while a named file without records is
        // still created with no content.
        if (k.name.empty()) continue;
        const std::string name(k.name);
        const Bytes& inhalt = d.inhalt(name);
        NeueDatei f;
        // The chain stops at the first step that fails, and fertig is part of it because a file
        // counts only once that has succeeded. Files finished before a failure are not removed
        // here.
        if (!f.oeffne((fs::path(ziel_dir) / name).string()) ||
            !f.schreibe(inhalt.data(), inhalt.size()) || !f.fertig()) {
            err << "felmor-backup: Die Datei " << name << " in " << ziel_dir
                << " konnte nicht geschrieben werden: " << f.fehler() << "\n";
            return kAbgelehnt;
        }
        ++dateien;
    }
    out << "Demo-Datenbestand in " << ziel_dir << " geschrieben: " << dateien << " Dateien\n";
    return kFertig;
}

}  // namespace felmor::werkzeug
