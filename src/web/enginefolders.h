#pragma once

#include <QString>

// The web engine writes to disk even for a profile that keeps nothing: empty
// storage folders of the profile, and the certificate database that NSS makes
// in .pki/nssdb of the home folder (of the temporary folder when HOME is
// empty) on the first https address. The profiles' folders go to a private
// temporary folder of the run, made on first use; each goes when its profile
// does. The certificate database is removed only when this run made it: it
// was missing when the engine started, it holds nothing NSS does not make,
// and when its first database file appeared the program itself had it open,
// or NSS could not write it (a full disk): every file of it is empty. The
// sound library's folder in the runtime folder, which a page's request for
// the microphone makes, goes when it was missing before and is empty. All go when the
// program ends, by Exit or by SIGTERM, SIGINT, SIGHUP or SIGQUIT; on a
// signal they go from a thread of their own, however busy the interface
// thread is.
namespace EngineFolders {

// A new empty folder for one profile, inside the run's private folder; empty
// when no private folder could be made.
QString profileFolder();

// Removes a folder profileFolder() gave, once its profile is gone.
void removeProfileFolder(const QString& folder);

// Removes the run's private folder, and the certificate database when the run
// made it. Runs by itself at the end of the program.
void removeAll();

// Where NSS keeps its database for this process: .pki/nssdb in $HOME, or in
// the temporary folder when HOME is unset or empty.
QString certificateDatabase();

} // namespace EngineFolders
