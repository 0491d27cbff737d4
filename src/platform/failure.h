#pragma once

#include <QString>
#include <functional>

// The program's standard failure report: a failure that escapes a handler is
// shown in a message box, then the program ends with a non-zero status.
namespace Failure {

inline constexpr int ExitStatus = 1;

void report(const QString& description);

// Reports the exception being handled, by its message where it has one.
// Called only inside a catch block.
void reportCaught();

// Runs `step`, sending any exception it throws to report().
void guard(const std::function<void()>& step);

} // namespace Failure
