/*
 * Checks looking up translated terms and checking whole sets of translation tables. Most tests
 * write small JSON tables into a fresh folder, then either ask Translations for terms or have
 * CheckTranslations list what is wrong; the TranslationContent tests do the same on the game's
 * real tables. A lookup tries the chosen language, then English, then gives the term itself, and
 * what it misses goes to the log, which CapturedLog lets the tests count.
 */
#include "engine/services/Translations.h"

#include "ServicesTestSupport.h"
#include "engine/services/TranslationCheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::services {
namespace {

namespace fs = std::filesystem;
using testing::CapturedLog;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::TestFolder;
using testing::WriteFile;

// TestFolder empties the folder, so call this before adding other files. The tables share "open"
// and each has one term the other lacks, so a lookup shows which table answered.
fs::path SmallTables() {
    fs::path folder = TestFolder();
    WriteFile(folder / "en.json", R"({"open": "Open", "only_en": "Only English"})");
    WriteFile(folder / "fr.json", R"({"open": "Ouvrir", "only_fr": "Seulement"})");
    return folder;
}

struct LookupCase {
    const char* language;
    const char* term;
    const char* shown;
};

TEST(Translations, FallsBackToEnglishThenToTheTerm) {
    const fs::path folder = SmallTables();
    // Made before Translations, so that it also hears what the constructor logs.
    CapturedLog log;
    Translations translations(folder);
    for (const LookupCase& c : std::initializer_list<LookupCase>{
             {"fr", "open", "Ouvrir"},
             {"fr", "only_en", "Only English"},
             {"fr", "nowhere", "nowhere"},
             {"en", "open", "Open"},
             {"en", "only_fr", "only_fr"},
             {"it", "open", "Open"},     // A code with no table.
             {"../fr", "open", "Open"},  // A code that would reach outside the folder.
             {"fr/../fr", "only_fr", "only_fr"},
         }) {
        translations.SetLanguage(c.language);
        // The code is kept as given, even when there is no table for it and English is shown.
        EXPECT_EQ(translations.Language(), c.language);
        EXPECT_EQ(translations.Lookup(c.term), c.shown) << c.language << " " << c.term;
    }
}

// The log is not cleared between steps, so the sizes add up: 1 after "only_en", 3 after "nowhere",
// still 3 in English, 4 after "it".
TEST(Translations, LogsEachMissingTermOncePerLanguage) {
    const fs::path folder = SmallTables();
    CapturedLog log;
    Translations translations(folder, "fr");
    for (int i = 0; i < 3; ++i) translations.Lookup("only_en");
    EXPECT_THAT(log.Lines(), ElementsAre(HasSubstr("'only_en' is missing for 'fr'")));

    for (int i = 0; i < 3; ++i) translations.Lookup("nowhere");
    EXPECT_EQ(log.Lines().size(), 3u) << "missing in French and in English, once each";

    translations.SetLanguage("en");
    translations.Lookup("nowhere");
    EXPECT_EQ(log.Lines().size(), 3u) << "English was told already";

    translations.SetLanguage("it");
    // Setting the same language again must not repeat the warning, and "open" is not reported as a
    // missing term of "it", since the whole table already was.
    translations.SetLanguage("it");
    translations.Lookup("open");
    EXPECT_EQ(log.Lines().size(), 4u) << "a language without a table is told once, as a whole";
}

// A damaged table is one problem with its line, and the game goes on in English: a number beyond a
// double once aborted every start, a named pipe held it.
TEST(Translations, ADamagedTableIsOneProblemAndEnglishIsShown) {
    const fs::path folder = SmallTables();
    WriteFile(folder / "de.json", "{\n\"open\": 1e400}");
    WriteFile(folder / "el.json", "{\"open\": " + std::string(5000, '['));
    fs::create_directories(folder / "ja.json");
    ASSERT_EQ(mkfifo((folder / "ko.json").c_str(), 0644), 0);
    const struct {
        const char* code;
        std::string problem;
    } cases[] = {
        {"de", (folder / "de.json").string() +
                   ":2: bad JSON: the number 1e400 is too large (numbers go up to about 1.8e308)"},
        {"el", (folder / "el.json").string() +
                   ":1: bad JSON: objects and lists nest more than 64 deep here; nothing the game "
                   "reads nests that deep, so the file is damaged"},
        {"ja", (folder / "ja.json").string() + ": is a folder, not a file"},
        {"ko", (folder / "ko.json").string() + ": is a named pipe, not a file"},
    };
    for (const auto& c : cases) {
        // A child process, because the alarm ends the process that hangs, and because an
        // expectation failing in the child would not reach the test's own results. The exit status
        // carries the verdict instead.
        const int status = testing::InChild([&] {
            // SIGALRM is signal 14, which InChild returns as 100 + 14 = 114.
            alarm(10);
            CapturedLog log;
            Translations translations(folder, c.code);
            if (translations.Lookup("open") != "Open") return 1;
            // The whole list is compared, so a second error line fails just as a wrong one does.
            // The level leaves warnings out.
            if (log.Lines(LogLevel::Error) !=
                std::vector<std::string>{"Translation table " + c.problem})
                return 2;
            return 0;
        });
        EXPECT_EQ(status, 0) << c.code << ": 1: not English, 2: not the one problem, 114: it hung";
        EXPECT_THAT(ReadTranslationFile(folder / (std::string(c.code) + ".json")).problems,
                    ElementsAre(c.problem));
    }
}

TEST(TranslationCheck, ReportsEveryProblemOfEveryTableAtOnce) {
    const fs::path folder = TestFolder();
    WriteFile(folder / "en.json", R"({"open": "Open", "close": "Close", "quit": "Quit"})");
    WriteFile(folder / "ru.json", R"({"open": "Открыть", "close": "Закрыть", "quit": "Выйти"})");
    WriteFile(folder / "fr.json", R"({"open": "Ouvrir"})");
    WriteFile(folder / "de.json", "{\n  \"open\": \"Öffnen\",\n  \"close\" \"Schließen\"\n}");
    WriteFile(folder / "ja.json", R"({"open": 3, "close": "", "quit": "終了"})");
    WriteFile(folder / "ko.json", R"(["open"])");
    WriteFile(folder / "pt.json",
              "{\n  \"open\": \"Abrir\",\n  \"close\": {\"open\": 1},\n  \"quit\": \"Sair\",\n"
              "  \"open\": \"Abra\"\n}");

    // One call covers bad syntax, a wrong value type, empty text, a wrong top level, a repeated
    // term and absent files. A table that cannot be parsed, such as de.json, is not also blamed
    // for the English terms it lacks.
    std::vector<std::string> problems = CheckTranslations(folder);
    auto count = [&](std::string_view part) {
        return std::count_if(problems.begin(), problems.end(), [&](const std::string& p) {
            return p.find(part) != std::string::npos;
        });
    };
    EXPECT_EQ(count("fr.json: term 'close' is in English but missing"), 1);
    EXPECT_EQ(count("fr.json: term 'quit' is in English but missing"), 1);
    EXPECT_EQ(count((folder / "de.json").string() + ":3: bad JSON"), 1);
    EXPECT_EQ(count("ja.json: term 'open' has number"), 1);
    EXPECT_EQ(count("ja.json: term 'close' has empty text"), 1);
    EXPECT_EQ(count("ja.json: term 'open' is in English but missing"), 0) << "told once, as bad";
    EXPECT_EQ(count("ko.json: must be one JSON object"), 1);
    // Only a term given twice is told twice, not a key of the same name inside a value.
    EXPECT_EQ(count((folder / "pt.json").string() +
                    ":5: term 'open' is given twice (first on line 2); the later text is the one "
                    "shown: keep one"),
              1);
    EXPECT_EQ(count("pt.json: term 'close' has object"), 1);
    EXPECT_EQ(count("ru.json"), 0);
    // Eight of the shipped languages have no file here; each is reported, and only once.
    EXPECT_EQ(count(": missing: every language needs its table"), 8);
    // In order: two for fr, one for de, two for ja, one for ko, two for pt and eight absent
    // tables, 16 in all. The total catches a problem told twice, or one that no count above looks
    // for.
    EXPECT_EQ(problems.size(), 2u + 1 + 2 + 1 + 2 + 8);
}

TEST(TranslationCheck, EveryUsedTermNeedsTextInEveryTableAndIsToldWithItsUses) {
    const fs::path folder = TestFolder();
    for (std::string_view code : kTranslationCodes) {
        // Each table has "open" and "gate"; fr and th lack "well", ja has empty text for "key",
        // and no table has "lamp". "gate" is not among the uses below and must raise nothing.
        std::string json = R"({"open": "x", "gate": "x")";
        if (code != "fr" && code != "th") json += R"(, "well": "x")";
        json += code == "ja" ? R"(, "key": ""})" : R"(, "key": "x"})";
        WriteFile(folder / (std::string(code) + ".json"), json);
    }
    const TermUses used{
        {"open", {"the code of Doors"}},
        {"well", {"s.json:3: /Well: ItemInfo.itemName"}},
        {"key", {"s.json:4: /Key: ItemInfo.itemName"}},
        {"lamp", {"p1", "p2", "p3", "p4", "p5"}},
    };
    const std::string f = folder.string();
    // The empty text is told twice, once as a problem of ja.json and once as a used term without
    // text. "lamp" has five uses: three are listed and the rest become "2 more".
    EXPECT_THAT(
        CheckTranslations(folder, used),
        ::testing::UnorderedElementsAre(
            (folder / "ja.json").string() + ": term 'key' has empty text",
            f + ": term 'key' has no text in ja.json: add it there; it is used at s.json:4: /Key: "
                "ItemInfo.itemName",
            f + ": term 'lamp' has no text in any table: add it to every language's table; it is "
                "used at p1; p2; p3; and 2 more",
            // Told once, with its uses, rather than also as missing from what English has.
            f + ": term 'well' has no text in fr.json, th.json: add it to each; it is used at "
                "s.json:3: /Well: ItemInfo.itemName"));
}

const fs::path kContent = fs::path(VORGATHA_CONTENT_DIR) / "translations";

TEST(TranslationContent, EveryShippedTableIsComplete) {
    EXPECT_THAT(CheckTranslations(kContent), ::testing::IsEmpty());
}

TEST(TranslationContent, HasTheEngineAndMenuTermsInEveryLanguage) {
    CapturedLog log;
    Translations translations(kContent);
    for (std::string_view code : kTranslationCodes) {
        translations.SetLanguage(code);
        for (const char* term :
             {"open",     "close",    "lockdoor", "loading",  "volume",        "sens",
              "episode1", "episode2", "play",     "settings", "resume",        "restart",
              "mainmenu", "quit",     "fps",      "language", "privacypolicy", "agree",
              "decline",  "consent",  "gameover", "rate",     "othergames"}) {
            // Lookup gives back the term when it finds no text, so a translation spelt exactly
            // like its term would fail here too.
            EXPECT_NE(translations.Lookup(term), term) << code << " " << term;
        }
    }
    // English standing in for another language passes the check above but logs a warning, so it is
    // the empty log that shows each language has its own text.
    EXPECT_THAT(log.Lines(), ::testing::IsEmpty());
}

TEST(TranslationContent, RightToLeftTextIsKeptInLogicalOrder) {
    Translations translations(kContent, "ar");
    // The first letter stored is the first letter read (fa), not the last one shown on the left.
    EXPECT_EQ(translations.Lookup("open"), "\u0641\u062a\u062d");
}

}  // namespace
}  // namespace engine::services
