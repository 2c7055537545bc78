// The conversion of the data set from 3.6 to 3.7 over the layer of either system.
#include <filesystem>
#include <string>

#include "app/umsetzung.h"
#include "laeufe/lauf_hilfe.h"
#include "runtime/stamm.h"

namespace testing_felmor {
namespace {

namespace f = felmor;

class Umsetzung : public LaufTest {
protected:
    f::Stamm stamm_der_datei() const {
        f::Stamm s;
        const std::string bytes = read_file(buch("STAMM.DAT"));
        std::copy_n(bytes.begin(), std::min(bytes.size(), s.bytes.size()), s.bytes.begin());
        return s;
    }
};

TEST_F(Umsetzung, DataOfVersion36BecomeVersion37) {
    demo_daten();
    const f::Stamm vorher = stamm_der_datei();
    ASSERT_EQ(vorher.version(), "3.6");
    f::setze_daten_um();
    EXPECT_TRUE(f::lauf_ok);
    EXPECT_EQ(gezeigt(), std::vector<std::string>{});
    EXPECT_EQ(stamm_der_datei().version(), "3.7");
    EXPECT_EQ(f::stamm.version(), "3.7");
    EXPECT_EQ(std::filesystem::file_size(buch("PLANEIN.DAT")), vorher.planein_anzahl() * 570u);
    EXPECT_EQ(std::filesystem::file_size(buch("PLANAUS.DAT")), vorher.planaus_anzahl() * 570u);

    // Once converted, a second run has nothing to do.
    f::setze_daten_um();
    EXPECT_TRUE(f::lauf_ok);
    EXPECT_EQ(gezeigt(), std::vector<std::string>{});
}

// A master data file that may not be written is left as it is, with one message, on both
// systems.
TEST_F(Umsetzung, AReadOnlyMasterFileIsLeftAlone) {
    demo_daten();
    const std::string vorher = read_file(buch("STAMM.DAT"));
    std::filesystem::permissions(buch("STAMM.DAT"), std::filesystem::perms::owner_read);
    f::setze_daten_um();
    EXPECT_FALSE(f::lauf_ok);
    ASSERT_EQ(gezeigt().size(), 1u);
    EXPECT_NE(gezeigt()[0].find("Fehler 5"), std::string::npos) << gezeigt()[0];
    EXPECT_EQ(read_file(buch("STAMM.DAT")), vorher);
    std::filesystem::permissions(buch("STAMM.DAT"), std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace testing_felmor
