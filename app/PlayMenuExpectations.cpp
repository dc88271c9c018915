/*
 * Gives the play runner its checks on links, adverts, language, labels, controls and quitting.
 * Each entry holds a usage text, the smallest and largest number of arguments, an optional check
 * of the line itself, and a function that reads the game's state and returns a poll. An empty
 * message means success and other text is the reason for failure. The expectation's own name is
 * args[0], so its arguments start at args[1].
 */
#include "app/PlayMenuExpectations.h"

#include <memory>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

// Wraps an answer that is already settled. The message is captured by copy because the poll
// outlives this call, and each poll returns the same text, so these expectations don't wait for a
// state to come about.
PlayRunner::Poll Result(std::string message) {
    return [message] { return std::optional<std::string>(message); };
}

// The checks later compare with "true" only, so without this a misspelt "ture" would count as
// false. Empty text means the line is accepted.
std::string TrueOrFalse(const ScriptLine& line) {
    const std::string& last = line.args.back();
    return last == "true" || last == "false" ? "" : "the last argument is true or false";
}

}  // namespace

// The stored functions keep a reference to the runtime, so it must live as long as the runner may
// call them.
void AddMenuExpectations(PlayRunner& runner) {
    Runtime& runtime = runner.runtime();
    auto events = [&runtime](const char* kind, std::size_t from = 0) {
        return runtime.world().events().Find(kind, from);
    };

    // Counted from the line after the last link expected, so a script can expect a link again.
    auto linkCursor = std::make_shared<std::size_t>(0);
    // The cursor is behind a shared pointer so that copies of this function go on from the same
    // position.
    runner.AddExpectation(
        "link", {"expect link NAME", 1, 1, nullptr, [&runtime, linkCursor](const ScriptLine& line) {
                     const std::string& name = line.args[1];
                     const std::string url = runtime.services().settings().Link(name);
                     // An unknown link name returns before the cursor moves, so it uses up no
                     // events.
                     if (url.empty()) return Result("content/settings.json sets no link " + name);
                     int opened = 0;
                     const std::vector<std::string> lines = runtime.world().events().Lines();
                     for (std::size_t i = *linkCursor; i < lines.size(); ++i) {
                         const auto j = nlohmann::json::parse(lines[i]);
                         if (j.value("kind", "") == "link" && j.value("url", "") == url) ++opened;
                     }
                     *linkCursor = lines.size();
                     // The cursor has already moved past all lines read, whether they matched or
                     // not. If links A and B were both opened, "expect link A" passes, and "expect
                     // link B" right after it counts 0. The count must be exactly 1, so a link
                     // opened twice fails as well.
                     if (opened == 1) return Result("");
                     return Result("the link " + name + " (" + url + ") was opened " +
                                   std::to_string(opened) + " times since the last one expected");
                 }});

    runner.AddExpectation(
        "advert",
        {"expect advert none|EXTRA=VALUE", 1, 1,
         [](const ScriptLine& l) -> std::string {
             return l.args[1] == "none" || l.args[1].find('=') != std::string::npos
                        ? ""
                        : "say none for a plain request, or the extra as EXTRA=VALUE";
         },
         [events](const ScriptLine& line) {
             // The loop runs to the end, so the latest request wins. The value stays null only if
             // there was none, which keeps "no request" apart from a request without extras.
             nlohmann::ordered_json last;
             for (auto& ad : events("ad"))
                 if (ad.value("action", "") == "request") last = ad;
             if (last.is_null()) return Result("no advert has been requested");
             // A request that has no extras field gives a null value here, which counts as empty,
             // so it passes as "none" just like an empty object.
             const nlohmann::ordered_json extras = last.value("extras", nlohmann::ordered_json{});
             const std::string& want = line.args[1];
             if (want == "none")
                 return Result(extras.empty() ? "" : "the last request carried " + extras.dump());
             // The first equals sign splits the text, so "a=b=c" is key "a" with value "b=c". The
             // line check has already made sure there is one.
             const std::string key = want.substr(0, want.find('='));
             const std::string value = want.substr(want.find('=') + 1);
             // contains comes first because indexing a constant JSON object needs a key that
             // exists. The value is compared as a string, so an extra stored as a number doesn't
             // match its digits.
             const bool carries = extras.contains(key) && extras[key] == value;
             return Result(carries
                               ? ""
                               : "the last request carried " +
                                     (extras.empty() ? std::string("no extras") : extras.dump()));
         }});

    runner.AddExpectation(
        "language",
        {"expect language CODE", 1, 1, nullptr, [&runtime](const ScriptLine& line) {
             const std::string& code = runtime.services().translations().Language();
             return Result(code == line.args[1] ? "" : "the interface language is " + code);
         }});

    runner.AddExpectation(
        "text",
        {"expect text PATH TERM", 2, 2, nullptr, [&runtime](const ScriptLine& line) {
             engine::GameObject* o = runtime.world().FindPath(line.args[1]);
             if (!o) return Result("there is no object " + line.args[1]);
             const auto* label = o->GetComponent<engine::Text>();
             if (!label) return Result(line.args[1] + " has no label");
             // The wanted text is looked up in the current language, so the same script line holds
             // in each language.
             const std::string want = runtime.services().translations().Lookup(line.args[2]);
             return Result(label->text == want
                               ? ""
                               : "the label reads \"" + label->text + "\", not \"" + want + "\"");
         }});

    runner.AddExpectation(
        "pressable",
        {"expect pressable PATH true|false", 2, 2, TrueOrFalse, [&runtime](const ScriptLine& line) {
             engine::GameObject* o = runtime.world().FindPath(line.args[1]);
             // A missing object or control is a failure even when the line expects false, so a
             // mistyped path can't pass as "cannot be pressed".
             if (!o) return Result("there is no object " + line.args[1]);
             const auto* control = o->GetComponent<engine::Selectable>();
             if (!control) return Result(line.args[1] + " is no control");
             const bool want = line.args[2] == "true";
             // All three must hold: an enabled, interactable control under a hidden parent still
             // can't be pressed.
             const bool can = o->activeInHierarchy() && control->enabled() && control->interactable;
             return Result(can == want
                               ? ""
                               : line.args[1] + (can ? " can be pressed" : " cannot be pressed"));
         }});

    runner.AddExpectation("quit",
                          {"expect quit", 0, 0, nullptr, [&runtime](const ScriptLine&) {
                               return Result(runtime.services().application().QuitRequested()
                                                 ? ""
                                                 : "the game has not asked to quit");
                           }});
}

}  // namespace app
