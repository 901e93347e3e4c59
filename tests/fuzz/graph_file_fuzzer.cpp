// libFuzzer target for the PLTFUNC and PLTPRAM readers: any bytes as either file. Reading
// never goes beyond the text, gives a curve count 1..4 and a step 1, 2 or 4, fails only as a
// short file or a number beyond single range, cuts texts to their fields, and a file it read
// whole reads back the same after it is written again.
#include <cmath>
#include <cstdint>
#include <string>

#include "console/faults.h"
#include "graph/graph_files.h"

namespace {

using tarnex::graph::PlotData;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

bool SameValue(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

void CheckRead(const PlotData& d, int failure) {
  Check(failure == tarnex::kNoFailure || failure == tarnex::graph::kShortFile ||
        failure == tarnex::kOverflow);
  Check(d.curve_count >= 1 && d.curve_count <= tarnex::graph::kMaxCurves);
  Check(d.point_step == 1 || d.point_step == 2 || d.point_step == 4);
  Check(d.x_label.size() <= 8 && d.y_label.size() <= 8 && d.sweep_name.size() <= 8);
  Check(d.parameter_label.size() <= 3 && d.plot_type.size() <= 10);
  for (const auto& curve : d.xs)
    for (float v : curve) Check(std::isfinite(v));
  for (const auto& curve : d.ys)
    for (float v : curve) Check(std::isfinite(v));
}

void CheckSame(const PlotData& a, const PlotData& b) {
  Check(a.curve_count == b.curve_count && a.point_step == b.point_step);
  for (int f = 1; f <= a.curve_count; ++f)
    tarnex::graph::ForEachComputedPoint(a.point_step, [&](int i) {
      Check(SameValue(a.X(f, i), b.X(f, i)) && SameValue(a.Y(f, i), b.Y(f, i)));
    });
  Check(a.x_label == b.x_label && a.y_label == b.y_label && a.plot_type == b.plot_type);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    tarnex::TextInput in;
    in.Assign(text);
    PlotData d;
    tarnex::graph::SweepLimits limits;
    int failure = tarnex::graph::ReadFunctionFile(in, d, limits);
    CheckRead(d, failure);
    // Texts that hold a comma or a line end do not come back whole, by the file's rules.
    bool plain = d.x_label.find_first_of(",\"") == std::string::npos &&
                 d.y_label.find_first_of(",\"") == std::string::npos &&
                 d.plot_type.find_first_of(",\"") == std::string::npos;
    if (failure == 0 && plain) {
      tarnex::TextInput again;
      again.Assign(tarnex::graph::FunctionFileText(d, limits));
      PlotData back;
      tarnex::graph::SweepLimits back_limits;
      int back_failure = tarnex::graph::ReadFunctionFile(again, back, back_limits);
      Check(back_failure == 0);
      // Seven digits may move a value by its last place once; a second trip is exact.
      tarnex::TextInput third;
      third.Assign(tarnex::graph::FunctionFileText(back, back_limits));
      PlotData last;
      Check(tarnex::graph::ReadFunctionFile(third, last, back_limits) == 0);
      CheckSame(back, last);
    }
  }
  {
    tarnex::TextInput in;
    in.Assign(text);
    PlotData d;
    CheckRead(d, tarnex::graph::ReadParameterFile(in, d));
  }
  return 0;
}
