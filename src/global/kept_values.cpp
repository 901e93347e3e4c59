/*
 * Keeps the snapshot text itself and compares it later, so a value changed and then set back
 * counts as unchanged, and only what SnapshotText writes takes part.
 */
#include "global/kept_values.h"

#include "global/global_snapshot.h"

namespace tarnex::global {

void MarkValuesKept(Session& session) {
  session.kept_values = SnapshotText(session.global, session.registers);
}

bool ValuesChangedSinceKept(const Session& session) {
  return SnapshotText(session.global, session.registers) != session.kept_values;
}

}  // namespace tarnex::global
