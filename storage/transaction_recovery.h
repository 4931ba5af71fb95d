// The recovery decision for a data file found with an interrupted commit: was the commit
// part of a multi-file transaction that did not complete?
//
//   transaction marker in the new state   control file it names     decision
//   none                                  -                         complete
//   number n                              missing                   complete
//   number n                              lists n                   undo
//   number n                              does not list n           complete
//   number n                              held by a committer       wait, then as above
//   number n, or a damaged marker         cannot be read            refuse (36)
//
// A control file that another program holds without sharing belongs to a commit in
// progress; the decision waits for it a bounded time, then refuses rather than guess.
#pragma once

#include "storage/control_file.h"
#include "storage/store.h"

namespace vtx {

// Reads the marker from the store as recovery shows it (the interrupted commit's new state)
// and asks the control file it names, opened through env; a busy control file is waited for on
// env's clock.
RecoveryDecision decideInterruptedCommit(Store& store, Env& env);

}  // namespace vtx
