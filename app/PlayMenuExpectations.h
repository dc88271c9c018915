#pragma once
// Play-script expectations on what the menu hands to the platform and shows: links opened,
// advert requests, the interface language, a label's text, whether a control can be pressed, and
// the request to quit.
//
//   expect link NAME                 the settings' link NAME was opened once since the last
//                                    `expect link` (recorded, in a headless run)
//   expect advert none|EXTRA=VALUE   the last advert request was plain, or carried that extra
//   expect language CODE             the interface language
//   expect text PATH TERM            the label at PATH reads TERM's text in the current language
//   expect pressable PATH true|false whether the control at PATH can be pressed
//   expect quit                      the game has asked to quit

#include "app/PlayRunner.h"

namespace app {

void AddMenuExpectations(PlayRunner& runner);

}  // namespace app
