// The names a folder holds, as Windows finds them: one entry for every spelling of a name.
// Windows answers a lookup from the folder's own index. Here a name that the folder holds in
// capitals is found with one question to the file system, as that spelling comes first of
// all; for any other the folder is listed once and its names are kept for the run, brought up
// to date by the system's notices of every name made, renamed or deleted in it, by this
// program or any other. A folder whose notices cannot be trusted (a network file system, no
// notices to be had) is listed at every such lookup.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::folders {

// Finds the entry of the host folder dir that the Windows-1252 name means. Where the host
// holds several names that differ only in case, every spelling takes the same one, the first
// in byte order of the host names. 0 with its host name in found, 2 when the folder holds
// none, or why the folder cannot be searched (5 without the right).
int match(const std::string& dir, const std::string& name, std::string& found);

// Gives visit each host name of the folder that has a Windows-1252 form, in no particular
// order; false, with errno set, when it cannot be listed. visit must not look into folders.
bool names(const std::string& dir, const std::function<void(std::string_view)>& visit);
// The host names that differ only in case from another one, in no particular order.
bool twins(const std::string& dir, std::vector<std::string>& hosts);

// Forgets every folder kept (tests).
void forget();

}  // namespace platform::folders
