/*
 * Carries out the Save and Load commands: a prompt for a file number, the conversion between plot
 * data and text, and a message the user acknowledges. Both commands return at once when the prompt
 * is escaped. Failures take one common path, and the confirmation is given only after the whole
 * file step has succeeded.
 */
#include "graph/graph_files.h"

#include "calc/register_display.h"
#include "console/prompts.h"

namespace tarnex::graph {
namespace {

constexpr const char* kContinue = " Press any key to continue... ";

// The file number 1..8 from F1..F8, or 0 for Esc; F9 and F10 beep and the wait goes on.
int ChooseGraphFile(Console& console, const char* prompt) {
  ClearMessageRows(console);
  KeyLegend(console, " Press 'Esc' to escape ");
  console.SetColours(7, 0);
  console.SetCursor(22, 28);
  console.WriteText(prompt);
  return ChooseFileNumber(console, kGraphFiles);
}

void Confirm(Console& console, const std::string& message) {
  console.SetColours(7, 0);
  console.SetCursor(23, 28);
  console.WriteText(message);
  KeyLegend(console, kContinue);
  WaitAnyKey(console);
}

// A file step that failed: reported in the message rows and acknowledged; the code is
// cleared again, as the graph programs go on from their menu.
void ReportFailure(Session& session, Console& console, int failure) {
  session.faults.Raise(failure);
  calc::ShowRunError(console, failure);
  KeyLegend(console, kContinue);
  WaitAnyKey(console);
  session.faults.Clear();
}

}  // namespace

void SaveGraph(Session& session, Console& console, GraphFileKind kind, const PlotData& data,
               bool data_available, const SweepLimits& limits) {
  // Tested before the prompt, so a file number is asked for only when there is something to write.
  if (!data_available) {
    KeyLegend(console, "Data is not available to save graph...any key to continue");
    WaitAnyKey(console);
    return;
  }
  int n = ChooseGraphFile(console, " Press F1...F8 to SAVE ");
  if (n == 0) return;
  const std::string name = GraphFileName(kind, n);
  const std::string text = kind == GraphFileKind::kFunctions ? FunctionFileText(data, limits)
                                                             : ParameterFileText(data);
  // Any nonzero code is a failure; the confirmation below is reached only with 0.
  if (int failure = SaveTextFile(name, text)) {
    ReportFailure(session, console, failure);
    return;
  }
  Confirm(console, " Saved as file: " + name);
}

LoadOutcome LoadGraph(Session& session, Console& console, GraphFileKind kind, PlotData& data,
                      SweepLimits* limits) {
  int n = ChooseGraphFile(console, " Press F1...F8 to LOAD ");
  if (n == 0) return LoadOutcome::kEscaped;
  const std::string name = GraphFileName(kind, n);
  TextInput in;
  int failure = in.Open(name, kMaxPlotFileBytes);
  // Read into local copies, because a reader that fails halfway has already filled part of its
  // target; the caller's data is replaced only after a whole read.
  PlotData loaded;
  SweepLimits loaded_limits;
  if (failure == kNoFailure)
    failure = kind == GraphFileKind::kFunctions ? ReadFunctionFile(in, loaded, loaded_limits)
                                                : ReadParameterFile(in, loaded);
  if (failure != kNoFailure) {
    ReportFailure(session, console, failure);
    return LoadOutcome::kFailed;
  }
  data = loaded;
  // Parameter files carry no limits, so a caller passing a pointer for one would get 0 and 0.
  if (limits) *limits = loaded_limits;
  Confirm(console, " Loaded: " + name);
  return LoadOutcome::kLoaded;
}

}  // namespace tarnex::graph
