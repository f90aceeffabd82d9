#pragma once

#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/file_settings_store.h"
#include "platform/folders.h"
#include "platform/ini_file.h"
#include "platform/settings_lock.h"
#include "profile/tdm.h"

namespace zor {

// Tells on standard error, once in a run, each stored record that could not be read and that
// factory values stand in for it.
void ReportUnreadableRecords(const TDM& dm);

// The services and the profile manager, created exactly as the programs create them, so that a
// first start stores the same values. A command that only reads passes StoreUse::ReadOnly: then
// nothing is written, whatever is missing or damaged.
struct Session {
    explicit Session(StoreUse use = StoreUse::ReadWrite)
        : dm(std::make_unique<TDM>(TDMServices{store, folders, clock, config}, use)) {
        ReportUnreadableRecords(*dm);
    }
    XdgUserFolders folders;
    FileSettingsStore store{folders.SettingsBase()};
    SystemClock clock;
    IniFile config = IniFile::Load(ProgramFolder() / "config.ini");
    std::unique_ptr<TDM> dm;
};

// A session for a read-change-write: the settings lock is held from before the first read until
// after the last write, so no other program's edit lands in between.
struct LockedSession {
    SettingsLock lock = SettingsLock::Acquire(XdgUserFolders().SettingsBase());
    Session session;
};

}  // namespace zor
