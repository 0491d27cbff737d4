#pragma once

#include <QString>

// The web engine writes to disk even for a profile that keeps nothing: empty
// storage folders of the profile, and the certificate database that NSS makes
// in ~/.pki/nssdb on the first https address. The profiles' folders go to a
// private temporary folder of the run, made on first use; the certificate
// database, whose place NSS takes from $HOME, is noted as missing before the
// engine starts. Both go when the program ends, by Exit or by SIGTERM.
namespace EngineFolders {

// A new empty folder for one profile, inside the run's private folder; empty
// when no private folder could be made.
QString profileFolder();

// Removes the run's private folder, and the certificate database when the run
// made it. Runs by itself at the end of the program.
void removeAll();

} // namespace EngineFolders
