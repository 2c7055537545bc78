// The local time as the platform layer shows it in a search: by the offset from UTC that
// holds now, for any time.
#pragma once

#include <chrono>

#include "platform/find.h"

namespace testing_felmor {

// The offset from UTC that holds now, from the layer's local clock and the universal one, to
// the quarter hour.
std::chrono::seconds versatz_jetzt();

// A time as a date and time of the day (UTC, or local when the offset is added first).
platform::DateTime als_datum(std::chrono::sys_seconds zeit);

}  // namespace testing_felmor
