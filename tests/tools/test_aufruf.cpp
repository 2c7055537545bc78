// The command line of the setup and of the four tools: help, wrong calls and a file that is
// not there each answer in German, on the stream and with the exit code their manual pages
// give.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/prozess.h"

namespace {

struct Fall {
    const char* programm;
    std::vector<std::string> argumente;
    int code;
    const char* text;  // what the output (code 0) or the error output holds
};

// Words that give away an English message; none of them is a German word.
const std::regex kEnglisch(
    R"(\b(usage|Usage|unknown|needs|cannot|missing|must|the|The|not|and|of|is|error|file|folder|command|option)\b)");

const std::string kFehlt = "/gibt/es/nicht";

std::vector<Fall> faelle() {
    std::vector<Fall> f = {
        {FELMOR_PACK, {"--help"}, 0, "Aufruf:\n  felmor-pack pack [-I ORDNER]..."},
        {FELMOR_PACK, {"--schnell"}, 64, "felmor-pack: unbekannte Option --schnell\nAufruf:"},
        {FELMOR_PACK, {"check"}, 64, "felmor-pack: check braucht einen ORDNER\n"},
        {FELMOR_PACK, {"pack", "-I"}, 64, "felmor-pack: -I ohne Wert\n"},
        {FELMOR_PACK, {}, 64, "felmor-pack: Befehl fehlt\n"},
        {FELMOR_PACK, {"check", kFehlt}, 1, "Datei oder Ordner nicht gefunden"},

        {FELMOR_TEXT, {"--help"}, 0, "Aufruf: felmor-text compile QUELLE.tsv ZIEL/text.txt\n"},
        {FELMOR_TEXT, {"--schnell"}, 64, "felmor-text: unbekannte Option --schnell\nAufruf:"},
        {FELMOR_TEXT, {"compile", "texte.tsv"}, 64,
         "felmor-text: compile braucht QUELLE.tsv und ZIEL/text.txt\n"},
        {FELMOR_TEXT, {}, 64, "felmor-text: Befehl fehlt\n"},
        {FELMOR_TEXT, {"dump", kFehlt}, 1,
         "felmor-text: Die Datei /gibt/es/nicht konnte nicht gelesen werden: Datei oder Ordner "
         "nicht gefunden\n"},

        {FELMOR_BACKUP, {"--help"}, 0, "Aufruf: felmor-backup BEFEHL ...\n"},
        {FELMOR_BACKUP, {"--schnell"}, 64, "felmor-backup: unbekannte Option --schnell\n"},
        {FELMOR_BACKUP, {"list", kFehlt, "--schnell"}, 64,
         "felmor-backup: unbekannte Option --schnell\n"},
        {FELMOR_BACKUP, {"list"}, 64, "felmor-backup: list braucht SICHERUNGSORDNER\n"},
        {FELMOR_BACKUP, {"create", "a", "b", "--number"}, 64, "felmor-backup: --number ohne Wert\n"},
        {FELMOR_BACKUP, {"verify", "a", "X"}, 64, "felmor-backup: keine Sicherungsnummer: X\n"},
        {FELMOR_BACKUP, {"list", kFehlt}, 1,
         "felmor-backup: Der Ordner /gibt/es/nicht konnte nicht gelesen werden: Datei oder "
         "Ordner nicht gefunden\n"},

        {FELMOR_PDF, {"--help"}, 0, "Aufruf: felmor-pdf QUELLE ZIEL\n"},
        {FELMOR_PDF, {"--schnell"}, 64, "felmor-pdf: unbekannte Option --schnell\nAufruf:"},
        {FELMOR_PDF, {"text.txt"}, 64, "felmor-pdf: ZIEL fehlt\n"},
        {FELMOR_PDF, {kFehlt, "x.pdf"}, 1,
         "felmor-pdf: Die Datei /gibt/es/nicht konnte nicht gelesen werden: Datei oder Ordner "
         "nicht gefunden\n"},
    };
#ifdef FELMOR_SETUP
    const std::vector<Fall> setup = {
        {FELMOR_SETUP, {"--help"}, 0, "Aufruf: felmor-setup [--medium ORDNER] [--unattended"},
        {FELMOR_SETUP, {"--version"}, 0, "felmor-setup " FELMOR_VERSION "\n"},
        {FELMOR_SETUP, {"--schnell"}, 64,
         "felmor-setup: unbekannte Option --schnell (siehe --help)\n"},
        {FELMOR_SETUP, {"--medium"}, 64,
         "felmor-setup: --medium braucht den Ordner des Installationsmediums\n"},
        {FELMOR_SETUP, {"--unattended", "--drive"}, 64,
         "felmor-setup: --drive braucht einen Laufwerksbuchstaben, zum Beispiel --drive D\n"},
        {FELMOR_SETUP, {"--unattended", "--drive", "CD"}, 64,
         "felmor-setup: --drive nimmt einen Laufwerksbuchstaben von A bis Z, nicht 'CD'\n"},
        {FELMOR_SETUP, {"--drive", "D"}, 64,
         "felmor-setup: --drive gilt nur zusammen mit --unattended oder --uninstall\n"},
    };
    f.insert(f.begin(), setup.begin(), setup.end());
#endif
    return f;
}

TEST(Aufruf, AnswersInGermanWithTheDocumentedExitCode) {
    for (const Fall& f : faelle()) {
        std::string aufruf = f.programm;
        aufruf = aufruf.substr(aufruf.rfind('/') + 1);
        for (const std::string& a : f.argumente) aufruf += " " + a;
        SCOPED_TRACE(aufruf);

        const testing_felmor::Ergebnis e = testing_felmor::lauf(f.programm, f.argumente);
        EXPECT_EQ(e.code, f.code);
        // Help and version go to the output, everything else to the error output alone.
        const std::string& text = f.code == 0 ? e.ausgabe : e.fehler;
        EXPECT_NE(text.find(f.text), std::string::npos) << text;
        if (f.code != 0) {
            EXPECT_EQ(e.ausgabe, "");
        }
        std::smatch englisch;
        EXPECT_FALSE(std::regex_search(text, englisch, kEnglisch))
            << "English word \"" << englisch.str() << "\" in:\n" << text;
    }
}

}  // namespace
