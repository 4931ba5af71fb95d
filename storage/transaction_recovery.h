// The recovery decision for a data file found with an interrupted commit: was the commit
// its share of a multi-file transaction that did not complete?
//
//   transaction marker in the new state     control file it names     decision
//   the old state's (or none in either)     -                         complete (the store)
//   none                                    -                         complete
//   number n                                lists n                   undo
//   number n                                does not list n           complete
//   number n                                held by a committer       wait, then as above
//   number n                                missing                   refuse (36)
//   number n, or a damaged marker           cannot be read            refuse (36)
//
// A commit that leaves the marker as it was is an ordinary one: only a transaction's commit
// replaces the marker, so the store completes it without asking (store.h). A transaction's control
// file exists from before any data file names it; one that is missing now was deleted or
// left behind, and its answer is unknown: the file keeps its shadow area rather than guess.
// A control file that another program holds without sharing belongs to a commit in
// progress; the decision waits for it a bounded time, then refuses rather than guess.
//
// Where the control file is: a marker names it relative to the data file's folder when it
// lies there (so that a folder moved or copied whole keeps its pair), else by the path it
// was given. A path that no longer exists is looked for beside the data file under its own
// name, as markers written before names were relative record every control file by path.
#pragma once

#include <functional>
#include <string>

#include "storage/control_file.h"
#include "storage/store.h"

namespace vtx {

// The name a data file's marker records for the control file at controlFile.
std::string markerControlFileName(const std::string& controlFile, const std::string& dataFile);

// Reads the marker from the store as recovery shows it (the interrupted commit's new state)
// and asks the control file it names, opened through env; a busy control file is waited for on
// env's clock. dataFile is the store's path; why, when given, receives the reason of a refusal.
RecoveryDecision decideInterruptedCommit(Store& store, Env& env, const std::string& dataFile,
                                         std::string* why = nullptr);

// The same decision as a store's option (StoreOptions::transactionUnfinished) for the store of
// the data file at dataFile; the reason of a refusal goes to `refused`. env must outlive it.
std::function<RecoveryDecision(Store&)> decideByControlFile(
    Env& env, std::string dataFile, std::function<void(std::string)> refused);

}  // namespace vtx
