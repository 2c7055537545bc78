#include "runtime/listensatz.h"

#include "runtime/bytes.h"

namespace felmor {

std::string ListenSatz::schrift() const { return short_string(&bytes[0], 1); }
void ListenSatz::set_schrift(const std::string& s) { put_short_string(&bytes[0], 1, s); }
std::string ListenSatz::grund() const { return short_string(&bytes[2], 1); }
void ListenSatz::set_grund(const std::string& s) { put_short_string(&bytes[2], 1, s); }
std::int32_t ListenSatz::schluessel() const { return static_cast<std::int32_t>(le32(&bytes[6])); }
void ListenSatz::set_schluessel(std::int32_t v) { put_le32(&bytes[6], static_cast<std::uint32_t>(v)); }
std::string ListenSatz::text() const { return short_string(&bytes[12], 164); }
void ListenSatz::set_text(const std::string& t) { put_short_string(&bytes[12], 164, t); }

}  // namespace felmor
