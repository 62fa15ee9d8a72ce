// Cost of drawing a label (a cache miss), of a cached lookup, and of measuring.
#include <benchmark/benchmark.h>

#include <string>

#include "backends/text/TextRenderer.h"
#include "i18n/AllLanguages.h"
#include "i18n/Fonts.h"

using namespace glacier;

namespace {

// Times the text renderer on short labels in several scripts: drawing new text, fetching text
// already drawn, measuring, wrapping, and the first draw of a new renderer. The font lists are
// built on first use and then shared by all the benchmarks. The loops that need new text append a
// changing number to a fixed base string.
const DefaultFontLists& Fonts() {
    static const DefaultFontLists fonts = BuildDefaultFonts(DefaultFontSearchDirs());
    return fonts;
}

Label MakeLabel(const char* text, int language) {
    Label l;
    l.text = text;
    l.font = Fonts().listB[language];
    return l;
}

struct Sample {
    const char* text;
    int language;
};
// BM_RenderMiss takes its argument as an index here, so its DenseRange must match the number of
// entries. Other benchmarks use entries 0 and 1 directly.
constexpr Sample kSamples[] = {
    {"Score: 123456", kLangEN},
    {"مرحبا بالعالم 123", kLangSA},
    {"こんにちは、世界", kLangJP},
    {"Tiếng Việt có dấu", kLangVN},
    {"Score: مرحبا 123 <color=green>OK</color>", kLangEN},
};

void BM_RenderMiss(benchmark::State& state) {
    TextRenderer r;
    Label label = MakeLabel(kSamples[state.range(0)].text, kSamples[state.range(0)].language);
    const std::string base = label.text;
    int i = 0;
    for (auto _ : state) {
        // The suffix is added to the saved base, not to the last text, and wraps at 1000. The
        // label so grows by at most three digits, however many iterations run.
        label.text = base + std::to_string(i++ % 1000);  // a new text each time: always drawn
        benchmark::DoNotOptimize(r.Render(label, 32).rgba.data());
    }
    state.SetLabel(base);
}
BENCHMARK(BM_RenderMiss)->DenseRange(0, 4);

// The draw before the loop fills the cache, so the loop times the lookup. It needs the same label
// and size as that first call.
void BM_RenderCached(benchmark::State& state) {
    TextRenderer r;
    const Label label = MakeLabel(kSamples[0].text, kSamples[0].language);
    r.Render(label, 32);
    for (auto _ : state) benchmark::DoNotOptimize(&r.Render(label, 32));
}
BENCHMARK(BM_RenderCached);

void BM_MeasureMiss(benchmark::State& state) {
    TextRenderer r;
    Label label = MakeLabel(kSamples[1].text, kSamples[1].language);
    const std::string base = label.text;
    int i = 0;
    for (auto _ : state) {
        label.text = base + std::to_string(i++ % 1000);
        benchmark::DoNotOptimize(r.Measure(label, 32));
    }
}
BENCHMARK(BM_MeasureMiss);

void BM_RenderWrapped(benchmark::State& state) {
    // A mission description wrapped to a 300-pixel panel.
    TextRenderer r;
    Label label = MakeLabel("Collect fifty coins in one run without a single crash or stumble on the ice", kLangEN);
    const std::string base = label.text;
    int i = 0;
    for (auto _ : state) {
        label.text = base + std::to_string(i++ % 1000);
        // The third argument is the wrap width, so this adds line breaking to the cost of drawing.
        benchmark::DoNotOptimize(r.Render(label, 28, 300).rgba.data());
    }
}
BENCHMARK(BM_RenderWrapped);

void BM_StartUp(benchmark::State& state) {
    // Finding the fallback fonts and opening the first one.
    for (auto _ : state) {
        // A new renderer for every iteration, so nothing drawn earlier can be reused. The font
        // lists are kept after the first call to Fonts(), so later iterations time the renderer's
        // set-up and first draw without that search.
        TextRenderer r;
        benchmark::DoNotOptimize(r.Render(MakeLabel("A", kLangEN), 32).width);
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
