// vtx_worker: one process of a multi-process test or benchmark on a shared table
// (tests/support/shared_rows.h). The table must exist; the caller creates it first.
//
//   vtx_worker add --file F --from N --count C --seed S [--reads R]
//   vtx_worker walk --file F --rounds R [--until-rows N]
//   vtx_worker hold --file F --id N --timeout S --keep MS [--change TEXT]
//   vtx_worker lock --file F --timeout S --keep MS
//   vtx_worker change --file F --id N --payload TEXT
//   vtx_worker rename --file F --second G --rows N [--step S] --rounds R [--pause MS]
//
// Exit status: 0 when every check held, 1 at the first violation or error (described on
// stderr), 2 for a wrong command line.
#include <CLI/CLI.hpp>

#include "tests/storage/multi_process/worker_commands.h"

int main(int argc, char** argv) {
    using namespace vtx::worker;
    CLI::App app{"vtx_worker: one process among several on a shared table"};
    app.require_subcommand(1);
    int exitStatus = 0;

    AddOptions add;
    CLI::App* addCommand = app.add_subcommand("add", "add rows, each committed, reading between");
    addCommand->add_option("--file", add.file, "the data file")->required();
    addCommand->add_option("--from", add.from, "the first ID, also the writer's number")
        ->required();
    addCommand->add_option("--count", add.count, "how many rows to add")->required();
    addCommand->add_option("--seed", add.seed, "seed of the random reads");
    addCommand->add_option("--reads", add.readsPerAdd, "random reads after each add");
    addCommand->callback([&] { exitStatus = runAdd(add); });

    WalkOptions walk;
    CLI::App* walkCommand = app.add_subcommand("walk", "walk the table's keys, checking them");
    walkCommand->add_option("--file", walk.file, "the data file")->required();
    walkCommand->add_option("--rounds", walk.rounds, "how many walks at most")->required();
    walkCommand->add_option("--until-rows", walk.untilRows, "stop after a walk saw this many");
    walkCommand->callback([&] { exitStatus = runWalk(walk); });

    HoldOptions hold;
    CLI::App* holdCommand = app.add_subcommand("hold", "hold a row for a while, then release it");
    holdCommand->add_option("--file", hold.file, "the data file")->required();
    holdCommand->add_option("--id", hold.id, "the row's ID")->required();
    holdCommand->add_option("--timeout", hold.timeoutSeconds, "seconds the held read may wait")
        ->required();
    holdCommand->add_option("--keep", hold.keepMilliseconds, "milliseconds to hold the row")
        ->required();
    holdCommand->add_option("--change", hold.change, "a payload to put before releasing");
    holdCommand->callback([&] { exitStatus = runHold(hold); });

    LockOptions lock;
    CLI::App* lockCommand = app.add_subcommand("lock", "lock the table for a while, then unlock");
    lockCommand->add_option("--file", lock.file, "the data file")->required();
    lockCommand->add_option("--timeout", lock.timeoutSeconds, "seconds the lock may wait")
        ->required();
    lockCommand->add_option("--keep", lock.keepMilliseconds, "milliseconds to keep the lock")
        ->required();
    lockCommand->callback([&] { exitStatus = runLock(lock); });

    ChangeOptions change;
    CLI::App* changeCommand = app.add_subcommand("change", "give a row a new payload");
    changeCommand->add_option("--file", change.file, "the data file")->required();
    changeCommand->add_option("--id", change.id, "the row's ID")->required();
    changeCommand->add_option("--payload", change.payload, "the new payload")->required();
    changeCommand->callback([&] { exitStatus = runChange(change); });

    RenameOptions rename;
    CLI::App* renameCommand =
        app.add_subcommand("rename", "change the rows of two files together, round by round");
    renameCommand->add_option("--file", rename.file, "the first data file")->required();
    renameCommand->add_option("--second", rename.second, "the second data file")->required();
    renameCommand->add_option("--rows", rename.rows, "the IDs below this are changed")->required();
    renameCommand->add_option("--step", rename.step, "change every this-many-th ID, from 0");
    renameCommand->add_option("--rounds", rename.rounds, "how many transactions")->required();
    renameCommand->add_option("--pause", rename.pauseMilliseconds, "milliseconds between rounds");
    renameCommand->callback([&] { exitStatus = runRename(rename); });

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : 2;
    }
    return exitStatus;
}
