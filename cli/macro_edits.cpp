/*
 * Carries out one subcommand on one macro of the current macro set and leaves saving the database
 * to the caller. EditMacros and StoreRecording each build a MacroEditor for a single command; Run
 * checks the words, finds the macro and calls the handler from its table. Step edits go through
 * the macro's step editor, then the pairing check, then the write-back into the set, and end by
 * describing the macro as it now stands. An error returns before the write-back, so the result's
 * changed flag stays false and RunMacro saves nothing.
 */
#include "cli/macro_edits.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <sstream>

#include "cli/button_words.h"
#include "cli/exit_codes.h"
#include "cli/json_writer.h"
#include "cli/terminal_text.h"
#include "hook/key_table.h"
#include "macro/click_steps.h"
#include "macro/macro_recording.h"
#include "macro/macro_steps.h"
#include "profile/wide_text.h"

namespace zor {

namespace {

using Words = std::vector<std::string>;
using Result = std::optional<EditError>;

constexpr int kDelayMinimum = 1;  // the step list's delay editor
// Also the largest value that the uint16_t cast in AddDelay keeps.
constexpr int kDelayMaximum = 65535;
constexpr int kLoopMaximum = 255;  // the manager's loop box
// The create dialog keeps this many UTF-16 units of a name, without splitting a pair.
constexpr std::size_t kMacroNameMaxUnits = kMacroNameChars;

struct MouseWord {
    const char* word;
    std::uint8_t vk;
};
constexpr std::array<MouseWord, 3> kMouseWords{{{"left", 1}, {"right", 2}, {"middle", 4}}};

// RunMacro prints "zorctl " in front, so the user reads "zorctl macro: ..." and then the text.
EditError Error(int code, const std::string& text) {
    return {code, "macro: " + text};
}

EditError OutOfRange(const std::string& text, int low, int high) {
    return Error(kExitOutOfRange, "'" + text + "' is out of range: " + std::to_string(low) +
                                      " to " + std::to_string(high));
}

// Counts UTF-16 units, not characters. When the last unit that fits is a high surrogate (0xD800 to
// 0xDBFF), its partner would be cut off, so that unit goes too and the name ends one unit below
// the limit.
std::u16string CutName(const std::string& name) {
    std::u16string wide = Utf8ToUtf16(name);
    if (wide.size() <= kMacroNameMaxUnits) return wide;
    const bool splitsPair =
        wide[kMacroNameMaxUnits - 1] >= 0xD800 && wide[kMacroNameMaxUnits - 1] <= 0xDBFF;
    wide.resize(splitsPair ? kMacroNameMaxUnits - 1 : kMacroNameMaxUnits);
    return wide;
}

// The state is read as press or not press, so a value other than kStatePress shows as "up". A
// delay has no direction and leaves it out. Both words are padded to five characters to keep the
// key names in one column.
std::string StepText(const TMACROKEY& step) {
    const char* way = step.nKeyState == kStatePress ? "down " : "up   ";
    switch (step.nKeyType) {
        case kStepDelay:
            return "delay " + std::to_string(StepValue16(step)) + " ms";
        case kStepKey:
            return std::string("key   ") + way +
                   GetKeyDescription(step.Value.Key.nKeyValue, step.Value.Key.nKeyExtended);
        case kStepMouse:
            return std::string("mouse ") + way +
                   GetKeyDescription(step.Value.Mouse.MouseKeyValue, 0);
        default:
            return "step of type " + std::to_string(step.nKeyType);
    }
}

// Serves one command and is then thrown away. It works on the set's current macro class, and a
// change counts only once Saved or Done has handed it back to the set. It holds references to the
// words, the set and the result, so these must outlive it.
class MacroEditor {
public:
    MacroEditor(TuiMacroSetClass& sets, const Words& words, MacroEditResult& result)
        : sets_(sets), macros_(sets.CurrentMacroClass()), words_(words), result_(result) {}

    Result Run() {
        // For each subcommand, the number of words it needs after itself and its handler. "record"
        // points to Show because here it only has to check the name; Record does the rest.
        const std::map<std::string, std::pair<std::size_t, Result (MacroEditor::*)()>> commands{
            {"create", {1, &MacroEditor::Create}},        {"rename", {2, &MacroEditor::Rename}},
            {"delete", {1, &MacroEditor::Delete}},        {"show", {1, &MacroEditor::Show}},
            {"add-delay", {2, &MacroEditor::AddDelay}},   {"add-key", {2, &MacroEditor::AddKey}},
            {"add-mouse", {2, &MacroEditor::AddMouse}},   {"loop", {2, &MacroEditor::Loop}},
            {"auto-delay", {2, &MacroEditor::AutoDelay}}, {"record", {1, &MacroEditor::Show}}};
        const auto found = words_.empty() ? commands.end() : commands.find(words_[0]);
        if (found == commands.end()) {
            return Error(kExitUsage, "unknown command '" + (words_.empty() ? "" : words_[0]) +
                                         "' (zorctl help lists them)");
        }
        // "rename M1 M2" has 3 words for a needed count of 2. The check below lets the handlers
        // read words_[1], and words_[2] where two are needed, without testing the size again.
        const std::size_t needed = found->second.first;
        // A key name may be several words: "add-key M1 page up".
        if (words_.size() < needed + 1 || (words_.size() > needed + 1 && words_[0] != "add-key")) {
            return Error(kExitUsage, words_[0] + " takes " + std::to_string(needed) +
                                         (needed == 1 ? " word" : " words"));
        }
        if (words_[0] != "create") {
            // Sets the index that the other handlers rely on. Create is left out because its macro
            // does not exist yet, so its handler must not use index_.
            index_ = macros_.IndexOfMacroName(Utf8ToUtf16(words_[1]));
            if (index_ < 0) {
                return Error(kExitUnknownName,
                             "no macro '" + TerminalSafe(words_[1]) + "' in the macro set '" +
                                 TerminalSafe(Utf16ToUtf8(sets_.CurrentMacroSetName())) + "'");
            }
        }
        return (this->*found->second.second)();
    }

    Result Record(const std::vector<TMACROKEYHOOK>& recording) {
        // Run refuses an unknown name and sets index_ for the lines below. The description it
        // leaves in the result is replaced by the one that StepsEdited makes at the end.
        if (Result error = Run()) return error;
        const TMACROKEYINFO& macro = macros_.MacroKeyInfoList()[static_cast<std::size_t>(index_)];
        RecordingOptions options;
        options.autoDelay = macro.nAutoAddDelay == 1;
        // The macro keeps its own settings: a loop count of 0 gives loop off, a count of 3 gives
        // loop on with the value 3.
        options.loop = macro.nLoopCount != 0;
        options.loopValue = macro.nLoopCount;
        TuiActionsClass& actions = Actions();
        // The rebuilt macro is set as a whole, unlike the add commands, which insert behind the
        // last step.
        actions.SetMacroKeyInfo(
            BuildMacroFromRecording(actions.GetMacroKeyInfo(), recording, options));
        return StepsEdited();
    }

private:
    Result Create() {
        // The name is cut before it is tested, so two long names that differ only behind the limit
        // count as the same name.
        const std::u16string name = CutName(words_[1]);
        if (name.empty()) return Error(kExitUsage, "give the new macro a name");
        // Tested before the name, so a full set is reported as full even when the name is taken as
        // well.
        if (macros_.IsFull()) return Error(kExitMacroFull, "TOO MANY MACROS TO BE CREATE!");
        if (macros_.MacroExists(name)) return Exists(name);
        (void)macros_.CreateNewMacro(name);
        return Done("Created macro '" + TerminalSafe(Utf16ToUtf8(name)) + "'");
    }

    Result Rename() {
        const std::u16string name = CutName(words_[2]);
        if (name.empty()) return Error(kExitUsage, "give the new name");
        // The check is not told which macro is being renamed, so giving a macro the name it
        // already has is refused too.
        if (macros_.MacroExists(name)) return Exists(name);
        macros_.ReNameMacro(name, index_);
        return Done("Renamed macro '" + TerminalSafe(words_[1]) + "' to '" +
                    TerminalSafe(Utf16ToUtf8(name)) + "'");
    }

    Result Delete() {
        macros_.DeleteMacro(index_);
        return Done("Deleted macro '" + TerminalSafe(words_[1]) + "'");
    }

    // Leaves the changed flag alone: it stays false for a plain "show" and is already true when
    // Saved calls this to describe the edited macro.
    Result Show() {
        const TMACROKEYINFO& macro = macros_.MacroKeyInfoList()[static_cast<std::size_t>(index_)];
        result_.shown = DescribeMacro(macro);
        result_.shownJson = DescribeMacroJson(macro);
        return std::nullopt;
    }

    Result AddDelay() {
        const std::optional<int> ms = NumberIn(words_[2], kDelayMinimum, kDelayMaximum);
        if (!ms) return OutOfRange(words_[2], kDelayMinimum, kDelayMaximum);
        TuiActionsClass& actions = Actions();
        // A full macro and a refused insert give the same error, and both return before anything
        // is handed back to the set.
        if (actions.IsFull() ||
            !actions.InsertActionAfter(MakeDelayStep(static_cast<std::uint16_t>(*ms)), Last())) {
            return Full();
        }
        return StepsEdited();
    }

    Result AddKey() {
        std::string name;
        // Joins the words from the third on with single spaces: "add-key M1 page up" looks for the
        // key "page up".
        for (std::size_t i = 2; i < words_.size(); ++i) name += (i > 2 ? " " : "") + words_[i];
        const std::optional<NamedKey> key = FindNamedKey(name);
        if (!key) return Error(kExitUnknownName, "no key '" + name + "'");
        const auto vk = static_cast<std::uint8_t>(key->vk);
        const auto extended = static_cast<std::uint8_t>(key->extended);
        // One key name makes two steps, a press and a release with the same code and extended
        // flag, so the pairing check finds them complete.
        return Click(MakeKeyStep(kStatePress, vk, extended),
                     MakeKeyStep(kStateRelease, vk, extended));
    }

    Result AddMouse() {
        for (const MouseWord& m : kMouseWords) {
            // Both sides go through NormalWord, so the typed word and the table's word are
            // compared in the same form.
            if (NormalWord(words_[2]) == NormalWord(m.word)) {
                return Click(MakeMouseStep(kStatePress, m.vk), MakeMouseStep(kStateRelease, m.vk));
            }
        }
        return Error(kExitUnknownName, "give left, right or middle, not '" + words_[2] + "'");
    }

    Result Loop() {
        const std::optional<int> count = NumberIn(words_[2], 0, kLoopMaximum);
        if (!count) return OutOfRange(words_[2], 0, kLoopMaximum);
        // The range check to 255 comes first, so the cast cannot lose anything. A loop or
        // automatic delay edit touches no steps and goes straight to Saved without the pairing
        // check.
        macros_.SetMacroLoopValue(index_, static_cast<std::uint16_t>(*count));
        return Saved();
    }

    Result AutoDelay() {
        if (words_[2] != "on" && words_[2] != "off") {
            return Error(kExitOutOfRange, "give on or off, not '" + words_[2] + "'");
        }
        macros_.SetMacroAutoDelay(index_, words_[2] == "on" ? 1 : 0);
        return Saved();
    }

    // The step editor of the macro; selecting the macro again would replace the editor.
    TuiActionsClass& Actions() {
        if (macros_.MacroListIndex() != index_ || macros_.CurrentMacroAction() == nullptr) {
            macros_.SetMacroListIndex(index_);
        }
        // The insert and the checks that follow it in one command therefore work on the same
        // editor.
        return *macros_.CurrentMacroAction();
    }
    // New steps go at the end: after the last one, or first into an empty macro.
    [[nodiscard]] int Last() { return std::max(Actions().MacroListCount() - 1, 0); }

    Result Click(const TMACROKEY& press, const TMACROKEY& release) {
        const bool autoDelay =
            macros_.MacroKeyInfoList()[static_cast<std::size_t>(index_)].nAutoAddDelay == 1;
        // Taken before the insert, while the count is still the old one: 3 steps give 2, and an
        // empty macro gives max(-1, 0) = 0.
        const int after = Last();
        if (!InsertClick(Actions(), press, release, autoDelay, after)) return Full();
        return StepsEdited();
    }

    // As after every step tool: the pairing check, dangling presses dropped.
    Result StepsEdited() {
        // Runs when both halves of a click are in. Checked between them, the press would still
        // lack its release and be dropped.
        Actions().CheckErrors();
        Actions().RemoveErrors();
        return Saved();
    }

    Result Saved() {
        // The edit has to be handed back to the set first, since RunMacro saves the database from
        // that set when changed is true.
        sets_.SaveBackCurrentMacroClassDataToCurrentMacroList();
        result_.changed = true;
        return Show();
    }

    // Ends the commands that answer with a sentence. Show could not be used for all of them:
    // Create leaves index_ at -1, and after Delete the index no longer stands for the named macro.
    Result Done(const std::string& text) {
        sets_.SaveBackCurrentMacroClassDataToCurrentMacroList();
        result_.changed = true;
        result_.shown = text + '\n';
        return std::nullopt;
    }

    Result Exists(const std::u16string& name) {
        return Error(kExitMacroExists,
                     "a macro '" + TerminalSafe(Utf16ToUtf8(name)) + "' exists already");
    }
    Result Full() {
        return Error(kExitMacroFull,
                     "the macro '" + TerminalSafe(words_[1]) + "' has no room for the steps");
    }

    TuiMacroSetClass& sets_;
    TuiMacroClass& macros_;
    const Words& words_;
    MacroEditResult& result_;
    // Position of words_[1] in the macro list; -1 until Run has found it.
    int index_ = -1;
};

}  // namespace

// Repeats the keys of the table in Run and adds "list", which RunMacro answers itself. A new
// subcommand has to go into both places.
const std::vector<std::string>& MacroCommandWords() {
    static const std::vector<std::string> words{"list", "create",     "rename",  "delete",
                                                "show", "add-delay",  "add-key", "add-mouse",
                                                "loop", "auto-delay", "record"};
    return words;
}

// Steps are numbered from 1. The name passes through TerminalSafe because this text goes to a
// terminal; the JSON form leaves the escaping to JsonWriter.
std::string DescribeMacro(const TMACROKEYINFO& macro) {
    std::ostringstream out;
    const auto steps = MacroSteps(macro);
    out << TerminalSafe(Utf16ToUtf8(MacroName(macro))) << ": " << steps.size() << " steps, loop "
        << macro.nLoopCount << ", automatic delay " << (macro.nAutoAddDelay == 1 ? "on" : "off")
        << ", total delay " << MacroTotalDelay(steps) << " ms\n";
    for (std::size_t i = 0; i < steps.size(); ++i) {
        out << "  " << i + 1 << ". " << StepText(steps[i]) << '\n';
    }
    return out.str();
}

std::string DescribeMacroJson(const TMACROKEYINFO& macro) {
    const auto steps = MacroSteps(macro);
    JsonWriter w;
    w.BeginObject();
    w.Key("name").Value(Utf16ToUtf8(MacroName(macro)));
    // The braces compile only when the value fits an int without narrowing, so a wider count type
    // would be noticed here.
    w.Key("loopCount").Value(int{macro.nLoopCount});
    w.Key("autoDelay").Value(macro.nAutoAddDelay == 1);
    w.Key("totalDelayMs").Value(MacroTotalDelay(steps));
    w.Key("steps").BeginArray();
    for (const TMACROKEY& step : steps) {
        w.BeginObject();
        if (step.nKeyType == kStepDelay) {
            w.Key("type").Value("delay").Key("ms").Value(int{StepValue16(step)});
        } else {
            // The type decides which part of Value is read. A step that is neither delay nor key
            // is read from the mouse part with extended 0, even when its type is written as
            // "other".
            const bool key = step.nKeyType == kStepKey;
            const int vk = key ? step.Value.Key.nKeyValue : step.Value.Mouse.MouseKeyValue;
            const int extended = key ? step.Value.Key.nKeyExtended : 0;
            w.Key("type").Value(key ? "key" : step.nKeyType == kStepMouse ? "mouse" : "other");
            w.Key("down").Value(step.nKeyState == kStatePress);
            w.Key("vk").Value(vk).Key("extended").Value(extended);
            w.Key("name").Value(GetKeyDescription(vk, extended));
        }
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return w.Text() + "\n";
}

// Takes the recording by value because it trims it. A recording without an Escape is stored as it
// came; otherwise everything from the last Escape on is dropped, with the delays right before it.
std::optional<EditError> StoreRecording(TuiMacroSetClass& sets, const std::string& name,
                                        std::vector<TMACROKEYHOOK> recording,
                                        MacroEditResult& result) {
    constexpr std::uint16_t kVkEscape = 0x1B;
    const auto isEscape = [](const TMACROKEYHOOK& item) {
        return item.nKeyType == TMACROKEYHOOK::kKey && item.nKeyValue == kVkEscape;
    };
    const auto escape = std::find_if(recording.rbegin(), recording.rend(), isEscape);
    if (escape != recording.rend()) {
        // base() of a reverse iterator points one past its element, so stepping on once first
        // gives the Escape itself. In A down, A up, delay, Escape, the end starts at 3, the loop
        // moves it to 2, and the two A steps stay.
        auto end = std::next(escape).base();
        // And the pause before it.
        while (end != recording.begin() && std::prev(end)->nKeyType == TMACROKEYHOOK::kDelay) --end;
        recording.erase(end, recording.end());
    }
    // The braced words are a temporary that lives until this statement ends. The editor only
    // refers to them, so it has to be built and used in the same expression.
    return MacroEditor(sets, {"record", name}, result).Record(recording);
}

std::optional<EditError> EditMacros(TuiMacroSetClass& sets, const Words& words,
                                    MacroEditResult& result) {
    return MacroEditor(sets, words, result).Run();
}

}  // namespace zor
