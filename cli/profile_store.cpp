#include "cli/profile_store.h"

#include <string>

#include "cli/reload_notice.h"
#include "platform/peer_messages.h"
#include "platform/qt/qt_peer_messenger.h"
#include "profile/shared_names.h"

namespace zor {

void StoreSlot(TDM& dm, int slot, const TMouseProfileInfo& info) {
    if (slot == dm.FProfileIndex) {
        dm.FCurrentProfileInfo = info;
        dm.SaveBackToCurrentProfileInfo();
    } else {
        (void)dm.SaveBackToProfileInfo(info, slot);
        dm.SetProfileChanged(slot, true);
    }
    (void)dm.SaveProfileInfoToRegistry(slot);
    (void)dm.FProfileGroup[static_cast<std::size_t>(slot)]->SaveStreamToFile();
}

void TellMonitorToReload(int activeProfile) {
    QtPeerMessenger messenger;
    TellPeersToReload(messenger, activeProfile);
}

}  // namespace zor
