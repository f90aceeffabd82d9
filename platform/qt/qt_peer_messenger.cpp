/*
 * Forwards each messenger call to the free function of the same name, turning the UTF-8 class name
 * into a QString and leaving the peer check and the 5000 ms answer timeout at their defaults.
 */
#include "platform/qt/qt_peer_messenger.h"

#include "platform/qt/peer_channel.h"

namespace zor {

bool QtPeerMessenger::FindPeerWindow(const std::string& className) {
    // The zor:: is needed: inside the class the bare name finds this member, which hides the free
    // function.
    return zor::FindPeerWindow(QString::fromStdString(className));
}

std::optional<std::intptr_t> QtPeerMessenger::SendPeerMessage(const std::string& className,
                                                              std::uint32_t msg,
                                                              std::uintptr_t wParam,
                                                              std::intptr_t lParam) {
    return zor::SendPeerMessage(QString::fromStdString(className), msg, wParam, lParam);
}

bool QtPeerMessenger::PostPeerMessage(const std::string& className, std::uint32_t msg,
                                      std::uintptr_t wParam, std::intptr_t lParam) {
    return zor::PostPeerMessage(QString::fromStdString(className), msg, wParam, lParam);
}

bool QtPeerMessenger::ActivatePeer(const std::string& className) {
    return zor::ActivatePeer(QString::fromStdString(className));
}

}  // namespace zor
