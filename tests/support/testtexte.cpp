/*
 * Gives a test its text database: source text goes through the translator of the text tool, the
 * bytes land on the test's drive C:, and the index can then be built from that folder. Apart from
 * this, a finished database file can be cut down to its old records, picked by kind and number.
 */
#include "support/testtexte.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/textdb.h"
#include "runtime/textsatz.h"
#include "tools/text/textquelle.h"

namespace testing_felmor {

const std::vector<Textnummer> kAlteTextnummern = {
    {'E', 9403}, {'E', 9404}, {'E', 9406}, {'E', 9602}, {'E', 9603}, {'F', 9910},
    {'I', 32},   {'I', 9403}, {'I', 9404}, {'I', 9405}, {'I', 9406}, {'I', 9407},
    {'I', 9408}, {'I', 9409}, {'I', 9410}, {'I', 9414}, {'I', 9415}, {'I', 9601},
    {'I', 9910}, {'T', 9510}, {'T', 9601}, {'T', 9602}, {'T', 9603}, {'T', 9604},
    {'T', 9605}, {'T', 9606}, {'T', 9607}, {'T', 9608}, {'T', 9609}, {'T', 9610},
    {'T', 9802}, {'T', 9901}, {'T', 9904}, {'T', 9907}, {'T', 9929}, {'U', 2300},
};

std::string nur_alte_texte(const std::string& datei) {
    std::string alte;
    // Only whole records are read; a rest shorter than one record at the end is dropped.
    for (std::size_t i = 0; i + felmor::kTextSatzGroesse <= datei.size(); i += felmor::kTextSatzGroesse) {
        felmor::TextSatz s;
        std::copy_n(datei.begin() + static_cast<std::ptrdiff_t>(i), s.bytes.size(), s.bytes.begin());
        bool alt = s.art() == 'K';
        // Dropping the last digit gives the help number: 9420 to 9429 all belong to 942.
        for (std::uint16_t h : kAlteHilfen) alt = alt || (s.art() == 'H' && s.nummer() / 10 == h);
        for (const Textnummer& n : kAlteTextnummern) alt = alt || (s.art() == n.art && s.nummer() == n.nummer);
        if (alt) alte.append(datei, i, felmor::kTextSatzGroesse);
    }
    return alte;
}

void schreibe_testtexte(const TempDrives& laufwerke, const std::string& quelle) {
    const felmor::Uebersetzung u = felmor::uebersetze_textquelle(quelle);
    // Refused lines fail the test without ending it, so the file is still written.
    for (const auto& f : u.fehler)
        ADD_FAILURE() << "text source line " << f.zeile << ": " << f.meldung;
    write_file(laufwerke.host('C', "ZARUZORI\\TDB\\text.txt"), u.datei);
}

bool lade_testtexte(const TempDrives& laufwerke, const std::string& quelle) {
    schreibe_testtexte(laufwerke, quelle);
    return felmor::lade_textindex("\\ZARUZORI\\TDB");
}

}  // namespace testing_felmor
