// The texts that the message windows, the error handling and the closing screen fetch,
// as source lines for testing_felmor::lade_testtexte. Every kind has at least one text.
#pragma once

#include <string>

namespace testing_felmor {

inline const std::string kFensterTexte =
    "E\t9406\tBitte geben Sie einen Laufwerksbuchstaben von A bis Z ein.\n"
    "E\t9602\tProgrammfehler Nr.\n"
    "E\t9603\tDateifehler bei\n"
    "F\t9500\tSollen die Daten übernommen werden\n"
    "H\t9650\tAllgemeine Hilfe, erste Zeile\n"
    "H\t9651\tzweite Zeile\n"
    "H\t9659\tletzte Zeile\n"
    "I\t9601\tAuf der Festplatte sind weniger als $$$ MB frei.\n"
    "K\t1\tk\n"
    "T\t9602\tFehler\n"
    "T\t9603\tAbbrechen\n"
    "T\t9604\tSchließen\n"
    "T\t9605\tFrage\n"
    "T\t9606\tJa\n"
    "T\t9607\tNein\n"
    "T\t9608\tHilfe\n"
    "T\t9609\tHinweis\n"
    "T\t9610\tVielen Dank für Ihr Vertrauen!\n"
    "T\t9929\tSchwerer Dateifehler\n"
    "U\t1\tu\n";

}  // namespace testing_felmor
