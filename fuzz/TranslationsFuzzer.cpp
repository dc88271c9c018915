// A translation table as a person may have edited or damaged it: read into terms and problems,
// never more than that, and looked up with English behind it.

#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "engine/services/Translations.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Logger::Get().SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    using namespace engine::services;
    static const fs::path folder = [] {
        fs::path f = fuzz::ScratchFolder("translations");
        std::ofstream(f / "en.json") << R"({"open": "Open", "close": "Close"})";
        return f;
    }();
    fuzz::WriteInput(folder / "de.json", data, size);

    TranslationFile file = ReadTranslationFile(folder / "de.json");
    Translations translations(folder, "de");
    for (const std::string& term : file.terms) translations.Lookup(term);
    translations.Lookup("open");
    return 0;
}
