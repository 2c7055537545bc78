// The names a folder holds, as Windows finds them: one entry for every spelling of a name.
// Windows answers a lookup from the folder's own index; here the folder is listed once and
// its names are kept for the run, brought up to date by the system's notices of every name
// made, renamed or deleted in it, by this program or any other. A folder whose notices cannot
// be trusted (a network file system, no notices to be had) is listed at every lookup.
#pragma once

#include <string>
#include <vector>

namespace platform::folders {

// Finds the entry of the host folder dir that the Windows-1252 name means. Where the host
// holds several names that differ only in case, every spelling takes the same one, the first
// in byte order of the host names. 0 with its host name in found, 2 when the folder holds
// none, or why the folder cannot be searched (5 without the right).
int match(const std::string& dir, const std::string& name, std::string& found);

// The host names of the folder that have a Windows-1252 form, in no particular order; false,
// with errno set, when it cannot be listed.
bool names(const std::string& dir, std::vector<std::string>& hosts);
// The same with only the names that differ only in case from another one.
bool twins(const std::string& dir, std::vector<std::string>& hosts);

// Forgets every folder kept (tests).
void forget();

}  // namespace platform::folders
