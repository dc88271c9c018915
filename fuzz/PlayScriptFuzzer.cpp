// A play script as a person may write it: split into lines and arguments, every number read as
// the runner reads it, and what a failure would echo of each line made.

#include "app/PlayRunner.h"
#include "app/PlayScript.h"
#include "engine/core/QuotedText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    app::PlayScript script;
    std::string error;
    if (!app::ParsePlayScript(text, "fuzz.play", script, error)) return 0;
    for (const app::ScriptLine& line : script.lines) {
        engine::Shortened(line.text);
        for (const std::string& argument : line.args) {
            double number;
            app::ParseNumber(argument, number);
            engine::Quoted(argument);
        }
    }
    return 0;
}
