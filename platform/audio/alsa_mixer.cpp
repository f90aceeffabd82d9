/*
 * Reads and sets the microphone's mute through the ALSA mixer of the first sound card. Reading and
 * writing take the same path: open the mixer, pick an element with a capture switch, then use that
 * switch. The step that fails decides the status: kNoDevice for the card or mixer, kNoControl for
 * the element, kValueFailed for the switch. Elements belong to the mixer handle, so the MixerPtr
 * must outlive the element pointer.
 */
#include "platform/audio/alsa_mixer.h"

#include <alsa/asoundlib.h>

#include <cstring>
#include <memory>
#include <string>

namespace zor {
namespace {

constexpr char kCaptureElementName[] = "Capture";
constexpr int kNoCard = -1;

struct MixerClose {
    void operator()(snd_mixer_t* m) const { snd_mixer_close(m); }
};
using MixerPtr = std::unique_ptr<snd_mixer_t, MixerClose>;

[[nodiscard]] int FirstCard() {
    // Starting from -1 asks for the first card; with no card the call succeeds and leaves -1, so
    // callers test the sign.
    int card = kNoCard;
    if (snd_card_next(&card) < 0) {
        return kNoCard;
    }
    return card;
}

// Opens the first card's mixer with its simple elements loaded; null when impossible.
[[nodiscard]] MixerPtr OpenFirstMixer() {
    const int card = FirstCard();
    if (card < 0) {
        return nullptr;
    }
    snd_mixer_t* raw = nullptr;
    if (snd_mixer_open(&raw, 0) < 0) {
        return nullptr;
    }
    // Owned from here on, so a failure in any step below still closes the handle.
    MixerPtr mixer(raw);
    const std::string name = "hw:" + std::to_string(card);
    if (snd_mixer_attach(mixer.get(), name.c_str()) < 0 ||
        snd_mixer_selem_register(mixer.get(), nullptr, nullptr) < 0 ||
        snd_mixer_load(mixer.get()) < 0) {
        return nullptr;
    }
    return mixer;
}

// The element named "Capture" with a capture switch, else the first with one.
[[nodiscard]] snd_mixer_elem_t* FindCaptureSwitch(snd_mixer_t* mixer) {
    snd_mixer_elem_t* first = nullptr;
    for (snd_mixer_elem_t* elem = snd_mixer_first_elem(mixer); elem != nullptr;
         elem = snd_mixer_elem_next(elem)) {
        if (snd_mixer_selem_is_active(elem) == 0 || snd_mixer_selem_has_capture_switch(elem) == 0) {
            continue;
        }
        if (std::strcmp(snd_mixer_selem_get_name(elem), kCaptureElementName) == 0) {
            return elem;
        }
        if (first == nullptr) {
            first = elem;
        }
    }
    return first;
}

}  // namespace

MuteRead MixerGetMute(MixerLineKind kind) {
    MixerPtr mixer = OpenFirstMixer();
    if (!mixer) {
        return {MuteStatus::kNoDevice, false};
    }
    snd_mixer_elem_t* elem =
        kind == MixerLineKind::kMicrophone ? FindCaptureSwitch(mixer.get()) : nullptr;
    if (elem == nullptr) {
        return {MuteStatus::kNoControl, false};
    }
    int on = 0;
    if (snd_mixer_selem_get_capture_switch(elem, SND_MIXER_SCHN_FRONT_LEFT, &on) < 0) {
        return {MuteStatus::kValueFailed, false};
    }
    // The switch is 1 while the line captures, so 0 reads as muted.
    return {MuteStatus::kOk, on == 0};
}

MuteStatus MixerSetMute(MixerLineKind kind, bool muted) {
    MixerPtr mixer = OpenFirstMixer();
    if (!mixer) {
        return MuteStatus::kNoDevice;
    }
    snd_mixer_elem_t* elem =
        kind == MixerLineKind::kMicrophone ? FindCaptureSwitch(mixer.get()) : nullptr;
    if (elem == nullptr) {
        return MuteStatus::kNoControl;
    }
    // Writes every channel, though MixerGetMute reads front left alone.
    if (snd_mixer_selem_set_capture_switch_all(elem, muted ? 0 : 1) < 0) {
        return MuteStatus::kValueFailed;
    }
    return MuteStatus::kOk;
}

bool AlsaMicrophoneBackend::IsAvailable() {
    // Looks for a card without opening its mixer, so a later GetMute may still report kNoDevice.
    return FirstCard() >= 0;
}

}  // namespace zor
