// Taps that arrive while a box tool runs wait in the X server's queue: the
// program stands still until the tool ends. Acted on afterwards, the second
// tap of an impatient double tap would repeat the action (a second Delete, a
// second connection). The guard drops them.
#pragma once

// Puts the guard in front of the toolkit's event dispatch (after gtk_init).
// A button press that arrived while the handling of an earlier press or key
// ran a box tool is dropped, with its release. Keys are never dropped, and
// presses that waited for a timer's work (the status refresh) still act.
void input_guard_install();
