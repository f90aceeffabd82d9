#include "cli/profile_store.h"

#include <iostream>
#include <string>
#include <system_error>

#include "cli/reload_notice.h"
#include "platform/peer_messages.h"
#include "platform/qt/qt_peer_messenger.h"
#include "profile/shared_names.h"

namespace zor {

std::optional<std::string> StoreSlot(TDM& dm, int slot, const TMouseProfileInfo& info) {
    if (slot == dm.FProfileIndex) {
        dm.FCurrentProfileInfo = info;
        dm.SaveBackToCurrentProfileInfo();
    } else {
        (void)dm.SaveBackToProfileInfo(info, slot);
        dm.SetProfileChanged(slot, true);
    }
    (void)dm.SaveProfileInfoToRegistry(slot);
    try {
        (void)dm.FProfileGroup[static_cast<std::size_t>(slot)]->SaveStreamToFile();
    } catch (const std::system_error& e) {
        return e.what();
    }
    return std::nullopt;
}

void ReportPartlySaved(int slot, const std::string& reason) {
    std::cerr << "zorctl: PROFILE" << slot + 1
              << " is stored in the settings (the running programs use it), but its copy in "
                 "the documents folder was not written ("
              << reason << ")\n";
}

void TellMonitorToReload(int activeProfile) {
    QtPeerMessenger messenger;
    TellPeersToReload(messenger, activeProfile);
}

}  // namespace zor
