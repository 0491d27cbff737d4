/*
 * Defines the beep seam, which starts out calling QApplication::beep().
 */
#include "beep.h"

#include <QApplication>

Seam<void()> Beep::sound { [] { QApplication::beep(); } };
