// The graph data files: PLTFUNC1..8 of the function graphs and PLTPRAM1..8 of the parameter
// graphs, text snapshots of a computed plot that can be replayed later. Numbers are written
// as NumberText and a blank, a line's further values from the next 14-column print zone,
// lines ended by CR LF; they are read back with the sequential text rules.
#pragma once
#include <string>

#include "console/console.h"
#include "console/faults.h"
#include "console/files.h"
#include "session/plot_data.h"
#include "session/session.h"

namespace tarnex::graph {

constexpr int kGraphFiles = 8;  // F1..F8 name files 1..8

// A file that ends before all its values, or whose first line names no curve count 1..4 and
// step 1, 2 or 4: reported as "input past end of file".
constexpr int kShortFile = kInputPastEnd;

enum class GraphFileKind {
  kFunctions,   // "PLTFUNC" + n
  kParameters,  // "PLTPRAM" + n
};

std::string GraphFileName(GraphFileKind kind, int n);

// The sweep's minimum and maximum as entered in the function graph table.
struct SweepLimits {
  float minimum = 0;
  float maximum = 0;
};

// PLTFUNC: curve count and step; for each curve its computed points as X, V, Y; the sweep
// limits; x label; y label; plot type. The data is written as it is held (Bode already
// logarithmic, Nyquist with its three curves).
std::string FunctionFileText(const PlotData& data, const SweepLimits& limits);

// PLTPRAM: parameter count and step; the points of each curve; one line per parameter value;
// x label; independent-variable label (the sweep name); y label; parameter label; plot type.
std::string ParameterFileText(const PlotData& data);

// Reads a whole file into `data` (and `limits`). Returns 0, kShortFile, or 6 for a number
// beyond single range. The reader never goes past the end of the text; on a failure `data`
// holds what was read so far and is not to be plotted. A text item longer than its table
// field (8 characters, 3 for the parameter label) is cut to that length. A label that held
// a comma comes back cut at the comma, the rest of its line being read as the next text.
int ReadFunctionFile(TextInput& in, PlotData& data, SweepLimits& limits);
int ReadParameterFile(TextInput& in, PlotData& data);

// The Save command of both graph programs: without data the "not available" message;
// otherwise the F1..F8 prompt, the file written whole (a failed save keeps the old file and
// is reported with ShowRunError instead of being confirmed), and the key wait. `limits` is
// used for PLTFUNC only. Line output is on rows 1-25 afterwards.
void SaveGraph(Session& session, Console& console, GraphFileKind kind, const PlotData& data,
               bool data_available, const SweepLimits& limits = {});

enum class LoadOutcome {
  kEscaped,  // Esc at the prompt: nothing changed
  kFailed,   // reported with ShowRunError and acknowledged; `data` unchanged
  kLoaded,   // confirmed and acknowledged; `data` (and `limits`) hold the file
};

// The Load command's prompt, read and confirmation. On kLoaded `data` is replaced by the
// file's plot (log flag 0, sweep name empty, other fields as read); the caller replays it
// and then discards its own data. `limits` may be null for PLTPRAM.
LoadOutcome LoadGraph(Session& session, Console& console, GraphFileKind kind, PlotData& data,
                      SweepLimits* limits = nullptr);

}  // namespace tarnex::graph
