#include "support/ortszeit.h"

#include "platform/system.h"

namespace testing_felmor {

using namespace std::chrono;

seconds versatz_jetzt() {
    const auto jetzt = floor<seconds>(system_clock::now());
    const platform::DateTime d = platform::now();
    const sys_seconds lokal = sys_days{year{d.year} / d.month / d.day} + hours{d.hour} +
                              minutes{d.minute} + seconds{d.second};
    const long long roh = (lokal - jetzt).count();
    return seconds{(roh + (roh >= 0 ? 450 : -450)) / 900 * 900};
}

platform::DateTime als_datum(sys_seconds zeit) {
    const sys_days tag = floor<days>(zeit);
    const year_month_day ymd{tag};
    const hh_mm_ss<seconds> uhr{zeit - tag};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(uhr.hours().count()),
            static_cast<int>(uhr.minutes().count()), static_cast<int>(uhr.seconds().count()), 0};
}

}  // namespace testing_felmor
