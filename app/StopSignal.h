#pragma once
// SIGINT and SIGTERM end every mode that runs frames (the window, a headless run, a screenshot)
// at the end of the frame under way, so that the logs and the event log are whole and the exit
// status tells how the run ended. The display library is told to leave both signals alone: it
// would turn them into a quit event that only the window reads, and a screenshot or a headless
// run with a display open would never end. A second signal ends the process at once.
//
// Signals belong to the process, so the signal seen is the one piece of process-wide state here.

namespace app {

void CatchStopSignals();

// The signal that asked the run to stop, or 0.
int StopSignal();

// "SIGTERM", "SIGINT".
const char* StopSignalName(int signal);

}  // namespace app
