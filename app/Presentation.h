#pragma once
// The modes that show pictures: the game window, and a frame rendered off-screen to a PNG.

#include "app/CommandLine.h"
#include "app/Runtime.h"

namespace app {

// Opens the window and plays until the player quits; returns the exit status.
int RunWindow(Runtime& runtime, const Options& options);
// Renders the scene after `options.after` seconds of play and writes `options.screenshotFile`.
int RunScreenshot(Runtime& runtime, const Options& options);

}  // namespace app
