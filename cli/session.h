#pragma once

#include <memory>

#include "platform/clock.h"
#include "platform/file_settings_store.h"
#include "platform/folders.h"
#include "platform/ini_file.h"
#include "platform/settings_lock.h"
#include "profile/tdm.h"

namespace zor {

// The services and the profile manager, created exactly as the programs create them, so that a
// first start stores the same values.
struct Session {
    XdgUserFolders folders;
    FileSettingsStore store{folders.SettingsBase()};
    SystemClock clock;
    IniFile config = IniFile::Load(ProgramFolder() / "config.ini");
    std::unique_ptr<TDM> dm = std::make_unique<TDM>(TDMServices{store, folders, clock, config});
};

// A session for a read-change-write: the settings lock is held from before the first read until
// after the last write, so no other program's edit lands in between.
struct LockedSession {
    SettingsLock lock = SettingsLock::Acquire(XdgUserFolders().SettingsBase());
    Session session;
};

}  // namespace zor
