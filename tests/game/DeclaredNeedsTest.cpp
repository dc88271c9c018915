// The content check knows what the game's code needs from content only through what each class
// declares with its registration. These tests read the game's sources, so that a new `Tr(` or
// `FindWithTag(` or `RequireWithTag(` without its declaration fails here instead of slipping past
// the check.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "app/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;

// One .cpp file with the registration it is held against; info is null when no class is registered
// under the file's name.
struct Source {
    fs::path file;
    std::string text;
    const engine::ClassInfo* info;  // The class the file is named for.
};

std::vector<Source> GameSources() {
    // Types must be registered before the lookups below, or Find would not know the game's
    // classes.
    app::RegisterTypes();
    const fs::path game = fs::path(VORGATHA_CONTENT_DIR).parent_path() / "game";
    std::vector<Source> sources;
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        // The file name without its extension is the class name looked up: Pause.cpp is matched
        // with the class registered as Pause.
        sources.push_back({entry.path(), std::string(std::istreambuf_iterator<char>(in), {}),
                           engine::TypeRegistry::Get().Find(entry.path().stem().string())});
    }
    return sources;
}

// The text between the parenthesis at `open` and the one that closes it.
std::string Argument(const std::string& text, std::size_t open) {
    // Counts nesting so that an inner call doesn't end the argument early: in Tr(world(), name)
    // the depth goes 1, 2, 1, 0 and the result is "world(), name".
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')' && --depth == 0) return text.substr(open + 1, i - open - 1);
    }
    // Nothing closes it: the rest of the text is returned.
    return text.substr(open + 1);
}

bool DeclaresTerm(const engine::ClassInfo& info, const std::string& term) {
    // A term declared on a base class counts for the classes derived from it.
    for (const engine::ClassInfo* c = &info; c; c = c->base)
        if (std::find(c->usedTerms.begin(), c->usedTerms.end(), term) != c->usedTerms.end())
            return true;
    return false;
}

TEST(DeclaredNeeds, EveryTermTheCodeLooksUpIsDeclaredWithItsClass) {
    // The re delimiter is needed because the pattern itself contains )", which would end a plain
    // raw string.
    const std::regex literal(R"re("([^"]*)")re");
    // A lone identifier, with blanks allowed round it, is taken for a field of the class.
    const std::regex field(R"(^\s*([A-Za-z_]\w*)\s*$)");
    int lookups = 0;
    for (const Source& source : GameSources()) {
        const std::string call = "Tr(world(),";
        for (std::size_t at = source.text.find(call); at != std::string::npos;
             at = source.text.find(call, at + 1)) {
            ++lookups;
            // at + 2 is the parenthesis after Tr. Cutting "world()," off the front leaves the part
            // that names the term, leading space included.
            const std::string argument =
                Argument(source.text, at + 2).substr(std::string("world(),").size());
            ASSERT_NE(source.info, nullptr) << source.file << " looks up terms but registers no "
                                            << "class of its name";
            std::smatch match;
            if (std::regex_match(argument, match, field)) {
                const engine::FieldInfo* f = source.info->FindField(match[1].str());
                EXPECT_TRUE(f && f->term)
                    << source.file << " looks up the term in " << match[1]
                    << ": register it with .TermField(\"" << match[1] << "\", ...)";
                continue;
            }
            // One argument may hold several texts, as in on ? "A" : "B"; each must be declared,
            // since either can be looked up.
            int literals = 0;
            for (auto it = std::sregex_iterator(argument.begin(), argument.end(), literal);
                 it != std::sregex_iterator(); ++it, ++literals) {
                EXPECT_TRUE(DeclaresTerm(*source.info, (*it)[1]))
                    << source.file << " looks up the term '" << (*it)[1] << "': add .UsesTerm(\""
                    << (*it)[1] << "\") to the registration of " << source.info->name;
            }
            EXPECT_GT(literals, 0) << source.file << ": the term of Tr(world()," << argument
                                   << ") is neither a term field nor text in quotes";
        }
    }
    EXPECT_GT(lookups, 0) << "no Tr(world(), ...) found: has the way terms are looked up changed?";
}

TEST(DeclaredNeeds, EveryTagTheCodeLooksForIsDeclaredWithItsClass) {
    // The first group doesn't capture, so [1] is the tag.
    const std::regex search(R"re((?:Find|Require)WithTag\("([^"]*)"\))re");
    int searches = 0;
    for (const Source& source : GameSources()) {
        for (auto it = std::sregex_iterator(source.text.begin(), source.text.end(), search);
             it != std::sregex_iterator(); ++it, ++searches) {
            ASSERT_NE(source.info, nullptr) << source.file;
            // Starts afresh for each search and is set by a match anywhere up the base chain.
            bool declared = false;
            for (const engine::ClassInfo* c = source.info; c; c = c->base)
                for (const engine::TagSearch& s : c->tagSearches) declared |= s.tag == (*it)[1];
            EXPECT_TRUE(declared) << source.file << " looks for the tag \"" << (*it)[1]
                                  << "\": add .FindsTag(\"" << (*it)[1]
                                  << "\") to the registration of " << source.info->name;
        }
    }
    // With no match the loops above check nothing and would pass, so at least one search must be
    // found.
    EXPECT_GT(searches, 0);
}

}  // namespace
}  // namespace game::test
