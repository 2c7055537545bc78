#include <gtest/gtest.h>

#include <QPushButton>

#include "fenstertexte.h"
#include "platform/seams.h"
#include "runtime/textdb.h"
#include "runtime/umgebung.h"
#include "runtime/zustand.h"
#include "support/antworten.h"
#include "support/temp_drives.h"
#include "support/testtexte.h"

namespace {

using testing_felmor::Antworten;
namespace f = felmor;

void mein_ende() {}

class Umgebung : public ::testing::Test {
protected:
    void TearDown() override { f::textdb_zuruecksetzen(); }

    // State that the check initialises, set to other values beforehand.
    static void verstelle_zustand() {
        f::slot_e = f::slot_f = f::slot_h = f::slot_i = f::slot_t = "alt";
        f::hilfe_nr = 77;
        f::tilde_lassen = f::tab_zeilen_aktiv = f::tab_gewaehlt = f::tab_extra = true;
        f::tab_db_korr = false;
        f::tab_db_proc = f::tab_mail_proc = f::tab_zeilen_proc = nullptr;
        f::listen_ebene = 5;
        f::tab_extra_text = "alt";
        f::taste = 99;
        f::setup_aufruf = true;
    }

    testing_felmor::TempDrives laufwerke;
    Antworten antworten;
};

TEST_F(Umgebung, WithoutTheInstallationFolderThePlainMessageBoxSaysSo) {
    antworten.klick("OK");
    f::pruef_umgebung(&mein_ende);
    EXPECT_FALSE(f::lauf_ok);
    EXPECT_EQ(f::io_fehler, 2);
    EXPECT_EQ(f::ende_routine, &mein_ende);
    EXPECT_EQ(f::akt_lw, "C:");
    EXPECT_FALSE(f::textdat_melden);
    ASSERT_EQ(antworten.gezeigt.size(), 1u);
    EXPECT_EQ(antworten.gezeigt[0].klasse, "QMessageBox");
    EXPECT_EQ(antworten.gezeigt[0].titel, "FELMOR-Setup");
    EXPECT_EQ(antworten.gezeigt[0].text,
              "Ordner \\ZARUZORI gelöscht oder in einen Unterordner verschoben.");
}

TEST_F(Umgebung, FolderWithoutTextDatabaseGivesTheSecondMessage) {
    testing_felmor::make_dirs(laufwerke.host('C', "ZARUZORI\\TDB"));
    antworten.klick("OK");
    f::pruef_umgebung(&mein_ende);
    EXPECT_FALSE(f::lauf_ok);
    EXPECT_EQ(f::io_fehler, 2);
    EXPECT_FALSE(f::textdat_melden);
    ASSERT_EQ(antworten.gezeigt.size(), 1u);
    EXPECT_EQ(antworten.gezeigt[0].klasse, "QMessageBox");
    EXPECT_EQ(antworten.gezeigt[0].text,
              "DATEIEN fehlen; führen Sie bitte den SETUP-Lauf nochmals durch.");
}

TEST_F(Umgebung, FreeSpaceLimitIsFifteenMillionBytes) {
    testing_felmor::schreibe_testtexte(laufwerke, testing_felmor::kFensterTexte);
    for (std::int64_t frei : {15000000LL, 14999999LL}) {
        SCOPED_TRACE(frei);
        const bool genug = frei >= 15000000;
        f::textdb_zuruecksetzen();
        verstelle_zustand();
        platform::seams::set_free_bytes('C', frei);
        if (!genug)
            antworten.dann([](QDialog* d) {
                EXPECT_FALSE(d->findChild<QPushButton*>("button_esc")->isEnabled());
                EXPECT_FALSE(d->findChild<QPushButton*>("button_Hilfe")->isEnabled());
                Antworten::klicke(d, "button_ok");
            });
        const std::size_t vorher = antworten.gezeigt.size();

        f::pruef_umgebung(&mein_ende);

        EXPECT_EQ(f::lauf_ok, genug);
        EXPECT_EQ(f::io_fehler, 0);
        // Initialised in both cases.
        EXPECT_TRUE(f::textdat_melden);
        EXPECT_EQ(f::slot_e + f::slot_f + f::slot_h + f::slot_i, "");
        EXPECT_FALSE(f::tilde_lassen || f::tab_zeilen_aktiv || f::tab_gewaehlt || f::tab_extra);
        EXPECT_TRUE(f::tab_db_korr);
        EXPECT_EQ(f::tab_db_proc, &f::tu_nichts);
        EXPECT_EQ(f::tab_mail_proc, &f::tu_nichts);
        EXPECT_EQ(f::tab_zeilen_proc, &f::tu_nichts);
        EXPECT_EQ(f::listen_ebene, 0);
        EXPECT_EQ(f::tab_extra_text, "");
        if (genug) {
            EXPECT_EQ(antworten.gezeigt.size(), vorher);
            EXPECT_EQ(f::slot_t, "alt");  // not the check's to empty
            EXPECT_EQ(f::hilfe_nr, 0);
            EXPECT_EQ(f::taste, 0);
            EXPECT_FALSE(f::setup_aufruf);
        } else {
            ASSERT_EQ(antworten.gezeigt.size(), vorher + 1);
            const auto& info = antworten.gezeigt.back();
            EXPECT_EQ(info.klasse, "felmor::Tinfofrm");
            EXPECT_EQ(info.titel, "Hinweis  (9601)");
            EXPECT_EQ(info.text, "Auf der Festplatte sind weniger als 15 MB frei.");
            EXPECT_EQ(f::taste, 13);
            EXPECT_TRUE(f::setup_aufruf);  // left as it was
        }
    }
}

}  // namespace
