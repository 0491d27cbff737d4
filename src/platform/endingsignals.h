#pragma once

// The signals that end the program by default and that a user sends
// (SIGTERM, SIGINT, SIGHUP, SIGQUIT). What the program must remove when one
// comes is removed on a thread of its own, however busy the interface thread
// is; then the signal takes its course as before. A signal the program was
// started with ignored (nohup) stays ignored.
namespace EndingSignals {

// Runs `cleanUp` when an ending signal comes, on the clean-up thread, after
// those registered before it. The first call installs the handlers. At most
// MaxCleanUps functions; call from one thread.
void onSignal(void (*cleanUp)());

inline constexpr int MaxCleanUps = 4;

} // namespace EndingSignals
