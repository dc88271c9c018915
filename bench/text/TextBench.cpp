// What a dialog label costs: a paragraph laid out from nothing (a new line of dialog), the same
// paragraph again (the renderer asking each frame), and the preferred-height query the UI makes
// when the text changes.

#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "engine/text/TextSystem.h"

namespace {

using engine::text::TextStyle;
using engine::text::TextSystem;

struct Paragraph {
    const char* language;
    const char* text;
};

// A typical dialog paragraph, three or four lines in the dialog box.
constexpr std::array<Paragraph, 5> kParagraphs = {{
    {"en",
     "The door is locked. I need to find the key before it finds me. Somewhere upstairs "
     "something is walking from room to room, and every light in the hall has gone out."},
    {"ru",
     "Дверь заперта. Нужно найти ключ, пока оно не нашло меня. Наверху что-то ходит из "
     "комнаты в комнату, и все лампы в коридоре погасли."},
    {"ar",
     "الباب مقفل. يجب أن أجد المفتاح قبل أن يجدني. شيء ما يمشي في الطابق 2 من غرفة إلى "
     "غرفة، وانطفأت كل الأضواء في الممر."},
    {"ja",
     "ドアには鍵がかかっている。見つかる前に鍵を探さなければ。二階で何かが部屋から部屋へと歩き"
     "回り、廊下の明かりはすべて消えてしまった。"},
    {"th",
     "ประตูถูกล็อค ฉันต้องหากุญแจให้เจอก่อนที่มันจะเจอฉัน มีบางอย่างเดินไปมาอยู่ข้างบน "
     "และไฟทุกดวงในโถงทางเดินดับหมดแล้ว"},
}};

constexpr float kDialogWidth = 900.0f;

TextStyle DialogStyle(const Paragraph& paragraph) {
    TextStyle style;
    style.size = 41.0f;
    style.language = paragraph.language;
    return style;
}

void SetLabel(benchmark::State& state, const Paragraph& paragraph) {
    state.SetLabel(paragraph.language);
}

// Cache off, so every iteration itemizes, shapes and breaks the paragraph again. Fonts are
// warmed up first: opening them is a one-time cost, not a per-layout one.
void BM_LayoutCold(benchmark::State& state) {
    const Paragraph& paragraph = kParagraphs[static_cast<std::size_t>(state.range(0))];
    TextSystem system({.layoutCacheCapacity = 0});
    const TextStyle style = DialogStyle(paragraph);
    system.Layout(paragraph.text, style, kDialogWidth);
    for (auto _ : state) {
        benchmark::DoNotOptimize(system.Layout(paragraph.text, style, kDialogWidth));
    }
    SetLabel(state, paragraph);
}
BENCHMARK(BM_LayoutCold)->DenseRange(0, kParagraphs.size() - 1);

void BM_LayoutCached(benchmark::State& state) {
    const Paragraph& paragraph = kParagraphs[static_cast<std::size_t>(state.range(0))];
    TextSystem system;
    const TextStyle style = DialogStyle(paragraph);
    system.Layout(paragraph.text, style, kDialogWidth);
    for (auto _ : state) {
        benchmark::DoNotOptimize(system.Layout(paragraph.text, style, kDialogWidth));
    }
    SetLabel(state, paragraph);
}
BENCHMARK(BM_LayoutCached)->DenseRange(0, kParagraphs.size() - 1);

// A label resized each frame (a tween on its width) asks for a new height every time.
void BM_PreferredHeightNewWidth(benchmark::State& state) {
    const Paragraph& paragraph = kParagraphs[static_cast<std::size_t>(state.range(0))];
    TextSystem system;
    const TextStyle style = DialogStyle(paragraph);
    system.Layout(paragraph.text, style, kDialogWidth);
    float width = 600.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(system.PreferredHeight(paragraph.text, style, width));
        width = width < 1200.0f ? width + 0.5f : 600.0f;
    }
    SetLabel(state, paragraph);
}
BENCHMARK(BM_PreferredHeightNewWidth)->DenseRange(0, kParagraphs.size() - 1);

void BM_PreferredHeightCached(benchmark::State& state) {
    const Paragraph& paragraph = kParagraphs[static_cast<std::size_t>(state.range(0))];
    TextSystem system;
    const TextStyle style = DialogStyle(paragraph);
    for (auto _ : state) {
        benchmark::DoNotOptimize(system.PreferredHeight(paragraph.text, style, kDialogWidth));
    }
    SetLabel(state, paragraph);
}
BENCHMARK(BM_PreferredHeightCached)->DenseRange(0, kParagraphs.size() - 1);

}  // namespace

BENCHMARK_MAIN();
