// The process start of the tests: what a child gets as its arguments, what it prints and
// its exit code, the same on both systems.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/prozess.h"

using testing_felmor::Child;
using testing_felmor::kommandozeile;
using testing_felmor::lauf;
using testing_felmor::lauf_rolle;

namespace {

// Each argument followed by a byte 0x1F.
FELMOR_ROLLE(echo) {
    for (const std::string& a : argumente) {
        std::fwrite(a.data(), 1, a.size(), stdout);
        std::fputc('\x1F', stdout);
    }
}

FELMOR_ROLLE(ende) {
    std::fputs("nach aussen", stdout);
    std::fputs("nach fehler", stderr);
    std::fflush(nullptr);
    std::exit(std::stoi(argumente.at(0)));
}

// Fills both pipes at once: a parent that read one of them to its end first would wait for
// ever.
FELMOR_ROLLE(viel) {
    const std::string block(1000, 'x');
    for (int i = 0; i < 300; ++i) {
        std::fwrite(block.data(), 1, block.size(), stdout);
        std::fwrite(block.data(), 1, block.size(), stderr);
    }
}

TEST(Prozess, CommandLineQuotesByTheRulesOfTheRunTime) {
    const std::pair<std::vector<std::string>, std::string> faelle[] = {
        {{"a.exe", "b", "c"}, "a.exe b c"},
        {{"a b.exe", ""}, R"("a b.exe" "")"},
        {{"x", "mit blank", "tab\tdrin"}, "x \"mit blank\" \"tab\tdrin\""},
        {{"x", "C:\\ordner\\datei"}, R"(x C:\ordner\datei)"},  // alone, backslashes stay
        {{"x", "C:\\mit blank\\"}, R"(x "C:\mit blank\\")"},   // doubled before the closing quote
        {{"x", "\""}, R"(x "\"")"},
        {{"x", "a\\\"b"}, R"(x "a\\\"b")"},
        {{"x", "a\\\\b c"}, R"(x "a\\b c")"},
        {{"x", "\xFC ber"}, "x \"\xFC ber\""},
    };
    for (const auto& [argumente, zeile] : faelle) EXPECT_EQ(kommandozeile(argumente), zeile);
}

TEST(Prozess, TheChildGetsEveryArgumentAsItStands) {
    const std::vector<std::string> argumente = {
        "",
        "a b",
        "\"",
        "a\\\"b",
        "C:\\mit blank\\",
        "\\\\server\\x",
        "\\",
        "Gr\xC3\xB6\xC3\x9F"
        "e",
        "\xFC",
        "*.*",
        "%PATH%",
        "$HOME",
        "a\tb",
        "'x'",
        "; echo x",
        "a&b|c>d<e",
        "x^y",
        "\"a b\" c",
    };
    const testing_felmor::Ergebnis e = lauf_rolle("echo", argumente);
    ASSERT_EQ(e.code, 0) << e.fehler;
    std::string erwartet;
    for (const std::string& a : argumente) erwartet += a + '\x1F';
    EXPECT_EQ(e.ausgabe, erwartet);
}

TEST(Prozess, OutputErrorAndExitCodeComeBackApart) {
    testing_felmor::Ergebnis e = lauf_rolle("ende", {"7"});
    EXPECT_EQ(e.code, 7);
    EXPECT_EQ(e.ausgabe, "nach aussen");
    EXPECT_EQ(e.fehler, "nach fehler");

    e = lauf_rolle("viel");
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.ausgabe.size(), 300000u);
    EXPECT_EQ(e.fehler.substr(0, 300000), std::string(300000, 'x'));

    EXPECT_EQ(lauf(testing_felmor::eigenes_programm() + "-fehlt", {}).code, -1);
    EXPECT_EQ(lauf_rolle("keine-solche").code, 125);
}

TEST(Prozess, AChildHoldsUntilReleasedOrKilled) {
    {
        Child c("echo", {"x"});
        EXPECT_TRUE(c.bereit());
        EXPECT_EQ(c.release(), 0);
        EXPECT_EQ(c.release(), 0);  // once is enough
    }
    Child c("echo");
    ASSERT_TRUE(c.bereit());
    c.kill();
    EXPECT_EQ(c.release(), -1);
}

}  // namespace
