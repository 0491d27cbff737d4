#pragma once

class QDialog;

namespace ModalShow {

// Shows the window modally and waits until it is closed or hidden, as
// QDialog::exec() does; returns its result. On Wayland the window may be
// mapped anew while it is up (the compositor stacks a new window on top):
// that hide and show does not end the wait.
int exec(QDialog& dialog);

// Maps a window shown by exec() anew, keeping it shown and its wait going.
void mapAgain(QDialog& dialog);

// Whether the window is being mapped anew: its hide and show are no closing
// and no new showing.
bool remapping(const QDialog& dialog);

} // namespace ModalShow
