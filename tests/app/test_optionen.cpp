/*
 * Checks how command-line arguments become setup options and how a message becomes one log line.
 * lies_optionen reports a bad argument list through the fehler text of its result, so an empty
 * fehler means the arguments were accepted. A table covers the drive and the unattended switch,
 * separate calls cover the medium, help and version, and the second test compares protokoll_zeile
 * with exact strings.
 */
#include <gtest/gtest.h>

#include "app/unbeaufsichtigt.h"

using felmor::lies_optionen;

TEST(Optionen, Table) {
    struct Case {
        std::vector<std::string> args;
        bool unbeaufsichtigt;
        // 0 stands for no drive. A given letter comes back as a bare capital: "d" gives 'D' and
        // "E:" gives 'E'.
        char laufwerk;
        bool fehler;
    } cases[] = {
        {{}, false, 0, false},
        {{"--unattended"}, true, 0, false},
        {{"--unattended", "--drive", "d"}, true, 'D', false},
        {{"--unattended", "--drive=E:"}, true, 'E', false},
        {{"--drive", "D", "--unattended"}, true, 'D', false},
        {{"--unattended", "--drive"}, true, 0, true},
        {{"--unattended", "--drive", "DE"}, true, 0, true},
        {{"--unattended", "--drive", "1"}, true, 0, true},
        {{"--drive", "D"}, false, 'D', true},  // --drive alone is an error
        {{"--fast"}, false, 0, true},
        {{"install"}, false, 0, true},
    };
    for (auto& c : cases) {
        auto o = lies_optionen(c.args);
        std::string what = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(!o.fehler.empty(), c.fehler) << what << ": " << o.fehler;
        // After an error the other fields are not compared, so their values in those rows bind
        // nothing.
        if (!c.fehler) {
            EXPECT_EQ(o.unbeaufsichtigt, c.unbeaufsichtigt) << what;
            EXPECT_EQ(o.laufwerk, c.laufwerk) << what;
        }
    }
    // The medium, with and without --unattended.
    EXPECT_EQ(lies_optionen({"--medium", "/media/anna/FELMOR"}).medium, "/media/anna/FELMOR");
    auto o = lies_optionen({"--unattended", "--medium=/mnt/cd", "--drive", "C"});
    EXPECT_TRUE(o.fehler.empty()) << o.fehler;
    EXPECT_EQ(o.medium, "/mnt/cd");
    EXPECT_FALSE(lies_optionen({"--medium"}).fehler.empty());
    EXPECT_FALSE(lies_optionen({"--medium="}).fehler.empty());
    EXPECT_TRUE(lies_optionen({"--help"}).hilfe);
    EXPECT_TRUE(lies_optionen({"--version"}).version);
}

TEST(Optionen, ProtocolLineIsOneLine) {
    EXPECT_EQ(felmor::protokoll_zeile("FELMOR-Setup", "Installation abgebrochen"),
              "[FELMOR-Setup] Installation abgebrochen");
    // The line break turns into one space, while the double space in the title stays.
    EXPECT_EQ(felmor::protokoll_zeile("Info  (32)", "Zeile 1\nZeile 2"), "[Info  (32)] Zeile 1 Zeile 2");
    // With an empty text the space after the bracket goes too.
    EXPECT_EQ(felmor::protokoll_zeile("Titel", ""), "[Titel]");
    // A zero character keeps its place and does not end the line.
    EXPECT_EQ(felmor::protokoll_zeile("Titel", std::string("vor\0nach", 8)), "[Titel] vor nach");
}
