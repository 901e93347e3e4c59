// A function graph from its program's menu to the plot on the screen: New Graph, the table
// confirmed, a 640-point sweep of four expressions, the bounds dialogue answered, the frame,
// the curves and the cursor's first readout, on the headless back end (its sound takes no
// time).
#include <benchmark/benchmark.h>

#include "backends/headless/headless.h"
#include "console/console.h"
#include "graph/function_graphs.h"
#include "session/session.h"

namespace tarnex::graph {
namespace {

void BM_FourExpressionsTo640PointPlot(benchmark::State& state) {
  const std::array<std::string, 4> expressions = {"1*1", "R(1+#2)", "S(1*M)+C(1)", "LG(1*1+#4)"};
  for (auto _ : state) {
    state.PauseTiming();
    HeadlessBackend backend;
    Console console{backend};
    Session session;
    FunctionTable& t = session.function_table;
    SetTableDefaults(t, FunctionPlot::kFunctions);
    t.point_factor = "1";
    t.initialised = true;
    calc::Complex result;
    // New Graph, values OK, true origin, no true aspect; the keys run out at the cursor.
    backend.Type("nyyn");
    state.ResumeTiming();
    try {
      FunctionGraphs(session, console, FunctionPlot::kFunctions, expressions, result);
    } catch (const KeysExhausted&) {
    }
    benchmark::DoNotOptimize(session.plot.Y(4, 639));
    if (console.Rows() != GraphicsScreen::kTextRows || session.plot.curve_count != 4) {
      state.SkipWithError("the plot was not reached");
      break;
    }
  }
}
BENCHMARK(BM_FourExpressionsTo640PointPlot)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnex::graph

BENCHMARK_MAIN();
