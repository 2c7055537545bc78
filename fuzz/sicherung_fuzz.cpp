// A backup as the restore reads it: the header record, then the blocks of the data volume.
// Every header that passes the check is unpacked file by file, each block from a buffer of
// exactly the bytes present.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "backup/format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace felmor;
    if (size < kSicherKopfGroesse) return 0;
    SicherKopf kopf;
    std::memcpy(kopf.bytes.data(), data, kSicherKopfGroesse);
    if (!pruefe_kopf(kopf).ok()) return 0;
    const std::uint8_t* band = data + kSicherKopfGroesse;
    std::size_t rest = size - kSicherKopfGroesse;
    for (int i = 1; i <= kopf.datei_anzahl(); ++i) {
        std::vector<std::uint8_t> satz(kopf.satzlaenge(i));
        for (int b = 0; b < kopf.bloecke(i); ++b) {
            std::size_t n = std::min<std::size_t>(rest, blockgroesse);
            auto block = std::make_unique<std::uint8_t[]>(n);
            std::memcpy(block.get(), band, n);
            band += n;
            rest -= n;
            BlockLeser leser(block.get(), n, kopf.satzlaenge(i));
            while (leser.naechster(satz.data())) {
            }
            if (leser.beschaedigt() || n < blockgroesse) return 0;
        }
    }
    return 0;
}
