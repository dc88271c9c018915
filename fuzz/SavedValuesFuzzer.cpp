// The saved-value store opening whatever a person, a crash or a full disk left in its file. It
// must start every time, and what it writes back must read back the same.

#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "engine/services/SavedValues.h"

namespace {

const char* const kKeys[] = {"Ep2", "volume", "sens", "toggle", "LanguageCode", "PersonalizedAds"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Logger::Get().SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    using engine::services::SavedValues;
    static const fs::path folder = fuzz::ScratchFolder("store");
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    fuzz::WriteInput(folder / SavedValues::kFileName, data, size);

    auto setAside = [&] {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            count += entry.path().filename().string().find(".corrupt-") != std::string::npos;
        return count;
    };
    int episode = 0;
    int damaged = 0;
    {
        SavedValues store(folder);
        for (const char* key : kKeys) {
            store.HasKey(key);
            store.LoadInt(key);
            store.LoadFloat(key);
            store.LoadText(key);
        }
        episode = store.LoadInt("Ep2") + 1;
        // A save writes back every value the file held.
        if (!store.SaveInt("Ep2", episode)) std::abort();
        damaged = setAside();
    }
    // What the store wrote reads back whole: nothing of it looks damaged.
    SavedValues again(folder);
    if (again.LoadInt("Ep2") != episode || setAside() != damaged) std::abort();
    return 0;
}
