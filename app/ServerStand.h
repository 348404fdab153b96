// Every input the display server has sent the program is delivered, as Qt delivers it, before
// a decision is taken on what the user did.
#pragma once

class QWidget;

// Reads the program's events until every input the display server sent before this call has
// passed through Qt's own event path (its event filters and widgets). On X11 a marker is sent to
// `fenster` (a window of the program) and events are read until it comes back: the server sends
// events in order, and Qt's reader takes them in that order, so whatever came before the marker
// has been delivered then, also an input that Qt's reader thread had already taken off the
// connection but not yet handed on. Elsewhere the pending events are read once.
void LiesBisZumServerStand(QWidget* fenster);
