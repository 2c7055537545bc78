#include "app/optionen.h"

#include <cctype>
#include <cstdio>
#include <map>

#include "platform/file.h"
#include "platform/medium.h"
#include "runtime/endebild.h"
#include "runtime/zustand.h"

namespace felmor {

Optionen lies_optionen(const std::vector<std::string>& argumente) {
    Optionen o;
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        const std::string& a = argumente[i];
        if (a == "--unattended") {
            o.unbeaufsichtigt = true;
        } else if (a == "--uninstall") {
            o.deinstallieren = true;
        } else if (a == "--help" || a == "-h") {
            o.hilfe = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--medium" || a.rfind("--medium=", 0) == 0) {
            if (a == "--medium" && i + 1 >= argumente.size()) {
                o.fehler = "--medium braucht den Ordner des Installationsmediums";
                return o;
            }
            o.medium = a == "--medium" ? argumente[++i] : a.substr(9);
            if (o.medium.empty()) {
                o.fehler = "--medium braucht den Ordner des Installationsmediums";
                return o;
            }
        } else if (a == "--drive" || a.rfind("--drive=", 0) == 0) {
            std::string wert;
            if (a == "--drive") {
                if (i + 1 >= argumente.size()) {
                    o.fehler = "--drive braucht einen Laufwerksbuchstaben, zum Beispiel --drive D";
                    return o;
                }
                wert = argumente[++i];
            } else {
                wert = a.substr(8);
            }
            if (!wert.empty() && wert.back() == ':') wert.pop_back();
            if (wert.size() != 1 || !std::isalpha(static_cast<unsigned char>(wert[0]))) {
                o.fehler =
                    "--drive nimmt einen Laufwerksbuchstaben von A bis Z, nicht '" + wert + "'";
                return o;
            }
            o.laufwerk = static_cast<char>(std::toupper(static_cast<unsigned char>(wert[0])));
        } else {
            o.fehler = "unbekannte Option " + a + " (siehe --help)";
            return o;
        }
    }
    if (o.laufwerk != 0 && !o.unbeaufsichtigt && !o.deinstallieren)
        o.fehler = "--drive gilt nur zusammen mit --unattended oder --uninstall";
    return o;
}

std::string optionen_text(bool mit_fenstern) {
    // Where the medium is looked for: folders below mount roots (Linux), or drives (Windows).
    const bool laufwerke = platform::media_are_drives();
    std::string t =
        "Aufruf: felmor-setup [--medium ORDNER] [--unattended [--drive X]]\n"
        "       felmor-setup --uninstall [--unattended] [--drive X] [--medium ORDNER]\n"
        "       felmor-setup --help | --version\n"
        "\n";
    t += mit_fenstern
             ? "Ohne Optionen öffnet das Setup seine Fenster für den Menschen am Rechner.\n"
             : "Dieses Setup hat keine Fenster: Es installiert mit --unattended.\n";
    t += "\n"
         "  --medium ORDNER  der Ordner des Installationsmediums, der das\n"
         "                   Installationspaket f_elmoD.000 enthält. Ohne die Option:\n"
         "                   der Arbeitsordner, wenn er das Paket enthält, sonst\n";
    t += laufwerke ? "                   das CD-ROM- oder Wechsellaufwerk, das es enthält"
                   : "                   der Ordner direkt unter /run/media/$USER, /media/$USER,\n"
                     "                   /media oder /mnt, der es enthält ($FELMOR_MEDIA_ROOTS,\n"
                     "                   eine durch Doppelpunkte getrennte Liste von Ordnern,\n"
                     "                   ersetzt diese Orte)";
    t += mit_fenstern
             ? ";\n                   bei mehreren öffnet sich eine Auswahl, bei keinem ein\n"
               "                   Ordnerdialog\n"
             : "\n";
    t += "  --unattended     installiert ohne jemanden am Rechner: Jedes Fenster wird\n"
         "                   mit seiner Vorgabe beantwortet und als eine Zeile\n"
         "                   ausgegeben, zuletzt der Ordner, in dem \\ZARUZORI nun\n"
         "                   liegt; es braucht keine Anzeige\n"
         "  --drive X        installiert auf Laufwerk X statt auf dem vorgeschlagenen;\n"
         "                   mit --uninstall: entfernt FELMOR von Laufwerk X\n"
         "  --uninstall      entfernt FELMOR vom Laufwerk seiner Installation: die\n"
         "                   Programmdateien, die Dokumente, die Textdatenbank, den\n"
         "                   Menüeintrag und die Ordner, die leer bleiben. Die Daten in\n"
         "                   \\ZARUZORI\\BUCH, die Datensicherungen in \\WSICH-FELMORD\n"
         "                   und \\ZARUZORI\\ss.dat bleiben. Welche Dateien die\n"
         "                   Installationen schrieben, steht in \\ZARUZORI\\INSTALL.LOG;\n"
         "                   fehlt die Liste (eine Installation eines älteren Setups),\n"
         "                   nennt sie das Paket des Installationsmediums.";
    t += mit_fenstern ? " Das Setup\n"
                        "                   fragt vorher, mit --unattended nicht\n"
                      : " Nur mit\n"
                        "                   --unattended, ohne Frage\n";
    t += "  --help           zeigt diesen Text\n"
         "  --version        zeigt die Version\n"
         "\n"
         "Exit-Codes mit --unattended: 0 installiert, 1 nicht installiert (abgebrochen,\n"
         "ein schwerer Dateifehler, ein Fenster zum dritten Mal, kein\n"
         "Installationsmedium oder mehrere), 2 FELMOR oder eines seiner Werkzeuge läuft\n"
         "(oder ob eines läuft, lässt sich nicht prüfen: der Grund steht auf der\n"
         "Fehlerausgabe), 64 falsche Optionen. Mit --uninstall --unattended: 0 entfernt,\n"
         "1 nicht oder nicht ganz entfernt (keine Installation, mehrere ohne --drive,\n"
         "keine Liste der Dateien, Dateien blieben), 2 wie oben.";
    t += mit_fenstern
             ? "\nOhne --unattended endet jeder Lauf mit Exit-Code 0; ohne Anzeige startet\n"
               "das Setup nicht (Exit-Code 1)."
             : "\nOhne --unattended: Exit-Code 64.";
    t += laufwerke
             ? "\n"
             : "\n\n"
               "Laufwerke stehen für Ordner des Rechners. FELMOR ist ein Windows-Programm und\n"
               "läuft unter Wine: Ist Wine installiert oder gibt es ein Wine-Präfix, sind es\n"
               "die Laufwerke des Präfixes ($WINEPREFIX, sonst ~/.wine; C: ist dessen\n"
               "drive_c), so dass wine 'C:\\ZARUZORI\\FELMOR.EXE' das Programm startet. Ein\n"
               "Präfix, das es noch nicht gibt, legt das Setup so an, wie Wine es anlegt.\n"
               "Ohne Wine: $XDG_DATA_HOME/felmor/drives (sonst ~/.local/share/felmor/drives)\n"
               "mit C: in drive_c daneben. $FELMOR_DRIVES nennt einen anderen\n"
               "Laufwerksordner. Das Installationsmedium ist ein Laufwerk für sich (siehe\n"
               "README).\n";
    return t;
}

std::string protokoll_zeile(const std::string& titel_utf8, const std::string& text_utf8) {
    std::string zeile = "[" + titel_utf8 + "]";
    if (!text_utf8.empty()) zeile += " " + text_utf8;
    // A zero character holds its place (the window draws a placeholder for it) and does
    // not end the line.
    for (auto& c : zeile)
        if (c == '\n' || c == '\r' || c == '\0') c = ' ';
    return zeile;
}

namespace {

bool g_ausgang_im_code = false;

// How often each window has been shown, by its kind and protocol line.
std::map<std::string, int>& gesehen() {
    static std::map<std::string, int> g;
    return g;
}

}  // namespace

void melde_ausgang_im_exit_code() {
    g_ausgang_im_code = true;
    setze_ende_code(kEndeAbgebrochen);
}

namespace {

// Where the installation lies on this computer, said after its closing screen.
void melde_ordner() {
    const std::string ordner = platform::real_host_path(akt_lw + "\\ZARUZORI");
    std::printf("%s%s\n", kOrdnerZeile, ordner.c_str());
    std::fflush(stdout);
}

}  // namespace

void melde_ausgang(bool installiert) {
    if (!g_ausgang_im_code) return;
    setze_ende_code(installiert ? kEndeErfolg : kEndeAbgebrochen);
    nach_endebild = installiert ? &melde_ordner : &tu_nichts;
}

int protokolliere(const std::string& art, const std::string& titel_utf8,
                  const std::string& text_utf8) {
    const std::string mit_ende = protokoll_zeile(titel_utf8, text_utf8) + '\n';
    std::fwrite(mit_ende.data(), 1, mit_ende.size(), stdout);
    std::fflush(stdout);
    int& mal = gesehen()[art + "\x1f" + mit_ende];
    ++mal;
    if (mal >= 3) {
        std::fprintf(stderr, "felmor-setup: Dasselbe Fenster kam zum dritten Mal; abgebrochen\n");
        beende_lauf(kEndeAbgebrochen);
    }
    return mal;
}

}  // namespace felmor
