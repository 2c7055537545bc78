#include "setup_hilfen.h"

#include "runtime/stamm.h"

namespace testing_felmor {

std::string schreib_stamm(TempDrives& t, char lw, const std::string& version, std::uint16_t planein,
                          std::uint16_t planaus) {
    felmor::Stamm s;
    for (std::size_t i = 0; i < s.bytes.size(); ++i)
        s.bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    s.set_version(version);
    s.set_planein_anzahl(planein);
    s.set_planaus_anzahl(planaus);
    std::string bytes(s.bytes.begin(), s.bytes.end());
    write_file(t.host(lw, "ZARUZORI/BUCH/stamm.dat"), bytes);
    return bytes;
}

}  // namespace testing_felmor
