#include "support/testtexte.h"

#include <gtest/gtest.h>

#include "runtime/textdb.h"
#include "tools/text/textquelle.h"

namespace testing_felmor {

void schreibe_testtexte(const TempDrives& laufwerke, const std::string& quelle) {
    const felmor::Uebersetzung u = felmor::uebersetze_textquelle(quelle);
    for (const auto& f : u.fehler)
        ADD_FAILURE() << "text source line " << f.zeile << ": " << f.meldung;
    write_file(laufwerke.host('C', "ZARUZORI\\TDB\\text.txt"), u.datei);
}

bool lade_testtexte(const TempDrives& laufwerke, const std::string& quelle) {
    schreibe_testtexte(laufwerke, quelle);
    return felmor::lade_textindex("\\ZARUZORI\\TDB");
}

}  // namespace testing_felmor
