#pragma once
// One game per data folder: an exclusive lock (flock) on game.lock in the folder, taken without
// waiting and held until this object goes, or the process ends however it ends, killed included.
// The holder writes its process id into the file, so a refused game can say who holds it. The lock
// is per open file, so a second lock in the same process is refused too.

#include "engine/storage/DataFolder.h"

namespace engine {

class DataFolderLock {
public:
    enum class State {
        Held,            // this object holds the folder
        TakenByAnother,  // another game holds it: this one must not touch the folder
        Unavailable,     // the lock file cannot be opened or locked (error logged): nothing is held
    };

    explicit DataFolderLock(const DataFolder& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    // When TakenByAnother: the process id the holder wrote, 0 when it has not written it yet.
    long holder() const { return holder_; }

private:
    int fd_ = -1;  // the open lock file while Held, else -1
    State state_ = State::Unavailable;
    long holder_ = 0;
};

}  // namespace engine
