#include "hook/tui_hook.h"

#include <string>
#include <utility>

namespace zor {
namespace {

constexpr const char* kErrorCaption = "Error";
constexpr const char* kMissingLibraryText = ZOR_HOOK_LIBRARY_NAME " can not be found!";

}  // namespace

TuiHook::TuiHook(IMainThreadInvoker& mainThread, IMessagePresenter& presenter,
                 const HookLibraryLocation& location, std::unique_ptr<IModifierState> modifiers)
    : mainThread_(mainThread),
      modifiers_(modifiers ? std::move(modifiers) : std::make_unique<TrackedModifierState>()),
      library_(location) {
    if (library_.Result() == HookLoadResult::LibraryMissing) {
        presenter.ShowError(kErrorCaption, kMissingLibraryText);
    }
    worker_ = std::thread([this, alive = std::weak_ptr<const bool>(alive_)] { WorkerLoop(alive); });
}

TuiHook::~TuiHook() {
    alive_.reset();
    // The library outlives this component while others hold it: leave it no callback that
    // points here.
    library_.DisableOwnedBy(this);
    events_.SetStop();
    // The worker blocks only in its wait, so it ends as soon as it sees the stop event.
    if (worker_.joinable()) worker_.join();
}

void TuiHook::StartHookKeyboard() {
    library_.SwitchKeyboard(&TuiHook::KeyboardFilterProc, this);
}

void TuiHook::StopHookKeyboard() {
    library_.DisableKeyboard();
}

void TuiHook::StartHookMouse() {
    library_.SwitchMouse(&TuiHook::MouseFilterProc, this);
}

void TuiHook::StopHookMouse() {
    library_.DisableMouse();
}

void TuiHook::RecordKeyboardSingleKey() {
    library_.SwitchKeyboard(&TuiHook::SingleKeyProc, this);
}

void TuiHook::StopRecordKeyboardSingleKey() {
    library_.DisableKeyboard();
}

void TuiHook::RecordKeyboardComboKey() {
    const bool onlyScanVariant = !OnRecordKeyboardComboKey && OnRecordKeyboardComboKey2;
    library_.SwitchKeyboard(onlyScanVariant ? &TuiHook::ComboKeyProc2 : &TuiHook::ComboKeyProc,
                            this);
    FLastComboTime = 0;
}

void TuiHook::StopRecordKeyboardComboKey() {
    library_.DisableKeyboard();
    FLastComboTime = 0;
}

void TuiHook::RecordKeyboardMacroKey() {
    FMacroKeyList.clear();
    library_.SwitchKeyboard(&TuiHook::KeyboardMacroProc, this);
}

void TuiHook::RecordKeyboardMacroKeyEx() {
    FLastKeyboardEvent = TKBDLLHOOKSTRUCT{};
    FTotalMacroTime = 0;
    FKeyDownTable.fill(0);
    FMacroKeyList.clear();
    library_.SwitchKeyboard(&TuiHook::KeyboardMacroExProc, this);
}

void TuiHook::StopRecordKeyboardMacroKey() {
    library_.DisableKeyboard();
    if (OnStopRecordKeyboardMacroKey) OnStopRecordKeyboardMacroKey(FMacroKeyList);
    FMacroKeyList.clear();
}

void TuiHook::StopRecordKeyboardMacroKeyEx() {
    StopRecordKeyboardMacroKey();
}

void TuiHook::RecordMouseMacro() {
    FMouseMacroKeyList.clear();
    library_.SwitchMouse(&TuiHook::MouseMacroProc, this);
    FLastMouseTime = 0;
}

void TuiHook::StopRecordMouseMacro() {
    library_.DisableMouse();
    if (OnStopRecordMouseMacroKey) OnStopRecordMouseMacroKey(FMouseMacroKeyList);
}

void TuiHook::AddKeyboardHookObject(std::unique_ptr<TKeyBoardHookDetailObject> AObject) {
    if (!AObject) return;
    std::string key = std::to_string(AObject->KeyboardHookDetail.KeyboardVKKey);
    FKeyboardHookObjectList.push_back({std::move(key), std::move(AObject)});
}

void TuiHook::RemoveAllKeyboardHookObject() {
    FKeyboardHookObjectList.clear();
}

void TuiHook::AddMouseHookObject(std::unique_ptr<TMouseHookDetailObject> AObject) {
    if (!AObject) return;
    std::string button =
        std::to_string(static_cast<unsigned>(AObject->MouseHookDetail.MouseButton));
    FMouseHookObjectList.push_back({std::move(button), std::move(AObject)});
}

void TuiHook::RemoveAllMouseHookObject() {
    FMouseHookObjectList.clear();
}

void TuiHook::QueueRecord(THookQueueRecord record) {
    {
        const std::lock_guard lock(queueMutex_);
        FQueue.push_back(std::move(record));
    }
    events_.SetData();
}

void TuiHook::ProcessDataEvent() {
    std::vector<THookQueueRecord> pending;
    {
        const std::lock_guard lock(queueMutex_);
        pending.swap(FQueue);
    }
    for (const THookQueueRecord& record : pending) {
        if (record.Kind == THookQueueRecord::kKeyboardStep && OnRecordKeyboardMacroKey) {
            const TMACROKEYHOOK& step = record.KeyboardStep;
            OnRecordKeyboardMacroKey(step.nKeyType, step.nKeyValue, step.nKeyState,
                                     step.nKeyValueExtended, step.Time, step.MacroKeyString,
                                     step.MacroKeyStateString, FMacroKeyList);
        } else if (record.Kind == THookQueueRecord::kMouseStep && OnRecordMouseMacroKey) {
            const TMOUSEMACROKEY& step = record.MouseStep;
            OnRecordMouseMacroKey(step.nKeyType, step.MouseButton, step.nKeyState, step.X, step.Y,
                                  step.Time, step.MacroKeyString, step.MacroKeyStateString,
                                  FMouseMacroKeyList);
        }
    }
}

void TuiHook::WorkerLoop(const std::weak_ptr<const bool>& alive) {
    while (events_.Wait() == HookWorkerEvents::Signalled::Data) {
        mainThread_.Post([this, alive] {
            if (!alive.expired()) ProcessDataEvent();
        });
    }
}

void TuiHook::AppendMacroStep(const TMACROKEYHOOK& step) {
    auto object = std::make_unique<TMacroKeyObject>();
    object->MacroKey = step;
    FMacroKeyList.push_back({std::to_string(FMacroKeyList.size()), std::move(object)});
}

void TuiHook::AppendMouseStep(const TMOUSEMACROKEY& step) {
    auto object = std::make_unique<TMOUSEMacroKeyObject>();
    object->MouseMacroKey = step;
    FMouseMacroKeyList.push_back({std::to_string(FMouseMacroKeyList.size()), std::move(object)});
}

}  // namespace zor
